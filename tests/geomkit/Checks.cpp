/*
 * Checks kernel results against expected values or against each other and returns a Verdict, which
 * is empty on success and carries an explanation on failure. Intersection checks re-evaluate both
 * curves at the recorded parameters. Shape checks flatten loops to points with LoopPoints and
 * measure distances with PolygonDistance, while the membership functions ask the kernel on which
 * side of each loop a point lies. Tolerance tests are mostly written as !(x <= tol), so that a NaN
 * from a failed computation counts as a mismatch.
 */
#include "geomkit/Checks.h"

#include "geomkit/Builders.h"
#include "geomkit/Curves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace geomkit {

namespace {

// Twelve digits, because the stream's default of six would print 100.0000012 as 100 and hide the
// very difference being reported.
std::string Text(const GkPoint& p)
{
    std::ostringstream out;
    out.precision(12);
    out << '(' << p.x << ", " << p.y << ')';
    return out.str();
}

} // namespace

std::vector<GkIntersection> IntersectionRecords(const GkList* list)
{
    std::vector<GkIntersection> out;
    for (GkNode* node = gk_list_first(list); node; node = node->next)
        out.push_back(*static_cast<const GkIntersection*>(node->item));
    return out;
}

// Passes when each record's point lies within tol of both curves at its own parameters. It says
// nothing about missing or duplicate records, so an empty list passes.
Verdict IntersectionsValid(const GkCurve* a, const GkCurve* b, const std::vector<GkIntersection>& records,
                           double tol)
{
    for (size_t i = 0; i < records.size(); ++i) {
        const GkIntersection& x = records[i];
        // NaN to start with, so a point the evaluation leaves unset fails the distance test below.
        GkPoint pa{NAN, NAN};
        GkPoint pb{NAN, NAN};
        // The evaluation may move a parameter to the piece holding it.
        GkCurveParam ta = x.param1;
        GkCurveParam tb = x.param2;
        gk_curve_eval_point(a, &ta, &pa);
        gk_curve_eval_point(b, &tb, &pb);
        if (!(Distance(pa, x.point) <= tol) || !(Distance(pb, x.point) <= tol))
            return Verdict::fail("record " + std::to_string(i) + " at " + Text(x.point) +
                                 " is off the curves: " + Text(pa) + " on the first, " + Text(pb) +
                                 " on the second");
    }
    return {};
}

// Validity comes first, then each expected point must have a record, then the counts must match.
// The count is what catches duplicates: three records for two expected points fail even if all lie
// on them. Expected points should be more than 2 tol apart, or one record could answer for two.
Verdict IntersectionsComplete(const GkCurve* a, const GkCurve* b, const std::vector<GkIntersection>& records,
                              const std::vector<GkPoint>& expected, double tol)
{
    if (Verdict valid = IntersectionsValid(a, b, records, tol); !valid)
        return valid;
    for (const GkPoint& e : expected) {
        const bool found = std::any_of(records.begin(), records.end(),
                                       [&](const GkIntersection& x) { return Distance(x.point, e) <= tol; });
        if (!found)
            return Verdict::fail("no record at " + Text(e));
    }
    if (records.size() != expected.size())
        return Verdict::fail(std::to_string(records.size()) + " records for " +
                             std::to_string(expected.size()) + " expected points");
    return {};
}

// Walks the edges in loop order and flattens each in batches of up to 256 points, with h setting
// the fineness. An edge of negative direction is walked from its curve's end to its start. On a
// closed loop the last point comes back to the first.
std::vector<GkPoint> LoopPoints(const GkLoop* loop, double h)
{
    std::vector<GkPoint> out;
    GkPoint points[256];
    for (GkNode* node = loop->edges->head; node; node = node->next) {
        const GkEdge* edge = static_cast<const GkEdge*>(node->item);
        const bool forwards = edge->direction >= 0;
        GkCurveParam position = forwards ? edge->curve->start : edge->curve->end;
        bool done = false;
        bool first_batch = true;
        while (!done) {
            int32_t count = 0;
            // The call moves position on, so the next batch continues where this one stopped,
            // until it reports the curve done.
            done =
                gk_curve_flatten(edge->curve, nullptr, &position, h, forwards, points, nullptr, 256, &count);
            // Each batch, and each edge, starts with the point the last one ended with.
            const int32_t skip = (first_batch && out.empty()) ? 0 : 1;
            for (int32_t i = skip; i < count; ++i)
                out.push_back(points[i]);
            first_batch = false;
            // Fewer than two points means no progress along the curve; without this exit the loop
            // might not end.
            if (count < 2)
                break;
        }
    }
    return out;
}

// Distance to the outline, not the area, so a point deep inside is also far away. The last point
// is joined to the first. An empty polygon gives infinity.
double PolygonDistance(const GkPoint& p, const std::vector<GkPoint>& polygon)
{
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < polygon.size(); ++i)
        best = std::min(best, SegmentDistance(p, polygon[i], polygon[(i + 1) % polygon.size()]));
    return best;
}

// Even-odd rule: a point is inside when an odd number of loops contain it, whichever way they run.
// In the hole of a ring two loops contain it, so it is outside. A point on a loop returns false at
// once and sets on, if given.
bool InsideLoops(const std::vector<GkLoop*>& loops, const GkPoint& p, bool* on)
{
    int containing = 0;
    if (on)
        *on = false;
    for (const GkLoop* loop : loops) {
        const int32_t side = gk_loop_point_side(loop, &p);
        if (side == GK_POINT_ON) {
            if (on)
                *on = true;
            return false;
        }
        // The left side of a counter-clockwise loop is its inside.
        const bool left = side == GK_POINT_INSIDE;
        // For a clockwise loop the inside is on the right, so the test is reversed. Any
        // orientation other than GK_LOOP_CW is treated as counter-clockwise.
        if (left == (gk_loop_orientation(loop) != GK_LOOP_CW))
            ++containing;
    }
    return containing % 2 == 1;
}

// Returns 1 inside, 0 outside and -1 on a boundary. Unlike InsideLoops it relies on direction: the
// first loop must be the counter-clockwise outer one and the rest clockwise holes. A region
// without loops contains nothing.
int Contains(const GkRegion* region, GkPoint p)
{
    std::vector<GkLoop*> loops = Loops(region);
    if (loops.empty())
        return 0;
    const int32_t outer = gk_loop_point_side(loops[0], &p);
    if (outer == GK_POINT_ON)
        return -1;
    if (outer != GK_POINT_INSIDE)
        return 0;
    for (size_t i = 1; i < loops.size(); ++i) {
        const int32_t side = gk_loop_point_side(loops[i], &p);
        if (side == GK_POINT_ON)
            return -1;
        if (side != GK_POINT_INSIDE) // the right side of a clockwise hole
            return 0;
    }
    return 1;
}

// Counts the regions holding p, so 2 or more shows that regions overlap. A point on the boundary
// of one gives -1, even if others contain it.
int ContainsAny(const std::vector<GkRegion*>& regions, GkPoint p)
{
    int inside = 0;
    for (const GkRegion* r : regions) {
        const int c = Contains(r, p);
        if (c < 0)
            return -1;
        inside += c;
    }
    return inside;
}

Verdict MembershipAgrees(const std::vector<GkLoop*>& loops, const GkBox& box, int n, double margin,
                         const std::function<bool(const GkPoint&)>& inside)
{
    std::vector<std::vector<GkPoint>> boundaries;
    // Flattened ten times finer than the margin, so the flattening error matters little in the
    // nearness test.
    for (const GkLoop* loop : loops)
        boundaries.push_back(LoopPoints(loop, margin / 10));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Samples lie at cell centres: for a box from 0 to 10 and n = 5 they are 1, 3, 5, 7
            // and 9, so none falls on the box's edge.
            const GkPoint p{box.min.x + (box.max.x - box.min.x) * (i + 0.5) / n,
                            box.min.y + (box.max.y - box.min.y) * (j + 0.5) / n};
            // Within the margin either answer could be right, so such samples are skipped. The
            // margin must be small against the shape, or few samples remain.
            const bool near =
                std::any_of(boundaries.begin(), boundaries.end(),
                            [&](const std::vector<GkPoint>& b) { return PolygonDistance(p, b) <= margin; });
            if (near)
                continue;
            bool on = false;
            const bool ours = InsideLoops(loops, p, &on);
            // A sample that got this far is farther than the margin from each flattened boundary,
            // so being reported as on one is an error too.
            if (on || ours != inside(p))
                return Verdict::fail(Text(p) +
                                     (on     ? " is on a boundary"
                                      : ours ? " is inside"
                                             : " is outside") +
                                     " the loops but should " + (inside(p) ? "be inside" : "not be"));
        }
    }
    return {};
}

double LoopLength(const GkLoop* loop)
{
    double length = 0;
    for (GkNode* node = loop->edges->head; node; node = node->next)
        length += gk_curve_length(static_cast<const GkEdge*>(node->item)->curve);
    return length;
}

// Unites the boxes stored with the curves. A loop without edges keeps the NaN box, which then
// fails the comparison in MeasuresMatch.
GkBox LoopExtents(const GkLoop* loop)
{
    GkBox box{{NAN, NAN}, {NAN, NAN}};
    bool first = true;
    for (GkNode* node = loop->edges->head; node; node = node->next) {
        const GkBox& b = static_cast<const GkEdge*>(node->item)->curve->box;
        if (first)
            box = b;
        else
            gk_box_union(&box, &b);
        first = false;
    }
    return box;
}

// Collects all mismatches before failing, so one message shows area, length and extents together.
Verdict MeasuresMatch(const GkLoop* loop, double area, double length, const GkBox& extents, double tol)
{
    std::ostringstream out;
    out.precision(12);
    const double a = gk_loop_area(loop);
    const double l = LoopLength(loop);
    const GkBox b = LoopExtents(loop);
    // Shifting a boundary by tol changes the area by about tol times its length, so the allowance
    // grows with length: a 10 by 10 square at tol 0.01 may differ by 0.4.
    if (!(std::fabs(a - area) <= tol * std::max(1.0, l)))
        out << "area " << a << " for " << area << "; ";
    if (!(std::fabs(l - length) <= tol))
        out << "length " << l << " for " << length << "; ";
    if (!(Distance(b.min, extents.min) <= tol && Distance(b.max, extents.max) <= tol))
        out << "extents " << Text(b.min) << "-" << Text(b.max) << " for " << Text(extents.min) << "-"
            << Text(extents.max);
    if (out.str().empty())
        return {};
    return Verdict::fail(out.str());
}

// Compares loop counts, then total signed area, then boundaries point by point. Because areas are
// signed, the same outline run in opposite directions does not match. Loops need not come in the
// same order.
Verdict SameShape(const std::vector<GkLoop*>& a, const std::vector<GkLoop*>& b, double tol)
{
    if (a.size() != b.size())
        return Verdict::fail(std::to_string(a.size()) + " loops against " + std::to_string(b.size()));
    double area_a = 0;
    double area_b = 0;
    double length = 0;
    for (const GkLoop* loop : a) {
        area_a += gk_loop_area(loop);
        length += LoopLength(loop);
    }
    for (const GkLoop* loop : b)
        area_b += gk_loop_area(loop);
    if (!(std::fabs(area_a - area_b) <= tol * std::max(1.0, length))) {
        std::ostringstream out;
        out.precision(12);
        out << "areas " << area_a << " and " << area_b;
        return Verdict::fail(out.str());
    }
    // Each boundary point near the other side's boundary, both ways.
    const double h = tol / 4;
    std::vector<std::vector<GkPoint>> pa;
    std::vector<std::vector<GkPoint>> pb;
    for (const GkLoop* loop : a)
        pa.push_back(LoopPoints(loop, h));
    for (const GkLoop* loop : b)
        pb.push_back(LoopPoints(loop, h));
    // Finds the first point of one side that is farther than tol from all loops of the other, and
    // hands it back for the message.
    auto far = [&](const std::vector<std::vector<GkPoint>>& from, const std::vector<std::vector<GkPoint>>& to,
                   GkPoint* where) {
        for (const auto& points : from) {
            for (const GkPoint& p : points) {
                double best = std::numeric_limits<double>::infinity();
                for (const auto& other : to)
                    best = std::min(best, PolygonDistance(p, other));
                if (!(best <= tol)) {
                    *where = p;
                    return true;
                }
            }
        }
        return false;
    };
    GkPoint where{0, 0};
    // Both directions are needed: if one shape has an extra spike, all points of the plain one are
    // still near it, and only the spike's points show the difference.
    if (far(pa, pb, &where) || far(pb, pa, &where))
        return Verdict::fail(Text(where) + " is farther than " + std::to_string(tol) +
                             " from the other shape");
    return {};
}

// The side an offset goes to follows the loop's direction, so offsetting the reversed loop by -d
// must give the same shape as offsetting the original by d. Works on copies, leaving the caller's
// loop alone.
Verdict OffsetReversalSymmetric(const GkLoop* loop, double d, double tol)
{
    GkLoopPtr forward(gk_loop_copy_range(loop, nullptr, nullptr));
    GkLoopPtr reversed(gk_loop_copy_range(loop, nullptr, nullptr));
    if (!forward || !reversed)
        return Verdict::fail("the loop could not be copied");
    gk_loop_reverse(reversed.get());
    GkLoopListPtr a(gk_loop_offset(forward.get(), d, nullptr, nullptr));
    GkLoopListPtr b(gk_loop_offset(reversed.get(), -d, nullptr, nullptr));
    // Null is a failure, but an empty list is a valid result: if both offsets vanish, SameShape
    // passes with no loops on either side.
    if (!a || !b)
        return Verdict::fail("an offset failed");
    // The reversed offset runs the other way: compare it reversed back.
    std::vector<GkLoop*> la = LoopItems(a.get());
    // These pointers still belong to a and b, which must outlive the comparison. Reversing them
    // changes b's loops in place; without it the signed areas would be opposite, such as 100 and
    // -100.
    std::vector<GkLoop*> lb = LoopItems(b.get());
    for (GkLoop* l : lb)
        gk_loop_reverse(l);
    Verdict same = SameShape(la, lb, tol);
    if (!same)
        same.why = "offset by " + std::to_string(d) + ": " + same.why;
    return same;
}

} // namespace geomkit
