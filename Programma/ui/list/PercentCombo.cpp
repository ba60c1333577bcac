/*
 * Rebuilds a combo's percent entries while carrying the selection over by text rather than by
 * index.
 */
#include "ui/list/PercentCombo.h"

#include <QComboBox>

void FillPercentCombo(QComboBox* combo)
{
    if (!combo)
        return;
    // Read before clear(), which empties the combo and would lose the text.
    const QString selected = combo->currentIndex() >= 0 ? combo->currentText() : QString();
    combo->clear();
    for (int p = 0; p <= 85; p += 5)
        combo->addItem(QStringLiteral("%1%").arg(p), p);
    for (int p = 90; p <= 100; ++p)
        combo->addItem(QStringLiteral("%1%").arg(p), p);
    int found = -1;
    for (int i = 0; i < combo->count() && found < 0; ++i)
        if (combo->itemText(i).startsWith(selected, Qt::CaseInsensitive))
            found = i;
    combo->setCurrentIndex(found);
}
