// A general affine map on one element. Maps that do not keep circles round
// turn arcs and circles into elliptical arcs and ellipses.
#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "core/Transform2D.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/EntityOps.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kZero = 1e-7;
constexpr double kTwoPi = 2 * std::numbers::pi;

void MapPoint(const CTransform2D& t, double& x, double& y)
{
    double xy[2] = {x, y};
    t.TransformXY(xy);
    x = xy[0];
    y = xy[1];
}

// A map that keeps circles round can be applied to the curve as it stands. Any other map goes
// through a conic: the ends and centre are mapped as points, the axes come from a mapped circle,
// and SetEllipticalArc rebuilds the element from them.
void TransformArc(CElement* e, const CTransform2D& t)
{
    if (t.KeepsAxes()) {
        t.TransformCurve(e->GetCurve(1));
        e->MainCurveEdited();
        return;
    }
    CSegment s;
    if (!e->GetSegment(s, 0, false, e->GetCurve(1)) || !s.isArc)
        return;
    double cx = s.centreX, cy = s.centreY, sx = s.startX, sy = s.startY, ex = s.endX, ey = s.endY;
    MapPoint(t, cx, cy);
    MapPoint(t, sx, sy);
    MapPoint(t, ex, ey);
    GkPoint c{cx, cy};
    // This temporary circle serves to find the half axes a and b and the axis angle w of the
    // mapped shape. Those do not depend on where the circle lies, so its centre is ignored
    // afterwards and cx, cy are used instead.
    GkCurvePtr ellipse(gk_conic_new(&c, s.radius, s.radius, 0.0));
    GkPoint centre;
    double a, b, w;
    if (!ellipse || !t.TransformCurve(ellipse.get()) ||
        !gk_conic_get_ellipse(ellipse.get(), &centre, &a, &b, &w))
        return;
    // A mirroring map reverses the turn. The elliptical arc is stored counterclockwise from start
    // to end, so an arc that ends up clockwise swaps its two angles.
    const int direction = t.KeepsOrientation() ? s.sense : -s.sense;
    double start = std::atan2(sy - cy, sx - cx), end = std::atan2(ey - cy, ex - cx);
    if (direction < 1)
        std::swap(start, end);
    // The angles were measured from the x axis, while the element counts them from the ellipse's
    // own axis.
    start -= w;
    end -= w;
    // The end must not lie before the start. With a start of 350 degrees and an end of 10, the end
    // becomes 370 and the sweep stays 20 degrees.
    NormalizeAngleBetween(&end, start, start + kTwoPi);
    e->SetEllipticalArc(cx, cy, a, b, w, start, end, false, false);
}

// A circle that stays round is rebuilt from its mapped centre and radius. Otherwise the element
// first becomes an ellipse with two equal half axes, because an arc curve has one radius and
// cannot hold the stretched shape.
void TransformCircle(CElement* e, const CTransform2D& t)
{
    GkPoint c;
    double r;
    if (!gk_arc_get_data(e->GetCurve(1), &c, &r, nullptr, nullptr, nullptr))
        return;
    if (t.KeepsAxes()) {
        double cx = c.x, cy = c.y, angle = 0.0, length = r;
        MapPoint(t, cx, cy);
        t.TransformAngleAndLength(&angle, &length);
        e->SetCircle(cx, cy, length);
        return;
    }
    e->SetEllipse(c.x, c.y, r, r, 0.0);
    // The curve is fetched again here, since SetEllipse has just given the element a new shape.
    // The display curve is dropped below because it would still show the unmapped outline.
    t.TransformCurve(e->GetCurve(1));
    e->MainCurveEdited();
    e->FreeDisplayCurve();
}

void TransformEllipticalArc(CElement* e, const CTransform2D& t)
{
    GkCurve* conic = e->GetCurve(1);
    double sx, sy, ex, ey;
    // The ends are read before the conic is mapped. They go through MapPoint on their own later,
    // and reading them from the mapped curve could apply the map twice.
    if (!conic || !e->GetEndPoint(0, &sx, &sy) || !e->GetEndPoint(1, &ex, &ey))
        return;
    t.TransformCurve(conic);
    GkPoint c;
    double a, b, w;
    if (!gk_conic_get_ellipse(conic, &c, &a, &b, &w))
        return;
    MapPoint(t, sx, sy);
    MapPoint(t, ex, ey);
    double start = std::atan2(sy - c.y, sx - c.x) - w, end = std::atan2(ey - c.y, ex - c.x) - w;
    // Mirroring turns a counterclockwise arc clockwise, so the ends change places. An arc from 0
    // to 90 degrees on a circle mirrored in the x axis has ends at 0 and -90; swapped and
    // normalized they become 270 and 360, again a sweep of 90.
    if (!t.KeepsOrientation())
        std::swap(start, end);
    NormalizeAngleBetween(&start, 0.0, kTwoPi);
    NormalizeAngleBetween(&end, start, start + kTwoPi);
    e->SetEllipticalArc(c.x, c.y, std::fabs(a), std::fabs(b), w, start, end, false, false);
}

void TransformPointElement(CElement* e, const CTransform2D& t)
{
    CPointData* data = e->GetPointData();
    GkPoint c;
    if (!data || !gk_arc_get_data(e->GetCurve(1), &c, nullptr, nullptr, nullptr, nullptr))
        return;
    double x = c.x, y = c.y, angle = data->angle, size = data->size;
    MapPoint(t, x, y);
    t.TransformAngle(&angle);
    // The size follows the map when a symbol is shown and its size is given in drawing units. In
    // other modes it is passed on unchanged.
    if (data->symbolMode != 0 && data->sizeInUnits == 1) {
        double zero = 0.0;
        t.TransformAngleAndLength(&zero, &size);
    }
    // The fields are copied out first, so that SetPoint does not read its arguments from the very
    // data it is replacing.
    const std::string label = data->symbolName;
    const int32_t mode = data->symbolMode, inUnits = data->sizeInUnits;
    e->SetPoint(x, y, mode, inUnits, size, label, angle);
}

void TransformSpline(CElement* e, const CTransform2D& t)
{
    CSplineData* data = e->GetSplineData();
    if (!data)
        return;
    // The map works on a copy, because the setters below rebuild the element's spline data while
    // reading the points passed to them.
    CSplineData copy = *data;
    for (auto& p : copy.points)
        t.TransformPoint(p.get());
    // Tangents are directions, so they are mapped as vectors: a plain move must leave them as they
    // are.
    if (copy.withTangents) {
        t.TransformVector(&copy.startTangent[0], &copy.startTangent[1]);
        t.TransformVector(&copy.endTangent[0], &copy.endTangent[1]);
        e->SetSplineWithTangents(&copy.points, copy.startTangent[0], copy.startTangent[1], copy.endTangent[0],
                                 copy.endTangent[1]);
    } else if (copy.controlPoints) {
        e->SetSplineControlPoints(&copy.points);
    } else {
        e->SetSplineThroughPoints(&copy.points);
    }
}

} // namespace

// Maps a closed loop without ever splitting it, which is what a region needs. Arcs are first
// replaced by chords, and the new vertices are written into the same curve object, so pointers to
// it stay valid. The owner supplies the flattening, since a boundary loop is handled on behalf of
// its region.
void TransformRegionLoop(CElement* owner, CElement* loop, const CTransform2D& t)
{
    GkCurve* curve = loop->GetCurve(1);
    if (!curve)
        return;
    if (!loop->IsAllStraight(curve)) {
        // The copy is handed over to FlattenCurveAndFree; the flattened result belongs to this
        // function and is freed on both ways out.
        GkCurve* flat = owner->FlattenCurveAndFree(gk_curve_copy(curve));
        if (!flat)
            return;
        std::vector<GkVertex> v;
        if (!PolylineVertices(flat, v) || !ReplacePolylineVertices(curve, v)) {
            gk_curve_free(flat);
            return;
        }
        gk_curve_free(flat);
    }
    t.TransformCurve(curve);
    loop->MainCurveEdited();
}

void CElement::TransformPolyline(const CTransform2D& t, CDDKCurves* owner, CUndoState* undo, int index,
                                 GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(1);
    if (!curve)
        return;
    // Straight segments stay straight under an affine map, and arcs stay arcs when circles stay
    // round, so in both cases the polyline can be mapped in place.
    if (IsAllStraight(curve) || t.KeepsAxes()) {
        if (undo)
            undo->SaveEntity(this, index);
        t.TransformCurve(curve);
        MainCurveEdited();
        return;
    }
    if (undo)
        undo->SaveEntity(this, index);
    if (!owner) {
        // Nowhere to put the pieces of a split: the arcs become their
        // chords, and the polyline stays one.
        if (curve == GetCurve(1))
            TransformRegionLoop(this, this, t);
        return;
    }
    // From here the polyline is taken apart: an arc becomes an element of its own, and
    // neighbouring lines are gathered into one polyline. Line, line, arc, line gives three
    // elements: a polyline of three vertices, an arc and a polyline of two.
    CSegmentList segments;
    if (!GetSegments(segments, false, curve))
        return;
    std::vector<CElement*> made;
    CElement* run = nullptr;
    auto fresh = [&]() {
        CElement* e = owner->AddNew();
        e->SetLayer(m_layer);
        e->SetColor(m_colorIndex);
        e->SetLineType(m_lineType);
        e->SetLineTypeScale(m_lineTypeScale);
        made.push_back(e);
        return e;
    };
    for (const auto& s : segments) {
        if (s->isArc) {
            CElement* arc = fresh();
            arc->SetArcCenter(s->centreX, s->centreY, s->radius, s->startAngle, s->sweep, s->sense);
            arc->SetLayer(m_layer);
            arc->SetColor(m_colorIndex);
            arc->SetLineType(m_lineType);
            arc->SetLineTypeScale(m_lineTypeScale);
            // An arc ends the current run, so the next line opens a new polyline.
            run = nullptr;
            continue;
        }
        if (!run) {
            run = fresh();
            run->MakePolyline(s->startX, s->startY);
            run->SetLayer(m_layer);
            run->SetColor(m_colorIndex);
            run->SetLineType(m_lineType);
            run->SetLineTypeScale(m_lineTypeScale);
        }
        run->AddVertex(s->endX, s->endY);
    }
    // The pieces are mapped after they are all built, still in the old position. The recursion
    // ends there: arcs go to TransformArc, and the runs are all straight and take the in-place
    // path. They are new, so no undo state is passed for them.
    for (CElement* e : made)
        e->Transform(t, owner, nullptr, -1);
    // The original stays in the list, marked as erased. With undo the mark goes through the owner,
    // which records it under the undo serial.
    if (undo)
        owner->MarkErased(m_id, undo->serial, &undo->reErasedIds);
    else
        SetEraseMark(1);
}

void CElement::Transform(const CTransform2D& t, CDDKCurves* owner, CUndoState* undo, int index)
{
    // Polylines and smart shapes are left out because their own branches call SaveEntity; saving
    // them here too would record them twice.
    if (m_kind != ELEM_POLYLINE && m_kind != ELEM_SMART_SHAPE && undo)
        undo->SaveEntity(this, index);
    switch (m_kind) {
    case ELEM_LINE:
    case ELEM_XLINE:
    case ELEM_RAY: {
        CPointListPoint s, e;
        if (!GetCurve(1) || !GetEndPointXY(0, &s, GetCurve(1)) || !GetEndPointXY(1, &e, GetCurve(1)))
            break;
        t.TransformPoint(&s);
        t.TransformPoint(&e);
        MakeSegment(s, e, m_kind);
        break;
    }
    case ELEM_ARC:
        TransformArc(this, t);
        break;
    case ELEM_CIRCLE:
        TransformCircle(this, t);
        break;
    case ELEM_POLYLINE:
        TransformPolyline(t, owner, undo, index);
        break;
    case ELEM_SPLINE:
        TransformSpline(this, t);
        break;
    case ELEM_ELLIPSE:
        if (GetCurve(1)) {
            t.TransformCurve(GetCurve(1));
            MainCurveEdited();
            FreeDisplayCurve();
        }
        break;
    case ELEM_ELLIPTICAL_ARC:
        TransformEllipticalArc(this, t);
        break;
    case ELEM_POINT:
        TransformPointElement(this, t);
        break;
    case ELEM_SMART_SHAPE: {
        CSmartShapeData* data = GetSmartShapeData();
        // The corner radii are kept per axis, so the shape survives a map whose cross terms are
        // zero, meaning no rotation or shear.
        if (data && t.KeepsAxes() && std::fabs(t.m01) < kZero && std::fabs(t.m10) < kZero) {
            if (undo)
                undo->SaveEntity(this, index);
            std::unique_ptr<CElementPayload> copy = data->Clone();
            auto* shape = static_cast<CSmartShapeData*>(copy.get());
            for (auto& p : *shape)
                t.TransformPoint(p.get());
            for (int i = 0; i < 4; ++i) {
                // The absolute value keeps radii positive under mirroring: with m00 = -1 a radius
                // of 3 stays 3.
                shape->radiusX[i] *= std::fabs(t.m00);
                shape->radiusY[i] *= std::fabs(t.m11);
            }
            SetSmartShape(*shape);
        } else if (GetCurve(1)) {
            // The shape is lost: its outline goes on as a polyline.
            m_payload.reset();
            m_kind = ELEM_POLYLINE;
            TransformPolyline(t, owner, undo, index);
        }
        break;
    }
    case ELEM_REGION:
        TransformRegionLoop(this, this, t);
        if (m_payload)
            for (int i = 0; i < m_payload->BoundaryCount(); ++i)
                if (CElement* b = m_payload->BoundaryAt(i))
                    TransformRegionLoop(this, b, t);
        break;
    case ELEM_XREF:
        TransformXref(t);
        break;
    // These kinds do not follow the map, though they are still invalidated and marked as changed
    // below.
    case 24:
    case ELEM_PRINT_AREA:
        break;
    default:
        // Texts, frames, pictures, dimensions, inserts and attributes map their own data.
        if (m_payload)
            m_payload->Transform(*this, t);
        break;
    }
    Invalidate();
    SetChanged(true);
}
