// Reflection of an element in the line through two points. Kinds that keep
// a definition are rebuilt from their reflected values; plain curves are
// reflected in the kernel.
#include "core/ProgramContext.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/ops/ElementOps.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The normal is the line's direction turned a quarter: from (0,0) to (10,0) it is (0,-1).
// Coincident points give false and leave n unset, and the negated comparison also refuses a NaN
// length.
bool UnitNormal(const CPointListPoint& p1, const CPointListPoint& p2, GkPoint& n)
{
    const double len = std::hypot(p2.x - p1.x, p2.y - p1.y);
    if (!(len > 0))
        return false;
    n = GkPoint{(p2.y - p1.y) / len, (p1.x - p2.x) / len};
    return true;
}

} // namespace

void CElement::MirrorPointXY(const CPointListPoint& p1, const CPointListPoint& p2, double& x, double& y)
{
    CPointListPoint q(x, y, 1);
    MirrorPointAbout(p1, p2, q);
    x = q.x;
    y = q.y;
}

// Twice the line's direction minus the angle: a line at 90 degrees turns 30 into 150. The result
// is not brought into any range, so a caller that compares it must normalize it first, as
// MirrorTextPlacement does.
double CElement::MirrorAngle(const CPointListPoint& p1, const CPointListPoint& p2, double angle)
{
    return 2 * std::atan2(p2.y - p1.y, p2.x - p1.x) - angle;
}

// Only the direction of the line matters here, not where it lies, since a vector has no position.
// If the two points coincide the vector stays as it was.
void CElement::MirrorVector(const CPointListPoint& p1, const CPointListPoint& p2, double& vx, double& vy)
{
    GkPoint n, v{vx, vy}, out;
    if (!UnitNormal(p1, p2, n))
        return;
    gk_vector_mirror(&v, &n, &out);
    vx = out.x;
    vy = out.y;
}

void CElement::MirrorCurve(const CPointListPoint& p1, const CPointListPoint& p2, GkCurve* curve)
{
    // A null curve stands for the element's own.
    if (!curve)
        curve = GetCurve(0);
    if (!curve)
        return;
    GkSegment line{{p1.x, p1.y}, {p2.x, p2.y}};
    gk_curve_mirror(curve, &line);
    // The stored definition describes the curve before reflection, so it is dropped when the
    // element's own curve was reflected; for another curve it stays valid.
    if (curve == m_curve)
        ForgetDefinition();
}

// With reversal the glyphs are truly reflected by means of the two flags; without it the text
// stays readable and only its position and angle change.
void MirrorTextPlacement(const CPointListPoint& p1, const CPointListPoint& p2, bool reversal,
                         CTextPlacement& t)
{
    double a = NormalizeAnglePi(CElement::MirrorAngle(p1, p2, t.angle));
    CPointListPoint p = t.position;
    MirrorPointAbout(p1, p2, p);
    const bool upsideDown = a > kPi / 2 || a < -kPi / 2;
    if (reversal) {
        // A reflection equals a half turn plus a flip along the text. Level text reflected in a
        // vertical line comes out at 180 degrees, is turned back to level and toggles backwards;
        // reflected in a horizontal line it stays level and toggles upsideDown.
        if (upsideDown) {
            a += kPi;
            t.backwards = !t.backwards;
        } else {
            t.upsideDown = !t.upsideDown;
        }
        t.position = p;
        t.angle = a;
        return;
    }
    if (!upsideDown) {
        t.position = p;
        t.angle = a;
        return;
    }
    // Turning the text half round would make it run to the other side of its anchor, so the anchor
    // goes to the opposite end first. Level text of length 4 at x = 10, reflected in x = 0, has
    // its anchor at -10; this first group moves it to -14, so the text covers -14 to -10. The
    // second group moves the other way, to -6. Other alignments keep the reflected point.
    switch (t.alignment) {
    case 0:
    case 1:
    case 2:
    case 6:
    case 7:
    case 10:
    case 13:
        p.x += t.length * std::cos(a);
        p.y += t.length * std::sin(a);
        break;
    case 5:
    case 9:
    case 12:
    case 15:
        p.x += t.length * std::cos(a + kPi);
        p.y += t.length * std::sin(a + kPi);
        break;
    default:
        break;
    }
    t.position = p;
    t.angle = a + kPi;
}

void CElement::Mirror(CPointListPoint p1, CPointListPoint p2)
{
    // Points closer than the tolerance define no usable line, so the element is left alone and is
    // not marked as changed.
    if (std::hypot(p2.x - p1.x, p2.y - p1.y) < ProgramContext().GeometricTolerance)
        return;
    // The flags are put back after the switch, whatever the setters called in it do to them.
    const uint8_t flags = m_flags;
    switch (m_kind) {
    case ELEM_XLINE:
    case ELEM_RAY: {
        double x1, y1, x2, y2;
        if (!GetEndPoint(0, &x1, &y1, m_curve) || !GetEndPoint(1, &x2, &y2, m_curve))
            break;
        MirrorPointXY(p1, p2, x1, y1);
        MirrorPointXY(p1, p2, x2, y2);
        MakeSegment(CPointListPoint(x1, y1, 1), CPointListPoint(x2, y2, 1), m_kind);
        break;
    }
    case ELEM_CIRCLE: {
        GkPoint c;
        double r;
        if (!gk_arc_get_data(m_curve, &c, &r, nullptr, nullptr, nullptr))
            break;
        MirrorPointXY(p1, p2, c.x, c.y);
        SetCircle(c.x, c.y, r);
        break;
    }
    case ELEM_SPLINE: {
        CSplineData* data = GetSplineData();
        if (!data)
            break;
        CPointList points(data->points);
        for (auto& p : points)
            MirrorPointAbout(p1, p2, *p);
        // Tangents are directions, so they go through MirrorVector, while the points are reflected
        // as positions.
        if (data->withTangents) {
            double s[2] = {data->startTangent[0], data->startTangent[1]};
            double e[2] = {data->endTangent[0], data->endTangent[1]};
            MirrorVector(p1, p2, s[0], s[1]);
            MirrorVector(p1, p2, e[0], e[1]);
            SetSplineWithTangents(&points, s[0], s[1], e[0], e[1]);
        } else if (data->controlPoints) {
            SetSplineControlPoints(&points);
        } else {
            SetSplineThroughPoints(&points);
        }
        break;
    }
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC: {
        double v[5];
        if (!GetEllipseDefinition(v))
            break;
        MirrorPointXY(p1, p2, v[0], v[1]);
        // Uses v[4] while it still holds the old axis angle; the arc's ends below need both the
        // old angle and rot.
        const double rot = MirrorAngle(p1, p2, v[4]);
        if (m_kind == ELEM_ELLIPSE) {
            SetEllipse(v[0], v[1], v[2], v[3], rot);
        } else if (CEllipticalArcData* arc = GetEllipticalArcData()) {
            // Absolute angles reflected and made relative to the new axis;
            // the ends swap so that the arc still runs counter-clockwise.
            const double start = MirrorAngle(p1, p2, arc->end + v[4]) - rot;
            // With the old axis at 0, an arc from 0 to 90 degrees and a line at 90, rot is 180,
            // start is 180 - 90 - 180 = -90 and end is 180 - 0 - 180 = 0, so the sweep of 90 is
            // kept.
            const double end = MirrorAngle(p1, p2, arc->start + v[4]) - rot;
            SetEllipticalArc(v[0], v[1], v[2], v[3], rot, start, end, true, true);
        }
        break;
    }
    case ELEM_SMART_SHAPE:
        if (m_curve) {
            // The shape gives up its payload and goes on as a plain polyline, so afterwards its
            // grips are those of polyline vertices.
            m_payload.reset();
            m_kind = ELEM_POLYLINE;
            MirrorCurve(p1, p2, m_curve);
        }
        break;
    case ELEM_ATTRIBUTE:
        if (CAttributeData* data = GetAttributeData()) {
            CTextPlacement t = AttributePlacementOf(*data);
            MirrorTextPlacement(p1, p2, ProgramContext().TextReversalOnMirror != 0, t);
            CPointListPoint origin = data->origin;
            MirrorPointAbout(p1, p2, origin);
            // Rebuilt through the setter so that its frame follows.
            PlaceAttribute(*this, *data, t);
            // The data is fetched again because the setter may have replaced it. The reflected
            // origin was kept in a local for that reason and is written last.
            if (CAttributeData* now = GetAttributeData())
                now->origin = origin;
        }
        break;
    case ELEM_PRINT_AREA:
        break;
    case ELEM_REGION:
        // A payload that returns true has done the whole reflection; otherwise the outline and
        // each boundary curve are reflected one by one.
        if (m_payload && m_payload->Mirror(*this, p1, p2))
            break;
        MirrorCurve(p1, p2, m_curve);
        for (int i = 0, n = ElementBoundaryCount(*this); i < n; ++i)
            if (CElement* b = ElementBoundaryAt(*this, i))
                b->MirrorCurve(p1, p2, b->GetCurve(0));
        break;
    default:
        // Lines, arcs, polylines, points and the frames of kinds whose
        // payload does not rebuild itself.
        if (m_payload && m_kind > ELEM_SMART_SHAPE && m_payload->Mirror(*this, p1, p2))
            break;
        // Reached when there is no payload to ask or when it declined; the curve is then reflected
        // on its own.
        MirrorCurve(p1, p2, m_curve);
        break;
    }
    m_flags = flags;
    MirrorAttachment(p1, p2);
    Invalidate();
    SetChanged(true);
}
