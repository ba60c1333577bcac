#include "cad/gui/View2D.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "ui/MainWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <chrono>
#include <cmath>

int g_nOverlaySwitch = 1;
int CView2D::s_nLiveViews = 0;

CView2D::CView2D(QWidget* parent) : QAbstractScrollArea(parent)
{
    ++s_nLiveViews;
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollBarAction(Qt::Horizontal, action); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollBarAction(Qt::Vertical, action); });
}

CView2D::~CView2D()
{
    --s_nLiveViews;
}

QSize CView2D::MainClientSize() const
{
    const QWidget* main = GetMainWindow();
    if (!main || !main->isAncestorOf(this))
        main = window();
    return main->size();
}

void CView2D::SetPageSize(int cx, int cy)
{
    const QSize client = MainClientSize();
    m_state.mainClientWidth = client.width();
    m_state.mainClientHeight = client.height();
    m_state.SetPageSize(cx, cy);
    SyncScrollBars();
}

void CView2D::SetScrollPosition(int x, int y, bool scroll)
{
    m_state.SetScrollPosition(x, y);
    SyncScrollBars();
    if (scroll)
        viewport()->update();
}

bool CView2D::GrowWorldAtScrollEnd(Qt::Orientation bar, int code, const CDoubleRect* limits)
{
    CDoubleRect& world = m_state.world;
    const int lineX = m_state.scroll.lineCx, lineY = m_state.scroll.lineCy;
    if (bar == Qt::Horizontal) {
        if (code == SB_LINELEFT && m_state.scrollX == 0 && (!limits || world.left > limits->left)) {
            world.left -= m_state.view.DeviceToLengthX(lineX);
            SetPageSize(m_state.pageWidth + lineX, m_state.pageHeight);
            return true;
        }
        if (code == SB_LINERIGHT && m_state.scrollX == m_state.MaxScrollX() &&
            (!limits || world.right < limits->right)) {
            world.right += m_state.view.DeviceToLengthX(lineX);
            SetPageSize(m_state.pageWidth + lineX, m_state.pageHeight);
            return true;
        }
        return false;
    }
    if (code == SB_LINELEFT && m_state.scrollY == 0 && (!limits || world.top < limits->top)) {
        world.top += std::fabs(m_state.view.DeviceToLengthY(lineY));
        SetPageSize(m_state.pageWidth, m_state.pageHeight + lineY);
        return true;
    }
    if (code == SB_LINERIGHT && m_state.scrollY == m_state.MaxScrollY() &&
        (!limits || world.bottom > limits->bottom)) {
        world.bottom -= std::fabs(m_state.view.DeviceToLengthY(lineY));
        SetPageSize(m_state.pageWidth, m_state.pageHeight + lineY);
        return true;
    }
    return false;
}

void CView2D::SyncScrollBars()
{
    const struct {
        QScrollBar* bar;
        int max, page, line, value;
    } bars[] = {
        {horizontalScrollBar(), m_state.MaxScrollX(), m_state.scroll.pageCx, m_state.scroll.lineCx,
         m_state.scrollX},
        {verticalScrollBar(), m_state.MaxScrollY(), m_state.scroll.pageCy, m_state.scroll.lineCy,
         m_state.scrollY},
    };
    for (const auto& b : bars) {
        const QSignalBlocker blocker(b.bar);
        b.bar->setRange(0, b.max);
        b.bar->setPageStep(std::max(1, b.page));
        b.bar->setSingleStep(std::max(1, b.line));
        b.bar->setValue(b.value);
    }
}

bool CView2D::OnScroll(Qt::Orientation bar, int code, int pos)
{
    const bool horizontal = bar == Qt::Horizontal;
    const int current = horizontal ? m_state.scrollX : m_state.scrollY;
    const int line = horizontal ? m_state.scroll.lineCx : m_state.scroll.lineCy;
    const int page = horizontal ? m_state.scroll.pageCx : m_state.scroll.pageCy;
    const int max = horizontal ? m_state.MaxScrollX() : m_state.MaxScrollY();
    int next = current;
    switch (code) {
    case SB_LINELEFT:
        next = current - line;
        break;
    case SB_LINERIGHT:
        next = current + line;
        break;
    case SB_PAGELEFT:
        next = current - page;
        break;
    case SB_PAGERIGHT:
        next = current + page;
        break;
    case SB_THUMBTRACK:
        next = pos;
        break;
    case SB_TOP:
        next = 0;
        break;
    case SB_BOTTOM:
        next = max;
        break;
    default:
        return false;
    }
    next = std::clamp(next, 0, max);
    if (next == current)
        return false;
    if (horizontal)
        m_state.SetScrollPosition(next, m_state.scrollY);
    else
        m_state.SetScrollPosition(m_state.scrollX, next);
    SyncScrollBars();
    viewport()->update();
    return true;
}

void CView2D::OnScrollBarAction(Qt::Orientation bar, int action)
{
    QScrollBar* scrollBar = bar == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINELEFT;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINERIGHT;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGELEFT;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGERIGHT;
        break;
    case QAbstractSlider::SliderMove:
        code = SB_THUMBTRACK;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = SB_TOP;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = SB_BOTTOM;
        break;
    default:
        return;
    }
    OnScroll(bar, code, scrollBar->sliderPosition());
    // The bar ends where the request left the view.
    scrollBar->setSliderPosition(bar == Qt::Horizontal ? m_state.scrollX : m_state.scrollY);
}

void CView2D::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_state.clientWidth = viewport()->width();
    m_state.clientHeight = viewport()->height();
    m_state.SetScrollPosition(m_state.scrollX, m_state.scrollY);
    SyncScrollBars();
}

void CView2D::scrollContentsBy(int, int)
{
    const int x = horizontalScrollBar()->value(), y = verticalScrollBar()->value();
    if (x == m_state.scrollX && y == m_state.scrollY)
        return;
    m_state.SetScrollPosition(x, y);
    viewport()->update();
}

void CView2D::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

std::string FormatStringId(int formatId, int textId)
{
    const std::string format = LoadString(formatId);
    return FormatC(format.c_str(), LoadString(textId).c_str());
}

std::string FormatStringId2(int formatId, int textId)
{
    const std::string format = LoadString(formatId);
    const std::string text = LoadString(textId);
    return FormatC(format.c_str(), text.c_str(), text.c_str());
}

void CView2D::ScrollCommand(Qt::Orientation bar, int code)
{
    OnScroll(bar, code, 0);
    viewport()->repaint();
}

bool CView2D::OnNavigationKey(unsigned id, bool shift, bool ctrl)
{
    const Qt::Orientation pageBar = ctrl ? Qt::Horizontal : Qt::Vertical;
    switch (id) {
    case ID_CURSOR_LEFT:
        shift ? ZoomAtCursor(0.91) : ScrollCommand(Qt::Horizontal, SB_LINELEFT);
        return true;
    case ID_CURSOR_UP:
        shift ? ZoomAtCursor(1.1) : ScrollCommand(Qt::Vertical, SB_LINELEFT);
        return true;
    case ID_CURSOR_RIGHT:
        shift ? ZoomAtCursor(1.1) : ScrollCommand(Qt::Horizontal, SB_LINERIGHT);
        return true;
    case ID_CURSOR_DOWN:
        shift ? ZoomAtCursor(0.91) : ScrollCommand(Qt::Vertical, SB_LINERIGHT);
        return true;
    case ID_PAGE_UP:
        shift ? ZoomAtCursor(1.5) : ScrollCommand(pageBar, SB_PAGELEFT);
        return true;
    case ID_PAGE_DOWN:
        shift ? ZoomAtCursor(0.666) : ScrollCommand(pageBar, SB_PAGERIGHT);
        return true;
    case ID_HOME:
        ScrollCommand(pageBar, SB_TOP);
        return true;
    case ID_END:
        ScrollCommand(pageBar, SB_BOTTOM);
        return true;
    default:
        return false;
    }
}

int64_t CView2D::NowMs() const
{
    if (m_clockMs)
        return m_clockMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::time_t CView2D::NowSeconds() const
{
    return m_clockSeconds ? m_clockSeconds() : std::time(nullptr);
}

Qt::KeyboardModifiers CView2D::KeyState() const
{
    return m_keyState ? m_keyState() : QGuiApplication::queryKeyboardModifiers();
}

Qt::MouseButtons CView2D::ButtonState() const
{
    return m_buttonState ? m_buttonState() : QGuiApplication::mouseButtons();
}
