/*
 * Maps a command id and a snapshot of the view to the state its menu or toolbar item should show.
 * The view gathers the snapshot beforehand, so the rules are a pure switch that reads no window
 * and changes nothing. Small builders create the result, each marking which of enabled and checked
 * it decides, so a caller can leave the other as it is. Undo and Redo also supply a text.
 */
#include "cam/window/CamCommandStates.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"

namespace {

enum : int {
    IDS_UNDO = 63379,
    IDS_REDO = 63380,
    IDS_UNDO_CAPTION = 63381,
    IDS_REDO_CAPTION = 63382,
};

SCamCommandState Enabled(bool on)
{
    // The checked part keeps its defaults, so setsChecked stays false and a tick is not touched.
    SCamCommandState s;
    s.setsEnabled = true;
    s.enabled = on;
    return s;
}

SCamCommandState Checked(bool on)
{
    SCamCommandState s;
    s.setsChecked = true;
    s.checked = on;
    return s;
}

SCamCommandState UndoRedo(bool can, const std::string& caption, int plainId, int captionId)
{
    SCamCommandState s = Enabled(can);
    // The caption is put into the text only when there is something to undo or redo; otherwise the
    // plain string is used. The temporary from LoadString lives until the whole expression ends,
    // so its pointer stays valid during the call.
    s.text = can ? FormatC(LoadString(captionId).c_str(), caption.c_str()) : LoadString(plainId);
    return s;
}

} // namespace

SCamCommandState CamCommandState(unsigned id, const SCamViewState& v)
{
    const bool toolpath = v.selectedToolpathKind != 0;
    switch (id) {
    case 33152:
        return UndoRedo(v.canUndo, v.undoCaption, IDS_UNDO, IDS_UNDO_CAPTION);
    case 33227:
        return UndoRedo(v.canRedo, v.redoCaption, IDS_REDO, IDS_REDO_CAPTION);
    case 33233:
    case 33235:
    case 33236:
    case 34071:
        return Enabled(v.selectedCount > 0);
    case 33234:
    case 33571:
        return Enabled(v.canPaste);
    case 33582:
        return Enabled(v.clipboardText);
    case 33794:
        return Enabled(!v.suspended);
    case 34097:
    case 34098:
    case 34115:
    case 34135:
        return Enabled(v.regionCount > 1);
    // These commands need at least two fitting elements, so a count of 1 leaves them disabled.
    case 34139:
        return Enabled(v.vectorCurveCount > 1);
    case 34141:
        return Enabled(v.drillCurveCount > 1);
    case 34121:
    case 34122:
    case 34123:
    case 34133:
    case 34134:
        return Enabled(toolpath);
    case 34132:
        return Enabled(v.selectedToolpathKind == 1 || v.selectedToolpathKind == 2);
    case 34046:
        return Enabled(v.hasPrintLayout);
    case 32888:
    case 32889: {
        // The current language is ticked and cannot be chosen again.
        SCamCommandState s = Checked(v.language == int(id - 32888));
        s.setsEnabled = true;
        s.enabled = !s.checked;
        return s;
    }
    case 33156:
        return Checked(v.showGrid);
    case 33788:
        // Each snap kind is one bit of the mask, so several can be ticked together: a mask of 0x3
        // ticks this command and the next.
        return Checked(v.objectSnapKinds & 0x1);
    case 33159:
        return Checked(v.objectSnapKinds & 0x2);
    case 33165:
        return Checked(v.objectSnapKinds & 0x80);
    case 33758:
        return Checked(v.objectSnapKinds & 0x400);
    case 33158:
        return Checked(v.objectSnapKinds & 0x1000);
    case 33166:
        // Ticked only while no snap kind and none of the listed modes is on; objectSnap has its
        // own command and is not consulted here.
        return Checked(v.objectSnapKinds == 0 && !v.gridSnap && !v.polarSnap && !v.smartPolar && !v.ortho &&
                       !v.drawingSnapState);
    case 33757:
        return Checked(v.objectSnap);
    case 33210:
        return Checked(v.gridSnap);
    case 33211:
        return Checked(v.polarSnap);
    case 33882:
        return Checked(v.smartPolar);
    case 33756:
        return Checked(v.ortho);
    case 33683:
        return Checked(v.syncViews);
    case 33818:
        return Checked(v.cursorTooltip);
    case 33820:
        return Checked(v.showOrigin);
    case 34042:
        return Checked(v.showPrintArea);
    case 34045:
        return Checked(v.showPrintTiling);
    case 34082:
        return Checked(v.toolbarShown[0]);
    case 34083:
        return Checked(v.toolbarShown[1]);
    case 34084:
        return Checked(v.toolbarShown[2]);
    case 34085:
        return Checked(v.toolbarShown[3]);
    case 34104:
        return Checked(v.toolbarShown[4]);
    case 34091:
        return Checked(v.showStartPoints);
    case 34094:
        return Checked(v.showVertices);
    case 34095:
        return Checked(v.showBridges);
    case 34131:
        return Checked(v.showElementNumbers);
    case 34137:
        return Checked(v.applyThickness);
    case 34145:
        return Checked(v.showPreDrill);
    case 34146:
        return Checked(v.showMain);
    default:
        // A default state has both sets flags false, so an id without a rule changes nothing.
        return {};
    }
}
