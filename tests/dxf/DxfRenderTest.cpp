/*
 * Small drawings are built through CDxfDrawing, painted into a 200 by 200 image, and judged by the
 * colour of single pixels. A canvas sets up line types, layer 0 and a view in which one world unit
 * is one pixel, so that a line's coordinates tell which pixels it should cover. Layers and blocks
 * are added before the entities that use them, as the current layer, colour and block apply to
 * what is added next. Some tests also ask for an entity's bounding box, which decides what may be
 * left out when painting.
 */
#include "DxfTestSupport.h"

#include "dxf/DxfDrawing.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A drawing shown 1:1 in a 200 x 200 image: world (0, 0) at the lower left.
struct Canvas {
    CDxfDrawing dxf;
    uint32_t continuous = 0;
    uint32_t dashed = 0;

    // Line types go in first, because a layer refers to its line type by the id that AddLineType
    // returns. The dashed one is 10 on and 10 off, a negative element being a gap.
    Canvas()
    {
        dxf.Create();
        DxfLineTypeEntry solid;
        solid.name = "Continuous";
        continuous = dxf.AddLineType(solid);
        DxfLineTypeEntry dash;
        dash.name = "Dashed";
        dash.elementCount = 2;
        dash.elements[0] = 10.0;
        dash.elements[1] = -10.0;
        dash.patternLength = 20.0;
        dashed = dxf.AddLineType(dash);
        AddLayer("0", 7, true, continuous);
        dxf.SetLayer("0");
    }

    // The line type is an id from AddLineType. Flag 1 makes the layer frozen, which hides it even
    // when it is on.
    void AddLayer(const std::string& name, int colour, bool on, uint32_t lineType, uint8_t flags = 0)
    {
        DxfLayerEntry layer;
        layer.name = name;
        layer.colour = int16_t(colour);
        layer.on = on;
        layer.flags = flags;
        layer.lineTypeId = lineType;
        dxf.AddLayer(layer);
    }

    QImage Paint(bool black = false, double windowMaxX = 200.0)
    {
        DxfView view;
        dxf.GetView(view);
        // The pixel bounds are inclusive, 0 to 199, for a window 200 units wide and high: one
        // pixel per unit.
        view.left = 0;
        view.top = 0;
        view.right = 199;
        view.bottom = 199;
        view.windowMaxX = windowMaxX;
        view.windowMaxY = 200.0;
        view.blackBackground = black;
        dxf.SetView(view);
        QImage image(200, 200, QImage::Format_RGB32);
        // Gray is neither of the two backgrounds, so a paint that left its background out would
        // show.
        image.fill(Qt::gray);
        QPainter painter(&image);
        dxf.Paint(painter);
        return image;
    }
};

// World y runs up and image rows run down: world y 50 is row 149. The mask drops the alpha byte,
// so that plain RGB values can be compared.
QRgb At(const QImage& image, int x, int worldY)
{
    return image.pixel(x, 199 - worldY) & 0xFFFFFF;
}

} // namespace

TEST(DxfRender, ColoursFollowTheEntityTheLayerAndTheBackground)
{
    Canvas c;
    c.AddLayer("Red", 1, true, c.continuous);
    c.AddLayer("Off", 2, false, c.continuous);
    c.AddLayer("Frozen", 3, true, c.continuous, 1);
    c.AddLayer("Negative", -4, true, c.continuous);
    struct Line {
        const char* layer;
        int colour;
        int y;
    };
    // Colour 256 means by layer. Each line has a height of its own, so one pixel at x = 100 and
    // that height tells whether it was drawn and in which colour.
    const Line lines[] = {{"0", 256, 10},      {"Red", 256, 20},    {"Red", 5, 30},       {"Off", 256, 40},
                          {"Frozen", 256, 50}, {"Negative", 6, 60}, {"Negative", 256, 70}};
    for (const Line& l : lines) {
        c.dxf.SetLayer(l.layer);
        c.dxf.SetColor(l.colour);
        c.dxf.AddLine(20, l.y, 180, l.y);
    }
    const QImage white = c.Paint();
    EXPECT_EQ(At(white, 5, 5), 0xFFFFFFu) << "background";
    EXPECT_EQ(At(white, 100, 10), 0x000000u) << "colour 7 on white is black";
    EXPECT_EQ(At(white, 100, 20), 0xFF0000u) << "by layer";
    EXPECT_EQ(At(white, 100, 30), 0x0000FFu) << "its own colour";
    EXPECT_EQ(At(white, 100, 40), 0xFFFFFFu) << "layer off";
    EXPECT_EQ(At(white, 100, 50), 0xFFFFFFu) << "layer frozen";
    // The negative layer colour hides the layer, although it was added as on and the line's own
    // colour 6 is a visible one.
    EXPECT_EQ(At(white, 100, 60), 0xFFFFFFu) << "own colour on a layer of negative colour";
    const QImage black = c.Paint(true);
    EXPECT_EQ(At(black, 5, 5), 0x000000u);
    EXPECT_EQ(At(black, 100, 10), 0xFFFFFFu) << "colour 7 on black is white";
}

TEST(DxfRender, LineTypesDashWhenTheirPatternShows)
{
    Canvas c;
    c.AddLayer("Dashes", 7, true, c.dashed);
    c.dxf.SetLayer("Dashes");
    c.dxf.AddLine(0, 50, 200, 50);
    // The same pattern at a tenth of the size is shorter than 5 pixels: solid.
    c.dxf.SetLayer("0");
    c.dxf.SetLineType("Dashed");
    // This line is added with a header made by hand, to give it a line type scale of its own: 20
    // units times 0.1 is a pattern of 2 pixels.
    DxfEntityHeader header;
    header.type = DXF_LINE;
    header.layerId = dxf_layer_by_name(*c.dxf.Handle(), "0")->id;
    header.lineTypeId = c.dashed;
    header.lineTypeScale = 0.1;
    DxfLineData line;
    line.start = {0, 100, 0};
    line.end = {200, 100, 0};
    c.dxf.AddEntity(0, header, line);
    const QImage image = c.Paint();
    EXPECT_EQ(At(image, 5, 50), 0x000000u) << "in the first dash";
    EXPECT_EQ(At(image, 15, 50), 0xFFFFFFu) << "in the first gap";
    EXPECT_EQ(At(image, 25, 50), 0x000000u) << "in the second dash";
    // All four x are odd. Dashed one pixel on and one off from x = 0, they would fall into gaps,
    // so black here means the line is solid.
    for (int x : {5, 15, 25, 101})
        EXPECT_EQ(At(image, x, 100), 0x000000u) << x;
}

TEST(DxfRender, BlocksAreDrawnInPlaceAndThoseHoldingThemselvesOnce)
{
    Canvas c;
    const uint32_t block = c.dxf.AddBlock("SQUARE", "", 0, 0.0, 0.0);
    c.dxf.SetCurrentBlock(block);
    // Colour 0 is BYBLOCK: the line has no colour until an INSERT gives it one.
    c.dxf.SetColor(0);
    c.dxf.AddLine(0, 0, 20, 0);
    // The block now contains an INSERT of itself; painting has to stop there instead of going
    // round without end.
    c.dxf.AddInsertByName("SQUARE", 100, 100, 1, 1, 0); // holds itself
    c.dxf.SetCurrentBlock(0);
    c.dxf.SetColor(3);
    c.dxf.AddInsertByName("SQUARE", 50, 50, 2, 2, 90);
    const QImage image = c.Paint();
    // Turned a quarter and doubled: the line runs up from (50, 50) to (50, 90).
    EXPECT_EQ(At(image, 50, 70), 0x00FF00u) << "BYBLOCK takes the INSERT's colour";
    // A line doubled but not turned would run from (50, 50) to (90, 50) and cover this point.
    EXPECT_EQ(At(image, 70, 50), 0xFFFFFFu);
}

TEST(DxfRender, EntitiesOutsideTheWindowAreLeftOut)
{
    Canvas c;
    c.dxf.AddLine(150, 20, 190, 20);
    c.dxf.AddLine(20, 30, 190, 30);
    // The window is 100 wide but still 200 high, and the scale stays one pixel per unit. World x
    // beyond 100 is outside: the first line lies there entirely, the second crosses the border.
    const QImage image = c.Paint(false, 100.0);
    EXPECT_EQ(At(image, 170, 20), 0xFFFFFFu);
    EXPECT_EQ(At(image, 50, 30), 0x000000u);
    EXPECT_EQ(At(image, 170, 30), 0xFFFFFFu) << "clipped at the window";

    // Boxes: a bulged polyline reaches past its vertices, an INSERT is
    // placed, turned and scaled.
    CDxfDrawing dxf;
    ASSERT_TRUE(dxf.Create());
    // A bulge of 1 is a half circle, run counterclockwise from (0, 0) to (10, 0). Its radius is 5
    // and it hangs below the chord, so the box reaches down to -5 while both vertices lie at 0.
    const CDxfSink::Vertex half[2] = {{0, 0, 0, 1.0}, {10, 0, 0, 0}};
    dxf.AddPolyline(half, 2, 0, 0);
    DxfExtents box;
    ASSERT_TRUE(dxf_entity_extents(*dxf.Handle(), dxf.Handle()->entities.At(0), box));
    EXPECT_NEAR(box.bottom, -5.0, 1e-9);
    EXPECT_NEAR(box.top, 0.0, 1e-9);
}

// Blocks each holding two inserts of the block below: a shallow tree is
// painted and boxed whole; one 60 deep, or one of a 1000-vertex polyline 10
// deep (a polyline costs its size), is painted as far as a bounded work goes
// and has no box to cull with.
TEST(DxfRender, NestedBlocksArePaintedWithinABoundedWork)
{
    // Every level doubles the copies: 4 deep gives 16 leaves, 60 deep 2^60, and 10 deep 1024
    // leaves of 1000 vertices, about a million.
    const struct {
        int depth;
        int vertices;
        bool boxed;
    } cases[] = {{4, 2, true}, {60, 2, false}, {10, 1000, false}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.depth);
        Canvas c;
        uint32_t below = c.dxf.AddBlock("B0", "", 0, 0, 0);
        c.dxf.SetCurrentBlock(below);
        std::vector<CDxfSink::Vertex> leaf;
        for (int i = 0; i < t.vertices; ++i)
            leaf.push_back({double(i), double(i % 2), 0, 0});
        c.dxf.AddPolyline(leaf.data(), t.vertices, 0, 0);
        for (int k = 1; k <= t.depth; ++k) {
            const uint32_t block = c.dxf.AddBlock("B" + std::to_string(k), "", 0, 0, 0);
            c.dxf.SetCurrentBlock(block);
            c.dxf.AddInsert(below, 0, 0, 1, 1, 0);
            c.dxf.AddInsert(below, 1, 0, 1, 1, 0);
            below = block;
        }
        c.dxf.SetCurrentBlock(0);
        c.dxf.AddInsert(below, 10, 10, 1, 1, 0);
        DxfExtents box;
        const bool boxed = dxf_entity_extents(*c.dxf.Handle(), c.dxf.Handle()->entities.At(0), box);
        EXPECT_EQ(boxed, t.boxed);
        if (boxed) {
            EXPECT_DOUBLE_EQ(box.left, 10.0);
            // Each level adds a copy one unit to the right, so the leaf, 1 wide, grows to 1 + 4 =
            // 5; placed at 10, it ends at 15. The height stays 1, hence the top at 11.
            EXPECT_DOUBLE_EQ(box.right, 15.0);
            EXPECT_DOUBLE_EQ(box.top, 11.0);
        }
        const QImage image = c.Paint();
        // This holds for the trees without a box too: not knowing its extent must not keep an
        // INSERT from being painted, and the work begins with the copy at (10, 10).
        EXPECT_EQ(At(image, 10, 10), 0x000000u) << "the first line is painted";
    }
}

// 30,000 plain inserts of a block of one line, all but the last in one
// place: the last, painted after all the others, is there too. The work of
// a paint was spent after 25,000 entities inside blocks, however plain.
TEST(DxfRender, EveryPlainInsertIsPainted)
{
    Canvas c;
    const uint32_t block = c.dxf.AddBlock("B", "", 0, 0, 0);
    c.dxf.SetCurrentBlock(block);
    c.dxf.AddLine(0, 0, 20, 0);
    c.dxf.SetCurrentBlock(0);
    // Counting from 1 gives 29,999 inserts here; the one after the loop, placed apart, makes
    // 30,000. It has to be elsewhere, or the pixels of the others would hide its absence.
    for (int i = 1; i < 30000; ++i)
        c.dxf.AddInsert(block, 10, 10, 1, 1, 0);
    c.dxf.AddInsert(block, 150, 150, 1, 1, 0);
    const QImage image = c.Paint();
    EXPECT_EQ(At(image, 20, 10), 0x000000u) << "the first inserts";
    EXPECT_EQ(At(image, 160, 150), 0x000000u) << "the last insert";
}
