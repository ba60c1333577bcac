// ADD_BRIDGES: bridges spread along the loops of the chosen regions
// through the bridge dialog, as one undo step.
#include "cam/gui/window/ViewCam.h"

#include "cam/gui/CamDialogs.h"
#include "cam/gui/window/ViewCam_EditPanel.h"
#include "cam/window/CamCommandWords.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayload.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

enum : int { IDS_ADDED = 64050, IDS_ADDING = 64051, IDS_VERB_BRIDGES = 63560 };
constexpr int kCommandBridges = 119;
constexpr int kUndoBridges = 18;

// The point at the length along the curve from its start (bisection on
// the parameter: every curve type measures its own lengths).
bool PointAtLength(const GkCurve* curve, double length, GkPoint* out)
{
    GkCurveParam lo = curve->start, hi = curve->end;
    for (int i = 0; i < 60; ++i) {
        GkCurveParam mid{0.5 * (lo.t + hi.t), 0};
        gk_param_index_from_t(&mid);
        if (gk_curve_length_between(curve, nullptr, &mid) < length)
            lo = mid;
        else
            hi = mid;
    }
    GkCurveParam at{0.5 * (lo.t + hi.t), 0};
    gk_param_index_from_t(&at);
    return gk_curve_eval_point(curve, &at, out);
}

} // namespace

int CViewCam::AddBridgesOnLoop(CElement* region, const GkCurve* loop, const CBridgeParams& params)
{
    const double length = gk_curve_length(loop);
    const int n = CamBridgeCount(length, params);
    if (n <= 0 || !(length > 0.0))
        return 0;
    // 2n pieces of equal length: a bridge in the middle of every second one.
    int added = 0;
    const double piece = length / (2.0 * n);
    for (int k = 0; k < n; ++k) {
        GkPoint p;
        if (PointAtLength(loop, piece * (2 * k + 1.5), &p) &&
            region->AddBridgeAt(CPointListPoint{p.x, p.y, 1}, params.length, params.height))
            ++added;
    }
    region->RemoveAttachmentItems2(-1);
    region->RemoveAttachmentItems3(-1);
    return added;
}

bool CViewCam::AddBridges(const std::string& word)
{
    CCamDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    if (m_bridgeParams.firstInit) {
        InitBridgeParams(m_bridgeParams, drawing->IsInches());
        m_bridgeParams.length = m_dBridgeLength;
        m_bridgeParams.height = m_dBridgeHeight;
    }
    if (m_nSavedCommand != kCommandBridges)
        curves->kindMask = int32_t(kCamMaskRegions);
    m_nCommand = kCommandBridges;
    RefreshView(false);
    const int answer = m_runBridgeDialog ? m_runBridgeDialog(m_bridgeParams)
                                         : BridgeParamsDialog(m_bridgeParams, *drawing, m_nDecimals, this);
    curves->kindMask = -1;
    if (answer == 2030) {
        m_nSavedCommand = kCommandBridges;
        curves->kindMask = int32_t(kCamMaskRegions);
        WaitForSelection(word, LoadString(IDS_VERB_BRIDGES));
        return true;
    }
    m_nSavedCommand = 0;
    if (answer != IDOK) {
        EndCommand(false, true);
        return true;
    }
    m_dBridgeLength = m_bridgeParams.length;
    m_dBridgeHeight = m_bridgeParams.height;
    drawing->SetUndoAction(kUndoBridges);
    CUndoState* state = drawing->GetUndoState();
    int regions = 0;
    // The first element, the stock block, never gets bridges.
    for (int i = 1; i < curves->GetCount(); ++i) {
        CElement* e = curves->GetAt(i);
        if (e->IsErased() || e->GetKind() != ELEM_REGION ||
            !(e->IsSelected() || m_bridgeParams.regionChoice == 0))
            continue;
        CElementAttachment* attachment = e->GetAttachment(true);
        if (!attachment || (!m_bridgeParams.option2 && !attachment->bridges.empty()))
            continue;
        if (state) {
            state->bridges.AppendFrom(attachment->bridges, e->GetId());
            state->AddEntityId(e->GetId());
        }
        attachment->bridges.clear();
        std::vector<const GkCurve*> loops;
        if (e->GetPayload())
            e->GetPayload()->GetRegionCurves(*e, loops);
        for (const GkCurve* loop : loops)
            AddBridgesOnLoop(e, loop, m_bridgeParams);
        ++regions;
    }
    if (regions > 0) {
        drawing->SaveUndoState();
        drawing->m_undo.SetUndoCaption(FormatC(LoadString(IDS_ADDING).c_str(), regions));
        if (m_pDocument)
            m_pDocument->SetModifiedFlag(true);
        ShowMessage(FormatC(LoadString(IDS_ADDED).c_str(), regions));
    } else {
        drawing->ResetUndoState();
    }
    m_bShowBridges = 1;
    EndCommand(false, true);
    return true;
}

namespace {

enum : int {
    IDS_ADD_ONE = 64052,
    IDS_BRIDGE_LENGTH = 64053,
    IDS_BRIDGE_HEIGHT = 64054,
    IDS_ADDED_ONE = 64055,
    IDS_ADDING_ONE = 64056,
    IDS_NO_BRIDGE = 64063,
    IDS_DELETE_ONE = 64064,
    IDS_DELETED_ONE = 64065,
    IDS_DELETING_ONE = 64066,
};

} // namespace

double CViewCam::PickDistance() const
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ClientToWorld(0, 0, &x0, &y0);
    ClientToWorld(g_Opzioni.PickBoxSizePixel + 1, 0, &x1, &y1);
    return std::hypot(x1 - x0, y1 - y0);
}

CElement* CViewCam::PickRegion(double x, double y)
{
    CDDKCurves* curves = Curves();
    std::vector<uint32_t> ids;
    curves->PickAll(x, y, PickDistance(), ids, nullptr, nullptr, nullptr, false);
    for (uint32_t id : ids)
        if (CElement* e = curves->FindById(int32_t(id)); e && id != 1 && e->GetKind() == ELEM_REGION)
            return e;
    return nullptr;
}

void CViewCam::StartBridgeStep(int step)
{
    m_nCommandState = step;
    std::string prompt;
    switch (step) {
    case 431:
        prompt = FormatC(LoadString(IDS_ADD_ONE).c_str(), FormatNumber(m_dBridgeLength).c_str(),
                         FormatNumber(m_dBridgeHeight).c_str());
        break;
    case 432:
        prompt = FormatC(LoadString(IDS_BRIDGE_LENGTH).c_str(), FormatNumber(m_dBridgeLength).c_str());
        break;
    case 433:
        prompt = FormatC(LoadString(IDS_BRIDGE_HEIGHT).c_str(), FormatNumber(m_dBridgeHeight).c_str());
        break;
    default:
        prompt = LoadString(IDS_DELETE_ONE);
        break;
    }
    if (m_pPanel)
        m_pPanel->ShowPrompt(prompt, true, 1000);
}

bool CViewCam::StartBridgeCommand(int command)
{
    DeselectAll(false);
    m_bShowBridges = 1;
    m_nCommand = command;
    m_nPickMode = 0;
    StartBridgeStep(command == 120 ? 431 : 436);
    RefreshView(false);
    return true;
}

bool CViewCam::TypedBridgeStep(const std::string& text)
{
    switch (m_nCommandState) {
    case 431:
        if (text == "L" || text == "H") {
            StartBridgeStep(text == "L" ? 432 : 433);
            return true;
        }
        return false;
    case 432:
    case 433: {
        double value = 0.0;
        char* end = nullptr;
        value = std::strtod(text.c_str(), &end);
        if (!text.empty() && end && *end == '\0' && std::isfinite(value)) {
            if (m_nCommandState == 432)
                m_dBridgeLength = std::max(value, m_dMinBridgeLength);
            else
                m_dBridgeHeight = std::max(value, m_dMinBridgeHeight);
        }
        StartBridgeStep(431);
        return true;
    }
    default:
        return false;
    }
}

bool CViewCam::PointBridgeStep(double x, double y)
{
    CCamDrawing* drawing = GetDrawing();
    if (m_nCommandState != 431 && m_nCommandState != 436)
        return false;
    CElement* region = PickRegion(x, y);
    CElementAttachment* attachment = region ? region->GetAttachment(true) : nullptr;
    int bridge = -1;
    if (attachment && m_nCommandState == 436) {
        bridge = attachment->bridges.PickNearest(x, y, PickDistance(), false, false);
        if (bridge < 0)
            attachment = nullptr;
    }
    if (!attachment) {
        if (m_nCommandState == 436)
            ShowMessage(LoadString(IDS_NO_BRIDGE));
        StartBridgeStep(m_nCommandState);
        return true;
    }
    drawing->SetUndoAction(kUndoBridges);
    if (CUndoState* state = drawing->GetUndoState()) {
        CBridgeList saved;
        saved.Assign(attachment->bridges, false);
        state->bridges.AppendFrom(saved, region->GetId());
        state->AddEntityId(region->GetId());
    }
    const bool adding = m_nCommandState == 431;
    if (adding)
        region->AddBridgeAt(CPointListPoint{x, y, 1}, m_dBridgeLength, m_dBridgeHeight);
    else
        attachment->bridges.erase(attachment->bridges.begin() + bridge);
    region->RemoveAttachmentItems2(-1);
    region->RemoveAttachmentItems3(-1);
    drawing->SaveUndoState();
    drawing->m_undo.SetUndoCaption(LoadString(adding ? IDS_ADDING_ONE : IDS_DELETING_ONE));
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    ShowMessage(LoadString(adding ? IDS_ADDED_ONE : IDS_DELETED_ONE));
    StartBridgeStep(m_nCommandState);
    RefreshView(false);
    return true;
}
