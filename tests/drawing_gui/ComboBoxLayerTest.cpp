/*
 * Drives the layer combo with real mouse clicks and direct OnIconClick calls, using a host that
 * records instead of acting. The fixture fills the combo from the layer table of that host, so
 * combo and test look at the same layers. Results are read from three places: the layer's
 * switches, the modified counter and the ordered call log. The view has to be set before a click,
 * because a combo without one refuses it.
 */
#include "drawing/gui/ComboBoxLayer.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A view that records what the combo asks of it.
class RecordingView : public CLayerComboHost
{
public:
    CDDKCurves* GetLayerList() override { return &list; }
    const uint32_t* GetLayerColors() override { return colors.data(); }
    void ChooseLayerColour(int layerIndex) override
    {
        calls.push_back("colour" + std::to_string(layerIndex));
    }
    void UpdateColorCombo() override { calls.push_back("colorCombo"); }
    void UpdatePropertyCombos(bool) override { calls.push_back("propertyCombos"); }
    void UpdateLayerCombo() override { calls.push_back("layerCombo"); }
    void SetModified() override { ++modified; }
    void RefreshView(bool) override { calls.push_back("refresh"); }

    CDDKCurves list;
    // Has 256 entries, so a colour index from 0 to 255 stays in range.
    std::vector<uint32_t> colors = std::vector<uint32_t>(256, 0x0000FF);
    std::vector<std::string> calls;
    // Counted apart from calls, so the exact comparisons of the call order leave it out.
    int modified = 0;
};

class ComboBoxLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CLayerTable& table = *view.list.GetLayerTable();
        table.Add(CLayer("0"), false);
        table.Add(CLayer("Walls"), false);
        table.Add(CLayer("Doors"), false);
        table.SetCurrent(1);
        combo.SetView(&view);
        combo.resize(200, 24);
        // Filled after SetCurrent, because the fill takes its selection from the table's current
        // layer.
        FillLayerCombo(&combo, table, view.colors.data());
    }
    CLayer* Walls() { return view.list.GetLayerTable()->GetAt(1); }

    RecordingView view;
    CComboBoxLayer combo;
};

TEST_F(ComboBoxLayerTest, FillsOneItemPerLayerAndSelectsTheCurrent)
{
    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("  Walls"));
    EXPECT_EQ(combo.itemText(3), QStringLiteral("  Layer manager...."));
    EXPECT_EQ(combo.GetItemValue(3), -1);
    EXPECT_EQ(combo.GetItemRecord(3)->nImage, -1);
    EXPECT_EQ(combo.GetItemRecord(2)->nImage, 2);
    ASSERT_EQ(combo.GetImageList().size(), 3u);
    EXPECT_EQ(combo.GetImageList()[0].size(), QSize(160, 20));
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST_F(ComboBoxLayerTest, ColumnClicksToggleTheSelectedLayersSwitches)
{
    // One x inside each switch's column; Print still reaches to 119, while 130 already hits the
    // colour.
    struct Case {
        int x;
        int32_t CLayer::*flag;
    } cases[] = {{5, &CLayer::On},      {25, &CLayer::Add},  {45, &CLayer::Lock},
                 {65, &CLayer::Select}, {85, &CLayer::Snap}, {119, &CLayer::Print}};
    for (const Case& c : cases) {
        const int32_t before = Walls()->*c.flag;
        const int modified = view.modified;
        QTest::mouseClick(&combo, Qt::LeftButton, {}, QPoint(c.x, 10));
        EXPECT_NE(Walls()->*c.flag, before) << c.x;
        EXPECT_EQ(view.modified, modified + 1) << c.x;
        EXPECT_EQ(view.calls.back(), "refresh");
    }
    EXPECT_FALSE(combo.view()->isVisible());
}

TEST_F(ComboBoxLayerTest, ColourAndCurrentColumnsCallTheView)
{
    combo.setCurrentIndex(2);
    // The layer comes from the selected item, 2, although 1 is the table's current one.
    EXPECT_TRUE(combo.OnIconClick(130));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"colour2", "colorCombo", "propertyCombos", "refresh"}));
    view.calls.clear();
    EXPECT_TRUE(combo.OnIconClick(150));
    EXPECT_EQ(view.list.GetLayerTable()->GetCurrentIndex(), 2);
    EXPECT_EQ(view.calls, std::vector<std::string>{"layerCombo"});
    EXPECT_EQ(view.modified, 1);
}

TEST_F(ComboBoxLayerTest, ClicksThatOpenTheListChangeNothing)
{
    // The manager item's value is -1, and GetAt(-1) returns a layer, so a toggle that skipped the
    // range check would flip this layer's Lock unnoticed.
    const CLayer defaults = *view.list.GetLayerTable()->GetAt(-1);
    EXPECT_FALSE(combo.OnIconClick(170)); // past the strip
    combo.setCurrentIndex(3);             // "Layer manager....": no layer
    EXPECT_FALSE(combo.OnIconClick(45));
    EXPECT_EQ(view.list.GetLayerTable()->GetAt(-1)->Lock, defaults.Lock);
    combo.setCurrentIndex(-1);
    EXPECT_FALSE(combo.OnIconClick(45));
    // Back on a real layer, so the missing view is the one reason left to refuse.
    combo.setCurrentIndex(1);
    combo.SetView(nullptr);
    EXPECT_FALSE(combo.OnIconClick(45));
    EXPECT_EQ(view.modified, 0);
    EXPECT_EQ(Walls()->Lock, 0);
}

} // namespace
