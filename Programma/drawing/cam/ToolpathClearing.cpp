// Area clearance of a region: zig-zag parallel lines, or successive offsets
// chained into spirals.
#include "cam/records/Toolpath.h"
#include "core/DoubleRect.h"
#include "core/PointList.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/cam/ToolpathGeometry.h"
#include "drawing/element/Element.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/list/DDKCurves.h"
#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A step-over this small would never leave the region: nothing is made.
constexpr double kMinStep = 1e-7;
// Successive offsets deeper than this are taken for a degenerate region.
constexpr int kMaxOffsetDepth = 10000;
// Retries of a parallel line that meets the curves badly.
constexpr int kMaxLineShifts = 100;

// The kernel's tolerance factor for clearing a region: its size.
double ClearingFactor(CElement& region)
{
    CDoubleRect box;
    region.GetBoundingRect(box);
    const double factor = box.Width() + box.Height();
    return factor > 0 && std::isfinite(factor) ? factor : gk_get_tolerance_factor();
}

// What both clearing builders start with: the stage's start, the values,
// and the kernel's tolerances set for the region's size while the builder
// runs; they are put back however the work ends, so no other drawing feels it.
struct CClearing {
    CClearing(CElement& region, const CToolpath& toolpath, CDDKCurves* list)
        : attachment(StartStage(region, toolpath.m_nId, list, 1, true)), g(toolpath, list), d(g.cutDiameter),
          o(g.allowance + d / 2), step(g.stepOver), tolerances(1e-7, ClearingFactor(region))
    {
    }
    // A step-over this small would never leave the region: nothing is made.
    bool Refused() const { return !attachment || !(step > kMinStep); }

    CElementAttachment* attachment;
    const CToolpathGeometry g;
    const double d, o, step;
    GkToleranceScope tolerances;
};

// Inside the curves by the even-odd rule over the closed ones.
bool InsideCurves(CDDKCurves& curves, double x, double y)
{
    bool inside = false;
    for (CElement* curve : curves) {
        if (curve->IsClosed() &&
            CElement::CurveContainsPoint(static_cast<const GkCurve*>(curve->GetCurve(1)), x, y))
            inside = !inside;
    }
    return inside;
}

struct CSegmentEnds {
    GkPoint start;
    GkPoint end;
};

} // namespace

bool CElement::HatchLines(CDDKCurves& curves, double angle, double spacing, CDDKCurves& out)
{
    if (!(spacing > kMinStep) || curves.GetCount() == 0)
        return false;
    curves.RecalcExtents(false);
    const CDoubleRect box = curves.GetExtents(false);
    const double h = std::max(box.Width(), box.Height());
    if (!(h > 0) || !std::isfinite(h))
        return false;
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double nx = -uy, ny = ux;
    const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    // Beyond this distance from the centre a line misses the extents.
    const double reach = box.Width() / 2 * std::fabs(nx) + box.Height() / 2 * std::fabs(ny);
    const long lines = long(std::ceil(reach / spacing)) + 1;

    std::vector<CSegmentEnds> forward, backward;
    for (int direction : {1, -1}) {
        for (long k = direction > 0 ? 0 : -1; std::labs(k) <= lines; k += direction) {
            double px = cx + double(k) * spacing * nx, py = cy + double(k) * spacing * ny;
            std::vector<GkPoint> hits;
            bool accepted = false;
            for (int attempt = 0; attempt <= kMaxLineShifts && !accepted; ++attempt) {
                if (attempt > 0) {
                    px += 0.005 * spacing;
                    py += 0.005 * spacing;
                }
                const GkPoint far{px + 1.5 * h * ux, py + 1.5 * h * uy};
                CElement line(-1);
                line.SetLine(px - 1.5 * h * ux, py - 1.5 * h * uy, far.x, far.y);
                CPointList points;
                for (CElement* curve : curves)
                    curve->IntersectWith(&line, &points, 0);
                hits.clear();
                for (const auto& p : points) {
                    const GkPoint q{p->x, p->y};
                    if (std::none_of(hits.begin(), hits.end(), [&](const GkPoint& o) {
                            return std::hypot(o.x - q.x, o.y - q.y) < 1e-7;
                        }))
                        hits.push_back(q);
                }
                if (hits.empty())
                    break;
                if (hits.size() % 2 != 0)
                    continue;
                std::sort(hits.begin(), hits.end(), [&](const GkPoint& a, const GkPoint& b) {
                    return std::hypot(a.x - far.x, a.y - far.y) < std::hypot(b.x - far.x, b.y - far.y);
                });
                accepted = true;
                for (size_t i = 0; i + 1 < hits.size() && accepted; i += 2)
                    accepted = InsideCurves(curves, (hits[i].x + hits[i + 1].x) / 2,
                                            (hits[i].y + hits[i + 1].y) / 2);
            }
            if (hits.empty() && std::fabs(double(k) * spacing) > reach)
                break;
            if (!accepted)
                continue;
            std::vector<CSegmentEnds>& side = direction > 0 ? forward : backward;
            for (size_t i = 0; i + 1 < hits.size(); i += 2)
                side.push_back({hits[i], hits[i + 1]});
        }
    }
    // The negative side went in front, nearest the centre last.
    for (auto it = backward.rbegin(); it != backward.rend(); ++it) {
        CElement* segment = out.AddNew();
        segment->SetLine(it->start.x, it->start.y, it->end.x, it->end.y);
    }
    for (const CSegmentEnds& s : forward) {
        CElement* segment = out.AddNew();
        segment->SetLine(s.start.x, s.start.y, s.end.x, s.end.y);
    }
    return true;
}

bool CElement::ToolpathClearLines(const CToolpath& toolpath, CDDKCurves* list)
{
    const CClearing c(*this, toolpath, list);
    if (c.Refused())
        return false;
    const CToolpathGeometry& g = c.g;
    const double d = c.d, o = c.o, step = c.step;

    CDDKCurves inner;
    FineRegionOffset(*this, inner, -(o + step), false);
    RefitGenerated(*this, inner, g.tolerance);
    CDDKCurves segments;
    HatchLines(inner, toolpath.m_dClearParam, step, segments);

    // The segments linked into zig-zags: one forward pass per polyline.
    std::vector<CSegmentEnds> remaining;
    for (CElement* s : segments) {
        CPointListPoint a, b;
        if (s->GetEndPointXY(0, &a) && s->GetEndPointXY(1, &b))
            remaining.push_back({{a.x, a.y}, {b.x, b.y}});
    }
    CDDKCurves* items = c.attachment->GetItems(1, true);
    auto near = [d](const GkPoint& a, const GkPoint& b) { return std::hypot(a.x - b.x, a.y - b.y) < d; };
    while (!remaining.empty()) {
        std::vector<GkPoint> path{remaining.front().start, remaining.front().end};
        remaining.erase(remaining.begin());
        for (size_t i = 0; i < remaining.size();) {
            const CSegmentEnds s = remaining[i];
            bool linked = true;
            if (near(s.start, path.front())) {
                std::reverse(path.begin(), path.end());
                path.insert(path.end(), {s.start, s.end});
            } else if (near(s.end, path.back())) {
                path.insert(path.end(), {s.end, s.start});
            } else if (near(s.end, path.front())) {
                std::reverse(path.begin(), path.end());
                path.insert(path.end(), {s.end, s.start});
            } else if (near(s.start, path.back())) {
                path.insert(path.end(), {s.start, s.end});
            } else {
                linked = false;
            }
            if (linked)
                remaining.erase(remaining.begin() + long(i));
            else
                ++i;
        }
        CElement* zigzag = items->AddNew();
        zigzag->MakePolyline(path.front().x, path.front().y);
        for (size_t i = 1; i < path.size(); ++i)
            zigzag->AddVertex(path[i].x, path[i].y);
        zigzag->SetLayer(int16_t(-g.id));
    }

    // The contour pass along the region at the allowance.
    CDDKCurves contour;
    FineRegionOffset(*this, contour, -o, false);
    RefitGenerated(*this, contour, g.tolerance);
    for (CElement* loop : contour)
        AddItemCopy(*items, *loop, g.id);
    return true;
}

bool CElement::ToolpathClearOffsets(const CToolpath& toolpath, CDDKCurves* list)
{
    const CClearing c(*this, toolpath, list);
    if (c.Refused())
        return false;
    const double d = c.d, o = c.o, step = c.step;

    // Successive offsets, depth first: each region's loops, then the
    // regions its own offset leaves. The loops keep the offset's starts.
    std::vector<std::unique_ptr<CElement>> loops;
    struct Level {
        std::unique_ptr<CDDKCurves> regions;
        int next = 0;
    };
    std::vector<Level> stack;
    auto offsetOf = [&](CElement& region, double distance) {
        auto result = std::make_unique<CDDKCurves>();
        FineRegionOffset(region, *result, -distance, true);
        stack.push_back({std::move(result), 0});
    };
    offsetOf(*this, o);
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next >= level.regions->GetCount()) {
            stack.pop_back();
            continue;
        }
        CElement* region = level.regions->GetAt(level.next++);
        if (region->GetKind() != ELEM_REGION)
            continue;
        for (int b = -1; b < region->GetRegionBoundaryCount(); ++b) {
            CElement* boundary = b < 0 ? region : region->GetRegionBoundary(b);
            auto loop = std::make_unique<CElement>(-1);
            if (boundary && boundary->GetCurve(1)) {
                loop->SetPolylineCurve(gk_curve_copy(boundary->GetCurve(1)), true);
                loops.push_back(std::move(loop));
            }
        }
        if (int(stack.size()) < kMaxOffsetDepth)
            offsetOf(*region, step);
    }

    // The loops chained: each chain goes on with the loop starting nearest
    // its end, while that is nearer than the cutting width.
    CDDKCurves* items = c.attachment->GetItems(1, true);
    std::vector<bool> used(loops.size(), false);
    for (size_t first = 0; first < loops.size(); ++first) {
        if (used[first])
            continue;
        used[first] = true;
        CElement* chain = AddItemCopy(*items, *loops[first], c.g.id);
        for (;;) {
            CPointListPoint end;
            if (!chain->GetEndPointXY(1, &end))
                break;
            size_t nearest = loops.size();
            double best = 0.0;
            for (size_t i = 0; i < loops.size(); ++i) {
                CPointListPoint start;
                if (used[i] || !loops[i]->GetEndPointXY(0, &start))
                    continue;
                const double distance = std::hypot(start.x - end.x, start.y - end.y);
                if (nearest == loops.size() || distance < best) {
                    nearest = i;
                    best = distance;
                }
            }
            if (nearest == loops.size() || !(best < d))
                break;
            CPointListPoint start;
            loops[nearest]->GetEndPointXY(0, &start);
            chain->AddVertex(start.x, start.y);
            AppendCurveToPolyline(loops[nearest]->GetCurve(1), chain->GetCurve(1));
            chain->MainCurveEdited();
            used[nearest] = true;
        }
    }
    return true;
}
