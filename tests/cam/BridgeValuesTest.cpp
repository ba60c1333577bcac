/*
 * Checks how typed bridge values become the ones that are kept: defaults are filled in once,
 * values below a minimum are raised to it, and the check before OK answers 0 or a code. The
 * parameters are one object passed from call to call, so a later fill must respect what an earlier
 * read stored. The two readers of length and height are held to the same minimums, while the
 * wizard has larger ones of its own.
 */
#include "cam/values/BridgeValues.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(BridgeValues, DefaultsAtTheFirstUseOnly)
{
    CBridgeParams params;
    InitBridgeParams(params, true);
    EXPECT_DOUBLE_EQ(params.distance, 4);
    EXPECT_DOUBLE_EQ(params.length, 0.25);
    EXPECT_DOUBLE_EQ(params.height, 0.05);
    // The second opening shows what the first use left.
    ReadBridgeParams(params, 7, 2, 9, 6, 0.5, 0.1, true, 25.4);
    InitBridgeParams(params, true);
    EXPECT_EQ(params.count, 7);
    EXPECT_DOUBLE_EQ(params.length, 0.5);
}

TEST(BridgeValues, TypedValuesRaisedToTheMinimums)
{
    // The first three numbers after the factor are typed in, the last three are what must be kept.
    // The least distance is 5 mm divided by the factor, 5 / 25.4 = 0.197 in inches, but length and
    // height have inch minimums of their own: 0.02 is not 0.5 / 25.4 = 0.0197. NAN compares false
    // with everything, so a plain "less than the minimum" test would let it through.
    const struct {
        const char* name;
        bool inches;
        double factor, distance, length, height;
        double keptDistance, keptLength, keptHeight;
    } cases[] = {
        {"mm, all too small", false, 1, 1, 0.1, 0.01, 5, 0.5, 0.1},
        {"mm, all fine", false, 1, 80, 5, 1, 80, 5, 1},
        {"inch, all too small", true, 25.4, 0.1, 0.01, 0.001, 5 / 25.4, 0.02, 0.004},
        {"mm, not a number", false, 1, NAN, NAN, NAN, 5, 0.5, 0.1},
    };
    for (const auto& c : cases) {
        CBridgeParams params;
        // The count of -1 is raised to 0 in each case.
        ReadBridgeParams(params, -1, 3, 50, c.distance, c.length, c.height, c.inches, c.factor);
        EXPECT_EQ(params.count, 0) << c.name;
        EXPECT_DOUBLE_EQ(params.distance, c.keptDistance) << c.name;
        EXPECT_DOUBLE_EQ(params.length, c.keptLength) << c.name;
        EXPECT_DOUBLE_EQ(params.height, c.keptHeight) << c.name;
        double length = 0, height = 0;
        ReadBridgeSizes(length, height, c.length, c.height, c.inches);
        EXPECT_DOUBLE_EQ(length, c.keptLength) << c.name;
        EXPECT_DOUBLE_EQ(height, c.keptHeight) << c.name;
    }
}

TEST(BridgeValues, OkRules)
{
    CBridgeParams params;
    EXPECT_EQ(CheckBridgeParams(params, 0), 0); // all regions
    params.regionChoice = 1;
    EXPECT_EQ(CheckBridgeParams(params, 0), 64049);
    EXPECT_EQ(CheckBridgeParams(params, 2), 0);
    EXPECT_FALSE(BridgeSizesOkEnabled(false, false));
    EXPECT_TRUE(BridgeSizesOkEnabled(false, true));

    CBridgeWizardValues wizard;
    // All three values are too small here and become 10, 2 and 1; in the second reading 1.5 lies
    // above the least height and stays.
    ReadBridgeWizardValues(wizard, 4, 2, 8, 3, 1, 0.5);
    EXPECT_DOUBLE_EQ(wizard.distance, 10);
    EXPECT_DOUBLE_EQ(wizard.length, 2);
    EXPECT_DOUBLE_EQ(wizard.height, 1);
    ReadBridgeWizardValues(wizard, 4, 2, 8, 30, 6, 1.5);
    EXPECT_DOUBLE_EQ(wizard.height, 1.5);
}

} // namespace
