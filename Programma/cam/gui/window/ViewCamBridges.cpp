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
// Serves both as the running command and as the saved one. The saved value tells AddBridges that
// it is coming back from a selection it asked for itself.
constexpr int kCommandBridges = 119;
constexpr int kUndoBridges = 18;

// The point at the length along the curve from its start (bisection on
// the parameter: every curve type measures its own lengths).
bool PointAtLength(const GkCurve* curve, double length, GkPoint* out)
{
    // The wanted point stays between lo and hi: the length up to lo is too short, the length up to
    // hi is enough. Sixty halvings shrink the range to about the limits of a double.
    GkCurveParam lo = curve->start, hi = curve->end;
    for (int i = 0; i < 60; ++i) {
        GkCurveParam mid{0.5 * (lo.t + hi.t), 0};
        // Only t is averaged. The index that goes with it must be derived again before the curve
        // is measured or evaluated there.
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

// Returns how many bridges the region accepted, which can be fewer than the count asked for.
int CViewCam::AddBridgesOnLoop(CElement* region, const GkCurve* loop, const CBridgeParams& params)
{
    const double length = gk_curve_length(loop);
    const int n = CamBridgeCount(length, params);
    // Written as a negated comparison so that a length that is not a number is turned away as
    // well, before the division.
    if (n <= 0 || !(length > 0.0))
        return 0;
    // 2n pieces of equal length: a bridge in the middle of every second one.
    int added = 0;
    // With a length of 80 and 2 bridges a piece is 20 long. The factors 1.5 and 3.5 put the
    // bridges at 30 and 70, that is 40 apart, also across the closing point of a loop.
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

// Can run twice for one command: when the dialog asks for a selection it returns early, and the
// second run finds the settings still in m_bridgeParams.
bool CViewCam::AddBridges(const std::string& word)
{
    CCamDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    if (m_bridgeParams.firstInit) {
        InitBridgeParams(m_bridgeParams, drawing->IsInches());
        // Set after the defaults, so the sizes last used in the view win over them.
        m_bridgeParams.length = m_dBridgeLength;
        m_bridgeParams.height = m_dBridgeHeight;
    }
    if (m_nSavedCommand != kCommandBridges)
        curves->kindMask = int32_t(kCamMaskRegions);
    m_nCommand = kCommandBridges;
    RefreshView(false);
    const int answer = m_runBridgeDialog ? m_runBridgeDialog(m_bridgeParams)
                                         : BridgeParamsDialog(m_bridgeParams, *drawing, m_nDecimals, this);
    // The limit to regions is lifted whatever the answer was, or later selections would still take
    // regions only.
    curves->kindMask = -1;
    // The dialog wants regions picked on the drawing. The command is remembered and the limit to
    // regions set again for that selection.
    if (answer == 2030) {
        m_nSavedCommand = kCommandBridges;
        curves->kindMask = int32_t(kCamMaskRegions);
        WaitForSelection(word, LoadString(IDS_VERB_BRIDGES));
        return true;
    }
    // Any other answer ends the round trip, so the next start counts as a fresh one.
    m_nSavedCommand = 0;
    if (answer != IDOK) {
        EndCommand(false, true);
        return true;
    }
    // Kept only after OK. The single bridge command reads the same two values, so it goes on with
    // these sizes.
    m_dBridgeLength = m_bridgeParams.length;
    m_dBridgeHeight = m_bridgeParams.height;
    drawing->SetUndoAction(kUndoBridges);
    CUndoState* state = drawing->GetUndoState();
    int regions = 0;
    // The first element, the stock block, never gets bridges.
    for (int i = 1; i < curves->GetCount(); ++i) {
        CElement* e = curves->GetAt(i);
        // A choice of 0 takes every region that is not erased; otherwise only the selected ones.
        if (e->IsErased() || e->GetKind() != ELEM_REGION ||
            !(e->IsSelected() || m_bridgeParams.regionChoice == 0))
            continue;
        CElementAttachment* attachment = e->GetAttachment(true);
        // Without option2 a region that already has bridges is left as it is. With it, the old
        // bridges are replaced and not added to.
        if (!attachment || (!m_bridgeParams.option2 && !attachment->bridges.empty()))
            continue;
        if (state) {
            // The old list must be stored before it is cleared below.
            state->bridges.AppendFrom(attachment->bridges, e->GetId());
            state->AddEntityId(e->GetId());
        }
        attachment->bridges.clear();
        std::vector<const GkCurve*> loops;
        if (e->GetPayload())
            e->GetPayload()->GetRegionCurves(*e, loops);
        for (const GkCurve* loop : loops)
            AddBridgesOnLoop(e, loop, m_bridgeParams);
        // Counts the regions worked on, not the bridges; this is the number in the message and the
        // caption.
        ++regions;
    }
    if (regions > 0) {
        drawing->SaveUndoState();
        drawing->m_undo.SetUndoCaption(FormatC(LoadString(IDS_ADDING).c_str(), regions));
        if (m_pDocument)
            m_pDocument->SetModifiedFlag(true);
        ShowMessage(FormatC(LoadString(IDS_ADDED).c_str(), regions));
    } else {
        // No region qualified, so no empty undo step is left behind and the document is not marked
        // as changed.
        drawing->ResetUndoState();
    }
    m_bShowBridges = 1;
    EndCommand(false, true);
    return true;
}
