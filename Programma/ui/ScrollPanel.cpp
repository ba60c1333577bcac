/*
 * Scrolls a custom-painted surface with Qt's two scroll bars, deciding itself when each is shown.
 * Changes of content size and panel size both lead to UpdateBars, which sets the bar policies,
 * ranges and steps and clamps the position. The bar values are the scroll position: paintEvent
 * shifts the painter by them before calling OnDraw. Wheel events are swallowed on both the panel
 * and its bars.
 */
#include "ui/ScrollPanel.h"

#include "ui/ControlId.h"
#include "ui/ScrollBarMetrics.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

CScrollPanel::CScrollPanel(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetEraseBackground(false);
    // Wheel events over a bar go to the bar, not to the panel, so eventFilter has to stop them
    // there.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        bar->installEventFilter(this);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { AdjustScrollAction(Qt::Horizontal, action); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { AdjustScrollAction(Qt::Vertical, action); });
}

bool CScrollPanel::FitToPlaceholder(int placeholderId)
{
    QWidget* parent = parentWidget();
    QWidget* placeholder = parent ? GetDlgItem(parent, placeholderId) : nullptr;
    if (!placeholder || placeholder == this)
        return false;
    QRect rect(placeholder->parentWidget()->mapTo(parent, placeholder->pos()), placeholder->size());
    setGeometry(rect);
    // The content starts one bar smaller than the panel, for example 200 - 16 = 184 wide, so no
    // bar is needed at first.
    SetScrollSizes(rect.width() - GetVScrollBarWidth(), rect.height() - GetHScrollBarHeight());
    return true;
}

void CScrollPanel::SetScrollSizes(int totalCx, int totalCy, QSize page, QSize line)
{
    m_totalSize = QSize(totalCx, totalCy);
    // Integer division: a total width of 500 gives a page of 50 and a line of 5.
    m_pageSize =
        QSize(page.width() ? page.width() : totalCx / 10, page.height() ? page.height() : totalCy / 10);
    m_lineSize = QSize(line.width() ? line.width() : m_pageSize.width() / 10,
                       line.height() ? line.height() : m_pageSize.height() / 10);
    UpdateBars();
}

QPoint CScrollPanel::GetScrollPosition() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CScrollPanel::ScrollToPosition(QPoint position)
{
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setValue(std::clamp(position.x(), 0, std::max(0, h->maximum())));
    v->setValue(std::clamp(position.y(), 0, std::max(0, v->maximum())));
}

void CScrollPanel::TakeFocus()
{
    QWidget* focus = QApplication::focusWidget();
    // Focus on one of these is taken even when it sits inside the panel.
    const bool focusOnPicker = qobject_cast<QAbstractItemView*>(focus) || qobject_cast<QComboBox*>(focus) ||
                               qobject_cast<QAbstractSlider*>(focus);
    if (!focusOnPicker && focus) {
        const bool panelHasIt = focus == this || isAncestorOf(focus);
        const bool siblingHasIt = focus->parentWidget() && focus->parentWidget() == parentWidget();
        if (panelHasIt || siblingHasIt)
            return;
    }
    setFocus();
}

bool CScrollPanel::OnScrollBy(QSize delta, bool doScroll)
{
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const QPoint old = GetScrollPosition();
    QPoint target = old;
    // An axis whose bar is hidden or disabled keeps its position, so a delta on it alone returns
    // false.
    if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && h->isEnabled())
        target.setX(std::clamp(old.x() + delta.width(), 0, std::max(0, h->maximum())));
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && v->isEnabled())
        target.setY(std::clamp(old.y() + delta.height(), 0, std::max(0, v->maximum())));
    if (target == old)
        return false;
    if (doScroll) {
        h->setValue(target.x());
        v->setValue(target.y());
    }
    return true;
}

void CScrollPanel::OnPrepareDC(QPainter& painter)
{
    painter.translate(-GetScrollPosition());
}

void CScrollPanel::OnDraw(QPainter&) {}

void CScrollPanel::SetEraseBackground(bool erase)
{
    // WA_OpaquePaintEvent promises Qt that painting covers the whole viewport, so with erase off
    // OnDraw must fill every pixel.
    viewport()->setAutoFillBackground(erase);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, !erase);
}

void CScrollPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    OnPrepareDC(painter);
    OnDraw(painter);
}

void CScrollPanel::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateBars();
}

void CScrollPanel::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

void CScrollPanel::scrollContentsBy(int dx, int dy)
{
    viewport()->scroll(dx, dy);
}

bool CScrollPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel &&
        (watched == horizontalScrollBar() || watched == verticalScrollBar()))
        return true;
    return QAbstractScrollArea::eventFilter(watched, event);
}

void CScrollPanel::UpdateBars()
{
    // Changing a bar policy lays out the area again and can raise a resize event, which would
    // re-enter this method halfway.
    if (m_insideUpdate)
        return;
    m_insideUpdate = true;

    // The client area as if no scroll bar were shown.
    QSize client = contentsRect().size();
    const QSize bar(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
    // Bars that would fill the client area are hidden, and ranges and position stay as they were.
    if ((bar.width() >= client.width() || bar.height() >= client.height()) && client.width() > 0 &&
        client.height() > 0) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_insideUpdate = false;
        return;
    }

    // Content of 300 by 200 in a client of 305 by 190 with 16 pixel bars: range is -5 by 10, so
    // the vertical bar is needed; it takes 16 pixels of width, the range width becomes 11 and the
    // horizontal bar is needed too. The client shrinks to 289 by 174 and the scroll limits are 11
    // and 26.
    QSize range = m_totalSize - client;
    QPoint move = GetScrollPosition();
    bool needH = range.width() > 0;
    if (needH)
        range.rheight() += bar.height();
    bool needV = range.height() > 0;
    if (needV) {
        range.rwidth() += bar.width();
        if (!needH && range.width() > 0) {
            needH = true;
            range.rheight() += bar.height();
        }
    }
    if (!needH)
        move.setX(0);
    if (!needV)
        move.setY(0);
    if (needH)
        client.rheight() -= bar.height();
    if (needV)
        client.rwidth() -= bar.width();

    setHorizontalScrollBarPolicy(needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setRange(0, needH ? std::max(0, m_totalSize.width() - client.width()) : 0);
    h->setPageStep(std::max(1, client.width()));
    h->setSingleStep(std::max(1, m_lineSize.width()));
    v->setRange(0, needV ? std::max(0, m_totalSize.height() - client.height()) : 0);
    v->setPageStep(std::max(1, client.height()));
    v->setSingleStep(std::max(1, m_lineSize.height()));
    // Must follow setRange, since the position is clamped to the new limits; an axis without a bar
    // goes back to 0.
    ScrollToPosition(move);
    m_insideUpdate = false;
}

// Qt emits actionTriggered before it applies the new slider position, so setting the position here
// replaces the default page step. With a maximum of 100 and a page of 30, paging down from 80
// lands on 100 and paging up from 20 on 0.
void CScrollPanel::AdjustScrollAction(Qt::Orientation orientation, int action)
{
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    const int page = orientation == Qt::Horizontal ? m_pageSize.width() : m_pageSize.height();
    switch (action) {
    case QAbstractSlider::SliderPageStepAdd:
        bar->setSliderPosition(bar->value() > bar->maximum() - page ? bar->maximum() : bar->value() + page);
        break;
    case QAbstractSlider::SliderPageStepSub:
        bar->setSliderPosition(bar->value() < page ? 0 : bar->value() - page);
        break;
    default:
        break;
    }
}
