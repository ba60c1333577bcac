// Moving an element and dragging its grips. Curve kinds are rebuilt from the
// state before the call with the grip moved; kinds with a payload of their
// own hand the drag to it.
#include "core/NumberFormat.h"
#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/files/ViewRecords.h"
#include "drawing/ops/ElementOps.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Coordinates that differ by less than this on both axes count as the same point.
constexpr double kZero = 1e-7;
// Degrees in one radian, used for the angles shown in the status text.
constexpr double kDegrees = 57.29577951308232;

void RubberSegment(const CGripDrag& drag, double x1, double y1, double x2, double y2)
{
    // The rubber element is optional; without one there is nothing to draw.
    if (drag.rubber)
        drag.rubber->MakeSegment(CPointListPoint(x1, y1, 1), CPointListPoint(x2, y2, 1), ELEM_LINE);
}

void ArcStatus(const CGripDrag& drag, CElement& element)
{
    CSegment s;
    // A caller without a status string skips the formatting, and an element whose first segment is
    // not an arc leaves the text alone.
    if (!drag.status || !element.GetSegment(s, 0, false) || !s.isArc)
        return;
    *drag.status = FormatC(LoadString(62980).c_str(), s.radius, std::fabs(s.sweep) * kDegrees,
                           std::hypot(s.endX - s.startX, s.endY - s.startY), std::fabs(s.radius * s.sweep));
}

// For these kinds a refused drag is not undone from the backup at the end of the two grip methods.
bool IsPayloadDrag(int kind)
{
    return kind == ELEM_SMART_SHAPE || (kind >= ELEM_METAFILE && kind <= 23) || kind == ELEM_BLOCK_INSERT ||
           kind == ELEM_XREF || kind == ELEM_PRINT_AREA;
}

void RebuildSpline(CElement& element, const CSplineData& data)
{
    CPointList points(data.points);
    // Control points are tested first, then tangents; a spline with neither is laid through its
    // points.
    if (data.controlPoints)
        element.SetSplineControlPoints(&points);
    else if (data.withTangents)
        element.SetSplineWithTangents(&points, data.startTangent[0], data.startTangent[1], data.endTangent[0],
                                      data.endTangent[1]);
    else
        element.SetSplineThroughPoints(&points);
}

} // namespace

// Fills v with centre x, centre y, the two radii and the axis angle. A stored definition is
// preferred; otherwise the values are read from the curve. On false v must not be used.
bool CElement::GetEllipseDefinition(double v[5]) const
{
    if (DefinitionKind() == ELEM_ELLIPSE) {
        std::copy(Definition(), Definition() + 5, v);
        return true;
    }
    GkPoint c;
    if (!m_curve || !gk_conic_get_ellipse(m_curve, &c, &v[2], &v[3], &v[4]))
        return false;
    v[0] = c.x;
    v[1] = c.y;
    return true;
}

void CElement::Move(double dx, double dy)
{
    // Nothing is moved or marked as changed when the element has no curve.
    if (!HasCurve(1))
        return;
    const GkPoint d{dx, dy};
    // A text's frame not made yet moves with its box (its payload's move).
    if (m_curve)
        gk_curve_translate(m_curve, &d);
    if (m_displayCurve) {
        // Its frame is the curve's, wider than its points': moved along.
        const GkBox frame{{m_displayCurve->box.min.x + dx, m_displayCurve->box.min.y + dy},
                          {m_displayCurve->box.max.x + dx, m_displayCurve->box.max.y + dy}};
        // The old box, already shifted, was taken before this call; the union afterwards gives the
        // display curve its wider frame again.
        gk_curve_translate(m_displayCurve, &d);
        gk_box_union(&m_displayCurve->box, &frame);
    }
    // The first two definition values are the centre for both kinds. They must follow the curve,
    // or the next rebuild from the definition would put the shape back at its old place.
    if (DefinitionKind() == ELEM_ELLIPSE || DefinitionKind() == ELEM_CIRCLE) {
        Definition()[0] += dx;
        Definition()[1] += dy;
    }
    // The curve has moved already; here the data it is rebuilt from follows by the same amount, so
    // that the two keep agreeing.
    switch (m_kind) {
    case ELEM_SPLINE:
        if (CSplineData* data = GetSplineData())
            for (auto& p : data->points) {
                p->x += dx;
                p->y += dy;
            }
        break;
    case ELEM_SMART_SHAPE:
        if (CSmartShapeData* data = GetSmartShapeData())
            for (auto& p : *data) {
                p->x += dx;
                p->y += dy;
            }
        break;
    case ELEM_REGION:
        // Boundaries are elements of their own, so each goes through Move, which takes its own
        // data and display curve along.
        for (int i = 0, n = ElementBoundaryCount(*this); i < n; ++i)
            if (CElement* b = ElementBoundaryAt(*this, i))
                b->Move(dx, dy);
        if (m_payload)
            m_payload->Move(*this, dx, dy);
        break;
    case ELEM_ATTRIBUTE:
        if (CAttributeData* data = GetAttributeData()) {
            // Both stored points shift together, which keeps the distance between the first point
            // and the origin.
            data->firstPoint.x += dx;
            data->firstPoint.y += dy;
            data->origin.x += dx;
            data->origin.y += dy;
        }
        break;
    default:
        if (m_payload)
            m_payload->Move(*this, dx, dy);
        break;
    }
    MoveAttachment(dx, dy);
    SetChanged(true);
    Invalidate();
}

// One call can drag a main grip (index1) and a secondary grip (index2); a negative index switches
// that pass off. When both are given, the second pass starts from the result of the first.
void CElement::MoveGrip(double x, double y, int index1, int index2, CDrawCanvas* canvas, CElement* rubber,
                        std::string* status, double* anchor, CPointListPoint* second, CPointCache* cache)
{
    if (!HasCurve(1))
        return;
    CGripDrag drag;
    drag.x = x;
    drag.y = y;
    drag.canvas = canvas;
    drag.rubber = rubber;
    drag.status = status;
    drag.anchor = anchor;
    drag.second = second;
    drag.cache = cache;
    MoveGripByKind(drag, index1);
    MoveGripByKind2(drag, index2);
    // The display curve was made for the shape before the drag, so it is thrown away here.
    FreeDisplayCurve();
    SetChanged(true);
    Invalidate();
}

void CElement::MoveGripByKind(const CGripDrag& dragIn, int index)
{
    if (index < 0)
        return;
    // The setters below overwrite this element, so the old geometry is read from a full copy. The
    // copy also serves to undo a refused drag, and it lives only until this method returns, as
    // does the pointer to it in drag.
    CElement backup;
    backup.Copy(*this);
    CGripDrag drag = dragIn;
    drag.backup = &backup;
    const double x = drag.x, y = drag.y;
    const uint8_t flags = m_flags;
    bool refused = false;
    switch (m_kind) {
    case ELEM_LINE:
    case ELEM_XLINE:
    case ELEM_RAY: {
        double sx, sy, ex, ey;
        if (!backup.GetEndPoint(0, &sx, &sy, backup.m_curve) ||
            !backup.GetEndPoint(1, &ex, &ey, backup.m_curve))
            break;
        // Grip 1 is the end and any other index the start. A grip dropped onto the opposite end is
        // ignored, which keeps the line from shrinking to nothing.
        if (index == 1) {
            if (!(std::fabs(x - sx) < kZero && std::fabs(y - sy) < kZero))
                ex = x, ey = y;
            // The end that stays put becomes the anchor.
            drag.SetAnchor(sx, sy);
        } else {
            if (!(std::fabs(x - ex) < kZero && std::fabs(y - ey) < kZero))
                sx = x, sy = y;
            drag.SetAnchor(ex, ey);
        }
        MakeSegment(CPointListPoint(sx, sy, 1), CPointListPoint(ex, ey, 1), backup.m_kind);
        break;
    }
    case ELEM_ARC: {
        CSegment s;
        if (!backup.GetSegment(s, 0, true, backup.m_curve) || !s.isArc) {
            refused = true;
            break;
        }
        const GkPoint mid = CaptureDragPoint(drag.cache, false, GkPoint{s.midX, s.midY});
        // The arc is rebuilt through three points: the dragged end, the middle point and the end
        // that stays. Radius and centre therefore change with the drag.
        const bool ok =
            index == 0 ? SetArc3Points(x, y, mid.x, mid.y, s.endX, s.endY, nullptr, nullptr, nullptr)
                       : SetArc3Points(s.startX, s.startY, mid.x, mid.y, x, y, nullptr, nullptr, nullptr);
        if (!ok)
            refused = true;
        else
            ArcStatus(drag, *this);
        break;
    }
    case ELEM_CIRCLE: {
        GkPoint c;
        double r = 0;
        // Any grip of a circle sets its radius to the distance from the centre: with the centre at
        // (2,3), dragging to (5,7) gives 5. The checked setter refuses values it cannot use.
        if (!gk_arc_get_data(backup.m_curve, &c, &r, nullptr, nullptr, nullptr) ||
            !SetCircleChecked(c.x, c.y, std::hypot(x - c.x, y - c.y), nullptr)) {
            refused = true;
            break;
        }
        drag.SetAnchor(c.x, c.y);
        drag.SetSecond(c.x, c.y);
        break;
    }
    case ELEM_POLYLINE:
        DragPolylineVertex(*this, index, drag);
        break;
    case ELEM_REGION:
        refused = !DragRegionVertex(*this, index, drag);
        break;
    case ELEM_TEXT2:
        // The frame is dragged as a polyline first, then the payload is told, so it finds the
        // frame already in its new form.
        DragPolylineVertex(*this, index, drag);
        if (m_payload)
            m_payload->MoveGrip(*this, drag, index);
        break;
    case ELEM_SPLINE: {
        CSplineData* source = backup.GetSplineData();
        if (!source || index >= int(source->points.size()))
            break;
        const double tol = ProgramContext().GeometricTolerance;
        const CPointList& p = source->points;
        const int last = int(p.size()) - 1;
        auto far = [&](int k) { return std::hypot(x - p[k]->x, y - p[k]->y) >= tol; };
        // A point dropped within the tolerance of the point before it or of the last point is
        // refused, and so is the first point when it lands on the second. Near-coincident points
        // would give the spline no direction there.
        if ((index > 0 && !far(index - 1)) || (index == 0 && last > 0 && !far(1)) ||
            (index < last && !far(last))) {
            refused = true;
            break;
        }
        // The edit is made on separate data, with all the settings carried over and one point
        // changed, so the source in the backup can still restore the element.
        CSplineData data;
        data.points = source->points;
        data.withTangents = source->withTangents;
        data.controlPoints = source->controlPoints;
        std::copy(std::begin(source->startTangent), std::end(source->startTangent), data.startTangent);
        std::copy(std::begin(source->endTangent), std::end(source->endTangent), data.endTangent);
        data.points[index]->x = x;
        data.points[index]->y = y;
        RebuildSpline(*this, data);
        // RebuildSpline returns nothing, so a missing curve is the sign that it failed.
        if (!m_curve)
            refused = true;
        break;
    }
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC: {
        double v[5];
        if (index > 3 || !backup.GetEllipseDefinition(v))
            break;
        const double r = std::hypot(x - v[0], y - v[1]);
        // Even grips set the first radius and odd ones the second, as the distance from the
        // centre; the centre and the axis angle stay. With the centre at (0,0), grip 1 dragged to
        // (3,4) makes v[3] equal to 5.
        if (index == 0 || index == 2)
            v[2] = r;
        else
            v[3] = r;
        bool ok;
        if (m_kind == ELEM_ELLIPSE) {
            ok = SetEllipse(v[0], v[1], v[2], v[3], v[4]);
        } else {
            CEllipticalArcData* arc = backup.GetEllipticalArcData();
            // The start and end values are passed on unchanged, so an arc keeps its limits while
            // its radii change.
            ok = arc && SetEllipticalArc(v[0], v[1], v[2], v[3], v[4], arc->start, arc->end, true, true);
        }
        if (!ok) {
            refused = true;
            break;
        }
        RubberSegment(drag, v[0], v[1], x, y);
        drag.SetAnchor(v[0], v[1]);
        break;
    }
    case ELEM_POINT: {
        CPointData* data = backup.GetPointData();
        if (!data ||
            !SetPoint(x, y, data->symbolMode, data->sizeInUnits, data->size, data->symbolName, data->angle))
            break;
        if (drag.rubber && drag.second && backup.m_curve && backup.m_curve->type == GK_TYPE_ARC)
            RubberSegment(drag, x, y, drag.second->x, drag.second->y);
        break;
    }
    case ELEM_SMART_SHAPE: {
        CSmartShapeData* source = backup.GetSmartShapeData();
        // Indices 0 to 3 are corners and 4 to 7 the middles of the sides, so four points are the
        // least the code below can work with.
        if (!source || source->size() < 4 || index > 7)
            break;
        auto data =
            std::unique_ptr<CSmartShapeData>(static_cast<CSmartShapeData*>(source->Clone().release()));
        CSmartShapeData& s = *data;
        const int t = s.shapeCode;
        double cx = 0, cy = 0;
        backup.GetSmartShapeCentroid(&cx, &cy);
        // The shape code limits a corner drag: with code 0 the corner follows on both axes, with 1
        // in y only and with 2 in x only.
        if (index < 4) {
            if (t == 0 || t == 2)
                s[index]->x = x;
            if (t == 0 || t == 1)
                s[index]->y = y;
            // The partner corner is put as far on the other side of the centroid: with cy = 5,
            // dragging to y = 12 puts the partner at 10 - 12 = -2.
            if (t == 1 && (index == 0 || index == 1))
                s[index == 0 ? 3 : 2]->y = 2 * cy - y;
            if (t == 2 && (index == 0 || index == 3))
                s[index == 0 ? 1 : 2]->x = 2 * cx - x;
        } else {
            // A side runs from corner a to the next one, and the remainder closes the ring: index
            // 7 gives corners 3 and 0.
            const int a = index - 4, b = (a + 1) % 4;
            const double mx = (s[a]->x + s[b]->x) / 2, my = (s[a]->y + s[b]->y) / 2;
            const double ddx = x - mx, ddy = y - my;
            auto addY = [&](int i, double d) { s[i]->y += d; };
            auto addX = [&](int i, double d) { s[i]->x += d; };
            // Grips 4 and 6 move their side in y only, 5 and 7 in x only. Codes 1 and 3 in y, and
            // 2 and 3 in x, move the opposite side by the same amount the other way. Dragging grip
            // 4 from y = 10 to 13 raises corners 0 and 1 by 3 and, with code 1 or 3, lowers
            // corners 2 and 3 by 3.
            switch (index) {
            case 4:
                addY(0, ddy), addY(1, ddy);
                if (t == 1 || t == 3)
                    addY(2, -ddy), addY(3, -ddy);
                break;
            case 5:
                addX(1, ddx), addX(2, ddx);
                if (t == 2 || t == 3)
                    addX(3, -ddx), addX(0, -ddx);
                break;
            case 6:
                addY(2, ddy), addY(3, ddy);
                if (t == 1 || t == 3)
                    addY(0, -ddy), addY(1, -ddy);
                break;
            default:
                addX(3, ddx), addX(0, ddx);
                if (t == 2 || t == 3)
                    addX(1, -ddx), addX(2, -ddx);
                break;
            }
        }
        SetSmartShape(s);
        break;
    }
    case ELEM_ATTRIBUTE:
        if (CAttributeData* data = backup.GetAttributeData()) {
            // The attribute is set anew from a full descriptor with only its first point changed,
            // so that its frame is rebuilt along with it.
            CAttributeDescriptor d = AttributeDescriptorOf(*data);
            d.firstPoint = CPointListPoint(x, y, 1);
            SetAttribute(d);
            if (drag.rubber && drag.second && backup.m_curve && backup.m_curve->type == GK_TYPE_ARC)
                RubberSegment(drag, x, y, drag.second->x, drag.second->y);
        }
        break;
    case 24:
        break;
    default:
        if (m_payload)
            m_payload->MoveGrip(*this, drag, index);
        break;
    }
    // A setter may have failed halfway, so the whole element is taken back from the copy.
    if (refused && !IsPayloadDrag(m_kind))
        Copy(backup);
    m_flags = flags;
}

void CElement::MoveGripByKind2(const CGripDrag& dragIn, int index)
{
    if (index < 0)
        return;
    CElement backup;
    backup.Copy(*this);
    // The secondary grips are built on the copy, where they still show the old geometry; the drag
    // offset is measured from them.
    backup.BuildSecondaryGrips(dragIn.canvas);
    CGripDrag drag = dragIn;
    drag.backup = &backup;
    const double x = drag.x, y = drag.y;
    double dx = 0, dy = 0;
    // An index beyond the grips leaves the offset at zero.
    if (const CPointList& grips = backup.GripCache(); index < int(grips.size())) {
        dx = x - grips[index]->x;
        dy = y - grips[index]->y;
    }
    const uint8_t flags = m_flags;
    bool refused = false;
    switch (m_kind) {
    case ELEM_LINE:
    case ELEM_XLINE:
    case ELEM_RAY: {
        double sx, sy, ex, ey;
        // The one secondary grip carries the whole line: both ends shift by the same offset, so
        // length and direction stay.
        if (index == 0 && backup.GetEndPoint(0, &sx, &sy, backup.m_curve) &&
            backup.GetEndPoint(1, &ex, &ey, backup.m_curve))
            MakeSegment(CPointListPoint(sx + dx, sy + dy, 1), CPointListPoint(ex + dx, ey + dy, 1),
                        backup.m_kind);
        break;
    }
    case ELEM_ARC: {
        CSegment s;
        if (index > 1 || !backup.GetSegment(s, 0, true, backup.m_curve) || !s.isArc)
            break;
        // Grip 0 bends the arc through the new point between fixed ends. Grip 1 shifts start and
        // centre together and keeps the sweep, which moves the arc without changing its shape.
        const bool ok =
            index == 0 ? SetArc3Points(s.startX, s.startY, x, y, s.endX, s.endY, nullptr, nullptr, nullptr)
                       : SetArcStartCenterSweep(s.startX + dx, s.startY + dy, s.centreX + dx, s.centreY + dy,
                                                s.sweep, nullptr, nullptr, nullptr);
        if (!ok) {
            refused = true;
            break;
        }
        ArcStatus(drag, *this);
        drag.SetAnchor(s.centreX, s.centreY);
        break;
    }
    case ELEM_CIRCLE: {
        GkPoint c;
        double r;
        // The centre goes straight to the pointer rather than by the offset, and the radius is
        // kept.
        if (index == 0 && gk_arc_get_data(backup.m_curve, &c, &r, nullptr, nullptr, nullptr))
            SetCircle(x, y, r);
        break;
    }
    case ELEM_POLYLINE:
        DragPolylineSegment(*this, index, dx, dy, drag);
        break;
    case ELEM_REGION:
        refused = !DragRegionSegment(*this, index, dx, dy, drag);
        break;
    case ELEM_TEXT2:
        DragPolylineSegment(*this, index, dx, dy, drag);
        if (m_payload)
            m_payload->MoveGrip2(*this, drag, index);
        break;
    case ELEM_SPLINE: {
        CSplineData* source = backup.GetSplineData();
        if (!source || index > 1 || source->points.empty())
            break;
        double st[2] = {source->startTangent[0], source->startTangent[1]};
        double et[2] = {source->endTangent[0], source->endTangent[1]};
        double angle;
        // Grip 0 changes the start tangent and grip 1 the end tangent, with opposite signs: an
        // offset of (2,0) turns a start tangent (5,0) into (3,0) but an end tangent (5,0) into
        // (7,0).
        if (index == 0) {
            st[0] -= dx;
            st[1] -= dy;
            angle = std::atan2(-st[1], -st[0]);
        } else {
            et[0] += dx;
            et[1] += dy;
            angle = std::atan2(-et[1], -et[0]);
        }
        CPointList points(source->points);
        // The spline is rebuilt with tangents however it was defined before, since the dragged
        // tangent has to be kept.
        if (!SetSplineWithTangents(&points, st[0], st[1], et[0], et[1]))
            refused = true;
        else if (drag.status)
            *drag.status = FormatC(LoadString(63015).c_str(), angle * kDegrees);
        break;
    }
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC: {
        double v[5];
        // Grip 0 moves the centre, 1 and 2 turn the axis, and 3 and 4 drag the ends of an arc; a
        // full ellipse has no ends, so these two leave its values as they are.
        if (index > 4 || !backup.GetEllipseDefinition(v))
            break;
        CEllipticalArcData* arc = backup.GetEllipticalArcData();
        double t0 = arc ? arc->start : 0, t1 = arc ? arc->end : 0;
        if (index == 0) {
            v[0] = x;
            v[1] = y;
        } else if (index <= 2) {
            v[4] = std::atan2(y - v[1], x - v[0]);
        } else if (arc) {
            const double phi = std::atan2(y - v[1], x - v[0]) - v[4];
            // The limits of an elliptical arc are parameters, not the angles seen from the centre,
            // so the direction is converted. With radii 2 and 1 and phi = 45 degrees, t is about
            // 63.4 degrees: the point (2 cos t, sin t) is then (0.894, 0.894), which does lie at
            // 45.
            const double t = std::atan2(v[2] * std::sin(phi), v[3] * std::cos(phi));
            (index == 3 ? t0 : t1) = t;
        }
        const bool ok = m_kind == ELEM_ELLIPSE
                            ? SetEllipse(v[0], v[1], v[2], v[3], v[4])
                            : SetEllipticalArc(v[0], v[1], v[2], v[3], v[4], t0, t1, true, true);
        if (!ok) {
            refused = true;
            break;
        }
        RubberSegment(drag, v[0], v[1], x, y);
        drag.SetAnchor(v[0], v[1]);
        break;
    }
    case ELEM_POINT: {
        CPointData* data = backup.GetPointData();
        GkPoint c;
        // The position is read from the curve, as this grip only turns the symbol around it.
        if (index != 0 || !data || !gk_arc_get_data(backup.m_curve, &c, nullptr, nullptr, nullptr, nullptr))
            break;
        SetPoint(c.x, c.y, data->symbolMode, data->sizeInUnits, data->size, data->symbolName,
                 std::atan2(y - c.y, x - c.x));
        RubberSegment(drag, c.x, c.y, x, y);
        break;
    }
    case ELEM_SMART_SHAPE: {
        CSmartShapeData* source = backup.GetSmartShapeData();
        // Handles 8 and 9 repeat 6 and 7 and are never picked: ignored.
        if (!source || source->size() < 4 || index == 8 || index == 9 || index > 10)
            break;
        auto data =
            std::unique_ptr<CSmartShapeData>(static_cast<CSmartShapeData*>(source->Clone().release()));
        CSmartShapeData& s = *data;
        // Handle 10 carries the whole shape; the corner radii are left as they are.
        if (index == 10) {
            for (auto& p : s) {
                p->x += dx;
                p->y += dy;
            }
        } else if (index % 2 == 0) {
            // Even handles set the x radius and odd ones the y radius of a corner: 4 and 5 both
            // belong to corner 2. The absolute value lets the pointer lie on either side, so a
            // corner at x = 10 with the pointer at 7 gets radius 3.
            s.radiusX[index / 2] = std::fabs(x - s[index / 2]->x);
        } else {
            s.radiusY[(index - 1) / 2] = std::fabs(y - s[(index - 1) / 2]->y);
        }
        auto copyRadii = [&s](int to, int from) {
            s.radiusX[to] = s.radiusX[from];
            s.radiusY[to] = s.radiusY[from];
        };
        // Symmetric shapes share radii between corners. Code 2 takes corners 0 and 3 from 1 and 2,
        // code 1 takes 1 and 0 from 2 and 3, and code 3 takes them all from corner 2.
        if (s.shapeCode == 2) {
            copyRadii(0, 1);
            copyRadii(3, 2);
        } else if (s.shapeCode == 1) {
            copyRadii(1, 2);
            copyRadii(0, 3);
        } else if (s.shapeCode == 3) {
            for (int k : {0, 1, 3})
                copyRadii(k, 2);
        }
        SetSmartShape(s);
        break;
    }
    case ELEM_ATTRIBUTE:
        if (CAttributeData* data = backup.GetAttributeData()) {
            // A pointer on the first point gives no direction, so the old angle stays.
            if (std::fabs(x - data->firstPoint.x) < kZero && std::fabs(y - data->firstPoint.y) < kZero)
                break;
            CAttributeDescriptor d = AttributeDescriptorOf(*data);
            d.angle = std::atan2(y - data->firstPoint.y, x - data->firstPoint.x);
            SetAttribute(d);
        }
        break;
    case 24:
        break;
    default:
        if (m_payload)
            m_payload->MoveGrip2(*this, drag, index);
        break;
    }
    if (refused && !IsPayloadDrag(m_kind))
        Copy(backup);
    m_flags = flags;
}

// Changes the radius of an arc while its centre, start angle and sweep stay. An index below zero,
// or an element that is not an arc, returns the index unchanged and touches nothing; otherwise the
// result is 1 when the new arc can be read back and 0 when it cannot.
int CElement::DragArcRadius(double x, double y, int index, CDrawCanvas*, CElement*, std::string* status,
                            double* anchor, CPointListPoint* second)
{
    CSegment s;
    if (index < 0 || m_kind != ELEM_ARC || !GetSegment(s, 0, false, m_curve) || !s.isArc)
        return index;
    const uint8_t flags = m_flags;
    const double r = std::hypot(x - s.centreX, y - s.centreY);
    // The new arc must begin on its own start point: with centre (0,0), start angle 0 and the
    // pointer at (3,4), r is 5 and the start is (5,0). All values come from s, read before the old
    // curve is replaced.
    MakePolyline(s.centreX + r * std::cos(s.startAngle), s.centreY + r * std::sin(s.startAngle));
    AppendArcCenter(s.centreX, s.centreY, r, s.startAngle, s.sweep, s.sense, false);
    // The curve was built by the polyline calls, so kind and flags are set back afterwards.
    m_kind = ELEM_ARC;
    m_flags = flags;
    if (anchor) {
        anchor[0] = s.centreX;
        anchor[1] = s.centreY;
    }
    if (second) {
        second->x = s.centreX;
        second->y = s.centreY;
    }
    CSegment now;
    // The chord in the status text needs the new end points, so the segment is read again; the
    // length follows from radius and sweep.
    const bool ok = GetSegment(now, 0, false, m_curve);
    if (status && ok)
        *status = FormatC(LoadString(62980).c_str(), r, std::fabs(s.sweep) * kDegrees,
                          std::hypot(now.endX - now.startX, now.endY - now.startY), std::fabs(s.sweep * r));
    return ok ? 1 : 0;
}
