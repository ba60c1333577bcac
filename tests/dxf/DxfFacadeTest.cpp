/*
 * Tests CDxfDrawing directly, without going through a whole import or export. Each test creates an
 * empty drawing, calls the facade and then reads the result back through Handle(), the entity and
 * block records beneath it. Create() has to succeed before anything is added. Layers go in through
 * a shared helper that also provides the line type they refer to.
 */
#include "DxfTestSupport.h"

#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/DimStyle.h"
#include "drawing/styles/LineTypeTable.h"
#include "dxf/DxfDrawing.h"

#include <gtest/gtest.h>

namespace {

// Adds a layer drawn in "Continuous". The layer stores the line type's id and not its name, so the
// entry has to exist first; looking it up before adding keeps repeated calls from making a second
// one.
void AddLayer(CDxfDrawing& dxf, const std::string& name, int colour)
{
    if (!dxf_ltype_by_name(*dxf.Handle(), "Continuous")) {
        DxfLineTypeEntry continuous;
        continuous.name = "Continuous";
        dxf.AddLineType(continuous);
    }
    DxfLayerEntry layer;
    layer.name = name;
    layer.colour = int16_t(colour);
    layer.lineTypeId = dxf_ltype_by_name(*dxf.Handle(), "Continuous")->id;
    dxf.AddLayer(layer);
}

} // namespace

TEST(DxfFacade, CurrentSettingsAndBlockNames)
{
    CDxfDrawing dxf;
    ASSERT_TRUE(dxf.Create());
    EXPECT_FALSE(dxf.Create()) << "a second drawing";
    AddLayer(dxf, "A", 1);
    ASSERT_TRUE(dxf.SetLayer("A"));
    EXPECT_FALSE(dxf.SetLayer("Missing"));
    dxf.AddLine(0, 0, 1, 1);
    // The line was added after the failed SetLayer("Missing"), so finding it on "A" shows that a
    // failed call leaves the current layer as it was.
    EXPECT_EQ(dxf_layer_by_id(*dxf.Handle(), dxf.Handle()->entities.At(0).header->layerId)->name, "A");

    EXPECT_EQ(dxf.MakeUniqueBlockName('B'), "*B");
    dxf.AddBlock("*B", "", 1, 0, 0);
    dxf.AddBlock("*B1", "", 1, 0, 0);
    // The bare "*B" counts as the first name, and numbers follow from 1: with "*B" and "*B1"
    // taken, the next is "*B2".
    EXPECT_EQ(dxf.MakeUniqueBlockName('B'), "*B2");
    EXPECT_EQ(dxf.AddInsertByName("Missing", 0, 0, 1, 1, 0), 0u);
    // Block names match whatever their case: "*b1" finds "*B1".
    EXPECT_NE(dxf.AddInsertByName("*b1", 0, 0, 1, 1, 0), 0u);
    // The line and one insert; the insert of an unknown block returned 0 and added nothing.
    EXPECT_EQ(dxf.Handle()->entities.Count(), 2u);
}

TEST(DxfFacade, LayersAndArrowBlocksComeIn)
{
    CDxfDrawing dxf;
    ASSERT_TRUE(dxf.Create());
    AddLayer(dxf, "0", 7);
    AddLayer(dxf, "Walls", 3);
    AddLayer(dxf, "Doors", 4);
    CLineTypeTable lineTypes;
    CLayerTable layers;
    CLayer walls("Walls");
    walls.color = 200;
    layers.Add(walls, false);
    // With false, a layer the table already has keeps its own settings, and only new ones come in;
    // with true below, the file's colour 3 replaces 200.
    dxf.ImportLayers(lineTypes, layers, false);
    EXPECT_EQ(layers.FindLayer("Walls")->color, 200) << "kept";
    EXPECT_EQ(layers.FindLayer("Doors")->color, 4);
    dxf.ImportLayers(lineTypes, layers, true);
    EXPECT_EQ(layers.GetAt(0)->name, "0");
    EXPECT_EQ(layers.FindLayer("Walls")->color, 3);

    TempDir dir;
    // Block and line lie on "Other", a layer this drawing lacks; loading must move the line to
    // "0".
    WriteAll(dir.file("arrows.dxf"), DxfText(Join({DxfSection("BLOCKS", {{0, "BLOCK"},
                                                                         {8, "Other"},
                                                                         {2, "OPEN"},
                                                                         {0, "LINE"},
                                                                         {8, "Other"},
                                                                         {10, "0"},
                                                                         {20, "0"},
                                                                         {11, "1"},
                                                                         {21, "1"},
                                                                         {0, "ENDBLK"}})})));
    ASSERT_TRUE(dxf.LoadDimArrows(dir.file("arrows.dxf")));
    const int open = dxf_block_index_by_name(*dxf.Handle(), "OPEN");
    // A negative index means not found, and the cast to size_t below would turn it into a huge
    // one.
    ASSERT_GE(open, 0);
    const DxfBlock& block = dxf.Handle()->blocks[size_t(open)];
    ASSERT_EQ(block.stream.Count(), 1u);
    EXPECT_EQ(dxf_layer_by_id(*dxf.Handle(), block.stream.At(0).header->layerId)->name, "0");
}

TEST(DxfFacade, AVerticalLinearDimensionGoesOutTurnedAQuarter)
{
    CDDKCurves list;
    CElement* e = list.AddNew();
    CDimStyle style;
    e->MakeLinearDimension({0, 0, 1}, {0, 10, 1}, {5, 5, 1}, 0.0, 2, 0.0, 0, "", &style, nullptr);
    CDxfDrawing dxf;
    ASSERT_TRUE(dxf.Create());
    // No block "*D1" exists here: the name is only recorded in the dimension.
    ASSERT_NE(dxf.AddDimension(*e, "*D1"), 0u);
    const auto& d = dxf.Handle()->entities.At(0).As<DxfDimensionData>();
    // Type 0 is DXF's rotated linear dimension, so the upright direction is carried by the
    // rotation of 90 alone.
    EXPECT_EQ(d.dimensionType, 0);
    EXPECT_DOUBLE_EQ(d.rotation, 90.0);
    EXPECT_DOUBLE_EQ(d.definition3.y, 10.0);
    EXPECT_EQ(d.blockName, "*D1");
}
