/*
 * Builds the main window's toolbars from the table in MainToolbars(), puts combos on two of them,
 * and decides which bars show for the active document. Bars are looked up by id through
 * CToolBarEx::FindToolBar, so one that failed to load is passed over. The table's set number ties
 * bars to a document type: activating a child window hides all bars and shows the matching set.
 * CreateMainToolbars has to run before RestoreFrameLayout, because QMainWindow::restoreState can
 * only place bars that already exist. Layout goes to QSettings; the frame commands work on
 * integers owned by the caller.
 */
#include "app/MainFrame.h"

#include "core/StringTable.h"
#include "core/SystemFunctions.h"
#include "core/UnitsDialog.h"
#include "drawing/gui/ComboBoxLayer.h"
#include "drawing/styles/ColorTable.h"
#include "ui/UnitsDialogWnd.h"
#include "ui/bars/ControlStatusBar.h"
#include "ui/bars/ToolBarEx.h"
#include "ui/bars/ToolBarFrame.h"
#include "ui/controls/ComboBoxSuper.h"
#include "ui/menu/NewFrame.h"

#include <QAbstractItemView>
#include <QAction>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QSettings>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int kMainToolbar = 128;
constexpr int kFormatToolbar = 325;
constexpr int kFormatCamToolbar = 134;
// Also the divisor that turns a list height in pixels into a row count in ShapeDropDown, so
// changing it changes how many rows open.
constexpr int kComboItemHeight = 20;
// QSettings group shared by RestoreFrameLayout and SaveFrameLayout. Under a new name the old
// layout is no longer found and the default layout applies.
const char* const kBarStateSection = "TavroToolBarV1";

// Rows of the plain combo's list as high as the owner-drawn combos' rows.
class CFixedRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kComboItemHeight);
    }
};

// A drop-down list opening dropHeight pixels of rows (0: the style's
// default) at least dropWidth wide.
void ShapeDropDown(QComboBox* combo, int dropHeight, int dropWidth)
{
    // Qt counts visible rows, not pixels: 400 gives 20 rows, and 450 gives 22 because the division
    // truncates.
    if (dropHeight > 0)
        combo->setMaxVisibleItems(dropHeight / kComboItemHeight);
    if (dropWidth > 0)
        combo->view()->setMinimumWidth(dropWidth);
    combo->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Hands the same pointer back so that the call can be nested in ShapeDropDown.
CComboBoxSuper* MakeOwnerDrawnCombo(CComboBoxSuper* combo)
{
    combo->SetItemHeight(kComboItemHeight);
    return combo;
}

// The toolbar set of a document template: 1 drawings (278), 2 machining (469).
int DocumentToolbarSet(const CNewMultiDocTemplate* docTemplate)
{
    // A null template gives id 0, which falls through to set 0 like any id that has no toolbars of
    // its own.
    const int id = docTemplate ? docTemplate->GetResourceId() : 0;
    return id == 278 ? 1 : id == 469 ? 2 : 0;
}

// Without a screen the result is 1024, which CreateFormatCombos does not count as narrow.
int PrimaryScreenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size().width() : 1024;
}

} // namespace

const std::vector<SMainToolbar>& MainToolbars()
{
    // Built on the first call and kept until exit, so callers may hold the reference. The order of
    // the rows is the order in which the bars are created.
    static const std::vector<SMainToolbar> toolbars = {
        {128, 63235, 0}, {278, 63237, 1}, {294, 63241, 1}, {295, 63242, 1}, {325, 63274, 1},
        {469, 64034, 2}, {131, 64035, 2}, {130, 64036, 2}, {134, 64037, 2}, {135, 64057, 2},
    };
    return toolbars;
}

QString GetToolbarCaption(int toolbarId)
{
    for (const SMainToolbar& toolbar : MainToolbars())
        if (toolbar.id == toolbarId)
            return QString::fromStdString(LoadString(toolbar.captionId));
    return {};
}

// Toolbar 325 is in set 1, so it gets the captions of 278, 294, 295 and 325, its own included. An
// unknown id gives an empty list, as set 0 does.
QStringList RelatedToolbarCaptions(int toolbarId)
{
    const auto& all = MainToolbars();
    const auto it = std::find_if(all.begin(), all.end(),
                                 [toolbarId](const SMainToolbar& t) { return t.id == toolbarId; });
    QStringList captions;
    if (it == all.end() || it->set == 0)
        return captions;
    for (const SMainToolbar& toolbar : all)
        if (toolbar.set == it->set)
            captions << QString::fromStdString(LoadString(toolbar.captionId));
    captions.sort();
    captions.removeDuplicates();
    return captions;
}

void CreateMainToolbars(CNewMDIFrameWnd* frame)
{
    // The main toolbar starts shown even when the last session hid it:
    // without it and without a document the frame would have no toolbar.
    SetToolbarShown(kMainToolbar, 1);
    for (const SMainToolbar& toolbar : MainToolbars()) {
        CToolBarEx* bar = CreateFrameToolBar(frame, toolbar.id, GetToolbarCaption(toolbar.id),
                                             RelatedToolbarCaptions(toolbar.id));
        // The missing bar needs no mark in the table; later lookups by id give null and are
        // skipped.
        if (!bar)
            continue;
        // The frame is the context object, so the connection ends with it and the captured pointer
        // is not used afterwards.
        QObject::connect(bar, &CToolBarEx::commandTriggered, frame,
                         [frame](unsigned id) { frame->OnCommand(id); });
        frame->AddCommandToolBar(toolbar.id, bar);
        // Called for every bar; it returns at once for those that host no combos.
        CreateFormatCombos(bar, PrimaryScreenWidth());
    }
    HideAllToolbars(frame);
    ShowToolbar(frame, kMainToolbar, -2);
}

void CreateFormatCombos(CToolBarEx* bar, int screenWidth)
{
    // A null bar becomes id 0, which matches neither format toolbar.
    const int toolbarId = bar ? bar->GetToolbarId() : 0;
    if (toolbarId != kFormatToolbar && toolbarId != kFormatCamToolbar)
        return;
    const bool narrow = screenWidth < 1024;
    // Each combo at least as wide as its texts need in the toolbar's font.
    CComboBoxLayer* layers = toolbarId == kFormatToolbar ? new CComboBoxLayer : new CComboBoxLayerCam;
    ShapeDropDown(MakeOwnerDrawnCombo(layers), 400, 300);
    // The font must be set before FitToNames measures the texts, or the width would be worked out
    // for another font.
    layers->setFont(bar->font());
    // The fixed width is a lower limit: on a 1280-pixel screen names needing 310 pixels get 310,
    // names needing 180 still get 250.
    bar->InsertControl(layers, std::max(narrow ? 200 : 250, layers->FitToNames()), ID_COMBO_LAYER);
    auto colorCombo = [bar](unsigned id, bool region, int width) {
        auto* combo = MakeOwnerDrawnCombo(new CComboBoxSuper);
        ShapeDropDown(combo, 0, 0);
        combo->setFont(bar->font());
        bar->InsertControl(combo, std::max(width, CColorTable::FitColorCombo(combo, region)), id);
    };
    colorCombo(ID_COMBO_LINE_COLOR, false, narrow ? 100 : 120);
    // Toolbar 134 is complete here; fill colour and transparency belong to 325.
    if (toolbarId != kFormatToolbar)
        return;
    colorCombo(ID_COMBO_FILL_COLOR, true, 120);
    auto* transparency = new QComboBox;
    // A view does not take ownership of its delegate, so the combo is made its parent and deletes
    // it.
    transparency->setItemDelegate(new CFixedRowDelegate(transparency));
    ShapeDropDown(transparency, 450, 0);
    bar->InsertControl(transparency, 80, ID_COMBO_FILL_TRANSPARENCY);
}

QComboBox* GetFormatCombo(const QMainWindow* frame, int toolbarId, unsigned commandId)
{
    const CToolBarEx* bar = CToolBarEx::FindToolBar(frame, toolbarId);
    // The cast also gives null when the control exists but is not a combo box.
    return bar ? qobject_cast<QComboBox*>(bar->GetControl(commandId)) : nullptr;
}

// Hiding comes first so that nothing of the previous document's set stays behind. The main toolbar
// is in set 0, so it is hidden too while set 1 or 2 shows.
void ShowDocumentToolbars(QMainWindow* frame, int set)
{
    HideAllToolbars(frame);
    for (const SMainToolbar& toolbar : MainToolbars())
        if (toolbar.set == set)
            ShowToolbar(frame, toolbar.id, -2);
}

void HideAllToolbars(QMainWindow* frame)
{
    for (const SMainToolbar& toolbar : MainToolbars())
        ShowToolbar(frame, toolbar.id, -3);
}

void InstallToolbarIdleRule(CNewMDIFrameWnd* frame)
{
    // The signal also comes when no window is active any more. The lambda ignores its argument and
    // asks the frame for the active child.
    QObject::connect(frame->GetMdiArea(), &QMdiArea::subWindowActivated, frame, [frame] {
        if (const CNewMDIChildWnd* child = frame->GetActiveChild()) {
            // A document window shows its own set each time it comes to the front.
            const int set = DocumentToolbarSet(child->GetTemplate());
            // A document whose template has no toolbar set leaves the bars as they are.
            if (set != 0)
                ShowDocumentToolbars(frame, set);
            return;
        }
        // Reached only with no active child. Searching direct children keeps a status bar deeper
        // in the widget tree from being found instead.
        RemoveExtraStatusPanes(frame->findChild<CControlStatusBar*>(QString(), Qt::FindDirectChildrenOnly));
        const CToolBarEx* main = CToolBarEx::FindToolBar(frame, kMainToolbar);
        bool othersShown = false;
        // isHidden() tells whether a bar itself was hidden, so the answer holds even while the
        // frame is not on screen.
        for (const SMainToolbar& toolbar : MainToolbars())
            if (const CToolBarEx* bar = CToolBarEx::FindToolBar(frame, toolbar.id))
                othersShown |= toolbar.id != kMainToolbar && !bar->isHidden();
        // The bars are touched only when something differs from the wanted state, so repeated
        // signals cause no needless hiding and showing.
        if (othersShown || (main && main->isHidden())) {
            HideAllToolbars(frame);
            ShowToolbar(frame, kMainToolbar, -2);
        }
    });
}

void RemoveExtraStatusPanes(CControlStatusBar* bar)
{
    // Removes the pane at index 1 until index 0 alone is left. A refused removal ends the loop,
    // which would otherwise never finish.
    while (bar && bar->GetCount() > 1)
        if (!bar->RemovePane(bar->GetItemID(1)))
            break;
}

// A height of 900 gives L768 and 1024 gives L1024. ApplyDefaultLayout places these two alike; only
// L600 differs.
QString DefaultLayoutName(int screenHeight)
{
    if (screenHeight >= 1024)
        return QStringLiteral("L1024");
    if (screenHeight < 768)
        return QStringLiteral("L600");
    return QStringLiteral("L768");
}

bool RestoreFrameLayout(QMainWindow* frame, int screenHeight)
{
    QSettings settings;
    settings.beginGroup(QLatin1String(kBarStateSection));
    bool restored = false;
    // "Bars" marks that SaveFrameLayout has run; without it there is no state to restore.
    if (settings.value(QStringLiteral("Bars"), 0).toInt() != 0) {
        frame->restoreGeometry(settings.value(QStringLiteral("Geometry")).toByteArray());
        // restoreState returns false for data it does not accept, so the result can be false even
        // when a layout was saved.
        restored = frame->restoreState(settings.value(QStringLiteral("State")).toByteArray());
    } else {
        ApplyDefaultLayout(frame, DefaultLayoutName(screenHeight));
    }
    // The saved state also holds which bars showed when it was saved; with
    // no document open only the main toolbar belongs on screen.
    HideAllToolbars(frame);
    ShowToolbar(frame, kMainToolbar, -2);
    return restored;
}

void ApplyDefaultLayout(QMainWindow* frame, const QString& layoutName)
{
    // Only one set shows at a time, so the drawing and machining bars share
    // rows: the main bars with the editing bars on top, the format bars
    // (whose combos need a horizontal bar) with the snap bars below. Small
    // screens keep two short rows and put the editing and snap bars on the
    // left edge.
    const bool small = layoutName == QLatin1String("L600");
    const std::vector<int> firstRow =
        small ? std::vector<int>{128, 278, 469} : std::vector<int>{128, 278, 294, 469, 131};
    const std::vector<int> secondRow =
        small ? std::vector<int>{325, 134} : std::vector<int>{325, 295, 134, 130, 135};
    const std::vector<int> leftEdge = small ? std::vector<int>{294, 295, 131, 130, 135} : std::vector<int>{};
    // addToolBar moves a bar that is already docked, so the order of the ids becomes the order
    // along the row.
    const auto place = [frame](Qt::ToolBarArea area, const std::vector<int>& ids) {
        for (int id : ids)
            if (CToolBarEx* bar = CToolBarEx::FindToolBar(frame, id))
                frame->addToolBar(area, bar);
    };
    place(Qt::TopToolBarArea, firstRow);
    // The break must come between the two calls, or the second list would continue the first row.
    frame->addToolBarBreak(Qt::TopToolBarArea);
    place(Qt::TopToolBarArea, secondRow);
    place(Qt::LeftToolBarArea, leftEdge);
}

void SaveFrameLayout(QMainWindow* frame)
{
    QSettings settings;
    settings.beginGroup(QLatin1String(kBarStateSection));
    // Written together with the state and geometry, since RestoreFrameLayout reads those two only
    // when this is not 0.
    settings.setValue(QStringLiteral("Bars"), 1);
    settings.setValue(QStringLiteral("State"), frame->saveState());
    settings.setValue(QStringLiteral("Geometry"), frame->saveGeometry());
}

// The handlers copy the pointers, not the values, so the three integers must outlive the frame's
// commands.
void InstallFrameCommands(CNewMDIFrameWnd* frame, const SPreviewSwitches& switches)
{
    enum : unsigned {
        ID_UNITS = 32772,
        ID_PREVIEW_LOW = 32810,
        ID_REMOVE_VERTICAL = 32818,
        ID_DISABLE_3D = 32820,
    };
    CCommandMap& commands = frame->Commands();
    commands.SetHandler(ID_UNITS, [frame] {
        // Tested when the command runs, not when it is installed, so the units dialog data may be
        // set up later.
        if (g_pUnitsDialog) {
            CUnitsDialogWnd dialog(*g_pUnitsDialog, frame);
            dialog.DoModal();
        }
    });
    for (int level = 1; level <= 3; ++level) {
        // The three levels use consecutive ids: level 1 is 32810, level 2 is 32811 and level 3 is
        // 32812.
        const unsigned id = ID_PREVIEW_LOW + unsigned(level - 1);
        commands.SetHandler(id, [switches, level] { *switches.resolution = level; });
        commands.SetUpdater(id, [switches, level](QAction* action) {
            action->setEnabled(true);
            action->setCheckable(true);
            action->setChecked(*switches.resolution == level);
        });
    }
    for (const auto& [id, value] : {std::pair{ID_REMOVE_VERTICAL, switches.removeVertical},
                                    std::pair{ID_DISABLE_3D, switches.disable3D}}) {
        // A plain local is needed because a structured binding cannot be captured by a lambda
        // before C++20.
        int* const flag = value;
        // Any value other than 1 counts as off and becomes 1, in step with the tick below.
        commands.SetHandler(id, [flag] { *flag = *flag == 1 ? 0 : 1; });
        commands.SetUpdater(id, [flag](QAction* action) {
            action->setEnabled(true);
            action->setCheckable(true);
            action->setChecked(*flag == 1);
        });
    }
    // View > Toolbar: the main toolbar, ticked while it shows.
    commands.SetHandler(ID_VIEW_TOOLBAR, [frame] { ShowToolbar(frame, kMainToolbar, -1); });
    commands.SetUpdater(ID_VIEW_TOOLBAR, [frame](QAction* action) {
        const CToolBarEx* bar = CToolBarEx::FindToolBar(frame, kMainToolbar);
        // If the main toolbar could not be created, the command is greyed instead of ticked.
        action->setEnabled(bar != nullptr);
        action->setCheckable(true);
        action->setChecked(bar && !bar->isHidden());
    });
}

CToolBarEx* GetToolbarForCustomize(QMainWindow* frame, int toolbarId)
{
    // Asks the remembered state, not the widget, so a bar hidden merely because its document is
    // inactive is not shown here.
    if (!IsToolbarShown(toolbarId))
        ShowToolbar(frame, toolbarId, 1);
    return CToolBarEx::FindToolBar(frame, toolbarId);
}
