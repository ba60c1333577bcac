#pragma once

#include "ui/menu/MenuResources.h"
#include "ui/menu/NewMenu.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <vector>

class CNewMenuIcons;
class QMdiArea;
class QShortcut;
class QToolBar;

// The document template of a document type: its shared menu, loaded from the
// menu table with the template's resource id, shows the icons of the toolbar
// with the same id; its accelerators come from the table of that id.
class CNewMultiDocTemplate
{
public:
    explicit CNewMultiDocTemplate(int resourceId);
    virtual ~CNewMultiDocTemplate();
    CNewMultiDocTemplate(const CNewMultiDocTemplate&) = delete;
    CNewMultiDocTemplate& operator=(const CNewMultiDocTemplate&) = delete;

    virtual const char* GetRuntimeClass() const { return "CNewMultiDocTemplate"; }
    // The template's document string from the string table.
    bool LoadDocString(int id);
    int GetResourceId() const { return m_nIDResource; }
    const QString& GetDocString() const { return m_strDocStrings; }
    const CAcceleratorTable& GetAccelerators() const { return m_accelerators; }

    CNewMenu m_NewMenuShared;

private:
    int m_nIDResource;
    QString m_strDocStrings;
    CAcceleratorTable m_accelerators;
};

// Every template alive, in creation order.
const std::vector<CNewMultiDocTemplate*>& GetDocTemplates();

// Gives the menu and the shared menus of all templates the current menu-bar
// brush; nothing in the modes without one.
void UpdateMenuBarBackground(CNewMenu* menu);

// Commands and their update rules, shared by the frames: a command without a
// handler is disabled.
class CCommandMap
{
public:
    using Handler = std::function<void()>;
    // Sets enabled and checked state of the command's items.
    using Updater = std::function<void(QAction* action)>;
    void SetHandler(unsigned id, Handler handler) { m_handlers[id] = std::move(handler); }
    void SetUpdater(unsigned id, Updater updater) { m_updaters[id] = std::move(updater); }
    bool HasHandler(unsigned id) const { return m_handlers.count(id) != 0; }
    bool Execute(unsigned id) const;
    bool Update(unsigned id, QAction* action) const;

private:
    std::map<unsigned, Handler> m_handlers;
    std::map<unsigned, Updater> m_updaters;
};

class CNewMDIChildWnd;

// The MDI main frame: its own menu while no document is active, the active
// document's template menu otherwise, toolbars from the toolbar tables.
class CNewMDIFrameWnd : public QMainWindow, public CCmdUIOwner
{
    Q_OBJECT
public:
    explicit CNewMDIFrameWnd(QWidget* parent = nullptr);
    ~CNewMDIFrameWnd() override;

    virtual const char* GetRuntimeClass() const { return "CNewMDIFrameWnd"; }
    // Loads the frame's menu and accelerators of that id; false without a menu.
    virtual bool LoadFrame(int resourceId);

    QMdiArea* GetMdiArea() const { return m_mdiArea; }
    CNewMenuBar* GetNewMenuBar() const { return m_menuBar; }
    CNewMenu* GetActiveMenu() const;
    CNewMDIChildWnd* GetActiveChild() const;
    // Opens a child frame of the template (the document's window).
    CNewMDIChildWnd* CreateChild(CNewMultiDocTemplate* docTemplate, QWidget* view, const QString& title);

    // A toolbar built from its table, with the icons of its shared icon set.
    QToolBar* CreateResourceToolBar(int toolbarId, const QString& caption);
    QToolBar* GetResourceToolBar(int toolbarId) const;
    // A toolbar made elsewhere whose buttons carry command ids: its clicks
    // and command states go through the frame.
    void AddCommandToolBar(int toolbarId, QToolBar* toolBar);

    CCommandMap& Commands() { return m_commands; }
    // Runs the command: the active child first, then the frame.
    bool OnCommand(unsigned id);
    // Before a popup's commands are updated the hook may add or remove its
    // items (the recent-file list).
    void SetPopupHook(std::function<void(CNewMenu* popup)> hook) { m_popupHook = std::move(hook); }
    void UpdateMenuCommands(CNewMenu* popup) override;
    void UpdateToolBarCommands();

    CNewMenu m_NewMenu;

protected:
    void changeEvent(QEvent* event) override;
    // The document windows close first; one that stays open (its document
    // kept by the user) keeps the frame open.
    void closeEvent(QCloseEvent* event) override;
    void OnChildActivated();
    void InstallAccelerators(const CAcceleratorTable* table);
    bool UpdateAction(QAction* action);
    // The items of the menu and its sub-menus run their commands here.
    void RouteMenuCommands(QMenu* menu);

private:
    QMdiArea* m_mdiArea = nullptr;
    CNewMenuBar* m_menuBar = nullptr;
    CAcceleratorTable m_accelerators;
    const CAcceleratorTable* m_activeAccelerators = nullptr;
    std::vector<QShortcut*> m_shortcuts;
    std::map<int, QPointer<QToolBar>> m_toolBars;
    CCommandMap m_commands;
    std::function<void(CNewMenu* popup)> m_popupHook;
    std::vector<QPointer<QMenu>> m_routedMenus;
};

// An MDI child frame: its menu is its template's shared menu; its system
// menu is drawn as an icon menu.
class CNewMDIChildWnd : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit CNewMDIChildWnd(CNewMultiDocTemplate* docTemplate, QWidget* parent = nullptr);
    ~CNewMDIChildWnd() override;

    virtual const char* GetRuntimeClass() const { return "CNewMDIChildWnd"; }
    CNewMultiDocTemplate* GetTemplate() const { return m_template; }
    CCommandMap& Commands() { return m_commands; }
    // The view the frame's commands act on: the one set, else the frame's
    // widget. A frame that wraps its view (a splitter with a command line)
    // sets it.
    void SetActiveView(QWidget* view) { m_activeView = view; }
    QWidget* GetActiveView() const { return m_activeView ? m_activeView.data() : widget(); }

    CNewMenu m_NewMenu;       // stays empty: the menu comes from the template
    CNewMenu m_SystemNewMenu; // the window's system menu

private:
    CNewMultiDocTemplate* m_template;
    CCommandMap m_commands;
    QPointer<QWidget> m_activeView;
};

// Standard command ids of the frames.
enum : unsigned {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,
    ID_WINDOW_NEW = 57648,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_FINDER = 57667,
    ID_HELP = 57670,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    SC_SIZE = 0xF000,
    SC_MOVE = 0xF010,
    SC_MINIMIZE = 0xF020,
    SC_MAXIMIZE = 0xF030,
    SC_CLOSE = 0xF060,
    SC_RESTORE = 0xF120,
};
