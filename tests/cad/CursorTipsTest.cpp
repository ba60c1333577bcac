// The cursor tip's caption for each snap that acted, and its placement.
#include "cad/CursorTips.h"

#include <gtest/gtest.h>

namespace {

// Each row starts from the same distance and angle, so the captions differ just in the prefix
// before the numbers; the two bytes that end each caption are the degree sign in UTF-8.
TEST(CursorTips, CaptionTable)
{
    struct Case {
        const char* name;
        SCursorTipState state;
        const char* text;
    };
    // The change gets the state by reference after the shared values are set, so a row names just
    // the fields it needs and the rest keep their defaults.
    auto with = [](auto change) {
        SCursorTipState s;
        s.distance = 12.5;
        s.angleDegrees = -30;
        change(s);
        return s;
    };
    // The rows with two flags fix how snaps combine: radial joins the object snap with a slash,
    // deferred joins it with a dash, ortho hides deferred, and polar hides smart polar.
    const Case cases[] = {
        {"nothing", with([](auto&) {}), "12.5000 < -30.00\xC2\xB0"},
        {"object snap", with([](auto& s) { s.lastSnapType = 1, s.snapTypeName = "Endpoint"; }),
         "Endpoint : 12.5000 < -30.00\xC2\xB0"},
        {"radial alone", with([](auto& s) { s.radialHit = 1; }), "Radial Snap : 12.5000 < -30.00\xC2\xB0"},
        {"radial and object snap",
         with([](auto& s) { s.radialHit = 1, s.lastSnapType = 2, s.snapTypeName = "Midpoint"; }),
         "Radial Snap / Midpoint : 12.5000 < -30.00\xC2\xB0"},
        {"deferred and object snap",
         with([](auto& s) { s.deferredPerpendicular = 1, s.lastSnapType = 1, s.snapTypeName = "Endpoint"; }),
         "Deferred Perpendicular Snap - Endpoint : 12.5000 < -30.00\xC2\xB0"},
        {"ortho replaces deferred", with([](auto& s) { s.deferredTangent = 1, s.orthoActive = 1; }),
         "Ortho Snap : 12.5000 < -30.00\xC2\xB0"},
        {"deferred alone", with([](auto& s) { s.deferredTangent = 1; }),
         "Deferred Tangent Snap : 12.5000 < -30.00\xC2\xB0"},
        {"polar before smart polar", with([](auto& s) { s.polarHit = 1, s.smartPolarHit = 1; }),
         "Polar Snap : 12.5000 < -30.00\xC2\xB0"},
        {"smart polar with its marker",
         with([](auto& s) { s.smartPolarHit = 1, s.trackingCaption = "Inters: Ortho/Ortho"; }),
         "Smart Polar Snap (Inters: Ortho/Ortho) : 12.5000 < -30.00\xC2\xB0"},
        {"parallel", with([](auto& s) { s.parallelShown = 1; }),
         "Parallel Object Snap : 12.5000 < -30.00\xC2\xB0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CursorTipText(c.state), c.text) << c.name;
}

TEST(CursorTips, PlacementAndHiddenSteps)
{
    // 20 characters are 140 pixels: beyond the right edge the tip goes left.
    EXPECT_EQ(CursorTipLeft(300, 1300, 20, 1500), 310);
    // With the 10 pixel gap the tip would end at 1351 + 10 + 140 = 1501, one past 1500, so it
    // starts at 300 - 140 = 160.
    EXPECT_EQ(CursorTipLeft(300, 1351, 20, 1500), 160);
    EXPECT_TRUE(StepHidesCursorTips(167));
    EXPECT_TRUE(StepHidesCursorTips(416));
    EXPECT_FALSE(StepHidesCursorTips(118));
}

} // namespace
