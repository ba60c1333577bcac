#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QWidget>

#include <string>
#include <vector>

// The controls of a window whose text does not fit them, as the window
// shows now: "<class> '<text>': needs N, has M" per control, or "... overlaps
// <class>" when the control lies over another one beside it. Labels that
// wrap must fit their height, all others their width; hidden controls and
// empty texts are passed over.
inline std::vector<std::string> TextsThatDoNotFit(const QWidget* window)
{
    std::vector<std::string> found;
    const auto report = [&found](const QWidget* control, const QString& text, int needs, int has) {
        const std::string name =
            std::string(control->metaObject()->className()) + " '" + text.toStdString() + "'";
        if (needs > has)
            found.push_back(name + ": needs " + std::to_string(needs) + ", has " + std::to_string(has));
        // Group boxes and plain frames (boxes, lines) stand behind the controls they surround.
        const QWidget* parent = control->parentWidget();
        for (const QWidget* other : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (other != control && other->isVisibleTo(parent) && !other->isWindow() &&
                !other->inherits("QGroupBox") && other->metaObject() != &QFrame::staticMetaObject &&
                other->geometry().intersects(control->geometry()))
                found.push_back(name + " overlaps " + other->metaObject()->className());
    };
    const auto shown = [window](const QWidget* control) { return control->isVisibleTo(window); };
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!shown(label) || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        if (label->wordWrap())
            report(label, label->text(), label->heightForWidth(label->width()), label->height());
        else
            report(label, label->text(), label->minimumSizeHint().width(), label->width());
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!shown(button) || button->text().isEmpty())
            continue;
        if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
            report(button, button->text(), button->sizeHint().width(), button->width());
        } else if (qobject_cast<const QPushButton*>(button)) {
            // The text and the button's own margins and frame (the style's
            // smallest button width is not a need of the text).
            QString text = button->text();
            text.remove(QLatin1Char('&'));
            QStyleOptionButton option;
            option.initFrom(button);
            const int frame = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                              2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            report(button, button->text(), button->fontMetrics().horizontalAdvance(text) + frame + icon,
                   button->width());
        }
    }
    // The title bar: the title beside the window's icon and its three buttons.
    if (window->isWindow() && !window->windowTitle().isEmpty()) {
        const int needs = window->fontMetrics().horizontalAdvance(window->windowTitle()) + 112;
        if (needs > window->width())
            found.push_back("title '" + window->windowTitle().toStdString() + "': needs " +
                            std::to_string(needs) + ", has " + std::to_string(window->width()));
    }
    for (const QGroupBox* group : window->findChildren<QGroupBox*>()) {
        if (shown(group) && !group->title().isEmpty())
            report(group, group->title(), group->minimumSizeHint().width(), group->width());
    }
    return found;
}
