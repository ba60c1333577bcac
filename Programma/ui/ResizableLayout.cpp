/*
 * Stores each control's corners as a percentage anchor plus a fixed pixel margin, and recomputes
 * its rectangle from them in RepositionControls. m_entries holds anchored controls first and
 * callbacks after them, with m_firstCallback marking the border. Rectangles are compared in layout
 * window coordinates, even for controls nested in other widgets.
 */
#include "ui/ResizableLayout.h"

namespace {

// The corner of an anchor: margin + extent·percent/100.
QPoint AnchorPoint(CAnchor anchor, QPoint margin, int width, int height)
{
    return QPoint(margin.x() + width * anchor.x / 100, margin.y() + height * anchor.y / 100);
}

} // namespace

void CResizableLayout::AddAnchor(QWidget* control, CAnchor topLeft, CAnchor bottomRight)
{
    QRect controlRect;
    if (!control || !ControlRect(control, controlRect))
        return;
    if (bottomRight == AnchorNone)
        bottomRight = topLeft;
    const QRect layout = GetLayoutRect();
    const int width = layout.width();
    const int height = layout.height();

    LayoutEntry entry;
    entry.control = control;
    entry.topLeft = topLeft;
    entry.bottomRight = bottomRight;
    // With a layout 400 wide, a control at x = 300 anchored at 100 percent gets margin 300 - 400 =
    // -100; at width 500 it moves to 500 - 100 = 400.
    entry.topLeftMargin =
        QPoint(controlRect.left() - width * topLeft.x / 100, controlRect.top() - height * topLeft.y / 100);
    // Right and bottom are exclusive edges, as the window rectangles of the layout.
    entry.bottomRightMargin = QPoint(controlRect.left() + controlRect.width() - width * bottomRight.x / 100,
                                     controlRect.top() + controlRect.height() - height * bottomRight.y / 100);
    // Inserting before the first callback keeps the placing order, even when a control is anchored
    // after AddLayoutCallback.
    m_entries.insert(m_entries.begin() + std::ptrdiff_t(m_firstCallback), entry);
    ++m_firstCallback;
}

void CResizableLayout::AddLayoutCallback(unsigned callbackId)
{
    LayoutEntry entry;
    entry.callbackId = callbackId;
    m_entries.push_back(entry);
}

void CResizableLayout::RepositionControls()
{
    const QRect layout = GetLayoutRect();
    const int width = layout.width();
    const int height = layout.height();
    for (const LayoutEntry& stored : m_entries) {
        // The copy lets a callback fill in its control and margins for this pass without changing
        // the stored entry.
        LayoutEntry entry = stored;
        if (entry.callbackId && !FillCallbackEntry(entry))
            continue;
        QWidget* control = entry.control;
        QRect current;
        // A deleted control leaves a null QPointer and is passed over; its entry stays in the
        // list.
        if (!control || !ControlRect(control, current))
            continue;
        const QPoint topLeft = AnchorPoint(entry.topLeft, entry.topLeftMargin, width, height);
        const QPoint bottomRight = AnchorPoint(entry.bottomRight, entry.bottomRightMargin, width, height);
        const QRect target(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
        if (target == current)
            continue;
        // setGeometry takes parent coordinates, so the parent's offset in the window is
        // subtracted; it is zero for a direct child.
        const QPoint parentOffset = current.topLeft() - control->pos();
        control->setGeometry(target.translated(-parentOffset));
    }
}

void CResizableLayout::RemoveAllEntries()
{
    m_entries.clear();
    m_firstCallback = 0;
}

QRect CResizableLayout::GetLayoutRect() const
{
    QWidget* window = GetLayoutWnd();
    return window ? window->rect() : QRect();
}

bool CResizableLayout::FillCallbackEntry(LayoutEntry&)
{
    return false;
}

bool CResizableLayout::ControlRect(const QWidget* control, QRect& rect) const
{
    QWidget* window = GetLayoutWnd();
    QWidget* parent = control->parentWidget();
    if (!window || !parent)
        return false;
    if (parent == window) {
        rect = control->geometry();
        return true;
    }
    if (!window->isAncestorOf(control))
        return false;
    rect = QRect(parent->mapTo(window, control->pos()), control->size());
    return true;
}
