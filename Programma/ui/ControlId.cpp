/*
 * Stores a control's id in a dynamic property of its widget and finds children by it. Since a
 * control without an id reads as IDC_STATIC, looking up IDC_STATIC finds the first such child.
 */
#include "ui/ControlId.h"

#include <QVariant>

namespace {
const char* const kCtrlIdProperty = "ctrlId";
}

void SetCtrlId(QWidget* control, int id)
{
    control->setProperty(kCtrlIdProperty, id);
}

int GetCtrlId(const QWidget* control)
{
    QVariant id = control->property(kCtrlIdProperty);
    return id.isValid() ? id.toInt() : IDC_STATIC;
}

QWidget* GetDlgItem(const QWidget* parent, int id)
{
    for (Qt::FindChildOption depth : {Qt::FindDirectChildrenOnly, Qt::FindChildrenRecursively}) {
        for (QWidget* child : parent->findChildren<QWidget*>(QString(), depth)) {
            if (GetCtrlId(child) == id)
                return child;
        }
    }
    return nullptr;
}
