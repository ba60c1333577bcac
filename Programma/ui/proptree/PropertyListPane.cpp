/*
 * Lays out, paints and scrolls the rows, and turns mouse and key input into calls on the owning
 * control. Layout is a product of painting: PaintRows resets the chain of visible rows, and
 * DrawItem refills it with each row's location, value rect and expand box, which the control's hit
 * tests and keyboard moves then read. After rows expand, collapse or change height,
 * UpdateScrollInfo has to run before the chain is rebuilt. The scroll offset and column live in
 * the control, and the scroll bar mirrors the offset.
 */
#include "ui/proptree/PropertyListPane.h"

#include "ui/proptree/PropertyTreeCtrl.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {
constexpr int Gutter = CPropertyTreeCtrl::GutterWidth;

// Takes the active colour group, so the rows look the same when the window is in the background.
QColor Sys(QPalette::ColorRole role, const QWidget* w)
{
    return w->palette().color(QPalette::Active, role);
}
} // namespace

CPropertyListPane::CPropertyListPane(CPropertyTreeCtrl* owner) : QAbstractScrollArea(owner), m_owner(owner)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(LineHeight);
    // UpdateScrollInfo and ScrollTo block the bar's signals, so this serves moves of the bar
    // itself, such as a drag by the user.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != m_owner->GetScrollOffset()) {
            m_owner->SetScrollOffset(value);
            viewport()->update();
        }
    });
}

// Brings the bar, the offset and the column in line with the present rows and pane size. With a
// viewport of 300 and rows totalling 500, the page is 301 and the range runs from 0 to 199.
void CPropertyListPane::UpdateScrollInfo()
{
    const int h = viewport()->height();
    const int page = h + 1;
    int total = 0;
    for (CPropertyTreeItem* i = m_owner->GetRootItem()->GetChild(); i; i = i->GetSibling())
        total += i->GetTotalHeight();
    if (total > 0) {
        // The last expanded fill item in walk order stretches to fill the pane.
        CPropertyTreeItem* fill = nullptr;
        m_owner->EnumItems(nullptr, [&fill](CPropertyTreeCtrl*, CPropertyTreeItem* i) {
            if (i->IsExpanded() && i->GetFill()) {
                fill = i;
                // False skips just this item's children. EnumItems goes on with the siblings, so a
                // later fill item replaces an earlier one.
                return false;
            }
            return true;
        });
        if (fill && fill->GetParent() && fill->GetParent()->IsExpanded()) {
            // The fill item gets what the other rows leave. With a viewport of 300 and others
            // taking 200, its height becomes 301 - 200 - 1 = 100, and total is then 300, below the
            // page, so there is nothing to scroll.
            const int rest = total - fill->GetTotalHeight();
            if (rest < page) {
                fill->SetHeight(page - rest - 1);
                total = h;
            }
        }
    }
    QScrollBar* bar = verticalScrollBar();
    // Without the blocker, setRange could move the bar and call back into the control before the
    // offset is settled.
    const QSignalBlocker block(bar);
    bar->setPageStep(page);
    bar->setRange(0, std::max(0, total - page));
    if (total < page)
        m_owner->SetScrollOffset(0);
    // Rows may have gone since the last call, so an old offset can lie past the new end.
    m_owner->SetScrollOffset(std::clamp(m_owner->GetScrollOffset(), 0, std::max(0, total - page)));
    bar->setValue(m_owner->GetScrollOffset());
    // Setting the column to its own value makes SetColumn clamp it to the control's present width.
    m_owner->SetColumn(m_owner->GetColumn());
}

void CPropertyListPane::ScrollTo(int offset)
{
    QScrollBar* bar = verticalScrollBar();
    offset = std::min(std::max(offset, bar->minimum()), bar->maximum());
    m_owner->SetScrollOffset(offset);
    // The offset is already stored, so the bar only has to follow it silently.
    const QSignalBlocker block(bar);
    bar->setValue(offset);
    viewport()->update();
}

void CPropertyListPane::ScrollBy(int step)
{
    const int page = viewport()->height() + 1;
    // Steps other than these four give a delta of 0. ScrollTo clamps the result at both ends.
    const int delta = step == 1    ? LineHeight
                      : step == -1 ? -LineHeight
                      : step == 2  ? page
                      : step == -2 ? -page
                                   : 0;
    ScrollTo(m_owner->GetScrollOffset() + delta);
}

// Paints into an image that is thrown away, because painting is what computes the layout. Each
// visible row's DrawAttribute runs too, so it must tolerate calls outside a paint event. The size
// is at least 1 by 1, since a painter cannot open on an empty image.
void CPropertyListPane::RebuildChain()
{
    QImage image(std::max(1, viewport()->width()), std::max(1, viewport()->height()),
                 QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    PaintRows(p);
}

void CPropertyListPane::paintEvent(QPaintEvent*)
{
    // Painted whole into a buffer and copied at once: no flicker.
    QImage image(viewport()->size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    // The image is allocated in device pixels, and the ratio lets PaintRows work in logical ones.
    image.setDevicePixelRatio(devicePixelRatio());
    {
        QPainter p(&image);
        PaintRows(p);
    }
    QPainter screen(viewport());
    screen.drawImage(0, 0, image);
}

void CPropertyListPane::PaintRows(QPainter& p)
{
    const QRect client = viewport()->rect();
    const bool enabled = m_owner->isEnabled();
    p.fillRect(client, Sys(QPalette::Button, this));
    p.fillRect(client.adjusted(2, 2, -2, -2),
               enabled ? Sys(QPalette::Base, this) : Sys(QPalette::Button, this));
    const bool face = (m_owner->GetOptions() & CPropertyTreeCtrl::OptionGutterFace) || !enabled;
    p.fillRect(QRect(0, 0, Gutter, client.height()),
               face ? Sys(QPalette::Button, this) : Sys(QPalette::Base, this));

    p.setClipRect(client);
    // The old chain and links must go before drawing: a row inside a collapsed parent is not drawn
    // again and would otherwise stay reachable. Label extents are blanked for the same reason.
    m_owner->m_visibleChain = nullptr;
    m_owner->EnumItems(nullptr, [](CPropertyTreeCtrl*, CPropertyTreeItem* i) {
        i->SetLabelExtent(QRect());
        i->m_nextVisible = nullptr;
        return true;
    });
    // Rows are stacked in content coordinates, counted from the top of the first row and
    // independent of the scroll offset.
    int y = 0;
    for (CPropertyTreeItem* i = m_owner->GetRootItem()->GetChild(); i; i = i->GetSibling())
        y += DrawItem(p, i, client, 0, y);
    p.setClipping(false);

    const QColor shadow = Sys(QPalette::Dark, this);
    p.fillRect(QRect(Gutter, 0, 1, client.height()), shadow);
    p.setPen(shadow);
    p.drawRect(client.adjusted(0, 0, -1, -1));
    if (m_dragging) {
        // Checkerboard bar inverted over the rows.
        QImage pattern(8, 8, QImage::Format_Mono);
        for (int r = 0; r < 8; ++r)
            *pattern.scanLine(r) = (r % 2) ? 0x55 : 0xAA;
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QBrush brush(QColor(Qt::white), QPixmap::fromImage(pattern.convertToFormat(QImage::Format_ARGB32)));
        // Anchoring the pattern to the bar makes it travel with the drag instead of shimmering
        // against a fixed origin.
        p.setBrushOrigin(m_dragX - 2, 0);
        p.fillRect(QRect(m_dragX - 2, 0, 4, client.height()), brush);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

// Draws one row and its expanded children, and returns the height they used so that the caller can
// place the next row. x is the indent and y a content coordinate. A 21-pixel category at y = 0
// with two 21-pixel rows puts them at 21 and 42 and returns 63.
int CPropertyListPane::DrawItem(QPainter& p, CPropertyTreeItem* item, const QRect& client, int x, int y)
{
    if (!item->GetOwner())
        return 0;
    // Append to the chain of painted rows.
    if (!m_owner->m_visibleChain) {
        m_owner->m_visibleChain = item;
    } else {
        CPropertyTreeItem* last = m_owner->m_visibleChain;
        // Appending at the tail keeps the chain in top-to-bottom order, on which SelectNext and
        // SelectPrevious depend.
        while (last->m_nextVisible)
            last = last->m_nextVisible;
        last->m_nextVisible = item;
    }
    item->m_nextVisible = nullptr;
    // Stored without the scroll offset. FindItemAt and EnsureVisible add the offset on their side,
    // so scrolling does not make it stale.
    item->m_location = QPoint(x, y);

    const int h = item->GetHeight();
    const int s = m_owner->GetScrollOffset();
    const int c = m_owner->GetColumn();
    // QRect::right() is the last column inside the rect, so W is the first one outside it.
    const int W = client.right() + 1;
    const int t = y - s;
    // The row's top in viewport coordinates, used for drawing; y stays in content coordinates.
    const bool top = item->IsTopLevel();
    const bool enabled = m_owner->isEnabled();
    item->m_valueRect = QRect(QPoint(c + 5, t), QPoint(W - 1, t + h - 2));
    const QRect rowRect(QPoint(c, t), QPoint(W - 3, t + h - 2));
    // A category's cell runs to the right edge; another row's cell stops just before the column
    // line.
    const QRect cell = top ? QRect(QPoint(x + Gutter, t), QPoint(W - 1, t + h - 1))
                           : QRect(QPoint(x + Gutter, t), QPoint(c - 1, t + h - 1));

    if (top) {
        const bool coloured = (m_owner->GetOptions() & CPropertyTreeCtrl::OptionCategoryColor) || !enabled;
        const QColor bar = coloured ? item->GetCategoryBackColor() : Sys(QPalette::Base, this);
        p.fillRect(QRect(cell.left(), t, cell.width() - h, h), bar);
        p.setPen(Qt::NoPen);
        p.setBrush(item->GetCategoryBackColor());
        // The bar above stops h pixels short of the right edge, and this triangle fills that gap
        // with a slanted end.
        const QPoint slant[3] = {QPoint(W - h, t + h), QPoint(W, t), QPoint(W - h, t)};
        p.drawPolygon(slant, 3);
        p.setBrush(Sys(QPalette::Base, this));
        const QPoint corner[3] = {QPoint(cell.left(), t), QPoint(cell.left() + h / 2 + 1, t),
                                  QPoint(cell.left(), t + h / 2 + 1)};
        p.drawPolygon(corner, 3);
        p.setBrush(Qt::NoBrush);
    } else {
        p.fillRect(rowRect, item->GetValueBackColor());
    }

    if (item->GetChild()) {
        // Kept in content coordinates because HitTest adds the scroll offset to the mouse
        // position, while the box itself is drawn at t.
        item->m_expandBox = QRect(QPoint(4, y + 5), QPoint(11, y + 12));
        DrawExpandBox(p, 4, t + 5, item->IsExpanded(), !top);
    } else {
        // An empty rect contains no point, so HitTest cannot report an expand box left from when
        // the row had children.
        item->m_expandBox = QRect();
    }

    if (!top) {
        p.save();
        // Keeps the label and its highlight out of the value column. Intersecting preserves the
        // clip set by PaintRows.
        p.setClipRect(cell, Qt::IntersectClip);
        p.fillRect(cell, item->GetLabelBackColor());
    }
    QRect textRect = cell.adjusted(h / 2 + 5, 0, 0, 0);
    if (!item->GetLabel().trimmed().isEmpty()) {
        const QFont font = top ? CPropertyTreeCtrl::GetBoldFont() : CPropertyTreeCtrl::GetNormalFont();
        p.setFont(font);
        QColor text = top ? item->GetCategoryTextColor() : item->GetLabelTextColor();
        if (item->IsSelected()) {
            p.fillRect(QRect(QPoint(Gutter, cell.top()), QPoint(cell.right() + 5, cell.bottom())),
                       Sys(QPalette::Highlight, this));
            text = Sys(QPalette::HighlightedText, this);
        }
        if (!enabled)
            text = palette().color(QPalette::Disabled, QPalette::Text);
        p.setPen(text);
        const QFontMetrics fm(font);
        const QString shown = CompactText(fm, item->GetLabel(), textRect.width(), 1);
        int flags = Qt::TextSingleLine | Qt::AlignLeft;
        if (item->IsLabelAtTop()) {
            textRect.setTop(textRect.top() + 5);
            flags |= Qt::AlignTop;
        } else {
            flags |= Qt::AlignVCenter;
        }
        QRect drawn;
        p.drawText(textRect, flags, shown, &drawn);
        // Feeds GetWidestLabelExtent for the column auto-fit. Rows without a drawn label keep the
        // empty rect set by PaintRows.
        item->SetLabelExtent(drawn);
    }
    if (!top)
        p.restore();

    const QColor line = Sys(QPalette::Dark, this);
    if (top) {
        p.fillRect(QRect(Gutter, t + h - 1, W - Gutter, 1), line);
        p.fillRect(QRect(Gutter, t - 1, W - Gutter, 1), line);
    } else {
        p.fillRect(QRect(Gutter, t + h - 1, W - Gutter, 1), line);
    }
    p.fillRect(QRect(Gutter, 0, 1, client.height()), line);
    if (!top) {
        p.fillRect(QRect(c, t, 1, h), line);
        // The save and restore pair keeps a row's DrawAttribute from leaking its pen, font or clip
        // into the rows that follow.
        p.save();
        p.setClipRect(item->m_valueRect, Qt::IntersectClip);
        item->DrawAttribute(&p, item->m_valueRect);
        p.restore();
    }

    int drawn = h;
    if (item->GetChild() && item->IsExpanded()) {
        // Rows directly under a category keep its indent, and each deeper level moves one gutter
        // to the right.
        const int childX = top ? x : x + Gutter;
        for (CPropertyTreeItem* ch = item->GetChild(); ch; ch = ch->GetSibling())
            drawn += DrawItem(p, ch, client, childX, y + drawn);
    }
    return drawn;
}

// Draws a minus sign for an expanded item; the extra vertical stroke makes it a plus for a
// collapsed one.
void CPropertyListPane::DrawExpandBox(QPainter& p, int bx, int by, bool expanded, bool filled)
{
    p.setPen(Sys(QPalette::Dark, this));
    p.setBrush(filled ? QBrush(Sys(QPalette::Base, this)) : QBrush(Qt::NoBrush));
    p.drawRect(bx, by, 8, 8);
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    p.drawLine(bx + 2, by + 4, bx + 6, by + 4);
    if (!expanded)
        p.drawLine(bx + 4, by + 2, bx + 4, by + 6);
}

// Drops characters from the end until the rest, the dots and the margin fit. With every character
// 10 wide, "Background" in a width of 60 with margin 1 becomes "Ba...", as 20 + 30 + 1 fits and 30
// + 30 + 1 does not. At least one character is kept, so in a very narrow column the result can be
// wider than asked.
QString CPropertyListPane::CompactText(const QFontMetrics& fm, const QString& text, int width, int margin)
{
    if (text.isEmpty() || fm.horizontalAdvance(text) + margin <= width)
        return text;
    const QString dots = QStringLiteral("...");
    if (text.size() == 1)
        return text + dots;
    const int dotsWidth = fm.horizontalAdvance(dots);
    int keep = int(text.size()) - 1;
    while (keep > 1 && fm.horizontalAdvance(text.left(keep)) + dotsWidth + margin > width)
        --keep;
    return text.left(keep) + dots;
}

bool CPropertyListPane::InputAllowed() const
{
    return !m_owner->IsInputDisabled() && m_owner->isEnabled();
}

void CPropertyListPane::ToggleExpansion(CPropertyTreeItem* item)
{
    // A nonzero answer from the notification handler vetoes the change.
    if (!item->GetChild() || m_owner->SendNotify(CPropertyTreeCtrl::PTN_ITEMEXPANDING, item) != 0)
        return;
    item->Expand(!item->IsExpanded());
    // The range follows the new expansion first, as it may change the offset and fill height that
    // the rebuild in DropHiddenFocus uses.
    m_owner->UpdateScrollRange();
    m_owner->DropHiddenFocus();
    viewport()->update();
}

void CPropertyListPane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !InputAllowed()) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Taking the focus makes an open editor lose it and commit before the click changes the
    // selection.
    setFocus(Qt::MouseFocusReason);
    const QPoint pt = event->position().toPoint();
    const int code = m_owner->HitTest(pt);
    CPropertyTreeItem* item = m_owner->FindItemAt(pt);
    if (code == CPropertyTreeCtrl::HTCOLUMN) {
        // A nonzero answer refuses the drag. The column itself does not change until the button is
        // released.
        if (m_owner->SendNotify(CPropertyTreeCtrl::PTN_COLUMNCLICK, nullptr) == 0) {
            m_dragging = true;
            m_dragX = m_owner->GetColumn();
            grabMouse();
        }
    } else if (code == CPropertyTreeCtrl::HTEXPAND) {
        if (item)
            ToggleExpansion(item);
    } else if (item) {
        m_owner->SelectItems(nullptr, false);
        item->Select(true);
        // Compared before SetFocusedItem overwrites the old focus. Here handlers of PTN_SELCHANGE
        // run while GetFocusedItem still returns the previous item, whereas keyboard moves notify
        // after the change.
        const bool changed = item != m_owner->GetFocusedItem();
        if (changed)
            m_owner->SendNotify(CPropertyTreeCtrl::PTN_SELCHANGE, item);
        m_owner->SetFocusedItem(item);
        // The order of the tests matters: PTN_PROPCLICK is sent for read-only rows as well, and
        // then either a nonzero answer or the read-only state prevents activation.
        if (code == CPropertyTreeCtrl::HTATTRIBUTE && !item->IsTopLevel() &&
            m_owner->SendNotify(CPropertyTreeCtrl::PTN_PROPCLICK, item) == 0 && !item->IsReadOnly())
            item->Activate();
    } else {
        // A click below the last row clears the selection and the focus.
        m_owner->SelectItems(nullptr, false);
        m_owner->SetFocusedItem(nullptr);
        m_owner->SendNotify(CPropertyTreeCtrl::PTN_SELCHANGE, nullptr);
    }
    viewport()->update();
}

void CPropertyListPane::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    if (m_dragging) {
        m_dragX = pt.x();
        viewport()->update();
    }
    UpdateCursor(pt);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CPropertyListPane::UpdateCursor(const QPoint& pt)
{
    const int code = m_owner->HitTest(pt);
    if (m_dragging || code == CPropertyTreeCtrl::HTCOLUMN)
        viewport()->setCursor(Qt::SizeHorCursor);
    else if (code == CPropertyTreeCtrl::HTEXPAND)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void CPropertyListPane::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        releaseMouse();
        const int x = event->position().toPoint().x();
        // Keeps both columns usable. In a viewport 400 wide the limits are 41 and 375, so a
        // release at 10 gives 41 and one at 390 gives 375.
        const int column = x < 41 ? 41 : std::min(x, viewport()->rect().right() + 1 - 25);
        m_owner->SetColumn(column);
        m_owner->MoveEditors();
        viewport()->update();
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CPropertyListPane::AutoFitColumn()
{
    const QRect widest = m_owner->GetWidestLabelExtent();
    // Leaves 5 pixels after the widest label: one whose last pixel is at 120 asks for column 126,
    // unless that comes closer than 25 pixels to the right edge.
    m_owner->SetColumn(std::min(widest.right() + 1 + 5, viewport()->rect().right() + 1 - 25));
    m_owner->MoveEditors();
    viewport()->update();
}

void CPropertyListPane::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !InputAllowed()) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint pt = event->position().toPoint();
    const int code = m_owner->HitTest(pt);
    CPropertyTreeItem* item = m_owner->FindItemAt(pt);
    if (code == CPropertyTreeCtrl::HTCOLUMN) {
        AutoFitColumn();
        return;
    }
    if (!item || !item->GetChild())
        return;
    // In an ordinary row the value cell belongs to the editor, so a double click there does not
    // toggle the children.
    if (code == CPropertyTreeCtrl::HTATTRIBUTE && !item->IsTopLevel())
        return;
    if (code == CPropertyTreeCtrl::HTLABEL || code == CPropertyTreeCtrl::HTATTRIBUTE) {
        m_owner->SelectItems(nullptr, false);
        const bool changed = item != m_owner->GetFocusedItem();
        m_owner->SetFocusedItem(item);
        item->Select(true);
        if (changed)
            m_owner->SendNotify(CPropertyTreeCtrl::PTN_SELCHANGE, item);
    }
    // The first press on an expand box has toggled already, so a double click there toggles twice,
    // like two single clicks.
    ToggleExpansion(item);
}

void CPropertyListPane::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    if (bar->maximum() + bar->pageStep() - bar->minimum() >= viewport()->height()) {
        setFocus(Qt::MouseFocusReason);
        // One line per event, whatever the size of the wheel delta.
        ScrollBy(event->angleDelta().y() < 0 ? 1 : -1);
    }
    // Accepted even when nothing moved, so a surrounding scroll area does not scroll instead.
    event->accept();
}

void CPropertyListPane::keyPressEvent(QKeyEvent* event)
{
    if (!InputAllowed()) {
        // Swallowed rather than passed on, so keys do nothing elsewhere while input is off.
        event->accept();
        return;
    }
    CPropertyTreeItem* focused = m_owner->GetFocusedItem();
    // Reads the focused item again at the call, because Tab moves it first.
    auto activateFocused = [this]() {
        CPropertyTreeItem* f = m_owner->GetFocusedItem();
        if (f && !f->IsTopLevel() && !f->IsReadOnly())
            f->Activate();
    };
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (focused && !focused->IsTopLevel()) {
            // Qt normally reports Shift+Tab as Key_Backtab. Tab arrives here at all because
            // focusNextPrevChild answers false.
            if (event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier))
                m_owner->SelectPrevious();
            else
                m_owner->SelectNext();
            activateFocused();
            viewport()->update();
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        activateFocused();
        break;
    case Qt::Key_Home:
        if (m_owner->SelectFirstVisible())
            viewport()->update();
        break;
    case Qt::Key_End:
        if (m_owner->SelectLastVisible())
            viewport()->update();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!focused)
            break;
        const bool left = event->key() == Qt::Key_Left;
        // Left collapses an expanded item and Right expands a collapsed one. In other cases,
        // including a nonzero answer from the handler, the key moves to the previous or next row.
        // The notification goes out even for an item without children.
        if (m_owner->SendNotify(CPropertyTreeCtrl::PTN_ITEMEXPANDING, focused) == 0 && focused->GetChild() &&
            focused->IsExpanded() == left) {
            focused->Expand(!left);
            m_owner->UpdateScrollRange();
            m_owner->DropHiddenFocus();
            viewport()->update();
        } else if ((left ? m_owner->SelectPrevious() : m_owner->SelectNext())) {
            viewport()->update();
        }
        break;
    }
    case Qt::Key_Up:
        if (m_owner->SelectPrevious())
            viewport()->update();
        break;
    case Qt::Key_Down:
        if (m_owner->SelectNext())
            viewport()->update();
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CPropertyListPane::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Runs before the editors move, since a new size can change the fill height, the offset and
    // the column.
    UpdateScrollInfo();
    m_owner->MoveEditors();
    viewport()->update();
}

void CPropertyListPane::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}
