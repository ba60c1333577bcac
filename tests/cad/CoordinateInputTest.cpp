// Typed points, lengths and angles over the view's evaluator.
#include "cad/input/CoordinateInput.h"
#include "cad/calc/VCalcParser.h"
#include "cad/input/CommandTokens.h"
#include "cad/input/ZoomAnswer.h"
#include "common/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Evaluator, message recorder and context for one case. The tests build a new one for each text,
// so the message count starts at zero.
struct Grammar {
    CVCalcParser parser;
    MessageRecorder messages;
    CCoordinateContext context;

    explicit Grammar(double unitFactor = 1.0)
    {
        // The last point, (100, 200), from which "@" offsets and direct distances are measured.
        context.lastX = 100;
        context.lastY = 200;
        context.unitFactor = unitFactor;
        // The lambda keeps a pointer to this object, so a Grammar must not be copied or moved: the
        // copy would evaluate through the first one's parser.
        context.evaluate = [this](const std::string& text, double* value) {
            return parser.EvaluateOrReport(text, value);
        };
    }
};

} // namespace

TEST(CoordinateInput, Points)
{
    // The reference point (the cursor) lies 30 to the right of the last point.
    const double refX = 130, refY = 200;
    const struct {
        const char* text;
        double x, y;
        int boxes; // evaluator reports
    } cases[] = {
        {"10,20", 10, 20, 0},
        {"@10,20", 110, 220, 0},
        {"@ 10, 20", 110, 220, 0},
        {"  10,20", 10, 20, 0},
        {"50<90", 0, 50, 0},
        {"@50<90", 100, 250, 0},
        {"@50>180", 50, 200, 0},
        {"10<30D", 10 * std::cos(std::numbers::pi / 6), 5, 0},
        {"3*2,4", 6, 4, 0},
        {"-5,", -5, refY, 0},
        {",7", refX, 7, 0},
        {"@,7", 100, 207, 0},
        {"@-5,", 95, 200, 0},
        {"+1,+2", 1, 2, 0},
        {"1',0", 304.8, 0, 0},
        {"2\",1'6\"", 50.8, 457.2, 0},
        // Direct distance along the line from the last point to the cursor.
        {"25", 125, 200, 0},
        {"@25", 125, 200, 0},
        {"5*5", 125, 200, 0},
        // Parts that do not evaluate are reported and missing.
        {"1/0,5", refX, 5, 1},
        {"@1/0,5", 100, 205, 1},
        {"1/0<5", refX, refY, 1},
        {"5<1/0", refX, refY, 1},
        {"1/0", refX, refY, 1},
    };
    for (const auto& c : cases) {
        Grammar g;
        double x = refX, y = refY;
        // True even where a part fails to evaluate: the text has the form of a point, and the
        // failure shows only in the recorded message.
        EXPECT_TRUE(ParseCoordinate(c.text, &x, &y, g.context)) << c.text;
        EXPECT_NEAR(x, c.x, 1e-9) << c.text;
        EXPECT_NEAR(y, c.y, 1e-9) << c.text;
        EXPECT_EQ(int(g.messages.messages.size()), c.boxes) << c.text;
    }
}

TEST(CoordinateInput, TextsThatAreNotPoints)
{
    // A command word, an empty text or one that starts with a function, a bracket or an operator
    // such as "*" is refused silently, with x and y untouched, so the caller can try it as
    // something else.
    for (const char* text : {"", "   ", "@", "@  ", "MOVE", "SQRT(16),1", "(1+2),3", "X,Y", "*5"}) {
        Grammar g;
        double x = 1, y = 2;
        EXPECT_FALSE(ParseCoordinate(text, &x, &y, g.context)) << text;
        EXPECT_EQ(x, 1) << text;
        EXPECT_EQ(y, 2) << text;
        EXPECT_TRUE(g.messages.messages.empty()) << text;
    }
}

// Feet and inches are converted through unitFactor, the millimetres in one drawing unit: 1'6" is
// 457.2 mm, which at 25.4 gives 18. A plain number is already in drawing units and stays as typed.
TEST(CoordinateInput, LengthsFollowTheDrawingUnit)
{
    const struct {
        double unitFactor;
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {1, "1'", true, 304.8},    {1, "2\"", true, 50.8},    {1, "1'6\"", true, 457.2},
        {1, "18", true, 18},       {25.4, "1'6\"", true, 18}, {25.4, "18", true, 18},
        {25.4, "2\"\"", true, 2},  {1, "'", true, 0},         {1, "\"", true, 0},
        {1, "2*3'", true, 1828.8}, {1, "1'1/0\"", false, -1}, {1, "1/0'6\"", false, -1},
        {1, "", false, -1},
    };
    for (const auto& c : cases) {
        Grammar g(c.unitFactor);
        // A value no case yields on success, so the failing rows show that the output is left
        // alone.
        double value = -1;
        EXPECT_EQ(ParseLength(c.text, &value, g.context), c.ok) << c.text;
        EXPECT_NEAR(value, c.value, 1e-9) << c.text;
    }
}

// Minutes count as 1/60 and seconds as 1/3600 of a degree: 10D30'36" is 10 + 0.5 + 0.01 = 10.51.
// Unlike a length, an empty text is accepted, as 0.
TEST(CoordinateInput, AnglesInDegreesMinutesSeconds)
{
    const struct {
        const char* text;
        bool ok;
        double degrees;
    } cases[] = {
        {"45", true, 45},      {"30D15'", true, 30.25}, {"10D30'36\"", true, 10.51},
        {"D30'", true, 0.5},   {"90/2", true, 45},      {"", true, 0},
        {"1/0D30'", false, 0}, {"10D1/0'", false, 0},   {"10D5'1/0\"", false, 0},
    };
    for (const auto& c : cases) {
        Grammar g;
        // The failing cases expect 0, not this -1: the output is overwritten even when the parse
        // fails.
        double degrees = -1;
        EXPECT_EQ(ParseAngleDMS(c.text, &degrees, g.context.evaluate), c.ok) << c.text;
        EXPECT_NEAR(degrees, c.degrees, 1e-12) << c.text;
    }
}

TEST(CommandTokens, BlanksAndLineBreaksSeparate)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitCommandLine(""), V{});
    EXPECT_EQ(SplitCommandLine("MOVE 10,10 @5,0"), (V{"MOVE", "10,10", "@5,0"}));
    // Two separators in a row are an Enter between them.
    EXPECT_EQ(SplitCommandLine("COPY  5,5"), (V{"COPY", "", "5,5"}));
    // A carriage return with its line feed is one separator, so no empty token, which would mean
    // Enter, appears between A and B.
    EXPECT_EQ(SplitCommandLine("A\r\nB\nC\rD"), (V{"A", "B", "C", "D"}));
    // One separator has an empty token on either side, while an empty line gives no token at all.
    EXPECT_EQ(SplitCommandLine(" "), (V{"", ""}));
    EXPECT_EQ(SplitCommandLine("ZOOM D"), (V{"ZOOM", "D"}));
}

// A number alone is a factor, but with "@" before it a distance, and so a corner. A comma is not
// enough for a corner: "SQRT(16),1" is no point for ParseCoordinate either, and counts as a factor
// here.
TEST(ZoomAnswer, PointsAreCornersAndPlainNumbersFactors)
{
    const struct {
        const char* token;
        EZoomAnswer answer;
    } cases[] = {
        {"A", EZoomAnswer::all},
        {"P", EZoomAnswer::previous},
        {"C", EZoomAnswer::centre},
        {"D", EZoomAnswer::dynamic},
        {"1785,40", EZoomAnswer::corner},
        {"-5,-5", EZoomAnswer::corner},
        {",40", EZoomAnswer::corner},
        {" 10,20", EZoomAnswer::corner},
        {"@100,50", EZoomAnswer::corner},
        {"@50<30", EZoomAnswer::corner},
        {"50<30", EZoomAnswer::corner},
        {"@5", EZoomAnswer::corner}, // a distance from the last point
        {"2", EZoomAnswer::factor},
        {"0.5", EZoomAnswer::factor},
        {"-2", EZoomAnswer::factor},
        {"2*3", EZoomAnswer::factor},
        {"", EZoomAnswer::factor},  // Enter
        {"@", EZoomAnswer::factor}, // no point without something after the sign
        {"SQRT(16),1", EZoomAnswer::factor},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadZoomAnswer(c.token), c.answer) << c.token;
}
