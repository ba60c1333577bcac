// Joints between consecutive edges of a loop offset to the right: convex
// where the path turns left (the offsets leave a gap for a corner), concave
// where it turns right (the offsets overlap and are cut later), tangent otherwise.

#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkVector.h"
#include "kernel/offset/GkOffset.h"
#include "kernel/offset/GkOffsetPlan.h"
#include "kernel/offset/GkOffsetStages.h"
#include "kernel/regions/GkLoop.h"

#include <cmath>
#include <cstdio>

// Decides how two consecutive edges meet, from the unit tangents where they join and, when those
// do not settle it, from the curvatures there. gk::joint_classify does the work: it offers the
// pair to the trace dump, then answers Tangent if either edge is a corner, or else asks classify.
// gk_edge_joint_classify wraps it and stores the answer in the first edge. The trace stream is the
// one state shared here; while it is null nothing is printed.
FILE* gk::detail::g_offset_trace = nullptr;

using gk::detail::g_offset_trace;

namespace {

// Keeps the figures behind the verdict for the dump. The starting code and reason are also the
// answer when a tangent cannot be had.
struct Classification {
    int32_t code = GK_JOINT_TANGENT;
    int32_t reason = 11;
    GkPoint t1{0, 0};
    GkPoint t2{0, 0};
    double s = 0;
    double c = 0;
    // -99 marks values never worked out because the tangents sufficed; a curvature that was asked
    // for but not found is stored as 0.
    double k1 = -99;
    double k2 = -99;
    int32_t c1 = -99;
    int32_t c2 = -99;
};

// Curvature at the edge's end (at_end) or start, signed along the edge.
bool edge_curvature(const GkEdge* edge, bool at_end, double* k)
{
    // On a reversed edge the path ends at the curve's start: at_end true with direction -1
    // compares true with false, so start is read.
    const bool curve_end = at_end == (edge->direction >= 0);
    GkCurveParam p = curve_end ? edge->curve->end : edge->curve->start;
    if (!gk_curve_curvature_at(edge->curve, &p, k))
        return false;
    // Walked backwards, a curve bends the other way: 0.5 along the curve is -0.5 along the edge.
    if (edge->direction < 0)
        *k = -*k;
    return true;
}

int32_t sign_of(double k)
{
    // Curvatures within δ count as straight, so rounding noise cannot choose a side.
    if (std::fabs(k) <= gk::delta())
        return 0;
    return k > 0 ? 1 : -1;
}

// The rules without the corner shortcut.
Classification classify(const GkEdge* a, const GkEdge* b)
{
    Classification r;
    GkPoint ta;
    GkPoint tb;
    if (!gk_edge_end_tangent(a, &ta) || !gk_edge_start_tangent(b, &tb) || !gk_vector_unit(&ta, &r.t1) ||
        !gk_vector_unit(&tb, &r.t2))
        return r;
    // Sine and cosine of the turn, which holds only for unit tangents: (1, 0) to (0, 1) gives s =
    // 1, c = 0.
    r.s = r.t1.x * r.t2.y - r.t1.y * r.t2.x;
    r.c = r.t1.x * r.t2.x + r.t1.y * r.t2.y;
    if (gk::joint_by_tangents(r.s, r.c, &r.code, &r.reason))
        return r;
    // The path doubles back: the curvatures on either side decide.
    double k1 = 0;
    double k2 = 0;
    const bool have1 = edge_curvature(a, true, &k1);
    const bool have2 = edge_curvature(b, false, &k2);
    r.k1 = have1 ? k1 : 0;
    r.k2 = have2 ? k2 : 0;
    r.c1 = sign_of(r.k1);
    r.c2 = sign_of(r.k2);
    // With opposite signs the stronger bend decides: k1 = -0.5, k2 = 0.2 is convex, k1 = -0.2, k2
    // = 0.5 concave. Equal strengths are convex in either order, hence >= here and > in the other
    // branch.
    if (r.c1 == -1) {
        if (r.c2 == -1 || r.c2 == 0) {
            r.code = GK_JOINT_CONVEX;
            r.reason = 7;
        } else if (std::fabs(r.k1) >= std::fabs(r.k2)) {
            r.code = GK_JOINT_CONVEX;
            r.reason = 9;
        } else {
            r.code = GK_JOINT_CONCAVE;
            r.reason = 8;
        }
    } else {
        // c1 is 0 or 1 here, so two straight edges folded back are concave. A straight first edge
        // before c2 = -1 comes out convex, as |k1| is within δ and |k2| above it.
        if (r.c2 == 1 || r.c2 == 0) {
            r.code = GK_JOINT_CONCAVE;
            r.reason = 4;
        } else if (std::fabs(r.k1) > std::fabs(r.k2)) {
            r.code = GK_JOINT_CONCAVE;
            r.reason = 5;
        } else {
            r.code = GK_JOINT_CONVEX;
            r.reason = 6;
        }
    }
    return r;
}

} // namespace

// The numbers inside the texts are not the codes: code 7 reads "reason 3". Codes 4 to 9 come from
// the curvature rules in classify.
const char* gk_convexity_reason_text(int32_t reason)
{
    switch (reason) {
    case 1:
        return "Tangent because edges are zero arcs";
    case 2:
        return "Edges are clearly convex";
    case 3:
        return "Edges are convex for reason 0";
    case 4:
        return "Edges are concave for reason 1";
    case 5:
        return "Edges are concave for reason 2";
    case 6:
        return "Edges are convex for reason 2";
    case 7:
        return "Edges are convex for reason 3";
    case 8:
        return "Edges are concave for reason 4";
    case 9:
        return "Edges are convex for reason 4";
    case 10:
        return "Edges are clearly concave";
    case 11:
        return "Edges are clearly tangent";
    default:
        return "Unknown reason";
    }
}

const char* gk_convexity_name(int32_t code)
{
    switch (code) {
    case GK_JOINT_CONVEX:
        return "Convex";
    case GK_JOINT_TANGENT:
        return "Tangent";
    case GK_JOINT_CONCAVE:
        return "Concave";
    default:
        return "Unknown convexity";
    }
}

// The stream is neither copied nor closed, so it must stay open until another, or null, is set.
void gk_offset_set_trace(FILE* stream)
{
    g_offset_trace = stream;
}

void gk_edge_convexity_dump(const GkEdge* a, const GkEdge* b)
{
    if (!g_offset_trace || !a || !b)
        return;
    // Classified afresh just for the trace, so an untraced joint costs no extra work.
    const Classification r = classify(a, b);
    GkPoint p0{0, 0};
    GkPoint p1{0, 0};
    gk_edge_start_point(a, &p0);
    gk_edge_end_point(a, &p1);
    std::fprintf(g_offset_trace, "\n\n");
    std::fprintf(g_offset_trace, "edge1: %8lx edge2: %8lx\n",
                 static_cast<unsigned long>(reinterpret_cast<uintptr_t>(a)),
                 static_cast<unsigned long>(reinterpret_cast<uintptr_t>(b)));
    std::fprintf(g_offset_trace, "p0: %.15lf %.15lf p1: %.15lf %.15lf\n", p0.x, p0.y, p1.x, p1.y);
    std::fprintf(g_offset_trace, "ttan1: %.15lf %.15lf\n", r.t1.x, r.t1.y);
    std::fprintf(g_offset_trace, "ttan2: %.15lf %.15lf\n", r.t2.x, r.t2.y);
    std::fprintf(g_offset_trace, "s: %.15lf c: %.15lf zero: %lf\n", r.s, r.c, kGkJointAngle);
    std::fprintf(g_offset_trace, "k1: %.15lf k2: %.15lf\n", r.k1, r.k2);
    std::fprintf(g_offset_trace, "c1: %d c2: %d\n", r.c1, r.c2);
    std::fprintf(g_offset_trace, "convexity: %s\n", gk_convexity_name(r.code));
    std::fprintf(g_offset_trace, "reason: %s\n", gk_convexity_reason_text(r.reason));
}

// Null edges or missing curves return before the store, leaving end_joint, t1 and t2 as they were.
int32_t gk_edge_joint_classify(GkEdge* a, const GkEdge* b, GkPoint* t1, GkPoint* t2)
{
    if (!a || !b || !a->curve || !b->curve)
        return GK_JOINT_TANGENT;
    a->end_joint = gk::joint_classify(a, b, t1, t2);
    return a->end_joint;
}

int32_t gk::joint_classify(const GkEdge* a, const GkEdge* b, GkPoint* t1, GkPoint* t2)
{
    if (!a || !b || !a->curve || !b->curve)
        return GK_JOINT_TANGENT;
    // Comes before the corner test, so next to a corner the trace shows what classify finds while
    // the caller gets Tangent.
    gk_edge_convexity_dump(a, b);
    int32_t code = GK_JOINT_TANGENT;
    Classification r;
    if (a->curve->type == GK_TYPE_CORNER || b->curve->type == GK_TYPE_CORNER) {
        // Tangents of the neighbours still serve a caller that inserts corners.
        GkPoint ta;
        GkPoint tb;
        if (gk_edge_end_tangent(a, &ta))
            gk_vector_unit(&ta, &r.t1);
        if (gk_edge_start_tangent(b, &tb))
            gk_vector_unit(&tb, &r.t2);
    } else {
        r = classify(a, b);
        code = r.code;
    }
    if (t1)
        *t1 = r.t1;
    if (t2)
        *t2 = r.t2;
    return code;
}
