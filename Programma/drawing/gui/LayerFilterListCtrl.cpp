/*
 * Shows a category's filters as rows and writes cell clicks straight back into them. Each row's
 * user data holds the filter's index, through which FilterOfRow finds the object again. Switches,
 * colour, line weight and file type change at once in OnCellClick; ids and the name pattern are
 * stored later by EndEdit, and the two drop-down patterns when an item is chosen. Each of these
 * paths updates the cells and then emits cellChanged. The tables, lists and category have to be
 * set before Fill.
 */
#include "drawing/gui/LayerFilterListCtrl.h"

#include "core/MessageService.h"
#include "core/StringTable.h"
#include "drawing/files/LayerCategory.h"
#include "drawing/gui/LayerListImages.h"
#include "drawing/styles/ColorTable.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

QString Text(int id)
{
    return QString::fromStdString(LoadString(id));
}

// The switches of a filter in column order (4 to 9).
int32_t* Switch(CLayerFilter& f, int i)
{
    // Returns a pointer into the filter, so a caller can write through it. The index must be 0 to
    // 5.
    int32_t* switches[6] = {&f.on, &f.add, &f.lock, &f.select, &f.snap, &f.print};
    return switches[i];
}

QString SwitchText(int32_t value)
{
    // A switch has three states: negative is free and shows blank, 0 is off, anything above is on.
    return value < 0 ? QString() : value == 0 ? QStringLiteral("Off") : QStringLiteral("On");
}

QString FileTypeText(int32_t type)
{
    switch (type) {
    case 0:
        return Text(63841);
    case 1:
        return QStringLiteral("XRef");
    case 2:
        return QStringLiteral("MFile");
    default:
        return QString();
    }
}

QString IdText(int32_t id)
{
    return id > 0 ? QString::number(id) : QString();
}

} // namespace

CLayerFilterListCtrl::CLayerFilterListCtrl(QWidget* parent, int id) : CLayerCellList(parent, id) {}

void CLayerFilterListCtrl::SetHostLists(const QStringList& lineTypeNames, const QStringList& fileNames)
{
    m_lineTypeNames = lineTypeNames;
    m_fileNames = fileNames;
}

void CLayerFilterListCtrl::SetCategory(CLayerCategory* category)
{
    m_category = category;
}

void CLayerFilterListCtrl::SetupColumns()
{
    // The order fixes the column numbers used elsewhere: 0 row number, 1 and 2 ids, 3 name
    // pattern, 4 to 9 switches, 10 colour, 11 line type, 12 line weight, 13 file type, 14 file.
    SetColumns(QStringLiteral(" ,30;%1,55;%2,50;%3,150;On,30;Add,40;Lock,40;Select,50;Snap,40;%4,50;%5,90;%6,"
                              "90;%7,90;%8,70;%9,200")
                   .arg(Text(63859), Text(63860), Text(63861), Text(63276), Text(63270), Text(63275),
                        Text(63271), Text(63863), Text(63862)));
}

void CLayerFilterListCtrl::BuildImageList()
{
    // The order has to match the IMAGE_ constants: one row icon and six off/on pairs make 13
    // icons, so colour 1 lands on 13.
    QList<QIcon> icons;
    icons << LayerRowIcon(4);
    for (int column = 0; column < 6; ++column)
        icons << LayerSwitchIcon(column, false) << LayerSwitchIcon(column, true);
    if (m_colors)
        for (int c = 1; c <= 255; ++c)
            icons << LayerColorIcon(*m_colors, c);
    SetImageList(icons);
}

CLayerFilter* CLayerFilterListCtrl::FilterOfRow(int row) const
{
    if (!m_category || row < 0 || row >= GetRowCount())
        return nullptr;
    // The bounds check covers rows that outlive their filter, when the category has shrunk since
    // the last Fill.
    const quint32 index = GetItemUserData(row);
    return index < m_category->filters.size() ? m_category->filters[index].get() : nullptr;
}

void CLayerFilterListCtrl::ShowFilter(int row, const CLayerFilter& f)
{
    SetCellText(row, 1, IdText(f.idFrom));
    SetCellText(row, 2, IdText(f.idTo));
    SetCellText(row, 3, QString::fromStdString(f.namePattern));
    for (int i = 0; i < 6; ++i) {
        // The cast only lets Switch take the const filter; the value is read, not written.
        const int32_t value = *Switch(const_cast<CLayerFilter&>(f), i);
        SetCellText(row, 4 + i, SwitchText(value));
        // For the lock switch, i = 2, set to on: 1 + 2 * 2 + 1 = image 6. A free switch has no
        // image.
        SetCellImage(row, 4 + i, value < 0 ? -1 : IMAGE_SWITCHES + 2 * i + (value ? 1 : 0));
    }
    const bool colored = f.color >= 0;
    SetCellText(row, 10,
                colored ? QString::fromStdString(CColorTable::GetColorName(f.color, false)) : QString());
    // Colour 0 shows a name but no swatch, as the image list starts at colour 1.
    SetCellImage(row, 10, m_colors && f.color >= 1 && f.color <= 255 ? IMAGE_COLORS - 1 + f.color : -1);
    SetCellText(row, 11, QString::fromStdString(f.lineTypePattern));
    // The width is kept in hundredths of a millimetre: 25 shows as "0.25 mm".
    SetCellText(row, 12, f.lineWeight >= 0 ? QString::asprintf("%.2f mm", f.lineWeight / 100.0) : QString());
    SetCellText(row, 13, FileTypeText(f.fileType));
    SetCellText(row, 14, QString::fromStdString(f.filePattern));
}

void CLayerFilterListCtrl::Fill()
{
    // The selection is kept by row number, so after the refill the row at the same place is
    // selected, whichever filter it now shows.
    const int selected = FindNextRow(StateSelected);
    DeleteRows(StateAll);
    BuildImageList();
    if (!m_category)
        return;
    for (size_t i = 0; i < m_category->filters.size(); ++i) {
        const int row = InsertRow(GetRowCount(), QString::number(i + 1), IMAGE_FILTER);
        SetItemUserData(row, quint32(i));
        ShowFilter(row, *m_category->filters[i]);
    }
    if (selected >= 0 && selected < GetRowCount())
        SetRowState(selected, StateSelected);
}

void CLayerFilterListCtrl::OnCellClick(int row, int column)
{
    CLayerFilter* filter = FilterOfRow(row);
    if (!filter)
        return;
    int chosen = 0;
    switch (column) {
    // Nothing is stored yet; EndEdit writes the text and emits cellChanged.
    case 1:
    case 2:
    case 3:
        BeginEdit(row, column);
        return;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9: {
        // Free, off, on, free again.
        int32_t& value = *Switch(*filter, column - 4);
        value = value < 0 ? 0 : value == 0 ? 1 : -1;
        break;
    }
    case 10:
        // A set colour is freed without asking; the chooser opens only from the free state.
        if (filter->color >= 0) {
            filter->color = -1;
        } else {
            if (!m_colors || !ChooseColor(filter->color, &chosen))
                return;
            filter->color = chosen;
        }
        break;
    case 11:
        OpenDropDown(row, column, m_lineTypeNames, QString::fromStdString(filter->lineTypePattern));
        return;
    case 12:
        if (filter->lineWeight >= 0) {
            filter->lineWeight = -1;
        } else {
            // A negative choice is refused, because a negative width means free.
            if (!m_lineWeights || !ChooseLineWeight(filter->lineWeight, &chosen) || chosen < 0)
                return;
            filter->lineWeight = chosen;
        }
        break;
    case 13:
        // Cycles -1, 0, 1, 2 and back to -1, the blank state.
        filter->fileType = filter->fileType >= 2 ? -1 : filter->fileType + 1;
        break;
    case 14:
        OpenDropDown(row, column, m_fileNames, QString::fromStdString(filter->filePattern));
        return;
    default:
        return;
    }
    ShowFilter(row, *filter);
    emit cellChanged(row, column);
}

void CLayerFilterListCtrl::OpenDropDown(int row, int column, const QStringList& items, const QString& preset)
{
    // At most one drop-down exists. The QPointer turns null when its combo is destroyed, so this
    // delete is harmless after an earlier one has gone.
    delete m_dropDown;
    auto* combo = new QComboBox(viewport());
    combo->addItems(items);
    const int at = combo->findText(preset);
    // A pattern that is not among the offered items is put first, so the combo shows the present
    // value and the user can keep it.
    if (at >= 0) {
        combo->setCurrentIndex(at);
    } else {
        combo->insertItem(0, preset);
        combo->setCurrentIndex(0);
    }
    combo->setGeometry(visualRect(indexFromItem(Row(row), column)));
    m_dropDown = combo;
    connect(combo, &QComboBox::activated, this, [this, combo, row, column](int index) {
        // Looked up anew, since the filters may have changed while the list was open; if the
        // filter is gone, the combo just closes.
        CLayerFilter* filter = FilterOfRow(row);
        const std::string text = combo->itemText(index).toStdString();
        combo->hide();
        // The combo is still sending its signal here, so it must not be deleted on the spot.
        combo->deleteLater();
        if (!filter)
            return;
        (column == 11 ? filter->lineTypePattern : filter->filePattern) = text;
        SetCellText(row, column, QString::fromStdString(text));
        emit cellChanged(row, column);
    });
    combo->show();
    combo->setFocus(Qt::OtherFocusReason);
    combo->showPopup();
}

bool CLayerFilterListCtrl::EndEdit(bool commit)
{
    const int row = GetEditRow();
    const int column = GetEditColumn();
    CLayerFilter* filter = FilterOfRow(row);
    if (row < 0 || !filter || column < 1 || column > 3)
        return CListCtrlEx::EndEdit(commit);
    // The text is taken before the editor closes. Closing comes before the commit test, so a
    // cancelled edit is closed too.
    QString text = GetInPlaceEdit()->text();
    CloseEditCell();
    if (!commit || text == GetCellText(row, column))
        return false;
    if (column == 3) {
        filter->namePattern = text.toStdString();
    } else {
        // Text that is no number becomes 0, and IdText shows 0 as blank: "abc" clears the id, " 12
        // " stores 12.
        const int32_t value = text.trimmed().toInt();
        (column == 1 ? filter->idFrom : filter->idTo) = value;
        text = IdText(value);
    }
    SetCellText(row, column, text);
    emit cellChanged(row, column);
    return true;
}
