// The path of a spar along the stations: its custom path, the curves through
// the formers that force it, and its slopes at each former.
#include "fuselage/former/ElementPoints.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/Spar.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

using formergeometry::BoxOf;
using formergeometry::EndOf;

namespace {

constexpr double kPi = std::numbers::pi;
// A chord steeper than this on one side of a former does not tilt its section.
constexpr double kSteepSlope = 1.0471975511965976;

bool Spline(CElement& out, CPointList points)
{
    // A call that succeeds but leaves another kind of element counts as a failure, so callers can
    // rely on having a spline.
    return out.SetSplineThroughPoints(&points) && out.GetKind() == ELEM_SPLINE;
}

// The spline's tangent angle at its point nearest to (x, y).
bool TangentNear(CElement& spline, double x, double y, double* angle)
{
    double fx, fy;
    return spline.NearestPoint(x, y, &fx, &fy, angle);
}

} // namespace

// Returns 1 only when both curves came out as splines. On 0 the elements are not to be used: top
// may already be built when side fails, and side is not tried when top fails.
int CSpar::BuildCustomPath(COrdinataList& formers, CElement& top, CElement& side)
{
    const int count = formers.GetCount();
    if (IndOrdinataFrom < 0 || IndOrdinataTo < 0 || IndOrdinataFrom >= count || IndOrdinataTo >= count)
        return 0;
    // Clipping comes first so that no custom point lies outside the two end stations added below.
    // It changes the spar's own lists, not copies.
    ClipCustomPaths(formers);
    const COrdinata& a = *formers.GetAt(IndOrdinataFrom);
    const COrdinata& b = *formers.GetAt(IndOrdinataTo);
    CPointList lateral, vertical;
    // In both lists the first coordinate is the station; the second is the PosXMM value for the
    // top curve and the PosYMM value for the side curve.
    lateral.AddPoint(a.m_XMM, PosXMM_From, 1);
    lateral.Copy(CustomPathPointsTopMM, true);
    lateral.AddPoint(b.m_XMM, PosXMM_To, 1);
    vertical.AddPoint(a.m_XMM, PosYMM_From, 1);
    vertical.Copy(CustomPathPointsSideMM, true);
    vertical.AddPoint(b.m_XMM, PosYMM_To, 1);
    return Spline(top, lateral) && Spline(side, vertical) ? 1 : 0;
}

void CSpar::BuildPathCurve(CElement& out, const CPointList& points, double x0, double x1)
{
    if (Spline(out, points)) {
        // Lengthened along its end tangents until it spans the stations.
        CPointList extended(points);
        const CDoubleRect box = BoxOf(out);
        double angle = 0;
        bool changed = false;
        // End 0 is taken for the left end, so the points must run by rising station.
        if (box.left > x0 + 1e-7 && out.GetEndTangentAngle(0, &angle)) {
            const CPointListPoint s = EndOf(out, 0);
            // Twice the gap, so that the added point still reaches x0 with a tangent of up to 60
            // degrees, whose cosine is 0.5. With the box starting at 30 and x0 at 10, the point
            // lies 40 back along the tangent; the added half turn makes it point backwards.
            const double d = 2 * std::fabs(box.left - x0);
            extended.InsertPoint(0, s.x + d * std::cos(angle + kPi), s.y + d * std::sin(angle + kPi), 1);
            changed = true;
        }
        if (box.right < x1 - 1e-7 && out.GetEndTangentAngle(1, &angle)) {
            const CPointListPoint e = EndOf(out, 1);
            const double d = 2 * std::fabs(x1 - box.right);
            extended.AddPoint(e.x + d * std::cos(angle), e.y + d * std::sin(angle), 1);
            changed = true;
        }
        // The first spline is enough when it already spans the stations. If the lengthened one
        // fails, the level line below replaces it.
        if (!changed || Spline(out, extended))
            return;
    }
    // Fallback: a level line over the whole range at the first point's height, or at 0 without
    // points.
    const double y = points.empty() ? 0.0 : points[0]->y;
    out.MakeSegment(CPointListPoint(x0, y), CPointListPoint(x1, y), ELEM_LINE);
}

// Sets each former's slopes in radians, index 0 lateral and 1 vertical, from the notch centres,
// which must be up to date. Chords between neighbours give a first value, and a spline through all
// centres then refines it. An invalid range leaves the old angles.
void CSpar::ComputeSlopes(COrdinataList& formers)
{
    const int first = IndOrdinataFrom, last = IndOrdinataTo;
    if (first < 0 || last < first || last >= formers.GetCount())
        return;
    // A lone former has neither neighbour, and the loop below would follow a null pointer for it.
    if (first == last) {
        COrdinata& f = *formers.GetAt(first);
        f.m_SparObliqueAngle[0] = f.m_SparObliqueAngle[1] = 0.0;
        return;
    }
    // Per former: whether the 60 degree rule replaced a chord (lateral, vertical).
    std::vector<std::array<bool, 2>> steep(size_t(last - first + 1), {false, false});
    auto chord = [](const COrdinata& from, const COrdinata& to, int k) {
        const double ds = to.m_XMM - from.m_XMM;
        const double dv = k == 0 ? to.m_SparNotchCentre.x - from.m_SparNotchCentre.x
                                 : to.m_SparNotchCentre.y - from.m_SparNotchCentre.y;
        // Formers at one station count as level; atan2 would give a right angle for them.
        return std::fabs(ds) > 1e-7 ? std::atan2(dv, ds) : 0.0;
    };
    for (int i = first; i <= last; ++i) {
        COrdinata& f = *formers.GetAt(i);
        const COrdinata* p = i > first ? formers.GetAt(i - 1) : nullptr;
        const COrdinata* n = i < last ? formers.GetAt(i + 1) : nullptr;
        for (int k = 0; k < 2; ++k) {
            if (!p || !n) {
                f.m_SparObliqueAngle[k] = p ? chord(*p, f, k) : chord(f, *n, k);
                continue;
            }
            double before = chord(*p, f, k), after = chord(f, *n, k);
            // When just one side is steep, the gentler chord stands for both: 70 degrees before
            // and 10 after give 10. Two steep chords are blended like any others.
            if (std::fabs(before) > kSteepSlope && std::fabs(after) < kSteepSlope) {
                before = after;
                steep[size_t(i - first)][size_t(k)] = true;
            } else if (std::fabs(after) > kSteepSlope && std::fabs(before) < kSteepSlope) {
                after = before;
                steep[size_t(i - first)][size_t(k)] = true;
            }
            const double span = n->m_XMM - p->m_XMM;
            // The chord to the nearer neighbour weighs more. With stations 0, 100 and 400, t is
            // 0.25, so chords of 0 and 20 degrees give 5. Neighbours at one station share equally.
            const double t = span > 1e-7 ? (f.m_XMM - p->m_XMM) / span : 0.5;
            f.m_SparObliqueAngle[k] = before + t * (after - before);
        }
    }
    // Where the path is smooth, the slopes follow splines through all formers.
    for (int k = 0; k < 2; ++k) {
        CPointList points;
        for (int i = first; i <= last; ++i) {
            const COrdinata& f = *formers.GetAt(i);
            points.AddPoint(f.m_XMM, k == 0 ? f.m_SparNotchCentre.x : f.m_SparNotchCentre.y, 1);
        }
        CElement spline;
        // Without a spline the chord angles stay.
        if (!Spline(spline, points))
            continue;
        for (int i = first; i <= last; ++i) {
            COrdinata& f = *formers.GetAt(i);
            double angle = 0;
            const double value = k == 0 ? f.m_SparNotchCentre.x : f.m_SparNotchCentre.y;
            // A former under the 60 degree rule keeps its chord angle, since the spline would
            // bring the steep side back in.
            if (!steep[size_t(i - first)][size_t(k)] && TangentNear(spline, f.m_XMM, value, &angle))
                f.m_SparObliqueAngle[k] = angle;
        }
    }
}
