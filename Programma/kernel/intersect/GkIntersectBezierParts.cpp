// Bézier pieces as the intersection recursion carries them, and the record
// rules of the B-spline solvers.

#include "kernel/intersect/GkIntersectBezierParts.h"
#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/curves/GkVector.h"
#include "kernel/intersect/GkIntersectInternal.h"

#include <algorithm>
#include <cmath>
#include <vector>

// ---------------------------------------------------------------------------
// Records

namespace {

bool same_place(const GkIntersection* r, const GkCurveParam& p1, const GkCurveParam& p2, int32_t kind)
{
    // The higher contact order of the two sets the tolerance, since parameters of flatter contacts
    // are less exact. A crossing (1) compared with an overlap end (-2) uses the tolerance for 2.
    const double tol = gk_isect_contact_tolerance(std::max(std::abs(kind), std::abs(r->kind)));
    return std::fabs(r->param1.t - p1.t) <= tol && std::fabs(r->param2.t - p2.t) <= tol;
}

void take(GkIntersection* r, const GkCurveParam& p1, const GkCurveParam& p2, const GkPoint& point,
          double error, int32_t kind)
{
    r->param1 = p1;
    r->param2 = p2;
    r->point = point;
    r->error = error;
    r->kind = kind;
}

} // namespace

// Returns the change in the number of records: 1 appended, 0 merged, ignored or failed to
// allocate, -1 cancelled. The order of the tests matters, because the overlap rules must decide
// before errors are compared.
int32_t gk::add_spline_record(GkList* list, const GkCurveParam& p1, const GkCurveParam& p2,
                              const GkPoint& point, double error, int32_t kind)
{
    for (GkNode* node = gk_list_first(list); node; node = node->next) {
        GkIntersection* r = record_of(node);
        if (!same_place(r, p1, p2, kind))
            continue;
        // An overlap end says more than a contact at the same place, so it replaces the contact
        // whatever the errors are.
        if (kind < 0 && r->kind > 0) {
            take(r, p1, p2, point, error, kind);
            return 0;
        }
        // Equal overlap records at one place cancel: the common end of two
        // adjacent overlapping spans lies inside the shared stretch.
        if (kind < 0 && kind == r->kind) {
            // Stretches 0..1 and 1..2 show the count: ends 0 and 1 add two, the second record at 1
            // removes the first, and 2 adds one. The sum is 2, with ends 0 and 2 left.
            remove_record(list, node);
            return -1;
        }
        // A contact found where a shared stretch ends belongs to that stretch.
        if (kind > 0 && r->kind < 0)
            return 0;
        // Reached by two contacts or by two different negative kinds. The smaller error wins; a
        // worse contact is dropped, while a worse negative kind goes on searching and may be
        // appended.
        if (error < r->error) {
            take(r, p1, p2, point, error, kind);
            return 0;
        }
        if (kind > 0 && r->kind > 0)
            return 0;
    }
    GkIntersection* r = alloc_record<GkIntersection>();
    if (!r)
        return 0;
    *r = GkIntersection{point, error, p1, p2, kind, 0};
    if (!gk_list_append(list, r)) {
        // The list did not take the record, so it still belongs to this function.
        gk_free(r);
        return 0;
    }
    return 1;
}

// Values are copied into `into` under the rules above, after which the records of `from` are freed
// and the list is left empty. The two must be different lists. Cancelled overlap ends count as -1,
// so the sum can be negative.
int32_t gk::merge_spline_records(GkList* from, GkList* into)
{
    int32_t sum = 0;
    for (GkNode* node = gk_list_first(from); node; node = node->next) {
        const GkIntersection* r = record_of(node);
        sum += add_spline_record(into, r->param1, r->param2, r->point, r->error, r->kind);
    }
    gk_list_for_each(from, gk_free);
    gk_list_clear(from);
    return sum;
}

void gk::drop_contacts_in_stretches(GkList* list)
{
    std::vector<const GkIntersection*> ends;
    for (GkNode* node = gk_list_first(list); node; node = node->next)
        if (record_of(node)->kind == GK_ISECT_OVERLAP)
            ends.push_back(record_of(node));
    // Ends are only meaningful in pairs. With an odd number it is unclear which belong together,
    // so nothing is removed.
    if (ends.empty() || ends.size() % 2 != 0)
        return;
    // After sorting along the first curve, neighbours form a stretch: ends at 1, 2, 5 and 6 give
    // 1..2 and 5..6. A contact at 1.5 can then be dropped, but one at 3 stays.
    std::sort(ends.begin(), ends.end(),
              [](const GkIntersection* x, const GkIntersection* y) { return x->param1.t < y->param1.t; });
    const double tol = gk_isect_contact_tolerance(2);
    struct Stretch {
        double lo1, hi1, lo2, hi2;
    };
    std::vector<Stretch> stretches;
    for (size_t i = 0; i + 1 < ends.size(); i += 2) {
        const GkIntersection* s = ends[i];
        const GkIntersection* e = ends[i + 1];
        // The second curve may run through the stretch backwards, so its limits need min and max,
        // while the sort already orders param1. Limits are stored as values and do not depend on
        // the records.
        stretches.push_back({s->param1.t - tol, e->param1.t + tol, std::min(s->param2.t, e->param2.t) - tol,
                             std::max(s->param2.t, e->param2.t) + tol});
    }
    for (GkNode* node = gk_list_first(list); node;) {
        const GkIntersection* r = record_of(node);
        bool inside = false;
        // Both parameters must fall inside the same stretch. A contact matching on one curve only
        // is a separate meeting, for instance where the other curve comes back.
        for (const Stretch& s : stretches)
            inside = inside || (r->kind > 0 && r->param1.t >= s.lo1 && r->param1.t <= s.hi1 &&
                                r->param2.t >= s.lo2 && r->param2.t <= s.hi2);
        node = inside ? remove_record(list, node) : node->next;
    }
}

int32_t gk_isect_add_spline(GkList* list, double u1, double a0, double a1, int32_t index1, double u2,
                            double b0, double b1, int32_t index2, const GkPoint* point, double error,
                            int32_t kind)
{
    // Maps local 0..1 linearly onto the piece's range: u1 = 0.25 on 2..4 becomes 2.5. Records from
    // different pieces of one curve can only be compared in these global parameters.
    const GkCurveParam p1{a0 + u1 * (a1 - a0), index1};
    const GkCurveParam p2{b0 + u2 * (b1 - b0), index2};
    return gk::add_spline_record(list, p1, p2, *point, error, kind);
}

// ---------------------------------------------------------------------------
// Pieces

namespace {

bool piece_box(gk::BezierPart& piece)
{
    if (!gk_spline_ctrl_box(piece.ctrl.data(), piece.order, &piece.box))
        return false;
    // The box covers the control points before the offset. Moving points sideways shifts them by
    // at most |offset|, so growing by that amount keeps the offset curve inside.
    gk_box_grow(&piece.box, std::fabs(piece.offset));
    return true;
}

} // namespace

// Fills in box, tangent code and cone, end points and size. The size is computed from the end
// points and the cone, so it comes last. A negative size passes as valid here; pair_recursion
// reads it as a piece that must be split.
bool gk::measure_piece(BezierPart& piece)
{
    const int32_t n = piece.order;
    piece.measured = true;
    if (!piece_box(piece))
        return false;
    piece.code = 0;
    gk_bezier_tangent_cone(piece.data(), n, &piece.code, piece.cone);
    if (!gk_bezier_start_point(piece.data(), n, piece.offset, &piece.start) ||
        !gk_bezier_end_point(piece.data(), n, piece.offset, &piece.end))
        return false;
    piece.size = gk_bezier_flatness(&piece.start, &piece.end, piece.code, piece.cone);
    return std::isfinite(piece.size) && gk::finite(&piece.start) && gk::finite(&piece.end);
}

bool gk::make_piece(const GkBezierPiece& source, BezierPart& out)
{
    if (!source.ctrl || source.order < 2)
        return false;
    // The control points are copied, so the piece does not depend on the caller's array
    // afterwards. An order below 2 is refused.
    out.ctrl.assign(source.ctrl, source.ctrl + source.order);
    out.order = source.order;
    out.offset = source.offset;
    out.t0 = source.t0;
    out.t1 = source.t1;
    out.index = source.index;
    out.depth = 0;
    // The root range is set once and handed down unchanged by every split, so a small piece still
    // knows the range it came from.
    out.root_t0 = source.t0;
    out.root_t1 = source.t1;
    out.measured = false;
    return piece_box(out);
}

bool gk::halve_piece(const BezierPart& piece, BezierPart& left, BezierPart& right)
{
    // Unlike split_piece, this also measures both halves. It stops at the first failure, so after
    // false the right half may be unmeasured or both may be unfilled beyond the split.
    return split_piece(piece, left, right) && measure_piece(left) && measure_piece(right);
}

namespace {

// Left and right halves from the 2n - 1 control points of a split at tm.
void fill_halves(const gk::BezierPart& piece, const std::vector<GkHPoint>& both, double tm,
                 gk::BezierPart& left, gk::BezierPart& right)
{
    // left and right must be objects other than piece, because piece is still read after they have
    // been written.
    const int32_t n = piece.order;
    for (gk::BezierPart* half : {&left, &right}) {
        half->order = n;
        half->offset = piece.offset;
        half->index = piece.index;
        half->depth = piece.depth + 1;
        half->root_t0 = piece.root_t0;
        half->root_t1 = piece.root_t1;
        half->measured = false;
    }
    // The halves share the middle point: with n = 4 there are 7 points, 0..3 for the left half and
    // 3..6 for the right.
    left.ctrl.assign(both.begin(), both.begin() + n);
    right.ctrl.assign(both.begin() + (n - 1), both.end());
    left.t0 = piece.t0;
    left.t1 = tm;
    right.t0 = tm;
    right.t1 = piece.t1;
}

} // namespace

void gk::split_piece_at(const BezierPart& piece, double split, BezierPart& left, BezierPart& right)
{
    // The split routine writes plain doubles, three to a point, so GkHPoint must lie in memory as
    // three consecutive doubles.
    std::vector<GkHPoint> both(2 * piece.order - 1);
    gk_bezier_split(piece.data(), piece.order, 3, split, &both[0].x);
    // split is local: 0.25 on a range 2..6 cuts at 3. Boxes are not computed here; measure_piece
    // fills them in.
    fill_halves(piece, both, (1 - split) * piece.t0 + split * piece.t1, left, right);
}

bool gk::split_piece(const BezierPart& piece, BezierPart& left, BezierPart& right)
{
    std::vector<GkHPoint> both(2 * piece.order - 1);
    gk_bezier_split_half(piece.data(), piece.order, 3, &both[0].x);
    fill_halves(piece, both, (piece.t0 + piece.t1) / 2, left, right);
    // Boxes are made at once because pair_recursion tests them first. Measuring waits until a half
    // has passed that test.
    return piece_box(left) && piece_box(right);
}

bool gk::span_piece(const GkSplineData* data, int32_t span, double from, double to, BezierPart& out)
{
    const double eps = gk::eps();
    const int32_t k = data->order;
    // Only these spans have a full set of k control points: order 4 with 7 points allows 3..6.
    if (span < k - 1 || span > data->count - 1)
        return false;
    const double ks = data->knots[span];
    const double ke = data->knots[span + 1];
    // Repeated knots make empty spans, which carry no piece. The same holds below for a span that
    // from..to hardly touches.
    if (!(ke - ks > eps))
        return false;
    const double a = std::max(from, ks);
    const double b = std::min(to, ke);
    if (!(b - a > eps))
        return false;
    out.ctrl.resize(k);
    // Span `span` is shaped by the k control points ending at index `span`; for span 3 and order 4
    // these are 0..3.
    gk_spline_span_to_bezier(&data->ctrl[span - k + 1].x, k, data->knots + span - k + 2, 3, out.data());
    std::vector<GkHPoint> cut(k);
    double lo = ks;
    if (a > ks + eps) {
        gk_bezier_right(out.data(), k, 3, (a - ks) / (ke - ks), &cut[0].x);
        out.ctrl = cut;
        lo = a;
    }
    double hi = ke;
    if (b < ke - eps) {
        // After the first cut the piece covers lo..ke, so the second position is relative to lo.
        // For span 0..4 trimmed to 1..3, the right part is taken at 0.25, then the left part at (3
        // - 1) / (4 - 1) = 2/3.
        gk_bezier_left(out.data(), k, 3, (b - lo) / (ke - lo), &cut[0].x);
        out.ctrl = cut;
        hi = b;
    }
    out.order = k;
    out.offset = data->offset;
    // lo and hi are the knots themselves where no cut was made, so a limit within ε of a knot
    // yields exactly the knot value and neighbouring spans agree there.
    out.t0 = lo;
    out.t1 = hi;
    out.index = span;
    out.depth = 0;
    out.root_t0 = lo;
    out.root_t1 = hi;
    out.measured = false;
    return piece_box(out);
}
