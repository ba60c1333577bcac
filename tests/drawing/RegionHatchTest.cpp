/*
 * Lays hatches in regions and checks where the lines, dashes and symbols fall, first as geometry
 * and then as pixels. Tests put a style into the fixture's library, build a region and select the
 * style by its index. Lay draws the hatch and returns the cached path as plain segments through
 * Segments, while the symbol tests ask for the computed places directly. The geometry tests set
 * neither a view nor a painter on the canvas; the pixel tests attach both before BeginDraw.
 */
#include "RegionTestSupport.h"

#include "core/ViewTransform.h"
#include "drawing/element/RegionPayload.h"
#include "drawing/render/DashPath.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/render/RegionHatch.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/HatchStyleLibrary.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <array>
#include <chrono>
#include <cmath>

namespace {

using Segment = std::array<double, 4>;

// Turns the path into absolute segments. Piece coordinates are relative to the path's origin, and
// a LineTo starts where the piece before it ended: with origin (100, 0), a Line from 0 to 5 and a
// LineTo 9 give 100 to 105 and 105 to 109.
std::vector<Segment> Segments(const CDashPath& path)
{
    std::vector<Segment> out;
    double lx = 0, ly = 0;
    for (const CDashPiece& p : path.pieces) {
        const double x2 = p.value3 + path.originX, y2 = p.value4 + path.originY;
        if (p.type == CDashPiece::Line)
            out.push_back({p.value1 + path.originX, p.value2 + path.originY, x2, y2});
        else if (p.type == CDashPiece::LineTo)
            out.push_back({lx, ly, x2, y2});
        // Updated for every piece, also for types that add no segment, since a following LineTo
        // continues from there.
        lx = x2;
        ly = y2;
    }
    return out;
}

// One family of horizontal lines, spacing apart, through the origin.
CHatchStyle LineStyle(double spacing)
{
    CHatchStyle style;
    style.name = "Lines";
    CHatchLine& family = style.lines.AddNew();
    family.spacing = spacing;
    family.color = 1;
    return style;
}

struct Hatch : ::testing::Test {
    CHatchStyleLibrary styles;
    CColorTable palette;
    CDrawCanvas canvas;

    void SetUp() override
    {
        // The canvas refers to the fixture's own library and palette, so styles a test adds later
        // are visible to it.
        canvas.hatchStyles = &styles;
        canvas.colorTable = &palette;
    }
    // The hatch lines of a region laid with style 0.
    std::vector<Segment> Lay(CElement& region)
    {
        region.SetRegionHatch(0);
        // Drops a cached hatch, so the path returned below was laid for the present style and
        // outline.
        region.FreeCachedGeometry();
        region.DrawRegionHatch(canvas);
        const CRegionData* data = region.GetRegionData();
        return data->hatchCache ? Segments(*data->hatchCache) : std::vector<Segment>{};
    }
};

} // namespace

TEST_F(Hatch, LinesAreAnchoredAtTheStyleOriginNotAtTheRegion)
{
    styles.Add(LineStyle(5.0));
    // The shifts 13.7 and -101.3 are no multiples of 5, so a hatch anchored at the region would
    // miss the lattice: a line at y = 13.7 gives k = 2.74. Anchored at the origin, the lines of
    // that square are at 15, 20 and so on up to 60.
    for (const double shift : {0.0, 13.7, -101.3}) {
        CElement outline, region;
        MakeSquareOutline(outline, shift, shift, 50);
        ASSERT_TRUE(region.MakeRegion(&outline, true, false, nullptr));
        const std::vector<Segment> lines = Lay(region);
        // Nine is the number of lines strictly inside the unshifted square, 5 to 45, so the check
        // does not depend on lines that run along an edge.
        ASSERT_GE(lines.size(), 9u) << shift;
        for (const Segment& s : lines) {
            EXPECT_NEAR(s[1], s[3], 1e-9);
            const double k = s[1] / 5.0;
            EXPECT_NEAR(k, std::round(k), 1e-6) << "line at y " << s[1] << ", region at " << shift;
            EXPECT_NEAR(std::min(s[0], s[2]), shift, 1e-4);
            EXPECT_NEAR(std::max(s[0], s[2]), shift + 50, 1e-4);
        }
    }
}

TEST_F(Hatch, LinesStopAtHolesAndGoOnBeyondThem)
{
    styles.Add(LineStyle(10.0));
    CElement outline, region;
    MakeSquareOutline(outline, 0, 0, 100);
    ASSERT_TRUE(region.MakeRegion(&outline, true, false, nullptr));
    CElement hole;
    MakeSquareOutline(hole, 35, 35, 30);
    ASSERT_TRUE(region.AddRegionBoundary(&hole, true, false, nullptr));
    CElement round;
    ASSERT_TRUE(round.SetCircle(80, 80, 8));
    // A circle is no polyline: it is taken without validation.
    EXPECT_FALSE(region.AddRegionBoundary(&round, true, false, nullptr));
    ASSERT_TRUE(region.AddRegionBoundary(&round, false, false, nullptr));
    std::map<long, std::vector<std::pair<double, double>>> byLine;
    // Groups the pieces by their rounded y and orders the ends of each, as neither the order of
    // the pieces nor their direction is assumed.
    for (const Segment& s : Lay(region))
        byLine[std::lround(s[1])].push_back({std::min(s[0], s[2]), std::max(s[0], s[2])});
    for (auto& [y, pieces] : byLine)
        std::sort(pieces.begin(), pieces.end());
    // The line at 20 passes below both holes and stays whole. The line at 50 crosses the square
    // hole from 35 to 65, and the one at 80 crosses the circle from 72 to 88.
    ASSERT_EQ(byLine[20].size(), 1u);
    ASSERT_EQ(byLine[50].size(), 2u);
    EXPECT_NEAR(byLine[50][0].second, 35, 1e-6);
    EXPECT_NEAR(byLine[50][1].first, 65, 1e-6);
    // Through the circle's centre: the circle is flattened within 1e-5 of
    // the region's size.
    ASSERT_EQ(byLine[80].size(), 2u);
    // The region is 100 wide, so flattening may be off by about 1e-3; the tolerance is twice that.
    EXPECT_NEAR(byLine[80][0].second, 72, 2e-3);
    EXPECT_NEAR(byLine[80][1].first, 88, 2e-3);
}

TEST_F(Hatch, DashesKeepTheirPhaseAcrossAHole)
{
    CHatchStyle style = LineStyle(10.0);
    CLineType& type = style.lines[0]->lineType;
    type.solid = 0;
    // A dash of 6 and a gap of 4 repeat every 10 units. The pattern length is updated once both
    // steps are in.
    type.steps.AddPoint(6, 0, 1);
    type.steps.AddPoint(4, 0, 0);
    type.UpdatePatternLength();
    styles.Add(style);
    CElement outline, region;
    MakeSquareOutline(outline, 0.5, 0, 100);
    ASSERT_TRUE(region.MakeRegion(&outline, true, false, nullptr));
    CElement hole;
    MakeSquareOutline(hole, 33.3, 41, 20);
    ASSERT_TRUE(region.AddRegionBoundary(&hole, true, false, nullptr));
    int whole = 0, left = 0, right = 0;
    double first = -1;
    for (const Segment& s : Lay(region)) {
        const double a = std::min(s[0], s[2]), b = std::max(s[0], s[2]);
        // Looks at the one line at y = 50, which crosses the hole, and skips dashes cut short by
        // an edge, whose start says nothing about the phase.
        if (std::fabs(s[1] - 50) > 1e-6 || b - a < 6 - 1e-6)
            continue;
        // Every whole dash starts on the one lattice of the line, on
        // either side of the hole.
        const double phase = std::fmod(a + 1000.0, 10.0);
        if (first < 0)
            first = phase;
        // Pieces keep float coordinates.
        EXPECT_NEAR(std::remainder(phase - first, 10.0), 0.0, 1e-5) << "dash at " << a;
        ++whole;
        (a < 33.3 ? left : right) += 1;
    }
    // If dashes start at multiples of 10, the whole ones are at 10 and 20 on the left and at 60,
    // 70, 80 and 90 on the right, six in all.
    EXPECT_GE(whole, 6);
    EXPECT_GE(left, 2);
    EXPECT_GE(right, 2);
}

TEST_F(Hatch, ZeroSpacingStillLaysLinesATenthApart)
{
    // A step of zero would never get from one line to the next, so the spacing needs a substitute.
    styles.Add(LineStyle(0.0));
    CElement outline, region;
    MakeSquareOutline(outline, 0, 0, 1);
    ASSERT_TRUE(region.MakeRegion(&outline, true, false, nullptr));
    // y = 0, 0.1, ... 0.9: the line along the lower edge runs on it.
    const std::vector<Segment> lines = Lay(region);
    EXPECT_EQ(lines.size(), 10u);
}

TEST_F(Hatch, AStyleIndexBeyondTheTableDrawsNothing)
{
    styles.Add(LineStyle(5.0));
    CElement outline, region;
    MakeSquareOutline(outline, 0, 0, 10);
    ASSERT_TRUE(region.MakeRegion(&outline, true, false, nullptr));
    // The library holds one style, so 1 is the first index past its end. Lay can't be used here,
    // because it selects style 0.
    region.SetRegionHatch(1);
    region.DrawRegionHatch(canvas);
    EXPECT_EQ(region.GetRegionData()->hatchCache, nullptr);
}

TEST_F(Hatch, DrawnLinesAndBackgroundShowInPixels)
{
    CHatchStyle style = LineStyle(10.0);
    style.solidFill = 1;
    style.fillColor = 3;
    style.fillTransparency = 0;
    styles.Add(style);
    palette.SetColor(1, RGB(255, 0, 0));
    palette.SetColor(3, RGB(0, 255, 0));
    CElement outline, region;
    MakeSquareOutline(outline, 0, 0, 100);
    ASSERT_TRUE(region.MakeRegion(&outline, true, false, nullptr));
    CElement hole;
    MakeSquareOutline(hole, 40, 40, 20);
    ASSERT_TRUE(region.AddRegionBoundary(&hole, true, false, nullptr));
    region.SetRegionHatch(0);
    // With the outline off, the pixels below show the hatch and its background alone.
    region.GetRegionData()->showOutline = 0;

    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CViewTransform view;
    // Drawing y goes to row 110 - y, so the region fills rows 10 to 110 and leaves a margin round
    // it in the image.
    view.scaleY = -1.0;
    view.offsetY = 110.0;
    canvas.view = &view;
    canvas.dc = &painter;
    ASSERT_TRUE(canvas.BeginDraw());
    region.GetPayload()->Draw(canvas, region);
    canvas.EndDraw();
    painter.end();
    auto at = [&](int x, int y) { return image.pixelColor(x, 110 - y); };
    EXPECT_EQ(at(25, 30), QColor(255, 0, 0));  // a line
    EXPECT_EQ(at(25, 35), QColor(0, 255, 0));  // the background between lines
    EXPECT_EQ(at(50, 50), QColor(Qt::white));  // the hole
    EXPECT_EQ(at(110, 30), QColor(Qt::white)); // outside
}

TEST_F(Hatch, SymbolsAlongLinesRepeatByTheirPeriodAndZeroIsSkipped)
{
    CHatchStyle style = LineStyle(10.0);
    CLineType& type = style.lines[0]->lineType;
    CSymbolPattern every;
    every.spacing = 25;
    CSymbolPattern never;
    never.spacing = 0;
    // The pattern with zero spacing comes first, so the index 1 expected below shows that a
    // skipped pattern still counts in the numbering.
    type.symbols.AddCopy(never);
    type.symbols.AddCopy(every);
    styles.Add(style);
    CElement outline, region;
    MakeSquareOutline(outline, 0, 0, 100);
    ASSERT_TRUE(region.MakeRegion(&outline, true, false, nullptr));
    region.SetRegionHatch(0);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<HatchSymbolPlace> places =
        HatchFamilySymbolPlaces(region, canvas, *styles.GetAt(0), *styles.GetAt(0)->lines[0]);
    // Stepping along a line by zero would never end; the time limit is there to notice a very long
    // run.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    ASSERT_FALSE(places.empty());
    for (const HatchSymbolPlace& p : places) {
        EXPECT_EQ(p.symbol, 1);
        // Symbols sit at multiples of 25 along x and on the lines at multiples of 10, both counted
        // from the origin.
        EXPECT_NEAR(std::remainder(p.x, 25.0), 0.0, 1e-9);
        EXPECT_NEAR(std::remainder(p.y, 10.0), 0.0, 1e-9);
    }
}

TEST_F(Hatch, SymbolRowsSitOnTheirGridAndAZeroRowStepBecomesOne)
{
    struct Case {
        double column, row, slant;
        double expectColumn, expectRow;
    };
    for (const Case c :
         {Case{10, 20, 0, 10, 20}, Case{10, 0, 0, 10, 1}, Case{5, 10, std::atan(0.5), 5, 10}}) {
        CHatchStyle style;
        CHatchSymbol& row = style.symbols.AddNew();
        row.parameters[4] = c.column;
        row.parameters[5] = c.row;
        row.parameters[3] = c.slant;
        // Empties the library, so that index 0 means the style of the present case.
        styles.RemoveAll();
        styles.Add(style);
        CElement outline, region;
        MakeSquareOutline(outline, 0, 0, 40);
        ASSERT_TRUE(region.MakeRegion(&outline, true, false, nullptr));
        region.SetRegionHatch(0);
        const auto places =
            HatchSymbolRowPlaces(region, canvas, *styles.GetAt(0), *styles.GetAt(0)->symbols[0]);
        ASSERT_FALSE(places.empty());
        for (const HatchSymbolPlace& p : places) {
            const double k = p.y / c.expectRow;
            ASSERT_NEAR(k, std::round(k), 1e-9) << c.row;
            // Each row starts k·slant further along.
            const double shift = std::round(k) * std::tan(c.slant) * c.expectRow;
            EXPECT_NEAR(std::remainder(p.x - shift, c.expectColumn), 0.0, 1e-9) << c.row;
        }
    }
}

TEST_F(Hatch, SymbolsAlongLinesAreDrawnInTheFamilyColour)
{
    CHatchStyle style = LineStyle(20.0);
    style.lines[0]->color = 2;
    CLineType& type = style.lines[0]->lineType;
    CSymbolPattern cross;
    cross.spacing = 20;
    cross.symbol = std::make_unique<CSymbol>();
    CElement bar;
    bar.SetLine(-3, 5, 3, 5);
    // Takes the curve out and gives it back to the same element, this time with the kind
    // ELEM_LINE.
    bar.SetCurve(bar.DetachCurve(), false, ELEM_LINE);
    cross.symbol->AddElement(&bar);
    type.symbols.AddCopy(cross);
    styles.Add(style);
    palette.SetColor(1, RGB(255, 0, 0));
    palette.SetColor(2, RGB(0, 0, 255));
    CElement outline, region;
    MakeSquareOutline(outline, 0, 0, 100);
    ASSERT_TRUE(region.MakeRegion(&outline, true, false, nullptr));
    region.SetRegionHatch(0);
    // The region is red and the family blue, so a symbol or line drawn in the region's colour
    // would fail the checks.
    region.SetColor(1);
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CViewTransform view;
    view.scaleY = -1.0;
    view.offsetY = 110.0;
    canvas.view = &view;
    canvas.dc = &painter;
    ASSERT_TRUE(canvas.BeginDraw());
    region.DrawRegionHatch(canvas);
    canvas.EndDraw();
    painter.end();
    // Lines at y = 20, 40 ...; a bar 5 above each copy at x = 20, 40 ...
    EXPECT_EQ(image.pixelColor(41, 110 - 45), QColor(0, 0, 255));
    // Copies at x = 40 and 60 reach 3 units to each side, to 43 and from 57, so x = 50 at the
    // height of the bars stays white.
    EXPECT_EQ(image.pixelColor(50, 110 - 45), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(50, 110 - 40), QColor(0, 0, 255)); // the line, in its family colour too
}
