#pragma once

#include <string>

// What the CAM window's command states depend on, gathered by the view.
struct SCamViewState {
    bool canUndo = false, canRedo = false;
    std::string undoCaption, redoCaption;
    int selectedCount = 0; // selected elements, erased ones skipped
    bool canPaste = false; // the clipboard exchange file is ours
    bool clipboardText = false;
    bool suspended = false;       // a command is suspended by a transparent one
    int regionCount = 0;          // regions (kind 12), the stock included
    int vectorCurveCount = 0;     // kinds 1, 4, 6, 12
    int drillCurveCount = 0;      // kinds 1, 4, 6, 10, 12
    int selectedToolpathKind = 0; // 0: no toolpath selected in the tree
    int language = 1;
    bool showGrid = false;
    int objectSnapKinds = 0;
    bool objectSnap = false, gridSnap = false, polarSnap = false, smartPolar = false, ortho = false;
    bool drawingSnapState = false;
    bool syncViews = false;
    bool cursorTooltip = false;
    bool referenceLines = false;
    bool showOrigin = true;
    bool showPrintArea = false, showPrintTiling = false;
    bool hasPrintLayout = false;
    bool toolbarShown[5] = {}; // 469, 134, 131, 130, 135: remembered shown and visible
    bool showStartPoints = false, showVertices = false, showBridges = false;
    bool showElementNumbers = false;
    bool applyThickness = false;
    bool showPreDrill = true, showMain = true;
};

// One command's state: which of enabled and checked the rule sets, and the
// text for Undo and Redo.
struct SCamCommandState {
    bool setsEnabled = false;
    bool enabled = true;
    bool setsChecked = false;
    bool checked = false;
    std::string text; // empty: unchanged
};

// The rule of the command id (ids without one give a state that sets nothing).
SCamCommandState CamCommandState(unsigned id, const SCamViewState& state);
// The toolbar ids in the order of SCamViewState::toolbarShown.
constexpr int kCamToolbarIds[5] = {469, 134, 131, 130, 135};
