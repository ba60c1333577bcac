/*
 * Shows the program's symbols as icons and returns the name of the selected one. The constructor
 * sets up the list, OnInitDialog places the dialog and fills it, and OnOK copies the selected text
 * to chosenName.
 */
#include "cad/gui/dialogs/SelectSymbolDlg.h"

#include "drawing/gui/SymbolPickers.h"
#include "drawing/styles/ProgramStyles.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

CSelectSymbolDlg::CSelectSymbolDlg(QWidget* parent) : CContextDialog(IDD, parent)
{
    using K = DialogControlKind;
    static const DialogTemplate dialogTemplate{
        IDD,
        {220, 170},
        {{IDOK, K::DefPushButton, {55, 150, 50, 14}}, {IDCANCEL, K::PushButton, {115, 150, 50, 14}}}};
    CreateDialogControls(this, dialogTemplate);
    m_list =
        CreateControl<QListWidget>(this, IDC_LIST, CDialogUnits(this).MapDialogRect(QRect(7, 7, 206, 136)));
    m_list->setViewMode(QListView::IconMode);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setSortingEnabled(true);
}

bool CSelectSymbolDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = over ? over->geometry()
                            : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                                : QRect(0, 0, 1024, 768));
    // Puts the dialog's centre on that of the parent window, else of the primary screen, else of a
    // 1024 x 768 area. A 400 x 300 dialog on the last goes to (511 - 199, 383 - 149) = (312, 234).
    move(area.center() - rect().center());
    FillSymbolList(m_list, GetProgramStyles().symbols);
    m_list->sortItems();
    return true;
}

void CSelectSymbolDlg::OnOK()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // OK without a selection still ends the dialog and leaves chosenName unchanged.
    if (!selected.isEmpty())
        chosenName = selected.front()->text().toStdString();
    EndDialog(IDOK);
}
