// Offsets of elements: per kind, through the kernel's loop offset, its curve
// offset or its region offset.
#include "drawing/element/Element.h"

#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/element/ElementOpsInternal.h"
#include "drawing/element/PolylineRepair.h"
#include "drawing/element/RegionOffset.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using elementops::CurveToPolyline;
using elementops::FlattenCurve;
using elementops::RegionCurves;

namespace {

// Absolute threshold for coordinate differences, radii and arc sweeps in radians. It stays fixed,
// unlike the kernel's zero tolerance, which OffsetWithRetries changes.
constexpr double kZero = 1e-7;

// Offsets the polyline as one loop into loops, null or empty when it fails.
GkLoopListPtr LoopOffset(const GkCurve* polyline, double d, const GkOffsetOptions* options)
{
    // The loop only feeds the kernel call and is released on return; the caller owns the list that
    // comes back.
    GkLoopPtr loop(gk_loop_from_polyline(nullptr, polyline));
    if (!loop)
        return nullptr;
    return GkLoopListPtr(gk_loop_offset(loop.get(), d, options, nullptr));
}

// A missing list and a list without items both count as failure, so either one sends
// OffsetWithRetries on to its next attempt.
bool Empty(const GkLoopListPtr& loops)
{
    return !loops || loops->count == 0;
}

// The loops appended to out as polylines on the current layer; true when
// at least one was appended.
bool AppendLoops(CDDKCurves* out, GkList* loops)
{
    bool any = false;
    for (GkNode* node = loops ? loops->head : nullptr; node; node = node->next) {
        // The element is created inside the list and filled in place, so a loop that yields no
        // geometry has to be taken out again or an empty element would stay behind.
        CElement* element = out->AddNew();
        if (CElement::SetFromLoop(static_cast<GkLoop*>(node->item), *element))
            any = true;
        else
            out->RemoveLast();
    }
    return any;
}

// The loop offset with the repairs and tolerance retries of both loop
// offsets; the caller's tolerance scope is active.
GkLoopListPtr OffsetWithRetries(const GkCurve* polyline, double d, const GkOffsetOptions* options,
                                std::initializer_list<double> zeroRetries, bool resetAfterEach)
{
    // First attempt, on the caller's curve as it is. The later stages run only while the result is
    // still empty.
    GkLoopListPtr loops = LoopOffset(polyline, d, options);
    const double tol = ProgramContext().GeometricTolerance;
    // Repairs on fresh copies of the curve, each tried once.
    for (int repair = 0; repair < 2 && Empty(loops); ++repair) {
        // Both repairs start from the original polyline, not from each other's result. A null
        // repair leaves loops empty, so the next stage takes over.
        GkCurvePtr repaired(repair == 0 ? MergeCollinearSegments(polyline, tol)
                                        : RemoveShortSegments(polyline, tol));
        if (repaired)
            loops = LoopOffset(repaired.get(), d, options);
    }
    // Read here, inside the caller's scope, so that a reset returns to the value the scope works
    // with.
    const double zero = gk_get_zero_tolerance();
    for (double retry : zeroRetries) {
        if (!Empty(loops))
            break;
        // The retries use the unrepaired polyline again. Without resetAfterEach the last value
        // tried stays in force after the return: with retries 1e-7, 1e-8, 1e-5 and success on the
        // second, the caller's AppendLoops runs at 1e-8.
        gk_set_zero_tolerance(retry);
        loops = LoopOffset(polyline, d, options);
        if (resetAfterEach)
            gk_set_zero_tolerance(zero);
    }
    return loops;
}

// A polyline of the curve for offsetting: arcs and lines become polylines
// exactly, so that an arc is offset like any other curve.
GkCurvePtr AsPolyline(const GkCurve* curve)
{
    if (!curve)
        return nullptr;
    // A null result needs no check before the OffsetCurve functions, since their HasSegments test
    // refuses it.
    return GkCurvePtr(CurveToPolyline(curve, ProgramContext().GeometricTolerance));
}

bool HasSegments(const GkCurve* curve)
{
    // The type is tested before the vertices are counted, so the count is asked of polylines only.
    return curve && curve->type == GK_TYPE_POLYLINE && gk_polyline_vertex_count(curve) >= 2;
}

} // namespace

// Rebuilds a kernel loop as one polyline in target by walking the edges in list order, each in its
// own direction. The first piece gives its start and end, every later line or arc piece only its
// end, which relies on consecutive pieces meeting. When no edge yields a point the result is false
// and target is left untouched.
bool CElement::SetFromLoop(const GkLoop* loop, CElement& target)
{
    bool started = false;
    auto add = [&](const GkPoint& p) {
        if (!started) {
            target.MakePolyline(p.x, p.y);
            started = true;
        } else {
            target.AddVertex(p.x, p.y);
        }
    };
    // One line or arc piece of an edge, walked in the edge's direction.
    auto addPiece = [&](const GkCurve* piece, bool reversed) {
        GkPoint s, e;
        if (!gk_curve_start_point(piece, &s) || !gk_curve_end_point(piece, &e))
            return;
        if (reversed)
            std::swap(s, e);
        // Later pieces begin where the previous one ended, so adding their start too would double
        // the vertex.
        if (!started)
            add(s);
        if (piece->type != GK_TYPE_ARC) {
            add(e);
            return;
        }
        double r = 0, sweep = 0;
        gk_arc_get_data(piece, nullptr, &r, nullptr, &sweep, nullptr);
        // Arcs that are both short and nearly flat become chords. Radius 3 with sweep 0.09 has
        // length 0.27 and is replaced by a line; radius 10 with the same sweep has length 0.9 and
        // stays an arc.
        if (std::fabs(r * sweep) < 0.5 && std::fabs(sweep) < 0.1) {
            add(e);
            return;
        }
        if (std::fabs(sweep) <= kZero)
            return;
        GkPoint m;
        if (!gk_curve_mid_point(piece, &m))
            return;
        // The three points fix the arc without a separate direction flag: a reversed edge only
        // swaps s and e, while the midpoint is the same both ways.
        target.AppendArc3(s.x, s.y, m.x, m.y, e.x, e.y);
    };
    for (GkNode* node = loop && loop->edges ? loop->edges->head : nullptr; node; node = node->next) {
        const GkEdge* edge = static_cast<const GkEdge*>(node->item);
        if (!edge->curve)
            continue;
        const bool reversed = edge->direction < 0;
        if (edge->curve->type == GK_TYPE_POLYLINE) {
            std::vector<GkCurvePtr> pieces;
            for (int32_t k = 0;; ++k) {
                // The segment count is not asked for; the walk ends at the first index that gives
                // no curve. Each piece is a new curve, held by the vector until the edge is done.
                GkCurve* piece = gk_polyline_segment_curve(edge->curve, k);
                if (!piece)
                    break;
                pieces.emplace_back(piece);
            }
            // Reversing needs two steps: the order of the pieces here, and the ends of each piece
            // in addPiece. For vertices A, B, C the pieces become BC, AB and are then walked C to
            // B, B to A.
            if (reversed)
                std::reverse(pieces.begin(), pieces.end());
            for (const GkCurvePtr& piece : pieces)
                addPiece(piece.get(), reversed);
        } else if (edge->curve->type == GK_TYPE_LINE || edge->curve->type == GK_TYPE_ARC) {
            addPiece(edge->curve, reversed);
        } else {
            // Splines and conics as chords.
            std::vector<GkPoint> points;
            if (FlattenCurve(edge->curve, ProgramContext().GeometricTolerance, points)) {
                if (reversed)
                    std::reverse(points.begin(), points.end());
                for (const GkPoint& p : points)
                    add(p);
            }
        }
    }
    if (!started)
        return false;
    GkPoint first, last;
    if (loop->closed && gk_curve_start_point(target.m_curve, &first) &&
        gk_curve_end_point(target.m_curve, &last) && (first.x != last.x || first.y != last.y)) {
        // A closed loop has to end exactly on its first vertex. A gap below the distance tolerance
        // goes to FixClosingVertex, which avoids a tiny extra segment; a wider gap is bridged by a
        // straight segment back to the start.
        if (std::hypot(first.x - last.x, first.y - last.y) < gk_get_distance_tolerance())
            ::FixClosingVertex(target.m_curve, gk_get_distance_tolerance() * 2);
        else
            target.AddVertex(first.x, first.y);
    }
    if (gk_polyline_vertex_count(target.m_curve) < 2)
        target.SetPoint(first.x, first.y, 0, 0, 5.0, std::string(), 0.0);
    return true;
}

// Appends the kernel's loop offset of one polyline to out, without clearing it. The side follows
// from the sign of d and the direction of the polyline: a negative d moves a counter-clockwise
// outline outwards, which OffsetClosedLoops relies on.
bool CElement::OffsetCurveGeometry(CDDKCurves* out, double d, GkCurve* polyline)
{
    if (!out || !HasSegments(polyline))
        return false;
    const double tol = ProgramContext().GeometricTolerance;
    // Refused only when both extents are below the tolerance, so a horizontal or vertical line
    // with one zero extent still passes.
    if (polyline->box.max.x - polyline->box.min.x < tol && polyline->box.max.y - polyline->box.min.y < tol)
        return false;
    // The scope stays open through AppendLoops, because SetFromLoop reads the kernel's distance
    // tolerance when it closes a loop.
    GkToleranceScope scope(1e-6, 10);
    GkLoopListPtr loops = OffsetWithRetries(polyline, d, nullptr, {1e-7, 1e-8, 1e-5}, false);
    return AppendLoops(out, loops.get());
}

// Same route as OffsetCurveGeometry, but the tolerance scope follows the size of the curve's box
// instead of a fixed 10, the retries only go to larger zero tolerances, and each retry is undone
// before the next.
bool CElement::OffsetCurveCorners(CDDKCurves* out, double d, GkCurve* polyline, bool cornerMode)
{
    if (!out || !HasSegments(polyline))
        return false;
    const double w = polyline->box.max.x - polyline->box.min.x;
    const double h = polyline->box.max.y - polyline->box.min.y;
    const double tol = ProgramContext().GeometricTolerance;
    if (w < tol && h < tol)
        return false;
    // Without cornerMode the pointer is null and the kernel gets no options, as in
    // OffsetCurveGeometry; unique_ptr does not call its deleter on null.
    std::unique_ptr<GkOffsetOptions, void (*)(GkOffsetOptions*)> options(
        cornerMode ? gk_offset_options_set(nullptr, 1) : nullptr, gk_offset_options_free);
    GkToleranceScope scope(1e-6, w + h);
    GkLoopListPtr loops = OffsetWithRetries(polyline, d, options.get(), {1e-5, 1e-4}, true);
    return AppendLoops(out, loops.get());
}

// Uses the kernel's curve offset, which can return several pieces, and keeps just the longest as a
// single new element. True means the offset was run, not that out has grown: with no usable piece
// nothing is added.
bool CElement::OffsetCurveLongest(CDDKCurves* out, double d, GkCurve* polyline)
{
    if (!out || !HasSegments(polyline))
        return false;
    GkCurveListPtr curves(gk_list_new());
    if (!curves)
        return false;
    gk_curve_offset(polyline, d, curves.get());
    CElement* kept = nullptr;
    for (GkNode* node = curves->head; node; node = node->next) {
        GkCurve* piece =
            CurveToPolyline(static_cast<GkCurve*>(node->item), ProgramContext().GeometricTolerance);
        if (!piece)
            continue;
        // The first usable piece goes straight into out; later ones are measured in a temporary
        // element and replace it only when longer. Lengths 4, 9, 7 leave the 9, and on a tie the
        // earlier piece stays.
        if (!kept) {
            kept = out->AddNew();
            kept->SetPolylineCurve(piece, true);
            continue;
        }
        CElement candidate;
        candidate.SetPolylineCurve(piece, true);
        // The curve is detached first, so that the temporary element no longer holds it when it is
        // destroyed.
        if (candidate.GetLength() > kept->GetLength())
            kept->SetPolylineCurve(candidate.DetachCurve(), true);
    }
    return true;
}

bool CElement::OffsetClosedLoops(CDDKCurves* out, double d)
{
    if (!out)
        return false;
    std::vector<const GkCurve*> curves;
    if (m_kind == ELEM_REGION) {
        curves = RegionCurves(*this);
    } else if (m_kind == ELEM_POLYLINE && IsClosed()) {
        curves.push_back(m_curve);
    }
    if (curves.empty())
        return false;
    bool ok = true;
    for (size_t i = 0; i < curves.size() && ok; ++i) {
        GkCurvePtr polyline = AsPolyline(curves[i]);
        if (!polyline)
            return false;
        // The same signed distance moves opposite directions to opposite sides, so the sign is
        // chosen per curve. With d = 2 a counter-clockwise outer boundary gets -2 and a clockwise
        // one 2; a counter-clockwise hole gets 2.
        const bool ccw = !IsClockwise(polyline.get());
        // The outer boundary moves outwards by d, holes inwards into the region.
        const double di = i == 0 ? (ccw ? -d : d) : (ccw ? d : -d);
        ok = OffsetCurveGeometry(out, di, polyline.get());
    }
    // Runs from the end so that RemoveAt does not shift indices still to be visited. It covers the
    // whole list, so elements in out before the call are filtered too.
    for (int i = out->GetCount() - 1; i >= 0; --i) {
        CElement* e = out->GetAt(i);
        if (e->GetKind() != ELEM_POLYLINE || !e->IsClosed()) {
            out->RemoveAt(i);
            continue;
        }
        double sx, sy, ex, ey;
        if (e->GetEndPoint(0, &sx, &sy) && e->GetEndPoint(1, &ex, &ey) && std::fabs(sx - ex) > kZero &&
            std::fabs(sy - ey) > kZero)
            e->AddVertex(sx, sy);
    }
    return ok;
}

// Gives the resulting loops as separate polylines, where OffsetRegionAppend gives whole region
// elements. Neither clears out first.
bool CElement::OffsetRegion(CDDKCurves* out, double d, int cornerMode)
{
    return OffsetRegionImpl(out, d, false, cornerMode);
}

bool CElement::OffsetRegionAppend(CDDKCurves* out, double d, int cornerMode)
{
    return OffsetRegionImpl(out, d, true, cornerMode);
}

bool CElement::OffsetRegionImpl(CDDKCurves* out, double d, bool append, int cornerMode)
{
    if (m_kind != ELEM_REGION || !out)
        return false;
    std::vector<const GkCurve*> curves = RegionCurves(*this);
    if (curves.empty())
        return false;
    // A zero distance skips the kernel: append copies the region itself, otherwise each boundary
    // becomes its own polyline, outer first.
    if (std::fabs(d) < kZero) {
        if (append) {
            out->AddCopy(*this, -999);
            return true;
        }
        for (const GkCurve* curve : curves) {
            CElement* loop = out->AddNew();
            // The order matters: Copy brings over the region's properties, Clear makes room, and
            // only then is the boundary set, since a later Copy would overwrite it.
            loop->Copy(*this);
            loop->Clear(false, false);
            // The curve belongs to the region's payload, hence false here, where
            // OffsetCurveLongest passes true for curves it made itself.
            loop->SetPolylineCurve(const_cast<GkCurve*>(curve), false);
        }
        return true;
    }
    GkRegionListPtr regions(gk_list_new());
    if (!regions)
        return false;
    // The verdict is only returned at the end; regions that were produced are delivered whatever
    // it says.
    const bool accepted = OffsetRegionCurves(curves, d, cornerMode, regions.get());
    if (append) {
        // Remembering the old count limits layer, colour and fill to the new elements and leaves
        // earlier ones in out unchanged.
        const int first = out->GetCount();
        out->AddKernelRegions(regions.get());
        for (int i = first; i < out->GetCount(); ++i) {
            CElement* made = out->GetAt(i);
            made->SetLayer(m_layer);
            made->SetColor(m_colorIndex);
            if (m_payload && made->m_payload && made->m_kind == ELEM_REGION)
                m_payload->CopyFillAttributesTo(*made->m_payload);
        }
    } else {
        for (GkNode* node = regions->head; node; node = node->next) {
            std::vector<GkLoop*> loops;
            for (GkNode* l = static_cast<GkRegion*>(node->item)->loops->head; l; l = l->next)
                loops.push_back(static_cast<GkLoop*>(l->item));
            // Has to come before the sort, whose range starts at begin() + 1 and needs at least
            // one loop.
            if (loops.empty())
                continue;
            // Holes first, smallest first, then the outer boundary.
            std::sort(loops.begin() + 1, loops.end(), [](const GkLoop* a, const GkLoop* b) {
                // Absolute areas, so that the direction of a loop has no influence on the order.
                return std::fabs(gk_loop_area(a)) < std::fabs(gk_loop_area(b));
            });
            // The modulo moves the outer boundary, index 0, to the end: three loops are visited as
            // 1, 2, 0.
            for (size_t k = 1; k <= loops.size(); ++k) {
                const GkLoop* loop = loops[k % loops.size()];
                CElement* element = out->AddNew();
                if (!SetFromLoop(loop, *element))
                    out->RemoveLast();
            }
        }
    }
    return accepted;
}

bool CElement::Offset(CDDKCurves* out, double d, bool clear)
{
    if (!out)
        return false;
    // Happens before the kind is looked at, so out is emptied even when the offset then fails or
    // the kind is not handled.
    if (clear)
        out->RemoveAll();
    switch (m_kind) {
    case ELEM_LINE: {
        GkCurvePtr polyline = AsPolyline(m_curve);
        return OffsetCurveGeometry(out, d, polyline.get());
    }
    case ELEM_XLINE:
    case ELEM_RAY: {
        double x1, y1, x2, y2;
        if (!GetEndPoint(0, &x1, &y1, m_curve) || !GetEndPoint(1, &x2, &y2, m_curve))
            return false;
        // Two coinciding points give no direction to offset from.
        if (!(std::fabs(x2 - x1) > kZero || std::fabs(y2 - y1) > kZero))
            return false;
        // The normal is the direction turned by a quarter, and the points move against it for
        // positive d. From (0,0) to (1,0) the normal is (0,1), so d = 2 shifts the line to y = -2,
        // to the right of its direction.
        const double a = std::atan2(y2 - y1, x2 - x1) + std::numbers::pi / 2;
        const double nx = std::cos(a), ny = std::sin(a);
        CElement moved;
        moved.Copy(*this);
        moved.MakeSegment(CPointListPoint(x1 - d * nx, y1 - d * ny),
                          CPointListPoint(x2 - d * nx, y2 - d * ny), m_kind);
        out->AddCopy(moved, -998);
        return true;
    }
    case ELEM_CIRCLE: {
        GkPoint c;
        double r;
        // The new radius must stay positive: radius 5 with d = -3 gives 2, while d = -5 is
        // refused.
        if (!gk_arc_get_data(m_curve, &c, &r, nullptr, nullptr, nullptr) || !(r + d > kZero))
            return false;
        CElement* circle = out->AddNew();
        if (!circle->SetCircleChecked(c.x, c.y, r + d, nullptr)) {
            out->RemoveLast();
            return false;
        }
        return true;
    }
    case ELEM_REGION: {
        const int before = out->GetCount();
        // The region offset takes the distance with the opposite sign. Its return value is not
        // used; success means that out has grown.
        OffsetRegionAppend(out, -d, 0);
        return out->GetCount() > before;
    }
    case ELEM_ARC:
    case ELEM_POLYLINE:
    case ELEM_SPLINE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
    case ELEM_SMART_SHAPE:
    case ELEM_TEXT:
    case ELEM_METAFILE:
    case ELEM_IMAGE:
    case ELEM_ATTRIBUTE: {
        // Kinds without a usable curve end up as a null polyline, which OffsetCurveGeometry
        // answers with false.
        GkCurvePtr polyline = AsPolyline(GetCurve(0));
        return OffsetCurveGeometry(out, d, polyline.get());
    }
    default:
        return false;
    }
}

// Like Offset, but each source curve leaves at most one piece. Clearing is done inside the handled
// branches, and the default branch passes clear on to Offset.
bool CElement::OffsetKeepLongest(CDDKCurves* out, double d, bool clear)
{
    if (!out)
        return false;
    switch (m_kind) {
    case ELEM_LINE:
    case ELEM_ARC:
    case ELEM_POLYLINE:
    case ELEM_SPLINE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
    case ELEM_SMART_SHAPE:
    case ELEM_TEXT:
    case ELEM_METAFILE:
    case ELEM_IMAGE:
    case ELEM_ATTRIBUTE: {
        if (clear)
            out->RemoveAll();
        GkCurvePtr polyline = AsPolyline(m_kind == ELEM_LINE ? m_curve : GetCurve(0));
        return OffsetCurveLongest(out, d, polyline.get());
    }
    case ELEM_REGION: {
        if (clear)
            out->RemoveAll();
        std::vector<const GkCurve*> curves = RegionCurves(*this);
        if (curves.empty())
            return false;
        GkCurvePtr outer = AsPolyline(curves[0]);
        // A null outer polyline makes this false, so the holes are not tried.
        bool ok = OffsetCurveLongest(out, d, outer.get());
        const bool outerCw = outer && IsClockwise(outer.get());
        for (size_t i = 1; i < curves.size() && ok; ++i) {
            GkCurvePtr hole = AsPolyline(curves[i]);
            // A hole has to move opposite to the outer boundary, growing when that shrinks.
            // Running the same way round it needs the opposite sign; running the other way, the
            // same d already does it.
            const bool same = hole && IsClockwise(hole.get()) == outerCw;
            ok = OffsetCurveLongest(out, same ? -d : d, hole.get());
        }
        return ok;
    }
    default:
        // Construction lines, rays and circles as in Offset.
        return Offset(out, d, clear);
    }
}
