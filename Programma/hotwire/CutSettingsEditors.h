#pragma once

#include <functional>

class CGCode4AxisDlg;
class CGmfcCutDlg;

// Where an output command lets the user check a format's settings before it
// writes: the program shows the settings dialogs (286, 168); true on OK with
// the settings stored. Without an editor the stored settings are taken as
// they are, as from a dialog closed with OK.
using GCodeSettingsEditor = std::function<bool(CGCode4AxisDlg&)>;
using GmfcSettingsEditor = std::function<bool(CGmfcCutDlg&)>;

// Each installs an editor (empty: none) and returns the previous one.
GCodeSettingsEditor SetGCodeSettingsEditor(GCodeSettingsEditor editor);
GmfcSettingsEditor SetGmfcSettingsEditor(GmfcSettingsEditor editor);

bool EditGCodeSettings(CGCode4AxisDlg& settings);
bool EditGmfcSettings(CGmfcCutDlg& settings);
