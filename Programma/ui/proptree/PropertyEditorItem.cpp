/*
 * Manages the child widget that edits a row's value. AdoptWidget takes the widget over once the
 * row has an owner, places it on the value rect and routes its events through a filter to
 * OnWidgetEvent, which tracks m_hasFocus and commits when the focus moves elsewhere in the tree.
 * Inline rows hide their widget on commit or deselection, while shown rows keep it in place and
 * commit on selection changes.
 */
#include "ui/proptree/PropertyEditorItem.h"

#include "ui/proptree/PropertyListPane.h"
#include "ui/proptree/PropertyTreeCtrl.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

// Passes the widget's events to the item's virtual OnWidgetEvent, so a derived row can swallow one
// by answering true.
class CPropertyEditorItem::Filter : public QObject
{
public:
    explicit Filter(CPropertyEditorItem* item) : m_item(item) {}
    bool eventFilter(QObject*, QEvent* event) override { return m_item->OnWidgetEvent(event); }

private:
    CPropertyEditorItem* m_item;
};

CPropertyEditorItem::~CPropertyEditorItem()
{
    // A virtual call in a destructor stops at this class. Running it again after the control's own
    // call does no harm, because both pointers are null by then.
    OnDestroyEditor();
}

void CPropertyEditorItem::OnDestroyEditor()
{
    if (m_widget) {
        // The filter goes first, so events sent while the widget is being destroyed do not reach
        // the item.
        m_widget->removeEventFilter(m_filter);
        delete m_widget.data();
    }
    delete m_filter;
    m_filter = nullptr;
}

bool CPropertyEditorItem::AdoptWidget(QWidget* widget)
{
    // Ownership passes in either case: on refusal the widget is deleted, so the caller must not
    // touch it after false.
    if (!GetOwner() || m_widget) {
        delete widget;
        return false;
    }
    m_widget = widget;
    widget->setParent(GetOwner()->GetEditorParent());
    widget->setProperty("ctrlId", GetId());
    widget->setFont(CPropertyTreeCtrl::GetNormalFont());
    m_filter = new Filter(this);
    widget->installEventFilter(m_filter);
    widget->setGeometry(GetValueRect());
    return true;
}

bool CPropertyEditorItem::OnWidgetEvent(QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        m_hasFocus = true;
    } else if (event->type() == QEvent::FocusOut) {
        // Only a move inside the control ends the edit; another window
        // (a drop-down list, another dialog) leaves it open.
        QWidget* now = QApplication::focusWidget();
        if (GetOwner() && now && GetOwner()->isAncestorOf(now) && now != m_widget &&
            !m_widget->isAncestorOf(now)) {
            // Cleared before the commit, so handlers called from it see the edit as ended.
            m_hasFocus = false;
            CommitChanges();
        }
    }
    return false;
}

void CPropertyEditorItem::MoveToValueRect(int extraHeight)
{
    if (m_widget)
        m_widget->setGeometry(GetValueRect().adjusted(0, 0, 0, extraHeight));
}

void CPropertyEditorItem::ShowAndFocus()
{
    if (!m_widget)
        return;
    m_widget->show();
    MoveToValueRect();
    m_widget->setFocus(Qt::OtherFocusReason);
}

void CPropertyInlineEditorItem::OnActivate()
{
    ShowAndFocus();
}

void CPropertyInlineEditorItem::OnMove()
{
    if (!m_widget)
        return;
    MoveToValueRect();
    // An editor without the focus is hidden when rows move, leaving the painted value visible.
    if (!m_hasFocus)
        m_widget->hide();
}

void CPropertyInlineEditorItem::OnRefresh()
{
    MoveToValueRect();
}

void CPropertyInlineEditorItem::OnCommit()
{
    if (!m_widget)
        return;
    // Read before hide(), which takes the focus away from the widget.
    const bool focused = m_widget->hasFocus();
    m_hasFocus = false;
    m_widget->hide();
    // The editor parent is the list pane's viewport, so its parent is the pane that handles the
    // keys.
    if (focused && GetOwner())
        GetOwner()->GetEditorParent()->parentWidget()->setFocus(Qt::OtherFocusReason);
}

void CPropertyInlineEditorItem::OnDeselect()
{
    if (m_widget)
        m_widget->hide();
}

QColor CPropertyEditorItem::ValuePaintColor() const
{
    const bool enabled = GetOwner() && GetOwner()->isEnabled();
    return !IsReadOnly() && enabled ? GetValueTextColor()
                                    : QApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

void CPropertyEditorItem::PaintValueText(QPainter* p, const QRect& valueRect, const QString& text,
                                         bool singleLine)
{
    p->save();
    p->setFont(CPropertyTreeCtrl::GetNormalFont());
    p->setPen(ValuePaintColor());
    p->drawText(valueRect,
                singleLine ? (Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignLeft)
                           : (Qt::AlignLeft | Qt::AlignTop),
                text);
    p->restore();
}

void CPropertyShownEditorItem::DrawAttribute(QPainter*, const QRect&)
{
    if (!m_hasFocus && GetOwner())
        MoveToValueRect();
}

void CPropertyShownEditorItem::OnActivate()
{
    ShowAndFocus();
}

void CPropertyShownEditorItem::OnMove()
{
    MoveToValueRect();
}

void CPropertyShownEditorItem::OnRefresh()
{
    MoveToValueRect();
}

void CPropertyShownEditorItem::OnDeselect()
{
    CommitChanges();
}

void CPropertyShownEditorItem::OnSelect()
{
    CommitChanges();
}

void CPropertyShownEditorItem::OnShow(bool show)
{
    if (m_widget)
        m_widget->setVisible(show);
}
