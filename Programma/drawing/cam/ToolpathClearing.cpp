// Area clearance of a region: zig-zag parallel lines, or successive offsets
// chained into spirals.
#include "cam/records/Toolpath.h"
#include "core/DoubleRect.h"
#include "core/PointList.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/cam/NearTree.h"
#include "drawing/cam/ToolpathGeometry.h"
#include "drawing/element/Element.h"
#include "drawing/element/EntityOps.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/list/DDKCurves.h"
#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

namespace {

// A step-over this small would never leave the region: nothing is made.
constexpr double kMinStep = 1e-7;
// Successive offsets deeper than this are taken for a region that never
// shrinks away; the toolpaths let through make fewer rings
// (CToolpath::kMaxStageWork).
constexpr int kMaxOffsetDepth = 100000;
// Retries of a parallel line that meets the curves badly.
constexpr int kMaxLineShifts = 100;
// Lines one hatch may draw: the toolpaths' work check refuses far sooner;
// this keeps any caller's count a number that loops end on.
constexpr double kMaxHatchLines = 1e7;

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

// The curves cut into short pieces, each with the stretch across the hatch
// lines its box covers: a line meets only the pieces across its way, and an
// inside test crosses its ray with the pieces beside it only.
class CHatchPieces
{
public:
    CHatchPieces(CDDKCurves& curves, const GkPoint& normal, const GkPoint& centre)
        : m_normal(normal), m_centre(centre), m_closed(gk_list_new())
    {
        for (CElement* element : curves) {
            const GkCurve* curve = element->GetCurve(0);
            if (!curve)
                continue;
            const bool closed = element->IsClosed();
            std::vector<GkVertex> v;
            const bool whole = curve->type == GK_TYPE_POLYLINE && PolylineVertices(curve, v) &&
                               curve->start.t == 0 && curve->end.t == double(v.size() - 1);
            if (!whole || v.size() <= size_t(kPieceSegments) + 1) {
                Add(curve, nullptr, closed);
                continue;
            }
            for (size_t first = 0; first + 1 < v.size(); first += kPieceSegments) {
                std::vector<GkVertex> part(v.begin() + long(first),
                                           v.begin() + long(std::min(first + kPieceSegments, v.size() - 1)) +
                                               1);
                part.back().bulge = 0.0;
                if (GkCurve* piece = PolylineFromVertices(part))
                    Add(piece, piece, closed);
            }
        }
    }
    ~CHatchPieces()
    {
        gk_list_free(m_closed);
        for (GkCurve* owned : m_owned)
            gk_curve_free(owned);
    }
    CHatchPieces(const CHatchPieces&) = delete;
    CHatchPieces& operator=(const CHatchPieces&) = delete;

    // Where the line through p along the hatch direction crosses the curves.
    void Intersect(CElement& line, const GkPoint& p, CPointList& points) const
    {
        const double at = Across(p), margin = 1e-9 * (std::fabs(at) + 1);
        for (const Piece& piece : m_pieces) {
            if (piece.lo - margin <= at && at <= piece.hi + margin)
                IntersectCurves(piece.curve, line.GetCurve(0), &points, 0);
        }
    }
    // Inside by the even-odd rule over the closed curves; on one counts as inside it.
    bool Inside(double x, double y) const
    {
        const GkPoint q{x, y};
        return m_closed && gk_curves_point_inside(m_closed, &q) != GK_POINT_OUTSIDE;
    }

private:
    static constexpr int kPieceSegments = 32;
    struct Piece {
        const GkCurve* curve;
        double lo, hi;
    };

    double Across(const GkPoint& p) const
    {
        return (p.x - m_centre.x) * m_normal.x + (p.y - m_centre.y) * m_normal.y;
    }
    void Add(const GkCurve* curve, GkCurve* owned, bool closed)
    {
        if (owned)
            m_owned.push_back(owned);
        Piece piece{curve, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
        for (const GkPoint& corner :
             {curve->box.min, curve->box.max, GkPoint{curve->box.min.x, curve->box.max.y},
              GkPoint{curve->box.max.x, curve->box.min.y}}) {
            piece.lo = std::min(piece.lo, Across(corner));
            piece.hi = std::max(piece.hi, Across(corner));
        }
        m_pieces.push_back(piece);
        if (closed && m_closed)
            gk_list_append(m_closed, const_cast<GkCurve*>(curve));
    }

    GkPoint m_normal, m_centre;
    std::vector<Piece> m_pieces;
    std::vector<GkCurve*> m_owned;
    GkList* m_closed;
};

struct CSegmentEnds {
    GkPoint start;
    GkPoint end;
};

// A zig-zag being linked: points added at its back, and turned round in
// constant time.
class CZigzag
{
public:
    explicit CZigzag(const CSegmentEnds& first) : m_points{first.start, first.end} {}
    const GkPoint& Front() const { return m_turned ? m_points.back() : m_points.front(); }
    const GkPoint& Back() const { return m_turned ? m_points.front() : m_points.back(); }
    void TurnRound() { m_turned = !m_turned; }
    void Add(const GkPoint& a, const GkPoint& b)
    {
        for (const GkPoint& p : {a, b}) {
            if (m_turned)
                m_points.push_front(p);
            else
                m_points.push_back(p);
        }
    }
    // The points from the front.
    std::vector<GkPoint> Points() const
    {
        return m_turned ? std::vector<GkPoint>(m_points.rbegin(), m_points.rend())
                        : std::vector<GkPoint>(m_points.begin(), m_points.end());
    }

private:
    std::deque<GkPoint> m_points;
    bool m_turned = false;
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
    if (!(reach / spacing < kMaxHatchLines))
        return false;
    const long lines = long(std::ceil(reach / spacing)) + 1;
    const CHatchPieces pieces(curves, {nx, ny}, {cx, cy});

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
                pieces.Intersect(line, {px, py}, points);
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
                    accepted =
                        pieces.Inside((hits[i].x + hits[i + 1].x) / 2, (hits[i].y + hits[i + 1].y) / 2);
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

    // The segments linked into zig-zags: one forward pass per polyline, each
    // taking in turn the next segment with an end nearer than the cutting
    // width to either end of the zig-zag so far. The ends are found again
    // through a tree, not by walking all the segments left.
    std::vector<CSegmentEnds> ends;
    std::vector<CNearTree::Item> points;
    for (CElement* s : segments) {
        CPointListPoint a, b;
        if (s->GetEndPointXY(0, &a) && s->GetEndPointXY(1, &b)) {
            ends.push_back({{a.x, a.y}, {b.x, b.y}});
            points.push_back({{a.x, a.y}, 0.0});
            points.push_back({{b.x, b.y}, 0.0});
        }
    }
    CNearTree tree(std::move(points));
    auto take = [&tree](size_t i) {
        tree.Remove(int(2 * i));
        tree.Remove(int(2 * i + 1));
    };
    CDDKCurves* items = c.attachment->GetItems(1, true);
    auto near = [d](const GkPoint& a, const GkPoint& b) { return std::hypot(a.x - b.x, a.y - b.y) < d; };
    for (size_t first = 0; first < ends.size(); ++first) {
        if (!tree.Contains(int(2 * first)))
            continue;
        take(first);
        CZigzag path(ends[first]);
        for (int at = int(2 * first + 1);;) {
            const int a = tree.FirstWithin(path.Front(), d, at), b = tree.FirstWithin(path.Back(), d, at);
            if (a < 0 && b < 0)
                break;
            const size_t i = size_t(a < 0 ? b : b < 0 ? a : std::min(a, b)) / 2;
            const CSegmentEnds s = ends[i];
            if (near(s.start, path.Front())) {
                path.TurnRound();
                path.Add(s.start, s.end);
            } else if (near(s.end, path.Back())) {
                path.Add(s.end, s.start);
            } else if (near(s.end, path.Front())) {
                path.TurnRound();
                path.Add(s.end, s.start);
            } else {
                path.Add(s.start, s.end);
            }
            take(i);
            at = int(2 * i + 1);
        }
        const std::vector<GkPoint> vertices = path.Points();
        CElement* zigzag = items->AddNew();
        zigzag->MakePolyline(vertices.front().x, vertices.front().y);
        for (size_t i = 1; i < vertices.size(); ++i)
            zigzag->AddVertex(vertices[i].x, vertices[i].y);
        zigzag->SetLayer(CElementAttachment::TagOf(g.id));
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
    // its end, while that is nearer than the cutting width; the starts are
    // found again through a tree. The chain's box is made once it is whole.
    std::vector<CNearTree::Item> starts(loops.size(), {{NAN, NAN}, 0.0});
    for (size_t i = 0; i < loops.size(); ++i) {
        CPointListPoint start;
        if (loops[i]->GetEndPointXY(0, &start))
            starts[i].centre = {start.x, start.y};
    }
    CNearTree tree(starts);
    CDDKCurves* items = c.attachment->GetItems(1, true);
    for (size_t first = 0; first < loops.size(); ++first) {
        if (!tree.Contains(int(first)))
            continue;
        tree.Remove(int(first));
        CElement* chain = AddItemCopy(*items, *loops[first], c.g.id);
        for (CPointListPoint end; chain->GetEndPointXY(1, &end);) {
            const GkPoint at{end.x, end.y};
            const int next = tree.Nearest(at, d, [&](int i) {
                return std::hypot(starts[size_t(i)].centre.x - at.x, starts[size_t(i)].centre.y - at.y);
            });
            if (next < 0)
                break;
            tree.Remove(next);
            chain->AddVertex(starts[size_t(next)].centre.x, starts[size_t(next)].centre.y);
            AppendCurveToPolyline(loops[size_t(next)]->GetCurve(1), chain->GetCurve(1));
        }
        chain->MainCurveEdited();
    }
    return true;
}
