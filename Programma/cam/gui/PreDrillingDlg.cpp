/*
 * Edits the pre-drilling part of a toolpath held by value in m_toolpath. The check boxes and the
 * clearance reach it through DoDataExchange, while the tool buttons change m_preDrillTool at once.
 * Cancelling therefore does not restore m_toolpath, and the caller should use it only after OK.
 * OnOK reads the widgets first and then checks the record.
 */
#include "cam/gui/PreDrillingDlg.h"

#include "cam/gui/CamDialogControls.h"
#include "cam/gui/CamDialogs.h"
#include "cam/gui/ToolpathDlg.h"
#include "cam/values/ToolpathValues.h"
#include "core/MessageService.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/NumericEdit.h"
#include "ui/controls/Labels.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

using K = DialogControlKind;
const DialogTemplate kPreDrillingDlgTemplate{
    CPreDrillingDlg::IDD,
    {250, 130},
    {{IDC_STATIC, K::Label, {7, 56, 236, 8}},
     {IDC_STATIC, K::Label, {7, 9, 70, 8}},
     {CPreDrillingDlg::IDC_UNIT, K::Label, {146, 9, 40, 8}},
     {CPreDrillingDlg::IDC_PECK, K::CheckBox, {7, 25, 236, 10}},
     {CPreDrillingDlg::IDC_BRIDGES, K::CheckBox, {7, 39, 236, 10}},
     {CPreDrillingDlg::IDC_SELECT_TOOL, K::PushButton, {13, 84, 60, 14}},
     {CPreDrillingDlg::IDC_EDIT_TOOL, K::PushButton, {79, 84, 60, 14}},
     {IDOK, K::DefPushButton, {83, 110, 50, 14}},
     {IDCANCEL, K::PushButton, {138, 110, 50, 14}},
     {IDHELP, K::PushButton, {193, 110, 50, 14}}}};

} // namespace

CPreDrillingDlg::CPreDrillingDlg(QWidget* parent) : CContextDialog(IDD, parent)
{
    CreateDialogControls(this, kPreDrillingDlgTemplate);
    m_clearance = PlaceCamControl<CRealEdit>(this, IDC_CLEARANCE, {80, 7, 60, 12});
    m_peck = static_cast<QCheckBox*>(GetDlgItem(this, IDC_PECK));
    m_bridges = static_cast<QCheckBox*>(GetDlgItem(this, IDC_BRIDGES));
    m_lblTool = PlaceCamControl<CFontStatic>(this, IDC_TOOL, {13, 67, 224, 12});
    connect(static_cast<QPushButton*>(GetDlgItem(this, IDC_SELECT_TOOL)), &QPushButton::clicked, this,
            [this] {
                // The tool label and the OK button depend on the tool, so both are refreshed
                // whenever the chooser reports a change.
                if (SelectTool(m_toolpath.m_preDrillTool))
                    UpdateTool();
            });
    connect(static_cast<QPushButton*>(GetDlgItem(this, IDC_EDIT_TOOL)), &QPushButton::clicked, this, [this] {
        if (EditTool(m_toolpath.m_preDrillTool))
            UpdateTool();
    });
}

void CPreDrillingDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_toolpath.m_bPeckDrill = m_peck->isChecked() ? 1 : 0;
        m_toolpath.m_bPreDrillBridges = m_bridges->isChecked() ? 1 : 0;
        // The edit holds the length in the displayed unit, so m_bInches must be the same here as
        // when the value was shown.
        m_toolpath.m_dPlungeClearance = ToolpathLengthRead(m_clearance->GetValue(), m_bInches);
    } else {
        m_peck->setChecked(m_toolpath.m_bPeckDrill != 0);
        m_bridges->setChecked(m_toolpath.m_bPreDrillBridges != 0);
        m_clearance->SetValue(ToolpathLengthShown(m_toolpath.m_dPlungeClearance, m_bInches),
                              ToolpathLengthDecimals(m_bInches));
    }
}

bool CPreDrillingDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // A disabled box keeps its check mark, so the stored bridge flag comes back unchanged when
    // bridges are not allowed.
    m_bridges->setEnabled(m_bAllowBridges != 0);
    static_cast<QLabel*>(GetDlgItem(this, IDC_UNIT))->setText(CamUnitName(m_bInches));
    // Below 0 the plunges would start inside the material, at rapid feed.
    m_clearance->SetRange(0.0, ToolpathLengthShown(CToolpath::kMaxReach, m_bInches));
    m_clearance->SetUnitName(CamUnitName(m_bInches).toStdString());
    UpdateTool();
    return true;
}

void CPreDrillingDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // The check works on m_toolpath, so it has to follow UpdateData. A nonzero result is the id of
    // the message to show, and the dialog stays open with the focus in the clearance edit.
    if (const int message = CheckPreDrillingOk(m_toolpath)) {
        m_clearance->setFocus();
        AfxMessageBox(message, MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}

// Keeps OK disabled until a tool is defined, so it has to run after each change of m_preDrillTool.
void CPreDrillingDlg::UpdateTool()
{
    ShowToolLabel(m_lblTool, m_toolpath.m_preDrillTool);
    GetDlgItem(this, IDOK)->setEnabled(m_toolpath.m_preDrillTool.IsDefined());
}

// Both tool choosers are virtual, so a derived class can replace the dialogs that the buttons
// open.
bool CPreDrillingDlg::SelectTool(CTool& tool)
{
    return SelectToolDialog(tool, this);
}

bool CPreDrillingDlg::EditTool(CTool& tool)
{
    return EditToolDialog(tool, this);
}
