// A former's half-sections for the foam blocks: the cut path of one side of
// the centre line, offset for the wire and the sheeting, notched for the
// spar on the centre line.
#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "drawing/element/Element.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/parts/Spar.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Distance below which a point counts as lying on the centre line, or two values or points as
// equal; the geometric tolerance is used for lengths and offsets instead.
constexpr double kOnCentre = 1e-7;

double Tolerance()
{
    return ProgramContext().GeometricTolerance;
}

void SetPointElement(CElement& e, const CPointListPoint& p)
{
    e.SetPoint(p.x, p.y, 0, 0, 5, std::string(), 0.0);
}

// An owned working list of elements: the sets are rebuilt often, and
// building them here keeps the target's ids in order.
using Work = std::vector<std::unique_ptr<CElement>>;

// The reference stays valid while the list grows, since the vector moves only the owning pointers
// and not the elements.
CElement& AddElement(Work& work)
{
    work.push_back(std::make_unique<CElement>());
    return *work.back();
}

void AddPointElement(Work& work, const CPointListPoint& p)
{
    SetPointElement(AddElement(work), p);
}

void AddSegment(Work& work, const CPointListPoint& a, const CPointListPoint& b)
{
    AddElement(work).MakeSegment(a, b, ELEM_LINE);
}

void AddCopy(Work& work, CElement& e)
{
    AddElement(work).Copy(e);
}

bool End(CElement& e, int which, CPointListPoint* out)
{
    return e.GetEndPointXY(which, out);
}

// The crossings of e with the polyline through the points.
void Crossings(CElement& e, std::initializer_list<CPointListPoint> probe, CPointList& out)
{
    // The probe points become one open polyline, so a bent probe such as a notch's floor and wall
    // is tested in a single call. Callers check the number of hits themselves.
    CElement line;
    bool first = true;
    for (const CPointListPoint& p : probe) {
        if (first)
            line.MakePolyline(p.x, p.y);
        else
            line.AddVertex(p.x, p.y);
        first = false;
    }
    e.IntersectWith(&line, &out, 0);
}

// The element's start moved to p: cut there when p lies on it, else led in
// from p.
void MoveStartTo(CElement& e, const CPointListPoint& p, bool onCurve)
{
    CPointListPoint start;
    if (End(e, 0, &start) && std::hypot(start.x - p.x, start.y - p.y) < kOnCentre)
        return;
    // A failed trim falls through to the lead-in below, so the start is still moved for lines and
    // polylines.
    if (onCurve && e.TrimStartAtPoint(p))
        return;
    // A line is redrawn from p to its old end, which may change its direction; a polyline keeps
    // its course and gains p as a vertex. Other kinds are left as they are.
    if (e.GetKind() == ELEM_LINE) {
        CPointListPoint end;
        if (End(e, 1, &end))
            e.MakeSegment(p, end, ELEM_LINE);
        return;
    }
    if (e.GetKind() == ELEM_POLYLINE)
        e.InsertVertex(p.x, p.y, 0, -1);
}

} // namespace

namespace {

// Lower and upper sections are mirror images: side +1 builds the lower one
// (x >= 0, running right and up), -1 the upper one (x <= 0, left and down).
struct SectionSide {
    // Multiplying a coordinate by the sign lets one comparison serve both halves: x = -3 on the
    // upper side becomes 3, which is on the proper side of the centre line.
    int sign;
    CElement& shape; // the smart shape the rounded section follows; its box holds the centre line
    bool hole;       // a lightening hole's half: always the rounded section, rounding 0
    CElement& part;
    CElement& sidePart;
    int rounding;
    CNormCurve& customPath;
    double centreY;
    int corner, nextCorner; // the smart shape's corner and the next one along the side
    // They follow from the corner index c as 2c and 2c + 1: corner 1 has cuts 2 and 3, corner 3
    // has cuts 6 and 7.
    int cutP, cutQ;         // its cut points on the horizontal and on the vertical side
};

} // namespace

// Builds the path in stages: raw half-section, offset by b - a, trim at the centre line, spar
// notch. Here a is the sheeting, b the kerf and m the smaller kerf used for the notch. Elements
// that vanish on the way are mostly replaced by points, which hold their place in the sequence.
// Returns 0 when a stage cannot be completed.
static int BuildSection(COrdinata& f, SectionSide side, CDDKCurves& target, double a, double b, int retry,
                        const CSpar* spar, double widening, double m)
{
    const int s = side.sign;
    const double tol = Tolerance();
    // Emptied before anything can fail and filled only at the very end, so a failed build leaves
    // the target empty and never half done.
    target.RemoveAll();
    CDoubleRect box;
    side.shape.GetBoundingRect(box);

    // Raw half-section.
    Work work;
    // A retry takes the stored part even for a rounded former, instead of building the corner from
    // the smart shape's radii again.
    if (!side.hole && (f.TipoOrdinata != FORMER_ROUNDED || retry)) {
        CElement& copy = AddElement(work);
        copy.Copy(side.part);
        if (copy.GetLength() > tol) {
            CPointList hits;
            // The vertical probe reaches 10 beyond the box at both ends, so a part that touches
            // the box edge is still crossed. The half then starts at the first hit; without a hit
            // there is no half-section.
            Crossings(copy, {CPointListPoint(0, box.bottom - 10), CPointListPoint(0, box.top + 10)}, hits);
            if (hits.empty())
                return 0;
            copy.TrimStartAtPoint(CPointListPoint(hits[0]->x, hits[0]->y));
        }
    } else {
        double xs[4], ys[4], rx[4], ry[4];
        CPointListPoint cuts[8];
        if (!side.shape.GetSmartShapeRadii(xs, ys, rx, ry, cuts))
            return 0;
        const CPointListPoint p = cuts[side.cutP], q = cuts[side.cutQ];
        const CPointListPoint corner(xs[side.corner], ys[side.corner]);
        const CPointListPoint next(xs[side.nextCorner], ys[side.nextCorner]);
        // The flat run goes from the centre line to the point where the corner begins; the cases
        // below add the corner itself.
        AddSegment(work, CPointListPoint(0, p.y), p);
        switch (side.rounding) {
        case 0: {
            auto unit = [](const CPointListPoint& from, const CPointListPoint& to, double length, double* ux,
                           double* uy) {
                const double d = std::hypot(to.x - from.x, to.y - from.y);
                *ux = d > 0 ? (to.x - from.x) / d * length : 0;
                *uy = d > 0 ? (to.y - from.y) / d * length : 0;
            };
            double sx, sy, ex, ey;
            // The end tangents point along the two sides that meet in the corner, with twice the
            // fillet radius as length: a radius of 5 gives a tangent of 10. Coincident points give
            // a zero tangent rather than a division by zero.
            unit(p, corner, 2 * rx[side.corner], &sx, &sy);
            unit(corner, next, 2 * ry[side.corner], &ex, &ey);
            CPointList points;
            points.AddCopy(p);
            points.AddCopy(q);
            CElement& spline = AddElement(work);
            // A fillet without size leaves nothing to interpolate, so a point takes the place of
            // the spline.
            if (std::hypot(q.x - p.x, q.y - p.y) < tol)
                SetPointElement(spline, q);
            else if (!spline.SetSplineWithTangents(&points, sx, sy, ex, ey))
                return 0;
            break;
        }
        case 1:
            AddSegment(work, p, q);
            break;
        case 2: {
            CElement& piece = AddElement(work);
            // Without a usable custom path or corner piece the corner falls back to the straight
            // cut of case 1.
            if (side.customPath.size() < 2 || !side.shape.GetSmartShapeCornerPiece(side.corner, piece) ||
                !piece.GetCurve(0))
                piece.MakeSegment(p, q, ELEM_LINE);
            break;
        }
        default:
            break;
        }
    }
    for (auto& e : work) {
        if (e->GetKind() == ELEM_POINT)
            continue;
        // The trims and notches below cut and extend polylines.
        if (e->GetKind() == ELEM_SPLINE)
            e->ExplodeToCurves(nullptr, nullptr, 0);
        CPointListPoint start;
        const bool hasStart = End(*e, 0, &start);
        // An element too short to be offset becomes a point at its start, so it keeps its place in
        // the sequence. If it has no start either, the build fails.
        if (!e->GetCurve(0) || e->GetLength() < tol) {
            if (!hasStart)
                return 0;
            SetPointElement(*e, start);
        }
    }

    // Kerf and sheeting offset.
    const double d = b - a;
    // With 3 of sheeting and a kerf of 1, d is -2 and the path moves 2 inwards. A difference
    // within the tolerance leaves the raw section as it is.
    Work offset;
    if (std::fabs(d) > tol) {
        // Points cannot be offset themselves. They are counted here and put down at the start of
        // the next offset piece, or after the loop at the end of the last one.
        int pending = 0;
        CElement* last = nullptr;
        for (auto& e : work) {
            if (e->GetKind() == ELEM_POINT) {
                ++pending;
                continue;
            }
            CDDKCurves pieces;
            // The later stages expect one element for each one that went in, so an offset that
            // vanishes or falls into several pieces fails the build.
            if (!e->Offset(&pieces, d, false) || pieces.GetCount() != 1)
                return 0;
            CPointListPoint start;
            if (!End(*pieces.GetAt(0), 0, &start))
                return 0;
            for (; pending > 0; --pending)
                AddPointElement(offset, start);
            CPointListPoint previousEnd;
            // Offsetting pulls neighbours apart at a corner. The new piece is led in from the end
            // of the one before, so the path stays connected.
            if (last && End(*last, 1, &previousEnd) &&
                std::hypot(previousEnd.x - start.x, previousEnd.y - start.y) > tol)
                MoveStartTo(*pieces.GetAt(0), previousEnd, false);
            AddCopy(offset, *pieces.GetAt(0));
            last = offset.back().get();
        }
        for (; pending > 0; --pending) {
            // Used only when the section consists of nothing but points. A lower centre y of -40
            // with d = -2 and no slant gives -38; the upper side mirrors this, 40 becoming 38.
            CPointListPoint p(0, side.centreY - s * d / std::cos(f.SlantAngle * std::numbers::pi / 180));
            if (last && !End(*last, 1, &p))
                return 0;
            AddPointElement(offset, p);
        }
    } else {
        offset = std::move(work);
    }

    // Centre-line trim.
    int removed = 0;
    // The offset can push the beginning of the path across the centre line. Each pass looks at the
    // front element: erasing it brings the next one to index 0, and every other outcome ends the
    // loop.
    for (size_t i = 0; i < offset.size();) {
        CElement& e = *offset[i];
        CPointListPoint end;
        if (!End(e, 1, &end))
            return 0;
        const double x = s * end.x;
        if (x < -kOnCentre) {
            offset.erase(offset.begin() + long(i));
            ++removed;
            continue;
        }
        if (x <= kOnCentre)
            break;
        CPointList hits;
        Crossings(e, {CPointListPoint(0, box.top + 10), CPointListPoint(0, box.bottom - 10)}, hits);
        // With a single crossing the element is cut there, and the erased ones come back as points
        // on the crossing, so the element count is unchanged.
        if (hits.size() == 1) {
            const CPointListPoint c(hits[0]->x, hits[0]->y);
            e.TrimStartAtPoint(c);
            for (; removed > 0; --removed) {
                offset.insert(offset.begin(), std::make_unique<CElement>());
                SetPointElement(*offset.front(), c);
            }
        } else {
            // Without a single crossing the start is led in horizontally from the centre line at
            // its own height.
            CPointListPoint start;
            if (End(e, 0, &start))
                MoveStartTo(e, CPointListPoint(0, start.y), false);
        }
        break;
    }

    // Centre-line spar.
    Work result;
    // The notch goes in front of the path. Each of the three cases below adds two elements net,
    // whatever the spar's width, so sections with wide and narrow notches still match in number.
    if (spar) {
        double h = 0, w = 0;
        f.GetSparSectionSize(*spar, &h, &w);
        // The widening applies only to a spar exactly two smaller kerfs wide. With m = 0.5 and w =
        // 1, a widening of 0.4 gives 1.4 and puts the wall at 0.2 from the centre line.
        const double wide = std::fabs(w - 2 * m) < kOnCentre ? w + widening : w;
        // First estimate of the notch floor: lower centre y -40, sheeting 3, spar height 10 and m
        // = 0.5 give -27.5. The first spar region on this former with the spar's id overrides it
        // with its real edge.
        double floorY = side.centreY + s * (a + h - m);
        for (CElement* r : f.Computed().m_SparSections) {
            if (r->GetKind() != ELEM_REGION || r->Extras().linkKey != spar->GetId())
                continue;
            CDoubleRect sparBox;
            r->GetBoundingRect(sparBox);
            floorY = s > 0 ? sparBox.top - m : sparBox.bottom + m;
            break;
        }
        // The wire runs m inside the notch wall: a width of 6 with m = 0.5 puts it at 2.5, or at
        // -2.5 on the upper side.
        const double cx = s * (wide / 2 - m);
        const CPointListPoint floor(0, floorY);
        // The wire's own width fills the notch, so one cut along the centre line from the floor to
        // the outline is enough.
        if (std::fabs(wide - 2 * m) < kOnCentre) {
            AddPointElement(result, floor);
            AddSegment(result, floor, CPointListPoint(0, side.centreY));
        } else if (wide < 2 * m) {
            // Too narrow for the wire: no notch is cut, and two coincident points stand in for its
            // elements.
            AddPointElement(result, CPointListPoint(0, side.centreY));
            AddPointElement(result, CPointListPoint(0, side.centreY));
        } else {
            // The probe follows the notch floor from 10 across the centre line to the wall, then
            // the wall to 10 beyond the outline's box.
            const CPointListPoint p0(-s * 10.0, floorY), p1(cx, floorY);
            const CPointListPoint p2(cx, s > 0 ? box.bottom - 10 : box.top + 10);
            int k = 0;
            while (!offset.empty()) {
                CPointListPoint end;
                if (!End(*offset.front(), 1, &end))
                    return 0;
                // Elements ending inside the notch are cut away with it. Their number k is kept so
                // that points can replace them.
                if (!(s * end.x < s * cx && s * end.y < s * floorY))
                    break;
                offset.erase(offset.begin());
                ++k;
            }
            CPointListPoint c;
            if (!offset.empty()) {
                CPointList hits;
                Crossings(*offset.front(), {p0, p1, p2}, hits);
                // Only a single hit is taken as the place where the path leaves the notch;
                // otherwise a point on the wall is assumed and the path is led in from it.
                const bool crossing = hits.size() == 1;
                c = crossing ? CPointListPoint(hits[0]->x, hits[0]->y)
                             : CPointListPoint(cx, side.centreY + s * (a - m));
                MoveStartTo(*offset.front(), c, crossing);
            } else {
                // The notch has swallowed the whole half-section, so its wall must end on the
                // former's side. The side part is offset and has to meet the probe exactly once.
                if (k == 0 || side.sidePart.GetKind() == 0)
                    return 0;
                CDDKCurves pieces;
                if (!side.sidePart.Offset(&pieces, s * d, false) || pieces.GetCount() != 1)
                    return 0;
                CPointList hits;
                Crossings(*pieces.GetAt(0), {p0, p1, p2}, hits);
                if (hits.size() != 1)
                    return 0;
                c = CPointListPoint(hits[0]->x, hits[0]->y);
            }
            int points = k;
            // The path meets the floor before it reaches the wall, so one segment does the work of
            // two; the extra point makes up for the missing one.
            if (s * c.x < s * cx - kOnCentre) {
                AddSegment(result, floor, c);
                ++points;
            } else {
                AddSegment(result, floor, p1);
                AddSegment(result, p1, c);
            }
            for (int i = 0; i < points; ++i)
                AddPointElement(result, c);
        }
    }
    for (auto& e : offset)
        result.push_back(std::move(e));
    for (auto& e : result)
        target.AddCopy(*e, -999);
    return 1;
}

// The outline, the parts and the bottom y must be computed beforehand. The lower half uses the
// second rounding and custom path, and turns at corner 1, lower right, towards corner 2.
int COrdinata::BuildLowerSectionCurves(CDDKCurves& target, double sheeting, double kerf, int retry,
                                       const CSpar* spar, double notchWidening, double smallerKerf)
{
    const SectionSide side{1,
                           Computed().m_Outline,
                           false,
                           Computed().m_PartLower,
                           Computed().m_PartRight,
                           TipoRound[1],
                           m_CustomPath[1],
                           m_YLowerMM,
                           1,
                           2,
                           2,
                           3};
    return BuildSection(*this, side, target, sheeting, kerf, retry, spar, notchWidening, smallerKerf);
}

// The mirrored half: the first rounding and custom path, starting from the top and turning at
// corner 3, upper left, towards corner 0.
int COrdinata::BuildUpperSectionCurves(CDDKCurves& target, double sheeting, double kerf, int retry,
                                       const CSpar* spar, double notchWidening, double smallerKerf)
{
    const SectionSide side{-1,
                           Computed().m_Outline,
                           false,
                           Computed().m_PartUpper,
                           Computed().m_PartLeft,
                           TipoRound[0],
                           m_CustomPath[0],
                           m_YUpperMM,
                           3,
                           0,
                           6,
                           7};
    return BuildSection(*this, side, target, sheeting, kerf, retry, spar, notchWidening, smallerKerf);
}

// The single custom hole of a free shape, its fillets raised to at least
// the offset; null when the former has none such.
static CLighteningHole* PrepareHole(COrdinata& f, double e)
{
    if (f.TipoAllegg != 2 || f.m_CustomAlleggs.GetCount() != 1)
        return nullptr;
    CLighteningHole* hole = f.m_CustomAlleggs.GetAt(0);
    CSmartShapeData* data = hole->m_Shape.GetSmartShapeData();
    if (hole->TipoGeom != HOLE_FREE_SHAPE || !hole->m_bValid || !data)
        return nullptr;
    bool raised = false;
    // The hole is later offset inwards by e, and a smaller fillet would have no radius left. With
    // e = 3, radii of 2 and 6 become 3 and 6. The change is made in the former's own hole and
    // remains after the call.
    for (int k = 0; k < 4; ++k) {
        for (double* r : {&data->radiusX[k], &data->radiusY[k]})
            if (*r < e) {
                *r = e;
                raised = true;
            }
    }
    // The curve is derived from the radii, so it has to be rebuilt once they change.
    if (raised)
        hole->m_Shape.BuildSmartShapeCurve();
    return hole;
}

// The lower (side +1) or upper (-1) half of the former's single free hole.
static int BuildHoleHalf(COrdinata& f, CDDKCurves& target, double offset, int sign)
{
    target.RemoveAll();
    CLighteningHole* hole = PrepareHole(f, offset);
    if (!hole)
        return 0;
    CElement none;
    CNormCurve noPath;
    const SectionSide side =
        sign > 0 ? SectionSide{1, hole->m_Shape, true, none, none, 0, noPath, f.m_YLowerMM, 1, 2, 2, 3}
                 : SectionSide{-1, hole->m_Shape, true, none, none, 0, noPath, f.m_YUpperMM, 3, 0, 6, 7};
    // The offset is passed as sheeting with no kerf, so d is its negative: 3 shrinks the hole's
    // path by 3.
    return BuildSection(f, side, target, offset, 0.0, 0, nullptr, 0.0, 0.0);
}

int COrdinata::BuildLowerHoleCurves(CDDKCurves& target, double offset)
{
    return BuildHoleHalf(*this, target, offset, 1);
}

int COrdinata::BuildUpperHoleCurves(CDDKCurves& target, double offset)
{
    return BuildHoleHalf(*this, target, offset, -1);
}
