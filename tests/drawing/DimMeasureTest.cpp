/*
 * Checks CDimStyle::MeasureText, which fills nine widths and nine heights for the text of a
 * dimension. Slots 0 to 3 are main, upper tolerance, lower tolerance and suffix, 4 to 7 the same
 * for the alternate units, and 8 the total. Absolute sizes are checked against known font metrics;
 * the rest is checked as relations between slots.
 */
#include "drawing/styles/DimStyle.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "drawing/styles/FontAliases.h"

namespace {

// Arial's advance of a digit and its ascent plus descent, in em: Liberation
// Sans is metric-compatible, so these hold for the installed fonts.
constexpr double kDigitAdvance = 1139.0 / 2048.0;
constexpr double kLineHeight = (1854.0 + 434.0) / 2048.0;

// Text height 5 at scale 2 makes one em 10 units, and without decimals 12.0 is measured as the two
// digits "12".
CDimStyle MeasuringStyle()
{
    CDimStyle style;
    style.textHeight = 5.0f;
    style.overallScale = 2.0f;
    style.linearDecimals = 0;
    style.textStyle.face = "Arial";
    return style;
}

} // namespace

TEST(DimMeasure, MeasuresOnTheAliasedFontAtTheDimensionHeight)
{
    // The metric constants hold only for this font, so with another one installed the numbers
    // below would mean nothing.
    ASSERT_EQ(QFontInfo(MakeDrawingFont("Arial", 100.0)).family(), "Liberation Sans");
    CDimStyle style = MeasuringStyle();
    double w[9], h[9];
    style.MeasureText("", 12.0, true, w, h);
    // Text height 5 at scale 2: one em is 10 drawing units.
    EXPECT_NEAR(w[0], 2 * kDigitAdvance * 10.0, 0.01);
    EXPECT_NEAR(h[0], kLineHeight * 10.0, 0.05);
    for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(w[i], 0.0) << i;
        EXPECT_EQ(h[i], 0.0) << i;
    }
    EXPECT_DOUBLE_EQ(w[8], w[0]);
    EXPECT_DOUBLE_EQ(h[8], h[0]);

    style.textStyle.widthFactor = 0.5f;
    double w2[9], h2[9];
    style.MeasureText("", 12.0, true, w2, h2);
    // The width factor narrows the text but leaves its height alone.
    EXPECT_NEAR(w2[0], w[0] / 2, 1e-9);
    EXPECT_NEAR(h2[0], h[0], 1e-9);
}

TEST(DimMeasure, TolerancePiecesAndTotals)
{
    CDimStyle style = MeasuringStyle();
    style.toleranceDisplay = 2;
    style.plusTolerance = 0.1;
    style.minusTolerance = 0.25;
    style.toleranceDecimals = 2;
    style.toleranceTextScale = 0.5f;
    // The same two digits as the main text, so slots 0 and 3 can be compared directly.
    style.suffix = "12";
    style.alternateUnitsOn = 1;
    style.alternateDecimals = 1;
    double w[9], h[9];
    style.MeasureText("", 12.0, true, w, h);
    EXPECT_NEAR(h[1], h[0] * 0.5, 1e-9);
    EXPECT_NEAR(h[2], h[0] * 0.5, 1e-9);
    EXPECT_NEAR(w[3], w[0], 1e-9); // the same text as the main piece
    EXPECT_GT(w[4], 0.0);
    // On one row the widths add up, but the two tolerances are stacked, so only the wider one
    // counts; their heights add instead.
    EXPECT_NEAR(w[8], w[0] + std::max(w[1], w[2]) + w[3] + w[4] + std::max(w[5], w[6]) + w[7], 1e-9);
    EXPECT_NEAR(h[8], std::max(h[0], h[1] + h[2]), 1e-9);

    // The alternate text now has a row of its own: the total width is that of the wider row, and
    // the row heights add.
    style.alternateTextPlacement = 1;
    style.MeasureText("", 12.0, true, w, h);
    EXPECT_NEAR(w[8], std::max(w[0] + w[3] + std::max(w[1], w[2]), w[4] + w[7] + std::max(w[5], w[6])), 1e-9);
    EXPECT_NEAR(h[8], std::max(h[0], h[1] + h[2]) + std::max(h[4], h[5] + h[6]), 1e-9);
}

TEST(DimMeasure, UnderlineSwitchesTakeNoRoomAndLongFacesStillMeasure)
{
    CDimStyle style = MeasuringStyle();
    double w[9], h[9], wu[9], hu[9];
    style.MeasureText("12", 0.0, true, w, h);
    // The override is measured in place of the value, and its %%u codes must not count as
    // characters.
    style.MeasureText("%%u12%%u", 0.0, true, wu, hu);
    EXPECT_NEAR(wu[0], w[0], 1e-9);

    // An angle has no alternate pieces.
    style.alternateUnitsOn = 1;
    style.MeasureText("", 1.0, false, w, h);
    EXPECT_GT(w[0], 0.0);
    EXPECT_EQ(w[4], 0.0);

    style.textStyle.face = std::string(40, 'Q');
    style.MeasureText("12", 0.0, true, w, h);
    EXPECT_GT(w[0], 0.0);
}

TEST(DimMeasure, BoldMeasuresWider)
{
    CDimStyle style = MeasuringStyle();
    double w[9], h[9], wb[9], hb[9];
    style.MeasureText("Wide text", 0.0, true, w, h);
    style.textStyle.styleByte = 3;
    style.MeasureText("Wide text", 0.0, true, wb, hb);
    EXPECT_GT(wb[0], w[0]);
}
