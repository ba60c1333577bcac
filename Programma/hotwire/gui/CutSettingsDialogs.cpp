/*
 * Registers two callbacks, each of which shows a settings dialog over the active window and
 * returns true only when it closes with OK, having updated the settings object passed in.
 */
#include "hotwire/gui/CutSettingsDialogs.h"

#include "core/MessageService.h"
#include "hotwire/CutSettingsEditors.h"
#include "hotwire/gui/GCode4AxisDlgWnd.h"
#include "hotwire/gui/GmfcCutDlgWnd.h"

#include <QApplication>

void InstallCutSettingsDialogs()
{
    SetGCodeSettingsEditor([](CGCode4AxisDlg& settings) {
        CGCode4AxisDlgWnd dialog(settings, QApplication::activeWindow());
        return dialog.DoModal() == IDOK;
    });
    SetGmfcSettingsEditor([](CGmfcCutDlg& settings) {
        CGmfcCutDlgWnd dialog(settings, QApplication::activeWindow());
        return dialog.DoModal() == IDOK;
    });
}
