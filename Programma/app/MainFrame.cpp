#include "app/MainFrame.h"

#include "core/StringTable.h"
#include "core/SystemFunctions.h"
#include "core/UnitsDialog.h"
#include "ui/UnitsDialogWnd.h"
#include "ui/bars/ControlStatusBar.h"
#include "ui/bars/ToolBarEx.h"
#include "ui/bars/ToolBarFrame.h"
#include "ui/menu/NewFrame.h"

#include <QAction>
#include <QMdiArea>
#include <QSettings>

#include <algorithm>

namespace {

constexpr int kMainToolbar = 128;
const char* const kBarStateSection = "TavroToolBarV1";

} // namespace

const std::vector<SMainToolbar>& MainToolbars()
{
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
    for (const SMainToolbar& toolbar : MainToolbars()) {
        CToolBarEx* bar = CreateFrameToolBar(frame, toolbar.id, GetToolbarCaption(toolbar.id),
                                             RelatedToolbarCaptions(toolbar.id));
        if (!bar)
            continue;
        QObject::connect(bar, &CToolBarEx::commandTriggered, frame,
                         [frame](unsigned id) { frame->OnCommand(id); });
        frame->AddCommandToolBar(toolbar.id, bar);
    }
    HideAllToolbars(frame);
    ShowToolbar(frame, kMainToolbar, -2);
}

void HideAllToolbars(QMainWindow* frame)
{
    for (const SMainToolbar& toolbar : MainToolbars())
        ShowToolbar(frame, toolbar.id, -3);
}

void InstallToolbarIdleRule(CNewMDIFrameWnd* frame)
{
    QObject::connect(frame->GetMdiArea(), &QMdiArea::subWindowActivated, frame, [frame] {
        if (frame->GetActiveChild())
            return;
        const CToolBarEx* main = CToolBarEx::FindToolBar(frame, kMainToolbar);
        bool othersShown = false;
        for (const SMainToolbar& toolbar : MainToolbars())
            if (const CToolBarEx* bar = CToolBarEx::FindToolBar(frame, toolbar.id))
                othersShown |= toolbar.id != kMainToolbar && !bar->isHidden();
        if (othersShown || (main && main->isHidden())) {
            HideAllToolbars(frame);
            ShowToolbar(frame, kMainToolbar, -2);
        }
    });
}

void RemoveExtraStatusPanes(CControlStatusBar* bar)
{
    while (bar && bar->GetCount() > 1)
        if (!bar->RemovePane(bar->GetItemID(1)))
            break;
}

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
    if (settings.value(QStringLiteral("Bars"), 0).toInt() != 0) {
        frame->restoreGeometry(settings.value(QStringLiteral("Geometry")).toByteArray());
        return frame->restoreState(settings.value(QStringLiteral("State")).toByteArray());
    }
    // First start: on small screens the drawing and machining editing bars
    // go to the left edge so the top keeps one row.
    if (DefaultLayoutName(screenHeight) == QLatin1String("L600")) {
        for (int id : {294, 295, 131, 130, 135})
            if (CToolBarEx* bar = CToolBarEx::FindToolBar(frame, id))
                frame->addToolBar(Qt::LeftToolBarArea, bar);
    }
    return false;
}

void SaveFrameLayout(QMainWindow* frame)
{
    QSettings settings;
    settings.beginGroup(QLatin1String(kBarStateSection));
    settings.setValue(QStringLiteral("Bars"), 1);
    settings.setValue(QStringLiteral("State"), frame->saveState());
    settings.setValue(QStringLiteral("Geometry"), frame->saveGeometry());
}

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
        if (g_pUnitsDialog) {
            CUnitsDialogWnd dialog(*g_pUnitsDialog, frame);
            dialog.DoModal();
        }
    });
    for (int level = 1; level <= 3; ++level) {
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
        int* const flag = value;
        commands.SetHandler(id, [flag] { *flag = *flag == 1 ? 0 : 1; });
        commands.SetUpdater(id, [flag](QAction* action) {
            action->setEnabled(true);
            action->setCheckable(true);
            action->setChecked(*flag == 1);
        });
    }
}

CToolBarEx* GetToolbarForCustomize(QMainWindow* frame, int toolbarId)
{
    if (!IsToolbarShown(toolbarId))
        ShowToolbar(frame, toolbarId, 1);
    return CToolBarEx::FindToolBar(frame, toolbarId);
}
