/*
 * Holds one replaceable editor callback per output format and calls it when settings need
 * checking, answering true when none is installed.
 */
#include "hotwire/CutSettingsEditors.h"

#include <utility>

namespace {

GCodeSettingsEditor& GCodeEditor()
{
    // A local static is built on first use, so an editor can be installed even during static
    // initialisation.
    static GCodeSettingsEditor editor;
    return editor;
}

GmfcSettingsEditor& GmfcEditor()
{
    static GmfcSettingsEditor editor;
    return editor;
}

} // namespace

GCodeSettingsEditor SetGCodeSettingsEditor(GCodeSettingsEditor editor)
{
    return std::exchange(GCodeEditor(), std::move(editor));
}

GmfcSettingsEditor SetGmfcSettingsEditor(GmfcSettingsEditor editor)
{
    return std::exchange(GmfcEditor(), std::move(editor));
}

bool EditGCodeSettings(CGCode4AxisDlg& settings)
{
    return GCodeEditor() ? GCodeEditor()(settings) : true;
}

bool EditGmfcSettings(CGmfcCutDlg& settings)
{
    return GmfcEditor() ? GmfcEditor()(settings) : true;
}
