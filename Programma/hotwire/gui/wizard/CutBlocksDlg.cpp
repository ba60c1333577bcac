/*
 * Shows a project's blocks as rows of a multi-selection tree and starts previews and wizards for
 * the chosen ones. RunCutBlocksDialog sets the project before the modal loop, OnInitDialog fills
 * the tree from the project's formers, and selection changes then drive which buttons are enabled.
 * The selection lives in the tree alone: handlers read it afresh, either as former indices kept in
 * the item data or as row numbers. Both readings follow list order, so they can be passed on as
 * matching lists.
 */
#include "hotwire/gui/wizard/CutBlocksDlg.h"

#include "core/MessageService.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "fuselage/project/Progetto.h"
#include "hotwire/cut/BlockListRows.h"
#include "hotwire/gui/wizard/BlockCutWizard.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"
#include "ui/list/ColumnFit.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>

namespace {

constexpr int kNoSelection = 64492;
constexpr int kColumns[5] = {64488, 64489, 64116, 64490, 64491};
constexpr int kWidths[5] = {60, 100, 100, 100, 100};
// Index into kColumns of the length column; OnSelectCompatible parses the text of this column, so
// it must follow any reordering of the columns.
constexpr int kLengthColumn = 4;

using K = DialogControlKind;
// The block list is missing here because the constructor creates it separately as a QTreeWidget in
// the gap between the label and the wizard buttons.
const DialogTemplate kCutBlocksDlgTemplate{
    CCutBlocksDlg::IDD,
    {420, 240},
    {
        {IDC_STATIC, K::Label, {7, 7, 200, 8}},
        {CCutBlocksDlg::IDC_RUN_BLOCKS_WIZARD, K::PushButton, {7, 160, 300, 14}},
        {CCutBlocksDlg::IDC_RUN_BLOCK_WIZARD, K::PushButton, {7, 177, 300, 14}},
        {CCutBlocksDlg::IDC_SELECT_ALL, K::PushButton, {313, 18, 100, 14}},
        {CCutBlocksDlg::IDC_UNSELECT_ALL, K::PushButton, {313, 35, 100, 14}},
        {CCutBlocksDlg::IDC_SELECT_COMPATIBLE, K::PushButton, {313, 52, 100, 28}},
        {CCutBlocksDlg::IDC_PREVIEW_ALL, K::PushButton, {313, 100, 100, 14}},
        {CCutBlocksDlg::IDC_PREVIEW_SELECTED, K::PushButton, {313, 117, 100, 28}},
        {IDCANCEL, K::PushButton, {307, 219, 50, 14}},
        {9, K::PushButton, {363, 219, 50, 14}},
    }};

constexpr int kDifferentLengths = 64493;

} // namespace

CCutBlocksDlg::CCutBlocksDlg(QWidget* parent) : CContextDialog(IDD, parent)
{
    // The buttons must exist before the connections below, which look them up by control number.
    CreateDialogControls(this, kCutBlocksDlgTemplate);
    m_list =
        CreateControl<QTreeWidget>(this, IDC_BLOCK_LIST, CDialogUnits(this).MapDialogRect({7, 18, 300, 138}));
    const auto on = [this](int id, auto handler) {
        connect(qobject_cast<QPushButton*>(GetDlgItem(this, id)), &QPushButton::clicked, this, handler);
    };
    on(IDC_SELECT_ALL, [this] { SelectAll(true); });
    on(IDC_UNSELECT_ALL, [this] { SelectAll(false); });
    on(IDC_SELECT_COMPATIBLE, [this] { OnSelectCompatible(); });
    on(IDC_PREVIEW_ALL, [this] { ShowBlocksPreview(false); });
    on(IDC_PREVIEW_SELECTED, [this] { ShowBlocksPreview(true); });
    on(IDC_RUN_BLOCKS_WIZARD, [this] { OnRunBlocksWizard(); });
    on(IDC_RUN_BLOCK_WIZARD, [this] { OnRunBlockWizard(); });
    on(IDCANCEL, [this] { OnCancel(); });
    // A click, SelectAll and OnSelectCompatible all change the selection, so this one connection
    // keeps the buttons in step with it.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CCutBlocksDlg::EnableButtons);
}

bool CCutBlocksDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    QStringList headers;
    for (int id : kColumns)
        headers << QString::fromStdString(LoadString(id));
    m_list->setColumnCount(5);
    m_list->setHeaderLabels(headers);
    for (int i = 0; i < 5; ++i)
        m_list->header()->resizeSection(i, kWidths[i]);
    m_list->setRootIsDecorated(false);
    // In this mode a click toggles one row and leaves the others as they are, so several blocks
    // can be gathered without modifier keys.
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The columns are set up before the rows go in, because FillBlockList ends by fitting the
    // columns to their texts.
    FillBlockList();
    EnableButtons();
    return true;
}

void CCutBlocksDlg::FillBlockList()
{
    m_list->clear();
    // The list is already cleared at this point, so without a project it stays empty.
    if (!m_pProgetto)
        return;
    for (const CBlockListRow& row :
         BuildBlockListRows(m_pProgetto->m_OrdinateWork, DisplayUnits().IsInches())) {
        auto* item = new QTreeWidgetItem(m_list);
        for (int c = 0; c < 5; ++c)
            item->setText(c, QString::fromStdString(row.texts[c]));
        // The former index travels with the row, so the handlers need not assume that row number
        // and former index are equal.
        item->setData(0, Qt::UserRole, row.former);
    }
    FitColumnsToTexts(m_list);
}

void CCutBlocksDlg::EnableButtons()
{
    // The preview buttons are not handled here; a preview of selected blocks with nothing selected
    // is answered by a message in ShowBlocksPreview.
    const int selected = int(m_list->selectedItems().size());
    GetDlgItem(this, IDC_RUN_BLOCKS_WIZARD)->setEnabled(selected >= 1);
    GetDlgItem(this, IDC_RUN_BLOCK_WIZARD)->setEnabled(selected == 1);
    GetDlgItem(this, IDC_SELECT_COMPATIBLE)->setEnabled(selected == 1);
}

void CCutBlocksDlg::SelectAll(bool select)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setSelected(select);
    // NoUpdate moves the current item to the first row without touching the selection just made;
    // the default command could toggle that row.
    if (select && m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}

// Extends the selection with the rows whose length is close to that of the first selected row.
// Rows already selected stay selected, whatever their length.
void CCutBlocksDlg::OnSelectCompatible()
{
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < m_list->topLevelItemCount() && !first; ++i)
        if (m_list->topLevelItem(i)->isSelected())
            first = m_list->topLevelItem(i);
    if (!first)
        return;
    const double x = GetRowLength(first->text(kLengthColumn).toStdString());
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        // The limit is exclusive: with a reference of 100.0, a row of 100.9 is added and one of
        // 101.0 is not.
        if (std::abs(GetRowLength(item->text(kLengthColumn).toStdString()) - x) < 1.0)
            item->setSelected(true);
    }
}

std::vector<int> CCutBlocksDlg::GetSelectedBlocks() const
{
    std::vector<int> blocks;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected())
            blocks.push_back(m_list->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    return blocks;
}

void CCutBlocksDlg::ShowBlocksPreview(bool onlySelected)
{
    const std::vector<int> blocks = GetSelectedBlocks();
    // An empty selection matters only when the preview is limited to it; the preview of all blocks
    // goes ahead with an empty list.
    if (onlySelected && blocks.empty()) {
        AfxMessageBox(kNoSelection, MB_ICONINFORMATION);
        return;
    }
    if (m_pProgetto)
        m_pProgetto->Preview3DBlocksAfterMainCut(blocks, onlySelected ? 1 : 0);
}

std::vector<int> CCutBlocksDlg::GetSelectedRows() const
{
    std::vector<int> rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected())
            rows.push_back(i);
    return rows;
}

// Measures the selected blocks from the formers and not from the list texts. The project must be
// set if anything is selected; OnRunBlocksWizard tests that first.
bool CCutBlocksDlg::CanRunBlocksWizard() const
{
    std::vector<double> lengths;
    for (int block : GetSelectedBlocks()) {
        const COrdinataList& formers = m_pProgetto->m_OrdinateWork;
        // A block runs from its front former to the next one, so formers at 300 and 420 mm give a
        // length of 120 mm. The index plus one must therefore still be a former.
        lengths.push_back(formers.GetAt(block + 1)->m_XMM - formers.GetAt(block)->m_XMM);
    }
    // Nothing selected gives a plain refusal without a message.
    if (lengths.empty())
        return false;
    if (HaveSameLength(lengths))
        return true;
    AfxMessageBox(kDifferentLengths, MB_ICONINFORMATION);
    return false;
}

void CCutBlocksDlg::OnRunBlocksWizard()
{
    // The null test comes first because CanRunBlocksWizard dereferences the project. Entry i of
    // the block list and entry i of the row list describe the same row.
    if (m_pProgetto && CanRunBlocksWizard())
        RunCutBlocksWizard(*m_pProgetto, GetSelectedBlocks(), GetSelectedRows(), this);
}

void CCutBlocksDlg::OnRunBlockWizard()
{
    const std::vector<int> blocks = GetSelectedBlocks();
    // Blocks and rows come from the same selection, so a non-empty block list means that
    // GetSelectedRows has a first entry too.
    if (m_pProgetto && !blocks.empty())
        RunCutBlockWizard(*m_pProgetto, blocks.front(), GetSelectedRows().front(), this);
}

void RunCutBlocksDialog(CProgetto& project, QWidget* parent)
{
    CCutBlocksDlg dialog(parent);
    // Set before DoModal, since the list is filled from it on initialisation. The dialog keeps
    // just the address and does not own the project.
    dialog.m_pProgetto = &project;
    dialog.DoModal();
}
