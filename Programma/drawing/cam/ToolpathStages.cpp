// A toolpath's three stages over its curves, its orderings and its curve ids
// checked against the drawing.
#include "cam/records/Toolpath.h"
#include "core/DoubleRect.h"
#include "core/WaitCursor.h"
#include "drawing/cam/CamUnits.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/cam/ToolpathGeometry.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Drops the toolpath's items of the stage and the later ones from every curve
// (another id may name another toolpath's, a negative one every toolpath's).
void DropStagesFrom(const CToolpath& toolpath, CDDKCurves* list, int stage)
{
    if (!CToolpath::IsStageId(toolpath.m_nId))
        return;
    for (CElement* element : MachinedCurves(toolpath, list)) {
        if (stage <= 1)
            element->RemoveAttachmentItems1(toolpath.m_nId);
        if (stage <= 2)
            element->RemoveAttachmentItems2(toolpath.m_nId);
        element->RemoveAttachmentItems3(toolpath.m_nId);
    }
}

} // namespace

void CToolpath::RemoveMissingCurves(CDDKCurves* list)
{
    if (!list)
        return;
    std::erase_if(m_curveIds, [list](uint32_t id) { return list->FindById(int32_t(id)) == nullptr; });
}

void CToolpathList::ApplyToCurves(CDDKCurves* list)
{
    for (auto& toolpath : *this)
        toolpath->RemoveMissingCurves(list);
}

// The views draw what the stages hold and compute the missing ones before
// every drawing: a curve that keeps its stage costs a look-up, and the busy
// cursor shows only once a curve is computed. Values no machine can cut, or
// paths more than can be computed, build no geometry; the refusal is told
// where the moves are made. What the builders would make is weighed only
// when a curve is to be built.

namespace {

// The machined curves the stage is to be built on, and whether the toolpath
// may build it; when not, its stages from this one on are dropped. Items of
// a toolpath without a stage id could not be told from another's: it
// builds none.
template <class Needs>
bool CurvesToBuild(const CToolpath& toolpath, CDDKCurves* list, int stage, Needs needs,
                   std::vector<CElement*>& out)
{
    out.clear();
    if (!CToolpath::IsStageId(toolpath.m_nId))
        return false;
    for (CElement* element : MachinedCurves(toolpath, list))
        if (needs(*element))
            out.push_back(element);
    if (out.empty() ? toolpath.IsMachinable() : toolpath.IsMachinable(list))
        return true;
    DropStagesFrom(toolpath, list, stage);
    out.clear();
    return false;
}

} // namespace

int CToolpath::ComputeStage1(CDDKCurves* list, bool force)
{
    std::vector<CElement*> curves;
    if (!CurvesToBuild(
            *this, list, 1, [&](CElement& e) { return force || !e.HasAttachmentItems1(m_nId); }, curves))
        return 0;
    std::optional<CWaitCursor> wait;
    for (CElement* element : curves) {
        if (!wait)
            wait.emplace();
        if (force) {
            element->RemoveAttachmentItems1(m_nId);
            element->RemoveAttachmentItems2(m_nId);
            element->RemoveAttachmentItems3(m_nId);
        }
        switch (m_nKind) {
        case TOOLPATH_PROFILE:
            element->ToolpathProfileStage1(*this, list);
            break;
        case TOOLPATH_CLEARING:
            if (m_nClearStrategy == 0)
                element->ToolpathClearLines(*this, list);
            else
                element->ToolpathClearOffsets(*this, list);
            break;
        case TOOLPATH_ALONG_VECTOR:
            element->ToolpathFollow(*this, list);
            break;
        case TOOLPATH_DRILLING:
            element->ToolpathDrill(*this, list);
            break;
        default:
            break;
        }
    }
    return 1;
}

int CToolpath::ComputeStage2(CDDKCurves* list, bool force)
{
    if (m_nKind != TOOLPATH_PROFILE)
        return 1;
    // Without bridges the builder makes nothing.
    std::vector<CElement*> curves;
    if (!CurvesToBuild(
            *this, list, 2,
            [&](CElement& e) {
                return force || (!e.HasAttachmentItems2(m_nId) && !e.GetAttachment()->bridges.empty());
            },
            curves))
        return 0;
    std::optional<CWaitCursor> wait;
    for (CElement* element : curves) {
        if (!wait)
            wait.emplace();
        if (force) {
            element->RemoveAttachmentItems2(m_nId);
            element->RemoveAttachmentItems3(m_nId);
        }
        element->ToolpathProfileStage2(*this, list);
    }
    return 1;
}

int CToolpath::ComputeStage3(CDDKCurves* list, bool force)
{
    // Without pre-drilling the builders make nothing.
    std::vector<CElement*> curves;
    if (!CurvesToBuild(
            *this, list, 3,
            [&](CElement& e) { return force || (!e.HasAttachmentItems3(m_nId) && m_bPreDrill); }, curves))
        return 0;
    std::optional<CWaitCursor> wait;
    for (CElement* element : curves) {
        if (!wait)
            wait.emplace();
        if (force)
            element->RemoveAttachmentItems3(m_nId);
        if (m_nKind == TOOLPATH_PROFILE)
            element->ToolpathProfileStage3(*this, list);
        else
            element->ToolpathPlungePoints(*this, list);
    }
    return 1;
}

// The orderings select one id at a time from the remaining ones. An id that
// fails the test once fails it at every step (the drawing does not change
// meanwhile), so such ids are dropped before the selection starts.

int CToolpath::OrderInnerFirst(CDDKCurves* list)
{
    if (m_curveIds.size() < 2)
        return 1;
    const std::vector<uint32_t> saved = m_curveIds;
    struct Candidate {
        uint32_t id;
        double area;
    };
    std::vector<Candidate> remaining;
    for (uint32_t id : m_curveIds) {
        if (CElement* element = list ? list->FindById(int32_t(id)) : nullptr) {
            CDoubleRect box;
            element->GetBoundingRect(box);
            remaining.push_back({id, box.Width() * box.Height()});
        }
    }
    // The smallest bounding rectangle first, ties in their order: holes
    // before the outlines around them.
    std::stable_sort(remaining.begin(), remaining.end(),
                     [](const Candidate& a, const Candidate& b) { return a.area < b.area; });
    m_curveIds.clear();
    for (const Candidate& c : remaining)
        m_curveIds.push_back(c.id);
    return CurveOrderDiffers(saved) ? 0 : 2;
}

int CToolpath::OrderByNearest(CDDKCurves* list)
{
    if (m_curveIds.size() < 2)
        return 1;
    const bool inches = list && list->IsInches();
    const std::vector<uint32_t> saved = m_curveIds;
    struct Candidate {
        uint32_t id;
        CPointListPoint start;
        CPointListPoint end;
    };
    std::vector<Candidate> remaining;
    for (uint32_t id : m_curveIds) {
        CElement* element = list ? list->FindById(int32_t(id)) : nullptr;
        Candidate c{id, {}, {}};
        if (element && element->GetAttachmentItemEnd(false, m_nId, &c.start)) {
            if (!element->GetAttachmentItemEnd(true, m_nId, &c.end))
                c.end = c.start;
            remaining.push_back(c);
        }
    }
    m_curveIds.clear();
    double cx = MmToDrawingUnits(m_dHomeX, inches), cy = MmToDrawingUnits(m_dHomeY, inches);
    while (!remaining.empty()) {
        size_t best = 0;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < remaining.size(); ++i) {
            const double distance = std::hypot(remaining[i].start.x - cx, remaining[i].start.y - cy);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        cx = remaining[best].end.x;
        cy = remaining[best].end.y;
        m_curveIds.push_back(remaining[best].id);
        remaining.erase(remaining.begin() + long(best));
    }
    return CurveOrderDiffers(saved) ? 0 : 2;
}
