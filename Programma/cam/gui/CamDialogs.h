#pragma once

class CTool;
class QWidget;

// The entry points of the CAM dialogs for the windows that open them.

// The tool database (dialog 513) in its plain use: edit the current
// database; OK saves it.
void RunToolDatabaseDialog(QWidget* parent);
// The tool database in selection mode: true, with the chosen node copied
// into tool, after OK; a group chosen by double click comes back as such
// (type -1, an undefined tool).
bool SelectToolDialog(CTool& tool, QWidget* parent);
// The tool editor (dialog 515) on a copy of the tool: true, with the tool
// replaced, after OK; the tool unchanged otherwise.
bool EditToolDialog(CTool& tool, QWidget* parent);

class CCamDrawing;
class CToolpath;
struct CBridgeParams;
struct CBridgeWizardValues;

// The profiling (kind 1) or along-vector (kind 3) toolpath dialog on the
// toolpath: IDOK with the toolpath replaced (its curves the drawing's
// selected ones), IDCANCEL with it unchanged, or 2030 when the user asked
// to select curves first (the values typed so far kept in the toolpath).
// With setDefaults the parameters start from the drawing's defaults.
int EditToolpathDialog(CToolpath& toolpath, CCamDrawing& drawing, bool setDefaults, QWidget* parent);

// The bridges added to regions (dialog 505): IDOK, IDCANCEL or 2030 (select
// regions first); params keeps its values between uses. decimals: the
// view's for lengths.
int BridgeParamsDialog(CBridgeParams& params, CCamDrawing& drawing, int decimals, QWidget* parent);
// The export wizard's bridges (dialog 545), millimetres; true after OK.
bool BridgeWizardDialog(CBridgeWizardValues& values, QWidget* parent);
// New length and height of bridges (dialog 507), in the drawing's unit;
// true after OK, with what to apply in the two flags.
bool BridgeSizesDialog(double& length, double& height, bool& applyLength, bool& applyHeight, bool inches,
                       int decimals, QWidget* parent);

// The nesting options of the parts-milling export (dialog 154): true after
// OK, with the three values replaced.
bool NestingSettingsDialog(int& precision, int& side, int& rotate180, QWidget* parent);
