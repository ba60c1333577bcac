/*
 * Exercises print layouts from their defaults to their record on disk: the frame built from a
 * layout's area, scale and rotation, the pages that tile it, the choice of one active layout, and
 * the grips that resize or move it. The tests change fields straight through LayoutOf and then
 * call BuildPrintLayoutFrame, and BuildPrintLayoutPages where sheets matter, because the frame and
 * pages follow the fields only when built again. Page tests install a FixedPrinter through
 * PrinterScope, so sheet sizes don't depend on the machine.
 */
#include "DrawingTestSupport.h"

#include "core/MessageService.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/render/DrawCanvas.h"

#include "drawing/element/CoordinateLimit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A printer whose printable page is fixed; settings carry the orientation.
class FixedPrinter : public IPrintLayoutPrinters
{
public:
    // The first byte marks the settings, so a test can tell that they came from this printer.
    void DefaultSettings(uint8_t* settings) override { settings[0] = 'P'; }
    bool QueryPage(const uint8_t*, double& width, double& height) override
    {
        width = 200.0;
        height = 100.0;
        return true;
    }
};

// Installs the printers for one scope and puts the previous ones back, also when a failed ASSERT
// leaves the test early. The printer must be declared before the scope, so that it is still alive
// when the scope ends.
struct PrinterScope {
    explicit PrinterScope(IPrintLayoutPrinters* printers) : previous(SetPrintLayoutPrinters(printers)) {}
    ~PrinterScope() { SetPrintLayoutPrinters(previous); }
    IPrintLayoutPrinters* previous;
};

CPrintLayoutData& LayoutOf(CElement& element)
{
    CPrintLayoutData* layout = element.GetPrintLayout();
    EXPECT_NE(layout, nullptr);
    return *layout;
}

// Collects the start point of each segment of the frame. A closed rectangle has five vertices, the
// last repeating the first, which gives four segments and so four corners.
std::vector<GkPoint> Corners(CElement& element)
{
    const GkCurve* curve = element.GetCurve(1);
    std::vector<GkPoint> corners;
    const auto* data = static_cast<const GkPolylineData*>(curve->data);
    for (int32_t i = 0; i + 1 < gk_polyline_vertex_count(curve); ++i) {
        GkPoint start{}, end{};
        gk_polyline_segment_points(data, i, &start, &end, nullptr);
        corners.push_back(start);
    }
    return corners;
}

} // namespace

TEST(PrintLayout, ListMakesOneDefaultLayoutAndFindsItAgain)
{
    CDDKCurves list;
    list.unitFactor = 25.4;
    int32_t id = 0, again = 0;
    list.FindPrintLayouts(&id, nullptr);
    list.FindPrintLayouts(&again, nullptr);
    // The first call adds a layout; the second must find that one and not add another.
    EXPECT_EQ(again, id);
    ASSERT_EQ(list.GetCount(), 1);
    CElement& area = *list.FindById(id);
    const CPrintLayoutData& layout = LayoutOf(area);
    EXPECT_EQ(area.GetKind(), ELEM_PRINT_AREA);
    EXPECT_EQ(area.GetLayer(), -1);
    EXPECT_EQ(layout.name, "Default");
    EXPECT_EQ(layout.description, "Default printing layout");
    EXPECT_TRUE(layout.active && layout.printFullDrawing && layout.centred);
    EXPECT_EQ(layout.scale, 1.0);
    EXPECT_EQ(layout.unitFactor, 25.4);
    EXPECT_EQ(layout.overlapX, 10.0);
    EXPECT_EQ(layout.rasterDpi, 150);
    EXPECT_EQ(layout.rasterFileType, "tif");
    EXPECT_EQ(layout.rasterMarginX, 10.0);
    // An empty drawing prints 10 x 10 units about (5, 5).
    EXPECT_DOUBLE_EQ(layout.centre.x, 5.0);
    EXPECT_DOUBLE_EQ(layout.areaWidth, 10.0 * 25.4);
}

TEST(PrintLayout, FullDrawingAreaFollowsTheExtentsAtTheScale)
{
    // Paper size is the drawing size divided by the scale: 400 x 300 at scale 2 gives 200 x 150,
    // and at 0.5 gives 800 x 600.
    for (auto [scale, width, height] : {std::tuple{2.0, 200.0, 150.0}, std::tuple{0.5, 800.0, 600.0}}) {
        CDDKCurves list;
        AppendLine(list, 0, 0, 400, 300);
        // The layout follows the extents, so they must be up to date before it is made.
        list.RecalcExtents(false);
        CElement& area = *list.AddNew();
        area.MakeDefaultPrintLayout(&list);
        LayoutOf(area).scale = scale;
        // The scale changed after the default layout was made, so the area size is worked out
        // again here.
        area.BuildPrintLayoutFrame(&list, nullptr);
        const CPrintLayoutData& layout = LayoutOf(area);
        EXPECT_DOUBLE_EQ(layout.centre.x, 200.0);
        EXPECT_DOUBLE_EQ(layout.centre.y, 150.0);
        EXPECT_DOUBLE_EQ(layout.areaWidth, width);
        EXPECT_DOUBLE_EQ(layout.areaHeight, height);
    }
}

TEST(PrintLayout, FixedAreaFrameTurnsAboutItsCentre)
{
    CDDKCurves list;
    CElement& area = *list.AddNew();
    area.MakeDefaultPrintLayout(&list);
    CPrintLayoutData& layout = LayoutOf(area);
    // With the full drawing printed, the area would be taken from the extents and the sizes set
    // below would be lost.
    layout.printFullDrawing = 0;
    layout.areaWidth = 210.0;
    layout.areaHeight = 297.0;
    layout.centre = CPointListPoint(0.0, 0.0);
    layout.rotation = 1.570796326794897;
    area.BuildPrintLayoutFrame(&list, nullptr);
    // (-105, 148.5) turned a quarter turn is (-148.5, -105).
    const std::vector<GkPoint> corners = Corners(area);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_NEAR(corners[0].x, -148.5, 1e-9);
    EXPECT_NEAR(corners[0].y, -105.0, 1e-9);
    // Corner 2 lies diagonally opposite corner 0, so about the origin both signs are reversed.
    EXPECT_NEAR(corners[2].x, 148.5, 1e-9);
    EXPECT_NEAR(corners[2].y, 105.0, 1e-9);
}

TEST(PrintLayout, RasterPageSizeInPixels)
{
    CPrintLayoutData layout;
    layout.areaWidth = 210.0;
    layout.areaHeight = 297.0;
    int32_t width = 0, height = 0, marginX = 0, marginY = 0;
    PrintPageSizeInPixels(layout, width, height, marginX, marginY);
    // Pixels are millimetres / 25.4 x 150 dpi, rounded to the nearest: 210 gives 1240.16 and so
    // 1240, while 297 gives 1753.94 and so 1754. The 10 mm margins give 59.06 and so 59.
    EXPECT_EQ(width, 1240);
    EXPECT_EQ(height, 1754);
    EXPECT_EQ(marginX, 59);
    EXPECT_EQ(marginY, 59);
}

TEST(PrintLayout, HiddenDrawingKeepsOnlyTheFirstActiveLayout)
{
    CDDKCurves list;
    CElement& first = *list.AddNew();
    first.MakeDefaultPrintLayout(&list);
    CElement& second = *list.AddNew();
    second.MakeDefaultPrintLayout(&list);
    CDrawCanvas canvas;
    // Both layouts start out active and share one canvas. The canvas keeps the id of the first
    // active layout drawn, and the second then loses its flag.
    EXPECT_FALSE(DrawPrintLayout(first, canvas));
    EXPECT_FALSE(DrawPrintLayout(second, canvas));
    EXPECT_EQ(canvas.printAreaId, first.GetId());
    EXPECT_TRUE(first.IsActivePrintLayout());
    EXPECT_FALSE(second.IsActivePrintLayout());

    // Makes a second active layout on purpose; normalising must again keep the first in list
    // order.
    second.SetPrintLayoutFlag(1);
    list.NormalizePrintAreas(nullptr);
    EXPECT_TRUE(first.IsActivePrintLayout());
    EXPECT_FALSE(second.IsActivePrintLayout());
    // An explicit choice overrides list order, and the search then reports the chosen layout.
    list.SetActivePrintArea(second.GetId());
    int32_t id = 0;
    list.FindPrintLayouts(&id, nullptr);
    EXPECT_EQ(id, second.GetId());
}

TEST(PrintLayout, PagesTileTheAreaAndCopiesKeepThem)
{
    FixedPrinter printer;
    PrinterScope scope(&printer);
    CDDKCurves list;
    CElement& area = *list.AddNew();
    area.MakeDefaultPrintLayout(&list);
    CPrintLayoutData& layout = LayoutOf(area);
    // The layout was made after the scope installed the printer, so its settings carry that
    // printer's mark.
    EXPECT_EQ(layout.printerSettings[0], 'P');
    layout.printFullDrawing = 0;
    layout.areaWidth = 500.0;
    layout.areaHeight = 150.0;
    area.BuildPrintLayoutFrame(&list, nullptr);
    area.BuildPrintLayoutPages(nullptr);
    // 200 x 100 sheets overlapping by 10: 3 across 500, 2 up 150.
    EXPECT_EQ(layout.pages->GetCount(), 6);
    for (int i = 0; i < layout.pages->GetCount(); ++i)
        EXPECT_TRUE(layout.pages->GetAt(i)->IsSelected());
    // A copy gets a page list of its own with the same pages, so building the pages of one layout
    // again leaves the other alone.
    CPrintLayoutData copy(layout);
    EXPECT_EQ(copy.pages->GetCount(), 6);
    EXPECT_NE(copy.pages.get(), layout.pages.get());

    // A raster file is printed as one page of the whole area.
    layout.printToRaster = 1;
    area.BuildPrintLayoutPages(nullptr);
    EXPECT_EQ(layout.pages->GetCount(), 1);
}

TEST(PrintLayout, RecordRoundTripsAndATruncatedOneFails)
{
    CDDKCurves list;
    CElement& area = *list.AddNew();
    area.MakeDefaultPrintLayout(&list);
    CPrintLayoutData& layout = LayoutOf(area);
    layout.name = "A3 sheet";
    // Nonzero bytes well inside the settings block make a record that dropped or shifted part of
    // it fail the comparison below.
    layout.printerSettings[44] = 2;
    layout.printerSettings[147] = 0xAB;
    layout.rasterFileName = "/tmp/out.png";
    layout.rasterColourMode = 1;
    const std::string bytes = RecordBytes(area, 1);

    CElement back(1);
    CMioMemFile file{std::string_view(bytes)};
    file.m_bDiskImage = 1;
    ASSERT_EQ(back.ReadRecord(&file, "V0.03", 0), CElement::RecordStatus::Ok);
    const CPrintLayoutData& read = LayoutOf(back);
    EXPECT_EQ(read.name, "A3 sheet");
    EXPECT_EQ(read.printerSettings, layout.printerSettings);
    EXPECT_EQ(read.rasterFileName, "/tmp/out.png");
    EXPECT_EQ(read.rasterColourMode, 1);
    // Writing the element that was read must give the same bytes, which also covers stored fields
    // not compared one by one.
    EXPECT_EQ(RecordBytes(back, 1), bytes);

    // The cuts fall one byte before the end, 40 bytes before it and in the middle, so a loss in
    // the last field counts as much as a large one.
    for (size_t cut : {bytes.size() - 1, bytes.size() - 40, bytes.size() / 2}) {
        CElement truncated(1);
        CMioMemFile part{std::string_view(bytes).substr(0, cut)};
        part.m_bDiskImage = 1;
        EXPECT_NE(truncated.ReadRecord(&part, "V0.03", 0), CElement::RecordStatus::Ok) << cut;
    }
}

// A frame beyond the coordinate limit is refused by the reader, the layout
// it was built from never: a layout within the limit builds the frame again
// at once (a drawing whose text reaches past the limit takes its frame
// there), one beyond it gets its frame when it is next drawn.
TEST(PrintLayout, AFrameBeyondTheLimitIsBuiltAgainFromItsLayout)
{
    const struct {
        double right; // of the drawing the layout follows
        // In the first case the frame's right edge is 88 past the limit, but the layout's centre
        // lies at about half that distance and so within it. The second case starts from an
        // ordinary drawing 400 wide and is pushed out below.
        bool layoutBeyond;
    } cases[] = {{kMaxCoordinate + 88, false}, {400, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.right);
        CDDKCurves list;
        AppendLine(list, 0, 0, c.right, 300);
        list.RecalcExtents(false);
        CElement& area = *list.AddNew();
        area.MakeDefaultPrintLayout(&list);
        LayoutOf(area).name = "Far";
        if (c.layoutBeyond) {
            // This element serves only to make a rectangle 1e300 wide; DetachCurve hands its curve
            // over to the area. The layout's centre is moved out as well, so that the reader can't
            // build a frame from the layout either.
            CElement far(0);
            ASSERT_TRUE(far.MakeRectangle(CPointListPoint(0, 0, 1), 1e300, 300, 0, 0));
            area.SetCurve(far.DetachCurve(), false, ELEM_PRINT_AREA);
            LayoutOf(area).centre.x = 1e300;
        }
        const std::string bytes = RecordBytes(area, 1);

        CElement back(1);
        CMioMemFile file{std::string_view(bytes)};
        file.m_bDiskImage = 1;
        ASSERT_EQ(back.ReadRecord(&file, "V0.03", 0), CElement::RecordStatus::Ok);
        // The record must be consumed to its end even when its frame is refused, or whatever
        // follows in a file would be read from the wrong place.
        EXPECT_EQ(file.GetRemaining(), 0u);
        EXPECT_EQ(LayoutOf(back).name, "Far");
        if (c.layoutBeyond) {
            EXPECT_EQ(back.GetCurve(1), nullptr);
            // The layout still follows the full drawing, so updating it against the list replaces
            // the far centre with one taken from the extents, and the frame spans 0 to 400 again.
            back.UpdatePrintLayout(&list, nullptr);
        }
        ASSERT_NE(back.GetCurve(1), nullptr);
        EXPECT_NEAR(back.GetCurve(1)->box.max.x, c.right, 1e-3);
        EXPECT_NEAR(back.GetCurve(1)->box.max.y, 300, 1e-3);
        EXPECT_NEAR(back.GetCurve(1)->box.min.x, 0, 1e-3);
    }
}

namespace {

CDoubleRect PagesExtents(CPrintLayoutData& layout)
{
    // The extents are worked out anew, so that they measure the pages as last built.
    layout.pages->RecalcExtents(false);
    return layout.pages->GetExtents(false);
}

} // namespace

TEST(PrintLayout, ExtentsGripsOfUncentredPagesShiftThePagesWhereTheyAreDragged)
{
    FixedPrinter printer;
    PrinterScope scope(&printer);
    for (double rotation : {0.0, 0.5}) {
        SCOPED_TRACE(rotation);
        CDDKCurves list;
        CElement& area = *list.AddNew();
        area.MakeDefaultPrintLayout(&list);
        CPrintLayoutData& layout = LayoutOf(area);
        layout.printFullDrawing = 0;
        layout.areaWidth = 500.0;
        layout.areaHeight = 150.0;
        layout.scale = 2.0; // a drawing length is twice its paper length
        layout.unitFactor = 1.0;
        layout.rotation = rotation;
        area.BuildPrintLayoutFrame(&list, nullptr);
        area.BuildPrintLayoutPages(nullptr);
        CPointList grips;
        area.GetGrips(&grips, true);
        EXPECT_EQ(grips.size(), 4u); // centred pages offer no extents grips

        layout.centred = 0;
        // The pages must be built again after centring is switched off, or the extents below would
        // still be those of the centred pages.
        area.BuildPrintLayoutPages(nullptr);
        const CDoubleRect before = PagesExtents(layout);
        area.GetGrips(&grips, true);
        ASSERT_EQ(grips.size(), 12u);
        const double cx = (before.left + before.right) / 2, cy = (before.top + before.bottom) / 2;
        // The order of the extents grips after the four grips already there: the corners from the
        // top left by way of the top right, then the middles of the top, right, bottom and left
        // sides.
        const double expected[8][2] = {
            {before.left, before.top},    {before.right, before.top}, {before.right, before.bottom},
            {before.left, before.bottom}, {cx, before.top},           {before.right, cy},
            {cx, before.bottom},          {before.left, cy}};
        for (int i = 0; i < 8; ++i) {
            EXPECT_NEAR(grips[4 + i]->x, expected[i][0], 1e-9) << i;
            EXPECT_NEAR(grips[4 + i]->y, expected[i][1], 1e-9) << i;
            EXPECT_EQ(grips[4 + i]->flag, 1);
        }

        // The right middle dragged by (6, -4): the pages built again lie there.
        const CPointListPoint centre = layout.centre;
        // Grip 9 is 4 + 5, the middle of the right side. Dragging it shifts the whole block of
        // pages and doesn't stretch it, so the left and right edges both move by 6. With scale 2
        // and a turned layout, a shift that ignored the scale or the rotation would miss these
        // positions.
        area.MoveGrip(grips[9]->x + 6, grips[9]->y - 4, 9, -1, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr);
        EXPECT_EQ(layout.centred, 0);
        area.BuildPrintLayoutPages(nullptr);
        const CDoubleRect after = PagesExtents(layout);
        EXPECT_NEAR(after.left, before.left + 6, 1e-9);
        EXPECT_NEAR(after.right, before.right + 6, 1e-9);
        EXPECT_NEAR(after.top, before.top - 4, 1e-9);
        EXPECT_NEAR(after.bottom, before.bottom - 4, 1e-9);
        // The frame stays.
        EXPECT_EQ(layout.centre.x, centre.x);
        EXPECT_EQ(layout.centre.y, centre.y);
        EXPECT_EQ(layout.areaWidth, 500.0);
    }
}

TEST(PrintLayout, SideAndCentreGripsResizeOrMoveAFreeFrame)
{
    // One drag: grip is the index among the secondary grips and x, y is the point in the drawing
    // where it is dropped. The remaining numbers are the layout expected afterwards.
    struct Case {
        const char* name;
        bool named, turned;
        int grip;
        double x, y;
        double width, height, cx, cy; // paper sizes, centre in the drawing
    };
    // The frame: 40 x 20 paper units drawn twice as large about the origin,
    // side 0 its top, side 1 its right (its top when turned a quarter).
    const Case cases[] = {
        {"top up", false, false, 0, 3, 26, 40, 23, 0, 3},
        {"right out", false, false, 1, 50, 7, 45, 20, 5, 0},
        {"bottom down", false, false, 2, 0, -30, 40, 25, 0, -5},
        {"left across the right stays one unit wide", false, false, 3, 60, 0, 1, 20, 39, 0},
        {"centre", false, false, 4, 7, 8, 40, 20, 7, 8},
        {"turned right side out", false, true, 1, 5, 50, 45, 20, 0, 5},
        {"named layout moves", true, false, 1, 50, 7, 40, 20, 10, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDDKCurves list;
        CElement& area = *list.AddNew();
        area.MakeDefaultPrintLayout(&list);
        CPrintLayoutData& layout = LayoutOf(area);
        area.BuildSecondaryGrips(nullptr);
        EXPECT_TRUE(area.GripCache().empty()); // a frame built from the extents has none
        layout.printFullDrawing = 0;
        // The default layout has a name, and the side grips of a named layout move it, so the name
        // must go before a side can resize the frame.
        if (!c.named)
            layout.name.clear();
        layout.areaWidth = 40.0;
        layout.areaHeight = 20.0;
        layout.scale = 2.0;
        layout.unitFactor = 1.0;
        layout.centre = CPointListPoint(0.0, 0.0);
        layout.rotation = c.turned ? 1.570796326794897 : 0.0;
        area.BuildPrintLayoutFrame(&list, nullptr);
        area.BuildSecondaryGrips(nullptr);
        // Four sides and the centre.
        ASSERT_EQ(area.GripCache().size(), 5u);
        // The -1 leaves the ordinary grips out and the fourth argument picks a secondary one, the
        // reverse of the call that drags an extents grip.
        area.MoveGrip(c.x, c.y, -1, c.grip, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NEAR(layout.areaWidth, c.width, 1e-9);
        EXPECT_NEAR(layout.areaHeight, c.height, 1e-9);
        EXPECT_NEAR(layout.centre.x, c.cx, 1e-9);
        EXPECT_NEAR(layout.centre.y, c.cy, 1e-9);
        // The frame is built again: its box spans the new size about the centre.
        CDoubleRect box;
        area.GetBoundingRect(box);
        // The factor 2 is the layout's scale; a quarter turn swaps the width and height of the
        // box.
        const double w = 2 * (c.turned ? c.height : c.width), h = 2 * (c.turned ? c.width : c.height);
        EXPECT_NEAR(box.Width(), w, 1e-9);
        EXPECT_NEAR(box.Height(), h, 1e-9);
        EXPECT_NEAR(box.left + w / 2, c.cx, 1e-9);
        EXPECT_NEAR(box.bottom + h / 2, c.cy, 1e-9);
    }
}
