/*
 * Refills the hatch and text style combos, giving each style's item the style's table index as its
 * value and a preview as its image. Both fills note a selected by-code text, clear the combo, add
 * the items and look that text up again. The lookup compares whole item texts, including the two
 * spaces AddItem puts in front.
 */
#include "drawing/gui/StylePickers.h"

#include "core/StringTable.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/TextStyleTable.h"
#include "ui/controls/ComboBoxSuper.h"

#include <QImage>

#include <vector>

namespace {

constexpr int kNoStyleText = 63404;

// The selected text when its item stands for a code rather than a style.
QString CodeChoice(CComboBoxSuper* combo)
{
    const int item = combo->currentIndex();
    if (item < 0)
        return {};
    const int value = combo->GetItemValue(item);
    return value <= -1 && value >= -3 ? combo->currentText() : QString();
}

void AddItem(CComboBoxSuper* combo, const QString& text, int value, int image)
{
    combo->addItem(QStringLiteral("  ") + text);
    const int item = combo->count() - 1;
    combo->SetItemValue(item, value);
    combo->SetItemImage(item, image);
}

// Lists the named entries of a style table with one preview each.
template <class Table, class Preview>
void FillNamedStyles(CComboBoxSuper* combo, const Table& table, Preview preview)
{
    // Both passes skip the same invalid indices, which keeps images and items in step: valid
    // indices 0, 2 and 5 get images 0, 1 and 2.
    std::vector<QImage> images;
    for (int i = 0; i < table.GetCount(); ++i)
        if (table.IsValidIndex(i))
            images.push_back(preview(*table.GetAt(i)));
    combo->SetImageList(std::move(images));
    int image = 0;
    for (int i = 0; i < table.GetCount(); ++i)
        if (table.IsValidIndex(i))
            AddItem(combo, QString::fromStdString(table.GetAt(i)->name), i, image++);
}

} // namespace

void FillHatchStyleCombo(CComboBoxSuper* combo, const CHatchStyleLibrary& library, int color)
{
    if (!combo)
        return;
    const QString keep = CodeChoice(combo);
    combo->clear();
    AddItem(combo, QString::fromStdString(LoadString(kNoStyleText)), -1, -1);
    FillNamedStyles(combo, library,
                    [color](const CHatchStyle& style) { return style.DrawPreview(40, 40, 0, color, true); });
    // Qt selects the first item added to an empty combo, so -1 is set explicitly to leave nothing
    // selected when no code was kept.
    combo->setCurrentIndex(keep.isEmpty() ? -1 : combo->findText(keep));
}

void FillTextStyleCombo(CComboBoxSuper* combo, const CTextStyleTable& table)
{
    if (!combo)
        return;
    // Has to be read before clear() drops the items and their values.
    const QString keep = CodeChoice(combo);
    combo->clear();
    FillNamedStyles(combo, table, [](const CTextStyle& style) { return style.DrawPreview(40, 20, false); });
    combo->setCurrentIndex(keep.isEmpty() ? -1 : combo->findText(keep));
}
