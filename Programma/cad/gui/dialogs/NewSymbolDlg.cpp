/*
 * Asks for a symbol name, typed or taken from the list of existing symbols. Both ways meet in the
 * edit field: selecting an item writes its text there, and the field's change signal copies it to
 * m_strName and switches the OK button. OnOK then trims the name and checks it against the list
 * before the dialog may end.
 */
#include "cad/gui/dialogs/NewSymbolDlg.h"

#include "core/MessageService.h"
#include "drawing/gui/SymbolPickers.h"
#include "drawing/styles/ProgramStyles.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"
#include "ui/FilteredEdit.h"

#include <QListWidget>
#include <QPushButton>

namespace {

enum : int { IDS_NAME_INVALID = 63160, IDS_NAME_EXISTS = 63161 };

} // namespace

CNewSymbolDlg::CNewSymbolDlg(QWidget* parent) : CContextDialog(IDD, parent)
{
    using K = DialogControlKind;
    static const DialogTemplate dialogTemplate{IDD,
                                               {230, 200},
                                               {{IDC_STATIC, K::Label, {7, 9, 60, 8}},
                                                {IDC_STATIC, K::Label, {7, 26, 100, 8}},
                                                {IDOK, K::DefPushButton, {53, 180, 50, 14}},
                                                {IDCANCEL, K::PushButton, {113, 180, 50, 14}},
                                                {IDHELP, K::PushButton, {173, 180, 50, 14}}}};
    CreateDialogControls(this, dialogTemplate);
    const CDialogUnits units(this);
    m_edit = CreateControl<CFileNameEdit>(this, IDC_NAME, units.MapDialogRect(QRect(70, 7, 153, 12)));
    m_list = CreateControl<QListWidget>(this, IDC_LIST, units.MapDialogRect(QRect(7, 37, 216, 136)));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    // textChanged also fires for setText, unlike textEdited, so names taken from the list pass
    // through OnNameChanged too.
    connect(m_edit, &QLineEdit::textChanged, this, &CNewSymbolDlg::OnNameChanged);
    connect(m_list, &QListWidget::currentItemChanged, this, &CNewSymbolDlg::OnItemChanged);
}

bool CNewSymbolDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    FillSymbolList(m_list, GetProgramStyles().symbols);
    m_list->sortItems();
    m_edit->setMaxLength(64);
    m_edit->setText(QString::fromStdString(m_strName));
    // Setting an empty text on an empty field emits no signal, so this direct call is what
    // disables OK when the dialog starts without a name.
    OnNameChanged();
    return true;
}

void CNewSymbolDlg::OnNameChanged()
{
    m_strName = m_edit->text().toStdString();
    // The test is on the untrimmed text: a name of blanks only enables OK and is refused in OnOK.
    if (auto* ok = qobject_cast<QPushButton*>(GetDlgItem(this, IDOK)))
        ok->setEnabled(!m_edit->text().isEmpty());
}

void CNewSymbolDlg::OnItemChanged()
{
    if (QListWidgetItem* item = m_list->currentItem(); item && item->isSelected())
        m_edit->setText(item->text());
}

void CNewSymbolDlg::OnOK()
{
    const QString name = m_edit->text().trimmed();
    // Written before the checks, so m_strName may hold a refused name while the dialog stays open;
    // it counts only after IDOK.
    m_strName = name.toStdString();
    if (name.isEmpty()) {
        AfxMessageBox(IDS_NAME_INVALID, MB_ICONWARNING);
        return;
    }
    // Case is ignored, so "door" asks about an existing "Door". Answering No returns to the dialog
    // with the typed text still in the field.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
            if (AfxMessageBox(IDS_NAME_EXISTS, MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) != IDYES)
                return;
            break;
        }
    EndDialog(IDOK);
}
