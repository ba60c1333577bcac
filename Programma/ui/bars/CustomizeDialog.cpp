/*
 * Lets the user choose and order a tool bar's buttons, with each change taking effect on the bar
 * at once. The bar holds the real state: each edit reads its ids, changes the copy, hands it back,
 * reports the change and refills both lists. Refilling loses the selection, so the edits set a row
 * again afterwards. The edits rely on row i of the current list being entry i of the bar's ids. Id
 * 0 stands for a separator throughout.
 */
#include "ui/bars/CustomizeDialog.h"

#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/bars/ToolBarEx.h"
#include "ui/menu/MenuResources.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The dialog created last; a dialog clears it on destruction only if it still points to itself.
CCustomizeDialog* s_customizeInProgress = nullptr;

enum : int { IDS_TEXT_OPTIONS = 63811, IDS_SHOW_TEXT_LABELS = 63812 };

QString Text(unsigned item)
{
    return DialogText(kCustomizeDialogTextId, item);
}

// Id 0 makes a separator entry: the text passed in is ignored in favour of a fixed one, and no
// picture is looked up.
QListWidgetItem* MakeItem(unsigned id, const QString& text)
{
    QImage image = id ? LoadCommandImage(id, QSize(20, 20)) : QImage();
    auto* item = new QListWidgetItem(id ? text : Text(kUnnamedTextItem + 2));
    if (image.isNull()) {
        // Texts line up whether their button has a picture or not.
        image = QImage(20, 20, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    item->setIcon(QIcon(QPixmap::fromImage(image)));
    // AddSelected reads the id back from here, so the shown text plays no part in identifying the
    // button.
    item->setData(Qt::UserRole, id);
    return item;
}

// The same number serves as the control id and as the key of the button's text.
QPushButton* MakeButton(QWidget* parent, int id)
{
    auto* button = new QPushButton(Text(unsigned(id)), parent);
    SetCtrlId(button, id);
    return button;
}

} // namespace

// Works without a tool bar too: the dialog then has no parent, the lists stay empty and the edits
// do nothing.
CCustomizeDialog::CCustomizeDialog(CToolBarEx* toolBar, int textOptions, int iconOptions)
    : QDialog(toolBar ? toolBar->window() : nullptr), m_pToolBar(toolBar), m_eTextOptions(textOptions),
      m_eIconOptions(iconOptions)
{
    s_customizeInProgress = this;
    QString caption = Text(0);
    if (toolBar && !toolBar->windowTitle().isEmpty())
        caption += QStringLiteral(" - ") + toolBar->windowTitle();
    setWindowTitle(caption);

    m_available = new QListWidget(this);
    SetCtrlId(m_available, IDC_AVAILABLE);
    m_current = new QListWidget(this);
    SetCtrlId(m_current, IDC_CURRENT);
    auto* grid = new QGridLayout;
    auto* availableLabel = new QLabel(Text(kUnnamedTextItem), this);
    availableLabel->setBuddy(m_available);
    auto* currentLabel = new QLabel(Text(kUnnamedTextItem + 1), this);
    currentLabel->setBuddy(m_current);
    grid->addWidget(availableLabel, 0, 0);
    grid->addWidget(currentLabel, 0, 2);
    grid->addWidget(m_available, 1, 0);
    auto* middle = new QVBoxLayout;
    QPushButton* add = MakeButton(this, IDC_ADD);
    QPushButton* remove = MakeButton(this, IDC_REMOVE);
    middle->addStretch();
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_current, 1, 2);
    auto* right = new QVBoxLayout;
    QPushButton* close = MakeButton(this, IDC_CLOSE);
    QPushButton* reset = MakeButton(this, IDC_RESET);
    QPushButton* up = MakeButton(this, IDC_MOVEUP);
    QPushButton* down = MakeButton(this, IDC_MOVEDOWN);
    for (QPushButton* button : {close, reset, up, down})
        right->addWidget(button);
    right->addStretch();
    grid->addLayout(right, 1, 3);

    // The text options below the lists.
    auto* textRow = new QHBoxLayout;
    auto* label = new QLabel(LoadQString(IDS_TEXT_OPTIONS), this);
    SetCtrlId(label, IDC_STATIC);
    m_cbTextOptions = new QComboBox(this);
    SetCtrlId(m_cbTextOptions, IDC_CB_TEXTOPTIONS);
    // The three labels must have consecutive string ids, 63812 to 63814, in the order of the
    // option values, since the combo index is used as the option.
    for (int i = 0; i < 3; ++i)
        m_cbTextOptions->addItem(LoadQString(IDS_SHOW_TEXT_LABELS + i));
    m_cbTextOptions->setCurrentIndex(textOptions);
    label->setBuddy(m_cbTextOptions);
    textRow->addWidget(label);
    textRow->addWidget(m_cbTextOptions);
    textRow->addStretch();
    grid->addLayout(textRow, 2, 0, 1, 4);
    setLayout(grid);

    connect(add, &QPushButton::clicked, this, &CCustomizeDialog::AddSelected);
    connect(remove, &QPushButton::clicked, this, &CCustomizeDialog::RemoveSelected);
    connect(up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(reset, &QPushButton::clicked, this, &CCustomizeDialog::Reset);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_available, &QListWidget::itemDoubleClicked, this, &CCustomizeDialog::AddSelected);
    connect(m_current, &QListWidget::itemDoubleClicked, this, &CCustomizeDialog::RemoveSelected);
    // activated is sent only for a choice by the user, so setting the index from SetTextOptions
    // does not call back into the tool bar.
    connect(m_cbTextOptions, &QComboBox::activated, this, [this](int index) {
        m_eTextOptions = index;
        if (m_pToolBar)
            m_pToolBar->SetTextOptions(index, true);
    });
    FillLists();
}

CCustomizeDialog::~CCustomizeDialog()
{
    // A newer dialog may have registered itself meanwhile, and its entry must survive.
    if (s_customizeInProgress == this)
        s_customizeInProgress = nullptr;
}

CCustomizeDialog* CCustomizeDialog::GetCustomizeInProgress()
{
    return s_customizeInProgress;
}

void CCustomizeDialog::SetTextOptions(int option)
{
    // Brings the dialog in line with an option set elsewhere; the tool bar is not told.
    m_eTextOptions = option;
    if (m_cbTextOptions)
        m_cbTextOptions->setCurrentIndex(option);
}

void CCustomizeDialog::SetIconOptions(int option)
{
    m_eIconOptions = option;
}

void CCustomizeDialog::FillLists()
{
    // clear() deletes the items, so item pointers taken before a refill are no longer valid.
    m_available->clear();
    m_current->clear();
    if (!m_pToolBar)
        return;
    const std::vector<unsigned> onBar = m_pToolBar->GetButtonIds();
    const auto& records = m_pToolBar->GetButtonRecords();
    // The separator is always on offer; buttons only while not on the bar.
    m_available->addItem(MakeItem(0, QString()));
    // A button on the bar is left out here, so it cannot be added a second time.
    for (const ToolBarButtonRecord& record : records)
        if (record.id != 0 && std::find(onBar.begin(), onBar.end(), record.id) == onBar.end())
            m_available->addItem(MakeItem(record.id, record.text));
    for (unsigned id : onBar) {
        // A button on the bar without a record still gets a row, named by its tool tip; skipping
        // it would shift the rows against the ids.
        auto it = std::find_if(records.begin(), records.end(), [id](auto& r) { return r.id == id; });
        m_current->addItem(MakeItem(id, it == records.end() ? CommandToolTip(id) : it->text));
    }
}

void CCustomizeDialog::AddSelected()
{
    QListWidgetItem* item = m_available->currentItem();
    if (!item || !m_pToolBar)
        return;
    std::vector<unsigned> ids = m_pToolBar->GetButtonIds();
    // The new button goes in front of the selected row, or at the end when no row is selected.
    int at = m_current->currentRow();
    if (at < 0 || at > int(ids.size()))
        at = int(ids.size());
    // The id is read before FillLists deletes the item.
    ids.insert(ids.begin() + at, item->data(Qt::UserRole).toUInt());
    m_pToolBar->SetButtonIds(ids);
    m_pToolBar->ToolBarChanged();
    FillLists();
    // Selects the button after the new one, so that further additions keep their order. With 10,
    // 20, 30 and row 1 selected, adding 40 gives 10, 40, 20, 30 and selects 20; adding 50 then
    // puts it right after 40. If nothing follows, the new button itself is selected.
    m_current->setCurrentRow(at + 1 < m_current->count() ? at + 1 : at);
}

void CCustomizeDialog::RemoveSelected()
{
    const int row = m_current->currentRow();
    if (row < 0 || !m_pToolBar)
        return;
    std::vector<unsigned> ids = m_pToolBar->GetButtonIds();
    // The tool bar can refuse to give up a button, and the lists then stay as they are.
    if (row >= int(ids.size()) || !m_pToolBar->CanDeleteButton(ids[size_t(row)]))
        return;
    ids.erase(ids.begin() + row);
    m_pToolBar->SetButtonIds(ids);
    m_pToolBar->ToolBarChanged();
    FillLists();
    // Keeps the same row, so repeated removal works down the list. After the last row was removed
    // the one before it is selected, and an empty list gives -1, no selection.
    m_current->setCurrentRow(std::min(row, m_current->count() - 1));
}

// A step of -1 moves the button up and 1 moves it down, by swapping it with its neighbour. At
// either end the move is ignored.
void CCustomizeDialog::MoveSelected(int step)
{
    const int row = m_current->currentRow();
    if (row < 0 || !m_pToolBar)
        return;
    std::vector<unsigned> ids = m_pToolBar->GetButtonIds();
    const int to = row + step;
    if (to < 0 || to >= int(ids.size()))
        return;
    std::swap(ids[size_t(row)], ids[size_t(to)]);
    m_pToolBar->SetButtonIds(ids);
    m_pToolBar->ToolBarChanged();
    FillLists();
    // The selection follows the moved button, so repeated clicks carry it further.
    m_current->setCurrentRow(to);
}

void CCustomizeDialog::Reset()
{
    if (!m_pToolBar)
        return;
    m_pToolBar->ResetButtons();
    // Unlike the edits, no row is selected again, as the old row may now hold a different button.
    FillLists();
}
