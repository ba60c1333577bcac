/*
 * Draws sample pictures of lineweights and fills the lineweight combo with them. The sample is a
 * real line element sent through the drawing canvas, so it follows the same drawing code as other
 * elements. The combo pairs each table entry with the picture of the same index, which relies on
 * the first five entries being the special ones.
 */
#include "drawing/gui/LineweightCombo.h"

#include "core/StringTable.h"
#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/render/PreviewImage.h"
#include "drawing/styles/LineweightTable.h"
#include "ui/controls/ComboBoxSuper.h"

#include <QPainter>
#include <QPixmap>

namespace {

enum : int { IDS_LINEWEIGHT_MANAGER = 63272, kSpecialCount = 5 };

} // namespace

QPixmap MakeLineweightBitmap(int lineweight, int cx, int cy)
{
    // Sizes below 1 are raised to 1 so that the image is never empty.
    QImage image = NewPreviewImage(std::max(cx, 1), std::max(cy, 1), false);
    CDDKCurves list;
    CElement* line = list.AddNew();
    line->SetLine(0.0, cy / 2.0, double(cx), cy / 2.0);
    line->SetLineWeight(int16_t(lineweight));
    line->SetLineType(-3);
    line->SetColor(7);
    CViewTransform view;
    // Drawing y grows upward and image y downward, hence the negative scale and the shift by the
    // full height.
    view.scaleX = 1.0;
    view.scaleY = -1.0;
    view.offsetY = double(cy);
    QPainter painter(&image);
    CDrawCanvas canvas;
    canvas.dc = &painter;
    canvas.view = &view;
    // One millimetre of lineweight is five pixels.
    canvas.unitScale = 5.0;
    canvas.BeginDraw();
    list.Draw(canvas);
    canvas.EndDraw();
    // The painter has to let go of the image before the image is converted.
    painter.end();
    return QPixmap::fromImage(image);
}

void FillLineweightCombo(CComboBoxSuper* combo, const CLineweightTable& table, bool valuesOnly, int cx,
                         int cy, short byLayerWeight, short byLinetypeWeight, short byColorWeight)
{
    if (!combo)
        return;
    std::vector<QImage> images;
    // These five stand in the order of the special table entries; the second and third are drawn
    // with weight 0.
    for (int weight : {int(byLayerWeight), 0, 0, int(byLinetypeWeight), int(byColorWeight)})
        images.push_back(MakeLineweightBitmap(weight, cx, cy).toImage());
    // Built even for valuesOnly, so that the image number stays equal to the table index: the
    // first item is then entry 5 with image 5.
    for (int i = kSpecialCount; i < table.GetCount(); ++i)
        images.push_back(MakeLineweightBitmap(table.GetAt(i), cx, cy).toImage());
    combo->SetImageList(std::move(images));

    QString remembered;
    const int current = combo->currentIndex();
    if (current >= 0) {
        const int value = combo->GetItemValue(current);
        if (value >= LINEWEIGHT_DEFAULT && value <= LINEWEIGHT_BYLAYER)
            remembered = combo->itemText(current);
    }
    combo->clear();
    for (int i = valuesOnly ? kSpecialCount : 0; i < table.GetCount(); ++i) {
        combo->addItem(QStringLiteral("  ") + QString::fromStdString(table.GetName(i)));
        const int item = combo->count() - 1;
        combo->SetItemValue(item, table.GetAt(i));
        combo->SetItemImage(item, i);
    }
    if (!valuesOnly) {
        combo->addItem(QStringLiteral("  ") + QString::fromStdString(LoadString(IDS_LINEWEIGHT_MANAGER)));
        // This value is a command and not a width, so whoever handles the selection must test for
        // it first.
        combo->SetItemValue(combo->count() - 1, LINEWEIGHT_MANAGER_ITEM);
    }
    // With valuesOnly a remembered by-code text is not found, and findText's -1 leaves nothing
    // selected.
    if (!remembered.isEmpty())
        combo->setCurrentIndex(combo->findText(remembered));
}
