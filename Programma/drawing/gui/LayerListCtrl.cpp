/*
 * Lists the layers of a working table and edits them by cell clicks. A change to an ordinary layer
 * is made in the working table and in the drawing's layer of the same name; a switch changed on an
 * external layer goes to the externalLayerChanged callback instead. Rows are tied to layers by the
 * name in column 1, so names must be unique and a rename has to reach both tables. Fill rebuilds
 * images and rows together, because cells refer to images by position.
 */
#include "drawing/gui/LayerListCtrl.h"

#include "core/MessageService.h"
#include "core/StringTable.h"
#include "drawing/gui/LayerListImages.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/LineweightTable.h"
#include "ui/list/ColumnFit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QString Text(int id)
{
    return QString::fromStdString(LoadString(id));
}

QString OnOff(bool on)
{
    return on ? QStringLiteral("On") : QStringLiteral("Off");
}

// A layer name as stored: "*" and "|" become "-", blanks and "<>/\" become "_".
QString CleanLayerName(QString name)
{
    // Characters are replaced one for one, so the length stays the same: "A|B C" becomes "A-B_C".
    for (QChar& c : name) {
        if (c == '*' || c == '|')
            c = '-';
        else if (c == ' ' || c == '<' || c == '>' || c == '/' || c == '\\')
            c = '_';
    }
    return name;
}

} // namespace

CLayerListCtrl::CLayerListCtrl(QWidget* parent, int id) : CLayerCellList(parent, id) {}

void CLayerListCtrl::SetLayerTables(CLayerTable* working, CLayerTable* drawing)
{
    m_working = working;
    m_drawing = drawing;
}

void CLayerListCtrl::SetupColumns()
{
    // The order fixes the column numbers used below: 0 id and mark, 1 name, 2 to 7 switches, 8
    // colour, 9 line type, 10 line weight, 11 element count, 12 external file.
    SetColumns(QStringLiteral("%1,70;%2,90;On,30;Add,40;Lock,40;Select,50;Snap,40;%3,50;%4,90;%5,90;%6,90;"
                              "Num.El.,50;File,100")
                   .arg(Text(63852), Text(63861), Text(63276), Text(63270), Text(63275), Text(63271)));
}

void CLayerListCtrl::BuildImageList()
{
    QList<QIcon> icons;
    // Cells address icons by position, so this order is fixed: 4 row marks, 12 switch icons, 255
    // colours. With colours present, the icon for a null line type is at 4 + 12 + 255 = 271 and
    // line type i at 272 + i.
    for (int kind = 0; kind < 4; ++kind)
        icons << LayerRowIcon(kind);
    for (int column = 0; column < 6; ++column)
        icons << LayerSwitchIcon(column, false) << LayerSwitchIcon(column, true);
    if (m_colors)
        for (int c = 1; c <= 255; ++c)
            icons << LayerColorIcon(*m_colors, c);
    if (m_lineTypes) {
        icons << LayerLineTypeIcon(nullptr);
        for (int i = 0; i < m_lineTypes->GetCount(); ++i)
            icons << LayerLineTypeIcon(m_lineTypes->GetAt(i));
    }
    // The number of line types varies, so the start of the line weight icons is noted here for
    // Fill.
    m_nLineWeightImageBase = int(icons.size());
    if (m_lineWeights)
        for (int i = 0; i < m_lineWeights->GetCount(); ++i)
            icons << LayerLineWeightIcon(m_lineWeights->GetAt(i));
    SetImageList(icons);
}

void CLayerListCtrl::UpdateSwitchCells(int row, const CLayer& layer, bool external)
{
    // Select and Snap are asked through the layer's methods. OnCellClick flips the same answers,
    // so a click inverts what the cell shows.
    const bool values[6] = {layer.On != 0,        layer.Add != 0,      layer.Lock != 0,
                            layer.IsSelectable(), layer.IsSnappable(), layer.Print != 0};
    for (int i = 0; i < 6; ++i) {
        SetCellText(row, 2 + i, OnOff(values[i]));
        // The switch icons start at 4, so the fixed images for external layers are Add off at 4 +
        // 2 = 6, Lock on at 4 + 5 = 9 and Select off at 4 + 6 = 10. Only the icon is forced; the
        // text keeps the layer's own value.
        int image = IMAGE_SWITCHES + 2 * i + (values[i] ? 1 : 0);
        // An external layer cannot take elements, is locked and not selectable.
        if (external && i >= 1 && i <= 3)
            image = i == 1 ? 6 : i == 2 ? 9 : 10;
        SetCellImage(row, 2 + i, image);
    }
}

void CLayerListCtrl::UpdateRowMarks()
{
    // The current layer comes from the drawing's table and is matched by name, as the working
    // table holds separate layer objects.
    const CLayer* current = m_drawing ? m_drawing->GetCurrent() : nullptr;
    for (int row = 0; row < GetRowCount(); ++row) {
        const QString name = GetCellText(row, 1);
        const CLayer* layer = m_working ? m_working->FindLayer(name.toStdString()) : nullptr;
        if (!layer)
            continue;
        int image = IMAGE_LAYER;
        // Tested first, so an external layer never gets the current mark. A leading "X" in its
        // name picks between the two external icons.
        if (!layer->externalFile.empty())
            image = name.startsWith('X') ? IMAGE_EXTERNAL_X : IMAGE_EXTERNAL;
        else if (current && current->name == layer->name)
            image = IMAGE_CURRENT;
        SetCellImage(row, 0, image);
    }
}

void CLayerListCtrl::Fill(bool keepSelection)
{
    // Names are collected before the rows go, because row numbers may differ after the refill. A
    // name that no longer exists is dropped.
    QStringList selected;
    if (keepSelection)
        for (int row = 0; row < GetRowCount(); ++row)
            if (RowMatches(row, StateSelected))
                selected << GetCellText(row, 1);
    DeleteRows(StateAll);
    BuildImageList();
    if (!m_working)
        return;
    for (const auto& layer : *m_working) {
        // Empty slots and nameless layers get no row, so a row number is not a table index.
        if (!layer || layer->name.empty())
            continue;
        const bool external = !layer->externalFile.empty();
        const int row = InsertRow(GetRowCount(), QString::number(layer->id));
        SetItemUserData(row, quint32(layer->id));
        SetCellText(row, 1, QString::fromStdString(layer->name));
        UpdateSwitchCells(row, *layer, external);
        if (m_colors) {
            SetCellText(row, 8, QString::fromStdString(CColorTable::GetColorName(layer->color, false)));
            if (layer->color >= 1 && layer->color <= 255)
                SetCellImage(row, 8, IMAGE_COLORS - 1 + layer->color);
        }
        QString lineType;
        // The order matters: solid has its own text even for an external layer, and an external
        // layer shows its stored line type name instead of looking up the index. A valid index
        // adds the description, as in "Dash - _ _".
        if (layer->lineType == LINETYPE_SOLID)
            lineType = Text(63231);
        else if (external)
            lineType = QString::fromStdString(layer->lineTypeName);
        else if (m_lineTypes && m_lineTypes->IsValidIndex(layer->lineType))
            lineType = QString::fromStdString(m_lineTypes->GetName(layer->lineType) + " - " +
                                              m_lineTypes->GetAt(layer->lineType)->description);
        else if (m_lineTypes)
            lineType = QString::fromStdString(m_lineTypes->GetName(layer->lineType));
        SetCellText(row, 9, lineType);
        if (m_lineTypes)
            SetCellImage(row, 9, layer->lineType < 0 ? IMAGE_SOLID : IMAGE_LINETYPES + layer->lineType);
        if (m_lineWeights) {
            // A width that is not in the table leaves the cell without text or image.
            const int index = m_lineWeights->Find(layer->lineWeight);
            if (index >= 0) {
                SetCellText(row, 10, QString::fromStdString(m_lineWeights->GetName(index)));
                SetCellImage(row, 10, m_nLineWeightImageBase + index);
            }
        }
        SetCellText(row, 11, QString::number(layer->elementCount));
        SetCellText(row, 12, QString::fromStdString(layer->externalFile));
    }
    // Needs all rows in place, since it finds each layer by the name in its cell; the column fit
    // likewise needs the final texts.
    UpdateRowMarks();
    FitColumnsToTexts(this);
    for (const QString& name : selected)
        if (const int row = FindRowByName(name); row >= 0)
            SetRowState(row, StateSelected);
}

int CLayerListCtrl::FindRowByName(const QString& name) const
{
    // The comparison is case-sensitive and the first match wins; -1 means no such row.
    for (int row = 0; row < GetRowCount(); ++row)
        if (GetCellText(row, 1) == name)
            return row;
    return -1;
}

void CLayerListCtrl::Reselect(int row)
{
    clearSelection();
    SetRowState(row, StateSelected | StateFocused);
    scrollToItem(Row(row));
}

void CLayerListCtrl::OnCellClick(int row, int column)
{
    if (!m_working || row < 0 || row >= GetRowCount())
        return;
    // Kept as a copy, because Fill deletes the rows before the name is needed again.
    const QString name = GetCellText(row, 1);
    CLayer* layer = m_working->FindLayer(name.toStdString());
    if (!layer)
        return;
    const bool external = !layer->externalFile.empty();
    // An ordinary layer must also exist in the drawing, otherwise the click does nothing. Past the
    // next test, a null mirror therefore means an external layer.
    CLayer* mirror = external || !m_drawing ? nullptr : m_drawing->FindLayer(layer->name);
    if (!external && !mirror)
        return;
    // A switch toggled in the working layer, then mirrored or passed on.
    auto toggled = [&](auto set) {
        set(*layer);
        // The same setter runs on both layers. An external layer has no mirror, so the callback
        // passes its change on if one is set.
        if (mirror)
            set(*mirror);
        else if (externalLayerChanged)
            externalLayerChanged(*layer);
        UpdateSwitchCells(row, *layer, external);
        emit cellChanged(row, column);
    };
    switch (column) {
    case 0:
        if (external) {
            Beep();
            return;
        }
        // External layers are ruled out above, so mirror is set, and with it m_drawing. Each table
        // is searched separately, as the same layer may have different indices in the two.
        m_working->SetCurrent(m_working->Find(layer->name));
        m_drawing->SetCurrent(m_drawing->Find(mirror->name));
        // Making a layer current also switches it on in both tables.
        layer->On = mirror->On = 1;
        UpdateSwitchCells(row, *layer, external);
        // Goes over all the rows, since the layer that was current has to lose its mark as well.
        UpdateRowMarks();
        emit cellChanged(row, column);
        return;
    case 1:
        if (external)
            Beep();
        else
            BeginEdit(row, 1);
        return;
    case 2: {
        // The new value is worked out once from the working layer, so the mirror receives that
        // value even if the two differed before.
        const int32_t on = layer->On ? 0 : 1;
        toggled([on](CLayer& l) { l.On = on; });
        return;
    }
    case 3:
    case 4:
    case 5: {
        // Add, Lock and Select are fixed for an external layer; its On, Snap and Print can still
        // be toggled.
        if (external) {
            Beep();
            return;
        }
        if (column == 3) {
            const int32_t add = layer->Add ? 0 : 1;
            toggled([add](CLayer& l) { l.SetAdd(add); });
        } else if (column == 4) {
            const int32_t lock = layer->Lock ? 0 : 1;
            toggled([lock](CLayer& l) { l.SetLock(lock); });
        } else {
            const int32_t select = layer->IsSelectable() ? 0 : 1;
            toggled([select](CLayer& l) { l.SetSelect(select); });
        }
        return;
    }
    case 6: {
        const int32_t snap = layer->IsSnappable() ? 0 : 1;
        toggled([snap](CLayer& l) { l.SetSnap(snap); });
        return;
    }
    case 7: {
        const int32_t print = layer->Print ? 0 : 1;
        toggled([print](CLayer& l) { l.Print = print; });
        return;
    }
    case 8:
    case 9:
    case 10: {
        // An external layer stops here for all three columns, so the assignments below can use
        // mirror without a test.
        const bool disabled =
            external || (column == 9 && !m_bLineTypesEnabled) || (column == 10 && !m_bLineWeightsEnabled);
        if (disabled) {
            Beep();
            return;
        }
        int chosen = 0;
        if (column == 8) {
            if (!m_colors || !ChooseColor(layer->color, &chosen))
                return;
            layer->color = mirror->color = chosen;
        } else if (column == 9) {
            // The null test has to come first, as the chooser dereferences the table. Of the
            // negative values, only the solid code is accepted.
            if (!m_lineTypes || !ChooseLineType(layer->lineType, &chosen) ||
                (chosen < 0 && chosen != LINETYPE_SOLID))
                return;
            layer->lineType = mirror->lineType = int16_t(chosen);
            // The name is stored next to the index in both layers, so the two stay in step.
            layer->lineTypeName = mirror->lineTypeName = m_lineTypes->GetName(chosen);
        } else {
            if (!m_lineWeights || !ChooseLineWeight(layer->lineWeight, &chosen) || chosen < 0)
                return;
            layer->lineWeight = mirror->lineWeight = int16_t(chosen);
        }
        // The rebuild may move the layer to another row, so it is found again by name, selected
        // and scrolled into view, and cellChanged carries the new row.
        Fill(false);
        const int again = FindRowByName(name);
        if (again >= 0)
            Reselect(again);
        emit cellChanged(again, column);
        return;
    }
    default:
        return;
    }
}

bool CLayerListCtrl::EndEdit(bool commit)
{
    const int row = GetEditRow();
    const int column = GetEditColumn();
    if (row < 0 || column != 1 || !m_working)
        return CListCtrlEx::EndEdit(commit);
    const QString old = GetCellText(row, column);
    // Read before the editor closes; blanks around the name are dropped, so a name of blanks alone
    // counts as empty.
    const QString typed = GetInPlaceEdit()->text().trimmed();
    // The editor goes first: a message box must not find an edit still open.
    CloseEditCell();
    if (!commit)
        return false;
    if (typed.isEmpty()) {
        AfxMessageBox(63296, MB_ICONERROR);
        return false;
    }
    // Cleaned before the duplicate test, so that names which only collide once cleaned are caught:
    // "A B" becomes "A_B" and clashes with an existing "a_b".
    const QString name = CleanLayerName(typed);
    // The edited row is skipped, which allows a change of case alone, such as "wall" to "Wall".
    for (int other = 0; other < GetRowCount(); ++other) {
        if (other != row && GetCellText(other, 1).compare(name, Qt::CaseInsensitive) == 0) {
            AfxMessageBox(63297, MB_ICONERROR);
            return false;
        }
    }
    if (name == old)
        return false;
    SetCellText(row, column, name);
    emit cellChanged(row, column);
    const std::string oldName = old.toStdString(), newName = name.toStdString();
    // The layer is looked up by its old name, which the table still holds, and the index is
    // rebuilt once the new name is in place.
    if (CLayer* layer = m_working->FindLayer(oldName)) {
        layer->name = newName;
        m_working->RebuildIndex();
    }
    // The drawing's table may be null or lack the layer; then only the working table is renamed.
    if (CLayer* layer = m_drawing ? m_drawing->FindLayer(oldName) : nullptr) {
        layer->name = newName;
        m_drawing->RebuildIndex();
    }
    return true;
}

// Lets the user pick a line type in a modal dialog built on the spot. The list, buttons and layout
// belong to the dialog on the stack and go with it. The caller makes sure m_lineTypes is not null.
bool CLayerListCtrl::ChooseLineType(int initial, int* chosen)
{
    QDialog dialog(this);
    auto* list = new CListCtrlEx(&dialog);
    m_lineTypes->FillListCtrl(list, true, false, true);
    // User data is unsigned, so the cast restores negative codes: 4294967295 reads as -1 again.
    for (int row = 0; row < list->GetRowCount(); ++row)
        if (int(list->GetItemUserData(row)) == initial)
            list->SetRowState(row, StateSelected | StateFocused);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.setWindowTitle(Text(63275));
    // Cancel, and OK with no row selected, both give -1, so the method returns false and leaves
    // *chosen untouched.
    const int row = dialog.exec() == QDialog::Accepted ? list->FindNextRow(StateSelected) : -1;
    if (row < 0)
        return false;
    *chosen = int(list->GetItemUserData(row));
    return true;
}
