/*
 * Fills three controls from the line-type data: the list of line types, the list of symbol
 * patterns in one line type, and the line-type combo. Each fill notes the selection, clears the
 * control, hands over the pictures, adds the rows and then selects again. Rows refer to pictures
 * by position, so pictures and rows must be made in the same order with the same entries left out.
 * The value kept with a row is an index into the table or the pattern vector, or a negative code
 * for a choice that is no table entry.
 */
#include "core/StringTable.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/Symbol.h"
#include "ui/controls/ComboBoxSuper.h"
#include "ui/list/ListCtrlEx.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <strings.h>

namespace {

constexpr int kSolidText = 63231;
constexpr int kByLayerText = 63385;
constexpr int kByBlockText = 63386;
constexpr int kPreviewColumnText = 63228;
constexpr int kDescriptionText = 63115;
constexpr int kSymbolColumnsText = 63183; // Symbol, Scale, Offset, Spacing, Angle, Align
constexpr int kYesText = 63189;
constexpr int kNoText = 63190;
constexpr double kDegreesPerRadian = 57.29577951308232;

// A default line type with only its name set; it supplies the preview wherever the solid line is
// shown.
CLineType SolidLineType()
{
    CLineType solid;
    solid.name = "continua";
    return solid;
}

QString Text(int id)
{
    return QString::fromStdString(LoadString(id));
}

// A DXF's line-type table holds BYLAYER and BYBLOCK as entries of their own;
// the combo's by-code items already stand for them.
bool NamesAByCodeItem(const std::string& name)
{
    return strcasecmp(name.c_str(), "ByLayer") == 0 || strcasecmp(name.c_str(), "ByBlock") == 0;
}

QString Number(double value)
{
    return QString::asprintf("%.4f", value);
}

// The remembered selection is a row number, not an entry. With 5 rows now present, a remembered
// row 2 is selected again, while 7 or -1 (none) falls back to the last row, 4. Without
// keepSelection the last row is always taken.
void SelectAfterFill(CListCtrlEx* list, bool keepSelection, int selected)
{
    if (list->GetRowCount() == 0)
        return;
    const int row =
        keepSelection && selected >= 0 && selected < list->GetRowCount() ? selected : list->GetRowCount() - 1;
    list->SetRowState(row, CListCtrlEx::StateSelected | CListCtrlEx::StateFocused);
}

} // namespace

void CLineTypeTable::FillListCtrl(CListCtrlEx* list, bool init, bool keepSelection, bool withSolid) const
{
    if (!list)
        return;
    if (init) {
        list->DeleteAllColumns();
        list->InsertColumn(0, Text(kPreviewColumnText), CListCtrlEx::LVCFMT_LEFT, 300);
        list->InsertColumn(1, Text(kDescriptionText), CListCtrlEx::LVCFMT_LEFT, 180);
        list->setIconSize(QSize(150, 16));
    }
    // Must be read before clear(), which drops the rows and their states.
    const int selected = list->FindNextRow(CListCtrlEx::StateSelected);
    list->clear();
    QList<QIcon> icons;
    // The solid preview takes image 0 even when withSolid is false, so the table's types start at
    // image 1 either way.
    icons << QIcon(QPixmap::fromImage(SolidLineType().DrawPreview(150, 16)));
    for (int i = 0; i < GetCount(); ++i)
        if (IsValidIndex(i))
            icons << QIcon(QPixmap::fromImage(GetAt(i)->DrawPreview(150, 16)));
    list->SetImageList(icons);
    if (withSolid) {
        const int row = list->InsertRow(0, Text(kSolidText), 0);
        list->SetCellText(row, 1, Text(kSolidText));
        // Stored unsigned as 4294967293; a reader has to cast it back to int to get -3.
        list->SetItemUserData(row, quint32(-3));
    }
    // The image number counts only valid entries, the item data keeps the table index. If index 1
    // of 0 to 2 is invalid, types 0 and 2 get images 1 and 2 but data 0 and 2.
    int image = 1;
    for (int i = 0; i < GetCount(); ++i) {
        if (!IsValidIndex(i))
            continue;
        const CLineType* type = GetAt(i);
        const int row = list->InsertRow(list->GetRowCount(), QString::fromStdString(type->name), image++);
        list->SetCellText(row, 1, QString::fromStdString(type->description));
        list->SetItemUserData(row, quint32(i));
    }
    SelectAfterFill(list, keepSelection, selected);
}

void CLineType::FillSymbolPatternList(CListCtrlEx* list, bool init, bool keepSelection) const
{
    if (!list)
        return;
    if (init) {
        list->DeleteAllColumns();
        static constexpr int kWidths[] = {120, 60, 60, 60, 60, 50};
        // The six headings are consecutive string ids, 63183 to 63188, so their order in the
        // string table must follow the column order.
        for (int column = 0; column < 6; ++column)
            list->InsertColumn(column, Text(kSymbolColumnsText + column),
                               column == 0 ? CListCtrlEx::LVCFMT_LEFT : CListCtrlEx::LVCFMT_RIGHT,
                               kWidths[column]);
        list->setIconSize(QSize(16, 16));
    }
    const int selected = list->FindNextRow(CListCtrlEx::StateSelected);
    list->clear();
    QList<QIcon> icons;
    // One picture per pattern with none skipped, so row, image and item data are all the same
    // index.
    for (const auto& pattern : symbols)
        icons << QIcon(QPixmap::fromImage(pattern->symbol->RenderThumbnail(16, 16, 1)));
    list->SetImageList(icons);
    for (size_t i = 0; i < symbols.size(); ++i) {
        const CSymbolPattern& pattern = *symbols[i];
        const int row = list->InsertRow(int(i), QString::fromStdString(pattern.symbol->name), int(i));
        list->SetCellText(row, 1, Number(pattern.scale));
        list->SetCellText(row, 2, Number(pattern.offset));
        list->SetCellText(row, 3, Number(pattern.spacing));
        // The angle is held in radians and shown in degrees: a quarter turn appears as 90.0000.
        list->SetCellText(row, 4, Number(pattern.angle * kDegreesPerRadian));
        list->SetCellText(row, 5, Text(pattern.align ? kYesText : kNoText));
        list->SetItemUserData(row, quint32(i));
    }
    SelectAfterFill(list, keepSelection, selected);
}

void CLineTypeTable::FillComboBox(CComboBoxSuper* combo, int currentIndex, int previewWidth) const
{
    if (!combo)
        return;
    const CLineType solid = SolidLineType();
    const QImage solidPreview = solid.DrawPreview(previewWidth, 20);
    std::vector<QImage> images;
    // ByLayer is pictured with the line type at currentIndex, or as a solid line when GetAt gives
    // null.
    const CLineType* current = GetAt(currentIndex);
    images.push_back(current ? current->DrawPreview(previewWidth, 20) : solidPreview);
    images.push_back(solidPreview);
    images.push_back(solidPreview);
    // Both loops below use this one test. If they differed, the pictures would slip against the
    // names.
    const auto listed = [this](int i) { return IsValidIndex(i) && !NamesAByCodeItem(GetAt(i)->name); };
    for (int i = 0; i < GetCount(); ++i)
        if (listed(i))
            images.push_back(GetAt(i)->DrawPreview(previewWidth, 20));

    QString keep;
    // Only the by-code items, -1 to -3, are remembered. After a choice of a table type the combo
    // ends with nothing selected.
    const int selectedValue = combo->currentIndex() >= 0 ? combo->GetItemValue(combo->currentIndex()) : 0;
    if (combo->currentIndex() >= 0 && selectedValue <= -1 && selectedValue >= -3)
        keep = combo->currentText();

    combo->clear();
    combo->SetImageList(std::move(images));
    const auto add = [combo](const QString& text, int value, int image) {
        combo->addItem(QStringLiteral("  ") + text);
        const int item = combo->count() - 1;
        combo->SetItemValue(item, value);
        combo->SetItemImage(item, image);
    };
    add(Text(kByLayerText), -1, 0);
    add(Text(kByBlockText), -2, 1);
    add(Text(kSolidText), -3, 2);
    int image = 3;
    for (int i = 0; i < GetCount(); ++i)
        if (listed(i))
            add(QString::fromStdString(GetAt(i)->name), i, image++);
    // The kept text already has the two leading blanks that add() puts before each name, so it
    // matches exactly.
    combo->setCurrentIndex(keep.isEmpty() ? -1 : combo->findText(keep));
}
