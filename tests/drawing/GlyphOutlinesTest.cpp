/*
 * Checks that a glyph loaded from a font becomes closed contours with the right holes, rotation
 * and whole-unit corners. Convert does the common work: it loads one character, turns its outline
 * into a curve list and sums the list up in a Loops value. The angle is set on the glyph before
 * Load, and ToCurves comes after it.
 */
#include "drawing/annotation/GlyphOutlines.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Loops {
    int count = 0;
    int holes = 0;
    bool closed = true;
    double width = 0.0;
    double height = 0.0;
};

// Contours of a glyph at a 1000-unit font: the largest loop is the outside,
// loops turning the other way are holes.
Loops Convert(uint32_t code, double angle = 0.0)
{
    GlyphFont font{"Arial", 1000.0, 0};
    CGlyph glyph;
    glyph.angle = angle;
    // EXPECT, since gtest's ASSERT macros need a function returning void. After a failed load the
    // code goes on.
    EXPECT_TRUE(glyph.Load(code, &font));
    CDDKCurves list;
    glyph.ToCurves(&list, 0, 0);
    Loops loops;
    loops.count = list.GetCount();
    double largest = 0.0;
    std::vector<double> areas;
    // These start values survive when there are no contours, as for a blank, so width and height
    // mean something only if count is above 0.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (CElement* e : list) {
        CPointList points;
        e->GetVertices(points);
        // A closed loop repeats its first point, so even a triangle has 4 vertices.
        if (points.size() < 4 ||
            std::hypot(points.front()->x - points.back()->x, points.front()->y - points.back()->y) > 1e-9)
            loops.closed = false;
        double area = 0.0;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            // Shoelace sum, twice the signed area. It needs the repeated first point to include
            // the closing side. largest keeps the doubled sum while areas holds halves, which does
            // no harm because only signs are compared later.
            area += points[i]->x * points[i + 1]->y - points[i + 1]->x * points[i]->y;
            minX = std::min(minX, points[i]->x);
            maxX = std::max(maxX, points[i]->x);
            minY = std::min(minY, points[i]->y);
            maxY = std::max(maxY, points[i]->y);
        }
        areas.push_back(area / 2);
        if (std::fabs(area) > std::fabs(largest))
            largest = area;
    }
    // A loop whose sign differs from that of the largest is a hole. Both loops of 'i' turn the
    // same way, so it has none; 'B' has two that turn against its outside.
    for (double a : areas)
        loops.holes += (a > 0) != (largest > 0);
    loops.width = maxX - minX;
    loops.height = maxY - minY;
    return loops;
}

} // namespace

TEST(GlyphOutlines, LettersGiveClosedLoopsWithTheirHoles)
{
    const struct {
        char code;
        int loops;
        int holes;
    } cases[] = {{'A', 2, 1}, {'O', 2, 1}, {'B', 3, 2}, {'L', 1, 0}, {'i', 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const Loops loops = Convert(uint32_t(c.code));
        EXPECT_EQ(loops.count, c.loops);
        EXPECT_EQ(loops.holes, c.holes);
        EXPECT_TRUE(loops.closed);
    }
    // A blank has an outline without contours.
    EXPECT_EQ(Convert(' ').count, 0);
}

TEST(GlyphOutlines, AngleTurnsTheOutlineCounterClockwise)
{
    const Loops upright = Convert('L');
    const Loops turned = Convert('L', 90.0);
    // A quarter turn swaps width and height. Corners are put on whole units in both results, so
    // the sizes may differ slightly; 2 of 1000 units are allowed.
    EXPECT_NEAR(turned.width, upright.height, 2.0);
    EXPECT_NEAR(turned.height, upright.width, 2.0);
    GlyphFont font{"Arial", 1000.0, 0};
    CGlyph glyph;
    glyph.angle = 90.0;
    ASSERT_TRUE(glyph.Load('L', &font));
    // 'L' stands on the baseline: turned a quarter left it lies on x <= 0.
    EXPECT_LE(glyph.outline.boundingRect().right(), 1.0);
}

TEST(GlyphOutlines, CornersLandOnWholeUnitsAndNothingLoadsWithoutAFont)
{
    GlyphFont font{"Arial", 1000.0, 0};
    CGlyph glyph;
    ASSERT_TRUE(glyph.Load('L', &font));
    CDDKCurves list;
    glyph.ToCurves(&list, 10, -20);
    ASSERT_EQ(list.GetCount(), 1);
    CPointList points;
    list.GetAt(0)->GetVertices(points);
    for (const auto& p : points) {
        // Equal to its own truncation means no fractional part, for negative coordinates too. The
        // offset (10, -20) is whole and so keeps the corners whole.
        EXPECT_EQ(p->x, std::trunc(p->x));
        EXPECT_EQ(p->y, std::trunc(p->y));
    }
    // This glyph was loaded successfully above: a failed load also drops the earlier outline, and
    // ToCurves then adds nothing.
    EXPECT_FALSE(glyph.Load('L', nullptr));
    EXPECT_FALSE(glyph.IsValid());
    CDDKCurves none;
    glyph.ToCurves(&none, 0, 0);
    EXPECT_EQ(none.GetCount(), 0);
}
