/*
 * Fills the dialog's property grid for one group of selected elements. Build adds the general rows
 * first, then those of the group's kind, through small helpers that each create one type of row
 * under a property key. Values come from the group's template element, or from the group's totals
 * when it holds several elements. The group's flags, indexed by the same keys, steer the result:
 * "shown" gates many of the optional rows, and "same" chooses between the common value and the
 * varies text. Units and the varies text are fixed at construction and shared by the rows.
 */
#include "cad/gui/SelPropertiesRows.h"

#include "cad/SelPropertyValues.h"
#include "core/PointList.h"
#include "core/StringTable.h"
#include "drawing/annotation/DimensionData.h"
#include "drawing/element/Element.h"
#include "drawing/element/RichTextFrame.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/gui/LineweightCombo.h"
#include "drawing/gui/StylePickers.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/DimStyle.h"
#include "drawing/styles/DimStyleTable.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/ProgramStyles.h"
#include "drawing/styles/Symbol.h"
#include "drawing/styles/SymbolLibrary.h"
#include "drawing/styles/TextStyleTable.h"
#include "ui/NumericEdit.h"
#include "ui/controls/ComboBoxSuper.h"
#include "ui/list/PercentCombo.h"
#include "ui/proptree/KeyedPropertyTreeCtrl.h"
#include "ui/proptree/PropertyEditItem.h"
#include "ui/proptree/PropertyWidgetItems.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include <cmath>

namespace {

enum : int {
    IDS_DEFAULT = 63266,
    IDS_GENERAL = 63927,
    IDS_LAYER = 63930,
    IDS_COLOR = 63931,
    IDS_LINETYPE = 63934,
    IDS_LINEWEIGHT = 63935,
    IDS_LTSCALE = 63936,
    IDS_POINT_TYPE = 63937,
    IDS_POINT_SIZE_TYPE = 63938,
    IDS_RELATIVE = 63939,
    IDS_ABSOLUTE = 63940,
    IDS_POINT_SIZE = 63941,
    IDS_ROTATION = 63942,
    IDS_GEOMETRY = 63943,
    IDS_X_POSITION = 63944,
    IDS_Y_POSITION = 63945,
    IDS_TEXT_STYLE = 63960,
    IDS_MODIFY_STYLE = 63961,
    IDS_TESTO = 63963,
    IDS_HATCH_STYLE = 63965,
    IDS_SCALE = 63966,
    IDS_ANGLE = 63967,
    IDS_FILL_COLOR = 63968,
    IDS_TRANSPARENCY = 63969,
    IDS_RADIUS = 63970,
    IDS_DIAMETER = 63971,
    IDS_CIRCUMFERENCE = 63972,
    IDS_AREA = 63973,
    IDS_X_CENTER = 63974,
    IDS_Y_CENTER = 63975,
    IDS_RTF_ROTATION = 63981,
    IDS_MARGIN = 63982,
    IDS_SCALE_FACTOR = 63983,
    IDS_WHITE_BACKGROUND = 63984,
    IDS_MODIFY_TEXT = 63985,
    IDS_MODIFY_DIM_STYLE = 63987,
    IDS_DIM_STYLE = 63988,
    IDS_LENGTH = 63992,
    IDS_TOTAL_LENGTH = 63993,
    IDS_TOTAL_AREA = 63994,
    IDS_PERIMETER = 63995,
    IDS_MEASUREMENT = 63996,
    IDS_FORCED_TEXT = 63997,
    IDS_VERTICES = 63998,
    IDS_NUMBER = 63999,
    IDS_X = 64000,
    IDS_Y = 64001,
    IDS_COL_ANGLE = 64003,
    IDS_COL_LENGTH = 64004,
    IDS_ISLAND = 64005,
    IDS_AREA_SUFFIX = 64007,
    IDS_YES = 63189,
    IDS_NO = 63190,
};

constexpr double kPi = 3.14159265358979323846;
const QString kDegree = QString(QChar(0xB0));

// The values a row typed into takes: as the elements keep and show them,
// with the decimals the row shows (a length in the drawing's unit).
struct SRowRange {
    int key;
    double lowest;
    double highest;
    // One unit in the last decimal the row shows: 0.001 for the three decimals of the line type
    // scale, 0.01 for the two of an angle. The margin, a whole number, has 0 here.
    double smallest;
    // True makes Number give the field the drawing's length unit.
    bool length;
};
constexpr double kMostValue = 1e6;
// Each key that Number is called with for a typed row needs an entry here, or the row falls back
// to a plain edit without limits. The diameter's limits are twice the radius's, so both rows
// accept the same circles: a radius of 0.0001 to 1e6 is a diameter of 0.0002 to 2e6.
constexpr SRowRange kRowRanges[] = {
    {PROP_LTSCALE, 0.001, kMostValue, 0.001, false},
    {PROP_RADIUS, 0.0001, kMostValue, 0.0001, true},
    {PROP_DIAMETER, 0.0002, 2 * kMostValue, 0.0001, true},
    {PROP_POINT_SIZE, 0.0001, kMostValue, 0.0001, false},
    {PROP_POINT_ROTATION, 0.0, 360.0, 0.01, false},
    {PROP_HATCH_SCALE, 0.0001, kMostValue, 0.0001, false},
    {PROP_HATCH_ANGLE, -360.0, 360.0, 0.01, false},
    {PROP_RTF_ROTATION, -360.0, 360.0, 0.01, false},
    {PROP_RTF_MARGIN, 0.0, 100.0, 0.0, false},
    {PROP_RTF_SCALE, 0.0001, kMostValue, 0.0001, false},
};

// Null for a key without limits, which Number takes as the sign to make a plain edit row.
const SRowRange* RowRange(int key)
{
    for (const SRowRange& range : kRowRanges)
        if (range.key == key)
            return &range;
    return nullptr;
}

} // namespace

// Reads an entry's value from where the combo keeps it: CComboBoxSuper has item values of its own,
// a plain QComboBox uses its item data. A plain entry without data reads as 0, the same as an
// entry whose value is 0.
int ComboItemValue(QComboBox* combo, int index)
{
    if (auto* super = dynamic_cast<CComboBoxSuper*>(combo))
        return super->GetItemValue(index);
    return combo->itemData(index).toInt();
}

// Without a curve list the length unit is empty and the area unit is the bare suffix; otherwise
// the area unit is the length unit followed by that suffix.
CSelPropertiesDlg::Rows::Rows(CSelPropertiesDlg& dialog, CPropertyGroup& group)
    : m_dlg(dialog), m_group(group), m_grid(dialog.m_grid), m_varies(QString::fromStdString(VariesText())),
      m_one(group.count == 1)
{
    CDDKCurves* curves = dialog.m_model.GetCurves();
    m_lengthUnit = curves ? QString::fromStdString(curves->unitAbbreviation) : QString();
    m_areaUnit = m_lengthUnit + QString::fromStdString(LoadString(IDS_AREA_SUFFIX));
}

QString CSelPropertiesDlg::Rows::Label(int stringId) const
{
    return QString::fromStdString(LoadString(stringId));
}

QString CSelPropertiesDlg::Rows::WithUnit(int stringId, const QString& unit) const
{
    return Label(stringId) + QStringLiteral(" (") + unit + QStringLiteral(")");
}

CPropertyTreeItem* CSelPropertiesDlg::Rows::Category(int stringId)
{
    return m_grid->AddCategory(Label(stringId));
}

CPropertyTreeItem* CSelPropertiesDlg::Rows::Category(const QString& label)
{
    return m_grid->AddCategory(label);
}

// The item joins the grid before its editor is created, the order that the row helpers here keep,
// and texts or values are set only after that.
CPropertyEditItem* CSelPropertiesDlg::Rows::Edit(CPropertyTreeItem* cat, int key, const QString& label,
                                                 bool readOnly)
{
    auto* item = new CPropertyEditItem;
    m_grid->AddItem(item, cat, key, label.toUtf8().constData(), nullptr);
    item->Create(0);
    item->SetReadOnly(readOnly);
    return item;
}

// Read-only rows and keys without a range become plain edit rows, showing the varies text or the
// formatted value. The others get a numeric field that carries its own limits, unit and name, so
// that a refusal can be reported by the field itself.
CPropertyEditItem* CSelPropertiesDlg::Rows::Number(CPropertyTreeItem* cat, int key, const QString& label,
                                                   double value, int decimals, bool varies, bool readOnly)
{
    const SRowRange* range = readOnly ? nullptr : RowRange(key);
    if (!range) {
        CPropertyEditItem* item = Edit(cat, key, label, readOnly);
        if (varies)
            item->SetWindowText(m_varies);
        else
            item->SetValue(value, decimals);
        return item;
    }
    // A row typed into is a number field: what it refuses is said on OK
    // and Apply, by the row's label.
    CNumberEdit* field = nullptr;
    // Zero decimals means a whole number, as for the text margin. The cast cuts the fraction off
    // rather than rounding, so 2.9 would show as 2.
    if (decimals == 0) {
        auto* whole = new CIntEdit;
        whole->SetValue(int(value));
        field = whole;
    } else {
        auto* real = new CRealEdit;
        real->SetValue(value, decimals);
        field = real;
    }
    field->SetRange(range->lowest, range->highest);
    field->SetSmallest(range->smallest);
    if (range->length)
        field->SetUnitName(m_lengthUnit.toStdString());
    field->SetFieldName(label.trimmed());
    // The varies text is not a number, so it is also handed to the field as a word it knows.
    if (varies) {
        field->setText(m_varies);
        field->SetWords({m_varies});
    }
    // Keeps the text the row starts with. This has to come after the value and the varies text are
    // set, or the property would hold a text that the user never saw.
    field->setProperty(kShownTextProperty, field->text());
    auto* item = new CPropertyEditItem;
    m_grid->AddItem(item, cat, key, label.toUtf8().constData(), nullptr);
    item->CreateWith(field);
    return item;
}

CPropertyComboItem* CSelPropertiesDlg::Rows::Combo(CPropertyTreeItem* cat, int key, const QString& label)
{
    auto* item = new CPropertyComboItem;
    m_grid->AddItem(item, cat, key, label.toUtf8().constData(), nullptr);
    item->Create();
    item->SetDropDownHeight(250);
    return item;
}

CPropertyStyledComboItem* CSelPropertiesDlg::Rows::Styled(CPropertyTreeItem* cat, int key,
                                                          const QString& label, int imageWidth)
{
    auto* item = new CPropertyStyledComboItem;
    m_grid->AddItem(item, cat, key, label.toUtf8().constData(), nullptr);
    item->Create();
    item->SetDropDownHeight(250);
    CComboBoxSuper* combo = item->GetCombo();
    combo->SetItemHeight(m_dlg.m_comboItemHeight);
    combo->SetColumnCount(1);
    combo->SetColumnWidth(0, 100);
    (void)imageWidth;
    return item;
}

// When the group's elements differ, the value is ignored: a varies entry is appended with
// PROP_VARIES_VALUE as its marker and selected. Otherwise the first entry holding the value is
// selected. The combo must be filled before the call, since the search and the appended position
// both depend on its entries.
void CSelPropertiesDlg::Rows::Select(QComboBox* combo, int key, int value)
{
    if (!m_group.same[size_t(key)]) {
        combo->addItem(m_varies);
        if (auto* super = dynamic_cast<CComboBoxSuper*>(combo))
            super->SetItemValue(combo->count() - 1, PROP_VARIES_VALUE);
        else
            combo->setItemData(combo->count() - 1, PROP_VARIES_VALUE);
        combo->setCurrentIndex(combo->count() - 1);
        return;
    }
    int index = -1;
    // The values -1 and -2 stand for the first and second entry by position, whatever values those
    // entries hold, so lists that use them must begin with these two. A value of 5, in contrast,
    // is looked up among the entries' values.
    if (value == -1)
        index = 0;
    else if (value == -2)
        index = 1;
    else
        for (int i = 0; i < combo->count() && index < 0; ++i)
            if (ComboItemValue(combo, i) == value)
                index = i;
    // A value that no entry holds leaves -1, which clears the selection. The bound matters for -2
    // on a list of a single entry, where position 1 does not exist.
    combo->setCurrentIndex(index < combo->count() ? index : -1);
}

// Selects by name instead of value, for styles that elements refer to by name. Entries before
// firstNamed are left out of the search. A name of "?" is treated like a group whose elements
// differ.
void CSelPropertiesDlg::Rows::SelectNamed(QComboBox* combo, int key, const std::string& name, int firstNamed)
{
    if (!m_group.same[size_t(key)] || name == "?") {
        Select(combo, key, PROP_VARIES_VALUE);
        // Select appends the varies entry only when the group's elements differ. For a "?" that
        // the whole group shares, the entry has to be added here.
        if (m_group.same[size_t(key)]) {
            combo->addItem(m_varies);
            combo->setCurrentIndex(combo->count() - 1);
        }
        return;
    }
    std::vector<std::string> texts;
    for (int i = firstNamed; i < combo->count(); ++i)
        texts.push_back(combo->itemText(i).toStdString());
    // The search ran on a list that starts at firstNamed, so its result is shifted back. With
    // firstNamed 1 and the entries Default, A, B, the name B is found at 1 and selected at 2.
    const int found = FindNamedEntry(texts, name);
    combo->setCurrentIndex(found < 0 ? -1 : found + firstNamed);
}

void CSelPropertiesDlg::Rows::AddButton(CPropertyTreeItem* cat, int key, int textId, int command)
{
    auto* item = new CPropertyButtonItem;
    m_grid->AddItem(item, cat, key, "", nullptr);
    item->Create(command);
    item->GetButton()->setText(Label(textId));
    // The handler runs on a later click, so it captures the dialog and not this object, which need
    // not live that long. The command number comes back as its first argument and picks the dialog
    // method.
    CSelPropertiesDlg* dlg = &m_dlg;
    item->SetCommand(
        [dlg](quintptr w, qintptr) {
            if (w == ID_MODIFY_TEXT_STYLE)
                dlg->OnModifyTextStyle();
            else if (w == ID_MODIFY_RTF_TEXT)
                dlg->OnModifyRtfText();
        },
        quintptr(command), 0);
}

// Lists one element's vertices with four decimals, with optional columns for the direction and
// length of the segment arriving at each vertex. The table is filled completely before its height
// is worked out, because the height depends on the number of rows.
void CSelPropertiesDlg::Rows::AddVertexTable(CPropertyTreeItem* cat, CElement& element, bool angleColumn,
                                             bool lengthColumn)
{
    auto* item = new CPropertyListItem;
    m_grid->AddItem(item, cat, PROP_VERTICES, Label(IDS_VERTICES).toUtf8().constData(), nullptr);
    if (!item->Create(0))
        return;
    QTableWidget* table = item->GetTable();
    QStringList headers = {Label(IDS_NUMBER), Label(IDS_X) + " (" + m_lengthUnit + ")",
                           Label(IDS_Y) + " (" + m_lengthUnit + ")"};
    if (angleColumn)
        headers << Label(IDS_COL_ANGLE) + " (" + kDegree + ")";
    if (lengthColumn)
        headers << Label(IDS_COL_LENGTH) + " (" + m_lengthUnit + ")";
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    CPointList vertices;
    if (element.GetKind() == ELEM_LINE) {
        // A line's defining points are its ends; it has no polyline data.
        double x = 0.0, y = 0.0;
        for (int end = 0; end < 2; ++end)
            if (element.GetEndPoint(end, &x, &y))
                vertices.AddPoint(x, y, 1);
    } else {
        element.GetVertices(vertices);
    }
    int island = 0;
    int number = 0;
    // Points into the vertex list, which therefore must not change during the loop. Null marks the
    // first vertex of an outline, which has no arriving segment and shows 0.0000.
    const CPointListPoint* previous = nullptr;
    auto addRow = [table](const QStringList& cells) {
        const int row = table->rowCount();
        table->insertRow(row);
        for (int c = 0; c < int(cells.size()); ++c) {
            auto* cell = new QTableWidgetItem(cells[c]);
            cell->setTextAlignment(c == 0 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
            table->setItem(row, c, cell);
        }
    };
    for (const auto& vertex : vertices) {
        const CPointListPoint& p = *vertex;
        // A flag of 0 starts a new outline: a caption row with the island's number goes in first,
        // then the vertex numbers restart at 1 and no segment is measured across the gap. The ends
        // of a line are added with flag 1 and so get no caption.
        if (p.flag == 0) {
            addRow({QString::fromStdString(LoadString(IDS_ISLAND))
                        .replace(QStringLiteral("%i"), QString::number(++island))});
            number = 0;
            previous = nullptr;
        }
        QStringList cells = {QStringLiteral("%1 ").arg(++number), QString::asprintf("%.4f", p.x),
                             QString::asprintf("%.4f", p.y)};
        // Differences from the vertex before. From (0, 0) to (3, 4) they are 3 and 4, which gives
        // an angle of 53.1301 degrees and a length of 5.0000. Angles run from -180 to 180, as
        // atan2 returns them.
        const double dx = previous ? p.x - previous->x : 0.0;
        const double dy = previous ? p.y - previous->y : 0.0;
        if (angleColumn)
            cells << (previous ? QString::asprintf("%.4f", std::atan2(dy, dx) * 180.0 / kPi) : "0.0000");
        if (lengthColumn)
            cells << (previous ? QString::asprintf("%.4f", std::hypot(dx, dy)) : "0.0000");
        addRow(cells);
        previous = &p;
    }
    // Rows as tall as their text, and the row as tall as the header, a
    // scroll bar and the rows, within 100 pixels: the table is not shown
    // yet, so its own header height would be 0 and the rows would not fit.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->resizeColumnsToContents();
    const int scrollBar = table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    const int height = table->horizontalHeader()->sizeHint().height() + scrollBar + 2 * table->frameWidth() +
                       table->verticalHeader()->length();
    // With a header of 20, a scroll bar of 16, a frame of 1 and rows of 18 pixels, two rows give
    // 20 + 16 + 2 + 36 = 74. Five rows would give 128 and are cut to 100, leaving the rest to
    // scrolling.
    item->SetHeight(std::min(height, 100));
}

// A kind without a method of its own goes to Geometry, which adds nothing for codes it does not
// know, so such a group shows the general rows alone.
void CSelPropertiesDlg::Rows::Build()
{
    General();
    switch (m_group.code) {
    case ELEM_CIRCLE:
        Circle();
        break;
    case ELEM_POINT:
        Point();
        break;
    case ELEM_REGION:
        Region();
        break;
    case ELEM_TEXT:
        Text();
        break;
    case ELEM_METAFILE:
        Rtf();
        break;
    case ELEM_DIM_FIRST:
    case 22:
        Dimension();
        break;
    default:
        Geometry();
        break;
    }
    m_grid->ExpandAll();
    // Left until the group's rows are all in the grid and expanded, as it updates the finished
    // region rows. Without a hatch row it is not called.
    if (m_group.code == ELEM_REGION && m_group.shown[PROP_HATCH])
        m_dlg.UpdateRegionItems();
}

// Rows common to all kinds. A shown flag is not enough for layer, line type and line weight: each
// also needs the table or drawing that its list is filled from, and is left out without it.
void CSelPropertiesDlg::Rows::General()
{
    CElement& t = *m_group.templ;
    CPropertyTreeItem* cat = Category(IDS_GENERAL);
    CPropertyEditItem* id = Edit(cat, PROP_INFO, QStringLiteral("Id"), true);
    // An Id belongs to one element, so several elements show the varies text, and so does a single
    // one whose Id is not positive.
    id->SetWindowText(m_one && t.GetId() > 0 ? QString::number(t.GetId()) : m_varies);
    CCadDrawing* drawing = m_dlg.m_drawing;
    CDDKCurves* curves = m_dlg.m_model.GetCurves();
    if (m_group.shown[PROP_COLOR]) {
        CComboBoxSuper* combo = Styled(cat, PROP_COLOR, Label(IDS_COLOR), 20)->GetCombo();
        (drawing ? drawing->m_colors : GetDefaultPalette()).FillColorCombo(combo, 7, true);
        Select(combo, PROP_COLOR, t.GetColor());
    }
    if (m_group.shown[PROP_LAYER] && curves && curves->GetLayerTable()) {
        QComboBox* combo = Combo(cat, PROP_LAYER, Label(IDS_LAYER))->GetCombo();
        CLayerTable* layers = curves->GetLayerTable();
        // The entry's value is the layer's index in the table, the number that the element's layer
        // is matched against in Select.
        for (int i = 0; i < layers->GetCount(); ++i)
            combo->addItem(QString::fromStdString(layers->GetAt(i)->name), i);
        Select(combo, PROP_LAYER, t.GetLayer());
    }
    if (m_group.shown[PROP_LINETYPE] && curves && curves->GetLineTypeTable()) {
        CComboBoxSuper* combo = Styled(cat, PROP_LINETYPE, Label(IDS_LINETYPE), 75)->GetCombo();
        curves->GetLineTypeTable()->FillComboBox(combo, -3, 75);
        Select(combo, PROP_LINETYPE, t.GetLineType());
    }
    if (m_group.shown[PROP_LINEWEIGHT] && drawing) {
        CComboBoxSuper* combo = Styled(cat, PROP_LINEWEIGHT, Label(IDS_LINEWEIGHT), 75)->GetCombo();
        FillLineweightCombo(combo, drawing->m_lineWeights, false, 75, 20, 0, 0, 0);
        // The manager entry is a command and not a line weight an element can have. Going
        // backwards keeps the positions still to be visited valid: removing entry 5 moves only the
        // entries after it, which are already checked.
        for (int i = combo->count() - 1; i >= 0; --i)
            if (combo->GetItemValue(i) == LINEWEIGHT_MANAGER_ITEM)
                combo->removeItem(i);
        Select(combo, PROP_LINEWEIGHT, t.GetLineWeight());
    }
    if (m_group.shown[PROP_LTSCALE])
        Number(cat, PROP_LTSCALE, Label(IDS_LTSCALE), t.GetLineTypeScale(), 3, !m_group.same[PROP_LTSCALE],
               false);
}

// Read-only measurements, and for a single element its vertices. Other kinds leave before the
// category is made, so that no empty heading appears. Regions arrive here from Region, after their
// own rows.
void CSelPropertiesDlg::Rows::Geometry()
{
    const int code = m_group.code;
    if (code != ELEM_LINE && code != ELEM_ARC && code != ELEM_POLYLINE && code != ELEM_SPLINE &&
        code != ELEM_ELLIPSE && code != ELEM_ELLIPTICAL_ARC && code != ELEM_SMART_SHAPE &&
        code != ELEM_REGION)
        return;
    CElement& t = *m_group.templ;
    CPropertyTreeItem* cat = Category(IDS_GEOMETRY);
    auto length = [&](int id, double v) {
        Number(cat, PROP_INFO, WithUnit(id, m_lengthUnit), v, 4, false, true);
    };
    auto area = [&](int id, double v) {
        Number(cat, PROP_AREA, WithUnit(id, m_areaUnit), v, 4, false, true);
    };
    // Several elements show only sums, since a vertex table can list just one element. The area
    // sum is limited to the kinds tested here.
    if (!m_one) {
        length(IDS_TOTAL_LENGTH, m_group.totalLength);
        if (code == ELEM_POLYLINE || code == ELEM_ELLIPSE || code == ELEM_REGION)
            area(IDS_TOTAL_AREA, m_group.totalArea);
        else if (code == ELEM_SMART_SHAPE)
            area(IDS_AREA, m_group.totalArea);
        return;
    }
    // Decides the label and the area row for a polyline: closed it has a perimeter and an area,
    // open only a length. The kinds in the default case keep the length label and add an area when
    // closed.
    const bool closed = t.IsClosed();
    switch (code) {
    case ELEM_LINE:
        length(IDS_LENGTH, m_group.firstLength);
        AddVertexTable(cat, t, true, true);
        break;
    case ELEM_POLYLINE:
        if (closed) {
            length(IDS_PERIMETER, m_group.firstLength);
            area(IDS_AREA, m_group.firstArea);
        } else {
            length(IDS_LENGTH, m_group.firstLength);
        }
        AddVertexTable(cat, t, true, true);
        break;
    case ELEM_ELLIPSE:
    case ELEM_SMART_SHAPE:
    case ELEM_REGION:
        length(IDS_PERIMETER, m_group.firstLength);
        area(IDS_AREA, m_group.firstArea);
        AddVertexTable(cat, t, false, false);
        break;
    default:
        length(IDS_LENGTH, m_group.firstLength);
        if (closed)
            area(IDS_AREA, m_group.firstArea);
        AddVertexTable(cat, t, false, false);
        break;
    }
}

// Several circles show an editable radius with the total length and area. A single circle also
// gets its diameter, circumference and centre, all worked out from the group's radius.
void CSelPropertiesDlg::Rows::Circle()
{
    CElement& t = *m_group.templ;
    CPropertyTreeItem* cat = Category(IDS_GEOMETRY);
    const double r = m_group.radius;
    if (m_group.shown[PROP_RADIUS])
        Number(cat, PROP_RADIUS, WithUnit(IDS_RADIUS, m_lengthUnit), r, 4, !m_group.same[PROP_RADIUS], false);
    if (!m_one) {
        Number(cat, PROP_INFO, WithUnit(IDS_TOTAL_LENGTH, m_lengthUnit), m_group.totalLength, 4, false, true);
        Number(cat, PROP_AREA, WithUnit(IDS_AREA, m_areaUnit), m_group.totalArea, 4, false, true);
        return;
    }
    Number(cat, PROP_DIAMETER, WithUnit(IDS_DIAMETER, m_lengthUnit), 2.0 * r, 4, false, false);
    // The diameter row exists only for a single circle, so its flag is set here, where the row is
    // made, for code that goes by the shown flags.
    m_group.shown[PROP_DIAMETER] = 1;
    // A radius of 3 gives a diameter of 6.0000, a circumference of 18.8496 and an area of 28.2743.
    // Only the radius and the diameter can be typed into.
    Number(cat, PROP_CIRCUMFERENCE, WithUnit(IDS_CIRCUMFERENCE, m_lengthUnit), 2.0 * kPi * r, 4, false, true);
    Number(cat, PROP_AREA, WithUnit(IDS_AREA, m_areaUnit), kPi * r * r, 4, false, true);
    double x = 0.0, y = 0.0;
    GetCircleCentre(t, &x, &y);
    Number(cat, PROP_POS_X, WithUnit(IDS_X_CENTER, m_lengthUnit), x, 4, false, true);
    Number(cat, PROP_POS_Y, WithUnit(IDS_Y_CENTER, m_lengthUnit), y, 4, false, true);
}

void CSelPropertiesDlg::Rows::Point()
{
    CElement& t = *m_group.templ;
    const CPointValues v = GetPointValues(t);
    CPropertyTreeItem* cat = Category(QString::fromStdString(GetSelGroupCaption(m_group.code)));
    if (m_group.shown[PROP_POINT_TYPE]) {
        CComboBoxSuper* combo = Styled(cat, PROP_POINT_TYPE, Label(IDS_POINT_TYPE), 32)->GetCombo();
        const CSymbolLibrary& symbols = GetProgramStyles().symbols;
        std::vector<QImage> images;
        // One image per symbol in library order, so that a symbol's index in the loop below is
        // also its image index.
        for (const auto& symbol : symbols)
            images.push_back(symbol->RenderThumbnail(32, 32, 4));
        combo->SetImageList(std::move(images));
        combo->addItem(Label(IDS_DEFAULT));
        combo->SetItemValue(0, 0);
        // Symbol entries all carry the value 1 and "Default" carries 0, so the value tells only
        // whether a symbol is used. Which one it is follows from the entry's text, and the
        // selection below goes by name for that reason.
        for (size_t i = 0; i < symbols.size(); ++i) {
            combo->addItem(QString::fromStdString(symbols[i]->name));
            combo->SetItemValue(combo->count() - 1, 1);
            combo->SetItemImage(combo->count() - 1, int(i));
        }
        if (!m_group.same[PROP_POINT_TYPE]) {
            Select(combo, PROP_POINT_TYPE, PROP_VARIES_VALUE);
        } else if (v.style != 0) {
            // The symbol's own entry, else "Default".
            std::vector<std::string> texts;
            for (int i = 1; i < combo->count(); ++i)
                texts.push_back(combo->itemText(i).toStdString());
            const int found = FindNamedEntry(texts, v.symbol);
            combo->setCurrentIndex(found < 0 ? 0 : found + 1);
        } else {
            combo->setCurrentIndex(0);
        }
    }
    QComboBox* mode = Combo(cat, PROP_POINT_SIZE_MODE, Label(IDS_POINT_SIZE_TYPE))->GetCombo();
    mode->addItem(Label(IDS_RELATIVE), 0);
    mode->addItem(Label(IDS_ABSOLUTE), 1);
    Select(mode, PROP_POINT_SIZE_MODE, v.sizeMode);
    Number(cat, PROP_POINT_SIZE, Label(IDS_POINT_SIZE), v.size, 4, !m_group.same[PROP_POINT_SIZE], false);
    // The element keeps radians and the row shows degrees: a quarter turn, pi / 2, appears as
    // 90.00.
    Number(cat, PROP_POINT_ROTATION, Label(IDS_ROTATION) + " (" + kDegree + ")", v.rotation * 180.0 / kPi, 2,
           !m_group.same[PROP_POINT_ROTATION], false);
    if (m_one) {
        CPropertyTreeItem* geometry = Category(IDS_GEOMETRY);
        double x = 0.0, y = 0.0;
        GetCircleCentre(t, &x, &y);
        Number(geometry, PROP_POS_X, WithUnit(IDS_X_POSITION, m_lengthUnit), x, 4, false, true);
        Number(geometry, PROP_POS_Y, WithUnit(IDS_Y_POSITION, m_lengthUnit), y, 4, false, true);
    }
}

// Hatch, fill and transparency rows, followed by the geometry. The combos are matched against the
// template directly, and Select is called only to append and select the varies entry when the
// elements differ.
void CSelPropertiesDlg::Rows::Region()
{
    CElement& t = *m_group.templ;
    CDDKCurves* curves = m_dlg.m_model.GetCurves();
    CPropertyTreeItem* cat = Category(QString::fromStdString(GetSelGroupCaption(m_group.code)));
    if (m_group.shown[PROP_HATCH] && curves && curves->GetHatchStyles()) {
        CComboBoxSuper* combo = Styled(cat, PROP_HATCH, Label(IDS_HATCH_STYLE), 40)->GetCombo();
        FillHatchStyleCombo(combo, *curves->GetHatchStyles(), 0);
        // An exact match by value, where Select would read -1 and -2 as the first two positions. A
        // hatch missing from the list leaves nothing selected.
        int index = -1;
        for (int i = 0; i < combo->count() && index < 0; ++i)
            if (combo->GetItemValue(i) == t.GetRegionHatch())
                index = i;
        if (m_group.same[PROP_HATCH])
            combo->setCurrentIndex(index);
        else
            Select(combo, PROP_HATCH, PROP_VARIES_VALUE);
    }
    Number(cat, PROP_HATCH_SCALE, Label(IDS_SCALE), t.GetRegionHatchScale(), 4,
           !m_group.same[PROP_HATCH_SCALE], false);
    Number(cat, PROP_HATCH_ANGLE, Label(IDS_ANGLE) + " (" + kDegree + ")",
           t.GetRegionHatchAngle() * 180.0 / kPi, 2, !m_group.same[PROP_HATCH_ANGLE], false);
    CComboBoxSuper* fill = Styled(cat, PROP_FILL_COLOR, Label(IDS_FILL_COLOR), 20)->GetCombo();
    (m_dlg.m_drawing ? m_dlg.m_drawing->m_colors : GetDefaultPalette()).FillRegionColorCombo(fill, true);
    int index = -1;
    for (int i = 0; i < fill->count() && index < 0; ++i)
        if (fill->GetItemValue(i) == GetRegionFillColorIndex(t))
            index = i;
    if (m_group.same[PROP_FILL_COLOR])
        fill->setCurrentIndex(index);
    else
        Select(fill, PROP_FILL_COLOR, PROP_VARIES_VALUE);
    QComboBox* percent = Combo(cat, PROP_TRANSPARENCY, Label(IDS_TRANSPARENCY))->GetCombo();
    FillPercentCombo(percent);
    // Gives each entry its number as data by cutting the last character off its text: "25%"
    // becomes 25. The lookup below needs this, as it searches by number and not by text.
    for (int i = 0; i < percent->count(); ++i)
        percent->setItemData(i, percent->itemText(i).chopped(1).toInt());
    // A transparency that has no entry of its own is not rounded to a neighbour: findData returns
    // -1 and the combo stays without a selection.
    if (m_group.same[PROP_TRANSPARENCY])
        percent->setCurrentIndex(percent->findData(int(t.GetRegionTransparency())));
    else
        Select(percent, PROP_TRANSPARENCY, PROP_VARIES_VALUE);
    // Build calls Geometry itself only for kinds without their own method, so a region has to ask
    // for it here.
    Geometry();
}

void CSelPropertiesDlg::Rows::Text()
{
    CElement& t = *m_group.templ;
    CDDKCurves* curves = m_dlg.m_model.GetCurves();
    CPropertyTreeItem* cat = Category(QString::fromStdString(GetSelGroupCaption(m_group.code)));
    if (m_group.shown[PROP_TEXT]) {
        CPropertyEditItem* text = Edit(cat, PROP_TEXT, Label(IDS_TESTO), false);
        text->SetWindowText(m_group.same[PROP_TEXT] ? QString::fromStdString(t.GetText()) : m_varies);
    }
    if (m_group.shown[PROP_TEXT_STYLE] && curves && curves->GetTextStyleTable()) {
        CComboBoxSuper* combo = Styled(cat, PROP_TEXT_STYLE, Label(IDS_TEXT_STYLE), 20)->GetCombo();
        FillTextStyleCombo(combo, *curves->GetTextStyleTable());
        SelectNamed(combo, PROP_TEXT_STYLE, t.GetTextStyleName(), 0);
    }
    // The button opens one style for editing, so it is offered only when the group agrees on this
    // property.
    if (m_group.shown[PROP_TEXT_STYLE_SETTINGS] && m_group.same[PROP_TEXT_STYLE_SETTINGS])
        AddButton(cat, PROP_TEXT_STYLE_SETTINGS, IDS_MODIFY_STYLE, ID_MODIFY_TEXT_STYLE);
    // The table needs a single element that is itself of the text kind; the group's code alone
    // does not decide it.
    if (m_one && t.GetKind() == ELEM_TEXT)
        AddVertexTable(Category(IDS_GEOMETRY), t, false, false);
}

// An element without rich text data leaves only the general rows, since every value below is read
// from that data.
void CSelPropertiesDlg::Rows::Rtf()
{
    CElement& t = *m_group.templ;
    const CRichTextData* data = t.GetRichTextData();
    if (!data)
        return;
    CPropertyTreeItem* cat = Category(QString::fromStdString(GetSelGroupCaption(m_group.code)));
    Number(cat, PROP_RTF_ROTATION, Label(IDS_RTF_ROTATION) + " (" + kDegree + ")", data->angle * 180.0 / kPi,
           2, !m_group.same[PROP_RTF_ROTATION], false);
    Number(cat, PROP_RTF_MARGIN, Label(IDS_MARGIN), data->margin, 0, !m_group.same[PROP_RTF_MARGIN], false);
    Number(cat, PROP_RTF_SCALE, Label(IDS_SCALE_FACTOR), data->textScale, 4, !m_group.same[PROP_RTF_SCALE],
           false);
    QComboBox* background = Combo(cat, PROP_RTF_BACKGROUND, Label(IDS_WHITE_BACKGROUND))->GetCombo();
    // The position and the value run opposite ways: Yes is entry 0 with value 1, No is entry 1
    // with value 0. An opaque background therefore selects index 0.
    background->addItem(Label(IDS_YES), 1);
    background->addItem(Label(IDS_NO), 0);
    if (m_group.same[PROP_RTF_BACKGROUND])
        background->setCurrentIndex(data->opaque ? 0 : 1);
    else
        Select(background, PROP_RTF_BACKGROUND, PROP_VARIES_VALUE);
    // The text and the vertices belong to one element, so a group of several ends with the shared
    // settings.
    if (!m_one)
        return;
    AddButton(cat, PROP_RTF_CONTENT, IDS_MODIFY_TEXT, ID_MODIFY_RTF_TEXT);
    AddVertexTable(Category(IDS_GEOMETRY), t, false, false);
}

// The measurement and the forced text appear only for a single element in the ELEM_DIM_FIRST
// group. Code 22, which Build also sends here, gets just the style row.
void CSelPropertiesDlg::Rows::Dimension()
{
    CElement& t = *m_group.templ;
    CDDKCurves* curves = m_dlg.m_model.GetCurves();
    CPropertyTreeItem* cat = Category(QString::fromStdString(GetSelGroupCaption(m_group.code)));
    if (m_one && m_group.code == ELEM_DIM_FIRST) {
        int angular = 0;
        // The call also reports whether the measurement is an angle. Angles come in radians and
        // are turned into degrees, so pi / 4 shows as 45.0000, while a length is shown as it is.
        double measured = t.GetDimMeasurement(&angular);
        if (angular)
            measured *= 180.0 / kPi;
        Number(cat, PROP_MEASUREMENT, Label(IDS_MEASUREMENT), measured, 4, false, true);
        CPropertyEditItem* forced = Edit(cat, PROP_FORCED_TEXT, Label(IDS_FORCED_TEXT), false);
        // May be null, and then there is no override text to read, so the row shows the varies
        // text instead.
        const CDimensionData* data = GetDimensionPayload(t);
        forced->SetWindowText(
            m_group.same[PROP_FORCED_TEXT] && data ? QString::fromStdString(data->textOverride) : m_varies);
    }
    if (m_group.shown[PROP_DIM_STYLE] && curves && curves->GetDimStyleTable()) {
        QComboBox* combo = Combo(cat, PROP_DIM_STYLE, Label(IDS_DIM_STYLE))->GetCombo();
        const CDimStyleTable& table = *curves->GetDimStyleTable();
        table.FillCombo(combo);
        // The style is matched by its name from the first entry on, so the table's list must be
        // filled before this call.
        SelectNamed(combo, PROP_DIM_STYLE, GetDimStyleNameOf(t), 0);
    }
    // The dimension style and tolerance editors are not offered: the
    // buttons would do nothing.
    (void)IDS_MODIFY_DIM_STYLE;
}
