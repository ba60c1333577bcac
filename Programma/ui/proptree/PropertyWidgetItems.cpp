/*
 * Puts Qt widgets into tree rows: two kinds of combo box, a push button and a table. Each Create
 * makes the widget and offers it to AdoptWidget, answering false if that fails, and only then
 * wires or sets it up and moves it to the value area. The combos start hidden and their value is
 * painted by DrawAttribute, while the button and the table are shown at once. A choice in a combo
 * ends in CommitChanges; a click on the button calls the stored command.
 */
#include "ui/proptree/PropertyWidgetItems.h"

#include "ui/controls/ComboBoxSuper.h"
#include "ui/proptree/PropertyTreeCtrl.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

// Combo

CPropertyComboItem::CPropertyComboItem()
{
    SetKind(KindCombo);
}

bool CPropertyComboItem::Create(unsigned)
{
    auto* combo = new QComboBox;
    if (!AdoptWidget(combo))
        return false;
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so selecting
    // an entry from code commits nothing. The combo as context object ends the connection with the
    // widget.
    QObject::connect(combo, &QComboBox::activated, combo, [this](int) { CommitChanges(); });
    MoveToValueRect();
    combo->hide();
    return true;
}

QComboBox* CPropertyComboItem::GetCombo() const
{
    return qobject_cast<QComboBox*>(m_widget.data());
}

void CPropertyComboItem::DrawAttribute(QPainter* painter, const QRect& valueRect)
{
    if (m_hasFocus || !GetOwner() || !GetCombo())
        return;
    MoveToValueRect();
    PaintValueText(painter, valueRect, GetCombo()->currentText(), true);
}

// Styled combo

CPropertyStyledComboItem::CPropertyStyledComboItem()
{
    SetKind(KindStyledCombo);
}

bool CPropertyStyledComboItem::Create(unsigned)
{
    auto* combo = new CComboBoxSuper;
    combo->SetItemHeight(20);
    if (!AdoptWidget(combo))
        return false;
    QObject::connect(combo, &QComboBox::activated, combo, [this](int) { CommitChanges(); });
    MoveToValueRect();
    combo->hide();
    return true;
}

CComboBoxSuper* CPropertyStyledComboItem::GetCombo() const
{
    return qobject_cast<CComboBoxSuper*>(m_widget.data());
}

void CPropertyStyledComboItem::DrawAttribute(QPainter* painter, const QRect& valueRect)
{
    CComboBoxSuper* combo = GetCombo();
    if (m_hasFocus || !GetOwner() || !combo)
        return;
    MoveToValueRect();
    const int selected = combo->currentIndex();
    // The index is -1 when the list is empty or nothing is chosen; there is then no entry to
    // colour or draw.
    if (selected < 0) {
        PaintValueText(painter, valueRect, combo->currentText(), true);
        return;
    }
    // The entry takes the value's colour for this paint; afterwards it gets
    // the painter's earlier text colour back.
    const QColor before = painter->pen().color();
    const QColor color = ValuePaintColor();
    combo->SetItemColor(selected, RGB(color.red(), color.green(), color.blue()));
    combo->DrawItem(painter, valueRect, selected, false);
    combo->SetItemColor(selected, RGB(before.red(), before.green(), before.blue()));
}

// Button

CPropertyButtonItem::CPropertyButtonItem()
{
    SetKind(KindButton);
}

bool CPropertyButtonItem::Create(int userValue)
{
    auto* button = new QPushButton;
    if (!AdoptWidget(button))
        return false;
    m_userValue = userValue;
    QObject::connect(button, &QPushButton::clicked, button, [this]() {
        // The members are read at click time, so SetCommand may come before or after Create and a
        // later call replaces the command. Calling an empty std::function would throw, hence the
        // test.
        if (m_target)
            m_target(m_wParam, m_lParam);
    });
    MoveToValueRect();
    button->show();
    return true;
}

QPushButton* CPropertyButtonItem::GetButton() const
{
    return qobject_cast<QPushButton*>(m_widget.data());
}

void CPropertyButtonItem::SetCommand(CommandTarget target, quintptr wParam, qintptr lParam)
{
    m_target = std::move(target);
    m_wParam = wParam;
    m_lParam = lParam;
}

// List

CPropertyListItem::CPropertyListItem()
{
    SetKind(KindList);
}

bool CPropertyListItem::Create(int userValue)
{
    auto* table = new QTableWidget;
    if (!AdoptWidget(table))
        return false;
    // Stored only after the adoption, so a failed Create leaves the earlier value.
    m_userValue = userValue;
    // A report: a number typed into a cell would be read by nothing.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Together with SelectRows this keeps at most one row selected: a click on a cell takes its
    // whole row.
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setShowGrid(true);
    table->horizontalHeader()->setSectionsClickable(false);
    table->verticalHeader()->hide();
    MoveToValueRect();
    table->show();
    return true;
}

QTableWidget* CPropertyListItem::GetTable() const
{
    return qobject_cast<QTableWidget*>(m_widget.data());
}
