/*
 * Asks the user for one whole number. The caller fills in the texts, the range, the starting value
 * and m_bCancelAllowed before the dialog is opened; OnInitDialog brings them to the controls, and
 * OnOK leaves the answer in m_nValue.
 */
#include "fuselage/gui/dialogs/InputValueDlg.h"

#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"
#include "ui/NumericEdit.h"

#include <QLabel>
#include <QPushButton>

namespace {

using K = DialogControlKind;
// The number field is not listed, as the constructor adds it at 7 to 65, left of the unit at 70.
const DialogTemplate kInputValueDlgTemplate{CInputValueDlg::IDD,
                                            {237, 90},
                                            {
                                                {CInputValueDlg::IDC_QUESTION, K::Label, {7, 7, 170, 20}},
                                                {CInputValueDlg::IDC_UNIT, K::Label, {70, 32, 107, 10}},
                                                {CInputValueDlg::IDC_NOTE, K::Label, {7, 48, 170, 20}},
                                                {IDC_STATIC, K::EtchedLine, {7, 72, 223, 2}},
                                                {IDOK, K::DefPushButton, {182, 7, 50, 14}},
                                                {IDCANCEL, K::PushButton, {182, 24, 50, 14}},
                                                {IDHELP, K::PushButton, {182, 41, 50, 14}},
                                            }};

} // namespace

CInputValueDlg::CInputValueDlg(QWidget* parent) : CContextDialog(IDD, parent)
{
    CreateDialogControls(this, kInputValueDlgTemplate);
    m_edit = CreateControl<CIntEdit>(this, IDC_VALUE, CDialogUnits(this).MapDialogRect({7, 30, 58, 13}));
    m_cancel = qobject_cast<QPushButton*>(GetDlgItem(this, IDCANCEL));
    GetDlgItem(this, IDHELP)->setVisible(false);
    for (int id : {IDC_QUESTION, IDC_NOTE})
        qobject_cast<QLabel*>(GetDlgItem(this, id))->setWordWrap(true);
}

bool CInputValueDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // Centres the dialog on the parent's top-level window: with that centre at (800, 500), a
    // dialog of 400 by 200 starts near (600, 400).
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    m_edit->SetRange(m_nLowest, m_nHighest);
    m_edit->setText(QString::number(m_nValue));
    m_cancel->setVisible(m_bCancelAllowed != 0);
    return true;
}

// Works one way only, since the texts are never edited; the number goes through OnInitDialog and
// OnOK instead.
void CInputValueDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate)
        return;
    qobject_cast<QLabel*>(GetDlgItem(this, IDC_QUESTION))->setText(m_strQuestion);
    qobject_cast<QLabel*>(GetDlgItem(this, IDC_UNIT))->setText(m_strUnit);
    qobject_cast<QLabel*>(GetDlgItem(this, IDC_NOTE))->setText(m_strNote);
}

void CInputValueDlg::OnOK()
{
    // The field refused whatever is no whole number within its range.
    m_nValue = m_edit->GetValue();
    EndDialog(IDOK);
}

// OnInitDialog merely hides the button, so the flag is tested here too; when cancelling is not
// allowed, the call does nothing and m_nValue stays as it was.
void CInputValueDlg::OnCancel()
{
    if (m_bCancelAllowed)
        EndDialog(IDCANCEL);
}
