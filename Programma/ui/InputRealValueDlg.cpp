/*
 * Asks the user for one real number. The constructor only builds the controls; OnInitDialog and
 * DoDataExchange copy the public members into them, so the caller fills those members before the
 * dialog opens. OK writes the edit's number back to m_value, while Cancel leaves m_value as it
 * was.
 */
#include "ui/InputRealValueDlg.h"

#include "core/MessageService.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/NumericEdit.h"

#include <QLabel>
#include <QPushButton>

CInputRealValueDlg::CInputRealValueDlg(QWidget* parent) : CContextDialog(IDD, parent)
{
    setWindowTitle(DialogText(IDD, 0));
    m_promptLabel = CreateControl<QLabel>(this, IDC_PROMPT, QRect(10, 10, 300, 18));
    m_edit = CreateControl<CRealEdit>(this, IDC_VALUE, QRect(10, 32, 150, 22));
    m_unitLabel = CreateControl<QLabel>(this, IDC_UNIT, QRect(168, 34, 142, 18));
    m_noteLabel = CreateControl<QLabel>(this, IDC_NOTE, QRect(10, 60, 300, 34));
    m_noteLabel->setWordWrap(true);
    auto button = [this](int id, const QRect& r) {
        QPushButton* b = CreateControl<QPushButton>(this, id, r);
        b->setText(DialogText(IDD, unsigned(id)));
        return b;
    };
    button(IDOK, QRect(320, 10, 80, 23))->setDefault(true);
    m_cancel = button(IDCANCEL, QRect(320, 38, 80, 23));
    button(IDHELP, QRect(320, 66, 80, 23));
    resize(410, 100);
}

CInputRealValueDlg::~CInputRealValueDlg() = default;

bool CInputRealValueDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    // The range does not clamp m_value: SetValue shows it as given, and the limits act on key
    // steps and on the check of the text.
    m_edit->SetRange(m_lowest, m_highest);
    m_edit->SetValue(m_value, m_decimals);
    m_cancel->setVisible(m_cancelAllowed);
    return true;
}

void CInputRealValueDlg::DoDataExchange(bool saveAndValidate)
{
    // Nothing is read back here: the three texts are output only, and OnOK takes the number.
    if (saveAndValidate)
        return;
    m_promptLabel->setText(m_prompt);
    m_unitLabel->setText(m_unitText);
    m_noteLabel->setText(m_note);
}

void CInputRealValueDlg::OnOK()
{
    m_value = m_edit->GetValue();
    EndDialog(IDOK);
}

void CInputRealValueDlg::OnCancel()
{
    if (m_cancelAllowed)
        EndDialog(IDCANCEL);
}
