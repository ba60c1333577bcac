#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class CControlStatusBar;
class CToolBarEx;
class CNewMDIFrameWnd;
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
// buttons through the frame, then shows only the main toolbar as remembered.
void CreateMainToolbars(CNewMDIFrameWnd* frame);
// The target of the views' "Customize ... Toolbar" commands: the toolbar,
// shown first (and remembered shown) when it was remembered hidden; null when
// the frame has no such toolbar.
CToolBarEx* GetToolbarForCustomize(QMainWindow* frame, int toolbarId);
// Hides every toolbar without changing what is remembered.
void HideAllToolbars(QMainWindow* frame);
// While no document is active only the main toolbar is shown.
void InstallToolbarIdleRule(CNewMDIFrameWnd* frame);

// Child frames add panes on activation; this leaves the message pane only.
void RemoveExtraStatusPanes(CControlStatusBar* bar);

// The name of the default layout for a screen of that height.
QString DefaultLayoutName(int screenHeight);
// Restores the saved docking layout and window geometry; on the first start
// applies the default layout for the screen. False when none was saved.
bool RestoreFrameLayout(QMainWindow* frame, int screenHeight);
void SaveFrameLayout(QMainWindow* frame);

// Frame commands: the units dialog and the 3D preview switches, which act
// on the program-wide values that start-up reads and exit writes.
struct SPreviewSwitches {
    int* resolution;     // 1 low, 2 normal, 3 high
    int* removeVertical; // 0 or 1
    int* disable3D;      // 0 or 1
};
void InstallFrameCommands(CNewMDIFrameWnd* frame, const SPreviewSwitches& switches);
