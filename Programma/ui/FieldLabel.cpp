#include "ui/FieldLabel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

QString CandidateText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
        return static_cast<const QAbstractButton*>(widget)->text();
    return {};
}

QRect RectIn(const QWidget* widget, const QWidget* window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// On the field's row: either middle lies within the other's height.
bool SameRow(const QRect& a, const QRect& b)
{
    return (a.center().y() >= b.top() && a.center().y() <= b.bottom()) ||
           (b.center().y() >= a.top() && b.center().y() <= a.bottom());
}

} // namespace

QString ControlTextAsName(const QString& text)
{
    QString name;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        name += text[i];
    }
    // A label's lines and the blanks that place its words are no part of the name.
    name = name.simplified();
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char('=')))
        name = name.chopped(1).trimmed();
    return name;
}

QString FieldLabelText(const QWidget* field)
{
    const QWidget* window = field->window();
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == field && !ControlTextAsName(label->text()).isEmpty())
            return ControlTextAsName(label->text());
    const QRect place = RectIn(field, window);
    // A field in a group box is named within the box.
    const QGroupBox* box = nullptr;
    for (const QWidget* parent = field->parentWidget(); parent && !box; parent = parent->parentWidget())
        box = qobject_cast<const QGroupBox*>(parent);
    // On the field's row the text that starts nearest before it; else the
    // nearest text just above it, over it.
    const QWidget* beside = nullptr;
    const QWidget* above = nullptr;
    QRect besideRect, aboveRect;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget == field || !widget->isVisibleTo(window) || (box && !box->isAncestorOf(widget)) ||
            ControlTextAsName(CandidateText(widget)).isEmpty())
            continue;
        const QRect rect = RectIn(widget, window);
        if (rect.left() < place.left() && SameRow(rect, place)) {
            if (!beside || rect.left() > besideRect.left()) {
                beside = widget;
                besideRect = rect;
            }
        } else if (rect.bottom() <= place.top() + 2 && rect.bottom() >= place.top() - 2 * place.height() &&
                   rect.left() < place.right() && rect.right() > place.left()) {
            if (!above || rect.bottom() > aboveRect.bottom()) {
                above = widget;
                aboveRect = rect;
            }
        }
    }
    if (beside || above)
        return ControlTextAsName(CandidateText(beside ? beside : above));
    return box ? ControlTextAsName(box->title()) : QString();
}
