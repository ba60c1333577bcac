/*
 * Clicks cells of the layer list and of the layer filter list and checks what reaches the data
 * behind them. Scripted subclasses replace the modal choosers, so a click runs straight through to
 * the stored field; one test lets the real lineweight dialog open. An own layer is changed in the
 * working table and the drawing's table together, an external one in the working table and through
 * a callback. A filter is edited in place in its category. Both lists need their host tables and
 * data, then the columns, then Fill, and must be shown before a cell can be clicked.
 */
#include "drawing/gui/LayerListCtrl.h"
#include "common/MessageRecorder.h"
#include "common/ModalCloser.h"
#include "drawing/files/LayerCategory.h"
#include "drawing/gui/LayerFilterListCtrl.h"
#include "drawing/gui/LineweightManagerDlg.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/LineweightTable.h"
#include "ui/ControlId.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// The choosers answer from the test; beeps are counted.
template <class Base> class Scripted : public Base
{
public:
    using Base::Base;
    // Colour 5 and line type 0 differ from a new layer's 7 and -3, so an accepted answer is
    // visible as a change.
    int colorAnswer = 5;
    int lineTypeAnswer = 0;
    int lineWeightAnswer = 35;
    bool cancel = false;
    int beeps = 0;
    // Counts cancelled choosers too; zero shows that a click was turned away before a chooser
    // opened.
    int asked = 0;

protected:
    bool ChooseColor(int, int* chosen) override { return Answer(colorAnswer, chosen); }
    bool ChooseLineWeight(int, int* chosen) override { return Answer(lineWeightAnswer, chosen); }
    void Beep() override { ++beeps; }
    bool Answer(int value, int* chosen)
    {
        ++asked;
        *chosen = value;
        // The answer is written even on a cancel, so a caller that ignored the result would store
        // it and fail the test.
        return !cancel;
    }
};

// Kept out of the template, which also wraps the filter list: an override there needs the same
// virtual in both bases.
class ScriptedLayerList : public Scripted<CLayerListCtrl>
{
public:
    using Scripted<CLayerListCtrl>::Scripted;

protected:
    bool ChooseLineType(int, int* chosen) override { return Answer(lineTypeAnswer, chosen); }
};

// Sends a real click to the middle of the cell, so hit testing is covered too. The row and column
// must be laid out: an empty rectangle fails here, but ASSERT leaves just this helper and the
// calling test runs on.
void ClickCell(CListCtrlEx& list, int row, int column)
{
    const QRect cell = list.visualRect(list.model()->index(row, column));
    ASSERT_FALSE(cell.isEmpty()) << row << "," << column;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

CLayer Layer(const std::string& name, const std::string& file = {})
{
    CLayer layer(name);
    layer.externalFile = file;
    return layer;
}

// A drawing's layers, the working copy the dialog edits, and the list over them.
struct LayerListFixture {
    CColorTable colors;
    CLineTypeTable lineTypes;
    CLineweightTable lineWeights;
    CLayerTable drawing;
    CLayerTable working;
    ScriptedLayerList list;
    std::vector<std::string> passedOn;

    LayerListFixture()
    {
        // Ends up at index 0, which is what lineType 0 refers to in the tests.
        CLineType dashed;
        dashed.name = "DASHED";
        dashed.description = "Dashed __ __";
        lineTypes.Add(dashed);
        drawing.Add(CLayer("Walls"), false);
        drawing.SetCurrent(0);
        // Copied before the external layers are added, so the drawing holds 0 and Walls while the
        // working table holds four layers.
        working.CopyFrom(drawing);
        working.Add(Layer("XPlan|Grid", "plan.mk1"), false);
        working.Add(Layer("Plan|Roof", "plan.mk1"), false);
        list.SetHostTables(&colors, &lineTypes, &lineWeights);
        list.SetLayerTables(&working, &drawing);
        list.externalLayerChanged = [this](const CLayer& layer) { passedOn.push_back(layer.name); };
        list.SetupColumns();
        list.Fill(false);
        list.resize(1400, 300);
        list.show();
    }
    int Row(const char* name) { return list.FindRowByName(QString::fromUtf8(name)); }
};

} // namespace

// Four rows come from Walls, the two external layers and layer 0, which the table holds without an
// Add here.
TEST(LayerListCtrl, FillShowsEveryNamedLayerWithItsMarks)
{
    LayerListFixture f;
    f.working.GetAt(f.working.Find("Walls"))->color = 3;
    f.working.GetAt(f.working.Find("Walls"))->lineType = 0;
    f.list.Fill(false);
    ASSERT_EQ(f.list.GetRowCount(), 4);
    const int walls = f.Row("Walls");
    EXPECT_EQ(f.list.GetCellText(walls, 9).toStdString(), "DASHED - Dashed __ __");
    EXPECT_EQ(f.list.GetCellImage(walls, 9), CLayerListCtrl::IMAGE_LINETYPES);
    // A swatch's image is 15 plus the colour, so colour 3 gives 18.
    EXPECT_EQ(f.list.GetCellImage(walls, 8), 15 + 3);
    EXPECT_EQ(f.list.GetCellText(f.Row("0"), 9).toStdString(), "Solid line");
    // Row marks: the drawing's current layer, external layers by their first letter.
    EXPECT_EQ(f.list.GetCellImage(f.Row("0"), 0), CLayerListCtrl::IMAGE_CURRENT);
    EXPECT_EQ(f.list.GetCellImage(walls, 0), CLayerListCtrl::IMAGE_LAYER);
    EXPECT_EQ(f.list.GetCellImage(f.Row("XPlan|Grid"), 0), CLayerListCtrl::IMAGE_EXTERNAL_X);
    EXPECT_EQ(f.list.GetCellImage(f.Row("Plan|Roof"), 0), CLayerListCtrl::IMAGE_EXTERNAL);
    // External layers show Add off, Lock on and Select off whatever they hold.
    EXPECT_EQ(f.list.GetCellImage(f.Row("Plan|Roof"), 3), 6);
    EXPECT_EQ(f.list.GetCellImage(f.Row("Plan|Roof"), 4), 9);
    EXPECT_EQ(f.list.GetCellImage(f.Row("Plan|Roof"), 5), 10);
    EXPECT_EQ(f.list.GetCellText(f.Row("Plan|Roof"), 12).toStdString(), "plan.mk1");
}

// Each column gets a new fixture for the own layer and another for the external one, so no earlier
// click can explain a result. The own layer must change in both tables with one signal. The
// external layer either beeps and stays as it was, or changes in the working table and is reported
// by name.
TEST(LayerListCtrl, ClicksActByColumnOnOwnAndExternalLayers)
{
    // What a click in each column does: the layer field it changes, whether
    // the drawing's layer follows, whether an external layer beeps instead.
    struct Case {
        int column;
        std::function<int(const CLayer&)> field;
        int expected;
        bool externalBeeps;
    };
    // For columns 2 to 7 the value is the toggled default: a set switch becomes 0, and Lock goes
    // from 0 to 1. Columns 8 to 10 get the scripted answers 5, 0 and 35.
    const Case cases[] = {
        {2, [](const CLayer& l) { return l.On; }, 0, false},
        {3, [](const CLayer& l) { return l.Add; }, 0, true},
        {4, [](const CLayer& l) { return l.Lock; }, 1, true},
        {5, [](const CLayer& l) { return l.Select; }, 0, true},
        {6, [](const CLayer& l) { return l.Snap; }, 0, false},
        {7, [](const CLayer& l) { return l.Print; }, 0, false},
        {8, [](const CLayer& l) { return l.color; }, 5, true},
        {9, [](const CLayer& l) { return int(l.lineType); }, 0, true},
        {10, [](const CLayer& l) { return int(l.lineWeight); }, 35, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        {
            LayerListFixture f;
            QSignalSpy changed(&f.list, &CLayerListCtrl::cellChanged);
            ClickCell(f.list, f.Row("Walls"), c.column);
            EXPECT_EQ(c.field(*f.working.FindLayer("Walls")), c.expected);
            EXPECT_EQ(c.field(*f.drawing.FindLayer("Walls")), c.expected);
            EXPECT_EQ(changed.count(), 1);
            EXPECT_EQ(f.list.beeps, 0);
        }
        {
            LayerListFixture f;
            QSignalSpy changed(&f.list, &CLayerListCtrl::cellChanged);
            const CLayer before = *f.working.FindLayer("Plan|Roof");
            ClickCell(f.list, f.Row("Plan|Roof"), c.column);
            const CLayer& after = *f.working.FindLayer("Plan|Roof");
            if (c.externalBeeps) {
                EXPECT_EQ(f.list.beeps, 1);
                EXPECT_EQ(c.field(after), c.field(before));
                EXPECT_EQ(changed.count(), 0);
                EXPECT_EQ(f.list.asked, 0);
            } else {
                EXPECT_EQ(c.field(after), c.expected);
                // The drawing has no such layer, so the callback is what carries the change out of
                // the working table.
                EXPECT_EQ(f.passedOn, std::vector<std::string>{"Plan|Roof"});
                EXPECT_EQ(changed.count(), 1);
            }
        }
    }
}

TEST(LayerListCtrl, CurrentLayerChoosersAndDisabledCells)
{
    LayerListFixture f;
    // Off in both tables, so that the check for On below proves that becoming current switches a
    // layer on.
    f.working.FindLayer("Walls")->On = f.drawing.FindLayer("Walls")->On = 0;
    f.list.Fill(false);
    ClickCell(f.list, f.Row("Walls"), 0);
    EXPECT_EQ(f.working.GetCurrent()->name, "Walls");
    EXPECT_EQ(f.drawing.GetCurrent()->name, "Walls");
    EXPECT_EQ(f.drawing.FindLayer("Walls")->On, 1);
    EXPECT_EQ(f.list.GetCellImage(f.Row("Walls"), 0), CLayerListCtrl::IMAGE_CURRENT);
    EXPECT_EQ(f.list.GetCellImage(f.Row("0"), 0), CLayerListCtrl::IMAGE_LAYER);
    EXPECT_EQ(f.list.GetCellText(f.Row("Walls"), 2).toStdString(), "On");
    ClickCell(f.list, f.Row("XPlan|Grid"), 0);
    EXPECT_EQ(f.list.beeps, 1);

    // A cancelled chooser changes nothing and tells nothing.
    QSignalSpy changed(&f.list, &CLayerListCtrl::cellChanged);
    f.list.cancel = true;
    ClickCell(f.list, f.Row("Walls"), 8);
    // The chooser did write 5 before it reported the cancel; 7 is the old colour.
    EXPECT_EQ(f.drawing.FindLayer("Walls")->color, 7);
    f.list.cancel = false;
    // A line type chooser answering ByLayer is refused; the solid line is taken.
    f.list.lineTypeAnswer = -1;
    ClickCell(f.list, f.Row("Walls"), 9);
    // The solid line's code -3 is what Walls had already, so no change is signalled.
    EXPECT_EQ(f.drawing.FindLayer("Walls")->lineType, -3);
    EXPECT_EQ(changed.count(), 0);
    // Switched off, the line type and line weight cells beep.
    f.list.m_bLineTypesEnabled = f.list.m_bLineWeightsEnabled = 0;
    ClickCell(f.list, f.Row("Walls"), 9);
    ClickCell(f.list, f.Row("Walls"), 10);
    EXPECT_EQ(f.list.beeps, 3);
    EXPECT_EQ(changed.count(), 0);
}

// The lineweight cell opens the manager on the layer's own weight, with
// widths only, and its "Apply to selected" combo showing a weight.
TEST(LayerListCtrl, TheLineweightCellOpensTheManagerOnTheLayersWeight)
{
    CColorTable colors;
    CLineweightTable lineWeights;
    CLayerTable drawing, working;
    drawing.Add(CLayer("Walls"), false);
    drawing.FindLayer("Walls")->lineWeight = 50;
    working.CopyFrom(drawing);
    // The plain control, not the scripted one, so the click runs into the real dialog.
    CLayerListCtrl list;
    list.SetHostTables(&colors, nullptr, &lineWeights);
    list.SetLayerTables(&working, &drawing);
    list.SetupColumns();
    list.Fill(false);
    list.resize(1400, 300);
    list.show();
    std::vector<int> rows;
    int current = LINEWEIGHT_NONE;
    QString apply;
    // Has to exist before the click: ClickCell does not return until the dialog is closed, so its
    // contents are read in here.
    ModalCloser closer([&](QWidget* window) {
        auto* manager = qobject_cast<CLineweightManagerDlg*>(window);
        if (!manager)
            return true;
        auto* weights = static_cast<QListWidget*>(GetDlgItem(manager, CLineweightManagerDlg::IDC_LIST));
        for (int row = 0; row < weights->count(); ++row)
            rows.push_back(weights->item(row)->data(Qt::UserRole).toInt());
        // An item that is current but not selected does not count; current then stays
        // LINEWEIGHT_NONE and the check for 50 fails.
        if (QListWidgetItem* item = weights->currentItem(); item && item->isSelected())
            current = item->data(Qt::UserRole).toInt();
        apply = static_cast<QComboBox*>(GetDlgItem(manager, CLineweightManagerDlg::IDC_APPLY_COMBO))
                    ->currentText()
                    .trimmed();
        // The position in rows equals the list row, since rows was filled in row order. Without a
        // 70 it would be one past the end and select nothing.
        weights->setCurrentRow(int(std::find(rows.begin(), rows.end(), 70) - rows.begin()));
        manager->accept();
        return false;
    });
    ClickCell(list, list.FindRowByName("Walls"), 10);
    EXPECT_EQ(current, 50);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 0) << "ByLayer and the other codes are no layer weight";
    EXPECT_EQ(apply.toStdString(), "0.25 mm (Default)");
    EXPECT_EQ(drawing.FindLayer("Walls")->lineWeight, 70);
}

// The typed name is trimmed first, then its special characters are replaced: | and * become -,
// while spaces, slashes of both kinds and angle brackets become _. So " new wall*<1> " turns into
// new_wall-_1_. The comparison with other names ignores case, which makes WALLS and " walls "
// clash with Walls.
TEST(LayerListCtrl, NameEditsAreCleanedAndRefusedWhenEmptyOrTaken)
{
    struct Case {
        const char* typed;
        const char* stored; // null: refused
        // 0 means that no message may appear; 63296 goes with the "required" text and 63297 with
        // "already exists".
        int message;
    };
    const Case cases[] = {
        {" new wall*<1> ", "new_wall-_1_", 0},
        {"a|b/c\\d", "a-b_c_d", 0},
        {"   ", nullptr, 63296},
        {"WALLS", nullptr, 63297},
        {" walls ", nullptr, 63297},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        LayerListFixture f;
        MessageRecorder messages;
        QSignalSpy changed(&f.list, &CLayerListCtrl::cellChanged);
        // Kept from before the edit, because a rename makes the lookup for 0 fail.
        const int row = f.Row("0");
        ClickCell(f.list, row, 1);
        QLineEdit* editor = f.list.GetInPlaceEdit();
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->maxLength(), 255);
        editor->setText(QString::fromUtf8(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_FALSE(editor->isVisible());
        if (c.stored) {
            EXPECT_TRUE(messages.messages.empty());
            EXPECT_EQ(f.list.GetCellText(row, 1).toStdString(), c.stored);
            EXPECT_NE(f.working.FindLayer(c.stored), nullptr);
            EXPECT_NE(f.drawing.FindLayer(c.stored), nullptr);
            EXPECT_EQ(f.drawing.FindLayer("0"), nullptr);
            EXPECT_EQ(changed.count(), 1);
        } else {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_NE(messages.messages[0].text.find(c.message == 63296 ? "required" : "already exists"),
                      std::string::npos);
            EXPECT_EQ(f.list.GetCellText(row, 1).toStdString(), "0");
            EXPECT_NE(f.drawing.FindLayer("0"), nullptr);
            EXPECT_EQ(changed.count(), 0);
        }
    }
}

namespace {

// Two filters in one category: row 0 keeps its defaults, which leave the tested switches and
// choices free, and row 1 has values set. A free switch, colour or weight is -1 and shows an empty
// cell.
struct FilterFixture {
    CColorTable colors;
    CLineweightTable lineWeights;
    CLayerCategory category;
    Scripted<CLayerFilterListCtrl> list;

    FilterFixture()
    {
        category.filters.Add();
        CLayerFilter* second = category.filters.Add();
        second->idFrom = 4;
        second->on = 1;
        second->color = 3;
        second->lineWeight = 25;
        second->fileType = 1;
        list.SetHostTables(&colors, nullptr, &lineWeights);
        list.SetHostLists({"CONTINUOUS", "DASHED"}, {"plan.mk1", "site.mk1"});
        list.SetCategory(&category);
        list.SetupColumns();
        list.Fill();
        list.resize(1400, 300);
        list.show();
    }
    CLayerFilter& Filter(int row) { return *category.filters[size_t(row)]; }
};

} // namespace

// Column 0 counts from 1, so row 1 shows 2. An unset upper id and a free switch show as empty
// text, the switch without an image.
TEST(LayerFilterListCtrl, FillShowsEachFilter)
{
    FilterFixture f;
    ASSERT_EQ(f.list.GetRowCount(), 2);
    EXPECT_EQ(f.list.GetCellText(1, 0).toStdString(), "2");
    EXPECT_EQ(f.list.GetCellText(1, 1).toStdString(), "4");
    EXPECT_EQ(f.list.GetCellText(1, 2).toStdString(), "");
    EXPECT_EQ(f.list.GetCellText(1, 4).toStdString(), "On");
    EXPECT_EQ(f.list.GetCellImage(1, 4), CLayerFilterListCtrl::IMAGE_SWITCHES + 1);
    EXPECT_EQ(f.list.GetCellText(0, 4).toStdString(), "");
    EXPECT_EQ(f.list.GetCellImage(0, 4), -1);
    EXPECT_EQ(f.list.GetCellImage(1, 10), 12 + 3);
    EXPECT_EQ(f.list.GetCellText(1, 12).toStdString(), "0.25 mm");
    EXPECT_EQ(f.list.GetCellText(1, 13).toStdString(), "XRef");
}

TEST(LayerFilterListCtrl, ClicksCycleSwitchesAndChooseValues)
{
    FilterFixture f;
    QSignalSpy changed(&f.list, &CLayerFilterListCtrl::cellChanged);
    // A switch goes free, off, on and free again.
    for (const char* shown : {"Off", "On", ""}) {
        ClickCell(f.list, 0, 7);
        EXPECT_EQ(f.list.GetCellText(0, 7).toStdString(), shown);
    }
    EXPECT_EQ(f.Filter(0).select, -1);
    EXPECT_EQ(changed.count(), 3);

    // Colour and line weight: the chooser while free, freed by the next click.
    ClickCell(f.list, 0, 10);
    EXPECT_EQ(f.Filter(0).color, 5);
    ClickCell(f.list, 0, 10);
    EXPECT_EQ(f.Filter(0).color, -1);
    EXPECT_EQ(f.list.GetCellText(0, 10).toStdString(), "");
    // Row 1 starts at 25, so here the first click frees the weight and the second asks.
    ClickCell(f.list, 1, 12);
    EXPECT_EQ(f.Filter(1).lineWeight, -1);
    ClickCell(f.list, 1, 12);
    EXPECT_EQ(f.Filter(1).lineWeight, 35);
    // One call for the colour and one for the weight; a click that frees a value asks nothing.
    EXPECT_EQ(f.list.asked, 2);

    // The file type runs through its four values.
    for (const char* shown : {"MFile", "", "Current drawing", "XRef"}) {
        ClickCell(f.list, 1, 13);
        EXPECT_EQ(f.list.GetCellText(1, 13).toStdString(), shown);
    }
    // Three switch clicks, four on colour and weight, four on the file type.
    EXPECT_EQ(changed.count(), 3 + 4 + 4);

    // A drop-down over the cell offers the host's names, preset with the pattern.
    ClickCell(f.list, 0, 14);
    QComboBox* files = f.list.GetDropDown();
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->currentText().toStdString(), "*");
    // Emitted by hand, since QComboBox sends activated for a user's choice and not when code sets
    // the index.
    emit files->activated(files->findText("site.mk1"));
    EXPECT_EQ(f.Filter(0).filePattern, "site.mk1");
    EXPECT_EQ(f.list.GetCellText(0, 14).toStdString(), "site.mk1");
    EXPECT_EQ(changed.count(), 12);
}

// An id is trimmed and stored as a number; 0 is stored but shown as an empty cell. The name
// pattern keeps its wildcard, unlike a layer name, where * is replaced.
TEST(LayerFilterListCtrl, EditsStoreIdsAndNamePattern)
{
    struct Case {
        int column;
        const char* typed;
        const char* shown;
        const char* stored;
        std::function<std::string(const CLayerFilter&)> field;
    };
    const Case cases[] = {
        {1, " 12 ", "12", "12", [](const CLayerFilter& f) { return std::to_string(f.idFrom); }},
        {2, "0", "", "0", [](const CLayerFilter& f) { return std::to_string(f.idTo); }},
        {3, "Wall*", "Wall*", "Wall*", [](const CLayerFilter& f) { return f.namePattern; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        FilterFixture f;
        QSignalSpy changed(&f.list, &CLayerFilterListCtrl::cellChanged);
        ClickCell(f.list, 0, c.column);
        QLineEdit* editor = f.list.GetInPlaceEdit();
        ASSERT_TRUE(editor->isVisible());
        editor->setText(QString::fromUtf8(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(f.list.GetCellText(0, c.column).toStdString(), c.shown);
        EXPECT_EQ(c.field(f.Filter(0)), c.stored);
        EXPECT_EQ(changed.count(), 1);
    }
}
