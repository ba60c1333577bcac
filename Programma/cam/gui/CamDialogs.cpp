/*
 * Runs the CAM dialogs modally, so that the windows opening them need not know the dialog classes.
 * The editing functions copy the caller's values into a dialog, run it and copy them back only
 * when it was not cancelled, which leaves the caller's variables untouched by Cancel. The toolpath
 * and region bridge dialogs can also end to let the user select in the drawing, and then the
 * values are copied back as well.
 */
#include "cam/gui/CamDialogs.h"

#include "cam/gui/BridgeDlgs.h"
#include "cam/gui/EditToolDlg.h"
#include "cam/gui/NestingSettingsDlg.h"
#include "cam/gui/ToolDatabaseDlg.h"
#include "cam/gui/ToolpathDlg.h"
#include "core/MessageService.h"

#include <memory>

void RunToolDatabaseDialog(QWidget* parent)
{
    CToolDatabaseDlg dialog(parent);
    dialog.DoModal();
}

bool SelectToolDialog(CTool& tool, QWidget* parent)
{
    // The tool is output only here: what it holds on entry is not passed to the dialog.
    CToolDatabaseDlg dialog(parent);
    dialog.m_bSelectMode = 1;
    if (dialog.DoModal() != IDOK)
        return false;
    tool = dialog.m_selectedTool;
    return true;
}

bool EditToolDialog(CTool& tool, QWidget* parent)
{
    CEditToolDlg dialog(parent);
    dialog.m_tool = tool;
    if (dialog.DoModal() != IDOK)
        return false;
    tool = dialog.m_tool;
    return true;
}

int EditToolpathDialog(CToolpath& toolpath, CCamDrawing& drawing, bool setDefaults, QWidget* parent)
{
    std::unique_ptr<CToolpathDlg> dialog;
    // Every kind other than along-vector opens the profiling dialog.
    if (toolpath.m_nKind == TOOLPATH_ALONG_VECTOR)
        dialog = std::make_unique<CVectorToolpathDlg>(parent);
    else
        dialog = std::make_unique<CProfilingToolpathDlg>(parent);
    dialog->m_pDrawing = &drawing;
    dialog->m_toolpath = toolpath;
    // This comes after the two assignments above: the defaults are the drawing's, and copying the
    // toolpath later would overwrite them.
    if (setDefaults)
        dialog->SetDefaults();
    const int result = dialog->DoModal();
    // Tested against IDCANCEL, not IDOK, so that the request to select curves keeps the entries
    // for the next opening.
    if (result != IDCANCEL)
        toolpath = dialog->m_toolpath;
    return result;
}

int BridgeParamsDialog(CBridgeParams& params, CCamDrawing& drawing, int decimals, QWidget* parent)
{
    CBridgeParamsDlg dialog(parent);
    dialog.m_params = params;
    dialog.m_pDrawing = &drawing;
    dialog.m_nDecimals = decimals;
    const int result = dialog.DoModal();
    if (result != IDCANCEL)
        params = dialog.m_params;
    return result;
}

bool BridgeWizardDialog(CBridgeWizardValues& values, QWidget* parent)
{
    CBridgeWizardDlg dialog(parent);
    dialog.m_values = values;
    if (dialog.DoModal() != IDOK)
        return false;
    values = dialog.m_values;
    return true;
}

bool BridgeSizesDialog(double& length, double& height, bool& applyLength, bool& applyHeight, bool inches,
                       int decimals, QWidget* parent)
{
    CBridgeSizesDlg dialog(parent);
    // The two apply flags are not passed in: the dialog opens with both set by its own
    // initializers, whatever the caller's variables hold.
    dialog.m_dLength = length;
    dialog.m_dHeight = height;
    dialog.m_bInches = inches ? 1 : 0;
    dialog.m_nDecimals = decimals;
    if (dialog.DoModal() != IDOK)
        return false;
    length = dialog.m_dLength;
    height = dialog.m_dHeight;
    applyLength = dialog.m_bApplyLength != 0;
    applyHeight = dialog.m_bApplyHeight != 0;
    return true;
}

bool NestingSettingsDialog(int& precision, int& side, int& rotate180, QWidget* parent)
{
    CNestingSettingsDlg dialog(parent);
    dialog.m_nPrecision = precision;
    dialog.m_nSide = side;
    dialog.m_bRotate180 = rotate180;
    if (dialog.DoModal() != IDOK)
        return false;
    precision = dialog.m_nPrecision;
    side = dialog.m_nSide;
    rotate180 = dialog.m_bRotate180;
    return true;
}
