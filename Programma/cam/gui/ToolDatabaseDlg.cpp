/*
 * Shows a tool database as a tree beside the details of the selected node, and edits, imports and
 * saves it. The tree items hold no pointer to their CTool: a node is found by following the item's
 * sibling positions down through the nested lists of m_db. Each command must therefore change the
 * list and the tree in the same way and order. RebuildTree recreates the items after a wholesale
 * change, with m_bInitialised cleared so that signals are ignored, and its callers then run
 * ShowSelection. In select mode OnOK also hands the chosen tool to the caller.
 */
#include "cam/gui/ToolDatabaseDlg.h"

#include "cam/gui/CamDialogControls.h"
#include "cam/gui/EditToolDlg.h"
#include "cam/gui/ToolGroupDlg.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/controls/Labels.h"
#include "ui/list/TreeCtrlEx.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

using K = DialogControlKind;
// The captions, the value labels and the texts array in ShowSelection share one order: number,
// diameter, step down, step over, spindle, feed, plunge. Entry i of each belongs to the same row.
constexpr int kCaptions[7] = {2174, 2176, 2177, 2178, 2179, 2180, 2181};
constexpr int kValues[7] = {1011, 1052, 1053, 1012, 1015, 1016, 1059};
// Each item stores its kind under this role: kRootValue for the root, 1 for a defined tool and 0
// for a group.
constexpr int kItemValue = Qt::UserRole;

DialogTemplate ToolDatabaseTemplate()
{
    DialogTemplate t{CToolDatabaseDlg::IDD, {420, 260}, {}};
    t.controls = {{IDC_STATIC, K::Label, {278, 3, 135, 8}},
                  {CToolDatabaseDlg::IDC_ADD_GROUP, K::PushButton, {212, 7, 60, 14}},
                  {CToolDatabaseDlg::IDC_ADD_TOOL, K::PushButton, {212, 24, 60, 14}},
                  {CToolDatabaseDlg::IDC_EDIT, K::PushButton, {212, 41, 60, 14}},
                  {CToolDatabaseDlg::IDC_DELETE, K::PushButton, {212, 58, 60, 14}},
                  {CToolDatabaseDlg::IDC_COPY, K::PushButton, {212, 75, 60, 14}},
                  {CToolDatabaseDlg::IDC_IMPORT, K::PushButton, {212, 100, 60, 14}},
                  {CToolDatabaseDlg::IDC_SAVE_AS, K::PushButton, {212, 117, 60, 14}},
                  {CToolDatabaseDlg::IDC_BROWSE, K::PushButton, {212, 134, 60, 14}},
                  {IDC_STATIC, K::Label, {7, 222, 80, 8}},
                  {CToolDatabaseDlg::IDC_FILE, K::Label, {88, 222, 325, 8}},
                  {CToolDatabaseDlg::IDC_TOOL_NOTES, K::Label, {284, 196, 124, 18}},
                  {CToolDatabaseDlg::IDC_GROUP_NOTES, K::Label, {284, 100, 124, 110}},
                  {IDOK, K::DefPushButton, {253, 239, 50, 14}},
                  {IDCANCEL, K::PushButton, {308, 239, 50, 14}},
                  {IDHELP, K::PushButton, {363, 239, 50, 14}}};
    // Rows are 10 units apart: the seventh starts at 114 + 60 = 174 and ends at 182, just above
    // the tool notes heading at 186.
    for (int i = 0; i < 7; ++i) {
        t.controls.push_back({kCaptions[i], K::Label, {284, 114 + 10 * i, 60, 8}});
        t.controls.push_back({kValues[i], K::Label, {346, 114 + 10 * i, 62, 8}});
    }
    return t;
}

// Code 1 gives the inch name and code 0 the other unit. Other codes give an empty string instead
// of a wrong unit.
QString LengthUnit(int code)
{
    return code == 0 || code == 1 ? CamUnitName(code == 1) : QString();
}

// The names are taken from the tool editor's list texts, so both dialogs show the same wording.
// Code 3, for example, reads entry 0x13, and codes outside 0 to 5 give an empty string.
QString RateUnit(int code)
{
    return code >= 0 && code <= 5 ? DialogText(CEditToolDlg::IDD, kListTextItem + 0x10 + unsigned(code))
                                  : QString();
}

int RateDecimals(int code)
{
    return code == 1 || code == 2 ? 2 : code == 3 ? 4 : 3;
}

// A node without children may have no list yet, so one is created on first use. The node owns it,
// and the reference is valid only as long as that list exists.
CToolList& ChildList(CTool& node)
{
    if (!node.m_pChildren)
        node.m_pChildren = std::make_unique<CToolList>();
    return *node.m_pChildren;
}

} // namespace

CToolDatabaseDlg::CToolDatabaseDlg(QWidget* parent) : CContextDialog(IDD, parent)
{
    CreateDialogControls(this, ToolDatabaseTemplate());
    m_tree = PlaceCamControl<CTreeCtrlEx>(this, IDC_TREE, {7, 7, 200, 210});
    m_tree->setHeaderHidden(true);
    m_tree->setIconSize(QSize(20, 20));
    // The tree fills its background itself: a grab or a first paint shows no
    // left-over pixels behind the items.
    m_tree->viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
    // The tree leads the tab order and takes the focus at opening: Return then
    // reaches the default button, never the first command button.
    QWidget* previous = m_tree;
    for (int id :
         {int(IDC_ADD_GROUP), int(IDC_ADD_TOOL), int(IDC_EDIT), int(IDC_DELETE), int(IDC_COPY),
          int(IDC_IMPORT), int(IDC_SAVE_AS), int(IDC_BROWSE), int(IDOK), int(IDCANCEL), int(IDHELP)}) {
        QWidget* next = GetDlgItem(this, id);
        setTabOrder(previous, next);
        previous = next;
    }
    m_picture = PlaceCamControl<CCamPicture>(this, IDC_PICTURE, {284, 40, 124, 48});
    const int titles[4] = {IDC_TITLE, IDC_NOTES_TITLE, IDC_TYPE_TITLE, IDC_DEFAULTS_TITLE};
    // The name's heading has room for a second line down to the picture.
    const QRect places[4] = {
        {284, 12, 124, 28}, {284, 186, 124, 10}, {284, 90, 124, 10}, {284, 102, 124, 10}};
    for (int i = 0; i < 4; ++i) {
        m_titles[i] = PlaceCamControl<CFontStatic>(this, titles[i], places[i]);
        m_titles[i]->setText(DialogText(IDD, unsigned(titles[i])));
    }
    m_lblFile = static_cast<QLabel*>(GetDlgItem(this, IDC_FILE));
    for (int id : {int(IDC_TOOL_NOTES), int(IDC_GROUP_NOTES)}) {
        auto* notes = static_cast<QLabel*>(GetDlgItem(this, id));
        notes->setWordWrap(true);
        notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_picture->SetPainter([this](QPainter& painter, const QRect& inside) {
        // The node is looked up at each paint, not captured, because edits and rebuilds can
        // replace it. A group or the root leaves the picture empty.
        const CTool* node = m_bInitialised ? GetSelectedNode(false) : nullptr;
        if (node && node->IsDefined())
            DrawToolProfile(painter, inside, *node);
    });

    const std::pair<int, void (CToolDatabaseDlg::*)()> buttons[] = {
        {IDC_ADD_GROUP, &CToolDatabaseDlg::OnAddGroup}, {IDC_ADD_TOOL, &CToolDatabaseDlg::OnAddTool},
        {IDC_EDIT, &CToolDatabaseDlg::OnEdit},          {IDC_DELETE, &CToolDatabaseDlg::OnDelete},
        {IDC_COPY, &CToolDatabaseDlg::OnCopy},          {IDC_IMPORT, &CToolDatabaseDlg::OnImport},
        {IDC_SAVE_AS, &CToolDatabaseDlg::OnSaveAs},     {IDC_BROWSE, &CToolDatabaseDlg::OnBrowse}};
    // The handler is copied into the lambda by name because a structured binding cannot be
    // captured directly in C++17.
    for (const auto& [id, handler] : buttons)
        connect(static_cast<QPushButton*>(GetDlgItem(this, id)), &QPushButton::clicked, this,
                [this, handler = handler] { (this->*handler)(); });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_bInitialised)
            ShowSelection();
    });
    // Records the open or closed state in the node so that a later RebuildTree can restore it. The
    // root has no node and is skipped, as are changes made while the tree is being built.
    const auto expanded = [this](QTreeWidgetItem* item, bool on) {
        if (!m_bInitialised)
            return;
        if (CTool* node = NodeOfItem(item, false))
            node->m_bExpanded = on ? 1 : 0;
    };
    connect(m_tree, &QTreeWidget::itemExpanded, this,
            [expanded](QTreeWidgetItem* item) { expanded(item, true); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
            [expanded](QTreeWidgetItem* item) { expanded(item, false); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_bSelectMode)
            OnOK();
        else
            OnEdit();
    });

    CSettingsFile settings;
    // The database is opened here because OnInitDialog already needs its file name and its nodes.
    m_db.Open(CToolDatabase::CurrentFile(settings, g_strToolsDBFolder));
}

bool CToolDatabaseDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (m_bSelectMode)
        static_cast<QPushButton*>(GetDlgItem(this, IDOK))->setText(LoadQString(64315));
    m_titles[0]->SetTextStyle(QStringLiteral("Arial"), 20, RGB(0, 0, 255), CFontStatic::Bold);
    for (int i = 1; i < 4; ++i)
        m_titles[i]->SetTextStyle(QStringLiteral("Arial"), 16, RGB(0, 0, 255), CFontStatic::Bold);
    m_lblFile->setText(QString::fromStdString(m_db.m_strDatabaseFile));
    // RebuildTree puts back the flag it found, so m_bInitialised is set only after it. Selection
    // signals were ignored until then, which is why ShowSelection is called directly.
    RebuildTree();
    m_bInitialised = 1;
    ShowSelection();
    m_tree->setFocus();
    return true;
}

// Recreates the items from m_db. Clearing m_bInitialised keeps the handlers from looking up nodes
// in a half-built tree; the previous value is restored so that the method works both before and
// after the dialog is ready. Only the buttons are refreshed here, not the details.
void CToolDatabaseDlg::RebuildTree()
{
    const bool initialised = m_bInitialised;
    m_bInitialised = 0;
    m_tree->DeleteAllItems();
    auto* root = new QTreeWidgetItem(m_tree, QStringList(LoadQString(64279)));
    root->setIcon(0, QIcon(QPixmap::fromImage(CutterPicture(0))));
    root->setData(0, kItemValue, kRootValue);
    m_tree->SetItemBold(root, true);
    InsertNodes(root, m_db.m_tools);
    root->setExpanded(true);
    // With no node marked as current the root is selected, so the add commands have a target.
    if (m_tree->selectedItems().isEmpty())
        m_tree->setCurrentItem(root);
    m_bInitialised = initialised;
    UpdateButtons();
}

// Works in recursion with InsertNode. Items are appended in list order, which NodeOfItem needs to
// match positions.
void CToolDatabaseDlg::InsertNodes(QTreeWidgetItem* parent, CToolList& list)
{
    for (auto& node : list)
        InsertNode(parent, *node);
}

// Sets all that an item shows, plus its kind. Groups use picture 0 and tools use type + 1, capped
// at 8: type 2 gives picture 3, and type 9 gives 8 instead of 10.
void CToolDatabaseDlg::SetItemLook(QTreeWidgetItem* item, const CTool& node)
{
    item->setText(0, QString::fromStdString(node.m_strDescription));
    item->setIcon(
        0, QIcon(QPixmap::fromImage(CutterPicture(node.IsDefined() ? std::min(node.m_nType + 1, 8) : 0))));
    item->setData(0, kItemValue, node.IsDefined() ? 1 : 0);
    m_tree->SetItemBold(item, !node.IsDefined());
}

// Adds the node and everything below it, then applies its stored open and current marks. If
// several nodes are marked current, the last one inserted ends up as the current item.
QTreeWidgetItem* CToolDatabaseDlg::InsertNode(QTreeWidgetItem* parent, CTool& node)
{
    auto* item = new QTreeWidgetItem(parent);
    SetItemLook(item, node);
    if (node.m_pChildren)
        InsertNodes(item, *node.m_pChildren);
    if (node.m_bExpanded)
        item->setExpanded(true);
    if (node.m_bCurrent)
        m_tree->setCurrentItem(item);
    return item;
}

// Top-level items have no parent item, so their position comes from the tree itself. The casts are
// needed only because Qt's lookups take non-const pointers; nothing is modified.
int CToolDatabaseDlg::IndexAmongSiblings(const QTreeWidgetItem* item)
{
    if (!item)
        return -1;
    const QTreeWidgetItem* parent = item->parent();
    return parent ? parent->indexOfChild(const_cast<QTreeWidgetItem*>(item))
                  : item->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
}

// Climbs from the item to the root collecting positions, then walks the lists in the opposite
// direction. The second tool of the first group collects {1, 0}, reversed to {0, 1}: entry 0 of
// m_db.m_tools, then its child 1. With parent set the last step is dropped and the group is
// returned. The root, and the parent of a top-level node, give null because the top list belongs
// to no node.
CTool* CToolDatabaseDlg::NodeOfItem(const QTreeWidgetItem* item, bool parent)
{
    std::vector<int> path;
    while (item && item->data(0, kItemValue).toInt() != kRootValue) {
        const int i = IndexAmongSiblings(item);
        if (i < 0)
            break;
        path.push_back(i);
        item = item->parent();
    }
    if (path.empty() || (parent && path.size() == 1))
        return nullptr;
    std::reverse(path.begin(), path.end());
    if (parent)
        path.pop_back();
    CToolList* list = &m_db.m_tools;
    CTool* node = nullptr;
    for (int i : path) {
        // A position without a matching list entry gives null instead of reading past the end.
        if (!list || i >= int(list->size()))
            return nullptr;
        node = (*list)[size_t(i)].get();
        list = node->m_pChildren.get();
    }
    return node;
}

QTreeWidgetItem* CToolDatabaseDlg::SelectedItem() const
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

CTool* CToolDatabaseDlg::GetSelectedNode(bool parent)
{
    QTreeWidgetItem* item = SelectedItem();
    return item ? NodeOfItem(item, parent) : nullptr;
}

// With parent false this is the list that takes new children of the selection; with parent true it
// is the list that holds the selected node itself. Null from GetSelectedNode stands for the top
// level, so m_db.m_tools is used both for the root and for the parent of a top-level node.
CToolList& CToolDatabaseDlg::GetTargetList(bool parent)
{
    CTool* node = GetSelectedNode(parent);
    return node ? ChildList(*node) : m_db.m_tools;
}

// The root accepts new children but cannot be edited, deleted or copied, since it has no CTool. OK
// is restricted only in select mode, where it needs a defined tool.
void CToolDatabaseDlg::UpdateButtons()
{
    QTreeWidgetItem* item = SelectedItem();
    const bool some = item != nullptr;
    const bool node = some && item->data(0, kItemValue).toInt() != kRootValue;
    GetDlgItem(this, IDC_ADD_GROUP)->setEnabled(some);
    GetDlgItem(this, IDC_ADD_TOOL)->setEnabled(some);
    for (int id : {int(IDC_EDIT), int(IDC_DELETE), int(IDC_COPY)})
        GetDlgItem(this, id)->setEnabled(node);
    if (m_bSelectMode) {
        const CTool* selected = GetSelectedNode(false);
        GetDlgItem(this, IDOK)->setEnabled(selected && selected->IsDefined());
    }
}

// Lays out the right side for one of three cases: a tool, a group, or no node. A group's notes
// occupy the same area as the tool's rows, so the two sets are never visible together.
void CToolDatabaseDlg::ShowSelection()
{
    UpdateButtons();
    const CTool* node = GetSelectedNode(false);
    const bool tool = node && node->IsDefined();
    auto* toolNotes = static_cast<QLabel*>(GetDlgItem(this, IDC_TOOL_NOTES));
    auto* groupNotes = static_cast<QLabel*>(GetDlgItem(this, IDC_GROUP_NOTES));
    m_titles[0]->setText(node ? QString::fromStdString(node->m_strDescription) : QString());
    m_titles[1]->setVisible(node != nullptr);
    // A group's notes stand right under its name.
    m_titles[1]->setGeometry(
        CDialogUnits(this).MapDialogRect(tool ? QRect(284, 186, 124, 10) : QRect(284, 90, 124, 10)));
    toolNotes->setText(tool ? QString::fromStdString(node->m_strNotes) : QString());
    groupNotes->setText(node && !tool ? QString::fromStdString(node->m_strNotes) : QString());
    toolNotes->setVisible(tool);
    groupNotes->setVisible(node && !tool);
    m_titles[2]->setVisible(tool);
    m_titles[3]->setVisible(tool);
    m_titles[2]->setText(
        tool && CTool::TypeNameId(node->m_nType) ? LoadQString(CTool::TypeNameId(node->m_nType)) : QString());
    for (int i = 0; i < 7; ++i) {
        GetDlgItem(this, kCaptions[i])->setVisible(tool);
        GetDlgItem(this, kValues[i])->setVisible(tool);
    }
    if (tool) {
        const CTool& t = *node;
        // Lengths get at least four decimals when the tool's unit code is nonzero and two
        // otherwise; the formatter below may show up to six.
        const int ld = t.m_nUnits != 0 ? 4 : 2;
        const auto format = [](double value, int decimals, const QString& unit) {
            // A 1/8 in cutter shows 3.175 mm, as its editor took it.
            return QString::fromStdString(FormatDecimalsUpTo(value, decimals, std::max(decimals, 6))) +
                   QLatin1Char(' ') + unit;
        };
        const QString texts[7] = {
            QString::number(t.m_nNumber),
            format(t.ToToolUnits(t.m_dDiameter), ld, LengthUnit(t.m_nUnits)),
            format(t.ToToolUnits(t.m_dStepDown), ld, LengthUnit(t.m_nUnits)),
            format(t.ToToolUnits(t.m_dStepOver), ld, LengthUnit(t.m_nUnits)),
            format(t.m_dSpindleSpeed, 0, QStringLiteral("rpm")),
            format(t.RateToToolUnits(t.m_dFeedRate), RateDecimals(t.m_nRateUnits), RateUnit(t.m_nRateUnits)),
            format(t.RateToToolUnits(t.m_dPlungeRate), RateDecimals(t.m_nRateUnits),
                   RateUnit(t.m_nRateUnits))};
        for (int i = 0; i < 7; ++i)
            static_cast<QLabel*>(GetDlgItem(this, kValues[i]))->setText(texts[i]);
    }
    // The painter reads the current selection, so a repaint is enough to show the new outline.
    m_picture->update();
}

void CToolDatabaseDlg::OnAddGroup()
{
    QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return;
    CToolGroupDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    CTool group;
    group.m_strDescription = dialog.m_strGroupName;
    group.m_strNotes = dialog.m_strGroupNotes;
    group.m_nType = TOOL_GROUP;
    // The list gets a copy and the new item goes last under the selected one, so the item's
    // position matches the node's.
    GetTargetList(false).AddCopy(group);
    SetItemLook(new QTreeWidgetItem(item), group);
    item->setExpanded(true);
    m_db.m_bModified = 1;
}

void CToolDatabaseDlg::OnAddTool()
{
    QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return;
    CEditToolDlg dialog(this);
    // Gives the editor a starting type; the other fields keep the defaults of CTool.
    dialog.m_tool.m_nType = TOOL_BALL_NOSE;
    if (dialog.DoModal() != IDOK)
        return;
    GetTargetList(false).AddCopy(dialog.m_tool);
    SetItemLook(new QTreeWidgetItem(item), dialog.m_tool);
    item->setExpanded(true);
    m_db.m_bModified = 1;
    ShowSelection();
}

// The dialogs work on copies, so Cancel leaves the node as it was. The node is changed in place
// and keeps its position, so its item only needs a new look.
void CToolDatabaseDlg::OnEdit()
{
    QTreeWidgetItem* item = SelectedItem();
    CTool* node = GetSelectedNode(false);
    if (!node || !item)
        return;
    if (!node->IsDefined()) {
        CToolGroupDlg dialog(this);
        dialog.m_strGroupName = node->m_strDescription;
        dialog.m_strGroupNotes = node->m_strNotes;
        if (dialog.DoModal() != IDOK)
            return;
        node->m_strDescription = dialog.m_strGroupName;
        node->m_strNotes = dialog.m_strGroupNotes;
    } else {
        CEditToolDlg dialog(this);
        dialog.m_tool = *node;
        if (dialog.DoModal() != IDOK)
            return;
        *node = dialog.m_tool;
    }
    SetItemLook(item, *node);
    m_db.m_bModified = 1;
    ShowSelection();
}

void CToolDatabaseDlg::OnDelete()
{
    QTreeWidgetItem* item = SelectedItem();
    if (!item || item->data(0, kItemValue).toInt() == kRootValue)
        return;
    // Only an item with children asks for confirmation, and No is the default button, so a stray
    // Return does not delete a whole branch.
    if (item->childCount() > 0 && AfxMessageBox(64280, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // The position and the list are both found through the item, so they must be taken while it is
    // still in the tree and selected.
    const int i = IndexAmongSiblings(item);
    CToolList& list = GetTargetList(true);
    if (i < 0 || i >= int(list.size()))
        return;
    list.DeleteAt(i);
    m_tree->DeleteItem(item);
    m_db.m_bModified = 1;
}

// Places the copy at the end of the same sibling list: copying the first of three nodes puts the
// duplicate at position 3.
void CToolDatabaseDlg::OnCopy()
{
    QTreeWidgetItem* item = SelectedItem();
    CTool* node = GetSelectedNode(false);
    if (!node || !item || !item->parent())
        return;
    CToolList& list = GetTargetList(true);
    list.AddCopy(*node);
    // The item is built from the stored copy, not from the source node, so that its children are
    // shown as they stand in the list.
    InsertNode(item->parent(), *list.back());
    m_db.m_bModified = 1;
    ShowSelection();
}

void CToolDatabaseDlg::OnImport()
{
    const std::string path = ChooseDatabaseFile(false);
    if (path.empty())
        return;
    if (m_db.Import(path))
        RebuildTree();
    // Runs whether or not the import succeeded, because RebuildTree leaves the detail side
    // untouched.
    ShowSelection();
}

void CToolDatabaseDlg::OnSaveAs()
{
    const std::string path = ChooseDatabaseFile(true);
    if (!path.empty())
        m_db.SaveAs(path);
}

void CToolDatabaseDlg::OnBrowse()
{
    if (m_db.m_bModified && AfxMessageBox(64307, MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_db.Save();
    m_db.m_bModified = 0;
    const std::string path = ChooseDatabaseFile(false);
    if (path.empty())
        return;
    CSettingsFile settings;
    // If the file cannot be opened, the tree and the file label stay as they are.
    if (!m_db.Browse(path, settings))
        return;
    RebuildTree();
    ShowSelection();
    m_lblFile->setText(QString::fromStdString(m_db.m_strDatabaseFile));
}

// With the root selected the node is null, and in select mode the caller then gets a default
// CTool. The selection is copied by value, so it does not depend on m_db.
void CToolDatabaseDlg::OnOK()
{
    UpdateData(true);
    CTool* node = GetSelectedNode(false);
    m_db.SaveOnOk(node);
    if (m_bSelectMode)
        m_selectedTool = node ? *node : CTool();
    EndDialog(IDOK);
}

// Returns an empty string when the user cancels, which the callers test before going on.
std::string CToolDatabaseDlg::ChooseDatabaseFile(bool save)
{
    // Only the text before the first bar is used as the filter: "A|B" would give "A".
    const QString filter = LoadQString(64308).section(QLatin1Char('|'), 0, 0);
    const QString folder = QString::fromStdString(g_strToolsDBFolder);
    const QString path = save ? QFileDialog::getSaveFileName(this, QString(), folder, filter)
                              : QFileDialog::getOpenFileName(this, QString(), folder, filter);
    return path.toStdString();
}
