// The commands that work on single curves and bridges by clicks: the
// starting point and sense of rotation of a curve (429, 430), adding,
// moving and deleting one bridge (431-436) and the sizes of chosen bridges
// (437, 438). Each change is one undo step; the steps repeat until Esc,
// the bridge sizes end with Enter.
#include "cam/gui/window/ViewCam.h"

#include "cad/SelectionTransforms.h"
#include "cam/gui/CamDialogs.h"
#include "cam/gui/window/ViewCamStepTable.h"
#include "cam/gui/window/ViewCam_EditPanel.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

enum : int {
    IDS_IMPOSSIBLE = 63055,
    IDS_START_PROMPT = 64042,
    IDS_START_MOVED = 64043,
    IDS_START_MOVING = 64044,
    IDS_INVERT_PROMPT = 64045,
    IDS_INVERTED = 64046,
    IDS_INVERTING = 64047,
    IDS_ADD_ONE = 64052,
    IDS_BRIDGE_LENGTH = 64053,
    IDS_BRIDGE_HEIGHT = 64054,
    IDS_ADDED_ONE = 64055,
    IDS_ADDING_ONE = 64056,
    IDS_MOVE_PICK = 64058,
    IDS_MOVE_TO = 64059,
    IDS_SAME_REGION = 64060,
    IDS_MOVED_ONE = 64061,
    IDS_MOVING_ONE = 64062,
    IDS_NO_BRIDGE = 64063,
    IDS_DELETE_ONE = 64064,
    IDS_DELETED_ONE = 64065,
    IDS_DELETING_ONE = 64066,
    IDS_SIZES_PROMPT = 64272,
    IDS_BRIDGES_SELECTED = 64273,
    IDS_OPPOSITE_VERTEX = 64274,
    IDS_SIZES_UPDATED = 64275,
    IDS_SIZES_UPDATING = 64276,
    IDS_NO_BRIDGES = 64364,
};

// Undo action for the steps that save a bridge list. ChangeCurve does not use it: it alters the
// curve itself, so it saves the whole element under UNDO_MODIFY.
constexpr int kUndoBridges = 18;

// Every step here waits for a click on an element, not for a point.
void Prompt(CViewCam& v, int step, const std::string& text)
{
    v.SetPromptText(step, text, true);
}

void PromptId(CViewCam& v, int step, int id)
{
    Prompt(v, step, LoadString(id));
}

// Click handlers call this last, after the next prompt is set, whether the click changed something
// or not.
void AfterClick(CViewCam& v)
{
    v.m_nPickMode = 0;
    v.m_cmd.osnap.DeleteMarkers();
    v.RefreshView(false);
}

// The change is one undo step: closed with its caption and message when
// it worked, the open state reset and 63055 shown when not.
void CloseChange(CViewCam& v, bool done, int messageId, int captionId)
{
    CCamDrawing* drawing = v.GetDrawing();
    // A failed change must still close the state opened before it, otherwise the saved copy would
    // stay pending for a step that never happened.
    if (!done) {
        drawing->ResetUndoState();
        v.ShowMessage(LoadString(IDS_IMPOSSIBLE));
        return;
    }
    drawing->SaveUndoState();
    drawing->m_undo.SetUndoCaption(LoadString(captionId));
    if (v.GetDocument())
        v.GetDocument()->SetModifiedFlag(true);
    v.ShowMessage(LoadString(messageId));
}

// The region's bridges as they are, into the open undo state (action 18).
void SaveBridges(CViewCam& v, CElement* region)
{
    CCamDrawing* drawing = v.GetDrawing();
    drawing->SetUndoAction(kUndoBridges);
    CElementAttachment* attachment = region->GetAttachment(true);
    // Call this before the list is touched, because it stores what undo has to bring back. Without
    // an open state nothing is stored and the caller's change still goes on.
    if (CUndoState* state = drawing->GetUndoState()) {
        CBridgeList saved;
        saved.Assign(attachment->bridges, false);
        // Each saved list is tagged with its region's id, since EditChosenBridges calls this for
        // several regions before it closes one step.
        state->bridges.AppendFrom(saved, region->GetId());
        state->AddEntityId(region->GetId());
    }
}

// Stage lists built on the old bridges (or outline) no longer hold.
void DropStages(CElement* element, bool outline = false)
{
    // Only ChangeCurve passes true: a new start point or sense alters the outline, while bridge
    // edits leave it alone and keep the first list.
    if (outline)
        element->RemoveAttachmentItems1(-1);
    element->RemoveAttachmentItems2(-1);
    element->RemoveAttachmentItems3(-1);
}

// Hands the visitor the live list of each element that is not erased and has an attachment. The
// list is passed by reference, so a visitor can change the bridges in place.
template <class Visit> void ForEachBridgeList(CViewCam& v, Visit&& visit)
{
    CDDKCurves* curves = v.Curves();
    // The first element, the stock block, carries none.
    for (int i = 1; i < curves->GetCount(); ++i) {
        CElement* e = curves->GetAt(i);
        if (CElementAttachment* a = e->IsErased() ? nullptr : e->GetAttachment())
            visit(e, a->bridges);
    }
}

// Summed afresh over the whole drawing, so the number covers bridges chosen by earlier clicks,
// windows and typed letters, not just the last one.
int CountSelectedBridges(CViewCam& v)
{
    int n = 0;
    ForEachBridgeList(v, [&](CElement*, CBridgeList& bridges) { n += bridges.CountSelected(); });
    return n;
}

void SelectAllBridges(CViewCam& v, bool on)
{
    ForEachBridgeList(v, [&](CElement*, CBridgeList& bridges) { bridges.SelectAll(on); });
}

void ShowSelectedBridges(CViewCam& v)
{
    v.ShowMessage(FormatC(LoadString(IDS_BRIDGES_SELECTED).c_str(), CountSelectedBridges(v)));
}

// --- MOVE_START_POINT (429) and INVERT_ROT (430) ---

void ChangeCurve(CViewCam& v, const CPointListPoint& p, bool invert)
{
    CDDKCurves* curves = v.Curves();
    // The old selection has to go first: the picked element is found below by being the selected
    // one.
    curves->SelectAll(false, 0);
    // Any result but 1 opens no undo state. The prompt is simply shown again.
    if (v.SelezionaEx(p.x, p.y, false) == 1) {
        CElement* picked = nullptr;
        for (CElement* e : *curves)
            if (e->IsSelected())
                picked = e;
        CCamDrawing* drawing = v.GetDrawing();
        drawing->SetUndoAction(UNDO_MODIFY);
        // The element is saved before it is changed, so undo gets the old outline.
        OpenUndoState(*drawing)->SaveEntity(picked, 1);
        // A region has several boundaries, so the one nearest the click is changed and the others
        // stay as they are. Other kinds of element get -1 for no particular loop.
        const int loop = picked->GetKind() == ELEM_REGION ? picked->FindNearestRegionBoundary(p.x, p.y) : -1;
        bool done = false;
        {
            // The lock covers the change and the dropping of the stage lists, and ends with this
            // block, before the undo step is closed.
            CDrawingLock lock(drawing);
            done = invert ? picked->InvertSense(loop) : picked->MoveStartPoint(p, loop);
            if (done)
                DropStages(picked, true);
        }
        picked->SetSelected(false, 0);
        CloseChange(v, done, invert ? IDS_INVERTED : IDS_START_MOVED,
                    invert ? IDS_INVERTING : IDS_START_MOVING);
    }
    // The same step is set again after success and failure alike, which is what makes the command
    // repeat.
    PromptId(v, invert ? 430 : 429, invert ? IDS_INVERT_PROMPT : IDS_START_PROMPT);
    AfterClick(v);
}

void StartPointClick(CViewCam& v, const CPointListPoint& p)
{
    ChangeCurve(v, p, false);
}

void InvertClick(CViewCam& v, const CPointListPoint& p)
{
    ChangeCurve(v, p, true);
}

// --- ADD_BRIDGE (431-433) ---

void AddBridgePrompt(CViewCam& v)
{
    Prompt(v, 431,
           FormatC(LoadString(IDS_ADD_ONE).c_str(), v.FormatNumber(v.m_dBridgeLength).c_str(),
                   v.FormatNumber(v.m_dBridgeHeight).c_str()));
}

// Only the exact letters L and H lead on to steps 432 and 433. Anything else returns false and
// leaves the step as it was.
bool AddBridgeTyped(CViewCam& v, const std::string& a)
{
    if (a == "L")
        Prompt(v, 432,
               FormatC(LoadString(IDS_BRIDGE_LENGTH).c_str(), v.FormatNumber(v.m_dBridgeLength).c_str()));
    else if (a == "H")
        Prompt(v, 433,
               FormatC(LoadString(IDS_BRIDGE_HEIGHT).c_str(), v.FormatNumber(v.m_dBridgeHeight).c_str()));
    else
        return false;
    return true;
}

// Takes the typed length, then goes back to step 431, whose prompt shows the value now in force.
// Empty or unreadable text keeps the old length.
bool BridgeLengthTyped(CViewCam& v, const std::string& a)
{
    double value = v.m_dBridgeLength;
    // Too small a value is raised, not refused: with a minimum of 2, typing 1 gives 2 and typing 5
    // gives 5.
    if (!a.empty() && v.ParseCoordinateLength(a, &value))
        v.m_dBridgeLength = std::max(value, v.m_dMinBridgeLength);
    AddBridgePrompt(v);
    return true;
}

// Works as BridgeLengthTyped does, with the height and its own minimum.
bool BridgeHeightTyped(CViewCam& v, const std::string& a)
{
    double value = v.m_dBridgeHeight;
    if (!a.empty() && v.ParseCoordinateLength(a, &value))
        v.m_dBridgeHeight = std::max(value, v.m_dMinBridgeHeight);
    AddBridgePrompt(v);
    return true;
}

void AddBridgeClick(CViewCam& v, const CPointListPoint& p)
{
    // A click that finds no region opens no undo state and shows no message, only the prompt
    // again.
    if (CElement* region = v.PickRegion(p.x, p.y)) {
        SaveBridges(v, region);
        // The old list is already saved at this point. When the region refuses the bridge,
        // CloseChange resets that state and the stage lists are kept.
        const bool done = region->AddBridgeAt(p, v.m_dBridgeLength, v.m_dBridgeHeight);
        if (done)
            DropStages(region);
        CloseChange(v, done, IDS_ADDED_ONE, IDS_ADDING_ONE);
    }
    AddBridgePrompt(v);
    AfterClick(v);
}

// --- MOVE_BRIDGE (434, 435) and DEL_BRIDGE (436) ---

// The bridge of the region under the point nearest it within the pick
// distance; -1 when none.
int PickBridge(CViewCam& v, const CPointListPoint& p, CElement** region, bool select)
{
    *region = v.PickRegion(p.x, p.y);
    // The region is handed back even when the result is -1, so callers must test the index and not
    // the pointer.
    CElementAttachment* attachment = *region ? (*region)->GetAttachment() : nullptr;
    if (!attachment)
        return -1;
    // With select on, the found bridge is marked as chosen, as moving and sizing want. Deleting
    // passes false because the bridge is about to go.
    return attachment->bridges.PickNearest(p.x, p.y, v.PickDistance(), select, false);
}

void MoveBridgePickClick(CViewCam& v, const CPointListPoint& p)
{
    CElement* region = nullptr;
    const int bridge = PickBridge(v, p, &region, true);
    if (bridge < 0) {
        v.ShowMessage(LoadString(IDS_NO_BRIDGE));
        PromptId(v, 434, IDS_MOVE_PICK);
    } else {
        // The region is remembered by id and looked up again on the second click, so no element
        // pointer is held between the two. The index counts within that region's list and holds
        // only while the list is unchanged.
        v.m_cmd.bridgeRegionId = region->GetId();
        v.m_cmd.bridgeIndex = bridge;
        PromptId(v, 435, IDS_MOVE_TO);
    }
    AfterClick(v);
}

void MoveBridgeToClick(CViewCam& v, const CPointListPoint& p)
{
    CElement* region = v.PickRegion(p.x, p.y);
    // The target must be on the region the bridge came from. Otherwise step 435 is set again with
    // the id and index kept, so the user can click once more without picking the bridge anew.
    if (!region || region->GetId() != v.m_cmd.bridgeRegionId) {
        v.ShowMessage(LoadString(IDS_SAME_REGION));
        v.ShowMessage(LoadString(IDS_IMPOSSIBLE));
        PromptId(v, 435, IDS_MOVE_TO);
        AfterClick(v);
        return;
    }
    // The chosen bridge shows no more as chosen, and its undo neither.
    region->GetAttachment(true)->bridges.SelectAll(false);
    SaveBridges(v, region);
    // The index comes from the first click, the new place from this one.
    const bool done = region->MoveBridge(p, v.m_cmd.bridgeIndex);
    if (done)
        DropStages(region);
    CloseChange(v, done, IDS_MOVED_ONE, IDS_MOVING_ONE);
    // Cleared after success and failure alike. With the step back at 434, a bridge has to be
    // picked again before the next move.
    v.m_cmd.bridgeIndex = -1;
    PromptId(v, 434, IDS_MOVE_PICK);
    AfterClick(v);
}

void DeleteBridgeClick(CViewCam& v, const CPointListPoint& p)
{
    CElement* region = nullptr;
    const int bridge = PickBridge(v, p, &region, false);
    if (bridge < 0) {
        v.ShowMessage(LoadString(IDS_NO_BRIDGE));
    } else {
        // Saving comes before the erase, and the index from PickBridge still fits because nothing
        // has altered the list since.
        SaveBridges(v, region);
        CBridgeList& bridges = region->GetAttachment(true)->bridges;
        // Later bridges move down one place: after erasing index 1 of four, the old 2 and 3 become
        // 1 and 2.
        bridges.erase(bridges.begin() + bridge);
        DropStages(region);
        CloseChange(v, true, IDS_DELETED_ONE, IDS_DELETING_ONE);
    }
    PromptId(v, 436, IDS_DELETE_ONE);
    AfterClick(v);
}

// --- BRIDGES_PAR (437, 438) ---

// Enter: the sizes dialog for the chosen bridges, then the command ends.
void EditChosenBridges(CViewCam& v)
{
    CCamDrawing* drawing = v.GetDrawing();
    double length = 0.0, height = 0.0;
    bool found = false;
    ForEachBridgeList(v, [&](CElement*, CBridgeList& bridges) {
        for (const auto& b : bridges)
            if (!found && b->m_bSelected) {
                // The first chosen bridge gives the dialog its starting values. The flag stops
                // later ones from replacing them, since the visitor cannot break off the walk over
                // the regions. The height is read from the list, not from the bridge.
                found = true;
                length = b->m_dLength;
                height = bridges.m_dHeight;
            }
    });
    if (!found) {
        // This exit comes before any undo state is opened, so there is nothing to reset.
        AfxMessageBox(IDS_NO_BRIDGES, MB_ICONINFORMATION);
        v.EndCommand(false, true);
        return;
    }
    bool applyLength = true, applyHeight = true;
    // A runner set on the view takes the place of the real dialog. Both work on the same four
    // variables.
    const bool ok = v.m_runBridgeSizesDialog
                        ? v.m_runBridgeSizesDialog(length, height, applyLength, applyHeight)
                        : BridgeSizesDialog(length, height, applyLength, applyHeight, drawing->IsInches(),
                                            v.m_nDecimals, &v);
    // Counts bridges, not regions: two chosen in one region and three in another give 5 in the
    // message and the undo caption.
    long changed = 0;
    if (ok) {
        ForEachBridgeList(v, [&](CElement* e, CBridgeList& bridges) {
            // Regions without a chosen bridge are passed over before saving, so they neither enter
            // the undo step nor get the new height.
            if (bridges.CountSelected() == 0)
                return;
            SaveBridges(v, e);
            for (const auto& b : bridges)
                if (b->m_bSelected && (applyLength || applyHeight)) {
                    if (applyLength)
                        b->SetLength(length);
                    ++changed;
                }
            // The list's height; its bridges carry it into copies.
            if (applyHeight && bridges.SetHeight(height)) {
                // The height belongs to the whole list. In a region of four bridges with one
                // chosen, the length changes on that one and the height on all four, while the
                // count goes up by one.
                for (const auto& b : bridges)
                    b->m_dHeight = height;
            }
            DropStages(e);
        });
    }
    // The step is closed here and not through CloseChange because both texts need the count, and a
    // cancelled dialog should not report 63055.
    if (changed > 0) {
        drawing->SaveUndoState();
        drawing->m_undo.SetUndoCaption(FormatC(LoadString(IDS_SIZES_UPDATING).c_str(), changed));
        if (v.GetDocument())
            v.GetDocument()->SetModifiedFlag(true);
        v.ShowMessage(FormatC(LoadString(IDS_SIZES_UPDATED).c_str(), changed));
    } else {
        // Reached when the dialog was cancelled, and also when neither size was to be applied. In
        // the second case bridge lists were already saved and must be dropped.
        drawing->ResetUndoState();
    }
    // The marks live on the bridges themselves, so they are cleared here or they would count in
    // the next run of the command.
    SelectAllBridges(v, false);
    v.EndCommand(false, true);
}

// Empty text is Enter and finishes the command through the dialog. A marks all bridges and N none,
// and the step goes on; other text returns false.
bool BridgeSizesTyped(CViewCam& v, const std::string& a)
{
    if (a.empty()) {
        EditChosenBridges(v);
        return true;
    }
    if (a != "A" && a != "N")
        return false;
    SelectAllBridges(v, a == "A");
    ShowSelectedBridges(v);
    PromptId(v, 437, IDS_SIZES_PROMPT);
    v.RefreshView(false);
    return true;
}

void BridgeSizesClick(CViewCam& v, const CPointListPoint& p)
{
    // Kept before the pick is tried, because a click that hits no bridge becomes the first corner
    // of a window.
    v.m_cmd.first = p;
    CElement* region = nullptr;
    if (PickBridge(v, p, &region, true) >= 0) {
        ShowSelectedBridges(v);
        PromptId(v, 437, IDS_SIZES_PROMPT);
    } else {
        PromptId(v, 438, IDS_OPPOSITE_VERTEX);
    }
    AfterClick(v);
}

void BridgesWindowClick(CViewCam& v, const CPointListPoint& p)
{
    ForEachBridgeList(v, [&](CElement*, CBridgeList& bridges) { bridges.SelectInWindow(v.m_cmd.first, p); });
    ShowSelectedBridges(v);
    // Removes the rectangle that BridgesWindowCursor left on the view; the window is finished with
    // this click.
    v.m_cmd.polygonElement.Clear(false, false);
    PromptId(v, 437, IDS_SIZES_PROMPT);
    AfterClick(v);
}

// Rebuilds the window between the first corner and the cursor for step 438. It only draws; bridges
// are chosen by the second click.
void BridgesWindowCursor(CViewCam& v, const CPointListPoint& p)
{
    CElement& window = v.m_cmd.polygonElement;
    const CPointListPoint& first = v.m_cmd.first;
    const double width = std::fabs(p.x - first.x), height = std::fabs(p.y - first.y);
    CElement rectangle;
    // The smaller coordinates give the corner, so the window may be pulled in any direction: from
    // (10, 5) to (4, 9) it starts at (4, 5), 6 wide and 4 high. A window with no width or height
    // is not built.
    if (!(width > 0) || !(height > 0) ||
        !rectangle.MakeRectangle(CPointListPoint(std::min(first.x, p.x), std::min(first.y, p.y), 1), width,
                                 height, 0, 0) ||
        !window.MakeRegion(&rectangle, false, false, nullptr)) {
        // Clearing keeps the rectangle of an earlier cursor position from staying on screen.
        window.Clear(false, false);
        return;
    }
    window.SetRegionFillColor(5);
    window.SetRegionTransparency(85);
    window.SetColor(7);
}

// Each row holds a step code and its handlers for typed text, a click and cursor movement, with
// null where the step takes no such input. Handlers move to another step by setting a prompt with
// its code, so a code used in a prompt here needs a row too.
constexpr CCamStep kCurveSteps[] = {
    {429, nullptr, StartPointClick, nullptr},
    {430, nullptr, InvertClick, nullptr},
    {431, AddBridgeTyped, AddBridgeClick, nullptr},
    {432, BridgeLengthTyped, nullptr, nullptr},
    {433, BridgeHeightTyped, nullptr, nullptr},
    {434, nullptr, MoveBridgePickClick, nullptr},
    {435, nullptr, MoveBridgeToClick, nullptr},
    {436, nullptr, DeleteBridgeClick, nullptr},
    {437, BridgeSizesTyped, BridgeSizesClick, nullptr},
    {438, nullptr, BridgesWindowClick, BridgesWindowCursor},
};

} // namespace

// Null means the code is not one of these steps. The result points into the constant table, so it
// stays valid and is not to be freed.
const CCamStep* FindCurveStep(int code)
{
    for (const CCamStep& step : kCurveSteps)
        if (step.code == code)
            return &step;
    return nullptr;
}

// Turns the pick box from pixels into drawing units by mapping two client points and measuring
// between them. With a box of 5 and half a unit per pixel, 6 pixels give 3 units. It is worked out
// on each call, so it follows the zoom.
double CViewCam::PickDistance() const
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ClientToWorld(0, 0, &x0, &y0);
    ClientToWorld(g_Opzioni.PickBoxSizePixel + 1, 0, &x1, &y1);
    return std::hypot(x1 - x0, y1 - y0);
}

// Holding Ctrl widens the reach: a distance of 2 with a factor of 3 becomes 6. PickRegion and
// PickBridge use the plain distance.
double CViewCam::MagnifiedPickDistance() const
{
    const double pick = PickDistance();
    return KeyState() & Qt::ControlModifier ? pick * g_Opzioni.MagnifyFactor : pick;
}

CElement* CViewCam::PickRegion(double x, double y)
{
    CDDKCurves* curves = Curves();
    std::vector<uint32_t> ids;
    curves->PickAll(x, y, PickDistance(), ids, nullptr, nullptr, nullptr, false);
    // The first region in the order of the hits wins. Ids no longer found, other kinds of element
    // and the element with id 1 are passed over.
    for (uint32_t id : ids)
        if (CElement* e = curves->FindById(int32_t(id)); e && id != 1 && e->GetKind() == ELEM_REGION)
            return e;
    return nullptr;
}

// Sets only the first step of the command; from there the clicks and typed words choose the next
// one through the handlers in kCurveSteps.
bool CViewCam::StartCurveCommand(int command)
{
    DeselectAll(false);
    // The commands show what they change.
    if (command == 117 || command == 118)
        m_bShowStartPoints = 1;
    else
        m_bShowBridges = 1;
    m_nCommand = command;
    switch (command) {
    case 117:
        PromptId(*this, 429, IDS_START_PROMPT);
        break;
    case 118:
        PromptId(*this, 430, IDS_INVERT_PROMPT);
        break;
    case 120:
        AddBridgePrompt(*this);
        break;
    case 121:
        PromptId(*this, 434, IDS_MOVE_PICK);
        break;
    case 122:
        PromptId(*this, 436, IDS_DELETE_ONE);
        break;
    // Every command number without a case of its own starts the bridge sizes, so a new command
    // needs its case above.
    default:
        PromptId(*this, 437, IDS_SIZES_PROMPT);
        break;
    }
    m_nPickMode = 0;
    RefreshView(false);
    return true;
}
