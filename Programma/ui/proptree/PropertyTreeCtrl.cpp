/*
 * Owns the item tree and the state its two panes share: the focused item, scroll offset, column
 * and chain of visible rows. Items hang off a root member as child and sibling links, and
 * EnumItems is the common walk behind selecting, expanding, refreshing and moving editors. The
 * chain is rebuilt whenever the list pane paints, so code that needs fresh positions after a
 * change calls RebuildChain first. SendNotify reports changes to a listener, whose answer can veto
 * some of them.
 */
#include "ui/proptree/PropertyTreeCtrl.h"

#include "ui/proptree/PropertyInfoPane.h"
#include "ui/proptree/PropertyListPane.h"

#include <QApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

CPropertyTreeCtrl::CPropertyTreeCtrl(QWidget* parent, unsigned options, int id)
    : QWidget(parent), m_options(options), m_id(id)
{
    setProperty("ctrlId", id);
    // The control takes no focus itself; the list pane handles the keys.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_infoPane = new CPropertyInfoPane(this);
    m_listPane = new CPropertyListPane(this);
    m_listPane->setProperty("ctrlId", ListPaneId);
    m_infoPane->setVisible(m_options & OptionInfoPane);
    RecalcLayout(width(), height());
}

CPropertyTreeCtrl::~CPropertyTreeCtrl()
{
    // Editor widgets are children of the list pane: delete the items first.
    DeleteAllItems();
}

QFont CPropertyTreeCtrl::GetNormalFont()
{
    return QApplication::font("QMenu");
}

QFont CPropertyTreeCtrl::GetBoldFont()
{
    QFont f = GetNormalFont();
    f.setBold(true);
    return f;
}

QWidget* CPropertyTreeCtrl::GetEditorParent() const
{
    return m_listPane->viewport();
}

void CPropertyTreeCtrl::SetNotify(bool enable, QWidget* target)
{
    m_notifyTarget = target;
    if (enable)
        m_options |= OptionNotify;
    else
        m_options &= ~unsigned(OptionNotify);
    RecalcLayout(width(), height());
}

void CPropertyTreeCtrl::SetGutterFace(bool face)
{
    if (face)
        m_options |= OptionGutterFace;
    else
        m_options &= ~unsigned(OptionGutterFace);
    RecalcLayout(width(), height());
}

void CPropertyTreeCtrl::RecalcLayout(int cx, int cy)
{
    // A size with no area keeps the previous layout, which also avoids negative heights.
    if (cx <= 0 || cy <= 0)
        return;
    if (m_options & OptionInfoPane) {
        m_infoPane->setGeometry(0, cy - InfoPaneHeight, cx, InfoPaneHeight);
        m_listPane->setGeometry(0, 0, cx, cy - InfoPaneHeight);
        m_infoPane->show();
    } else {
        m_listPane->setGeometry(0, 0, cx, cy);
        m_infoPane->hide();
    }
    Repaint();
}

void CPropertyTreeCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RecalcLayout(event->size().width(), event->size().height());
}

void CPropertyTreeCtrl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        Repaint();
}

void CPropertyTreeCtrl::Repaint()
{
    m_listPane->viewport()->update();
    m_infoPane->update();
}

// Returns 0, which callers read as no objection, when notification is off, no target is set or the
// code is filtered out. The target is only tested for null here; delivery goes through the
// notified signal.
long CPropertyTreeCtrl::SendNotify(int code, CPropertyTreeItem* item)
{
    if (!(m_options & OptionNotify) || !m_notifyTarget)
        return 0;
    if (code < PTN_PROPCLICK || code > PTN_INSERTITEM || code == -1104)
        return 0;
    return OnNotify(code, item);
}

long CPropertyTreeCtrl::OnNotify(int code, CPropertyTreeItem* item)
{
    long result = 0;
    // The slot answers through a pointer to a local variable, so it must be connected directly: a
    // queued call would write after this function has returned.
    emit notified(code, item, &result);
    return result;
}

// Appends the item after its siblings, at top level when parent is null. The control deletes its
// items later, so they must come from new and not be in a tree already.
CPropertyTreeItem* CPropertyTreeCtrl::InsertItem(CPropertyTreeItem* item, CPropertyTreeItem* parent)
{
    if (!item)
        return nullptr;
    if (!parent)
        parent = &m_root;
    if (!parent->m_child) {
        parent->m_child = item;
    } else {
        CPropertyTreeItem* last = parent->m_child;
        while (last->m_sibling)
            last = last->m_sibling;
        last->m_sibling = item;
    }
    item->m_id = ++m_idCounter;
    item->m_parent = parent;
    item->m_owner = this;
    // Sent once the links, id and owner are set, so a handler can use the item fully.
    SendNotify(PTN_INSERTITEM, item);
    UpdateScrollRange();
    Repaint();
    return item;
}

// Deletes children before their parent. For the root it empties the tree but keeps the root, which
// is a member and not a heap object.
void CPropertyTreeCtrl::DeleteItemTree(CPropertyTreeItem* item)
{
    // The chain links run through items about to be freed, so it is dropped first. Until the next
    // layout, hit tests find nothing.
    m_visibleChain = nullptr;
    SendNotify(PTN_DELETEITEM, item == &m_root ? nullptr : item);
    // Each call unlinks the first child, so m_child is read anew until none is left.
    while (CPropertyTreeItem* child = item->m_child) {
        DeleteItemTree(child);
        UpdateScrollRange();
    }
    if (item == &m_root)
        return;
    CPropertyTreeItem* parent = item->m_parent;
    if (parent) {
        if (parent->m_child == item) {
            parent->m_child = item->m_sibling;
        } else {
            CPropertyTreeItem* prev = parent->m_child;
            while (prev && prev->m_sibling != item)
                prev = prev->m_sibling;
            if (prev)
                prev->m_sibling = item->m_sibling;
        }
    }
    // The pointer would dangle after the delete. No PTN_SELCHANGE is sent for this loss of focus.
    if (m_focused == item)
        m_focused = nullptr;
    OnDeletingItem(item);
    // Called while the item is still its full derived type, as its destructor could no longer
    // reach an override.
    item->OnDestroyEditor();
    delete item;
}

void CPropertyTreeCtrl::DeleteItem(CPropertyTreeItem* item)
{
    if (!item)
        return;
    DeleteItemTree(item);
    UpdateScrollRange();
    Repaint();
}

void CPropertyTreeCtrl::DeleteAllItems()
{
    DeleteItemTree(&m_root);
    UpdateScrollRange();
    // InsertItem increments before use, so the first item inserted after this gets id 2.
    m_idCounter = 1;
}

// Visits parents before children and does not pass the root to the callback. A false answer skips
// that item's children and makes the final result false, but its siblings are still visited.
bool CPropertyTreeCtrl::EnumItems(CPropertyTreeItem* start, const EnumCallback& callback)
{
    if (!start)
        start = &m_root;
    if (start != &m_root && !callback(this, start))
        return false;
    bool result = true;
    for (CPropertyTreeItem* c = start->m_child; c;) {
        // Read before the callback runs, so a callback may delete the current item provided it
        // then returns false.
        CPropertyTreeItem* next = c->m_sibling;
        if (!EnumItems(c, callback))
            result = false;
        c = next;
    }
    return result;
}

void CPropertyTreeCtrl::SelectItems(CPropertyTreeItem* start, bool select)
{
    EnumItems(start, [select](CPropertyTreeCtrl*, CPropertyTreeItem* i) {
        i->Select(select);
        return true;
    });
}

void CPropertyTreeCtrl::ExpandAll()
{
    EnumItems(nullptr, [](CPropertyTreeCtrl*, CPropertyTreeItem* i) {
        i->Expand(true);
        return true;
    });
    UpdateScrollRange();
    Repaint();
}

void CPropertyTreeCtrl::RefreshItems(CPropertyTreeItem* start)
{
    EnumItems(start, [](CPropertyTreeCtrl*, CPropertyTreeItem* i) {
        i->OnRefresh();
        return true;
    });
    UpdateScrollRange();
    Repaint();
}

void CPropertyTreeCtrl::MoveEditors()
{
    EnumItems(nullptr, [](CPropertyTreeCtrl*, CPropertyTreeItem* i) {
        i->OnMove();
        return true;
    });
}

void CPropertyTreeCtrl::SetColumn(int x)
{
    const QRect client = rect();
    if (!client.isEmpty()) {
        const int w = client.width();
        // Keeps a gutter's width free on both sides; in a control too narrow for both, the
        // right-hand limit wins. Before there is a size, just the lower limit applies.
        x = std::max(x, GutterWidth) >= w - GutterWidth ? w - GutterWidth : std::max(x, GutterWidth);
    } else {
        x = std::max(x, GutterWidth);
    }
    m_column = x;
    Repaint();
}

bool CPropertyTreeCtrl::IsInVisibleChain(const CPropertyTreeItem* item) const
{
    for (const CPropertyTreeItem* i = m_visibleChain; i; i = i->m_nextVisible)
        if (i == item)
            return true;
    return false;
}

void CPropertyTreeCtrl::SetFocusedItem(CPropertyTreeItem* item)
{
    m_focused = item;
    EnsureVisible(item);
    Repaint();
}

void CPropertyTreeCtrl::EnsureVisible(CPropertyTreeItem* item)
{
    if (!item)
        return;
    // An item outside the chain has no current location, so its ancestors are expanded and the
    // rows laid out at once instead of at the next paint.
    if (!IsInVisibleChain(item)) {
        for (CPropertyTreeItem* p = item->m_parent; p; p = p->m_parent)
            p->Expand(true);
        UpdateScrollRange();
        m_listPane->RebuildChain();
        Repaint();
    }
    if (!IsInVisibleChain(item))
        return;
    QRect client = m_listPane->viewport()->rect();
    client.translate(0, m_scrollOffset);
    // Shortened by the row's height, so the test on its top-left point also proves that the bottom
    // fits.
    client.setBottom(client.bottom() - item->m_height);
    if (client.contains(item->m_location))
        return;
    const int h = m_listPane->viewport()->height();
    const int y = item->m_location.y();
    // A row above the view moves to the top edge. One below ends a row's height above the bottom:
    // with h = 300, a 21-pixel row at 290 gives 290 + 42 - 300 = 32 and appears at 258.
    const int target = y < m_scrollOffset ? y : y + 2 * item->m_height - h;
    m_listPane->ScrollTo(target);
}

void CPropertyTreeCtrl::UpdateScrollRange()
{
    m_listPane->UpdateScrollInfo();
    Repaint();
}

CPropertyTreeItem* CPropertyTreeCtrl::FindItemAt(const QPoint& pt) const
{
    const int y = pt.y() + m_scrollOffset;
    // Each row includes its top line and excludes its bottom one, so adjoining rows never both
    // match.
    for (CPropertyTreeItem* i = m_visibleChain; i; i = i->m_nextVisible)
        if (y >= i->m_location.y() && y < i->m_location.y() + i->m_height)
            return i;
    return nullptr;
}

int CPropertyTreeCtrl::HitTest(const QPoint& pt) const
{
    CPropertyTreeItem* item = FindItemAt(pt);
    if (!item)
        return HTNOWHERE;
    // The grab band is tested first and so wins over label and value. With the column at 100, x
    // from 95 to 105 is HTCOLUMN and 106 onwards HTATTRIBUTE. Category rows have no band.
    if (!item->IsTopLevel() && pt.x() >= m_column - 5 && pt.x() <= m_column + 5)
        return HTCOLUMN;
    if (pt.x() > m_column + 5)
        return HTATTRIBUTE;
    if (item->m_expandBox.contains(QPoint(pt.x(), pt.y() + m_scrollOffset)))
        return HTEXPAND;
    return HTLABEL;
}

void CPropertyTreeCtrl::ApplyFocusMove(CPropertyTreeItem* reached, CPropertyTreeItem* previous)
{
    // Null means the move went past an end, and focus and selection stay as they were.
    if (!reached)
        return;
    SetFocusedItem(reached);
    // Clearing all items before selecting one keeps the selection single.
    SelectItems(nullptr, false);
    reached->Select(true);
    if (reached != previous)
        SendNotify(PTN_SELCHANGE, reached);
}

CPropertyTreeItem* CPropertyTreeCtrl::SelectFirstVisible()
{
    CPropertyTreeItem* previous = m_focused;
    ApplyFocusMove(m_visibleChain, previous);
    return m_visibleChain;
}

CPropertyTreeItem* CPropertyTreeCtrl::SelectLastVisible()
{
    CPropertyTreeItem* last = m_visibleChain;
    while (last && last->m_nextVisible)
        last = last->m_nextVisible;
    ApplyFocusMove(last, m_focused);
    return last;
}

CPropertyTreeItem* CPropertyTreeCtrl::SelectNext()
{
    CPropertyTreeItem* reached = nullptr;
    // Without a focus the move starts at the first row. A focused item that is not in the chain
    // gives no move.
    if (!m_focused)
        reached = m_visibleChain;
    else if (IsInVisibleChain(m_focused))
        reached = m_focused->m_nextVisible;
    ApplyFocusMove(reached, m_focused);
    return reached;
}

CPropertyTreeItem* CPropertyTreeCtrl::SelectPrevious()
{
    CPropertyTreeItem* reached = nullptr;
    if (!m_focused) {
        reached = m_visibleChain;
        while (reached && reached->m_nextVisible)
            reached = reached->m_nextVisible;
    } else {
        // The chain links forward only, so the predecessor is searched from the head. The first
        // row has none, and reached stays null.
        for (CPropertyTreeItem* i = m_visibleChain; i; i = i->m_nextVisible)
            if (i->m_nextVisible == m_focused) {
                reached = i;
                break;
            }
    }
    ApplyFocusMove(reached, m_focused);
    return reached;
}

QRect CPropertyTreeCtrl::GetWidestLabelExtent()
{
    QRect widest;
    EnumItems(nullptr, [&widest](CPropertyTreeCtrl*, CPropertyTreeItem* i) {
        // Categories span the full width and children of collapsed parents are not drawn, so
        // neither counts towards the column width.
        if (i->IsTopLevel() || (i->m_parent && !i->m_parent->m_expanded))
            return true;
        if (widest.isNull() || i->m_labelExtent.right() > widest.right())
            widest = i->m_labelExtent;
        return true;
    });
    return widest;
}

void CPropertyTreeCtrl::DropHiddenFocus()
{
    // The chain still describes the rows before the collapse, so it is rebuilt before being asked
    // whether the focused item is visible.
    m_listPane->RebuildChain();
    if (m_focused && !IsInVisibleChain(m_focused)) {
        m_focused->Select(false);
        m_focused = nullptr;
        SendNotify(PTN_SELCHANGE, nullptr);
        Repaint();
    }
}
