/*
 * Runs the main window with its document windows and decides which menu, keys and handlers are in
 * force. When another child becomes active, OnChildActivated puts that child's template menu in
 * the bar, installs its accelerators and refreshes the command states. Menu items, toolbar buttons
 * and shortcuts all end in OnCommand with a command id, which tries the active child's handlers
 * before the frame's. UpdateAction follows the same order to enable or disable an action.
 * Templates add themselves to a shared list, through which a new bar background reaches the menus
 * that are not on show.
 */
#include "ui/menu/NewFrame.h"

#include "core/StringTable.h"
#include "ui/menu/MenuColors.h"
#include "ui/menu/MenuIcons.h"
#include "ui/menu/MenuStyle.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace {

// The pointers are not owned: a template enters itself in its constructor and leaves in its
// destructor.
std::vector<CNewMultiDocTemplate*>& Templates()
{
    static std::vector<CNewMultiDocTemplate*> templates;
    return templates;
}

// CreateResourceToolBar stores the icon set under this name and the frame's destructor reads it
// back to release it.
const char* const kIconSetProperty = "tfIconSet";

// Ors Qt's modifier bits onto the key code, so an entry with FCONTROL and FSHIFT and the key F12
// becomes Ctrl+Shift+F12.
QKeySequence ToKeySequence(const CAccelEntry& entry)
{
    int key = entry.key;
    if (entry.fVirt & FCONTROL)
        key |= Qt::ControlModifier;
    if (entry.fVirt & FSHIFT)
        key |= Qt::ShiftModifier;
    if (entry.fVirt & FALT)
        key |= Qt::AltModifier;
    return QKeySequence(key);
}

// The brush must not be null. The menu also receives one plain colour for it: the top left pixel
// of a texture, else the brush's own colour. The bar is repainted only if the menu is on show.
void ApplyBrush(CNewMenu* menu, const QBrush* brush)
{
    if (!menu)
        return;
    COLORREF first = FromQColor(brush->color());
    if (brush->style() == Qt::TexturePattern && !brush->textureImage().isNull())
        first = FromQColor(brush->textureImage().pixelColor(0, 0));
    menu->SetBackground(brush, first);
    if (QWidget* bar = menu->GetBarWidget())
        bar->update();
}

} // namespace

CNewMultiDocTemplate::CNewMultiDocTemplate(int resourceId) : m_nIDResource(resourceId)
{
    // The toolbar's icons are loaded only once the menu itself has loaded.
    if (resourceId != 0 && m_NewMenuShared.LoadMenu(resourceId))
        m_NewMenuShared.LoadToolBar(resourceId);
    LoadAcceleratorTable(resourceId, &m_accelerators);
    // The menu is given the address of a member, so the table has to live as long as the menu uses
    // it and the template must not be moved.
    m_NewMenuShared.SetAccelerators(&m_accelerators);
    Templates().push_back(this);
}

CNewMultiDocTemplate::~CNewMultiDocTemplate()
{
    auto& all = Templates();
    // Leaves the list first, so that a background update cannot reach a template that is being
    // destroyed.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // A bar still showing the menu lets go of it before the menu dies.
    if (auto* bar = qobject_cast<CNewMenuBar*>(m_NewMenuShared.GetBarWidget()))
        bar->SetNewMenu(nullptr);
}

// A missing string returns false and keeps the text loaded before.
bool CNewMultiDocTemplate::LoadDocString(int id)
{
    if (!HasString(id))
        return false;
    m_strDocStrings = QString::fromStdString(LoadString(id));
    return true;
}

const std::vector<CNewMultiDocTemplate*>& GetDocTemplates()
{
    return Templates();
}

// Reaches the given menu, which may be null, and the menus of all templates, so a menu already has
// the right background when its window becomes active. Without a bar brush the old backgrounds
// stay.
void UpdateMenuBarBackground(CNewMenu* menu)
{
    const QBrush* brush = GetMenuBarBrush();
    if (!brush)
        return;
    ApplyBrush(menu, brush);
    for (CNewMultiDocTemplate* t : Templates())
        ApplyBrush(&t->m_NewMenuShared, brush);
}

// True means that a handler was found and run, not that the command succeeded. False lets
// OnCommand go on to the next map.
bool CCommandMap::Execute(unsigned id) const
{
    auto it = m_handlers.find(id);
    if (it == m_handlers.end())
        return false;
    it->second();
    return true;
}

bool CCommandMap::Update(unsigned id, QAction* action) const
{
    auto handler = m_handlers.find(id);
    if (handler == m_handlers.end())
        return false;
    // A command with a handler counts as enabled unless its updater says otherwise. An updater
    // without a handler is never run.
    action->setEnabled(true);
    auto it = m_updaters.find(id);
    if (it != m_updaters.end())
        it->second(action);
    return true;
}

CNewMDIFrameWnd::CNewMDIFrameWnd(QWidget* parent) : QMainWindow(parent)
{
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(m_mdiArea);
    m_menuBar = new CNewMenuBar(this);
    setMenuBar(m_menuBar);
    // Connected after the menu bar exists, because OnChildActivated uses it.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { OnChildActivated(); });

    m_commands.SetHandler(ID_APP_EXIT, [this] { close(); });
    m_commands.SetHandler(ID_WINDOW_CASCADE, [this] { m_mdiArea->cascadeSubWindows(); });
    m_commands.SetHandler(ID_WINDOW_TILE_HORZ, [this] { m_mdiArea->tileSubWindows(); });
    m_commands.SetHandler(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    // Sets the check mark from the bar's real visibility, so it stays right when something other
    // than the command shows or hides the bar.
    m_commands.SetUpdater(ID_VIEW_STATUS_BAR, [this](QAction* action) {
        action->setCheckable(true);
        action->setChecked(statusBar()->isVisible());
    });
}

CNewMDIFrameWnd::~CNewMDIFrameWnd()
{
    // Children closing while the window dies must not reach this object.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    // The bar outlives this destructor body, while the menu is a member that dies right after it,
    // so the bar lets go now.
    m_menuBar->SetNewMenu(nullptr);
    // Clears the shared table only if it is still this frame's, so that another frame's keys stay
    // in force.
    if (GetMainAccelerators() == m_activeAccelerators)
        SetMainAccelerators(nullptr);
    // Toolbars hold a reference on their icon sets.
    for (auto& [id, toolBar] : m_toolBars) {
        // Released before the delete, since the pointer is stored in a property of the toolbar
        // itself.
        if (toolBar)
            Release(static_cast<CNewMenuIcons*>(toolBar->property(kIconSetProperty).value<void*>()));
        delete toolBar;
    }
}

bool CNewMDIFrameWnd::LoadFrame(int resourceId)
{
    // Only the first line of the string is the title; an empty one keeps the present title.
    const QString title = QString::fromStdString(LoadString(resourceId)).section(QLatin1Char('\n'), 0, 0);
    if (!title.isEmpty())
        setWindowTitle(title);
    // Resource 0 skips the loading, but the next test then requires a menu to be there already.
    if (resourceId != 0 && !m_NewMenu.LoadMenu(resourceId))
        return false;
    if (!m_NewMenu.GetMenu())
        return false;
    m_NewMenu.SetOwnerWindow(this);
    LoadAcceleratorTable(resourceId, &m_accelerators);
    m_NewMenu.SetAccelerators(&m_accelerators);
    UpdateMenuBarBackground(&m_NewMenu);
    // Comes last, because it puts the menu and the accelerator table prepared above into the
    // window.
    OnChildActivated();
    return true;
}

// Null when no window is active, and also when the active one is not a CNewMDIChildWnd.
CNewMDIChildWnd* CNewMDIFrameWnd::GetActiveChild() const
{
    return qobject_cast<CNewMDIChildWnd*>(m_mdiArea->activeSubWindow());
}

CNewMenu* CNewMDIFrameWnd::GetActiveMenu() const
{
    return m_menuBar->NewMenu();
}

// The MDI area takes over the child and the child takes over the view. The child deletes itself
// when closed, so callers must not hold on to the pointer without watching for that.
CNewMDIChildWnd* CNewMDIFrameWnd::CreateChild(CNewMultiDocTemplate* docTemplate, QWidget* view,
                                              const QString& title)
{
    auto* child = new CNewMDIChildWnd(docTemplate);
    if (view)
        child->setWidget(view);
    child->setWindowTitle(title);
    child->setAttribute(Qt::WA_DeleteOnClose);
    m_mdiArea->addSubWindow(child);
    // A child with no view, or with one narrower than 200, gets two thirds of the area instead:
    // 600x400 in an area of 900x600.
    if (!view || view->sizeHint().width() < 200)
        child->resize(m_mdiArea->size() * 2 / 3);
    child->show();
    m_mdiArea->setActiveSubWindow(child);
    return child;
}

void CNewMDIFrameWnd::OnChildActivated()
{
    CNewMDIChildWnd* child = GetActiveChild();
    CNewMenu* menu = &m_NewMenu;
    const CAcceleratorTable* table = &m_accelerators;
    // A template whose menu did not load leaves the frame's own menu and keys in use.
    if (child && child->GetTemplate() && child->GetTemplate()->m_NewMenuShared.GetMenu()) {
        menu = &child->GetTemplate()->m_NewMenuShared;
        table = &child->GetTemplate()->GetAccelerators();
    }
    // Two windows of the same template share one menu, so switching between them leaves the bar
    // alone. The command states are still refreshed below, because handlers belong to the single
    // window.
    if (m_menuBar->NewMenu() != menu) {
        menu->SetOwnerWindow(this);
        m_menuBar->SetNewMenu(menu->GetMenu() ? menu : nullptr);
        RouteMenuCommands(menu->GetMenu());
    }
    InstallAccelerators(table);
    UpdateToolBarCommands();
}

void CNewMDIFrameWnd::InstallAccelerators(const CAcceleratorTable* table)
{
    // An empty shortcut list is built even for the same table, since the pointer may match before
    // any keys were made.
    if (m_activeAccelerators == table && !m_shortcuts.empty())
        return;
    // The keys of the window left behind go later: the frame may be hiding
    // its children right now (closing with a document open), and a child
    // deleted under that walk crashes it.
    for (QShortcut* shortcut : m_shortcuts) {
        // Deletion waits for the event loop, so the old keys are silenced at once. Two enabled
        // shortcuts with the same keys would be ambiguous to Qt, and neither would run its
        // command.
        shortcut->setEnabled(false);
        shortcut->disconnect(this);
        shortcut->deleteLater();
    }
    m_shortcuts.clear();
    m_activeAccelerators = table;
    SetMainAccelerators(table);
    if (!table)
        return;
    for (const CAccelEntry& entry : *table) {
        auto* shortcut = new QShortcut(ToKeySequence(entry), this);
        // The id is copied into the lambda and the property, so a shortcut does not refer back to
        // the table entry.
        const unsigned id = entry.cmd;
        shortcut->setProperty("cmdId", id);
        connect(shortcut, &QShortcut::activated, this, [this, id] { OnCommand(id); });
        m_shortcuts.push_back(shortcut);
    }
}

bool CNewMDIFrameWnd::OnCommand(unsigned id)
{
    if (id == 0)
        return false;
    bool done = false;
    // The child is not touched after Execute, because a command may close it.
    if (CNewMDIChildWnd* child = GetActiveChild())
        done = child->Commands().Execute(id);
    if (!done)
        done = m_commands.Execute(id);
    // Whatever the command did may have changed which others are available, so the states are
    // refreshed even if no handler was found.
    UpdateToolBarCommands();
    return done;
}

bool CNewMDIFrameWnd::UpdateAction(QAction* action)
{
    const unsigned id = ActionCommandId(action);
    // Items without a command and items that open a sub-menu keep the state they have.
    if (id == 0 || action->menu())
        return false;
    CNewMDIChildWnd* child = GetActiveChild();
    if (child && child->Commands().Update(id, action))
        return true;
    if (m_commands.Update(id, action))
        return true;
    // No handler: the command is disabled.
    action->setEnabled(false);
    return false;
}

void CNewMDIFrameWnd::RouteMenuCommands(QMenu* menu)
{
    if (!menu)
        return;
    // The guarded pointers turn null when a menu dies; dropping them keeps the list from growing
    // with menus that are rebuilt.
    std::erase_if(m_routedMenus, [](const QPointer<QMenu>& routed) { return routed.isNull(); });
    // One connection per menu: a second would run each command twice.
    if (std::find(m_routedMenus.begin(), m_routedMenus.end(), menu) == m_routedMenus.end()) {
        m_routedMenus.emplace_back(menu);
        // Each popup runs the commands of its own items: an item triggered
        // in code reaches the frame too, not only one clicked in the bar's
        // popups (whose parents pass it on as well, so those are skipped).
        connect(menu, &QMenu::triggered, this, [this, menu](QAction* action) {
            if (!action->menu() && menu->actions().contains(action))
                OnCommand(ActionCommandId(action));
        });
    }
    // Sub-menus are visited even if this menu was connected before, so one added since the last
    // call is connected too.
    for (QAction* action : menu->actions())
        RouteMenuCommands(action->menu());
}

void CNewMDIFrameWnd::UpdateMenuCommands(CNewMenu* popup)
{
    if (!popup || !popup->GetMenu())
        return;
    RouteMenuCommands(popup->GetMenu());
    // The hook runs before the loop, so items it adds or changes get their state as well.
    if (m_popupHook)
        m_popupHook(popup);
    for (QAction* action : popup->GetMenu()->actions())
        UpdateAction(action);
}

void CNewMDIFrameWnd::UpdateToolBarCommands()
{
    // A key whose command has no handler reaches the focused window instead.
    CNewMDIChildWnd* child = GetActiveChild();
    for (QShortcut* shortcut : m_shortcuts) {
        const unsigned id = shortcut->property("cmdId").toUInt();
        // Looks only for a handler and not at the updater, so a command whose updater disables it
        // keeps its key.
        shortcut->setEnabled((child && child->Commands().HasHandler(id)) || m_commands.HasHandler(id));
    }
    for (auto& [id, toolBar] : m_toolBars) {
        // A toolbar deleted elsewhere leaves a null pointer in the map.
        if (!toolBar)
            continue;
        for (QAction* action : toolBar->actions())
            UpdateAction(action);
    }
}

// Returns null, with nothing created, if the table cannot be loaded. Otherwise the frame keeps the
// toolbar under its id, and GetResourceToolBar finds it there.
QToolBar* CNewMDIFrameWnd::CreateResourceToolBar(int toolbarId, const QString& caption)
{
    CToolBarResource table;
    if (!LoadToolBarResource(toolbarId, &table))
        return nullptr;
    CNewMenu lookup;
    CNewMenuIcons* icons = lookup.FindToolBarIcons(toolbarId);
    // The icons were looked up through a temporary menu. This reference keeps them for the toolbar
    // once that menu is gone, and the frame's destructor gives it back.
    AddRef(icons);
    auto* toolBar = new QToolBar(caption, this);
    toolBar->setObjectName(QStringLiteral("toolbar_%1").arg(toolbarId));
    toolBar->setIconSize(QSize(table.width, table.height));
    toolBar->setProperty(kIconSetProperty, QVariant::fromValue<void*>(icons));
    for (unsigned id : table.ids) {
        if (id == 0) {
            toolBar->addSeparator();
            continue;
        }
        const QString tip = CommandToolTip(id);
        QAction* action = toolBar->addAction(tip);
        action->setProperty("cmdId", id);
        action->setToolTip(tip);
        action->setStatusTip(tip);
        // A command without a picture gets no icon, and its button shows the text instead.
        if (icons && icons->FindIndex(id) >= 0)
            action->setIcon(icons->GetIcon(icons->FindIndex(id)));
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    addToolBar(Qt::TopToolBarArea, toolBar);
    m_toolBars[toolbarId] = toolBar;
    UpdateToolBarCommands();
    return toolBar;
}

// Takes in a toolbar made elsewhere. Its actions are then updated with the others, and the frame's
// destructor deletes it.
void CNewMDIFrameWnd::AddCommandToolBar(int toolbarId, QToolBar* toolBar)
{
    m_toolBars[toolbarId] = toolBar;
    UpdateToolBarCommands();
}

// Null for an unknown id and for a toolbar that has been deleted since.
QToolBar* CNewMDIFrameWnd::GetResourceToolBar(int toolbarId) const
{
    auto it = m_toolBars.find(toolbarId);
    return it == m_toolBars.end() ? nullptr : it->second.data();
}

void CNewMDIFrameWnd::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // A second palette change within two seconds does not reload the icons again, while the
        // background below is applied each time.
        RefreshMenuIcons();
        UpdateMenuBarBackground(&m_NewMenu);
    }
}

void CNewMDIFrameWnd::closeEvent(QCloseEvent* event)
{
    m_mdiArea->closeAllSubWindows();
    // A child that refuses to close is still in the list and keeps the frame open as well.
    if (!m_mdiArea->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// Moves the system menu's own actions into the new popup rather than making copies, so their
// connections to this window keep working. They get their new parent before setSystemMenu replaces
// the old menu.
CNewMDIChildWnd::CNewMDIChildWnd(CNewMultiDocTemplate* docTemplate, QWidget* parent)
    : QMdiSubWindow(parent), m_template(docTemplate)
{
    // The system menu's own actions, shown through an icon menu; made with
    // this window as parent so that it stays a popup.
    auto* popup = new CNewMenuPopup(this);
    const unsigned ids[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
    int i = 0;
    if (QMenu* system = systemMenu()) {
        for (QAction* action : system->actions()) {
            if (!action->isSeparator() && i < 7 && ids[i] != 0)
                action->setProperty("cmdId", ids[i]);
            action->setParent(popup); // outlives the menu it replaces
            popup->addAction(action);
            ++i;
        }
    }
    m_SystemNewMenu.LoadMenu(popup);
    m_SystemNewMenu.SetPopup(true);
    setSystemMenu(popup);
}

CNewMDIChildWnd::~CNewMDIChildWnd()
{
    // The window deletes the system menu it shows; the menu object lets go first.
    m_SystemNewMenu.Detach();
}
