// Where a spar sits on a former: the contact point on the curve it runs
// along, the notch centre inside the former (the placed position) and the
// notch direction. The section's width lies along the notch direction,
// its height along the curve.
#include "core/StoredDWordArray.h"
#include "fuselage/former/ElementPoints.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/Spar.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

using formergeometry::BoxOf;
using formergeometry::Crossings;
using formergeometry::EndOf;
using formergeometry::kRadians;

namespace {

constexpr double kPi = std::numbers::pi;

// What every placement of one spar on one former works with.
struct Placement {
    COrdinata& f;
    const CSpar& spar;
    double width;  // across the curve; a little less than the section for the slanted shapes
    double height; // along the curve
    double offset; // from the curve inwards
    CPointListPoint radialOrigin;
    double radialAngle = 0.0;
};

// The notch centre is the contact moved by (offset + width / 2) in the
// notch direction a (radians); the angle is kept in degrees.
bool Place(const Placement& p, const CPointListPoint& contact, double a)
{
    const double reach = p.offset + p.width / 2;
    p.f.m_SparContactPoint = CPointListPoint(contact.x, contact.y);
    p.f.m_SparNotchCentre = CPointListPoint(contact.x + reach * std::cos(a), contact.y + reach * std::sin(a));
    p.f.m_SparNotchAngle = a / kRadians;
    p.f.m_bSparPlaced = 1;
    return true;
}

// The crossings of the vertical line at x with the element, over its box.
CPointList VerticalCrossings(CElement& e, double x)
{
    const CDoubleRect box = BoxOf(e);
    return Crossings(e, CPointListPoint(x, box.bottom - 10), CPointListPoint(x, box.top + 10));
}

CPointList HorizontalCrossings(CElement& e, double y)
{
    const CDoubleRect box = BoxOf(e);
    return Crossings(e, CPointListPoint(box.left - 10, y), CPointListPoint(box.right + 10, y));
}

// The centre line's highest crossing with the upper curve (its box's top
// when there is none), the notch straight down from there.
bool PlaceCentredTop(const Placement& p)
{
    const CPointList hits = VerticalCrossings(p.f.Computed().m_InnerUpper, 0.0);
    double y = BoxOf(p.f.Computed().m_InnerUpper).top;
    if (!hits.empty())
        y = (*std::max_element(hits.begin(), hits.end(), [](auto& a, auto& b) { return a->y < b->y; }))->y;
    // The centre is half the placing width below, offset or not.
    Placement centred = p;
    centred.offset = 0;
    Place(centred, CPointListPoint(0, y), 1.5 * kPi);
    p.f.m_SparNotchAngle = 270;
    p.f.m_bSparExtend = 1;
    return true;
}

bool PlaceCentredBottom(const Placement& p)
{
    const CPointList hits = VerticalCrossings(p.f.Computed().m_InnerLower, 0.0);
    double y = BoxOf(p.f.Computed().m_InnerLower).bottom;
    if (!hits.empty())
        y = (*std::min_element(hits.begin(), hits.end(), [](auto& a, auto& b) { return a->y < b->y; }))->y;
    Placement centred = p;
    centred.offset = 0;
    Place(centred, CPointListPoint(0, y), 0.5 * kPi);
    p.f.m_SparNotchAngle = 90;
    p.f.m_bSparExtend = 1;
    return true;
}

// The tangent angle of the curve at its point nearest to (x, y); the end
// tangent at the nearer end when the curve gives none there.
double TangentAt(CElement& c, double x, double y)
{
    double fx, fy, angle;
    if (c.NearestPoint(x, y, &fx, &fy, &angle))
        return angle;
    const CPointListPoint s = EndOf(c, 0), e = EndOf(c, 1);
    const int end = std::hypot(s.x - x, s.y - y) <= std::hypot(e.x - x, e.y - y) ? 0 : 1;
    c.GetEndTangentAngle(end, &angle);
    return angle;
}

// At the given height on the curve, the crossing with the largest x (its
// mirror image with the side flag); the notch at right angles to the curve.
bool PlaceOnCurve(const Placement& p, CElement& c, double cy, bool side)
{
    const CPointList hits = HorizontalCrossings(c, cy);
    if (hits.empty())
        return false;
    const double x =
        (*std::max_element(hits.begin(), hits.end(), [](auto& a, auto& b) { return a->x < b->x; }))->x;
    const CPointListPoint contact(side ? -x : x, cy);
    return Place(p, contact, TangentAt(c, contact.x, contact.y) + kPi / 2);
}

// At the given height on a straight side, the notch across the slant.
bool PlaceOnStraightSide(const Placement& p, CElement& c, double cy, bool side)
{
    CPointListPoint contact;
    if (c.GetKind() == ELEM_POINT) {
        contact = EndOf(c, 0);
    } else {
        const CPointList hits = HorizontalCrossings(c, cy);
        if (hits.empty())
            return false;
        contact = CPointListPoint(hits[0]->x, hits[0]->y);
    }
    const double slant = p.f.SlantAngle * kRadians;
    return Place(p, contact, side ? slant : kPi - slant);
}

// The closed outline of a region, turned so that the inside lies to the
// left of its run: a right angle left of the tangent points into the former.
void InwardLoop(CElement& region, CElement& loop)
{
    region.CopyAsPolyline(loop);
    if (loop.IsClockwise(loop.GetCurve(1)))
        loop.ReverseDirection(0, 0);
}

// At the spar's share of the curve's free length (the height stays on it).
bool PlaceAlongCurve(const Placement& p, CElement& c, double baseAngle, bool side)
{
    CPointListPoint contact;
    double direction = baseAngle * kRadians;
    if (c.GetKind() == ELEM_POINT) {
        contact = EndOf(c, 0);
    } else if (c.GetKind() == ELEM_LINE) {
        const CPointListPoint s = EndOf(c, 0), e = EndOf(c, 1);
        const double length = std::hypot(e.x - s.x, e.y - s.y);
        if (length < 1e-7)
            return false;
        const double at = (length - p.height) * p.spar.PosPerc + p.height / 2;
        contact = CPointListPoint(s.x + (e.x - s.x) * at / length, s.y + (e.y - s.y) * at / length);
        direction = std::atan2(e.y - s.y, e.x - s.x);
    } else {
        // Round a closed curve the height has no ends to keep clear of.
        CElement loop;
        CElement* curve = &c;
        double h = c.IsClosed() ? 0 : p.height;
        if (c.GetKind() == ELEM_REGION) {
            InwardLoop(c, loop);
            curve = &loop;
            h = 0;
        }
        const double at = (curve->GetLength() - h) * p.spar.PosPerc + h / 2;
        if (!curve->PointAndTangentAtDistance(at, &contact.x, &contact.y, &direction))
            return false;
    }
    return Place(p, contact, direction + (side ? -kPi / 2 : kPi / 2));
}

// On the ray from the radial origin: its crossing farthest from the origin,
// the notch back along the ray.
bool PlaceRadially(const Placement& p, CElement& c)
{
    const CDoubleRect box = BoxOf(p.f.Computed().m_Outline);
    const double length = box.Width() + box.Height();
    const CPointListPoint o = p.radialOrigin;
    const CPointList hits = Crossings(
        c, o,
        CPointListPoint(o.x + length * std::cos(p.radialAngle), o.y + length * std::sin(p.radialAngle)));
    if (hits.empty())
        return false;
    const auto farthest = std::max_element(hits.begin(), hits.end(), [&o](auto& a, auto& b) {
        return std::fabs(a->x - o.x) + std::fabs(a->y - o.y) < std::fabs(b->x - o.x) + std::fabs(b->y - o.y);
    });
    return Place(p, CPointListPoint((*farthest)->x, (*farthest)->y), p.radialAngle + kPi);
}

// The contour restarted at its top (or bottom) on the centre line, run so
// that its inside lies to the left.
bool ContourFromEnd(CElement& contour, CElement& loop, bool fromTop)
{
    if (contour.GetKind() == ELEM_POINT)
        return false;
    InwardLoop(contour, loop);
    if (loop.GetKind() != ELEM_POLYLINE)
        return false;
    const CPointList hits = VerticalCrossings(loop, 0.0);
    const CDoubleRect box = BoxOf(loop);
    double y = fromTop ? box.top : box.bottom;
    if (!hits.empty()) {
        auto byY = [](auto& a, auto& b) { return a->y < b->y; };
        y = fromTop ? (*std::max_element(hits.begin(), hits.end(), byY))->y
                    : (*std::min_element(hits.begin(), hits.end(), byY))->y;
    }
    return loop.RestartAtPoint(0.0, y);
}

bool IdListed(const CStoredDWordArray& ids, int id)
{
    return std::find(ids.begin(), ids.end(), uint32_t(id)) != ids.end();
}

// A former inserted by subdivision passes like the nearest stored formers
// on either side: skipped when either is skipped (the ones behind first).
bool SubdividedNeighbourListed(const COrdinataList& formers, const COrdinata& f, const CStoredDWordArray& ids)
{
    int index = -1;
    for (int i = 0; i < formers.GetCount(); ++i)
        if (formers.GetAt(i) == &f)
            index = i;
    if (index < 0)
        return false;
    for (int step : {+1, -1}) {
        for (int i = index + step; i >= 0 && i < formers.GetCount(); i += step) {
            const COrdinata& other = *formers.GetAt(i);
            if (other.m_bSubdivided)
                continue;
            if (IdListed(ids, other.Id))
                return true;
            break;
        }
    }
    return false;
}

bool Near(double a, double b)
{
    return std::fabs(a - b) <= 1e-7;
}

// Types 7 and 8: the side, the upper or the lower curve by the height.
// Empty when the height lies outside the former (nothing is placed).
std::optional<bool> PlaceByHeight(const Placement& p, double cy, bool side)
{
    COrdinata& f = p.f;
    const double e = 1e-7;
    CElement& sideCurve = side ? f.Computed().m_InnerSideMirror : f.Computed().m_InnerSide;
    const double sideAngle = side ? f.SlantAngle : 180 - f.SlantAngle;
    auto onSide = [&]() {
        const bool ok = PlaceOnStraightSide(p, sideCurve, cy, side);
        if (ok)
            f.m_SparNotchAngle = sideAngle;
        return ok;
    };
    if (f.TipoOrdinata == FORMER_ELLIPTICAL) {
        if (cy >= f.m_YWidestMM - e && cy <= f.m_YUpperMM + e)
            return PlaceOnCurve(p, f.Computed().m_InnerUpper, cy, side);
        if (cy >= f.m_YLowerMM - e && cy <= f.m_YWidestMM + e)
            return PlaceOnCurve(p, f.Computed().m_InnerLower, cy, side);
        return onSide();
    }
    const double y1 = f.m_YUpperMM - f.m_FilletMM[1], y2 = f.m_YLowerMM + f.m_FilletMM[3];
    if (cy >= y2 - e && cy <= y1 + e)
        return onSide();
    if (cy > y1 && cy <= f.m_YUpperMM + e)
        return PlaceOnCurve(p, f.Computed().m_InnerUpper, cy, side);
    if (cy >= f.m_YLowerMM - e && cy < y2)
        return PlaceOnCurve(p, f.Computed().m_InnerLower, cy, side);
    return std::nullopt;
}

} // namespace

int COrdinata::PlaceSpar(COrdinataList& formers, CSpar& spar)
{
    m_bSparPlaced = 0;
    m_bSparSkipped = 0;
    m_bSparForcesPath = 0;
    const int type = spar.TipoPosizionamento;
    if (type != SPAR_FREE &&
        (IdListed(spar.ArrayIdOrdinateEccezione, Id) ||
         (m_bSubdivided && SubdividedNeighbourListed(formers, *this, spar.ArrayIdOrdinateEccezione)))) {
        m_bSparSkipped = 1;
        return 1;
    }
    double w = 0, h = 0, offset = 0, radialAngle = 0;
    CPointListPoint radialOrigin;
    GetSparSectionAt(formers, spar, &w, &h);
    GetSparOffsetAt(formers, spar, &offset);
    GetSparRadialOriginAt(formers, spar, &radialOrigin, &radialAngle);
    if (std::fabs(offset) < 0.1)
        offset = 0;
    if (Computed().m_InnerContour.GetCount() != 1)
        return 0;
    const Placement p{*this, spar, spar.Forma != 0 ? w - 0.01 : w, h, offset, radialOrigin, radialAngle};
    CElement& contour = *Computed().m_InnerContour.GetAt(0);
    const bool radial = spar.INTERPOLA_RADIAL != 0;
    const bool plain = offset == 0;
    const double cy = m_SparContactPoint.y;
    bool placed = false;
    m_bSparExtend = type == SPAR_FREE ? 0 : 1;
    switch (type) {
    case SPAR_FREE:
        m_SparNotchCentre = m_SparContactPoint;
        m_bSparPlaced = 1;
        placed = true;
        break;
    case SPAR_UPPER:
    case SPAR_LOWER: {
        const bool upper = type == SPAR_UPPER;
        if (plain && Near(spar.PosPerc, 0.5))
            placed = upper ? PlaceCentredTop(p) : PlaceCentredBottom(p);
        else if (radial)
            placed = PlaceRadially(p, contour);
        else
            placed = PlaceAlongCurve(p, upper ? Computed().m_InnerUpper : Computed().m_InnerLower,
                                     upper ? 270 : 90, false);
        break;
    }
    case SPAR_LEFT:
    case SPAR_RIGHT: {
        const bool left = type == SPAR_LEFT;
        if (radial) {
            placed = PlaceRadially(p, contour);
        } else {
            placed = left ? PlaceAlongCurve(p, Computed().m_InnerSide, 90 - SlantAngle, false)
                          : PlaceAlongCurve(p, Computed().m_InnerSideMirror, SlantAngle + 90, true);
            if (placed)
                m_SparNotchAngle = left ? 180 - SlantAngle : SlantAngle;
        }
        break;
    }
    case SPAR_AROUND:
    case SPAR_AROUND2: {
        const bool fromTop = type == SPAR_AROUND;
        if (plain && Near(spar.PosPerc, 0.5)) {
            placed = fromTop ? PlaceCentredBottom(p) : PlaceCentredTop(p);
        } else if (plain && (Near(spar.PosPerc, 0.0) || Near(spar.PosPerc, 1.0))) {
            placed = fromTop ? PlaceCentredTop(p) : PlaceCentredBottom(p);
        } else {
            CElement loop;
            if (!ContourFromEnd(contour, loop, fromTop))
                return 0;
            placed = radial ? PlaceRadially(p, loop) : PlaceAlongCurve(p, loop, 0, false);
        }
        break;
    }
    case SPAR_LEFT_Y_STRAIGHT:
    case SPAR_RIGHT_Y_STRAIGHT: {
        const std::optional<bool> result = PlaceByHeight(p, cy, type == SPAR_RIGHT_Y_STRAIGHT);
        if (!result) {
            // Above or below the former: nothing to cut here.
            m_bSparSkipped = 1;
            return 1;
        }
        placed = *result;
        break;
    }
    default:
        return 0;
    }
    if (!placed) {
        m_bSparPlaced = 0;
        return 0;
    }
    m_bSparForcesPath = 1;
    return 1;
}

int COrdinata::GetSparRadialAngle(CSpar& spar, COrdinataList& formers, double* angle, CElement* referenceLine)
{
    const int radial = spar.INTERPOLA_RADIAL;
    spar.INTERPOLA_RADIAL = 0;
    const int ok = PlaceSpar(formers, spar) && m_bSparPlaced;
    spar.INTERPOLA_RADIAL = radial;
    if (!ok)
        return 0;
    const double notch = m_SparNotchAngle * kRadians;
    double a = std::fmod(notch + kPi, 2 * kPi);
    if (a <= 0)
        a += 2 * kPi;
    *angle = a;
    if (referenceLine) {
        const CPointListPoint c = m_SparNotchCentre;
        referenceLine->MakeSegment(
            c, CPointListPoint(c.x + 100 * std::cos(notch), c.y + 100 * std::sin(notch)), ELEM_LINE);
    }
    return 1;
}
