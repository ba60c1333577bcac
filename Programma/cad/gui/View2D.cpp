/*
 * Carries the scrolling, key, wheel, timer and paint handling that the 2D views share, leaving
 * zooming, drawing and commands to virtual methods. Requests from bars, keys and wheel become SB_
 * codes; OnScroll turns them into a clamped position in m_state, and SyncScrollBars then copies
 * that state to the Qt bars. Painting copies from a back buffer that is rendered again through
 * DrawDrawing and DrawDDK_Video only when it is stale or no longer covers the visible part. Key,
 * wheel and timer handlers run inside Guarded, so what they throw ends in ReportException and not
 * in Qt's event loop.
 */
#include "cad/gui/View2D.h"

#include "cad/ViewLayout.h"
#include "cad/gui/ChildFrame2D.h"
#include "cad/gui/View2DPaint.h"
#include "cad/gui/ViewCad_EditPanel.h"
#include "core/ColorRefQt.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "ui/MainWindow.h"
#include "ui/menu/NewFrame.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>

int g_nOverlaySwitch = 1;
int CView2D::s_nLiveViews = 0;

CView2D::CView2D(QWidget* parent)
    : QAbstractScrollArea(parent), m_mouseWindowBand(std::make_unique<CElement>())
{
    ++s_nLiveViews;
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Qt no longer erases the viewport before a paint, so each paint has to cover all of it; the
    // copy from the back buffer does that. Mouse tracking delivers moves while no button is held.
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
    // A view that does not sit inside the main window measures its own top-level window instead.
    if (!main || !main->isAncestorOf(this))
        main = window();
    return main->size();
}

void CView2D::SetPageSize(int cx, int cy)
{
    // The client size has to be in the state before its SetPageSize runs, as the scroll steps
    // follow it.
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
        // Page and world grow by the same stretch: with a line of 20 pixels the page gets 20
        // pixels wider and world.left moves out by the length those 20 pixels stand for. The
        // position stays 0, which is now the start of the new strip. The limit is tested before
        // the step, so the last step may end up to a line beyond it.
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
        // World y runs upwards, so the top edge grows and the bottom edge shrinks. fabs makes the
        // step positive whatever sign the vertical scale gives it.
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
        // Unblocked, setting the horizontal bar would call scrollContentsBy while the vertical bar
        // still has its old value, and that old value would be written back into the state.
        const QSignalBlocker blocker(b.bar);
        // The range comes before the value, because a Qt bar clamps its value to the range it has
        // at that moment.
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
    // At 95 of 100 a line of 20 ends at 100, and the next one changes nothing and returns false.
    // std::clamp needs max to be no less than 0.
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
    // While actionTriggered is being handled, Qt has moved the slider position but not yet the
    // value, which it takes from the slider position afterwards. A dragged thumb is therefore read
    // from sliderPosition, and writing that position back below decides where the bar comes to
    // rest.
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
    // The base class is not asked to shift pixels; the bars' absolute values are compared with the
    // state. They already agree when OnScroll has handled the request, so this acts only on bar
    // changes that came another way.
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
    // The format must take exactly one C string. Both loaded strings are temporaries that live
    // until the call has returned.
    return FormatC(format.c_str(), LoadString(textId).c_str());
}

void CView2D::ScrollCommand(Qt::Orientation bar, int code)
{
    // The position passed is 0, so this suits line, page and end codes; a thumb code would jump to
    // the start.
    OnScroll(bar, code, 0);
    ViewMovedUnderPointer();
    // The selection band is brought up to date first, so this immediate repaint shows it at its
    // new place.
    viewport()->repaint();
}

void CView2D::OpenMouseWindow(const CPointListPoint& first, EMouseWindow kind)
{
    m_mouseWindowKind = kind;
    m_mouseWindowCorner = first;
    // The band of an earlier window is emptied, so nothing shows until FollowMouseWindow builds
    // the new one.
    m_mouseWindowBand->Clear(false, false);
}

void CView2D::CloseMouseWindow()
{
    m_mouseWindowKind.reset();
    m_mouseWindowBand->Clear(false, false);
}

void CView2D::FollowMouseWindow(const CPointListPoint& cursor)
{
    if (m_mouseWindowKind)
        MakeMouseWindowBand(m_mouseWindowCorner, cursor, *m_mouseWindowKind, *m_mouseWindowBand);
}

void CView2D::ViewMovedUnderPointer()
{
    // If the repeated pointer move shifts the view again, the flag stops the call from recursing.
    // The rollback clears it even when the handler throws.
    if (!m_mouseWindowKind || m_bRepeatingMove)
        return;
    const QScopedValueRollback<bool> repeating(m_bRepeatingMove, true);
    RepeatPointerMove();
}

bool CView2D::OnNavigationKey(unsigned id, bool shift, bool ctrl)
{
    // Ctrl turns only the page, Home and End keys to the horizontal bar; the cursor keys have
    // fixed directions.
    const Qt::Orientation pageBar = ctrl ? Qt::Horizontal : Qt::Vertical;
    auto zoomOrScroll = [&](double factor, Qt::Orientation bar, int code) {
        if (shift) {
            ZoomAtCursor(factor);
            ViewMovedUnderPointer();
        } else {
            ScrollCommand(bar, code);
        }
        return true;
    };
    switch (id) {
    case ID_CURSOR_LEFT:
        // Opposite keys nearly cancel out: 1.1 * 0.91 = 1.001 and 1.5 * 0.666 = 0.999, so zooming
        // in and back returns almost to the same scale.
        return zoomOrScroll(0.91, Qt::Horizontal, SB_LINELEFT);
    case ID_CURSOR_UP:
        return zoomOrScroll(1.1, Qt::Vertical, SB_LINELEFT);
    case ID_CURSOR_RIGHT:
        return zoomOrScroll(1.1, Qt::Horizontal, SB_LINERIGHT);
    case ID_CURSOR_DOWN:
        return zoomOrScroll(0.91, Qt::Vertical, SB_LINERIGHT);
    case ID_PAGE_UP:
        return zoomOrScroll(1.5, pageBar, SB_PAGELEFT);
    case ID_PAGE_DOWN:
        return zoomOrScroll(0.666, pageBar, SB_PAGERIGHT);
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
    // The steady clock is unaffected by changes of the system time, so differences between two
    // readings are true durations. It has no calendar meaning; NowSeconds gives that.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::time_t CView2D::NowSeconds() const
{
    return m_clockSeconds ? m_clockSeconds() : std::time(nullptr);
}

Qt::KeyboardModifiers CView2D::KeyState() const
{
    // queryKeyboardModifiers asks the system for the keys held now, not those of the last event Qt
    // delivered.
    return m_keyState ? m_keyState() : QGuiApplication::queryKeyboardModifiers();
}

Qt::MouseButtons CView2D::ButtonState() const
{
    return m_buttonState ? m_buttonState() : QGuiApplication::mouseButtons();
}

RECT MdiClientRect()
{
    if (auto* frame = qobject_cast<CNewMDIFrameWnd*>(GetMainWindow())) {
        const QRect r = frame->GetMdiArea()->rect();
        // QRect::right() is the last pixel inside, while a RECT's right edge lies one past it: an
        // area 800 wide starting at 0 has right() 799 and gives 800. An area still empty falls
        // through to the screen.
        if (!r.isEmpty())
            return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect r = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return RECT{0, 0, r.width(), r.height()};
}

void CView2D::ToggleAndRedraw(int& value)
{
    value = value ? 0 : 1;
    RefreshView(false);
}

bool CView2D::OnDisplaySwitch(unsigned id)
{
    switch (id) {
    case 33818: // the cursor tooltip
        ToggleAndRedraw(g_Opzioni.VisualizzaTooltipSuCursore);
        return true;
    case 33820: // the origin
        ToggleAndRedraw(m_bShowOrigin);
        return true;
    case 34042: // the print area
        ToggleAndRedraw(m_bShowPrintArea);
        return true;
    case 34045: // the print tiling
        // Switching the tiling on brings the print area with it; switching it off leaves the area
        // as it is.
        m_bShowPrintTiling = m_bShowPrintTiling ? 0 : 1;
        if (m_bShowPrintTiling)
            m_bShowPrintArea = 1;
        RefreshView(false);
        return true;
    }
    return false;
}

void CView2D::SetTokenMode(bool on)
{
    m_bTokenMode = on ? 1 : 0;
    if (CViewCad_EditPanel* panel = KeyPanel())
        panel->SetUpperCase(on);
}

std::string CView2D::HandlerLabel(const char* handler) const
{
    return std::string(ReportName()) + "::" + handler;
}

void CView2D::OnTimer(int id)
{
    // The label is a temporary string, but it lives until Guarded returns, so the pointer stays
    // valid for a report as well.
    Guarded(HandlerLabel("OnTimer").c_str(), [&] { OnTimerTick(id); });
}

void CView2D::StartTimers()
{
    // The timers are created and connected once; a later call only restarts their intervals. As
    // children of the view they are deleted with it.
    if (!m_timer1) {
        m_timer1 = new QTimer(this);
        m_timer2 = new QTimer(this);
        connect(m_timer1, &QTimer::timeout, this, [this] { OnTimer(1); });
        connect(m_timer2, &QTimer::timeout, this, [this] { OnTimer(2); });
    }
    m_timer1->start(100);
    m_timer2->start(250);
}

void CView2D::SetConstructionPage()
{
    // The constructor has already counted this view, so a count of 1 means that no other view is
    // alive.
    const CStartPage page =
        ConstructionPageSize(CChildFrame2D::GetSystemMetrics(), MdiClientRect(), GetLiveViewCount() == 1);
    SetPageSize(page.width, page.height);
    m_zoom.maxPageSize = 200000000;
}

bool CView2D::FitWorldToFirstPage()
{
    CStartPage page = FirstUpdatePageSize(CChildFrame2D::GetSystemMetrics(), MdiClientRect());
    // Judged before the sizes are raised: a page of 0 by 0 is fitted as 100 by 100 but still
    // returns false, which tells the caller that the fit was provisional.
    const bool laidOut = page.width >= 100 && page.height >= 100;
    page.width = std::max(page.width, 100);
    page.height = std::max(page.height, 100);
    FitWorldToPage(m_state.world, page.width, page.height);
    // The world size follows the rectangle just fitted, and the steps and view transform come last
    // because they build on both the world and the page.
    UpdateWorldSize();
    SetPageSize(page.width, page.height);
    UpdateScrollSteps();
    return laidOut;
}

bool CView2D::IsInActiveFrame() const
{
    // Walks up to the enclosing MDI sub-window and compares it with the active one of its own
    // area. A view outside any sub-window is never active.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
            return frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame;
    return false;
}

int CView2D::RunDialog(QDialog& dialog)
{
    if (m_dialogRunner)
        return m_dialogRunner(dialog);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

unsigned CView2D::KeyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier, ctrl = modifiers & Qt::ControlModifier;
    if (modifiers & Qt::AltModifier)
        return 0;
    // The keys, each with the modifiers it is taken with.
    const struct {
        int key;
        unsigned id;
        bool withShift, withCtrl;
    } keys[] = {
        {Qt::Key_Backspace, ID_BACKSPACE, false, false},
        {Qt::Key_Return, ID_ENTER, true, false},
        {Qt::Key_Enter, ID_ENTER, true, false},
        {Qt::Key_Escape, ID_ESCAPE, false, false},
        {Qt::Key_Left, ID_CURSOR_LEFT, true, false},
        {Qt::Key_Up, ID_CURSOR_UP, true, false},
        {Qt::Key_Right, ID_CURSOR_RIGHT, true, false},
        {Qt::Key_Down, ID_CURSOR_DOWN, true, false},
        {Qt::Key_PageUp, ID_PAGE_UP, true, true},
        {Qt::Key_PageDown, ID_PAGE_DOWN, true, true},
        {Qt::Key_Home, ID_HOME, false, true},
        {Qt::Key_End, ID_END, false, true},
    };
    for (const auto& k : keys) {
        // Shift and Ctrl together match nothing. Ctrl+Home gives ID_HOME, while Shift+Home gives 0
        // and is left to the normal key handling. Other modifiers, such as the keypad flag, are
        // ignored.
        if (k.key != key || (shift && ctrl) || (shift && !k.withShift) || (ctrl && !k.withCtrl))
            continue;
        return k.id;
    }
    return 0;
}

void CView2D::OnKeyCommand(unsigned id, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier, ctrl = modifiers & Qt::ControlModifier;
    switch (id) {
    case ID_ENTER:
        // Enter is ignored while the left or middle button is held, so a typed line cannot run in
        // the middle of a drag.
        if (!(ButtonState() & (Qt::LeftButton | Qt::MiddleButton)))
            RunTypedLine();
        break;
    case ID_ESCAPE:
        CancelFromKey();
        break;
    case ID_BACKSPACE:
        if (CViewCad_EditPanel* panel = KeyPanel())
            panel->OnBackspace();
        break;
    default:
        OnNavigationKey(id, shift, ctrl);
        break;
    }
}

void CView2D::OnWheel(int delta, Qt::KeyboardModifiers modifiers, QPoint at)
{
    // Shift is tested first, so Shift and Ctrl together scroll vertically.
    if (modifiers & Qt::ShiftModifier) {
        ScrollCommand(Qt::Vertical, delta > 0 ? SB_LINELEFT : SB_LINERIGHT);
    } else if (modifiers & Qt::ControlModifier) {
        ScrollCommand(Qt::Horizontal, delta > 0 ? SB_LINELEFT : SB_LINERIGHT);
    } else {
        // ZoomAtCursor works about m_ptCursor, so the wheel's own position must be stored before
        // it is called.
        m_ptCursor = at;
        ZoomAtCursor(delta > 0 ? 1.5 : 0.7);
        ViewMovedUnderPointer();
    }
}

void CView2D::ChooseBackground(const CCadDrawing* drawing, int optionColour)
{
    // The mask applies to the option's colour only and drops its top byte, so an option of -1
    // becomes 0xFFFFFF, white.
    m_crBackground = drawing && !drawing->m_strRasterFile.empty() && m_bShowRaster
                         ? RGB(255, 255, 255)
                         : COLORREF(optionColour) & 0xFFFFFF;
}

void CView2D::CopyFromBackBuffer(QPainter& window, const QRect& visible)
{
    m_bPreviewShown = 0;
    m_ptLastPaintScroll = visible.topLeft();
    // Scrolling inside the buffer costs only a copy. With a buffer 1200 wide at page x 0 and a
    // window 800 wide, positions 0 to 400 reuse it; at 401 it is centred on the window and
    // rendered again. Centring does not resize it, so it must be at least as large as the window.
    if (!m_rcBuffer.contains(visible)) {
        m_bBufferValid = 0;
        m_rcBuffer.moveCenter(visible.center());
    }
    if (!m_bBufferValid)
        RenderBackBuffer();
    // The widget's own painting is double-buffered: the visible part of the
    // back buffer and the overlay go straight to it.
    window.drawImage(QPoint(0, 0), m_backBuffer,
                     QRect(visible.topLeft() - m_rcBuffer.topLeft(), visible.size()));
}

void CView2D::RenderBackBuffer()
{
    m_backBuffer.fill(ToQColor(m_crBackground));
    QPainter painter(&m_backBuffer);
    const int64_t start = NowMs();
    DrawDrawing(painter, m_rcBuffer.topLeft());
    m_nLastRenderMs = NowMs() - start;
    // Marked valid only once the drawing is finished, so a render that throws leaves the buffer
    // stale and the next paint tries again.
    m_bBufferValid = 1;
    m_zoom.overallFactor = 1.0;
}

void CView2D::DrawDrawing(QPainter& painter, QPoint origin)
{
    m_state.page.mirrorX = 0;
    // This also recomputes m_state.view, so it has to run before the shifted copy is taken from
    // it.
    UpdateScrollSteps();
    const CViewTransform view = ShiftedView(m_state.view, origin);
    const QRect device(0, 0, painter.device()->width(), painter.device()->height());
    DrawDDK_Video(painter, view, device);
}

void CView2D::PrepareScreenCanvas()
{
    m_canvas.paperOutput = m_canvas.paperOutput2 = 0;
    // The grid takes the colour that stands out on this background.
    m_canvas.background = m_crBackground;
    m_canvas.UpdateContrastColors();
}

void CView2D::BeginScreenCanvas(QPainter& painter, const CViewTransform& view, const CDoubleRect& visible)
{
    // The render collects the elements in view for object snap afresh.
    if (m_canvas.snapList)
        m_canvas.snapList->RemoveAll();
    // The canvas borrows the painter, transform and rectangle from the caller. EndScreenCanvas
    // must run before they go out of scope, or the canvas would keep dangling pointers.
    m_canvas.dc = &painter;
    m_canvas.view = &view;
    m_canvas.visibleRect = &visible;
}

void CView2D::EndScreenCanvas()
{
    m_canvas.dc = nullptr;
    m_canvas.view = nullptr;
    m_canvas.visibleRect = nullptr;
}

void CView2D::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    PaintWindow(painter);
}

void CView2D::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    // A wheel turn can arrive on the horizontal axis alone, as on some platforms while a modifier
    // is held, so x stands in when y is 0.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    Guarded(HandlerLabel("OnMouseWheel").c_str(),
            [&] { OnWheel(delta, event->modifiers(), event->position().toPoint()); });
    // Accepted even when the handler threw, so the turn does not go on to a parent widget.
    event->accept();
}

void CView2D::keyPressEvent(QKeyEvent* event)
{
    // The key table comes before the text, because Enter, Escape and Backspace carry a control
    // character as text and would otherwise be typed.
    if (const unsigned id = KeyCommand(event->key(), event->modifiers())) {
        Guarded(HandlerLabel("OnCommand").c_str(), [&] { OnKeyCommand(id, event->modifiers()); });
        return;
    }
    if (!event->text().isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        Guarded(HandlerLabel("OnChar").c_str(), [&] { OnTypedText(event->text()); });
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool CView2D::event(QEvent* event)
{
    // Qt asks with ShortcutOverride before it fires a shortcut. Accepting makes it send the key
    // here as an ordinary key press, which keyPressEvent then handles.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (KeyCommand(key->key(), key->modifiers())) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool CView2D::viewportEvent(QEvent* event)
{
    // The viewport, not the scroll area: the pointer leaves the drawing for
    // the scroll bars too.
    if (event->type() == QEvent::Leave) {
        m_ptCursor = QPoint(-1, -1);
        viewport()->update();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

bool CView2D::PointerInView() const
{
    // During a drag the pointer may stand at (-5, 40), outside the viewport; the mouse grab keeps
    // it counted as in view.
    return (m_ptCursor.x() >= 0 && m_ptCursor.y() >= 0) || QWidget::mouseGrabber() == viewport();
}

std::optional<QPoint> CView2D::PointerOverViewport() const
{
    if (m_pointerPos) {
        const QPoint at = m_pointerPos();
        return viewport()->rect().contains(at) ? std::optional<QPoint>(at) : std::nullopt;
    }
    const QPoint global = QCursor::pos();
    // widgetAt finds the topmost widget, so a dialog lying over the drawing counts as another
    // window. With the mouse grabbed the returned point may lie outside the viewport's rectangle.
    if (QApplication::widgetAt(global) != viewport() && QWidget::mouseGrabber() != viewport())
        return std::nullopt;
    return viewport()->mapFromGlobal(global);
}
