/*
 * Drives the selection properties dialog without a user: elements are built in a drawing and
 * selected, the dialog is opened on them, and its rows are changed through the grid. A typed or
 * chosen value counts once OnItemCommitted runs, and reaches the elements on Apply or OK.
 * MessageRecorder supplies the answers to the questions asked on the way and keeps their texts.
 * The checks then compare rows, questions and elements.
 */
#include "common/MessageRecorder.h"

#include "cad/gui/SelPropertiesDlg.h"
#include "core/MessageService.h"
#include "drawing/element/Element.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineTypeTable.h"
#include "ui/controls/ComboBoxSuper.h"
#include "ui/proptree/KeyedPropertyTreeCtrl.h"
#include "ui/proptree/PropertyEditItem.h"
#include "ui/proptree/PropertyWidgetItems.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A drawing whose helper elements are already selected. The dialog works on the selection as it
// stands when constructed, so elements are added first. The pointers handed out belong to the
// drawing's curve list.
struct Drawing {
    Drawing() { drawing.Attach({}, nullptr); }
    CElement* Line(int color)
    {
        CElement* e = drawing.GetCurves()->AddNew();
        e->SetLine(0, 0, 10, 0);
        e->SetColor(int16_t(color));
        e->SetSelected(true, 0);
        return e;
    }
    // The centre is fixed at (1, 2), which is what the position rows show; the colour starts as 1
    // and a test may change it afterwards.
    CElement* Circle(double r)
    {
        CElement* e = drawing.GetCurves()->AddNew();
        e->SetCircle(1, 2, r);
        e->SetColor(1);
        e->SetSelected(true, 0);
        return e;
    }
    CCadDrawing drawing;
};

// Returns the texts as shown, leading blanks included, so callers that compare bare names have to
// trim them.
std::vector<std::string> Entries(const QComboBox* combo)
{
    std::vector<std::string> out;
    for (int i = 0; i < combo->count(); ++i)
        out.push_back(combo->itemText(i).toStdString());
    return out;
}

// Gives null both when the row is missing and when it is not an edit row, so a test asserts on it
// before use.
CPropertyEditItem* EditRow(CSelPropertiesDlg& dialog, int key)
{
    return dynamic_cast<CPropertyEditItem*>(dialog.GetGrid()->FindItem(key));
}

// Combo rows come in two item classes, styled and plain, each with its own GetCombo. Both are
// tried, and null means that the row is missing or holds no combo.
QComboBox* ComboRow(CSelPropertiesDlg& dialog, int key)
{
    CPropertyTreeItem* item = dialog.GetGrid()->FindItem(key);
    if (auto* styled = dynamic_cast<CPropertyStyledComboItem*>(item))
        return styled->GetCombo();
    if (auto* plain = dynamic_cast<CPropertyComboItem*>(item))
        return plain->GetCombo();
    return nullptr;
}

// The handler takes no index, so the combo has to be moved before it is called. The handler may
// ask about pending edits and move the combo back, so the index afterwards need not be the one
// given.
void ChooseKind(CSelPropertiesDlg& dialog, int index)
{
    dialog.GetKindCombo()->setCurrentIndex(index);
    dialog.OnSelChangeKind();
}

// Chooses the entry valued v in a combo row and commits it.
void Choose(CSelPropertiesDlg& dialog, int key, const QString& text)
{
    // Entries are matched by their visible text rather than by a value, and moving the combo is
    // followed by an explicit commit, which is what makes the dialog take the choice.
    QComboBox* combo = ComboRow(dialog, key);
    ASSERT_NE(combo, nullptr);
    // Colour items carry two leading blanks.
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).trimmed() == text)
            combo->setCurrentIndex(i);
    ASSERT_GE(combo->currentIndex(), 0) << text.toStdString();
    dialog.OnItemCommitted(dialog.GetGrid()->FindItem(key));
}

} // namespace

// The kind list starts with an entry for the whole selection, followed by one entry per kind with
// its count. Here index 0 is everything, 1 the two lines and 2 the circle.
TEST(SelPropertiesDlgTest, MixedSelectionListsKindsAndShowsEachKindsRows)
{
    Drawing d;
    d.Line(1);
    d.Circle(2.5)->SetColor(5);
    d.Line(1);
    CSelPropertiesDlg dialog(&d.drawing);
    EXPECT_EQ(Entries(dialog.GetKindCombo()),
              (std::vector<std::string>{"All selected objects (3)", "Line (2)", "Circle (1)"}));
    EXPECT_TRUE(dialog.GetKindCombo()->isEnabled());
    EXPECT_FALSE(dialog.GetApplyButton()->isEnabled());
    // All selected objects: the general rows only; the colours differ.
    EXPECT_EQ(dialog.GetGrid()->FindItem(PROP_RADIUS), nullptr);
    // The lines have colour 1 and the circle 5, so the shared colour row has no single value to
    // show.
    ASSERT_NE(ComboRow(dialog, PROP_COLOR), nullptr);
    EXPECT_EQ(ComboRow(dialog, PROP_COLOR)->currentText().toStdString(), "** VARIES **");

    ChooseKind(dialog, 2);
    ASSERT_NE(EditRow(dialog, PROP_RADIUS), nullptr);
    // For radius 2.5 the derived rows are 2 x 2.5 = 5, pi x 5 = 15.7080 and pi x 6.25 = 19.6350,
    // each shown with four decimals.
    EXPECT_EQ(EditRow(dialog, PROP_RADIUS)->GetWindowText().toStdString(), "2.5000");
    EXPECT_EQ(EditRow(dialog, PROP_DIAMETER)->GetWindowText().toStdString(), "5.0000");
    EXPECT_EQ(EditRow(dialog, PROP_CIRCUMFERENCE)->GetWindowText().toStdString(), "15.7080");
    EXPECT_EQ(EditRow(dialog, PROP_AREA)->GetWindowText().toStdString(), "19.6350");
    EXPECT_EQ(EditRow(dialog, PROP_POS_X)->GetWindowText().toStdString(), "1.0000");

    // The diameter row drives the others at once.
    EditRow(dialog, PROP_DIAMETER)->SetWindowText(QStringLiteral("10"));
    dialog.OnItemCommitted(dialog.GetGrid()->FindItem(PROP_DIAMETER));
    // A diameter of 10 gives radius 5, circumference 31.4159 and area 78.5398. These are row
    // values so far: Apply is enabled but has not been pressed.
    EXPECT_EQ(EditRow(dialog, PROP_RADIUS)->GetWindowText().toStdString(), "5.0000");
    EXPECT_EQ(EditRow(dialog, PROP_CIRCUMFERENCE)->GetWindowText().toStdString(), "31.4159");
    EXPECT_EQ(EditRow(dialog, PROP_AREA)->GetWindowText().toStdString(), "78.5398");
    EXPECT_TRUE(dialog.GetApplyButton()->isEnabled());
}

// Follows one colour edit through No on Apply, No on Cancel and finally Yes on Apply. The edit has
// to survive both refusals, since it is never chosen again before the last step.
TEST(SelPropertiesDlgTest, ApplyAsksThenWritesOnlyTheChangedRowAndCancelKeepsEdits)
{
    Drawing d;
    CElement* a = d.Line(1);
    CElement* b = d.Line(3);
    // The two lines now differ in line-type scale as well as in colour. Applying the colour must
    // leave the scales at 2 and 1, which shows that untouched rows are not written back.
    a->SetLineTypeScale(2.0f);
    CSelPropertiesDlg dialog(&d.drawing);
    int refreshed = 0;
    dialog.m_refreshView = [&] { ++refreshed; };
    // With a single kind selected there is no entry for the whole selection, so the list has one
    // item and nothing to switch to.
    ASSERT_EQ(dialog.GetKindCombo()->count(), 1);
    EXPECT_FALSE(dialog.GetKindCombo()->isEnabled());

    Choose(dialog, PROP_COLOR, QStringLiteral("Blue"));
    EXPECT_TRUE(dialog.GetApplyButton()->isEnabled());
    MessageRecorder messages;
    messages.answers = {IDNO};
    dialog.OnApply();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Apply modifications to objects type 'Line'");
    // Answering No leaves the elements alone: the first line still has its old colour.
    EXPECT_EQ(a->GetColor(), 1);

    // Cancel with a pending edit asks; No keeps the dialog open.
    messages.answers = {IDNO};
    dialog.reject();
    EXPECT_EQ(messages.messages.back().text, "Cancel modifications for type 'Line'");
    EXPECT_EQ(dialog.result(), 0);

    messages.answers = {IDYES};
    dialog.OnApply();
    // The entry "Blue" is colour 5, and both lines receive it although they started as 1 and 3.
    EXPECT_EQ(a->GetColor(), 5);
    EXPECT_EQ(b->GetColor(), 5);
    EXPECT_FLOAT_EQ(a->GetLineTypeScale(), 2.0f);
    EXPECT_FLOAT_EQ(b->GetLineTypeScale(), 1.0f);
    // IsModified remembers that something was written, while the pending state and the Apply
    // button are reset. The view was refreshed once, for the Apply that was confirmed and not for
    // the refused one.
    EXPECT_TRUE(dialog.IsModified());
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(dialog.GetApplyButton()->isEnabled());
    EXPECT_FALSE(dialog.HasPendingChanges());
}

// A number typed over a row is refused on OK and Apply when the row cannot
// take it, by the row's label, with the text kept and the row open on it;
// what it takes reaches the elements.
TEST(SelPropertiesDlgTest, ATypedNumberIsTakenWithinTheRowsRangeOrRefusedByItsLabel)
{
    Drawing d;
    CElement* circle = d.Circle(2.5);
    CSelPropertiesDlg dialog(&d.drawing);
    CPropertyEditItem* radius = EditRow(dialog, PROP_RADIUS);
    ASSERT_NE(radius, nullptr);
    const std::string label = dialog.GetGrid()->FindItem(PROP_RADIUS)->GetLabel().toStdString();
    // The refusal text names the drawing's unit, so the expected text is built from the same value
    // instead of a fixed unit.
    const std::string unit = d.drawing.GetCurves()->unitAbbreviation;
    // The dialog must be shown, because a Qt widget reports itself visible only when its parents
    // are visible too.
    dialog.show();
    MessageRecorder messages;
    messages.answers = {IDYES};
    // The inputs cover a value that is positive but too small, a negative one, one beyond the
    // range of a double (about 1.8e308), a text that is no number and an empty field.
    const struct {
        const char* text;
        std::string refusal;
    } cases[] = {
        {"1e-9", "'1e-9' is below 0.0001 " + unit + ", the smallest value this field takes."},
        {"-6", "'-6' is below 0.0001 " + unit + ", the smallest value this field takes."},
        {"1e400", "'1e400' is too large a number."},
        {"abc", "'abc' is not a number. Numbers are written with a point, as in -12.5 or 2e-3."},
        {"", "A number is needed: the field is empty."},
    };
    for (const auto& c : cases) {
        // Cleared for each input, so that the count of one below proves the refusal was the sole
        // message: the question about applying must not follow it.
        messages.messages.clear();
        radius->SetWindowText(QString::fromLatin1(c.text));
        dialog.OnApply();
        ASSERT_EQ(messages.messages.size(), 1u) << c.text;
        EXPECT_EQ(messages.messages[0].text, label + ": " + c.refusal);
        EXPECT_EQ(radius->GetWindowText().toStdString(), c.text);
        EXPECT_TRUE(radius->IsActivated());
        EXPECT_TRUE(radius->GetEdit()->isVisible());
        // The stored radius is still 2.5 after the refusal, so nothing was written on the way.
        EXPECT_DOUBLE_EQ(GetCircleRadius(*circle), 2.5);
    }
    // Blanks around a number are accepted, and OK writes the value just as Apply does, without a
    // separate commit by the test.
    radius->SetWindowText(QStringLiteral("  7 "));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(GetCircleRadius(*circle), 7.0);
}

// What a row takes reaches the elements as typed: a rotation half a degree
// off, a diameter whose radius has more decimals than the rows show. The
// vertex table only shows vertices: its cells take no typing.
TEST(SelPropertiesDlgTest, ATypedNumberReachesTheElementsAsTyped)
{
    // The row takes degrees while the element stores radians, so 30.5 has to arrive as about
    // 0.5323. Rounding to whole degrees would give 30 or 31 instead.
    const double degree = 3.14159265358979323846 / 180.0;
    Drawing d;
    CElement* point = d.drawing.GetCurves()->AddNew();
    point->SetPoint(1, 2, 0, 0, 1.0, "", 30.0 * degree);
    point->SetSelected(true, 0);
    MessageRecorder messages;
    {
        CSelPropertiesDlg dialog(&d.drawing);
        CPropertyEditItem* rotation = EditRow(dialog, PROP_POINT_ROTATION);
        ASSERT_NE(rotation, nullptr);
        rotation->SetWindowText(QStringLiteral("30.5"));
        dialog.OnItemCommitted(rotation);
        messages.answers = {IDYES};
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(point->GetPointData()->angle, 30.5 * degree);
    }

    Drawing c;
    CElement* circle = c.Circle(2.5);
    CSelPropertiesDlg dialog(&c.drawing);
    CPropertyEditItem* radius = EditRow(dialog, PROP_RADIUS);
    CPropertyEditItem* diameter = EditRow(dialog, PROP_DIAMETER);
    ASSERT_NE(diameter, nullptr);
    // A fresh row shows four decimals, which would turn this into 2.5000. The typed text has to
    // stay as it is after the commit.
    radius->SetWindowText(QStringLiteral("2.50003"));
    dialog.OnItemCommitted(radius);
    EXPECT_EQ(radius->GetWindowText().toStdString(), "2.50003");
    // The radius belonging to this diameter is 5.00005, one decimal more than the rows show.
    // Taking the radius back from its four-decimal text would give a diameter of 10.0000 or
    // 10.0002, so the exact value has to be carried. Committed last, the diameter replaces the
    // radius typed before it.
    diameter->SetWindowText(QStringLiteral("10.0001"));
    dialog.OnItemCommitted(diameter);
    EXPECT_EQ(diameter->GetWindowText().toStdString(), "10.0001");
    messages.answers = {IDYES};
    dialog.OnApply();
    EXPECT_DOUBLE_EQ(2.0 * GetCircleRadius(*circle), 10.0001);

    Drawing l;
    l.Line(1);
    CSelPropertiesDlg lines(&l.drawing);
    auto* table = dynamic_cast<CPropertyListItem*>(lines.GetGrid()->FindItem(PROP_VERTICES));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetTable()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// With two kinds present the list is everything, Line, Circle, so the test edits index 1 and tries
// to leave for index 2.
TEST(SelPropertiesDlgTest, ChangingTheKindWithPendingEditsAsksAndNoKeepsTheEntry)
{
    Drawing d;
    d.Line(1);
    d.Circle(1);
    CSelPropertiesDlg dialog(&d.drawing);
    ChooseKind(dialog, 1);
    Choose(dialog, PROP_COLOR, QStringLiteral("Green"));
    MessageRecorder messages;
    messages.answers = {IDNO};
    ChooseKind(dialog, 2);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Cancel modifications for type 'Line'");
    // After No the list must return to the line entry, since the rows still belong to the lines
    // and hold the unsaved green.
    EXPECT_EQ(dialog.GetKindCombo()->currentIndex(), 1);
    EXPECT_EQ(ComboRow(dialog, PROP_COLOR)->currentText().trimmed().toStdString(), "Green");

    messages.answers = {IDYES};
    ChooseKind(dialog, 2);
    // Yes drops the edit and rebuilds the grid for the circle, which is why a radius row now
    // exists.
    EXPECT_NE(dialog.GetGrid()->FindItem(PROP_RADIUS), nullptr);
    // OK with nothing pending closes without a question.
    dialog.accept();
    // The two messages are the two attempts to change the kind; OK added none. Nothing was ever
    // written to an element, so the dialog does not count as modified.
    EXPECT_EQ(messages.messages.size(), 2u);
    EXPECT_FALSE(dialog.IsModified());
}

TEST(SelPropertiesDlgTest, AnEmptySelectionGivesAnEmptyDialogThatClosesQuietly)
{
    Drawing d;
    // The line is in the drawing but not selected, so the dialog must not pick it up.
    d.drawing.GetCurves()->AddNew()->SetLine(0, 0, 1, 1);
    CSelPropertiesDlg dialog(&d.drawing);
    EXPECT_EQ(dialog.GetKindCombo()->count(), 0);
    EXPECT_EQ(dialog.GetGrid()->FindItem(PROP_INFO), nullptr);
    MessageRecorder messages;
    dialog.reject();
    EXPECT_TRUE(messages.messages.empty());
}

// The same path is tried open, as (0,0), (10,0), (10,10), and closed by a last vertex back on the
// start. Being closed changes the length label to a perimeter and adds the area row.
TEST(SelPropertiesDlgTest, APolylineShowsItsLengthsAndAVertexTableWithAnglesAndLengths)
{
    for (bool closed : {false, true}) {
        Drawing d;
        CElement* e = d.drawing.GetCurves()->AddNew();
        e->MakePolyline(0, 0);
        e->AppendVertexBulge(10, 0, 0.0);
        e->AppendVertexBulge(10, 10, 0.0);
        if (closed)
            e->AppendVertexBulge(0, 0, 0.0);
        e->UpdateCurveBox();
        e->SetSelected(true, 0);
        d.drawing.GetCurves()->unitAbbreviation = "mm";
        CSelPropertiesDlg dialog(&d.drawing);
        auto* table = dynamic_cast<CPropertyListItem*>(dialog.GetGrid()->FindItem(PROP_VERTICES));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->GetTable()->columnCount(), 5);
        // Columns 3 and 4 hold the angle and length of the segment that ends at the row's vertex.
        // Row 1 ends the horizontal segment, at 0 degrees; row 2 ends the one from (10,0) to
        // (10,10), at 90 degrees with length 10.
        EXPECT_EQ(table->GetTable()->item(1, 3)->text().toStdString(), "0.0000");
        EXPECT_EQ(table->GetTable()->item(2, 3)->text().toStdString(), "90.0000");
        EXPECT_EQ(table->GetTable()->item(2, 4)->text().toStdString(), "10.0000");
        CPropertyTreeItem* length = dialog.GetGrid()->FindItem(PROP_INFO);
        ASSERT_NE(length, nullptr);
        EXPECT_EQ(length->GetLabel().toStdString(), closed ? "Perimeter (mm)" : "Length (mm)");
        CPropertyTreeItem* area = dialog.GetGrid()->FindItem(PROP_AREA);
        // An open path must have no area row at all, not an empty one.
        EXPECT_EQ(area != nullptr, closed);
        if (area) {
            EXPECT_EQ(area->GetLabel().toStdString(), "Area (mmsq.)");
        }
    }
}

// A line of a drawing whose line-type table came from a DXF (ByBlock, ByLayer
// and Continuous are entries there), in the dialog at its default size: its
// vertices show under the table's header, every label shows whole, and the
// line-type list holds each by-code entry once.
TEST(SelPropertiesDlgTest, ALineShowsItsVerticesWholeLabelsAndEachLineTypeOnce)
{
    Drawing d;
    CLineTypeTable* lineTypes = d.drawing.GetCurves()->GetLineTypeTable();
    // The table is emptied first so that the combo's contents depend on the four names added here
    // and not on a new drawing's defaults.
    lineTypes->RemoveAll();
    for (const char* name : {"ByBlock", "ByLayer", "Continuous", "DIVIDE2"})
        lineTypes->Add(CLineType(name));
    d.drawing.GetCurves()->unitAbbreviation = "mm";
    d.Line(1);
    CSelPropertiesDlg dialog(&d.drawing);
    dialog.show();
    // Visibility and geometry are measured below, so the window has to be on screen first; grab
    // then renders it, which brings the layout up to date.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.grab();

    QComboBox* lineType = ComboRow(dialog, PROP_LINETYPE);
    ASSERT_NE(lineType, nullptr);
    // Entries are compared without their leading blanks. The order matters too: the by-code
    // entries and the solid line come before the remaining names of the table.
    std::vector<std::string> entries;
    for (const std::string& entry : Entries(lineType))
        entries.push_back(QString::fromStdString(entry).trimmed().toStdString());
    EXPECT_EQ(entries,
              (std::vector<std::string>{"ByLayer", "ByBlock", "Solid line", "Continuous", "DIVIDE2"}));

    auto* vertices = dynamic_cast<CPropertyListItem*>(dialog.GetGrid()->FindItem(PROP_VERTICES));
    ASSERT_NE(vertices, nullptr);
    QTableWidget* table = vertices->GetTable();
    ASSERT_EQ(table->rowCount(), 2);
    ASSERT_TRUE(table->isVisible());
    // Each cell must lie wholly inside the table's viewport, so a row that could be reached by
    // scrolling alone fails. The height is printed to help when it does.
    for (int row = 0; row < 2; ++row)
        EXPECT_TRUE(table->viewport()->rect().contains(table->visualItemRect(table->item(row, 1))))
            << row << ": " << table->height() << " pixels tall";

    // The text width is measured with the tree's own font, and one pixel of slack is allowed for
    // rounding. Top-level items and items without a label are left out.
    const QFontMetrics metrics(CPropertyTreeCtrl::GetNormalFont());
    dialog.GetGrid()->EnumItems(nullptr, [&](CPropertyTreeCtrl*, CPropertyTreeItem* item) {
        if (!item->IsTopLevel() && !item->GetLabel().isEmpty()) {
            EXPECT_GE(item->GetLabelExtent().width(), metrics.horizontalAdvance(item->GetLabel()) - 1)
                << item->GetLabel().toStdString();
        }
        return true;
    });
}
