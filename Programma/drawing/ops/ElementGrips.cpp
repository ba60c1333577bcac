// The grips of an element: type 1 (defining points), type 2 (midpoints,
// centres and handles, kept in gripCache) and type 4 (arc radius), and the
// searches that find them near the cursor or inside a window.
#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "core/VertexSelection.h"
#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/ops/ElementOps.h"
#include "drawing/render/DrawCanvas.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// An inactive grip is still added, with flag 0: the searches near the cursor pass over it, but the
// grips after it keep their index.
void AddGrip(CPointList& out, double x, double y, bool active)
{
    out.AddPoint(x, y, active ? 1 : 0);
}

// Start point and the end of every segment of a polyline curve.
void AddVertexGrips(CElement& element, GkCurve* curve, CPointList& out, bool withStart)
{
    double x, y;
    if (withStart && element.GetEndPoint(0, &x, &y, curve))
        AddGrip(out, x, y, true);
    // Other curve types end here with at most their start point.
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return;
    GkPoint end;
    // The loop ends when no segment i exists. Three segments with a start give four grips.
    for (int32_t i = 0;
         gk_polyline_get_segment(curve, i, nullptr, nullptr, &end, nullptr, nullptr, nullptr, nullptr); ++i)
        AddGrip(out, end.x, end.y, true);
}

void AddSegmentMidpoints(CElement& element, GkCurve* curve, CPointList& out)
{
    CSegmentList segments;
    if (!element.GetSegments(segments, true, curve))
        return;
    // The test is strict: with a limit of 100, a curve of 99 segments has all its midpoints
    // active, while one of 100 has only those of its arcs. The others are added inactive, so grip
    // order still follows segment order.
    const int limit = ProgramContext().MaxVerticesForSecondaryGrips;
    const bool all = int(segments.size()) < limit;
    for (const auto& s : segments)
        AddGrip(out, s->midX, s->midY, all || s->isArc);
}

struct Ellipse {
    GkPoint c;
    double a, b, rot;
    GkPoint At(double t) const
    {
        // t is the ellipse's parameter, not the polar angle of the point; the rotation is applied
        // after scaling. With a = 4, b = 2 and rot = π/2, t = 0 lands at (0,4) from the centre.
        const double px = a * std::cos(t), py = b * std::sin(t);
        return {c.x + px * std::cos(rot) - py * std::sin(rot), c.y + px * std::sin(rot) + py * std::cos(rot)};
    }
};

bool GetEllipse(GkCurve* curve, Ellipse& e)
{
    return curve && gk_conic_get_ellipse(curve, &e.c, &e.a, &e.b, &e.rot);
}

// Whether the parameter k·π/2 (or one turn later) lies strictly inside the
// elliptical arc t0..t1.
bool QuarterInArc(double t0, double t1, int k)
{
    // Only the start is brought into one turn; the end keeps the sweep and may pass 2π, hence the
    // two candidates for q. An arc from 1.5π to 3π contains k = 0 as 2π and k = 1 as 2.5π, but not
    // k = 2 or 3, which fall on its ends.
    double s = NormalizeAngle2Pi(t0);
    double e = s + (t1 - t0);
    if (s == 0) {
        s += 2 * kPi;
        e += 2 * kPi;
    }
    for (double q : {k * kPi / 2, k * kPi / 2 + 2 * kPi})
        if (s < q && q < e)
            return true;
    return false;
}

bool Qualifies(double gx, double gy, double x, double y, double tolerance, double bestSq)
{
    // A quick box test; a tolerance of zero or less leaves it out.
    if (tolerance > 0 && (std::fabs(gx - x) > tolerance || std::fabs(gy - y) > tolerance))
        return false;
    const double d = (gx - x) * (gx - x) + (gy - y) * (gy - y);
    // Strict, so of two equally distant grips the earlier stays. The searches start bestSq at the
    // squared tolerance, which makes the area a disc: with tolerance 5 an offset of (4,4) passes
    // the box but fails with 32 against 25.
    return d < bestSq;
}

double DistSq(double gx, double gy, double x, double y)
{
    return (gx - x) * (gx - x) + (gy - y) * (gy - y);
}

} // namespace

// Appends the type 1 grips in a fixed order per kind. Their positions serve as grip numbers in the
// searches and in CVertexSelection, so changing the order here renumbers grips for both. False
// means there is no curve; true may still come with an empty list.
bool CElement::GetGrips(CPointList* out, bool clear)
{
    if (clear)
        out->RemoveAll();
    if (!HasCurve(1))
        return false;
    CPointList& g = *out;
    switch (m_kind) {
    case ELEM_LINE:
    case ELEM_XLINE:
    case ELEM_RAY: {
        double x, y;
        if (GetEndPoint(0, &x, &y, m_curve))
            AddGrip(g, x, y, true);
        if (GetEndPoint(1, &x, &y, m_curve))
            AddGrip(g, x, y, true);
        break;
    }
    case ELEM_ARC:
    case ELEM_POLYLINE:
    case ELEM_TEXT2:
    case 22:
        AddVertexGrips(*this, m_curve, g, true);
        break;
    case ELEM_CIRCLE: {
        GkPoint c;
        double r;
        // The quadrant points, counterclockwise from the right.
        if (gk_arc_get_data(m_curve, &c, &r, nullptr, nullptr, nullptr)) {
            AddGrip(g, c.x + r, c.y, true);
            AddGrip(g, c.x, c.y + r, true);
            AddGrip(g, c.x - r, c.y, true);
            AddGrip(g, c.x, c.y - r, true);
        }
        break;
    }
    case ELEM_SPLINE:
        if (CSplineData* data = GetSplineData())
            for (const auto& p : data->points)
                AddGrip(g, p->x, p->y, true);
        break;
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC: {
        Ellipse e;
        if (!GetEllipse(m_curve, e))
            break;
        bool active[4] = {true, true, true, true};
        // An arc of more than half a turn switches off the quarter points it does not reach. A
        // shorter arc and a full ellipse keep all four active.
        if (CEllipticalArcData* arc = GetEllipticalArcData(); arc && arc->end - arc->start > kPi)
            for (int k = 0; k < 4; ++k)
                active[k] = QuarterInArc(arc->start, arc->end, k);
        for (int k = 0; k < 4; ++k) {
            GkPoint p = e.At(k * kPi / 2);
            AddGrip(g, p.x, p.y, active[k]);
        }
        break;
    }
    case ELEM_POINT: {
        GkPoint c;
        double x, y;
        // The centre if the curve has arc data, otherwise the curve's start.
        if (gk_arc_get_data(m_curve, &c, nullptr, nullptr, nullptr, nullptr))
            AddGrip(g, c.x, c.y, true);
        else if (GetEndPoint(0, &x, &y, m_curve))
            AddGrip(g, x, y, true);
        break;
    }
    case ELEM_SMART_SHAPE: {
        const CSmartShapeData* data = GetSmartShapeData();
        if (!data || data->size() < 4)
            break;
        const int t = data->shapeCode;
        // Which corners can be gripped depends on the shape code: all four for 0, corners 0 and 1
        // for 1, corners 0 and 3 for 2, none for 3.
        const bool active[4] = {t != 3, t == 0 || t == 1, t == 0, t == 0 || t == 2};
        for (int i = 0; i < 4; ++i)
            AddGrip(g, (*data)[i]->x, (*data)[i]->y, active[i]);
        // Indexes 4 to 7 are the side midpoints, active for every shape code; the modulo joins
        // corner 3 back to corner 0.
        for (int i = 0; i < 4; ++i) {
            const auto& a = *(*data)[i];
            const auto& b = *(*data)[(i + 1) % 4];
            AddGrip(g, (a.x + b.x) / 2, (a.y + b.y) / 2, true);
        }
        break;
    }
    case ELEM_REGION:
        AddVertexGrips(*this, m_curve, g, true);
        // Boundary grips follow those of the region's own curve, so one index runs through them
        // all. Boundaries leave out the start point and give only segment ends.
        for (int i = 0, n = ElementBoundaryCount(*this); i < n; ++i)
            if (CElement* b = ElementBoundaryAt(*this, i))
                AddVertexGrips(*b, b->GetCurve(0), g, false);
        break;
    case ELEM_METAFILE:
    case ELEM_IMAGE: {
        CSegmentList segments;
        // The starts of the first four segments serve as the corners; an outline with fewer gives
        // no grips.
        if (GetSegments(segments, false, m_curve) && segments.size() >= 4)
            for (int i = 0; i < 4; ++i)
                AddGrip(g, segments[i]->startX, segments[i]->startY, true);
        break;
    }
    case ELEM_ATTRIBUTE:
        if (CAttributeData* data = GetAttributeData())
            AddGrip(g, data->firstPoint.x, data->firstPoint.y, true);
        break;
    case 24:
        break;
    default:
        if (m_payload)
            m_payload->GetGrips(*this, g);
        break;
    }
    return true;
}

// Fills gripCache once: as long as it holds anything, the call returns at once. Code that changes
// the geometry must empty the cache first, or the old positions stay in use. A kind that yields no
// type 2 grips leaves it empty and is tried again on each call.
void CElement::BuildSecondaryGrips(CDrawCanvas* canvas)
{
    if (!GripCache().empty() || !HasCurve(1))
        return;
    CPointList& g = EditGripCache();
    switch (m_kind) {
    case ELEM_LINE:
    case ELEM_XLINE:
    case ELEM_RAY: {
        double x1, y1, x2, y2;
        if (GetEndPoint(0, &x1, &y1, m_curve) && GetEndPoint(1, &x2, &y2, m_curve))
            AddGrip(g, (x1 + x2) / 2, (y1 + y2) / 2, true);
        break;
    }
    case ELEM_ARC: {
        CSegment s;
        if (GetSegment(s, 0, true, m_curve)) {
            AddGrip(g, s.midX, s.midY, true);
            AddGrip(g, s.centreX, s.centreY, true);
        }
        break;
    }
    case ELEM_CIRCLE: {
        GkPoint c;
        if (gk_arc_get_data(m_curve, &c, nullptr, nullptr, nullptr, nullptr))
            AddGrip(g, c.x, c.y, true);
        break;
    }
    case ELEM_POLYLINE:
    case ELEM_TEXT2:
        AddSegmentMidpoints(*this, m_curve, g);
        break;
    case ELEM_SPLINE:
        // Only splines with tangents have handles. The start handle lies against its tangent and
        // the end handle along it: a first point (10,0) with start tangent (2,1) puts the handle
        // at (8,-1).
        if (CSplineData* data = GetSplineData(); data && data->withTangents && !data->points.empty()) {
            const auto& first = *data->points.front();
            const auto& last = *data->points.back();
            AddGrip(g, first.x - data->startTangent[0], first.y - data->startTangent[1], true);
            AddGrip(g, last.x + data->endTangent[0], last.y + data->endTangent[1], true);
        }
        break;
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC: {
        Ellipse e;
        if (!GetEllipse(m_curve, e))
            break;
        const double ux = std::cos(e.rot), uy = std::sin(e.rot);
        // The centre, then two handles on the axis of a at 0.7 of its length, so 7 to either side
        // for a = 10. That keeps them clear of the quarter points at the full length. An
        // elliptical arc adds its two ends.
        AddGrip(g, e.c.x, e.c.y, true);
        AddGrip(g, e.c.x + 0.7 * e.a * ux, e.c.y + 0.7 * e.a * uy, true);
        AddGrip(g, e.c.x - 0.7 * e.a * ux, e.c.y - 0.7 * e.a * uy, true);
        if (CEllipticalArcData* arc = GetEllipticalArcData()) {
            GkPoint s = e.At(arc->start), t = e.At(arc->end);
            AddGrip(g, s.x, s.y, true);
            AddGrip(g, t.x, t.y, true);
        }
        break;
    }
    case ELEM_POINT: {
        CPointData* data = GetPointData();
        GkPoint c;
        // The handle shows the angle of the point's symbol, so a point without a symbol has none.
        if (!data || data->symbolName.empty() ||
            !gk_arc_get_data(m_curve, &c, nullptr, nullptr, nullptr, nullptr))
            break;
        // Converts 50 device units with the current view, or takes 100 drawing units when there is
        // no view. The result is cached, so a later zoom does not move the handle until the cache
        // is emptied.
        const double d = canvas && canvas->view ? canvas->view->DeviceToLengthX(50) : 100.0;
        AddGrip(g, c.x + d * std::cos(data->angle), c.y + d * std::sin(data->angle), true);
        break;
    }
    case ELEM_SMART_SHAPE: {
        const CSmartShapeData* data = GetSmartShapeData();
        double xs[4], ys[4], rx[4], ry[4];
        CPointListPoint cuts[8];
        if (!data || !GetSmartShapeRadii(xs, ys, rx, ry, cuts))
            break;
        // Per corner: its cut on the horizontal side (radiusX), then on the
        // vertical side (radiusY).
        const int horizontal[4] = {1, 2, 5, 6}, vertical[4] = {0, 3, 4, 7};
        const int t = data->shapeCode;
        // Both cuts of a corner share one flag. Corner 2 is active for every shape code, corner 1
        // for codes 0 and 2, corner 3 for 0 and 1, and corner 0 for 0 alone.
        const bool active[4] = {t == 0, t == 0 || t == 2, true, t == 0 || t == 1};
        for (int k = 0; k < 4; ++k) {
            AddGrip(g, cuts[horizontal[k]].x, cuts[horizontal[k]].y, active[k]);
            AddGrip(g, cuts[vertical[k]].x, cuts[vertical[k]].y, active[k]);
        }
        // Corner 3 takes indexes 6 and 7 from the loop and 8 and 9 here, which puts the centre at
        // index 10.
        AddGrip(g, cuts[horizontal[3]].x, cuts[horizontal[3]].y, active[3]);
        AddGrip(g, cuts[vertical[3]].x, cuts[vertical[3]].y, active[3]);
        AddGrip(g, (xs[0] + xs[1]) / 2, (ys[0] + ys[3]) / 2, true);
        break;
    }
    case ELEM_REGION:
        AddSegmentMidpoints(*this, m_curve, g);
        // As in GetGrips, the boundaries continue the index of the region's own curve, but the
        // vertex limit is applied to each curve by itself.
        for (int i = 0, n = ElementBoundaryCount(*this); i < n; ++i)
            if (CElement* b = ElementBoundaryAt(*this, i))
                AddSegmentMidpoints(*b, b->GetCurve(0), g);
        break;
    case ELEM_ATTRIBUTE:
        // The far end of the attribute, length away from the first point along its angle.
        if (CAttributeData* data = GetAttributeData())
            AddGrip(g, data->firstPoint.x + data->length * std::cos(data->angle),
                    data->firstPoint.y + data->length * std::sin(data->angle), true);
        break;
    case 24:
        break;
    default:
        if (m_payload)
            m_payload->BuildSecondaryGrips(*this, canvas, g);
        break;
    }
}

// Returns false only without a curve; an element that is no arc returns true with nothing added.
bool CElement::GetArcRadiusGrips(CPointList* out, bool clear)
{
    if (clear)
        out->RemoveAll();
    if (!m_curve)
        return false;
    CSegment s;
    if (m_kind != ELEM_ARC || !GetSegment(s, 0, false, m_curve) || !s.isArc)
        return true;
    // A quarter and three quarters along the arc, which leaves the middle to the type 2 midpoint
    // grip.
    for (double f : {0.25, 0.75}) {
        // The sweep's size is taken and sense gives the direction. A start angle of 0, a sweep of
        // π and sense -1 put the first grip at -π/4. The angle is also kept on the point in
        // thousandths of a radian.
        const double beta = s.startAngle + std::fabs(s.sweep) * s.sense * f;
        const int i =
            out->AddPoint(s.centreX + s.radius * std::cos(beta), s.centreY + s.radius * std::sin(beta), 1);
        (*out)[i]->angle = int32_t(beta * 1000);
    }
    return true;
}

// Walks types 1, 2 and 4 in turn with one shared best distance, so a later type is recorded only
// when strictly nearer. Indexes of earlier types are not reset: if several are set, the highest
// type is the nearest and is the one gx and gy belong to. On a miss gx and gy are left unwritten.
bool CElement::FindNearestGrip(double x, double y, double tolerance, int* index1, int* index2, int* index4,
                               double* gx, double* gy, CDrawCanvas* canvas)
{
    *index1 = *index2 = *index4 = -1;
    double best = tolerance * tolerance;
    auto walk = [&](const CPointList& grips, int* index) {
        for (int i = 0; i < int(grips.size()); ++i) {
            const CPointListPoint& p = *grips[i];
            if (p.flag != 1 || !Qualifies(p.x, p.y, x, y, tolerance, best))
                continue;
            best = DistSq(p.x, p.y, x, y);
            *gx = p.x;
            *gy = p.y;
            *index = i;
        }
    };
    CPointList grips;
    if (HasCurve(1)) {
        GetGrips(&grips, true);
        walk(grips, index1);
        BuildSecondaryGrips(canvas);
        walk(GripCache(), index2);
    }
    // Clearing matters here: without it the type 1 grips would still be in the list and would be
    // walked again as type 4.
    GetArcRadiusGrips(&grips, true);
    walk(grips, index4);
    return *index1 >= 0 || *index2 >= 0 || *index4 >= 0;
}

// Adds to the callers' lists without clearing them, so one set of lists can collect over several
// elements. Each ids list pairs with its grips list by position, and both must grow and shrink
// together.
bool CElement::FindGripsNear(double x, double y, double tolerance, std::vector<uint32_t>* ids1,
                             std::vector<uint32_t>* grips1, std::vector<uint32_t>* ids2,
                             std::vector<uint32_t>* grips2, std::vector<uint32_t>* ids4,
                             std::vector<uint32_t>* grips4, double* gx, double* gy, CDrawCanvas* canvas)
{
    double best = tolerance * tolerance;
    bool found = false, picked1 = false;
    // Every qualifying grip counts; the best distance grows a little after
    // each so that grips on one spot are all taken.
    auto takeAll = [&](const CPointList& grips, std::vector<uint32_t>* ids, std::vector<uint32_t>* indexes) {
        bool any = false;
        for (int i = 0; i < int(grips.size()); ++i) {
            const CPointListPoint& p = *grips[i];
            if (p.flag != 1 || !Qualifies(p.x, p.y, x, y, tolerance, best))
                continue;
            // The result depends on list order. With tolerance 5, grips at distances 3 and then 1
            // are both taken; at 1 and then 3 only the first is, since 9 exceeds 1 + 1e-7.
            best = DistSq(p.x, p.y, x, y) + 1e-7;
            ids->push_back(uint32_t(m_id));
            indexes->push_back(uint32_t(i));
            *gx = p.x;
            *gy = p.y;
            any = true;
        }
        return any;
    };
    CPointList grips;
    if (HasCurve(1)) {
        GetGrips(&grips, true);
        picked1 = takeAll(grips, ids1, grips1);
        found = picked1;
        // Type 1 grips take precedence: type 2 is looked at only when none was hit. Splines are
        // the exception, as a tangent handle may lie close to an end point.
        if (!picked1 || m_kind == ELEM_SPLINE) {
            // Starts again from the full tolerance, so a spline's handle need not be nearer than
            // the point already picked. Unlike takeAll, this loop keeps just the nearest grip.
            double best2 = tolerance * tolerance;
            BuildSecondaryGrips(canvas);
            int last = -1;
            double lx = 0, ly = 0;
            for (int i = 0; i < int(GripCache().size()); ++i) {
                const CPointListPoint& p = *GripCache()[i];
                if (p.flag != 1 || !Qualifies(p.x, p.y, x, y, tolerance, best2))
                    continue;
                best2 = DistSq(p.x, p.y, x, y);
                last = i;
                lx = p.x;
                ly = p.y;
            }
            if (last >= 0) {
                // The handle takes the place of the last type 1 grip picked; both lists are popped
                // to keep the pairs matched.
                if (picked1 && m_kind == ELEM_SPLINE) {
                    ids1->pop_back();
                    grips1->pop_back();
                }
                ids2->push_back(uint32_t(m_id));
                grips2->push_back(uint32_t(last));
                *gx = lx;
                *gy = ly;
                found = true;
            }
            // Type 4 grips must now come nearer than the type 2 grip found, or lie within the
            // tolerance if there was none.
            best = best2;
        }
    }
    GetArcRadiusGrips(&grips, true);
    if (takeAll(grips, ids4, grips4))
        found = true;
    return found;
}

// Tells by kind alone, without looking at the curve; GetGrips also gives grips for kinds refused
// here, such as circles.
bool CElement::HasWindowGrips() const
{
    switch (m_kind) {
    case ELEM_LINE:
    case ELEM_ARC:
    case ELEM_POLYLINE:
    case ELEM_SPLINE:
    case ELEM_REGION:
    case ELEM_TEXT2:
    case 23:
        return true;
    default:
        return false;
    }
}

namespace {

// With toggle set, a grip already selected is taken out, so a second window over it undoes the
// first. Otherwise it is inserted under element id and grip index.
void ToggleOrInsert(CVertexSelection* selection, int32_t id, int index, const CPointListPoint& p, bool toggle)
{
    if (toggle) {
        bool found = false;
        const int at = selection->Find(id, index, &found);
        if (found) {
            selection->RemoveAt(at);
            return;
        }
    }
    selection->Insert(id, index, p);
}

} // namespace

// Tests type 1 grips only, whatever their flag, and uses their position in GetGrips as the index.
void CElement::SelectVerticesInWindow(const CDoubleRect& rect, bool toggle, CVertexSelection* selection)
{
    CPointList grips;
    GetGrips(&grips, true);
    for (int i = 0; i < int(grips.size()); ++i)
        if (rect.ContainsPoint(grips[i]->x, grips[i]->y))
            ToggleOrInsert(selection, m_id, i, *grips[i], toggle);
}

// The same selection with an element's shape in place of a rectangle; a null window changes
// nothing.
void CElement::SelectGripsInWindow(CElement* window, bool toggle, CVertexSelection* selection)
{
    if (!window)
        return;
    CPointList grips;
    GetGrips(&grips, true);
    for (int i = 0; i < int(grips.size()); ++i)
        if (window->ContainsPoint(*grips[i]))
            ToggleOrInsert(selection, m_id, i, *grips[i], toggle);
}

void CElement::FixPolylineParams()
{
    if (m_kind != ELEM_POLYLINE || !m_curve || m_curve->type != GK_TYPE_POLYLINE)
        return;
    // If nothing could be removed, the end parameter and box stay as they are.
    if (!gk_polyline_remove_last(m_curve))
        return;
    const int32_t n = gk_polyline_vertex_count(m_curve);
    // n vertices bound n - 1 segments, numbered 0 to n - 2, so the curve ends at parameter n - 1
    // on segment n - 2. Four remaining vertices give 3.0 on segment 2. The box is updated last,
    // once the new end is set.
    GkCurveParam end{double(n - 1), n - 2};
    gk_curve_set_end(m_curve, &end);
    UpdateCurveBox(m_curve);
}
