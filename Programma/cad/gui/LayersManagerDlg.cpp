/*
 * Edits a drawing's layers through m_model, while m_list shows the model's rows. The constructor
 * builds and connects the controls, and OnInitDialog opens the model on m_pList and ties the list
 * to its rows. From then on a command changes the model and fills the list again, with the
 * selection carried over by layer name where it is to survive. A timer keeps the current layer's
 * label up to date. OnOK commits the model and OnCancel restores it, both after stopping the
 * timer.
 */
#include "cad/gui/LayersManagerDlg.h"

#include "cad/gui/LayersManagerList.h"
#include "core/MessageService.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"
#include "drawing/gui/LayerListCtrl.h"
#include "drawing/gui/LayerListImages.h"
#include "drawing/list/DDKCurves.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/list/ColumnFit.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// IDS_FIRST_SWITCH_TIP starts a run of twelve tips, 63281 to 63292, one for each switch button,
// which ends just before the filter's id.
enum : int {
    IDS_SELECTED_LAYERS = 63280,
    IDS_FIRST_SWITCH_TIP = 63281,
    IDS_LAYERS_FILTER = 63293,
    IDS_SELECTION_COUNT = 63298,
};

// The same id picks the caption and becomes the control id, by which GetButton finds the button
// later.
QPushButton* AddButton(QWidget* owner, QLayout* layout, int id)
{
    auto* button = new QPushButton(DialogText(CLayersManagerDlg::IDD, unsigned(id)), owner);
    SetCtrlId(button, id);
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

} // namespace

// No layer data is touched here: the caller sets m_pList and the other tables after construction,
// and OnInitDialog reads them.
CLayersManagerDlg::CLayersManagerDlg(QWidget* parent)
    : CContextDialog(IDD, parent), m_list(new CLayersManagerList(this, IDC_LIST)),
      m_sortName(new QRadioButton(DialogText(IDD, IDC_SORT_NAME), this)),
      m_sortId(new QRadioButton(DialogText(IDD, IDC_SORT_ID), this)), m_current(new QLabel(this)),
      m_selection(new QLabel(this)), m_timer(new QTimer(this))
{
    setWindowTitle(DialogText(IDD, 0));
    SetCtrlId(m_sortName, IDC_SORT_NAME);
    SetCtrlId(m_sortId, IDC_SORT_ID);
    SetCtrlId(m_current, IDC_CURRENT);
    SetCtrlId(m_selection, IDC_SELECTION);
    // Checked before the toggled signals are connected, so the initial choice does not start a
    // refresh of a model not yet opened.
    m_sortName->setChecked(true);
    m_list->m_bLineTypesEnabled = 1;
    m_list->m_bLineWeightsEnabled = 1;
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setMinimumSize(760, 320);

    auto* root = new QHBoxLayout(this);
    auto* side = new QVBoxLayout;
    for (int id : {int(IDC_NEW), int(IDC_REMOVE), int(IDC_SELECT_ALL), int(IDC_UNSELECT_ALL), int(IDC_SAVE),
                   int(IDC_LOAD)})
        AddButton(this, side, id);
    auto* switches = new QGridLayout;
    const QString tail = QString::fromStdString(LoadString(IDS_SELECTED_LAYERS));
    // Each row of the grid is one flag, with On at even i and Off at odd i. For i = 5 the button
    // lands in row 2, column 1, has id 1856 and tip 63286, and OnSwitch turns Lock off.
    for (int i = 0; i < 12; ++i) {
        auto* button = new QToolButton(this);
        SetCtrlId(button, IDC_FIRST_SWITCH + i);
        // The pairs follow the list's switch columns: On, Add, Lock, Select, Snap, Print.
        button->setIcon(LayerSwitchIcon(i / 2, i % 2 == 0));
        button->setIconSize(QSize(kLayerCellWidth, kLayerCellHeight));
        button->setToolTip(QString::fromStdString(LoadString(IDS_FIRST_SWITCH_TIP + i)) + tail);
        button->setAutoRaise(true);
        switches->addWidget(button, i / 2, i % 2);
        connect(button, &QToolButton::clicked, this, [this, i] { OnSwitch(IDC_FIRST_SWITCH + i); });
    }
    side->addLayout(switches);
    side->addStretch(1);

    auto* main = new QVBoxLayout;
    auto* sort = new QHBoxLayout;
    sort->addWidget(m_sortName);
    sort->addWidget(m_sortId);
    sort->addStretch(1);
    main->addLayout(sort);
    main->addWidget(m_list, 1);
    auto* status = new QHBoxLayout;
    auto* currentLabel = new QLabel(DialogText(IDD, kUnnamedTextItem), this);
    status->addWidget(currentLabel);
    status->addWidget(m_current, 1);
    status->addWidget(m_selection, 1);
    main->addLayout(status);
    auto* bottom = new QHBoxLayout;
    AddButton(this, bottom, IDC_MAKE_CURRENT);
    bottom->addStretch(1);
    QPushButton* ok = AddButton(this, bottom, IDOK);
    ok->setDefault(true);
    AddButton(this, bottom, IDCANCEL);
    AddButton(this, bottom, IDHELP);
    main->addLayout(bottom);
    root->addLayout(side);
    root->addLayout(main, 1);

    // GetButton searches the children, so these connections have to come after the AddButton calls
    // above.
    connect(GetButton(IDC_NEW), &QPushButton::clicked, this, &CLayersManagerDlg::OnNewLayer);
    connect(GetButton(IDC_REMOVE), &QPushButton::clicked, this, &CLayersManagerDlg::OnRemove);
    connect(GetButton(IDC_SELECT_ALL), &QPushButton::clicked, this, &CLayersManagerDlg::OnSelectAll);
    connect(GetButton(IDC_UNSELECT_ALL), &QPushButton::clicked, this, &CLayersManagerDlg::OnUnselectAll);
    connect(GetButton(IDC_SAVE), &QPushButton::clicked, this, &CLayersManagerDlg::OnSave);
    connect(GetButton(IDC_LOAD), &QPushButton::clicked, this, &CLayersManagerDlg::OnLoad);
    connect(GetButton(IDC_MAKE_CURRENT), &QPushButton::clicked, this, &CLayersManagerDlg::OnMakeCurrent);
    // Changing the sort toggles both radio buttons, one off and one on; reacting only to the one
    // turned on refreshes the list once.
    connect(m_sortName, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            OnSortChanged();
    });
    connect(m_sortId, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            OnSortChanged();
    });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CLayersManagerDlg::UpdateSelectionText);
    connect(m_list, &CLayerCellList::cellChanged, this, [this] { UpdateSelectionText(); });
    m_list->externalLayerChanged = [this](const CLayer& row) { m_model.ExternalRowChanged(row); };
    connect(m_timer, &QTimer::timeout, this, &CLayersManagerDlg::OnTimer);
    // The timer already runs before OnInitDialog opens the model, so OnTimer has to cope with a
    // missing layer table.
    m_timer->start(250);
}

CLayersManagerDlg::~CLayersManagerDlg() = default;

// Searches the push buttons only, so the switches, which are QToolButtons, are not found here; an
// unknown id gives null.
QPushButton* CLayersManagerDlg::GetButton(int id) const
{
    for (QPushButton* button : findChildren<QPushButton*>())
        if (GetCtrlId(button) == id)
            return button;
    return nullptr;
}

bool CLayersManagerDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // Without a layer table the model is not opened and the list is left unfilled.
    if (!m_pList || !m_pList->GetLayerTable())
        return true;
    m_model.m_sortMode = m_sortId->isChecked() ? 1 : 0;
    m_model.Open(m_pList, m_further);
    m_list->SetLayerTables(&m_model.Rows(), m_pList->GetLayerTable());
    // m_list is declared as the base list class, so the cast is needed to reach the members of
    // CLayersManagerList. m_pRows points at the model's own row table, not at a copy.
    if (auto* list = qobject_cast<CLayersManagerList*>(m_list)) {
        list->m_pDrawing = m_pList;
        list->m_pRows = &m_model.Rows();
    }
    // The drawing's own line types serve when the caller set none.
    m_list->SetHostTables(m_pColors, m_pLineTypes ? m_pLineTypes : m_pList->GetLineTypeTable(),
                          m_pLineWeights);
    m_list->SetupColumns();
    m_list->BuildImageList();
    // The rows have to be in place before the widths are measured below.
    RefreshList();
    // The window widens to show the columns fitted to the rows; a very long
    // layer name or file path scrolls the list instead.
    constexpr int kFreeTextRoom = 200;
    int needed = ColumnsWidthNeeded(m_list);
    // Columns 1 and 12 count for 200 pixels at most: a width of 350 takes 150 off the needed
    // width, a width of 150 takes nothing off.
    for (int column : {1, 12})
        needed -= std::max(0, m_list->columnWidth(column) - kFreeTextRoom);
    // The larger value wins, so the list never gets narrower than the 760 pixels set in the
    // constructor.
    m_list->setMinimumWidth(std::max(m_list->minimumWidth(), needed));
    // The window was sized before the list was filled: its nested layouts
    // learn the list's new width only when laid out again.
    layout()->invalidate();
    layout()->activate();
    const int width = layout()->totalMinimumSize().width();
    setMinimumWidth(std::max(minimumWidth(), width));
    // The window is only widened; one that is already wide enough keeps its size.
    if (this->width() < width)
        resize(width, height());
    // Called directly so that the current layer's name shows at once, not after the first 250 ms
    // tick.
    OnTimer();
    return true;
}

// Brings the list in line with the model in a fixed order: the sort mode goes in first, because
// FillLayerTable builds the rows the list is then filled from. Callers that want certain rows
// selected select them afterwards.
void CLayersManagerDlg::RefreshList()
{
    m_model.m_sortMode = m_sortId->isChecked() ? 1 : 0;
    m_model.FillLayerTable();
    m_list->Fill(false);
    UpdateSelectionText();
}

void CLayersManagerDlg::UpdateSelectionText()
{
    const int selected = m_list->GetItemCountWithState(CListCtrlEx::StateSelected);
    // OnMakeCurrent works on exactly one layer, so no selection or several selected rows disable
    // its button.
    if (QPushButton* button = GetButton(IDC_MAKE_CURRENT))
        button->setEnabled(selected == 1);
    // The format takes two integers, the selected rows first and the total second.
    m_selection->setText(
        QString::asprintf(LoadString(IDS_SELECTION_COUNT).c_str(), selected, m_list->GetRowCount()));
}

// Returns the names from column 1 in list order. Names rather than row numbers are kept, since a
// refill may move the rows; read them before filling the list.
std::vector<std::string> CLayersManagerDlg::SelectedNames() const
{
    std::vector<std::string> names;
    for (int row = 0; row < m_list->GetRowCount(); ++row)
        if (m_list->RowMatches(row, CListCtrlEx::StateSelected))
            names.push_back(m_list->GetCellText(row, 1).toStdString());
    return names;
}

// The old selection is cleared first, so a name not in the list leaves nothing selected.
void CLayersManagerDlg::SelectRow(const QString& name)
{
    m_list->clearSelection();
    const int row = m_list->FindRowByName(name);
    if (row < 0)
        return;
    m_list->SetRowState(row, CListCtrlEx::StateSelected | CListCtrlEx::StateFocused);
    m_list->scrollToItem(m_list->topLevelItem(row));
}

void CLayersManagerDlg::OnSwitch(int id)
{
    // The order has to match the icon pairs laid out in the constructor, since i / 2 indexes both.
    static constexpr CLayersManagerModel::Flag kFlags[] = {
        CLayersManagerModel::FLAG_ON,     CLayersManagerModel::FLAG_ADD,  CLayersManagerModel::FLAG_LOCK,
        CLayersManagerModel::FLAG_SELECT, CLayersManagerModel::FLAG_SNAP, CLayersManagerModel::FLAG_PRINT,
    };
    const int i = id - IDC_FIRST_SWITCH;
    if (i < 0 || i >= 12)
        return;
    CWaitCursor wait;
    // Taken before the refill, because the selection is put back from these names afterwards.
    const std::vector<std::string> names = SelectedNames();
    m_model.SetFlag(names, kFlags[i / 2], i % 2 == 0);
    // Only the list is filled again; unlike RefreshList, this does not have the model rebuild its
    // row table.
    m_list->Fill(false);
    for (const std::string& name : names) {
        const int row = m_list->FindRowByName(QString::fromStdString(name));
        // A name no longer in the list is passed over.
        if (row >= 0)
            m_list->SetRowState(row, CListCtrlEx::StateSelected);
    }
    UpdateSelectionText();
}

void CLayersManagerDlg::OnNewLayer()
{
    const std::vector<std::string> names = SelectedNames();
    // A single selected layer is handed to the model by name; with none or several selected it
    // gets an empty name. An empty result means there is no new layer to show, and the list stays
    // as it is.
    const std::string name = m_model.NewLayer(names.size() == 1 ? names.front() : std::string());
    if (name.empty())
        return;
    RefreshList();
    SelectRow(QString::fromStdString(name));
    // SelectRow runs after RefreshList has written the count, so the text and the button state are
    // set again for the new selection.
    UpdateSelectionText();
}

void CLayersManagerDlg::OnRemove()
{
    // The names are collected before the model changes, and the list is refreshed whatever the
    // model did with them.
    m_model.RemoveLayers(SelectedNames());
    RefreshList();
}

void CLayersManagerDlg::OnSelectAll()
{
    m_list->SetRowStates(CListCtrlEx::StateAll, CListCtrlEx::StateSelected | CListCtrlEx::StateFocused);
    m_list->setFocus();
    UpdateSelectionText();
}

void CLayersManagerDlg::OnUnselectAll()
{
    m_list->clearSelection();
    UpdateSelectionText();
}

void CLayersManagerDlg::OnMakeCurrent()
{
    const std::vector<std::string> names = SelectedNames();
    // The method is public and can be called without the button, so it checks the count itself.
    if (names.size() != 1)
        return;
    m_model.MakeCurrent(names.front());
    RefreshList();
    // The refresh may have moved the layer's row, so it is found again by name and scrolled into
    // view.
    SelectRow(QString::fromStdString(names.front()));
    // Updates the current layer's label without waiting for the next tick.
    OnTimer();
}

QString CLayersManagerDlg::ChooseLayerFile(bool save)
{
    const QString folder = QString::fromStdString(g_strUserDataFolder);
    // Only the part before the first bar is used, as Qt reads the pattern from the brackets:
    // "Layers (*.lay)|*.lay||" gives "Layers (*.lay)".
    const QString filter = QString::fromStdString(LoadString(IDS_LAYERS_FILTER)).section('|', 0, 0);
    if (!save)
        return QFileDialog::getOpenFileName(this, QString(), folder, filter);
    QString path = QFileDialog::getSaveFileName(this, QString(), folder, filter);
    if (!path.isEmpty() && !path.endsWith(".lay", Qt::CaseInsensitive))
        path += ".lay";
    return path;
}

void CLayersManagerDlg::OnSave()
{
    const QString path = ChooseLayerFile(true);
    if (!path.isEmpty())
        m_model.SaveFile(path.toStdString());
}

void CLayersManagerDlg::OnLoad()
{
    const QString path = ChooseLayerFile(false);
    if (path.isEmpty())
        return;
    // The rows on show predate the load, so the model's row table and the list are both rebuilt
    // after it.
    m_model.LoadFile(path.toStdString());
    RefreshList();
}

void CLayersManagerDlg::OnSortChanged()
{
    RefreshList();
}

void CLayersManagerDlg::OnTimer()
{
    CLayerTable* layers = m_model.DrawingLayers();
    // The label is set only when the current index differs from the last one shown. m_lastCurrent
    // starts at -1, so the first valid index always gets through.
    if (!layers || layers->GetCurrentIndex() == m_lastCurrent)
        return;
    m_lastCurrent = layers->GetCurrentIndex();
    const CLayer* current = layers->GetCurrent();
    m_current->setText(current ? QString::fromStdString(current->name) : QString());
}

void CLayersManagerDlg::OnOK()
{
    // Stopped first, so that no tick reads the layers while the model settles them or the dialog
    // closes.
    m_timer->stop();
    m_model.Commit();
    EndDialog(IDOK);
}

void CLayersManagerDlg::OnCancel()
{
    m_timer->stop();
    // Restored before EndDialog, so the caller finds the layers put back once the dialog has
    // ended.
    m_model.Restore();
    EndDialog(IDCANCEL);
}
