/*
 * Fills colour combos from the palette and measures the width they need. Each item's value is a
 * colour number from 1 to 255 or a negative code, and its image is an index into the swatches
 * handed to the combo just before. The two filtered fills share one routine and differ in the test
 * for listed colours and in the items put first. SelectColorComboItem counts on those first items
 * keeping their places.
 */
#include "core/StringTable.h"
#include "drawing/styles/ColorTable.h"
#include "ui/controls/ComboBoxSuper.h"

#include <QImage>
#include <QStringList>

namespace {

enum : int { IDS_BYLAYER = 63385, IDS_BYBLOCK = 63386, IDS_BYBOUNDARY = 63387, IDS_MORE_COLORS = 63257 };

// The side of the colour swatches the items show.
constexpr int kComboSwatchSize = 20;

QString ItemText(const std::string& text)
{
    return QStringLiteral("  ") + QString::fromStdString(text);
}

void AddItem(CComboBoxSuper* combo, const QString& text, int value, int image)
{
    combo->addItem(text);
    const int item = combo->count() - 1;
    combo->SetItemValue(item, value);
    combo->SetItemImage(item, image);
}

// The text of a by-code item (-1, -2, -3) that is selected, else empty.
QString SelectedCodeText(CComboBoxSuper* combo)
{
    // The value -4 of the "more colours" item falls outside the range, so a refill does not select
    // that item again.
    const int item = combo->currentIndex();
    if (item < 0)
        return {};
    const int value = combo->GetItemValue(item);
    return value <= -1 && value >= -3 ? combo->currentText() : QString();
}

// Lists each colour that passes, with its swatch as the next image; the
// first items come before it.
template <class Listed, class Head>
void FillFiltered(const CColorTable& palette, CComboBoxSuper* combo, bool all, Listed listed, Head head)
{
    // The two vectors grow together, so position n is both a colour's place in the list and its
    // image index. With only colour 30 in use, colours 1 to 9 take images 0 to 8 and 30 takes
    // image 9.
    std::vector<int> colors;
    std::vector<QImage> images;
    for (int i = 1; i <= 255; ++i)
        if (all || i < 10 || listed(i)) {
            colors.push_back(i);
            images.push_back(palette.MakeSwatchBitmap(i, kComboSwatchSize, kComboSwatchSize, 3, true));
        }
    // Has to be read before clear() drops the items. A selected plain colour gives an empty text
    // here, so the refill ends with nothing selected.
    const QString keep = SelectedCodeText(combo);
    combo->clear();
    combo->SetImageList(std::move(images));
    head(colors);
    for (size_t n = 0; n < colors.size(); ++n)
        AddItem(combo, ItemText(CColorTable::GetColorName(colors[n], false)), colors[n], int(n));
    if (!all)
        AddItem(combo, ItemText(LoadString(IDS_MORE_COLORS)), -4, -1);
    combo->setCurrentIndex(keep.isEmpty() ? -1 : combo->findText(keep));
}

} // namespace

void CColorTable::FillColorCombo(CComboBoxSuper* combo, int layerColor, bool all) const
{
    if (!combo)
        return;
    FillFiltered(
        *this, combo, all, [this](int i) { return usedColors[size_t(i)] || usedFillColors[size_t(i)]; },
        [&](const std::vector<int>& colors) {
            // The layer colour's own swatch, when it is listed.
            int layerImage = -1;
            // Stays -1, no image, when the layer colour is not among the listed ones.
            for (size_t n = 0; n < colors.size(); ++n)
                if (colors[n] == layerColor)
                    layerImage = int(n);
            AddItem(combo, ItemText(LoadString(IDS_BYLAYER)), -1, layerImage);
            // Image 6 is colour 7: colours 1 to 9 are listed whatever the filter says, so the
            // first nine positions never shift.
            AddItem(combo, ItemText(LoadString(IDS_BYBLOCK)), -2, 6);
        });
}

void CColorTable::FillRegionColorCombo(CComboBoxSuper* combo, bool all) const
{
    if (!combo)
        return;
    FillFiltered(
        *this, combo, all, [this](int i) { return usedFillColors[size_t(i)] != 0; },
        [combo](const std::vector<int>&) { AddItem(combo, ItemText(LoadString(IDS_BYBOUNDARY)), -1, -1); });
}

void CColorTable::FillAllColorsCombo(CComboBoxSuper* combo) const
{
    if (!combo)
        return;
    combo->clear();
    std::vector<QImage> images;
    FillSwatchImageList(images);
    combo->SetImageList(std::move(images));
    // count() is read before the item is added, so colour i gets image i - 1, counting from the
    // cleared combo.
    for (int i = 1; i <= 255; ++i)
        AddItem(combo, ItemText(GetColorName(i, false)), i, combo->count());
}

int CColorTable::FitColorCombo(CComboBoxSuper* combo, bool region)
{
    if (!combo)
        return 0;
    // Measures all 255 names even if the combo lists fewer, so the width does not depend on which
    // colours are in use.
    QStringList texts{ItemText(LoadString(IDS_MORE_COLORS))};
    if (region)
        texts << ItemText(LoadString(IDS_BYBOUNDARY));
    else
        texts << ItemText(LoadString(IDS_BYLAYER)) << ItemText(LoadString(IDS_BYBLOCK));
    for (int i = 1; i <= 255; ++i)
        texts << ItemText(GetColorName(i, false));
    combo->SetColumnCount(1);
    return combo->FittingWidth(texts, kComboSwatchSize);
}
