/*
 * Holds the state of one tree row and passes changes of it on to virtual hooks, which are empty
 * here and overridden by the editor items. An edit starts in Activate, which clears m_committed
 * and calls OnActivate, and ends in CommitChanges, which calls OnCommit, notifies the control and
 * has it refresh the row. The m_committed flag limits each activation to one such commit.
 */
#include "ui/proptree/PropertyTreeItem.h"

#include "core/StringTable.h"
#include "ui/proptree/PropertyTreeCtrl.h"

#include <QGuiApplication>
#include <QPalette>

CPropertyTreeItem::CPropertyTreeItem()
{
    // Colours are taken once, as the item is made.
    const QPalette pal = QGuiApplication::palette();
    m_valueBack = pal.color(QPalette::Base);
    m_valueText = pal.color(QPalette::ButtonText);
    m_categoryBack = pal.color(QPalette::Button);
    m_categoryText = pal.color(QPalette::ButtonText);
    m_labelText = pal.color(QPalette::ButtonText);
    m_labelBack = pal.color(QPalette::Base);
}

CPropertyTreeItem::~CPropertyTreeItem() = default;

void CPropertyTreeItem::DrawAttribute(QPainter*, const QRect&) {}
void CPropertyTreeItem::OnActivate() {}
void CPropertyTreeItem::OnMove() {}
void CPropertyTreeItem::OnRefresh() {}
void CPropertyTreeItem::OnCommit() {}
void CPropertyTreeItem::OnDestroyEditor() {}
void CPropertyTreeItem::OnDeselect() {}
void CPropertyTreeItem::OnSelect() {}
void CPropertyTreeItem::OnShow(bool) {}

void CPropertyTreeItem::SetLabel(int stringId)
{
    m_label = QString::fromStdString(LoadString(stringId));
}

void CPropertyTreeItem::SetDescription(int stringId)
{
    m_description = QString::fromStdString(LoadString(stringId));
}

void CPropertyTreeItem::Select(bool select)
{
    m_selected = select;
    if (select)
        OnSelect();
    else
        OnDeselect();
}

static void ShowSubtree(CPropertyTreeItem* item, bool show)
{
    item->OnShow(show);
    for (CPropertyTreeItem* c = item->GetChild(); c; c = c->GetSibling())
        ShowSubtree(c, show);
}

void CPropertyTreeItem::Expand(bool expand)
{
    if (!m_owner)
        return;
    m_expanded = expand;
    ShowSubtree(this, expand);
}

bool CPropertyTreeItem::IsTopLevel() const
{
    return m_owner && m_parent == m_owner->GetRootItem();
}

// Recursive, with a collapsed item counting only itself. At the default height of 21, an expanded
// item with two collapsed children gives 21 + 21 + 21 = 63; once collapsed it gives 21.
int CPropertyTreeItem::GetTotalHeight() const
{
    int total = m_height;
    if (m_expanded)
        for (const CPropertyTreeItem* c = m_child; c; c = c->m_sibling)
            total += c->GetTotalHeight();
    return total;
}

void CPropertyTreeItem::Activate()
{
    m_activated = true;
    m_committed = false;
    OnActivate();
}

bool CPropertyTreeItem::CommitChanges()
{
    m_activated = false;
    if (m_committed)
        return true;
    // Set before the hook and the notification, so that a commit re-entered from either of them
    // returns above instead of notifying a second time.
    m_committed = true;
    if (m_owner) {
        OnCommit();
        m_owner->SendNotify(CPropertyTreeCtrl::PTN_ITEMCHANGED, this);
        m_owner->RefreshItems(this);
    }
    return true;
}
