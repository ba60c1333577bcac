/*
 * Lets the user pick one of several elements by id, with the current candidate highlighted in the
 * view. The caller fills ids and kinds first; OnInitDialog then builds one row per id. Each
 * selection change records the row in chosen and passes its id to the view, and the destructor
 * takes the highlight away. The view pointer may be null, but otherwise the view must outlive the
 * dialog.
 */
#include "cad/gui/dialogs/SelectObjectDlg.h"

#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"

#include <QHeaderView>
#include <QMoveEvent>
#include <QTreeWidget>

namespace {

enum : int { IDS_ELEMENT_TYPE = 63213, IDS_ELEMENT_ID = 63214 };

} // namespace

CSelectObjectDlg::CSelectObjectDlg(IPickHighlighter* view, QWidget* parent)
    : CContextDialog(IDD, parent), m_view(view)
{
    using K = DialogControlKind;
    static const DialogTemplate dialogTemplate{
        IDD,
        {150, 130},
        {{IDOK, K::DefPushButton, {20, 110, 50, 14}}, {IDCANCEL, K::PushButton, {80, 110, 50, 14}}}};
    CreateDialogControls(this, dialogTemplate);
    m_list =
        CreateControl<QTreeWidget>(this, IDC_LIST, CDialogUnits(this).MapDialogRect(QRect(7, 7, 136, 96)));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { OnRowChanged(); });
}

CSelectObjectDlg::~CSelectObjectDlg()
{
    // The blinking ends with the dialog.
    if (m_view)
        m_view->HighlightCandidate(-1);
}

bool CSelectObjectDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    move(0, 0);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QString::fromStdString(LoadString(IDS_ELEMENT_TYPE)),
                             QString::fromStdString(LoadString(IDS_ELEMENT_ID))});
    m_list->header()->resizeSection(0, 120);
    m_list->header()->resizeSection(1, 100);
    FillList();
    return true;
}

void CSelectObjectDlg::FillList()
{
    m_list->clear();
    for (size_t i = 0; i < ids.size(); ++i) {
        // kinds may be shorter than ids; a row without a kind uses 0, and a kind without a caption
        // leaves the first column empty.
        const int kind = i < kinds.size() ? kinds[i] : 0;
        const int captionId = KindNameStringId(kind);
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, captionId ? QString::fromStdString(LoadString(captionId)) : QString());
        item->setText(1, QString::number(ids[i]));
        // The row carries its index into ids, not the element id: with ids {42, 57} the second row
        // gives chosen 1 and highlights 57.
        item->setData(0, Qt::UserRole, int(i));
    }
    if (m_list->topLevelItemCount() > 0) {
        // Selecting the first row fires itemSelectionChanged, so OnRowChanged sets chosen to 0 and
        // highlights that element before the user touches the list.
        m_list->setCurrentItem(m_list->topLevelItem(0));
        m_list->topLevelItem(0)->setSelected(true);
    }
}

void CSelectObjectDlg::OnRowChanged()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // Losing the selection keeps the last choice and its highlight.
    if (selected.isEmpty())
        return;
    chosen = selected.front()->data(0, Qt::UserRole).toInt();
    if (m_view) {
        m_view->RedrawCandidates();
        m_view->HighlightCandidate(chosen >= 0 && size_t(chosen) < ids.size() ? ids[size_t(chosen)] : -1);
    }
}

void CSelectObjectDlg::OnOK()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (!selected.isEmpty())
        chosen = selected.front()->data(0, Qt::UserRole).toInt();
    EndDialog(IDOK);
}

void CSelectObjectDlg::moveEvent(QMoveEvent* event)
{
    // Moving the dialog can uncover part of the view, so the candidates are repainted on each
    // move.
    CContextDialog::moveEvent(event);
    if (m_view)
        m_view->RedrawCandidates();
}
