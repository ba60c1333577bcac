#include "ui/DialogUnits.h"

#include "ui/list/ColumnFit.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// a * b / c rounded to the nearest, halves away from zero.
int MulDivRound(int a, int b, int c)
{
    const long long p = static_cast<long long>(a) * b;
    return static_cast<int>(p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c));
}

// The width the control's text needs; 0 for a control without one or whose
// text wraps. A combo box needs its longest item, a list all its columns or
// its widest row.
int TextWidthNeeded(const QWidget* control)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->count() ? combo->sizeHint().width() : 0;
    if (const auto* list = qobject_cast<const QTreeView*>(control))
        return ColumnsWidthNeeded(list);
    if (const auto* list = qobject_cast<const QListView*>(control))
        return ItemsWidthNeeded(list);
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull())
            return 0;
        return label->minimumSizeHint().width();
    }
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control))
        return static_cast<const QAbstractButton*>(control)->text().isEmpty() ? 0
                                                                              : control->sizeHint().width();
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        QString text = button->text();
        if (text.isEmpty())
            return 0;
        text.remove(QLatin1Char('&'));
        // The text, the margins and the frame: not the style's smallest button.
        QStyleOptionButton option;
        option.initFrom(button);
        const QStyle* style = button->style();
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return button->fontMetrics().horizontalAdvance(text) + icon +
               style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
               2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    }
    return 0;
}

// The container's children that it places itself.
std::vector<QWidget*> PlacedChildren(const QWidget* container)
{
    std::vector<QWidget*> placed;
    const QLayout* layout = container->layout();
    for (QWidget* child : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && (!layout || layout->indexOf(child) < 0))
            placed.push_back(child);
    }
    return placed;
}

// Makes room for `grown` to become `extra` pixels wider: as if a strip were
// inserted at its right edge, what starts beyond the edge moves over and
// what spans it widens, and so does what stands in the same column (a
// stack of buttons stays one width).
void InsertStrip(const std::vector<QWidget*>& siblings, QWidget* grown, int extra)
{
    const int edge = grown->x() + grown->width();
    for (QWidget* sibling : siblings) {
        if (sibling == grown)
            continue;
        const QRect place = sibling->geometry();
        const bool sameColumn = place.left() == grown->x() && place.width() == grown->width();
        if (place.left() >= edge)
            sibling->move(place.left() + extra, place.top());
        else if (place.left() + place.width() > edge || sameColumn)
            sibling->resize(place.width() + extra, place.height());
    }
    grown->resize(grown->width() + extra, grown->height());
}

} // namespace

CDialogUnits::CDialogUnits(const QFont& font)
{
    // The average width over the 52 Latin letters, rounded as dialog
    // templates have always been scaled.
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    m_baseX = std::max(1, (letters / 26 + 1) / 2);
    m_baseY = std::max(1, metrics.height());
}

CDialogUnits::CDialogUnits(const QWidget* dialog) : CDialogUnits(dialog->font()) {}

CDialogUnits::CDialogUnits(int baseX, int baseY) : m_baseX(std::max(1, baseX)), m_baseY(std::max(1, baseY)) {}

int CDialogUnits::ToPixelsX(int x) const
{
    return MulDivRound(x, m_baseX, 4);
}

int CDialogUnits::ToPixelsY(int y) const
{
    return MulDivRound(y, m_baseY, 8);
}

QRect CDialogUnits::MapDialogRect(const QRect& units) const
{
    // Both corners are mapped, so neighbouring controls meet as designed.
    const int left = ToPixelsX(units.x());
    const int top = ToPixelsY(units.y());
    const int right = ToPixelsX(units.x() + units.width());
    const int bottom = ToPixelsY(units.y() + units.height());
    return QRect(left, top, right - left, bottom - top);
}

QSize CDialogUnits::MapDialogSize(const QSize& units) const
{
    return QSize(ToPixelsX(units.width()), ToPixelsY(units.height()));
}

int GrowControlsToTexts(QWidget* container)
{
    const std::vector<QWidget*> children = PlacedChildren(container);
    int grownBy = 0;
    for (QWidget* child : children) {
        // A group or panel of placed controls first: it grows by what they need.
        int extra = 0;
        // Lists and combo boxes are measured whole, not by their inner parts.
        const bool single = qobject_cast<QAbstractScrollArea*>(child) || qobject_cast<QComboBox*>(child);
        if (!single && !PlacedChildren(child).empty() && !child->layout()) {
            const int width = child->width();
            extra = GrowControlsToTexts(child);
            child->resize(width, child->height());
        } else {
            extra = TextWidthNeeded(child) - child->width();
        }
        if (extra > 0) {
            InsertStrip(children, child, extra);
            grownBy += extra;
        }
    }
    if (grownBy > 0 && !container->layout())
        container->resize(container->width() + grownBy, container->height());
    return grownBy;
}

int TitleWidthNeeded(const QWidget* window)
{
    // The window's icon and its three buttons, with the bar's margins.
    constexpr int kTitleBarDecorations = 112;
    const QString title = window->windowTitle();
    return title.isEmpty() ? 0 : window->fontMetrics().horizontalAdvance(title) + kTitleBarDecorations;
}

void MakeRoomForTitle(QWidget* window)
{
    const int needed = TitleWidthNeeded(window);
    if (qobject_cast<QMessageBox*>(window)) {
        // A message box sizes itself to its layout when it shows.
        if (auto* grid = qobject_cast<QGridLayout*>(window->layout())) {
            const QMargins margins = grid->contentsMargins();
            grid->addItem(new QSpacerItem(needed - margins.left() - margins.right(), 0), grid->rowCount(), 0,
                          1, grid->columnCount());
        }
        return;
    }
    // A laid-out window keeps it as its smallest width; one placed by hand takes it now.
    if (window->layout())
        window->setMinimumWidth(std::max(window->minimumWidth(), needed));
    else if (window->width() < needed)
        window->resize(needed, window->height());
}
