#pragma once

#include <QTabBar>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

// A document view that has a menu of its own for its window's tab.
class IMdiTabMenuSource
{
public:
    virtual ~IMdiTabMenuSource() = default;
    // The menu to show, or null for the window's system menu.
    virtual QMenu* GetTabMenu() = 0;
};

// A strip of tabs over (or under) the MDI area, one per document window,
// shown once enough windows are open. Selecting a tab activates its window,
// a double click maximises it and the context menu is the view's own menu,
// else the window's system menu.
class CMdiTabCtrl : public QTabBar
{
    Q_OBJECT
public:
    // Option bits of Create.
    enum : unsigned { kTop = 1, kIcons = 2, kMinTwo = 4 };
    // Height the strip takes from the MDI area.
    static constexpr int kHeight = 26;
    static constexpr int kHeightIcons = 27;

    explicit CMdiTabCtrl(QWidget* parent = nullptr);

    // Puts the strip beside the frame's MDI area (its central widget).
    bool Create(QMainWindow* frame, QMdiArea* mdiArea, unsigned options);
    // Brings the tabs in line with the open windows: titles, order of
    // opening, the active one selected; shows or hides the strip.
    void Update();

    QMdiSubWindow* WindowAt(int index) const;
    int m_nMinViews = 1;
    bool m_bIcons = false;
    bool m_bTop = true;
    bool m_bHidden = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ScheduleUpdate();
    void OnSelChange(int index);

    QMdiArea* m_mdiArea = nullptr;
    bool m_updatePending = false;
    bool m_updating = false;
};
