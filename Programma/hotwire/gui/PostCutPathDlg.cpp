/*
 * Lets the user choose one of four ways for the wire to return and, for the last of them, a safe
 * height and distance. The caller sets the public members before showing the dialog and reads them
 * after OK. DoDataExchange turns the radio buttons into an index and back, and UpdateEnabling
 * allows the two lengths only for the safe path.
 */
#include "hotwire/gui/PostCutPathDlg.h"

#include "core/UnitsDialog.h"
#include "hotwire/gui/CutDialogControls.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/NumericEdit.h"

#include <QLabel>
#include <QRadioButton>

namespace {

using K = DialogControlKind;
const DialogTemplate kPostCutPathDlgTemplate{
    CPostCutPathDlg::IDD,
    {260, 124},
    {{CPostCutPathDlg::IDC_TYPE_NONE, K::RadioButton, {7, 7, 246, 10}},
     {CPostCutPathDlg::IDC_TYPE_FAST_BACK, K::RadioButton, {7, 21, 246, 10}},
     {CPostCutPathDlg::IDC_TYPE_SLOW_BACK, K::RadioButton, {7, 35, 246, 10}},
     {CPostCutPathDlg::IDC_TYPE_SAFE_PATH, K::RadioButton, {7, 49, 246, 10}},
     {IDC_STATIC, K::Label, {20, 66, 130, 8}},
     {IDC_STATIC, K::Label, {20, 82, 130, 8}},
     {CPostCutPathDlg::IDC_UNIT_HEIGHT, K::Label, {210, 66, 26, 8}},
     {CPostCutPathDlg::IDC_UNIT_X, K::Label, {210, 82, 26, 8}},
     {IDOK, K::DefPushButton, {90, 103, 50, 14}},
     {IDCANCEL, K::PushButton, {146, 103, 50, 14}},
     {IDHELP, K::PushButton, {202, 103, 50, 14}}}};

} // namespace

CPostCutPathDlg::CPostCutPathDlg(QWidget* parent) : CResizableDialog(IDD, parent)
{
    CreateDialogControls(this, kPostCutPathDlgTemplate);
    m_safeHeight = PlaceControl<CPosLengthEdit>(this, IDC_SAFE_HEIGHT, {152, 64, 52, 12});
    m_safeX = PlaceControl<CPosLengthEdit>(this, IDC_SAFE_X, {152, 80, 52, 12});
    for (CPosLengthEdit* edit : {m_safeHeight, m_safeX})
        edit->SetRange(0.0, kMostCutLength);
    for (int i = 0; i < 4; ++i) {
        // The four radio ids must stay consecutive and in the order of the type numbers: i = 3
        // gives 1270, the safe path.
        m_types[i] = static_cast<QRadioButton*>(GetDlgItem(this, IDC_TYPE_NONE + i));
        connect(m_types[i], &QRadioButton::clicked, this, [this] { UpdateEnabling(); });
    }
}

void CPostCutPathDlg::DoDataExchange(bool saveAndValidate)
{
    CResizableDialog::DoDataExchange(saveAndValidate);
    if (saveAndValidate) {
        // The value -1 remains when no button is checked.
        m_nType = -1;
        for (int i = 0; i < 4; ++i) {
            if (m_types[i]->isChecked())
                m_nType = i;
        }
        m_dSafeHeight = m_safeHeight->GetValue();
        m_dSafeX = m_safeX->GetValue();
        return;
    }
    for (int i = 0; i < 4; ++i) {
        // Qt does not let the checked button of an exclusive group be unchecked by
        // setChecked(false). Lifting the exclusivity for the moment lets each button be set on its
        // own, so a type of -1 clears all four.
        m_types[i]->setAutoExclusive(false);
        m_types[i]->setChecked(i == m_nType);
        m_types[i]->setAutoExclusive(true);
    }
    m_safeHeight->SetValue(m_dSafeHeight);
    m_safeX->SetValue(m_dSafeX);
}

bool CPostCutPathDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    const QString unit = QString::fromStdString(DisplayUnits().GetUnitAbbrev());
    for (int id : {IDC_UNIT_HEIGHT, IDC_UNIT_X})
        static_cast<QLabel*>(GetDlgItem(this, id))->setText(unit);
    AnchorDialogButtons(*this, this);
    UpdateData(false);
    // This must follow UpdateData, since the enabling is taken from the radio button itself and
    // not from m_nType.
    UpdateEnabling();
    return true;
}

void CPostCutPathDlg::UpdateEnabling()
{
    const bool safePath = m_types[3]->isChecked();
    m_safeHeight->setEnabled(safePath);
    m_safeX->setEnabled(safePath);
}

void CPostCutPathDlg::OnOK()
{
    UpdateData(true);
    CResizableDialog::OnOK();
}
