// Rotation about a centre and scaling by independent factors along x and y.
// Kinds that keep a definition are rebuilt from their transformed values;
// under a non-uniform scale arcs become elliptical arcs, circles ellipses,
// and polylines with arcs split into pieces.
#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/ops/ElementOps.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Turns and scales an element in place, choosing by its kind between transforming the curve
// directly and rebuilding it from transformed defining values. Rotate and ScaleXY share one
// pattern: save the flags, handle the kind in a switch, restore the flags, then invalidate and
// mark the element changed. Payloads of the remaining kinds are asked first, and the bare curve is
// transformed when they decline. ScaleXY hands polylines to ScalePolylineXY, which may replace the
// element by new ones in the list and remove it, so its result decides whether the element may
// still be touched.
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;

// Compares magnitudes only, so factors such as -2 and 2 count as uniform: circles and arcs keep
// their shape under a mirror.
bool IsUniform(double sx, double sy)
{
    return std::fabs(std::fabs(sx) - std::fabs(sy)) < 1e-7;
}

// Changes the curve alone. Where a stored definition would then disagree with it, the caller has
// to call ForgetDefinition.
void ApplyScale(GkCurve* curve, const CPointListPoint& base, double sx, double sy)
{
    if (!curve)
        return;
    GkPoint c{base.x, base.y};
    GkMatrix m;
    gk_matrix_make_scale(&c, sx, sy, &m);
    gk_curve_transform(curve, &m);
}

// Splines count as arcs too. For a polyline the answer is true as soon as one segment is an arc; a
// null curve has none.
bool HasArc(CElement& element, GkCurve* curve)
{
    if (!curve)
        return false;
    if (curve->type == GK_TYPE_ARC || gk_type_is_spline(curve->type))
        return true;
    if (curve->type != GK_TYPE_POLYLINE)
        return false;
    uint8_t isArc = 0;
    for (int i = 0, n = element.GetSegmentCount(curve); i < n; ++i)
        if (gk_polyline_get_segment(curve, i, &isArc, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) &&
            isArc)
            return true;
    return false;
}

// A straight polyline within the program's geometric tolerance of the curve.
GkCurve* Flattened(const GkCurve* curve)
{
    std::vector<GkPoint> points;
    GkCurveParam position = curve->start;
    GkPoint batch[256];
    int32_t count = 0;
    bool done = false;
    const double e = ProgramContext().GeometricTolerance;
    // The cap stops a curve that never finishes; such a curve yields null rather than a shortened
    // polyline.
    while (!done && points.size() < 1000000) {
        // The position is carried from call to call, so each batch of up to 256 points continues
        // the last. Later batches skip their first point, which would repeat the join.
        done = gk_curve_flatten(curve, nullptr, &position, e, true, batch, nullptr, 256, &count);
        for (int i = points.empty() ? 0 : 1; i < count; ++i)
            points.push_back(batch[i]);
    }
    if (!done || points.size() < 2)
        return nullptr;
    return gk_polyline_new_from_points(points.data(), int32_t(points.size()));
}

// Replaces an element's curve by its flattened form when it has arcs.
void FlattenIfArcs(CElement& element)
{
    GkCurve* curve = element.GetCurve(1);
    if (!HasArc(element, curve))
        return;
    if (GkCurve* flat = Flattened(curve)) {
        // The kind is read before the curve is detached and handed back to SetCurve, so a region
        // stays a region. If flattening fails, the element keeps its old curve.
        const int16_t kind = element.GetKind();
        gk_curve_free(element.DetachCurve());
        element.SetCurve(flat, false, kind);
    }
}

} // namespace

void CElement::RotateRecordPoint(const CPointListPoint& centre, double angle, CPointListPoint& point)
{
    RotatePointAbout(centre, angle, point);
}

// A direction has no place, so it turns without a centre; spline tangents use this.
void CElement::RotateVector(double angle, double& x, double& y)
{
    GkPoint v{x, y}, out;
    gk_vector_rotate(&v, angle, &out);
    x = out.x;
    y = out.y;
}

void CElement::RotateCurveAbout(const CPointListPoint& centre, double angle, GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    if (!curve)
        return;
    GkPoint c{centre.x, centre.y};
    gk_curve_rotate(curve, &c, angle);
    // The stored definition belongs to the element's own curve; turning some other curve leaves it
    // valid.
    if (curve == m_curve)
        ForgetDefinition();
}

// With base (1, 1) and factors 2 and 3, the point (2, 2) goes to (3, 4).
void CElement::ScalePointXY(const CPointListPoint& base, double sx, double sy, CPointListPoint& point)
{
    point.x = base.x + (point.x - base.x) * sx;
    point.y = base.y + (point.y - base.y) * sy;
}

// Only the direction is mapped, and atan2 keeps the quadrant: angle 0 under sx = -1 becomes π.
void CElement::ScaleAngleXY(double sx, double sy, double& angle)
{
    angle = std::atan2(sy * std::sin(angle), sx * std::cos(angle));
}

// The length never comes out negative; a negative factor shows in the angle. Length 2 at angle 0
// with sx = -3 becomes length 6 at π.
void CElement::ScaleVectorXY(double sx, double sy, double& angle, double& length)
{
    const double x = length * std::cos(angle) * sx, y = length * std::sin(angle) * sy;
    length = std::sqrt(x * x + y * y);
    angle = std::atan2(y, x);
}

void ScaleTextPlacement(const CPointListPoint& base, double sx, double sy, CTextPlacement& t)
{
    CElement::ScalePointXY(base, sx, sy, t.position);
    // The up vector stands square to the old baseline with the text height as its length. It is
    // scaled apart from the baseline because the two may not stay perpendicular.
    double au = t.angle + kPi / 2, hu = t.height;
    CElement::ScaleVectorXY(sx, sy, au, hu);
    double a = t.angle, length = t.length;
    CElement::ScaleVectorXY(sx, sy, a, length);
    a = NormalizeAnglePi(a);
    // A baseline now pointing left is turned back by π and the flag toggled: angle 0 under sx = -1
    // gives π, then 0 with backwards toggled. The tolerance keeps vertical text from flipping
    // through rounding.
    if (a < -(kPi / 2 + 1e-7) || a > kPi / 2 + 1e-7) {
        t.backwards = !t.backwards;
        a = NormalizeAnglePi(a + kPi);
    }
    // The old values are kept because the slant and the width below still need them after t is
    // overwritten.
    const double oldHeight = t.height, oldLength = t.length, oldAngle = t.angle;
    t.angle = a;
    // The height is the part of the scaled up vector perpendicular to the new baseline. At angle
    // 0, height 2 with sy = 2 gives 4.
    t.height = float(std::fabs(std::cos(au - (a + kPi / 2))) * hu);
    // The slanted stroke direction is scaled on its own and measured from the new upright. More
    // than a quarter turn away means the text is upside down: angle 0 without slant under sy = -1
    // gives r = -π, so the flag toggles and r returns to 0.
    double s = oldAngle + kPi / 2 - t.oblique;
    CElement::ScaleAngleXY(sx, sy, s);
    double r = NormalizeAnglePi(s - a - kPi / 2);
    if (r < -kPi / 2 || r > kPi / 2) {
        t.upsideDown = !t.upsideDown;
        r = NormalizeAnglePi(r - kPi);
    }
    t.oblique = -r;
    // The natural length grows with the height (glyph advances are
    // proportional to it), so the width factor follows from the old ratio.
    const double natural =
        oldHeight > 0 && t.widthFactor != 0 ? oldLength / t.widthFactor * t.height / oldHeight : 0;
    if (natural > 1e-12)
        t.widthFactor = length / natural * t.widthFactor;
    t.length = length;
}

void CElement::Rotate(CPointListPoint centre, double angle)
{
    // The rebuilding setters run in between, so the flags are put back after the switch. A case
    // that breaks off early still reaches that common tail.
    const uint8_t flags = m_flags;
    switch (m_kind) {
    case ELEM_XLINE:
    case ELEM_RAY: {
        CPointListPoint a, b;
        if (!GetEndPointXY(0, &a, m_curve) || !GetEndPointXY(1, &b, m_curve))
            break;
        RotatePointAbout(centre, angle, a);
        RotatePointAbout(centre, angle, b);
        MakeSegment(a, b, m_kind);
        break;
    }
    case ELEM_CIRCLE: {
        GkPoint c;
        double r;
        if (!gk_arc_get_data(m_curve, &c, &r, nullptr, nullptr, nullptr))
            break;
        CPointListPoint p(c.x, c.y, 1);
        RotatePointAbout(centre, angle, p);
        SetCircle(p.x, p.y, r);
        break;
    }
    case ELEM_SPLINE: {
        CSplineData* data = GetSplineData();
        if (!data)
            break;
        // The points are copied because data belongs to the definition that the setters below
        // replace.
        CPointList points(data->points);
        for (auto& p : points)
            RotatePointAbout(centre, angle, *p);
        if (data->withTangents) {
            double s[2] = {data->startTangent[0], data->startTangent[1]};
            double e[2] = {data->endTangent[0], data->endTangent[1]};
            RotateVector(angle, s[0], s[1]);
            RotateVector(angle, e[0], e[1]);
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
        // As used below, v holds the centre, the two radii and the axis angle; only the centre and
        // the axis angle change.
        double v[5];
        if (!GetEllipseDefinition(v))
            break;
        CPointListPoint c(v[0], v[1], 1);
        RotatePointAbout(centre, angle, c);
        // Parameters stay relative to the axis, which turns with the arc.
        if (m_kind == ELEM_ELLIPSE)
            SetEllipse(c.x, c.y, v[2], v[3], v[4] + angle);
        else if (CEllipticalArcData* arc = GetEllipticalArcData())
            SetEllipticalArc(c.x, c.y, v[2], v[3], v[4] + angle, arc->start, arc->end, true, true);
        break;
    }
    case ELEM_SMART_SHAPE:
        // A turned smart shape cannot keep its definition and becomes a plain polyline. The curve
        // must be built before the payload it comes from is dropped; without a curve nothing
        // changes.
        if (!m_curve)
            BuildSmartShapeCurve();
        if (m_curve) {
            m_payload.reset();
            m_kind = ELEM_POLYLINE;
            RotateCurveAbout(centre, angle, m_curve);
        }
        break;
    case ELEM_ATTRIBUTE:
        if (CAttributeData* data = GetAttributeData()) {
            // SetAttribute replaces the data that the descriptor's style pointer refers to, so the
            // style is copied first. The descriptor has no origin, hence the turned origin is
            // written into the freshly fetched data afterwards.
            const CTextStyle style = data->style;
            CPointListPoint origin = data->origin;
            RotatePointAbout(centre, angle, origin);
            CAttributeDescriptor d = AttributeDescriptorOf(*data);
            RotatePointAbout(centre, angle, d.firstPoint);
            d.angle += angle;
            d.style = &style;
            SetAttribute(d);
            if (CAttributeData* now = GetAttributeData())
                now->origin = origin;
        }
        break;
    case ELEM_PRINT_AREA:
        break;
    case ELEM_REGION:
        if (m_payload && m_payload->Rotate(*this, centre, angle))
            break;
        RotateCurveAbout(centre, angle, m_curve);
        for (int i = 0, n = ElementBoundaryCount(*this); i < n; ++i)
            if (CElement* b = ElementBoundaryAt(*this, i))
                b->RotateCurveAbout(centre, angle, b->GetCurve(1));
        break;
    default:
        // Only kinds above ELEM_SMART_SHAPE ask their payload; a false answer means the curve is
        // turned directly.
        if (m_payload && m_kind > ELEM_SMART_SHAPE && m_payload->Rotate(*this, centre, angle))
            break;
        RotateCurveAbout(centre, angle, m_curve);
        break;
    }
    m_flags = flags;
    RotateAttachment(centre, angle);
    Invalidate();
    SetChanged(true);
}

// True means this element has been removed from the list and must not be touched again. The undo
// save happens here, once it is certain that something changes, and not in ScaleXY.
bool CElement::ScalePolylineXY(const CPointListPoint& base, double sx, double sy, CDDKCurves* list,
                               CUndoState* undo, int index, GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    if (!curve)
        return false;
    if (!HasArc(*this, curve) || IsUniform(sx, sy)) {
        if (undo)
            undo->SaveEntity(this, index);
        ApplyScale(curve, base, sx, sy);
        if (curve == m_curve)
            ForgetDefinition();
        return false;
    }
    CSegmentList segments;
    // Without a list there is nowhere to put the pieces: left unscaled.
    if (!list || !GetSegments(segments, false, curve))
        return false;
    if (undo)
        undo->SaveEntity(this, index);
    std::vector<CElement*> pieces;
    CElement* piece = nullptr;
    // The list creates the new elements, and pieces only remembers them for the scaling pass. Each
    // takes over this element's colour, layer and line properties.
    auto newElement = [&] {
        CElement* e = list->AddNew();
        e->SetColor(m_colorIndex);
        e->SetLayer(m_layer);
        e->SetLineType(m_lineType);
        e->SetLineWeight(m_lineWeight);
        e->SetLineTypeScale(m_lineTypeScale);
        pieces.push_back(e);
        return e;
    };
    // Neighbouring straight segments gather in one polyline and an arc ends it: line, line, arc,
    // line gives a three-point polyline, an arc and a two-point polyline.
    for (const auto& s : segments) {
        if (s->isArc) {
            CElement* arc = newElement();
            const int16_t layer = arc->GetLayer();
            arc->SetArcCenter(s->centreX, s->centreY, s->radius, s->startAngle, s->sweep, s->sense);
            arc->SetLayer(layer);
            piece = nullptr;
            continue;
        }
        if (!piece) {
            piece = newElement();
            piece->MakePolyline(s->startX, s->startY);
        }
        piece->AddVertex(s->endX, s->endY);
    }
    // Scaling waits until the pieces are complete. They hold either one arc or straight segments
    // only, so this call cannot split them again; the null undo keeps them from being saved as
    // existing elements.
    for (CElement* e : pieces)
        e->ScaleXY(base, sx, sy, list, nullptr, 0);
    // With undo the original is marked erased, not removed, so it still exists and the caller may
    // go on using it.
    if (undo) {
        list->MarkErased(m_id, undo->group, &undo->reErasedIds);
        return false;
    }
    // Without an undo state nothing could bring the polyline back: it goes.
    list->RemoveById(m_id);
    return true;
}

void CElement::ScaleXY(CPointListPoint base, double sx, double sy, CDDKCurves* list, CUndoState* undo,
                       int index)
{
    if (undo && m_kind != ELEM_POINT && m_kind != 24 && m_kind != ELEM_PRINT_AREA && m_kind != ELEM_POLYLINE)
        undo->SaveEntity(this, index);
    const uint8_t flags = m_flags;
    const bool uniform = IsUniform(sx, sy);
    // One negative factor reverses the sense of arcs; two amount to a half turn and leave it.
    const bool mirrors = sx * sy < 0;
    switch (m_kind) {
    case ELEM_LINE:
    case ELEM_XLINE:
    case ELEM_RAY: {
        CPointListPoint a, b;
        if (!GetEndPointXY(0, &a, m_curve) || !GetEndPointXY(1, &b, m_curve))
            break;
        ScalePointXY(base, sx, sy, a);
        ScalePointXY(base, sx, sy, b);
        MakeSegment(a, b, m_kind);
        break;
    }
    case ELEM_ARC: {
        CSegment s;
        // Under a uniform scale an arc stays circular and its curve can be scaled directly.
        if (uniform || !GetSegment(s, 0, false, m_curve) || !s.isArc) {
            ApplyScale(m_curve, base, sx, sy);
            break;
        }
        CPointListPoint p0(s.startX, s.startY, 1), p1(s.endX, s.endY, 1), c(s.centreX, s.centreY, 1);
        ScalePointXY(base, sx, sy, p0);
        ScalePointXY(base, sx, sy, p1);
        ScalePointXY(base, sx, sy, c);
        double a0 = std::atan2(p0.y - c.y, p0.x - c.x), a1 = std::atan2(p1.y - c.y, p1.x - c.x);
        // A mirror swaps the sense, so a clockwise arc comes out counter-clockwise.
        const bool ccw = (s.sense > 0) != mirrors;
        const double rx = std::fabs(sx) * s.radius, ry = std::fabs(sy) * s.radius;
        if (ccw) {
            // Brings the end angle to within one turn after the start: a0 = 3 and a1 = -3 make a1
            // about 3.28.
            while (a1 < a0)
                a1 += kTwoPi;
            while (a1 >= a0 + kTwoPi)
                a1 -= kTwoPi;
            SetEllipticalArc(c.x, c.y, rx, ry, 0.0, a0, a1, false, false);
        } else {
            // For a clockwise arc the roles change: a0 is raised above a1, and the two are passed
            // swapped so that the lower angle comes first.
            while (a0 < a1)
                a0 += kTwoPi;
            while (a0 >= a1 + kTwoPi)
                a0 -= kTwoPi;
            SetEllipticalArc(c.x, c.y, rx, ry, 0.0, a1, a0, false, false);
        }
        break;
    }
    case ELEM_CIRCLE: {
        GkPoint c0;
        double r;
        if (!gk_arc_get_data(m_curve, &c0, &r, nullptr, nullptr, nullptr))
            break;
        CPointListPoint c(c0.x, c0.y, 1);
        ScalePointXY(base, sx, sy, c);
        if (uniform)
            SetCircle(c.x, c.y, std::fabs(sx) * r);
        else
            SetEllipse(c.x, c.y, r * sx, r * sy, 0.0);
        break;
    }
    case ELEM_POLYLINE:
        if (ScalePolylineXY(base, sx, sy, list, undo, index, m_curve))
            return; // split and removed: this element is gone
        break;
    case ELEM_SPLINE: {
        CSplineData* data = GetSplineData();
        if (!data)
            break;
        CPointList points(data->points);
        for (auto& p : points)
            ScalePointXY(base, sx, sy, *p);
        // Kept for the fallback: when no spline can be made from the scaled points, the element
        // becomes a point at the first one.
        const CPointListPoint first = points.empty() ? CPointListPoint() : *points.front();
        bool ok;
        if (data->withTangents)
            ok = SetSplineWithTangents(&points, data->startTangent[0] * sx, data->startTangent[1] * sy,
                                       data->endTangent[0] * sx, data->endTangent[1] * sy);
        else if (data->controlPoints)
            ok = SetSplineControlPoints(&points);
        else
            ok = SetSplineThroughPoints(&points);
        if (!ok || !m_curve)
            SetPoint(first.x, first.y, 0, 0, 5.0, std::string(), 0.0);
        break;
    }
    case ELEM_ELLIPSE:
        ApplyScale(m_curve, base, sx, sy);
        ForgetDefinition();
        FreeDisplayCurve();
        break;
    case ELEM_ELLIPTICAL_ARC: {
        // The ends are read before the curve is scaled and then scaled themselves, because the new
        // axes and rotation come from the transformed curve while the angles come from these
        // points.
        CPointListPoint s, e;
        if (!GetEndPointXY(0, &s) || !GetEndPointXY(1, &e))
            break;
        ApplyScale(m_curve, base, sx, sy);
        ForgetDefinition();
        FreeDisplayCurve();
        GkPoint c;
        double a, b, rot;
        if (!gk_conic_get_ellipse(m_curve, &c, &a, &b, &rot))
            break;
        ScalePointXY(base, sx, sy, s);
        ScalePointXY(base, sx, sy, e);
        // Polar angles about the new centre, relative to the axis.
        double t0 = std::atan2(s.y - c.y, s.x - c.x) - rot, t1 = std::atan2(e.y - c.y, e.x - c.x) - rot;
        // A mirror reverses the direction of travel, so start and end change places before the
        // angles are put in rising order.
        if (mirrors)
            std::swap(t0, t1);
        t0 = NormalizeAngle2Pi(t0);
        while (t1 < t0)
            t1 += kTwoPi;
        while (t1 >= t0 + kTwoPi)
            t1 -= kTwoPi;
        SetEllipticalArc(c.x, c.y, std::fabs(a), std::fabs(b), rot, t0, t1, false, false);
        break;
    }
    case ELEM_POINT: {
        GkPoint c;
        if (!gk_arc_get_data(m_curve, &c, nullptr, nullptr, nullptr, nullptr) &&
            !gk_curve_start_point(m_curve, &c))
            break;
        CPointListPoint p(c.x, c.y, 1);
        ScalePointXY(base, sx, sy, p);
        // The curve is shifted, not scaled, so the point's mark keeps its size. About the origin
        // with both factors 2, a point at (2, 3) moves by (2, 3).
        GkPoint d{p.x - c.x, p.y - c.y};
        gk_curve_translate(m_curve, &d);
        break;
    }
    case ELEM_SMART_SHAPE: {
        CSmartShapeData* source = GetSmartShapeData();
        if (!source)
            break;
        // The scaling works on a clone, so the element's own data stays intact until SetSmartShape
        // takes the new values. Radii use the magnitudes of the factors and stay positive under a
        // mirror.
        auto data =
            std::unique_ptr<CSmartShapeData>(static_cast<CSmartShapeData*>(source->Clone().release()));
        for (auto& p : *data)
            ScalePointXY(base, sx, sy, *p);
        for (int k = 0; k < 4; ++k) {
            data->radiusX[k] *= std::fabs(sx);
            data->radiusY[k] *= std::fabs(sy);
        }
        SetSmartShape(*data);
        break;
    }
    case ELEM_REGION:
        if (m_payload && m_payload->ScaleXY(*this, base, sx, sy))
            break;
        // Flattening comes before scaling, so the tolerance applies to the old size and the
        // deviation grows with the factors. The outline and each boundary are treated alike.
        FlattenIfArcs(*this);
        ApplyScale(m_curve, base, sx, sy);
        for (int i = 0, n = ElementBoundaryCount(*this); i < n; ++i)
            if (CElement* b = ElementBoundaryAt(*this, i)) {
                FlattenIfArcs(*b);
                ApplyScale(b->GetCurve(1), base, sx, sy);
            }
        break;
    case ELEM_ATTRIBUTE:
        if (CAttributeData* data = GetAttributeData()) {
            // The placement is worked out in a local copy before the attribute is made again; the
            // origin follows separately, as in Rotate.
            CTextPlacement t = AttributePlacementOf(*data);
            ScaleTextPlacement(base, sx, sy, t);
            CPointListPoint origin = data->origin;
            ScalePointXY(base, sx, sy, origin);
            PlaceAttribute(*this, *data, t);
            if (CAttributeData* now = GetAttributeData())
                now->origin = origin;
        }
        break;
    // The geometry of these kinds stays as it is, though they are still invalidated and marked
    // changed below.
    case 24:
    case ELEM_PRINT_AREA:
        break;
    default:
        if (m_payload && m_payload->ScaleXY(*this, base, sx, sy))
            break;
        ApplyScale(m_curve, base, sx, sy);
        break;
    }
    m_flags = flags;
    Invalidate();
    SetChanged(true);
}
