// Object snap over an entity list: a slice of at most 500 elements per call
// asks each element near the cursor for its points, and intersections,
// extensions and parallels are searched among the elements the cursor
// touches. Elements remembered between calls are held as (list, id) and
// looked up again, so undo, purge or a closed document leave nothing dangling.
#include "core/MessageService.h"
#include "core/Segment.h"
#include "core/SnapSettings.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/SnapPointList.h"

#include <cmath>
#include <memory>

namespace {

// Only visible, unerased elements count towards the slice, so one slice can span more than 500
// indices.
constexpr int kSliceSize = 500;
constexpr int64_t kDwellMillis = 500;

// An element remembered between calls.
struct Remembered {
    // A null list means nothing is remembered. The pointer is only compared with the searching
    // list, not followed.
    const CDDKCurves* list = nullptr;
    // The value -2 stands for the polyline being drawn, which is not looked up in the list.
    int32_t id = 0;
    // Filled by the parallel search alone; the other searches store -1.
    int32_t segment = -1;
    int64_t since = 0;
    // Cursor position at the time of remembering. Only the extended intersection search fills it,
    // to pick the same end of the element again later.
    double x = 0.0, y = 0.0;
};

struct SearchState {
    int next = 0;            // start of the next slice, shared by all lists
    Remembered extended;     // partner of the extended intersection search
    Remembered extCandidate; // element under the cursor, waiting for the dwell
    Remembered extAccepted;  // the extension partner
    Remembered parCandidate;
    Remembered parAccepted;
};

SearchState& State()
{
    // One state serves every list and lives until the program ends, so a slice position left by
    // one list is also read by the next.
    static SearchState state;
    return state;
}

// As searched elements these kinds still offer their own snap points, but take no part in
// intersections and extensions.
bool IsExcludedKind(const CElement* e)
{
    const int k = e->GetKind();
    return k == ELEM_POINT || k == ELEM_BLOCK_INSERT || k == ELEM_XREF;
}

// The best candidate of a list-level search.
struct Best {
    double x, y;
    // A squared distance, so a candidate more than about 31,622 units from the cursor is not
    // taken.
    double bestSq = 1e9;
    double bx = 0.0, by = 0.0;
    bool any = false;
    void Consider(double cx, double cy)
    {
        const double d = (cx - x) * (cx - x) + (cy - y) * (cy - y);
        if (d < bestSq) {
            bestSq = d;
            bx = cx;
            by = cy;
            any = true;
        }
    }
};

// Intersections of two curves offered to best (inside frame when given).
void Intersections(const GkCurve* a, const GkCurve* b, Best& best, const CDoubleRect* frame)
{
    if (!a || !b)
        return;
    GkList* hits = gk_list_new();
    if (!hits)
        return;
    gk_curve_intersect(a, b, hits);
    for (GkNode* n = gk_list_first(hits); n; n = gk_node_next(n)) {
        auto* hit = static_cast<GkIntersection*>(gk_node_data(n));
        if (!frame || frame->ContainsPoint(hit->point.x, hit->point.y))
            best.Consider(hit->point.x, hit->point.y);
    }
    // The hit records are freed together with the list that holds them.
    gk_list_free_with(hits, gk_free);
}

// A straight extension as a segment long enough to cross everything within
// reach of its start; circles and ellipses stay whole.
GkCurvePtr Carrier(GkCurve* ray, double reach)
{
    // Takes over the ray at once, so it is freed on every way out, also when a new segment
    // replaces it.
    GkCurvePtr owned(ray);
    if (!owned || owned->type != GK_TYPE_LINE)
        return owned;
    auto* line = static_cast<GkLineData*>(owned->data);
    GkPoint d{line->p1.x - line->p0.x, line->p1.y - line->p0.y}, u;
    // A ray of zero length has no direction and gives no carrier.
    if (!gk_vector_unit(&d, &u))
        return nullptr;
    // The segment runs both ways from p0: with p0 (0, 0), p1 (3, 4) and a reach of 10 it goes from
    // (-6, -8) to (6, 8).
    GkPoint a{line->p0.x - reach * u.x, line->p0.y - reach * u.y},
        b{line->p0.x + reach * u.x, line->p0.y + reach * u.y};
    return GkCurvePtr(gk_line_new(&a, &b));
}

// The extension at the end of e nearer to (x, y).
GkCurvePtr NearerRay(CElement& e, double x, double y, double reach)
{
    double sx, sy, ex, ey;
    // An element without two end points has nothing to extend, so callers must be ready for null.
    if (!e.GetEndPoint(0, &sx, &sy) || !e.GetEndPoint(1, &ex, &ey))
        return nullptr;
    int type = 0;
    double cx = 0, cy = 0;
    const bool atEnd = std::hypot(ex - x, ey - y) < std::hypot(sx - x, sy - y);
    return Carrier(atEnd ? e.GetEndExtension(&type, &cx, &cy) : e.GetStartExtension(&type, &cx, &cy), reach);
}

// How far a carrier must reach to cross the frame from anywhere near it.
double ReachOf(const CDoubleRect& frame, double x, double y)
{
    // For a frame from (0, 0) to (100, 50) and the cursor at (10, 10) this gives 2 * (100 + 50 +
    // 10 + 10) + 1 = 341. The added 1 keeps the reach above zero when the frame is empty and the
    // cursor sits on its corner.
    return 2 * (std::fabs(frame.Width()) + std::fabs(frame.Height()) + std::fabs(x - frame.left) +
                std::fabs(y - frame.bottom)) +
           1.0;
}

bool IsOpenCandidate(CElement* e)
{
    return !IsExcludedKind(e) && !e->IsErased() && !e->IsClosed();
}

// Ray against ray (on their carriers), and each ray against the other's curve.
void RayCandidates(CElement& a, const GkCurve* rayA, CElement& b, const GkCurve* rayB, Best& best,
                   const CDoubleRect& frame)
{
    // All three searches feed the same best, so the nearest crossing wins whichever pair produced
    // it. Crossings outside the frame are dropped.
    Intersections(rayA, rayB, best, &frame);
    Intersections(rayA, b.GetCurve(0), best, &frame);
    Intersections(rayB, a.GetCurve(0), best, &frame);
}

// Dwell selection: the element under the cursor becomes the partner once
// the cursor has stayed on it for more than 500 ms.
void Dwell(Remembered& candidate, Remembered& accepted, const CDDKCurves* list, int32_t id, int32_t segment)
{
    const int64_t now = ObjectSnapMillis();
    // Another element, segment or list restarts the wait, while the accepted partner stays until a
    // new one has waited long enough.
    if (candidate.list != list || candidate.id != id || candidate.segment != segment) {
        candidate = Remembered{list, id, segment, now};
        return;
    }
    // Strictly more: an element first touched at 1000 is accepted at 1501, not at 1500. This is
    // decided only when a search runs, as there is no timer.
    if (now - candidate.since > kDwellMillis) {
        accepted = candidate;
    }
}

// The first element in view under the cursor (probing), and the segment hit.
CElement* ElementUnderCursor(CDDKCurves& list, double x, double y, double t, int* segment)
{
    // List order decides when several elements lie under the cursor.
    for (CElement* e : list)
        if (e->IsVisibleFlag() && !e->IsErased() && e->HitTest(x, y, t, true, segment))
            return e;
    return nullptr;
}

} // namespace

// Forgets the slice position, the waiting elements and the accepted partners together, so the next
// search begins at the first element.
void ResetObjectSnapState()
{
    State() = SearchState{};
}

void CSnapPointListDeleter::operator()(CSnapPointList* list) const
{
    delete list;
}

CSnapPointList* CDDKCurves::GetSnapPoints()
{
    // Created on first use and then kept, because points have to survive from one call to the
    // next.
    if (!m_snapPoints)
        m_snapPoints.reset(new CSnapPointList);
    return m_snapPoints.get();
}

bool CDDKCurves::FindSnapPoints(double x, double y, double t, uint32_t mask, double refX, double refY,
                                CElement* drawn, int deferred, const CSnapSettings* settings)
{
    CSnapPointList& points = *GetSnapPoints();
    // Done before the early return, so the point list is tidied even while snapping is off.
    points.RemoveExpired();
    if ((settings && !settings->m_bObjectSnap) || mask == 0)
        return false;
    SearchState& state = State();
    const int count = GetCount();
    // A slice starts one element before the place where the last one stopped. With 1200 visible
    // elements the slices are 0 to 499, 499 to 998 and 998 to 1199; then next equals count and the
    // sweep starts over at 0. A position beyond the count, as after a change to a shorter list,
    // also gives 0.
    const int start = state.next >= 1 && state.next < count ? state.next - 1 : 0;
    // One search is one sweep over the list, however many slices it takes:
    // a farther centre found in a later slice must not push out the one
    // under the cursor.
    if (start == 0)
        points.BeginSearch();
    bool found = false;
    int examined = 0, i = start;
    for (; i < count && examined < kSliceSize; ++i) {
        CElement* e = GetAt(i);
        if (!e->IsVisibleFlag() || e->IsErased())
            continue;
        ++examined;
        // The call runs whatever found already holds, so each examined element gets to offer its
        // points.
        found |= e->FindSnapPoints(x, y, t, mask, refX, refY, 0, 0, points, deferred);
        if (IsExcludedKind(e))
            continue;
        // Intersections with the element's curve and, for a region, with
        // each of its boundaries.
        if (mask & SNAP_INTERSECTION) {
            // Runs for the element and then for each boundary of a region. Partners come from the
            // whole rest of the list, not just from this slice, and starting at i + 1 means a pair
            // is searched from its earlier member only.
            auto search = [&](CElement& a) {
                if (!a.HitTest(x, y, t, false))
                    return;
                Best best{x, y};
                GkCurve* own = a.GetCurve(1);
                if (own) {
                    GkList* hits = gk_list_new();
                    gk_curve_self_intersect(own, hits);
                    GkCurve* range = a.GetCurve(0);
                    const double s = a.GetRelativeTolerance() / 10;
                    for (GkNode* n = gk_list_first(hits); n; n = gk_node_next(n)) {
                        auto* hit = static_cast<GkIntersection*>(gk_node_data(n));
                        // A hit with one parameter at the start of the curve and the other at its
                        // end is the joint of a closed curve, not a crossing. The margin s allows
                        // for rounding in the parameters.
                        const bool closing =
                            range && hit->param1.t <= range->start.t + s && hit->param2.t >= range->end.t - s;
                        if (!closing)
                            best.Consider(hit->point.x, hit->point.y);
                    }
                    gk_list_free_with(hits, gk_free);
                }
                for (int j = i + 1; j < count; ++j) {
                    CElement* b = GetAt(j);
                    if (!b->IsVisibleFlag() || b->IsErased() || b->GetKind() == ELEM_BLOCK_INSERT ||
                        b->GetKind() == ELEM_XREF || !b->HitTest(x, y, t, false))
                        continue;
                    Intersections(a.GetCurve(0), b->GetCurve(0), best, nullptr);
                    // The partner's boundaries are tried without a hit test of their own; best
                    // keeps the nearest crossing anyway.
                    if (CElementPayload* payload = b->GetPayload())
                        for (int k = 0, n = payload->BoundaryCount(); k < n; ++k)
                            if (CElement* hole = payload->BoundaryAt(k))
                                Intersections(a.GetCurve(0), hole->GetCurve(0), best, nullptr);
                }
                if (best.any) {
                    // The point carries the id of the listed element even when one of its
                    // boundaries produced it.
                    points.AddPoint(x, y, best.bx, best.by, SNAP_INTERSECTION, e->GetId());
                    found = true;
                }
            };
            search(*e);
            if (CElementPayload* payload = e->GetPayload(); payload && e->GetKind() == ELEM_REGION)
                for (int k = 0, n = payload->BoundaryCount(); k < n; ++k)
                    if (CElement* hole = payload->BoundaryAt(k))
                        search(*hole);
        }
        if ((mask & SNAP_EXT_INTERSECTION) && IsOpenCandidate(e) && e->HitTest(x, y, t, true)) {
            const CDoubleRect frame = GetExtents(false);
            const double reach = ReachOf(frame, x, y);
            GkCurvePtr rayA = NearerRay(*e, x, y, reach);
            Best best{x, y};
            double context[8] = {};
            // Partners come from the whole list: elements under the cursor, selected ones, and the
            // one remembered from the last touch. The last case lets the user touch one line, move
            // on to a second and get the crossing of both extensions.
            for (CElement* b : *this) {
                if (b == e || !IsOpenCandidate(b) || !rayA)
                    continue;
                const bool remembered = state.extended.list == this && state.extended.id == b->GetId();
                if (!b->HitTest(x, y, t, true) && !b->IsSelected() && !remembered)
                    continue;
                // The remembered element is judged by the cursor position of that earlier touch,
                // so it is extended at the end pointed at then, not at the end nearer to the
                // cursor now.
                const double px = remembered ? state.extended.x : x, py = remembered ? state.extended.y : y;
                GkCurvePtr rayB = NearerRay(*b, px, py, reach);
                if (!rayB)
                    continue;
                const bool before = best.any;
                const double was = best.bestSq;
                RayCandidates(*e, rayA.get(), *b, rayB.get(), best, frame);
                // The context is rewritten only when this partner improved the result, so it
                // belongs to the pair behind the best point.
                if (best.any && (!before || best.bestSq < was)) {
                    GkPoint pa, pb;
                    gk_curve_start_point(rayA.get(), &pa);
                    gk_curve_start_point(rayB.get(), &pb);
                    const double values[8] = {pa.x, pa.y, pb.x, pb.y, 0, 0, 0, 0};
                    std::copy(values, values + 8, context);
                }
            }
            // Stored after the loop: written earlier, it would replace the previous partner by e
            // itself, which the loop skips.
            state.extended = Remembered{this, e->GetId(), -1, 0, x, y};
            if (best.any) {
                points.AddPoint(x, y, best.bx, best.by, SNAP_EXT_INTERSECTION, e->GetId(), 0, 0, context);
                found = true;
            }
        }
        // Here the two ends of one element are extended towards each other. The reach comes from
        // the element's own box, and no frame limits the crossing, which may lie outside the
        // drawing.
        if ((mask & SNAP_EXT_SELF_INTERSECTION) && IsOpenCandidate(e) && e->GetKind() != ELEM_CIRCLE &&
            e->GetKind() != ELEM_ELLIPSE && e->HitTest(x, y, t, true)) {
            int type = 0;
            double cx, cy;
            CDoubleRect box;
            e->GetBoundingRect(box);
            const double reach = ReachOf(box, x, y);
            GkCurvePtr a = Carrier(e->GetStartExtension(&type, &cx, &cy), reach);
            GkCurvePtr b = Carrier(e->GetEndExtension(&type, &cx, &cy), reach);
            Best best{x, y};
            Intersections(a.get(), b.get(), best, nullptr);
            if (best.any) {
                points.AddPoint(x, y, best.bx, best.by, SNAP_EXT_SELF_INTERSECTION, e->GetId());
                found = true;
            }
        }
    }
    // At the end of the list next becomes count, which the start rule above turns into a new
    // sweep.
    state.next = i >= count ? count : i;

    // The element being drawn is handled in every call that gets this far, whichever slice the
    // loop covered.
    if (drawn && drawn->GetKind() != 0) {
        std::unique_ptr<CElement> fixed;
        if (drawn->GetKind() == ELEM_POLYLINE && !drawn->IsClosed()) {
            // A copy is used, so that fixing the parameters and switching visibility do not touch
            // the drawn element itself.
            fixed = std::make_unique<CElement>(1);
            fixed->Copy(*drawn);
            fixed->FixPolylineParams();
            fixed->SetVisibleFlag(true);
            found |= fixed->FindSnapPoints(x, y, t, mask, refX, refY, 0, 0, points, deferred);
        }
        const bool extendable = !IsExcludedKind(drawn) && !drawn->IsClosed();
        if (extendable && (mask & SNAP_EXTENSION)) {
            CDoubleRect frame = GetExtents(false);
            if (drawn->GetKind() == ELEM_POLYLINE) {
                CDoubleRect box;
                drawn->GetBoundingRect(box);
                // The polyline's own box is joined in, so that crossings beside it count even
                // where the list's extents do not reach.
                frame.Union(frame, box);
            }
            const double reach = ReachOf(frame, x, y);
            GkCurvePtr ray = NearerRay(*drawn, x, y, reach);
            CElement* under = ElementUnderCursor(*this, x, y, t, nullptr);
            // The polyline can be its own partner only from three segments on, and an element of
            // the list under the cursor goes first.
            const bool selfUnder = fixed && drawn->GetSegmentCount() > 2 && fixed->HitTest(x, y, t, true);
            if (under)
                Dwell(state.extCandidate, state.extAccepted, this, under->GetId(), -1);
            else if (selfUnder)
                Dwell(state.extCandidate, state.extAccepted, this, -2, -1);
            CElement* partner = nullptr;
            // Looked up anew in each call, so no element pointer outlives it. The id -2 gives the
            // fresh copy, which is null when no open polyline is being drawn.
            if (state.extAccepted.list == this)
                partner = state.extAccepted.id == -2 ? fixed.get() : FindById(state.extAccepted.id);
            if (partner && ray && (partner->IsErased() || IsExcludedKind(partner)))
                partner = nullptr;
            if (partner && ray) {
                GkCurvePtr other = NearerRay(*partner, x, y, reach);
                Best best{x, y};
                // A partner that yields no extension is crossed with its curve as it stands.
                if (other)
                    RayCandidates(*drawn, ray.get(), *partner, other.get(), best, frame);
                else
                    Intersections(ray.get(), partner->GetCurve(0), best, &frame);
                if (best.any) {
                    points.AddPoint(x, y, best.bx, best.by, SNAP_EXTENSION, 1);
                    found = true;
                }
            }
        }
        if (extendable && (mask & SNAP_PARALLEL)) {
            // The accepted source lasts only as long as its point. Once that point has left the
            // list, the source is dropped and Dwell has to accept one again.
            if (points.FindByType(SNAP_PARALLEL, 1) < 0)
                state.parAccepted = Remembered{};
            int segment = -1;
            CElement* under = ElementUnderCursor(*this, x, y, t, &segment);
            if (under)
                Dwell(state.parCandidate, state.parAccepted, this, under->GetId(), segment);
            else if (fixed && drawn->GetSegmentCount() > 2 && fixed->HitTest(x, y, t, true, &segment))
                Dwell(state.parCandidate, state.parAccepted, this, -2, segment);
            CElement* source = nullptr;
            if (state.parAccepted.list == this)
                source = state.parAccepted.id == -2 ? fixed.get() : FindById(state.parAccepted.id);
            double ex, ey;
            if (source && !source->IsErased() && drawn->GetEndPoint(1, &ex, &ey)) {
                // Direction of the source segment under the cursor, and the
                // foot of the cursor on the parallel through the drawn end.
                CSegment seg;
                double dx = 0, dy = 0;
                // A segment of -1 falls back to the first one. An arc segment has no single
                // direction, so the tangent at end 0 is used instead.
                if (source->GetSegment(seg, std::max(0, state.parAccepted.segment), false) && !seg.isArc) {
                    dx = seg.endX - seg.startX;
                    dy = seg.endY - seg.startY;
                } else if (!source->GetEndTangent(0, &dx, &dy)) {
                    // A zero direction fails the length test below, so no point is made and
                    // nothing is divided by zero.
                    dx = dy = 0;
                }
                const double len = std::hypot(dx, dy);
                if (len > 1e-7 && points.FindByType(SNAP_PARALLEL, 1) < 0) {
                    const double ux = dx / len, uy = dy / len;
                    // The distance of the cursor along the source direction, measured from the
                    // drawn end. With the end at (0, 0), direction (1, 0) and the cursor at (5,
                    // 2), u is 5 and the foot is (5, 0).
                    const double u = (x - ex) * ux + (y - ey) * uy;
                    const double px = ex + u * ux, py = ey + u * uy;
                    const double context[8] = {px, py, ux, uy, ex, ey, 0, 0};
                    points.AddPoint(px, py, x, y, SNAP_PARALLEL, 1, 0, 0, context);
                    found = true;
                }
            }
        }
    }
    return found;
}

// Replaces the list and its layers with the entities of a DXF file. The old content goes only
// after the file has opened, so a failed open changes nothing.
bool CDDKCurves::LoadMarkerDrawing(const std::string& path)
{
    GkDxfFile* file = gk_dxf_open(path.c_str(), GK_DXF_READ);
    if (!file) {
        AfxMessageBox(LoadString(63908) + path + OpenFailureLine(path), MB_ICONERROR);
        return false;
    }
    RemoveAll();
    if (layers)
        layers->RemoveAll();
    // A file without an entities section counts as an empty drawing, not as a failure.
    if (!gk_dxf_seek(file, nullptr, GK_DXF_SEEK_ENTITIES)) {
        gk_dxf_close(file);
        RecalcExtents(false);
        return true;
    }
    while (GkDxfEntity* entity = gk_dxf_read_entity(file, nullptr)) {
        const uint32_t type = entity->type;
        GkCurvePtr curve;
        int16_t kind = 0;
        if (type == GK_DXF_LINE) {
            kind = ELEM_LINE;
        } else if (type == GK_DXF_CIRCLE) {
            kind = ELEM_CIRCLE;
        } else if (type == GK_DXF_ARC) {
            kind = ELEM_ARC;
        } else if (type & (GK_DXF_TRACE | GK_DXF_SOLID | GK_DXF_POLYLINE | GK_DXF_3DFACE)) {
            kind = ELEM_POLYLINE;
        }
        // Entity types not listed above keep kind 0 and add no element, but the entity is still
        // freed at the end of the pass.
        if (kind)
            curve.reset(gk_dxf_entity_to_curve(entity));
        if (curve) {
            int16_t layerIndex = 0;
            if (layers) {
                const char* name = gk_dxf_entity_layer(entity);
                bool exists = false;
                int index = layers->Find(name ? name : "0", &exists);
                if (!exists)
                    index = layers->Add(CLayer(name ? name : "0"), false);
                // A negative index from the layer table falls back to layer 0.
                layerIndex = int16_t(index < 0 ? 0 : index);
            }
            CElement* e = AddNew();
            // Lines and arcs are rebuilt from their numbers, and curve then frees the original.
            // The remaining kinds hand the curve itself over to the element.
            if (kind == ELEM_LINE) {
                GkPoint a, b;
                gk_curve_start_point(curve.get(), &a);
                gk_curve_end_point(curve.get(), &b);
                e->MakeSegment(CPointListPoint(a.x, a.y, 1), CPointListPoint(b.x, b.y, 1), ELEM_LINE);
            } else if (kind == ELEM_ARC) {
                GkPoint c;
                double r, a0, sweep;
                int32_t direction;
                if (gk_arc_get_data(curve.get(), &c, &r, &a0, &sweep, &direction))
                    e->SetArcCenter(c.x, c.y, r, a0, sweep, direction);
            } else {
                e->SetCurve(curve.release(), false, kind);
            }
            e->SetLayer(layerIndex);
            e->SetColor(int16_t(gk_dxf_entity_color(entity)));
            e->Invalidate();
        }
        // Freed last, because the layer name and the colour are read from the entity.
        gk_dxf_entity_free(entity);
    }
    gk_dxf_close(file);
    RecalcExtents(false);
    return true;
}
