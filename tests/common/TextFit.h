#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QTreeView>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

// The texts of a window that a user cannot read whole, as the window shows
// now: one line per fault, "<class> '<text>': <what>". A fault is
// - a label, button, check box, radio button or group title narrower than
//   its text (a wrapping label: lower than its text);
// - a control cut by the edge of a part of the window it lies in (a page);
// - a control lying over another one beside it, or crossed by the frame or
//   the title of a group box;
// - a combo box narrower than one of its items;
// - a list whose headers or cells are cut short, or whose columns do not all
//   show at its width;
// - a read-only text box whose text needs scrolling;
// - radio buttons of one group none of which is chosen;
// - a window title wider than its title bar.
// Hidden controls and empty texts are passed over.
namespace text_fit {

inline std::string Name(const QWidget* control, const QString& text)
{
    return std::string(control->metaObject()->className()) + " '" + text.toStdString() + "'";
}

inline QString TextOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->pixmap().isNull() ? label->text() : QString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    return {};
}

// The width the control's text needs; 0 when it has none or it wraps.
inline int WidthNeeded(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->wordWrap() || TextOf(label).isEmpty() ? 0 : label->minimumSizeHint().width();
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control))
        return TextOf(control).isEmpty() ? 0 : control->sizeHint().width();
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        // The text and the button's own margins and frame (the style's
        // smallest button width is not a need of the text).
        QString text = button->text();
        if (text.isEmpty())
            return 0;
        text.remove(QLatin1Char('&'));
        QStyleOptionButton option;
        option.initFrom(button);
        const int frame = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                          2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return button->fontMetrics().horizontalAdvance(text) + frame + icon;
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title().isEmpty() ? 0 : group->minimumSizeHint().width();
    return 0;
}

// The control's rectangle in its window.
inline QRect InWindow(const QWidget* control)
{
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

// A control cut by an enclosing part of the window: a page, a panel. The
// viewport of a scrolled area is where clipping is meant to happen.
inline const QWidget* CuttingAncestor(const QWidget* control)
{
    QRect rect = control->geometry();
    for (const QWidget* parent = control->parentWidget(); parent && !parent->isWindow();
         parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))
            return nullptr;
        if (!parent->rect().contains(rect))
            return parent;
        rect.translate(parent->pos());
    }
    const QWidget* window = control->window();
    return window->rect().contains(rect) ? nullptr : window;
}

// The area of a group box its controls must keep to: inside its frame and
// below its title.
inline QRect GroupInside(const QGroupBox* group)
{
    return group->contentsRect().translated(group->pos());
}

// The control stands in front of its sibling and paints its own background:
// a group box's frame behind it does not show through.
inline bool CoversFrame(const QWidget* control, const QWidget* sibling)
{
    const QObjectList& stack = control->parentWidget()->children();
    return control->autoFillBackground() &&
           stack.indexOf(const_cast<QWidget*>(control)) > stack.indexOf(const_cast<QWidget*>(sibling));
}

// Faults of the control with its siblings: lying over one beside it, or a
// group box crossing it.
inline void CheckNeighbours(const QWidget* control, const std::string& name, std::vector<std::string>& found)
{
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return;
    const QRect place = control->geometry();
    for (const QWidget* other : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other == control || other->isWindow() || !other->isVisibleTo(parent) ||
            qobject_cast<const QSizeGrip*>(other) || !other->geometry().intersects(place))
            continue;
        if (const auto* group = qobject_cast<const QGroupBox*>(other)) {
            if (!GroupInside(group).contains(place) && !CoversFrame(control, group))
                found.push_back(name + " crossed by group box '" + group->title().toStdString() + "'");
            continue;
        }
        // Plain frames (boxes, lines) and panels stand behind what they hold.
        if (other->metaObject() == &QFrame::staticMetaObject ||
            other->metaObject() == &QWidget::staticMetaObject)
            continue;
        if (!qobject_cast<const QGroupBox*>(control))
            found.push_back(name + " overlaps " + Name(other, TextOf(other)));
    }
}

inline void CheckCombo(const QComboBox* combo, std::vector<std::string>& found)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        const int icon = combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4;
        const int needs = combo->fontMetrics().horizontalAdvance(text) + icon;
        if (needs > field.width())
            found.push_back(Name(combo, text) + ": item needs " + std::to_string(needs) + ", has " +
                            std::to_string(field.width()));
    }
}

inline void CheckList(const QTreeView* list, std::vector<std::string>& found)
{
    const QHeaderView* header = list->header();
    if (!list->model())
        return;
    int right = 0;
    for (int column = 0; column < list->model()->columnCount(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString title = list->model()->headerData(column, Qt::Horizontal).toString();
        const std::string name = Name(list, title);
        const int has = header->sectionSize(column);
        // A stretched last column holds free text that ends at the list's edge.
        const bool freeText =
            header->stretchLastSection() && column == header->logicalIndex(header->count() - 1);
        const int cells =
            freeText ? 0 : static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(column);
        const int needs = std::max(header->isHidden() ? 0 : header->sectionSizeHint(column), cells);
        if (needs > has)
            found.push_back(name + ": column needs " + std::to_string(needs) + ", has " +
                            std::to_string(has));
        right = std::max(right, header->sectionViewportPosition(column) + has);
    }
    if (right > list->viewport()->width())
        found.push_back(Name(list, QString()) + ": columns need " + std::to_string(right) + ", has " +
                        std::to_string(list->viewport()->width()));
}

inline void CheckReadOnlyText(const QAbstractScrollArea* box, std::vector<std::string>& found)
{
    const auto* plain = qobject_cast<const QPlainTextEdit*>(box);
    const auto* rich = qobject_cast<const QTextEdit*>(box);
    const bool readOnly = plain ? plain->isReadOnly() : rich && rich->isReadOnly();
    if (readOnly && box->verticalScrollBar()->maximum() > 0)
        found.push_back(Name(box, (plain ? plain->toPlainText() : rich->toPlainText()).left(40)) +
                        ": text needs scrolling");
}

// Radio buttons chosen among: those of a button group, else the exclusive
// ones of one parent.
inline void CheckRadioGroups(const QWidget* window, std::vector<std::string>& found)
{
    std::map<const QObject*, std::vector<const QRadioButton*>> groups;
    for (const QRadioButton* radio : window->findChildren<QRadioButton*>()) {
        if (!radio->isVisibleTo(window))
            continue;
        if (radio->group())
            groups[radio->group()].push_back(radio);
        else if (radio->autoExclusive())
            groups[radio->parentWidget()].push_back(radio);
    }
    for (const auto& [key, radios] : groups) {
        bool chosen = false;
        for (const QRadioButton* radio : radios)
            chosen |= radio->isChecked();
        if (!chosen && radios.size() > 1)
            found.push_back(Name(radios.front(), radios.front()->text()) + ": none of its group is chosen");
    }
}

} // namespace text_fit

inline std::vector<std::string> TextsThatDoNotFit(const QWidget* window)
{
    using namespace text_fit;
    std::vector<std::string> found;
    // Qt's own file dialog is not ours to size.
    if (window->inherits("QFileDialog"))
        return found;
    const auto shown = [window](const QWidget* control) { return control->isVisibleTo(window); };
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if (!shown(control) || control->isWindow())
            continue;
        const bool combo = qobject_cast<const QComboBox*>(control);
        const QString text = TextOf(control);
        if (text.isEmpty() && !combo)
            continue;
        const std::string name = Name(control, text);
        const auto* label = qobject_cast<const QLabel*>(control);
        if (label && label->wordWrap()) {
            const int needs = label->heightForWidth(label->width());
            if (needs > label->height())
                found.push_back(name + ": needs height " + std::to_string(needs) + ", has " +
                                std::to_string(label->height()));
        } else if (const int needs = WidthNeeded(control); needs > control->width()) {
            found.push_back(name + ": needs " + std::to_string(needs) + ", has " +
                            std::to_string(control->width()));
        }
        if (const QWidget* cut = CuttingAncestor(control))
            found.push_back(name + " cut by the edge of " + cut->metaObject()->className());
        CheckNeighbours(control, name, found);
        if (combo)
            CheckCombo(static_cast<const QComboBox*>(control), found);
    }
    for (const QTreeView* list : window->findChildren<QTreeView*>())
        if (shown(list))
            CheckList(list, found);
    for (const QAbstractScrollArea* box : window->findChildren<QAbstractScrollArea*>())
        if (shown(box))
            CheckReadOnlyText(box, found);
    CheckRadioGroups(window, found);
    // The title bar: the title beside the window's icon and its three buttons.
    if (window->isWindow() && !window->windowTitle().isEmpty()) {
        const int needs = window->fontMetrics().horizontalAdvance(window->windowTitle()) + 112;
        if (needs > window->width())
            found.push_back("title '" + window->windowTitle().toStdString() + "': needs " +
                            std::to_string(needs) + ", has " + std::to_string(window->width()));
    }
    return found;
}
