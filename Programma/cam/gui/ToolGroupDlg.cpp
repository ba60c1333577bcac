/*
 * Edits a tool group's name and notes through two public strings. The caller fills them before
 * showing the dialog and reads them after OK; DoDataExchange moves them to and from the controls,
 * and every change of the name decides again whether OK can be pressed.
 */
#include "cam/gui/ToolGroupDlg.h"

#include "cam/gui/CamDialogControls.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

using K = DialogControlKind;
const DialogTemplate kToolGroupDlgTemplate{CToolGroupDlg::IDD,
                                           {250, 110},
                                           {{IDC_STATIC, K::Label, {7, 9, 55, 8}},
                                            {CToolGroupDlg::IDC_NAME, K::Edit, {65, 7, 178, 12}},
                                            {IDC_STATIC, K::Label, {7, 25, 55, 8}},
                                            {IDOK, K::DefPushButton, {84, 89, 50, 14}},
                                            {IDCANCEL, K::PushButton, {139, 89, 50, 14}},
                                            {IDHELP, K::PushButton, {194, 89, 50, 14}}}};

} // namespace

CToolGroupDlg::CToolGroupDlg(QWidget* parent) : CContextDialog(IDD, parent)
{
    CreateDialogControls(this, kToolGroupDlgTemplate);
    m_name = static_cast<QLineEdit*>(GetDlgItem(this, IDC_NAME));
    // The template holds no notes edit, so it is placed here, beside the second label, which lies
    // at y 25.
    m_notes = PlaceCamControl<QPlainTextEdit>(this, IDC_NOTES, {65, 23, 178, 58});
    connect(m_name, &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
}

void CToolGroupDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_strGroupName = m_name->text().toStdString();
        m_strGroupNotes = m_notes->toPlainText().toStdString();
    } else {
        m_name->setText(QString::fromStdString(m_strGroupName));
        m_notes->setPlainText(QString::fromStdString(m_strGroupNotes));
    }
}

bool CToolGroupDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // An empty name leaves the edit unchanged and so sends no textChanged; without this call OK
    // would start enabled.
    UpdateOkButton();
    return true;
}

void CToolGroupDlg::UpdateOkButton()
{
    GetDlgItem(this, IDOK)->setEnabled(!m_name->text().isEmpty());
}
