#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class CControlStatusBar;
class CToolBarEx;
class CNewMDIFrameWnd;
class QComboBox;
class QMainWindow;

// One of the main frame's dockable toolbars.
struct SMainToolbar {
    int id;
    int captionId; // string table
    int set;       // 0 none, 1 drawing (CAD), 2 machining (CAM)
};

// The ten toolbars, in creation order.
const std::vector<SMainToolbar>& MainToolbars();
QString GetToolbarCaption(int toolbarId);
// The captions of the toolbar's whole set, sorted; none for the main toolbar.
QStringList RelatedToolbarCaptions(int toolbarId);

// Creates every toolbar (one that cannot be loaded is skipped), routes its
// buttons through the frame, hosts the format combos on toolbars 325 and
// 134, then shows only the main toolbar, which is remembered as shown.
void CreateMainToolbars(CNewMDIFrameWnd* frame);

// Command ids of the combos hosted on the format toolbars.
enum : unsigned {
    ID_COMBO_LAYER = 33750,
    ID_COMBO_LINE_COLOR = 33743,
    ID_COMBO_FILL_COLOR = 33821,
    ID_COMBO_FILL_TRANSPARENCY = 33822,
};
// Puts the format toolbar's combos in place of their buttons: on 325 the
// layer, line colour, fill colour and fill transparency combos, on 134 the
// machining layer and line colour combos; nothing on other toolbars. Screens
// narrower than 1024 pixels get the narrower layer and line colour combos,
// unless their texts need more.
void CreateFormatCombos(CToolBarEx* bar, int screenWidth);
// The combo standing in for the command on the toolbar; null when the
// frame has no such toolbar or the toolbar no such combo. The drawing and
// machining views fill them.
QComboBox* GetFormatCombo(const QMainWindow* frame, int toolbarId, unsigned commandId);

// Hides every toolbar, then shows those of the set (1 drawing, 2
// machining) as remembered: what a document window does on activation.
void ShowDocumentToolbars(QMainWindow* frame, int set);
// The target of the views' "Customize ... Toolbar" commands: the toolbar,
// shown first (and remembered shown) when it was remembered hidden; null when
// the frame has no such toolbar.
CToolBarEx* GetToolbarForCustomize(QMainWindow* frame, int toolbarId);
// Hides every toolbar without changing what is remembered.
void HideAllToolbars(QMainWindow* frame);
// A document window coming to the front shows its set of toolbars; while
// no document is active only the main toolbar is shown and the status bar
// keeps its message pane only.
void InstallToolbarIdleRule(CNewMDIFrameWnd* frame);

// Child frames add panes on activation; this leaves the message pane only.
void RemoveExtraStatusPanes(CControlStatusBar* bar);

// The name of the default layout for a screen of that height.
QString DefaultLayoutName(int screenHeight);
// Restores the saved docking layout and window geometry; on the first start
// applies the default layout for the screen. Either way only the main toolbar
// shows afterwards. False when no layout was saved.
bool RestoreFrameLayout(QMainWindow* frame, int screenHeight);
// Places the toolbars in the default layout of that name (L600, L768, L1024).
void ApplyDefaultLayout(QMainWindow* frame, const QString& layoutName);
void SaveFrameLayout(QMainWindow* frame);

// Frame commands: the units dialog, View > Toolbar (the main toolbar) and
// the 3D preview switches, which act on the program-wide values that
// start-up reads and exit writes.
struct SPreviewSwitches {
    int* resolution;     // 1 low, 2 normal, 3 high
    int* removeVertical; // 0 or 1
    int* disable3D;      // 0 or 1
};
void InstallFrameCommands(CNewMDIFrameWnd* frame, const SPreviewSwitches& switches);
