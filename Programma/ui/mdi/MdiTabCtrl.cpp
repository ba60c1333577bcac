/*
 * Keeps a tab strip in step with the windows of an MDI area. Create moves the area and the strip
 * into a common holder widget and starts listening for windows being added, removed, activated or
 * retitled. These signals go through ScheduleUpdate, which defers to a single Update that
 * reconciles the tabs with the window list. In the other direction OnSelChange activates the
 * window of a chosen tab, and m_updating stops the two directions from triggering each other.
 */
#include "ui/mdi/MdiTabCtrl.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kControlId = 42;
constexpr int kMaxTitle = 256;

// A window titled with its file's full path shows the file's name on its
// tab, the path as the tab's tip: paths of one folder differ only at their
// end, which a narrow tab cuts off.
void ShowTitle(QTabBar& tabs, int index, const QMdiSubWindow& window)
{
    const QString title = window.windowTitle().left(kMaxTitle);
    const QFileInfo file(title);
    // For example "/data/reports/may.txt" shows "may.txt" with the full path as tip. A path ending
    // in a slash has no file name and is shown whole.
    const bool path = file.isAbsolute() && !file.fileName().isEmpty();
    tabs.setTabText(index, path ? file.fileName() : title);
    tabs.setTabToolTip(index, path ? title : QString());
}

} // namespace

CMdiTabCtrl::CMdiTabCtrl(QWidget* parent) : QTabBar(parent)
{
    // Clicking a tab must not take the keyboard focus away from the document.
    setFocusPolicy(Qt::NoFocus);
    setDrawBase(true);
    setExpanding(false);
    setElideMode(Qt::ElideRight);
    setUsesScrollButtons(true);
    setProperty("controlId", kControlId);
    connect(this, &QTabBar::currentChanged, this, &CMdiTabCtrl::OnSelChange);
    // A double click beside the tabs reports index -1, for which WindowAt returns null.
    connect(this, &QTabBar::tabBarDoubleClicked, this, [this](int index) {
        if (QMdiSubWindow* window = WindowAt(index))
            window->showMaximized();
    });
}

bool CMdiTabCtrl::Create(QMainWindow* frame, QMdiArea* mdiArea, unsigned options)
{
    // The area must still be the frame's central widget, since its place is taken over below; a
    // second call for the same frame fails here.
    if (!frame || !mdiArea || frame->centralWidget() != mdiArea)
        return false;
    m_bTop = options & kTop;
    m_bIcons = options & kIcons;
    m_nMinViews = options & kMinTwo ? 2 : 1;
    m_mdiArea = mdiArea;
    setShape(m_bTop ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    setFixedHeight(m_bIcons ? kHeightIcons : kHeight);

    // The strip and the MDI area share the central place.
    auto* holder = new QWidget(frame);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Taken out first, because setCentralWidget deletes the central widget it replaces, and that
    // would be the MDI area.
    frame->takeCentralWidget();
    layout->addWidget(mdiArea, 1);
    if (m_bTop)
        layout->insertWidget(0, this);
    else
        layout->addWidget(this);
    frame->setCentralWidget(holder);
    mdiArea->show();

    connect(mdiArea, &QMdiArea::subWindowActivated, this, &CMdiTabCtrl::ScheduleUpdate);
    mdiArea->viewport()->installEventFilter(this);
    hide();
    Update();
    return true;
}

QMdiSubWindow* CMdiTabCtrl::WindowAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return tabData(index).value<QMdiSubWindow*>();
}

// Merges a burst of notifications into one Update. The zero timer runs it from the event loop,
// when a window announced by ChildAdded has finished being constructed and a closed one has left
// the list.
void CMdiTabCtrl::ScheduleUpdate()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    QTimer::singleShot(0, this, [this] {
        m_updatePending = false;
        Update();
    });
}

bool CMdiTabCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // Windows opened or closed in the area; their titles.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
        ScheduleUpdate();
    return QTabBar::eventFilter(watched, event);
}

void CMdiTabCtrl::Update()
{
    if (!m_mdiArea)
        return;
    // Adding, removing and selecting tabs emits currentChanged; with the flag set, OnSelChange
    // ignores it and no window is activated by mistake.
    m_updating = true;
    setUpdatesEnabled(false);
    QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    QMdiSubWindow* active = m_mdiArea->activeSubWindow();

    // Backwards, since removeTab shifts the indexes after it. The stored pointer is only compared
    // with the open windows until it is found there, so a closed window is not dereferenced.
    // Matched windows leave the list, and the rest are new.
    for (int i = count() - 1; i >= 0; --i) {
        QMdiSubWindow* window = WindowAt(i);
        if (window && windows.contains(window)) {
            ShowTitle(*this, i, *window);
            if (m_bIcons)
                setTabIcon(i, window->windowIcon());
            if (window == active)
                setCurrentIndex(i);
            windows.removeAll(window);
        } else {
            removeTab(i);
        }
    }
    // New windows are appended in creation order: tabs A, B, C with B closed and D opened become
    // A, C, D.
    for (QMdiSubWindow* window : windows) {
        const int i = addTab(QString());
        ShowTitle(*this, i, *window);
        setTabData(i, QVariant::fromValue(window));
        if (m_bIcons)
            setTabIcon(i, window->windowIcon());
        connect(window, &QWidget::windowTitleChanged, this, &CMdiTabCtrl::ScheduleUpdate,
                Qt::UniqueConnection);
        if (window == active)
            setCurrentIndex(i);
    }
    setVisible(count() >= m_nMinViews && !m_bHidden);
    setUpdatesEnabled(true);
    m_updating = false;
}

void CMdiTabCtrl::OnSelChange(int index)
{
    if (m_updating || !m_mdiArea)
        return;
    if (QMdiSubWindow* window = WindowAt(index))
        m_mdiArea->setActiveSubWindow(window);
}

void CMdiTabCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    const int index = tabAt(event->pos());
    QMdiSubWindow* window = WindowAt(index);
    if (!window)
        return;
    // Selecting the tab activates its window through OnSelChange, but only if the tab changes; the
    // next call covers a tab that was already current.
    setCurrentIndex(index);
    m_mdiArea->setActiveSubWindow(window);
    auto* source = dynamic_cast<IMdiTabMenuSource*>(window->widget());
    QMenu* menu = source ? source->GetTabMenu() : nullptr;
    // No view, a view without the interface and a null menu all end up with the system menu. The
    // menu is only shown here, not deleted.
    if (!menu)
        menu = window->systemMenu();
    if (menu)
        menu->exec(event->globalPos());
}
