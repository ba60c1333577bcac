/*
 * Refills a combo with the named dimension styles, each item carrying its table index.
 */
#include "drawing/styles/DimStyleTable.h"

#include <QComboBox>

void CDimStyleTable::FillCombo(QComboBox* combo) const
{
    if (!combo)
        return;
    QString remembered;
    const int selected = combo->currentIndex();
    if (selected >= 0) {
        // Only items with data -3 to -1 are remembered, by text; a selected table style is not
        // selected again after the refill.
        bool ok = false;
        const int data = combo->itemData(selected).toInt(&ok);
        if (ok && data >= -3 && data <= -1)
            remembered = combo->itemText(selected);
    }
    combo->clear();
    for (int i = 0; i < GetCount(); ++i)
        if (IsNamed(i))
            combo->addItem(QString::fromStdString(GetAt(i)->name), i);
    if (remembered.isEmpty())
        return;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(remembered)) {
            combo->setCurrentIndex(i);
            return;
        }
}
