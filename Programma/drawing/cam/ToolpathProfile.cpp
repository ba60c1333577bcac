// Profiling on a region: the tool-centre path around its outlines (stage 1),
// the path split at the bridges (stage 2) and the plunge points (stage 3).
#include "cam/records/Toolpath.h"
#include "core/ProgramContext.h"
#include "drawing/cam/CamUnits.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/cam/PathIndex.h"
#include "drawing/cam/ToolpathGeometry.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// Opposite turning senses: |a - b| > |a + b| for the two signed areas.
bool OppositeSense(CElement& a, CElement& b)
{
    const double sa = CurveSignedArea(&a, a.GetCurve(1), false);
    const double sb = CurveSignedArea(&b, b.GetCurve(1), false);
    return std::fabs(sa - sb) > std::fabs(sa + sb);
}

// The vertex of the curve nearest to p, and its distance.
bool NearestVertex(CElement& curve, double x, double y, CPointListPoint* vertex, double* distance)
{
    int index;
    if (!curve.FindNearestVertex(x, y, vertex, &index))
        return false;
    *distance = std::hypot(vertex->x - x, vertex->y - y);
    return true;
}

// Orders snapped bridges against a piece id.
struct CompareBridgePiece {
    bool operator()(const CBridge* bridge, int32_t id) const { return bridge->m_nPieceId < id; }
    bool operator()(int32_t id, const CBridge* bridge) const { return id < bridge->m_nPieceId; }
};

// Every bridge onto the nearest stage-1 piece of the toolpath within the
// allowance, the tool's radius and twice the tolerance.
void SnapBridges(CElement& element, CBridgeList& bridges, const CToolpathGeometry& g)
{
    bridges.ClearMarks();
    bridges.SnapAllToCurve(&element, g.allowance + g.cutDiameter / 2 + 2 * g.tolerance, g.id);
}

} // namespace

void CElement::ChooseToolpathStarts(CDDKCurves& offsets, double threshold)
{
    offsets.SortClosedByArea(1);
    const int n = offsets.GetCount();
    CPointListPoint regionStart;
    if (n == 0 || !GetEndPointXY(0, &regionStart, GetCurve(1)))
        return;
    // The outer curve (the largest, last) starts near the region's start.
    CElement* outer = offsets.GetAt(n - 1);
    CPointListPoint start, vertex;
    double distance;
    if (outer->GetEndPointXY(0, &start)) {
        const double current = std::hypot(start.x - regionStart.x, start.y - regionStart.y);
        if (current > threshold && NearestVertex(*outer, regionStart.x, regionStart.y, &vertex, &distance) &&
            distance < current)
            outer->RestartAtPoint(vertex.x, vertex.y);
    }
    // Each hole's path starts at the vertex of the other curves nearest the hole's start.
    for (int h = 0; h < GetRegionBoundaryCount(); ++h) {
        CElement* hole = GetRegionBoundary(h);
        CPointListPoint holeStart;
        if (!hole || !hole->GetEndPointXY(0, &holeStart))
            continue;
        double best = (threshold + 1) * 10;
        CElement* nearest = nullptr;
        CPointListPoint nearestVertex;
        for (int i = 0; i + 1 < n; ++i) {
            if (NearestVertex(*offsets.GetAt(i), holeStart.x, holeStart.y, &vertex, &distance) &&
                distance < best) {
                best = distance;
                nearest = offsets.GetAt(i);
                nearestVertex = vertex;
            }
        }
        if (nearest && best < threshold)
            nearest->RestartAtPoint(nearestVertex.x, nearestVertex.y);
    }
}

bool CElement::ToolpathProfileStage1(const CToolpath& toolpath, CDDKCurves* list)
{
    CElementAttachment* attachment = StartStage(*this, toolpath.m_nId, list, 1, true);
    if (!attachment)
        return false;
    const CToolpathGeometry g(toolpath, list);
    const double r = g.tolerance;
    const double o =
        MmToDrawingUnits(toolpath.m_dAllowance + 0.1 * ProgramContext().GeometricTolerance, g.inches) +
        g.cutDiameter / 2;
    const double t = o + 2 * r;

    CDDKCurves offsets;
    FineRegionOffset(*this, offsets, o, false);
    RefitGenerated(*this, offsets, r);
    ChooseToolpathStarts(offsets, 2 * t + 1e-7);

    // Each path keeps the turning sense of the boundary it came from.
    const int n = offsets.GetCount();
    if (n > 0 && OppositeSense(*offsets.GetAt(n - 1), *this))
        offsets.GetAt(n - 1)->ReversePoints();
    const int holes = GetRegionBoundaryCount();
    if (holes > 0 && n == holes + 1) {
        for (int i = 0; i < holes; ++i) {
            if (CElement* hole = GetRegionBoundary(i); hole && OppositeSense(*offsets.GetAt(i), *hole))
                offsets.GetAt(i)->ReversePoints();
        }
    }
    CDDKCurves* items = attachment->GetItems(1, true);
    for (int i = 0; i < n; ++i)
        AddItemCopy(*items, *offsets.GetAt(i), g.id)->SetColor(int16_t(std::min(i, 32767)));
    return true;
}

bool CElement::ToolpathProfileStage2(const CToolpath& toolpath, CDDKCurves* list)
{
    CElementAttachment* attachment = GetAttachment();
    if (!attachment || attachment->bridges.empty() || !StartStage(*this, toolpath.m_nId, list, 2, true))
        return false;
    const CToolpathGeometry g(toolpath, list);
    const double r = g.tolerance, s = g.cutDiameter / 2;
    CBridgeList& bridges = attachment->bridges;
    SnapBridges(*this, bridges, g);

    CDDKCurves* out = attachment->GetItems(2, true);
    // The snapped bridges by piece, each piece's in ascending parameter and
    // the first of equals first: the order TakeNextOnCurve gives them in,
    // sorted once rather than searched for at every bridge.
    std::vector<CBridge*> snapped;
    for (auto& bridge : bridges) {
        if (bridge->m_bSnapped)
            snapped.push_back(bridge.get());
    }
    std::stable_sort(snapped.begin(), snapped.end(), [](const CBridge* a, const CBridge* b) {
        return a->m_nPieceId != b->m_nPieceId ? a->m_nPieceId < b->m_nPieceId : a->m_dParam < b->m_dParam;
    });
    for (CElement* piece : attachment->ItemsOf(1, g.id)) {
        GkCurve* curve = piece->GetCurve(1);
        if (!curve)
            continue;
        const auto [first, last] =
            std::equal_range(snapped.begin(), snapped.end(), piece->GetId(), CompareBridgePiece());
        if (first == last) {
            AddItemCopy(*out, *piece, g.id);
            continue;
        }
        // Each bridge's place as the path length from the piece's start.
        const CPathLengths path(curve);
        std::vector<std::pair<double, const CBridge*>> along;
        for (auto it = first; it != last; ++it) {
            (*it)->m_bUsed = 1;
            along.emplace_back(path.LengthAt(GkCurveParam{(*it)->m_dParam, (*it)->m_nSegment}), *it);
        }
        // The gaps between consecutive bridges, each end kept half its
        // bridge's length plus the tool's radius away from the bridge; on an
        // open piece also from its start to the first and from the last to
        // its end, on a closed one the gap from the last bridge runs over the
        // start to the first (with a single bridge, from the bridge round to
        // itself).
        const double length = path.Length();
        const bool closed = piece->IsClosed();
        auto clear = [s](const CBridge* b) { return b->m_dLength / 2 + s; };
        std::vector<std::pair<double, double>> gaps;
        if (!closed)
            gaps.emplace_back(0.0, along.front().first - clear(along.front().second));
        for (size_t i = 0; i + 1 < along.size(); ++i)
            gaps.emplace_back(along[i].first + clear(along[i].second),
                              along[i + 1].first - clear(along[i + 1].second));
        if (closed) {
            // Past the end the gap from the last bridge lies at the start, before the others.
            const double from = along.back().first + clear(along.back().second);
            const double to = along.front().first + length - clear(along.front().second);
            if (from < length)
                gaps.emplace_back(from, to);
            else
                gaps.emplace(gaps.begin(), from - length, to - length);
        } else {
            gaps.emplace_back(along.back().first + clear(along.back().second), length);
        }

        for (const auto& [from, to] : gaps) {
            // Gaps no longer than the tolerance are not cut.
            if (!(to - from > r))
                continue;
            GkCurvePtr part(path.Piece(from, to, closed));
            if (!part || !(gk_curve_length(part.get()) > r))
                continue;
            CElement* item = out->AddNew();
            item->SetPolylineCurve(part.release(), true);
            item->SetLayer(CElementAttachment::TagOf(g.id));
            item->SetColor(piece->GetColor());
            item->SetLineType(-3);
            item->SetLineWeight(0);
            item->SetLineTypeScale(1.0f);
        }
    }
    return true;
}

bool ToolpathHasBridges(CElement& region, const CToolpath& toolpath, const CDDKCurves* list)
{
    CElementAttachment* attachment = region.GetAttachment();
    if (region.GetKind() != ELEM_REGION || !attachment || attachment->bridges.empty() || !list)
        return false;
    SnapBridges(region, attachment->bridges, CToolpathGeometry(toolpath, list));
    return std::any_of(attachment->bridges.begin(), attachment->bridges.end(),
                       [](const auto& bridge) { return bridge->m_bSnapped != 0; });
}

namespace {

// Whether a piece's start lies on one of its gaps (its stage-2 parts, in
// path order), where the tool goes down to the final depth: a pre-drilling
// plunge anywhere else would drill a tab through. Only the first gap can
// start there and only the first or the last run over a closed piece's start.
bool StartsOnGap(const std::vector<CElement*>& gaps, const CPointListPoint& p)
{
    constexpr double kOn = 1e-6;
    auto holds = [&p](CElement* gap) {
        CPointListPoint a, b;
        double x, y, angle, t;
        int segment;
        return (gap->GetEndPointXY(0, &a) && std::hypot(a.x - p.x, a.y - p.y) < kOn) ||
               (gap->GetEndPointXY(1, &b) && std::hypot(b.x - p.x, b.y - p.y) < kOn) ||
               (gap->NearestPointEx(p.x, p.y, &x, &y, &angle, &segment, &t) &&
                std::hypot(x - p.x, y - p.y) < kOn);
    };
    return !gaps.empty() && (holds(gaps.front()) || holds(gaps.back()));
}

} // namespace

bool CElement::ToolpathProfileStage3(const CToolpath& toolpath, CDDKCurves* list)
{
    CElementAttachment* attachment = GetAttachment();
    if (m_kind != ELEM_REGION || !attachment || !list)
        return false;
    const CToolpathGeometry g(toolpath, list);
    if (!HasAttachmentItems2(g.id)) {
        // Bridges all round leave no gap: the tool never goes below their top.
        if (ToolpathHasBridges(*this, toolpath, list)) {
            StartStage(*this, g.id, list, 3, true);
            return true;
        }
        return ToolpathPlungePoints(toolpath, list);
    }
    StartStage(*this, g.id, list, 3, true);
    if (!toolpath.m_bPreDrill)
        return true;
    const std::vector<CElement*>& pieces = attachment->ItemsOf(1, g.id);
    if (pieces.empty() || !attachment->HasItems2(g.id))
        return true;
    CDDKCurves* points = attachment->GetItems(3, true);
    // The gaps of each piece, by its piece number, in path order.
    std::map<int16_t, std::vector<CElement*>> gapsOf;
    for (CElement* part : attachment->ItemsOf(2, g.id))
        gapsOf[part->GetColor()].push_back(part);
    for (CElement* piece : pieces) {
        const std::vector<CElement*>& gaps = gapsOf[piece->GetColor()];
        // The piece's start, unless it lies on a bridge: then the start of
        // the first gap after it, where the tool first goes below the tabs.
        bool placed = false;
        CPointListPoint first;
        if (g.finalDepth - attachment->bridges.m_dHeight > 1e-7 && piece->GetEndPointXY(0, &first) &&
            StartsOnGap(gaps, first)) {
            AddPointItem(*points, first.x, first.y, g.id);
            placed = true;
        }
        if (placed && !toolpath.m_bPreDrillBridges)
            continue;
        for (CElement* part : gaps) {
            CPointListPoint start;
            if (!part->GetEndPointXY(0, &start))
                continue;
            if (placed && std::hypot(start.x - first.x, start.y - first.y) < 1e-7)
                continue;
            AddPointItem(*points, start.x, start.y, g.id);
            if (!toolpath.m_bPreDrillBridges)
                break;
        }
    }
    return true;
}

bool CElement::ToolpathPlungePoints(const CToolpath& toolpath, CDDKCurves* list)
{
    const int32_t id = toolpath.m_nId;
    CElementAttachment* attachment = StartStage(*this, id, list, 3, false);
    if (!attachment)
        return false;
    if (!toolpath.m_bPreDrill)
        return true;
    const std::vector<CElement*>& pieces = attachment->ItemsOf(1, id);
    if (pieces.empty())
        return true;
    CDDKCurves* points = attachment->GetItems(3, true);
    for (CElement* piece : pieces) {
        CPointListPoint start;
        if (piece->GetEndPointXY(0, &start))
            AddPointItem(*points, start.x, start.y, id);
    }
    return true;
}
