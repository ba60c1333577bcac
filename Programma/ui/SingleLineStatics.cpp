/*
 * Turns off word wrap on low labels; justified text also counts as left-aligned, as only the
 * centre and right flags are tested.
 */
#include "ui/SingleLineStatics.h"

#include <QLabel>

void AdjustSingleLineStatics(QWidget* dialog)
{
    for (QLabel* label : dialog->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        bool leftAligned = !(label->alignment() & (Qt::AlignHCenter | Qt::AlignRight));
        if (leftAligned && label->height() < 20)
            label->setWordWrap(false);
    }
}
