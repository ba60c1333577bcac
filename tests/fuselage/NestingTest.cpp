// Nesting checked by properties against GEOS: placed parts inside their
// sheet, never closer than the spacing less one cell, largest first, and
// every part that fits nowhere reported.

#include "GeosCheck.h"

#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/export/NestingEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Slack for coordinate comparisons: it widens the sheet and lowers the least distance allowed
// between parts.
constexpr double kTol = 0.01;
constexpr double kPi = 3.14159265358979323846;

using Ring = std::vector<std::pair<double, double>>;

// A ring with every edge cut into many short, slightly jittered pieces.
Ring Dense(const Ring& corners, std::mt19937& rng, double jitter)
{
    std::uniform_real_distribution<double> noise(-jitter, jitter);
    Ring out;
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& [x0, y0] = corners[i];
        const auto& [x1, y1] = corners[(i + 1) % corners.size()];
        // Twelve points an edge, so a rectangle becomes a ring of 48. The point at k = 0 is the
        // corner itself and gets no jitter, which keeps the corners exact.
        for (int k = 0; k < 12; ++k) {
            const double t = k / 12.0;
            out.emplace_back(x0 + t * (x1 - x0) + (k ? noise(rng) : 0.0),
                             y0 + t * (y1 - y0) + (k ? noise(rng) : 0.0));
        }
    }
    // The first corner is not repeated at the end of the ring.
    return out;
}

// A region element of the geometry on its own list.
void AddRegion(CDDKCurves& list, const GEOSGeometry* g)
{
    // A fatal assertion only leaves this helper. The calling test is marked as failed but goes on
    // with the list as it is.
    ASSERT_TRUE(g);
    ASSERT_TRUE(list.AddNew()->SetFromGeos(g));
}

// Rectangles, L shapes and former halves with a hole, of seeded sizes.
void AddRandomParts(CNestingEngine& engine, unsigned seed, int count)
{
    // A seed gives the same parts on each run with one standard library. The distribution's
    // results may differ between libraries, so the tests check properties and not positions.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> size(8.0, 70.0);
    for (int i = 0; i < count; ++i) {
        CDDKCurves list;
        const double w = size(rng), h = size(rng);
        switch (i % 3) {
        case 0:
            AddRegion(list, PolygonOf(Dense({{0, 0}, {w, 0}, {w, h}, {0, h}}, rng, 0.05)).get());
            break;
        case 1: {
            // A third of the shorter side keeps both legs thinner than the part: with w = 30 and h
            // = 60, t is 10 and the notch runs from (10, 10) to the outer corner (30, 60).
            const double t = std::min(w, h) / 3;
            AddRegion(list,
                      PolygonOf(Dense({{0, 0}, {w, 0}, {w, t}, {t, t}, {t, h}, {0, h}}, rng, 0.05)).get());
            break;
        }
        default: {
            Ring half;
            // Half an ellipse from -90 to 90 degrees in 61 points, reaching (w, 0) at k = 30. The
            // straight edge along x = 0 comes from closing the ring.
            for (int k = 0; k <= 60; ++k) {
                const double a = -kPi / 2 + kPi * k / 60;
                half.emplace_back(w * std::cos(a), h * std::sin(a));
            }
            GeosGeometryPtr outline = PolygonOf(half);
            // The radius is a fifth of the shorter measure around (w / 2, 0), which keeps the hole
            // clear of the straight edge and of the arc: with w = 40 and h = 50 it reaches from x
            // = 12 to x = 28. The temporary point lives until the end of the full expression, long
            // enough for the buffer call.
            GeosGeometryPtr hole(GEOSBuffer_r(
                GeosHandle(), GeosGeometryPtr(GEOSGeom_createPointFromXY_r(GeosHandle(), w / 2, 0)).get(),
                std::min(w, h) / 5, 8));
            AddRegion(list, Difference(outline.get(), hole.get()).get());
            // A centre line as a loose element of the part.
            list.AddNew()->SetLine(0, -h, 0, h);
            break;
        }
        }
        // Odd parts come in two copies, so a count of 30 gives 15 + 30 = 45 parts to place.
        engine.AddListPart(list, (i % 4) * 0.4, 1 + i % 2, "P" + std::to_string(i));
    }
}

// Each placed part as one geometry, read from its sheet's drawing: after the
// material rectangle, the parts' elements in array order.
std::vector<std::vector<GeosGeometryPtr>> PlacedGeometries(const CNestingEngine& engine,
                                                           CDrawingArray& drawings)
{
    std::vector<std::vector<GeosGeometryPtr>> sheets(drawings.size());
    for (size_t s = 0; s < drawings.size(); ++s) {
        CDDKCurves* list = drawings[s]->GetCurves();
        // Index 0 is the material rectangle.
        int next = 1;
        // The drawing does not say which part an element belongs to. The match rests on walking
        // the parts in the same order in which their elements were added, with one running index
        // for each sheet.
        for (const auto& part : engine.GetParts()) {
            if (!part->placed || part->sheet != int(s))
                continue;
            GeosGeometryPtr all;
            // A part may hold several elements, such as an outline with its loose centre line, and
            // all of them count towards its distances.
            for (int i = 0; i < part->curves.GetCount(); ++i) {
                GeosGeometryPtr g(list->GetAt(next++)->ToGeosGeometry(false));
                all = Union(all.get(), g.get());
            }
            sheets[s].push_back(std::move(all));
        }
        // An element left over or missing would mean that the index had slipped and parts were
        // paired with wrong geometry. Labels are elements too, so the drawings must be built
        // without them.
        EXPECT_EQ(next, list->GetCount());
    }
    return sheets;
}

TEST(Nesting, PlacedPartsStayInsideAndApartForEveryScanOrder)
{
    const double spacing = 4.0, width = 400.0, height = 250.0;
    for (int disposition = 0; disposition < 4; ++disposition)
        for (int rotate = 0; rotate < 2; ++rotate) {
            SCOPED_TRACE(testing::Message() << "disposition " << disposition << " rotate " << rotate);
            CNestingEngine engine(spacing, width, height);
            engine.disposition = disposition;
            engine.rotate180 = rotate;
            // The seed depends on the disposition alone, so the runs with and without rotation get
            // the same parts.
            AddRandomParts(engine, 17u + unsigned(disposition), 30);
            ASSERT_EQ(engine.Run(), 1);
            EXPECT_TRUE(engine.GetUnplacedNames().empty());
            // The parts must overflow one sheet, or placing across sheets would go untested.
            EXPECT_GE(engine.GetSheetCount(), 2);
            // Run leaves the parts sorted by falling area; equal areas may stand in either order.
            for (size_t i = 1; i < engine.GetParts().size(); ++i)
                EXPECT_GE(engine.GetParts()[i - 1]->area, engine.GetParts()[i]->area);
            CDrawingArray drawings;
            engine.BuildSheetDrawings(drawings, "Parts", "Labels", false, nullptr);
            ASSERT_EQ(int(drawings.size()), engine.GetSheetCount());
            const auto sheets = PlacedGeometries(engine, drawings);
            GeosGeometryPtr material = Box(-kTol, -kTol, width + kTol, height + kTol);
            // Every cell a widened outline touches is occupied, so parts keep
            // the spacing, less what the 8-segment buffer cuts from corners;
            // well inside "the spacing less one cell".
            const double closest = spacing * std::cos(kPi / 16) - kTol;
            // With a spacing of 4 the bound is 4 * 0.98079 - 0.01 = 3.913. This line makes sure
            // that it is stricter than the spacing less one cell, which holds for cells larger
            // than about 0.087.
            ASSERT_LT(spacing - engine.GetCellSize(), closest);
            for (const auto& parts : sheets)
                for (size_t a = 0; a < parts.size(); ++a) {
                    EXPECT_TRUE(GEOSCovers_r(GeosHandle(), material.get(), parts[a].get()));
                    // Distances matter only within a sheet, and each pair is measured once.
                    for (size_t b = a + 1; b < parts.size(); ++b) {
                        // Starts below the bound, so a distance call that writes nothing fails the
                        // check instead of passing it.
                        double d = 0;
                        GEOSDistance_r(GeosHandle(), parts[a].get(), parts[b].get(), &d);
                        EXPECT_GE(d, closest) << "parts " << a << " and " << b;
                    }
                }
            if (rotate == 0) {
                for (const auto& part : engine.GetParts())
                    EXPECT_EQ(part->rotated, 0);
            }
        }
}

TEST(Nesting, CellSizeKeepsFiftyCellsASide)
{
    struct Case {
        double width, height;
        int precision;
        double cell;
        int columns, rows;
    };
    // The counts are the whole cells in a side plus one: 200 / 3 = 66.67 gives 67 rows, and 100 /
    // 1.92 = 52.08 gives 53 columns.
    for (const Case& c : {Case{300, 200, 1, 3.0, 101, 67}, Case{100, 100, 1, 1.92, 53, 53},
                          Case{1000, 500, 2, 2.0, 501, 251}}) {
        CNestingEngine engine(2.0, c.width, c.height);
        engine.precision = c.precision;
        CDDKCurves list;
        list.AddNew()->SetCircle(10, 10, 5);
        engine.AddListPart(list, 0, 1, "C");
        engine.Run();
        EXPECT_NEAR(engine.GetCellSize(), c.cell, 1e-9);
        EXPECT_EQ(engine.GetSheetColumns(), c.columns);
        EXPECT_EQ(engine.GetSheetRows(), c.rows);
    }
}

TEST(Nesting, PartsThatFitNowhereAreReportedAndDegenerateInputEnds)
{
    CDDKCurves big, small, empty;
    big.AddNew()->SetCircle(0, 0, 400);
    small.AddNew()->SetCircle(0, 0, 10);
    // An element that was never given a shape.
    empty.AddNew();
    struct Case {
        double width, height;
        int bigCopies, smallCopies, emptyCopies;
        std::vector<std::string> left;
    };
    // The big circle is 800 across and the small one 20, so the first fits no sheet here and the
    // second fails on the 5 x 5 sheet. The zero and the extremely narrow widths check that the
    // search ends. A part added with no copies is not reported as left over.
    for (const Case& c : {Case{300, 200, 1, 2, 0, {"Big"}}, Case{300, 200, 0, 0, 1, {"Empty"}},
                          Case{5, 5, 1, 1, 0, {"Big", "Small"}}, Case{0, 200, 0, 1, 0, {"Small"}},
                          Case{1e-9, 1e9, 0, 1, 0, {"Small"}}, Case{300, 200, 0, 0, 0, {}}}) {
        CNestingEngine engine(2.0, c.width, c.height);
        engine.AddListPart(big, 0, c.bigCopies, "Big");
        engine.AddListPart(small, 0, c.smallCopies, "Small");
        engine.AddListPart(empty, 0, c.emptyCopies, "Empty");
        // Run returns 1 even when parts are left out, so a caller has to ask GetUnplacedNames.
        EXPECT_EQ(engine.Run(), 1);
        EXPECT_EQ(engine.GetUnplacedNames(), c.left);
        CDrawingArray drawings;
        engine.BuildSheetDrawings(drawings, "Parts", "Labels", true, nullptr);
        // Holds for runs that place nothing as well, such as the one with a sheet of no width.
        EXPECT_EQ(int(drawings.size()), engine.GetSheetCount());
    }
}

TEST(Nesting, CopiesShareTheirLabelsAndTurnedLabelsFollow)
{
    CDDKCurves list;
    AddRegion(list, Box(0, 0, 40, 10).get());
    list.AddNew()->SetLine(0, 0, 40, 0);
    list.AddNew()->SetLine(0, 10, 40, 10);
    CNestingEngine engine(2.0, 300, 200);
    engine.AddListPart(list, 0, 2, "F-1");
    CDDKCurves single;
    single.AddNew()->SetCircle(0, 0, 5);
    engine.AddListPart(single, 0, 1, "S");
    engine.Run();
    for (const auto& part : engine.GetParts()) {
        if (part->name == "S") {
            // A single copy keeps the bare name, without a letter.
            EXPECT_EQ(part->labels, std::vector<std::string>{"S"});
            continue;
        }
        // One label for each of the three elements: the region carries the name and the two lines
        // carry empty labels. Both copies have the same "F-1a".
        EXPECT_EQ(part->labels, (std::vector<std::string>{"F-1a", "", ""}));
    }
    CDrawingArray drawings;
    engine.BuildSheetDrawings(drawings, "Parts", "Labels", true, nullptr);
    ASSERT_EQ(drawings.size(), 1u);
    // Two copies of F-1 and one S give three texts; the empty labels of the lines add none.
    EXPECT_EQ(drawings[0]->GetCurves()->CountOfKind(ELEM_TEXT), 3);
}

} // namespace
