#include "drawing/gui/LineTypePickers.h"

#include "core/StringTable.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineTypeTable.h"
#include "ui/controls/ComboBoxSuper.h"
#include "ui/list/ListCtrlEx.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace {

constexpr int kSolidText = 63231;
constexpr int kByLayerText = 63385;
constexpr int kByBlockText = 63386;
constexpr int kPreviewColumnText = 63228;
constexpr int kDescriptionText = 63115;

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

} // namespace

void FillLineTypeList(CListCtrlEx* list, const CLineTypeTable& table, bool init, bool keepSelection,
                      bool withSolid)
{
    if (!list)
        return;
    if (init) {
        list->DeleteAllColumns();
        list->InsertColumn(0, Text(kPreviewColumnText), CListCtrlEx::LVCFMT_LEFT, 300);
        list->InsertColumn(1, Text(kDescriptionText), CListCtrlEx::LVCFMT_LEFT, 180);
        list->setIconSize(QSize(150, 16));
    }
    const int selected = list->FindNextRow(CListCtrlEx::StateSelected);
    list->clear();
    QList<QIcon> icons;
    icons << QIcon(QPixmap::fromImage(SolidLineType().DrawPreview(150, 16)));
    for (int i = 0; i < table.GetCount(); ++i)
        if (table.IsValidIndex(i))
            icons << QIcon(QPixmap::fromImage(table.GetAt(i)->DrawPreview(150, 16)));
    list->SetImageList(icons);
    if (withSolid) {
        const int row = list->InsertRow(0, Text(kSolidText), 0);
        list->SetCellText(row, 1, Text(kSolidText));
        list->SetItemUserData(row, quint32(-3));
    }
    int image = 1;
    for (int i = 0; i < table.GetCount(); ++i) {
        if (!table.IsValidIndex(i))
            continue;
        const CLineType* type = table.GetAt(i);
        const int row = list->InsertRow(list->GetRowCount(), QString::fromStdString(type->name), image++);
        list->SetCellText(row, 1, QString::fromStdString(type->description));
        list->SetItemUserData(row, quint32(i));
    }
    if (list->GetRowCount() > 0) {
        const int row = keepSelection && selected >= 0 && selected < list->GetRowCount()
                            ? selected
                            : list->GetRowCount() - 1;
        list->SetRowState(row, CListCtrlEx::StateSelected | CListCtrlEx::StateFocused);
    }
}

void FillLineTypeCombo(CComboBoxSuper* combo, const CLineTypeTable& table, int currentIndex, int previewWidth)
{
    if (!combo)
        return;
    const CLineType solid = SolidLineType();
    const QImage solidPreview = solid.DrawPreview(previewWidth, 20);
    std::vector<QImage> images;
    const CLineType* current = table.GetAt(currentIndex);
    images.push_back(current ? current->DrawPreview(previewWidth, 20) : solidPreview);
    images.push_back(solidPreview);
    images.push_back(solidPreview);
    for (int i = 0; i < table.GetCount(); ++i)
        if (table.IsValidIndex(i))
            images.push_back(table.GetAt(i)->DrawPreview(previewWidth, 20));

    QString keep;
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
    for (int i = 0; i < table.GetCount(); ++i)
        if (table.IsValidIndex(i))
            add(QString::fromStdString(table.GetAt(i)->name), i, image++);
    combo->setCurrentIndex(keep.isEmpty() ? -1 : combo->findText(keep));
}
