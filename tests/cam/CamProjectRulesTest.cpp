// The rules of a new CAM project and of the CAM view: stock, origin spots,
// unit switching, typed characters, numbers, zoom windows, backups and the
// number of automatic bridges.
#include "cam/window/CamViewRules.h"
#include "cam/window/NewCamProject.h"
#include "common/TempDir.h"
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

// Feeds plain numbers to the rule functions and small value types and compares the results with
// worked figures. The project tests follow one record: a click becomes a spot,
// CNewCamProjectValues splits the spot into three origin indices, and Save and Load carry them
// through a settings file. The view tests share no state and can be read one by one. Several cases
// sit right at a limit, where a changed comparison or rounding would show.
TEST(NewCamProject, TheStockLiesAtTheChosenOrigin)
{
    const struct {
        int x, y;
        double left, top, right, bottom;
    } cases[] = {
        {0, 0, 0, 200, 300, 0},
        {1, 1, -150, 100, 150, -100},
        {2, 1, -300, 100, 0, -100},
        {2, 2, -300, 0, 0, -200},
    };
    // Index 0 puts zero at the left or bottom edge, 1 in the middle, 2 at the right or top edge:
    // with x = 2 a width of 300 runs from -300 to 0. Y grows upwards, so top is the larger number.
    for (const auto& c : cases) {
        const CDoubleRect r = StockRectangle(300, 200, c.x, c.y);
        EXPECT_DOUBLE_EQ(r.left, c.left);
        EXPECT_DOUBLE_EQ(r.top, c.top);
        EXPECT_DOUBLE_EQ(r.right, c.right);
        EXPECT_DOUBLE_EQ(r.bottom, c.bottom);
    }
}

TEST(NewCamProject, ClicksPickTheSpotWithinSixPixelsAndSpotsSetTheOrigin)
{
    // Offsets of 3 and 4 lie 5 pixels away in a straight line, inside the limit; 7 is outside and
    // gives -1.
    EXPECT_EQ(NearestOriginSpot(440 + 3, 111 + 4), 13);
    EXPECT_EQ(NearestOriginSpot(440 + 7, 111), -1);
    EXPECT_EQ(NearestOriginSpot(0, 0), -1);
    CNewCamProjectValues values;
    // Nine spots make up a face, three to a row: 13 = 9 + 3 + 1, so each index becomes 1.
    values.SetSpot(13);
    EXPECT_EQ(values.xOrigin, 1);
    EXPECT_EQ(values.yOrigin, 1);
    EXPECT_EQ(values.zOrigin, 1);
    EXPECT_EQ(values.Spot(), 13);
    // 18 is one past the last spot and leaves the earlier origin as it was.
    values.SetSpot(18);
    EXPECT_EQ(values.Spot(), 13);
}

// A thickness the stock fields show with their 3 usual decimals as 0.000
// is none, in millimetres and in inches alike; a thickness typed with more
// decimals shows as typed.
TEST(NewCamProject, AThicknessShownAsZeroIsNone)
{
    // The expected answer comes from the formatting itself, so the rule cannot drift from the text
    // shown. 0.000499 prints as 0.000 and 0.0005 as 0.001.
    for (double t : {0.0, 1e-9, 0.0004, 0.000499, 0.0005, 0.0007, 0.001, 0.5, 20.0, 1e6}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(IsStockThickness(t), FormatC("%.3f", t) != "0.000");
    }
    const CStockTexts typed = FormatStockTexts(296.0625, 200, 3.175, 0.005);
    EXPECT_EQ(typed.width, "296.0625");
    EXPECT_EQ(typed.height, "200.000");
    EXPECT_EQ(typed.thickness, "3.175");
    // The tolerance comes back as typed; one typed in inches, or converted
    // to them, keeps the 5 decimals it needs.
    const std::pair<double, const char*> tolerances[] = {
        {0.005, "0.005"}, {0.01, "0.010"}, {0.0625, "0.0625"},          {0.00039, "0.00039"},
        {1e-9, "0.000"},  {0.5, "0.500"},  {0.000393700787, "0.00039"}, {0.1234567, "0.12346"},
    };
    for (const auto& [tolerance, shown] : tolerances)
        EXPECT_EQ(FormatStockTexts(1, 1, 1, tolerance).tolerance, shown) << tolerance;
    // Kept apart from the loop above because their texts differ from "0.000" too, yet none of them
    // is a thickness.
    for (double t :
         {-0.001, -20.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(IsStockThickness(t)) << t;
}

TEST(NewCamProject, SwitchingTheUnitConvertsTheFourValues)
{
    const CStockTexts inch = ConvertStockTexts(296, 200, 20, 0.01, true);
    EXPECT_EQ(inch.width, "11.654");
    EXPECT_EQ(inch.height, "7.874");
    EXPECT_EQ(inch.thickness, "0.787");
    EXPECT_EQ(inch.tolerance, "0.00039");
    // Millimetres come back with one decimal, which hides the rounding of the inch texts: 11.654 *
    // 25.4 = 296.0116 shows as 296.0.
    const CStockTexts back = ConvertStockTexts(11.654, 7.874, 0.787, 0.00039, false);
    EXPECT_EQ(back.width, "296.0");
    EXPECT_EQ(back.height, "200.0");
    EXPECT_EQ(back.tolerance, "0.010");
}

TEST(NewCamProject, TheValuesSurviveInTheirSection)
{
    TempDir dir;
    const std::string path = dir.file("t.ini");
    {
        CSettingsFile settings(path.c_str());
        CNewCamProjectValues values;
        EXPECT_EQ(values.unitName, "millimeter");
        // Nothing has been written yet, so loading has to leave the default width in place.
        values.Load(settings);
        EXPECT_DOUBLE_EQ(values.width, 296.0);
        values.unitName = "inch";
        values.width = 12.5;
        values.SetSpot(17);
        values.Save(settings);
    }
    CSettingsFile settings(path.c_str());
    // Spot 17 lies on the second face, hence 1; the fallback of 0 makes a missing key fail.
    EXPECT_EQ(settings.GetInt("NewCamDoc", "iZOrigin", 0), 1);
    CNewCamProjectValues read;
    read.Load(settings);
    EXPECT_EQ(read.unitName, "inch");
    EXPECT_DOUBLE_EQ(read.width, 12.5);
    EXPECT_EQ(read.Spot(), 17);
    // An origin off the stock falls back to the first spot.
    settings.WriteInt("NewCamDoc", "iXOrigin", 7);
    read.Load(settings);
    // One bad index resets the whole spot: y and z were still stored as 2 and 1.
    EXPECT_EQ(read.Spot(), 0);
}

TEST(CamViewRules, TypedCharactersAndNumbers)
{
    EXPECT_EQ(CamTypedCharacters("line", true), "LINE");
    // With the flag set, letters turn into capitals, while the space, the brace and the tilde are
    // dropped.
    EXPECT_EQ(CamTypedCharacters(" a{~", true), "A");
    EXPECT_EQ(CamTypedCharacters("line", false), "");
    EXPECT_EQ(CamTypedCharacters("\r", false), "\r\n");
    EXPECT_EQ(FormatCamNumber(12.345678, CamUnitValues(true).decimals), "12.346");
    EXPECT_EQ(FormatCamNumber(12.36, CamUnitValues(false).decimals), "12.4");
    EXPECT_DOUBLE_EQ(CamUnitValues(true).bridgeLength, 0.2);
    EXPECT_DOUBLE_EQ(CamUnitValues(false).minBridgeHeight, 0.1);
}

TEST(CamViewRules, AZoomWindowNeedsAFewPixelsOnOneSide)
{
    CViewTransform view;
    // At a scale of 2, a window of 1 by 1 covers 2 pixels each way and is refused; 2 by 0 covers 4
    // pixels on one side and passes.
    view.scaleX = 2.0;
    view.scaleY = -2.0;
    EXPECT_FALSE(IsUsableZoomWindow(CDoubleRect(5, 5, 5, 5), view));
    EXPECT_FALSE(IsUsableZoomWindow(CDoubleRect(5, 6, 6, 5), view));
    EXPECT_TRUE(IsUsableZoomWindow(CDoubleRect(5, 5, 7, 5), view));
    EXPECT_FALSE(IsUsableZoomWindow(CDoubleRect(0, std::numeric_limits<double>::quiet_NaN(), 1, 0), view));
}

TEST(CamViewRules, BackupsAreDueAfterTheIntervalUnlessAScriptRuns)
{
    // Exactly 120 after the last backup is not yet due; the elapsed time must exceed the interval.
    EXPECT_FALSE(CamBackupDue(true, 1120, 1000, 120, 0));
    EXPECT_TRUE(CamBackupDue(true, 1121, 1000, 120, 0));
    EXPECT_FALSE(CamBackupDue(true, 5000, 1000, 120, 1));
    EXPECT_FALSE(CamBackupDue(false, 5000, 1000, 120, 0));
}

TEST(CamViewRules, AutomaticBridgeCounts)
{
    CAutoBridgeSettings fixed;
    fixed.count = 3;
    CAutoBridgeSettings byDistance;
    byDistance.countByDistance = 1;
    byDistance.distance = 40;
    byDistance.minCount = 2;
    byDistance.maxCount = 6;
    CAutoBridgeSettings noDistance = byDistance;
    noDistance.distance = 0;
    CAutoBridgeSettings negative = fixed;
    negative.count = -4;
    const struct {
        const char* name;
        CAutoBridgeSettings settings;
        double length, divisor;
        int expected;
    } cases[] = {
        {"fixed", fixed, 1000, 1, 3},
        {"short loop gets the minimum", byDistance, 10, 1, 2},
        {"by distance", byDistance, 170, 1, 4},
        {"long loop gets the maximum", byDistance, 10000, 1, 6},
        {"inch distance", byDistance, 170 / 25.4, 25.4, 4},
        {"no distance gets the minimum", noDistance, 170, 1, 2},
        {"a negative count adds none", negative, 170, 1, 0},
    };
    // 170 / 40 = 4.25 gives 4 bridges, and 10 / 40 falls below the minimum of 2. The divisor
    // scales the distance to the unit of the length, so the inch case has the same ratio.
    for (const auto& c : cases)
        EXPECT_EQ(AutomaticBridgeCount(c.length, c.settings, c.divisor), c.expected) << c.name;
    // Each bridge sits in the middle of its equal share: two shares of 50 put them at 25 and 75.
    EXPECT_DOUBLE_EQ(AutomaticBridgePosition(100, 2, 0), 25.0);
    EXPECT_DOUBLE_EQ(AutomaticBridgePosition(100, 2, 1), 75.0);
}
