// Direction, closing and clean-up of polylines. The edits work on the
// vertex records, so arcs keep their exact bulges through every repair.
#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/element/EntityOps.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/element/ShapePayloads.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Serves both as the distance per coordinate under which points coincide and as the bulge under
// which a segment counts as straight.
constexpr double kZero = 1e-7;
constexpr double kPi = std::numbers::pi;

bool SamePoint(double ax, double ay, double bx, double by)
{
    return std::fabs(ax - bx) < kZero && std::fabs(ay - by) < kZero;
}

// Because a bulge sits on the vertex its segment starts from, reversing shifts the bulges by one
// vertex as well as turning their sign. A, B, C with bulges 0.5, 0.2, 0 become C, B, A with -0.2,
// -0.5, 0.
std::vector<GkVertex> Reversed(const std::vector<GkVertex>& v)
{
    std::vector<GkVertex> r(v.rbegin(), v.rend());
    for (size_t i = 0; i + 1 < r.size(); ++i)
        r[i].bulge = -v[v.size() - 2 - i].bulge;
    if (!r.empty())
        r.back().bulge = 0.0;
    return r;
}

// One segment of a vertex run: from s to e with the bulge of s.
struct Piece {
    // Each piece holds both its ends, so pieces can be erased or stretched on their own while an
    // edit is under way.
    GkPoint s, e;
    double bulge;
    bool Straight() const { return std::fabs(bulge) <= kZero; }
    double Chord() const { return std::hypot(e.x - s.x, e.y - s.y); }
};

std::vector<Piece> Pieces(const std::vector<GkVertex>& v)
{
    std::vector<Piece> out;
    for (size_t i = 0; i + 1 < v.size(); ++i)
        out.push_back({{v[i].x, v[i].y}, {v[i + 1].x, v[i + 1].y}, v[i].bulge});
    return out;
}

// Writes the start of each piece and only the last one's end, so by now every piece must start
// where the one before it ends; a differing inner end is dropped without notice.
std::vector<GkVertex> FromPieces(const std::vector<Piece>& pieces)
{
    std::vector<GkVertex> v;
    for (const Piece& p : pieces)
        v.push_back({p.s.x, p.s.y, p.bulge});
    if (!pieces.empty())
        v.push_back({pieces.back().e.x, pieces.back().e.y, 0.0});
    return v;
}

// Distance from p to the chord a-b when its foot falls within the chord; -1 otherwise.
double DistanceWithinChord(const GkPoint& p, const GkPoint& a, const GkPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    // A chord without length has no direction to project on, so the distance to its start stands
    // in.
    if (l2 < kZero * kZero)
        return std::hypot(p.x - a.x, p.y - a.y);
    const double u = ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2;
    if (u < -1e-12 || u > 1 + 1e-12)
        return -1.0;
    // The cross product over the chord's length. For p = (1, 0.5) and the chord (0,0)-(2,0), u is
    // 0.5 and the distance |0 - 1| / 2 = 0.5; p = (3, 0) has u = 1.5 and was turned away above.
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::sqrt(l2);
}

bool IsClosedRun(const std::vector<GkVertex>& v)
{
    return v.size() > 2 && SamePoint(v.front().x, v.front().y, v.back().x, v.back().y);
}

// The element's main polyline curve and its vertices.
GkCurve* MainPolyline(CElement* element, std::vector<GkVertex>& v)
{
    GkCurve* curve = element->GetCurve(1);
    return PolylineVertices(curve, v) ? curve : nullptr;
}

// The element is told of the edit only when the curve is its main one, and only after the new
// vertices are in place.
bool StoreVertices(CElement* element, GkCurve* curve, const std::vector<GkVertex>& v)
{
    if (!ReplacePolylineVertices(curve, v))
        return false;
    if (curve == element->GetCurve(1))
        element->MainCurveEdited();
    return true;
}

} // namespace

// To be called after the main curve's records have been edited directly: the box is recomputed
// here, since changing the records alone leaves the old one.
void CElement::MainCurveEdited()
{
    ForgetDefinition();
    if (m_curve)
        gk_curve_update_box(m_curve);
    SetChanged(true);
    Invalidate();
}

// Without a curve the element's main one is turned; without an element the curve is turned and
// nobody is told. A line swaps its ends in place, while any other type has to be a polyline or is
// left as it was.
void ReverseCurve(CElement* element, GkCurve* curve)
{
    if (!curve && element)
        curve = element->GetCurve(1);
    if (!curve)
        return;
    if (curve->type == GK_TYPE_LINE) {
        auto* line = static_cast<GkLineData*>(curve->data);
        std::swap(line->p0, line->p1);
    } else {
        std::vector<GkVertex> v;
        if (!PolylineVertices(curve, v) || !ReplacePolylineVertices(curve, Reversed(v)))
            return;
    }
    if (element && curve == element->GetCurve(1))
        element->MainCurveEdited();
}

// The caller owns the copy. The source is left alone, and null comes back when it is not a
// polyline.
GkCurve* CElement::ReversedPolylineCopy(GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    std::vector<GkVertex> v;
    if (!PolylineVertices(curve, v))
        return nullptr;
    return PolylineFromVertices(Reversed(v));
}

void CElement::ReversePoints()
{
    switch (m_kind) {
    case ELEM_LINE: {
        CPointListPoint s, e;
        if (GetEndPointXY(0, &s) && GetEndPointXY(1, &e))
            MakeSegment(e, s, ELEM_LINE);
        break;
    }
    case ELEM_ARC:
    case ELEM_POLYLINE:
    case ELEM_TEXT2:
        ReverseCurve(this, GetCurve(1));
        break;
    case ELEM_SPLINE: {
        CSplineData* data = GetSplineData();
        if (!data)
            break;
        CPointList points;
        for (auto it = data->points.rbegin(); it != data->points.rend(); ++it)
            points.AddCopy(**it);
        // Run backwards, the curve leaves along the old end tangent reversed and arrives along the
        // old start tangent reversed: tangents (1,0) and (0,1) become (0,-1) and (-1,0).
        const double sx = -data->endTangent[0], sy = -data->endTangent[1];
        const double ex = -data->startTangent[0], ey = -data->startTangent[1];
        if (data->controlPoints)
            SetSplineControlPoints(&points);
        else if (data->withTangents)
            SetSplineWithTangents(&points, sx, sy, ex, ey);
        else
            SetSplineThroughPoints(&points);
        break;
    }
    case ELEM_ELLIPTICAL_ARC:
        if (GkCurve* display = GetCurve(0)) {
            // The reversed copy is made before the derived curve is taken out and freed, since the
            // displayed curve may be that very one; if copying fails, the old curve stays.
            if (GkCurve* reversed = ReversedPolylineCopy(display)) {
                gk_curve_free(TakeDerivedCurve());
                PutDerivedCurve(reversed);
            }
        }
        break;
    default:
        break;
    }
    ClearGripCache();
}

// Closes by moving one end vertex onto the other, adding no segment. With ends (0,0) and (0,0.1),
// atEnd puts the last vertex at (0,0); otherwise the first goes to (0,0.1). The bulges stay, so an
// arc at the moved end keeps its sweep but changes its radius.
bool CElement::CloseCurve(int atEnd)
{
    if (m_kind != ELEM_POLYLINE && m_kind != ELEM_REGION)
        return false;
    std::vector<GkVertex> v;
    GkCurve* curve = MainPolyline(this, v);
    if (!curve || v.size() < 2 || IsClosed())
        return false;
    if (atEnd) {
        v.back().x = v.front().x;
        v.back().y = v.front().y;
    } else {
        v.front().x = v.back().x;
        v.front().y = v.back().y;
    }
    return StoreVertices(this, curve, v);
}

// For an outline the kernel already takes as closed, though its ends may differ slightly: copies
// the first vertex's coordinates to the last so that they are equal exactly.
bool CElement::FixClosingVertex()
{
    std::vector<GkVertex> v;
    GkCurve* curve = MainPolyline(this, v);
    if (!curve || v.size() < 2 || !gk_curve_is_closed(curve))
        return false;
    v.back().x = v.front().x;
    v.back().y = v.front().y;
    return StoreVertices(this, curve, v);
}

bool CElement::CloseWithSegment()
{
    if (m_kind != ELEM_POLYLINE && m_kind != ELEM_REGION)
        return false;
    std::vector<GkVertex> v;
    GkCurve* curve = MainPolyline(this, v);
    if (!curve || v.size() < 2 || IsClosed())
        return false;
    // The old last vertex now starts the closing segment, so its bulge begins to count and has to
    // be zero for that segment to be straight.
    v.back().bulge = 0.0;
    v.push_back({v.front().x, v.front().y, 0.0});
    return StoreVertices(this, curve, v);
}

bool CElement::FixClosingArc()
{
    std::vector<GkVertex> v;
    GkCurve* curve = MainPolyline(this, v);
    if (m_kind != ELEM_POLYLINE || !curve || v.size() < 2 || !IsClosed())
        return false;
    // The closing segment starts at the last vertex but one, so its bulge is kept there.
    double& bulge = v[v.size() - 2].bulge;
    // A sweep beyond π has |bulge| > 1; the other way round the same circle
    // sweeps s ∓ 2π, whose bulge is -1/b.
    if (!(std::fabs(bulge) > 1.0))
        return false;
    // Bulge 2 sweeps about 253.7°; -1/2 sweeps about -106.3°, the rest of the same circle between
    // the same two points. An exact half circle, bulge 1, is left alone by the test above.
    bulge = -1.0 / bulge;
    return StoreVertices(this, curve, v);
}

// True only when vertices were removed and the curve rewritten, so false also covers a polyline
// that had nothing to remove.
bool PolylineRemoveCoincidentVertices(GkCurve* curve)
{
    std::vector<GkVertex> v;
    if (!PolylineVertices(curve, v))
        return false;
    const size_t before = v.size();
    std::vector<GkVertex> kept;
    kept.reserve(v.size());
    // Vertex i goes when it coincides with its successor, so the successor's
    // bulge survives; a run of coincident vertices keeps its last.
    for (size_t i = 0; i < v.size(); ++i) {
        // Each vertex is compared with its direct successor in the original run, so a chain of
        // tiny steps shrinks to its last vertex even when its ends lie further apart than kZero.
        if (i + 1 < v.size() && SamePoint(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y))
            continue;
        kept.push_back(v[i]);
    }
    if (kept.size() == before)
        return false;
    if (kept.empty())
        kept.push_back(v.back());
    return ReplacePolylineVertices(curve, kept);
}

bool CElement::RemoveDuplicateVertices()
{
    if (m_kind != ELEM_POLYLINE || !PolylineRemoveCoincidentVertices(GetCurve(1)))
        return false;
    MainCurveEdited();
    std::vector<GkVertex> v;
    // When all vertices coincided only one is left, which makes no segment, so the element becomes
    // a point there.
    if (PolylineVertices(GetCurve(1), v) && v.size() == 1)
        SetPoint(v[0].x, v[0].y, 0, 0, 5.0, std::string(), 0.0);
    return true;
}

// Merges runs of straight pieces greedily. From each straight piece the run grows while every
// joint passed over stays within tolerance of the single chord that would replace it; an arc or a
// misfit ends the run. Polylines of fewer than five vertices are left alone.
bool CElement::SimplifyCollinear(double tolerance)
{
    std::vector<GkVertex> v;
    GkCurve* curve = MainPolyline(this, v);
    if (!curve || v.size() < 5)
        return false;
    std::vector<Piece> p = Pieces(v);
    const size_t original = p.size();
    for (size_t o = 0; o + 1 < p.size(); ++o) {
        if (!p[o].Straight())
            continue;
        size_t n = o;
        for (size_t i = o + 1; i < p.size(); ++i) {
            if (!p[i].Straight())
                break;
            // A piece without length neither ends the run nor extends it; it is swallowed when a
            // later piece settles the run beyond it.
            if (p[i].Chord() < kZero)
                continue;
            bool fits = true;
            // All joints are measured again for each new end, because the chord turns as the run
            // grows. A negative distance means a joint projects outside the chord, as when the
            // line doubles back, and stops the run too.
            for (size_t k = o; k < i && fits; ++k) {
                const double d = DistanceWithinChord(p[k].e, p[o].s, p[i].e);
                fits = d >= 0 && d <= tolerance;
            }
            if (!fits) {
                // With tolerance 0.01 and points (0,0), (1,0.005), (2,0), (2,1), the chord to
                // (2,0) passes its joint at 0.005, but the chord to (2,1) misses (2,0) by about
                // 0.89. So n is 1, and the first two pieces merge.
                n = i - 1;
                break;
            }
            n = i;
        }
        if (n > o) {
            const GkPoint start = p[o].s;
            // Pieces o to n - 1 go, which brings piece n to index o; it keeps its own end and
            // takes the run's start, saved before the erase.
            p.erase(p.begin() + std::ptrdiff_t(o), p.begin() + std::ptrdiff_t(n));
            p[o].s = start;
        }
    }
    if (p.size() == original)
        return false;
    // The closing joint, when the outline is closed and both ends are straight.
    if (p.size() > 2 && p.front().Straight() && p.back().Straight() &&
        SamePoint(p.front().s.x, p.front().s.y, p.back().e.x, p.back().e.y)) {
        const double d = DistanceWithinChord(p.front().s, p.back().s, p.front().e);
        if (d >= 0 && d < tolerance) {
            // The outline's start moves back to where the last piece began, and that piece goes. A
            // square begun mid-side at (1,0), with corner (0,0) before it, now starts and ends at
            // (0,0).
            p.front().s = p.back().s;
            p.pop_back();
        }
    }
    return StoreVertices(this, curve, FromPieces(p));
}

bool CElement::SimplifyCollinearRegion(double tolerance)
{
    if (m_kind != ELEM_REGION)
        return false;
    bool changed = SimplifyCollinear(tolerance);
    // The call stands to the left of ||, so each boundary is simplified even when an earlier one
    // has already changed.
    if (CElementPayload* payload = GetPayload())
        for (int i = 0; i < payload->BoundaryCount(); ++i)
            if (CElement* boundary = payload->BoundaryAt(i))
                changed = boundary->SimplifyCollinear(tolerance) || changed;
    return changed;
}

// Removes pairs of neighbouring straight pieces that lead back to within length of where they
// began, then joins what is left. A pair may be longer than length itself; only the gap between
// its outer ends is measured.
bool CElement::RemoveShortZigzags(double length)
{
    std::vector<GkVertex> v;
    GkCurve* curve = MainPolyline(this, v);
    if (!curve || v.size() < 5)
        return false;
    const bool closed = IsClosedRun(v);
    std::vector<Piece> p = Pieces(v);
    const size_t original = p.size();
    // Each pass removes two pieces, so the walk ends.
    for (long i = 0; i < long(p.size());) {
        // After the last piece comes the first, so a pair across the joint is tried too; a equals
        // b when a single piece remains.
        const size_t a = size_t(i), b = a + 1 < p.size() ? a + 1 : 0;
        if (a != b && p[a].Straight() && p[b].Straight() &&
            std::hypot(p[b].e.x - p[a].s.x, p[b].e.y - p[a].s.y) < length) {
            // The higher index goes first, so that the lower one still names the right piece.
            p.erase(p.begin() + std::ptrdiff_t(std::max(a, b)));
            p.erase(p.begin() + std::ptrdiff_t(std::min(a, b)));
            // The removal makes new neighbours, so the walk steps back: after removing pieces 3
            // and 4 it resumes at 1 and tries the pairs around the cut again.
            i = std::max(i - 2, 0L);
            continue;
        }
        ++i;
    }
    // When all pieces cancel out nothing is stored, and the outline stays as it was.
    if (p.size() == original || p.empty())
        return false;
    // Pieces follow one another again: a straight piece from the end so far,
    // an arc through its own middle to its end.
    std::vector<GkVertex> out{{p[0].s.x, p[0].s.y, 0.0}};
    // Each piece now starts at the end of the one before it, so the gap a removed pair leaves,
    // shorter than length, is taken up by the next piece.
    for (const Piece& piece : p) {
        GkVertex& last = out.back();
        if (piece.Straight()) {
            last.bulge = 0.0;
        } else if (SamePoint(last.x, last.y, piece.s.x, piece.s.y)) {
            last.bulge = piece.bulge;
        } else {
            // This arc's start has moved, so its old bulge would bend it elsewhere; the new one
            // takes it from the moved start through its former middle to its former end.
            GkPoint m;
            GkArcData record{piece.s, piece.bulge, piece.e, 0};
            GkPoint derivs[1];
            gk_arc_record_eval(&record, 0.5, 0, derivs);
            m = derivs[0];
            last.bulge = BulgeThroughPoints({last.x, last.y}, m, piece.e);
        }
        out.push_back({piece.e.x, piece.e.y, 0.0});
    }
    // A pair cut across the closing joint must not leave the outline open.
    if (closed && !IsClosedRun(out) && out.size() >= 2) {
        // A straight last piece can swing its end onto the start. An arc would change shape, and a
        // lone segment would shrink to nothing, so those get a closing segment instead.
        if (std::fabs(out[out.size() - 2].bulge) <= kZero && out.size() > 2) {
            out.back().x = out.front().x;
            out.back().y = out.front().y;
        } else {
            out.push_back({out.front().x, out.front().y, 0.0});
        }
    }
    return StoreVertices(this, curve, out);
}

bool CElement::RemoveShortZigzagsRegion(double length)
{
    if (m_kind != ELEM_REGION)
        return false;
    bool changed = RemoveShortZigzags(length);
    if (CElementPayload* payload = GetPayload())
        for (int i = 0; i < payload->BoundaryCount(); ++i)
            if (CElement* boundary = payload->BoundaryAt(i))
                changed = boundary->RemoveShortZigzags(length) || changed;
    return changed;
}

// Compares the curve's direction just before and just after joint a. An open curve has no joint at
// its ends, so those answer false.
bool CElement::IsSmoothJoint(GkCurve* curve, int a, double angle)
{
    if (!curve)
        curve = GetCurve(0);
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return false;
    const int b = GetSegmentCount(curve);
    const bool closed = gk_curve_is_closed(curve);
    if ((a == 0 || a >= b) && !closed)
        return false;
    // Joint 0 of a closed curve is also its last: with four segments, a = 0 and a = 4 both compare
    // t = 3.999999 with t = 0.000001. The indices start at 0 and are set from t below.
    GkCurveParam before{(a == 0 ? b : a) - 1e-6, 0}, after{a == b ? 1e-6 : a + 1e-6, 0};
    gk_param_index_from_t(&before);
    gk_param_index_from_t(&after);
    GkPoint t0, t1;
    if (!gk_curve_tangent_at(curve, &before, &t0) || !gk_curve_tangent_at(curve, &after, &t1))
        return false;
    double e = std::fabs(std::atan2(t1.y, t1.x) - std::atan2(t0.y, t0.x));
    // Directions of 179° and -179° differ by 358° as numbers; taking off a full turn leaves -2°,
    // which is compared by size.
    while (e > kPi)
        e -= 2 * kPi;
    return std::fabs(e) < angle;
}

// Flattens slightly, by at most one percent of the bulge, the arcs that run smoothly into a
// straight neighbour. A null curve means the element's curve 0, and the element is told of the
// edit only when its main curve was changed.
bool CElement::EaseTangentArcs(double angle, GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    std::vector<GkVertex> v;
    if (!PolylineVertices(curve, v) || v.size() < 4)
        return false;
    // One length scale serves all the arcs: the first segment's length or, failing that, half the
    // sum of the box's width and height.
    double d = 0.0;
    CSegment first;
    if (GetSegment(first, 0, false, curve)) {
        d = first.GetLength();
    } else {
        d = ((curve->box.max.x - curve->box.min.x) + (curve->box.max.y - curve->box.min.y)) / 2;
    }
    const int segments = int(v.size()) - 1;
    auto straight = [&](int s) { return std::fabs(v[size_t(s)].bulge) <= kZero; };
    const double pick = ProgramContext().PickTolerance;
    bool changed = false;
    for (int i = 1; i <= segments; ++i) {
        const int arc = i - 1;
        if (straight(arc))
            continue;
        // Arc i - 1 lies between joints i - 1 and i, and its neighbours wrap round the ends: of
        // four segments, arc 0 has 1 after it and 3 before it.
        const int next = i < segments ? i : 0;
        const int previous = i - 2 >= 0 ? i - 2 : segments - 1;
        if (!straight(next) && !straight(previous))
            continue;
        // One smooth joint is enough. The test reads the curve, which stays unedited until the
        // loop is over, so easing one arc does not affect the verdict on the next.
        if (!IsSmoothJoint(curve, i - 1, angle) && !IsSmoothJoint(curve, i, angle))
            continue;
        double& bulge = v[size_t(arc)].bulge;
        // With pick 0.001, d = 10 and bulge 0.5 the factor is 1 - 0.001/5 = 0.9998; pick 0.1 would
        // give 0.98, which is held at 0.99.
        const double g = 1.0 - pick / std::fabs(d * bulge);
        const double factor = g > 0.99 ? std::min(g, 1.0) : 0.99;
        if (factor != 1.0) {
            bulge *= factor;
            changed = true;
        }
    }
    if (!changed)
        return false;
    if (!ReplacePolylineVertices(curve, v))
        return false;
    if (curve == GetCurve(1))
        MainCurveEdited();
    return true;
}

// Each round picks one crossing, ends this element at its first passing, starts a copy at its
// second passing, and joins the two, so the loop between them falls out. The crossings are then
// computed afresh, as the cut changes the parameters.
bool CElement::RemoveSelfLoops()
{
    GkCurve* curve = GetCurve(1);
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return false;
    bool changed = false;
    int previousCount = -1;
    // Each cut removes at least one crossing; the bound stops a kernel that
    // keeps answering the same.
    const int limit = gk_polyline_vertex_count(curve) + 8;
    for (int round = 0; round < limit; ++round) {
        curve = GetCurve(1);
        GkList* list = gk_list_new();
        const int count = gk_curve_self_intersect(curve, list);
        const GkIntersection* chosen = nullptr;
        for (GkNode* node = gk_list_first(list); node && count > 0; node = gk_node_next(node)) {
            const auto* r = static_cast<const GkIntersection*>(gk_node_data(node));
            const double lo = std::min(r->param1.t, r->param2.t), hi = std::max(r->param1.t, r->param2.t);
            // A closed outline meets itself at its closing point: that is no loop.
            if (lo <= curve->start.t + 1e-9 && hi >= curve->end.t - 1e-9)
                continue;
            if (r->kind % 2 != 0) {
                chosen = r;
                break;
            }
        }
        // The two parameters are put in order along the curve and copied out here, because chosen
        // points into the list that is freed next.
        GkCurveParam p1{0, 0}, p2{0, 0};
        if (chosen) {
            p1 = chosen->param1.t <= chosen->param2.t ? chosen->param1 : chosen->param2;
            p2 = chosen->param1.t <= chosen->param2.t ? chosen->param2 : chosen->param1;
            gk_param_index_from_t(&p1);
            gk_param_index_from_t(&p2);
        }
        gk_list_free_with(list, gk_free);
        // The same count as in the round before means the last cut gained nothing, so the walk
        // stops.
        if (count <= 0 || !chosen || count == previousCount)
            break;
        previousCount = count;
        CElement tail;
        // The copy has to be taken before TrimEndTo shortens this element, since the tail lies in
        // the part that is cut away.
        tail.Copy(*this);
        if (!TrimEndTo(p1) || !tail.TrimStartTo(p2))
            break;
        std::vector<GkVertex> head, rest;
        if (!PolylineVertices(GetCurve(1), head) || !PolylineVertices(tail.GetCurve(1), rest))
            break;
        // Both runs hold the crossing point: A B X and X D E join as A B X D E. X is kept from the
        // head but takes the tail's bulge, because the segment leaving X is the tail's.
        head.back().bulge = rest.front().bulge;
        head.insert(head.end(), rest.begin() + 1, rest.end());
        if (!StoreVertices(this, GetCurve(1), head))
            break;
        changed = true;
    }
    return changed;
}

// Samples the curve in batches of up to ten points, with position carrying the progress from call
// to call, and strings them into a new straight polyline that the caller owns. Null comes back for
// a null curve, when no point is produced, or when the kernel cannot build the polyline.
GkCurve* FlattenCurve(const GkCurve* curve, double tolerance)
{
    if (!curve)
        return nullptr;
    GkCurveParam position = curve->start;
    GkPoint batch[10];
    GkCurve* out = nullptr;
    GkPoint last{0, 0};
    // Each batch advances along the curve; the cap keeps a kernel that stops
    // advancing from spinning.
    for (int calls = 0; calls < 1000000; ++calls) {
        int32_t count = 0;
        const bool done =
            gk_curve_flatten(curve, nullptr, &position, tolerance, true, batch, nullptr, 10, &count);
        for (int i = 0; i < count; ++i) {
            if (!out) {
                out = gk_polyline_new_at(&batch[i]);
                if (!out)
                    return nullptr;
                last = batch[i];
                continue;
            }
            // The first point of a later batch is passed over as a repeat of where the batch
            // before it ended.
            if (i == 0 && calls > 0)
                continue;
            // Measured from the last point kept, not the last one seen, so a series of tiny steps
            // adds up and is not lost.
            if (std::fabs(batch[i].x - last.x) + std::fabs(batch[i].y - last.y) > kZero) {
                if (!gk_polyline_append_point(out, &batch[i])) {
                    gk_curve_free(out);
                    return nullptr;
                }
                last = batch[i];
            }
        }
        if (done)
            break;
    }
    return out;
}

// Takes over the curve and frees it even when flattening fails; the result belongs to the caller.
GkCurve* CElement::FlattenCurveAndFree(GkCurve* curve)
{
    GkCurve* flat = FlattenCurve(curve, ProgramContext().PickTolerance);
    gk_curve_free(curve);
    return flat;
}

namespace {

// Segment start, then every end point, arcs replaced by their flattening.
bool FlattenedPoints(CElement* element, double tolerance, std::vector<GkPoint>& out)
{
    std::vector<GkVertex> v;
    if (!PolylineVertices(element->GetCurve(1), v))
        return false;
    out.push_back({v[0].x, v[0].y});
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const GkPoint s{v[i].x, v[i].y}, e{v[i + 1].x, v[i + 1].y};
        if (std::fabs(v[i].bulge) > 0.0) {
            GkCurvePtr arc(gk_arc_new_bulge(&s, &e, v[i].bulge));
            GkCurvePtr flat(arc ? FlattenCurve(arc.get(), tolerance) : nullptr);
            std::vector<GkVertex> f;
            if (flat && PolylineVertices(flat.get(), f)) {
                // Only the inner points of the flattened arc are taken: its start is already in
                // the list, and its exact end is added below. If the arc cannot be made or
                // flattened, its chord is left.
                for (size_t k = 1; k + 1 < f.size(); ++k)
                    out.push_back({f[k].x, f[k].y});
            }
        }
        out.push_back(e);
    }
    return true;
}

} // namespace

// Replaces the main polyline with a straight one whose vertices are the flattened points, so the
// arcs cannot be recovered from it afterwards.
bool CElement::FlattenArcs(double tolerance)
{
    std::vector<GkPoint> points;
    if (!FlattenedPoints(this, tolerance, points))
        return false;
    std::vector<GkVertex> v;
    for (const GkPoint& p : points)
        v.push_back({p.x, p.y, 0.0});
    return StoreVertices(this, GetCurve(1), v);
}

bool CElement::FlattenArcsToPoints(double tolerance, CPointList* out, int flag)
{
    std::vector<GkPoint> points;
    // The points are gathered in a local vector first, so out is not touched when the element has
    // no polyline to flatten.
    if (!out || !FlattenedPoints(this, tolerance, points))
        return false;
    for (const GkPoint& p : points)
        out->AddPoint(p.x, p.y, uint8_t(flag));
    return true;
}

// True means the element is a polyline now, including when it already was one. Construction lines,
// rays and points are refused; a line is rebuilt from its two ends, and other kinds need a curve 0
// that is already a polyline.
bool CElement::ConvertToPolyline()
{
    switch (m_kind) {
    case ELEM_POLYLINE:
        return true;
    case ELEM_XLINE:
    case ELEM_RAY:
    case ELEM_POINT:
        return false;
    case ELEM_LINE: {
        CPointListPoint s, e;
        if (!GetEndPointXY(0, &s) || !GetEndPointXY(1, &e))
            return false;
        std::vector<GkVertex> v{{s.x, s.y, 0.0}, {e.x, e.y, 0.0}};
        GkCurve* built = PolylineFromVertices(v);
        if (!built)
            return false;
        SetPolylineCurve(built, true);
        return true;
    }
    default:
        break;
    }
    GkCurve* curve = GetCurve(0);
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return false;
    // Curve 0 still belongs to the element, so the new main curve has to be a copy of it.
    GkCurve* copy = gk_curve_copy(curve);
    if (!copy)
        return false;
    // These are held over the call and written back, so that the converted element keeps its layer
    // and look whatever SetPolylineCurve does to them.
    const int16_t layer = m_layer, colour = m_colorIndex, lineType = m_lineType, weight = m_lineWeight;
    const float ltScale = m_lineTypeScale;
    SetPolylineCurve(copy, true);
    m_layer = layer;
    m_colorIndex = colour;
    m_lineType = lineType;
    m_lineWeight = weight;
    m_lineTypeScale = ltScale;
    return true;
}
