// The machine a program moves, as the lines of the file move it: the
// numbers read back from the text the post's formats wrote.
#include "PostFixture.h"
#include "cam/post/templates/PostNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace {

class WrittenMachine : public PostTest
{};

// The letters the places are written with: a variable without one writes a
// bare number, which a controller reads with the number before it.
const std::string kLetters = "FORMAT=[X||X]\nFORMAT=[Y||Y]\nFORMAT=[Z||Z]\n"
                             "FORMAT=[XH||X]\nFORMAT=[YH||Y]\nFORMAT=[ZH||Z]\n";

// Each post writes a feed to (12.34567, -3.21049) at Z -1.98765 and a rapid
// to (40.5, 7.25); the machine stands where the text says, in the post's
// units.
TEST_F(WrittenMachine, StandsWhereTheTextSays)
{
    const char* moves = "FEED_RATE_MOVE=G1 [X] [Y] [Z]\nRAPID_RATE_MOVE=G0 [X] [Y]\n";
    const struct {
        const char* name;
        std::string text;
        int docInches;
        double x, y, z; // after the feed; the rapid moves X and Y as written
        double rx, ry;
    } cases[] = {
        {"three decimals", moves, 0, 12.346, -3.210, -1.988, 40.5, 7.25},
        {"one decimal", std::string(moves) + "FORMAT=[X||X|1.1]\nFORMAT=[Y||Y|1.1]", 0, 12.3, -3.2, -1.988,
         40.5, 7.2},
        {"a decimal comma", std::string(moves) + "FORMAT=[X||X|1,2]", 0, 12.35, -3.210, -1.988, 40.5, 7.25},
        {"padded with zeros", std::string(moves) + "FORMAT=[X||X|08.2]", 0, 12.35, -3.210, -1.988, 40.5,
         7.25},
        {"scaled ten times", std::string(moves) + "FORMAT=[X||X|1.1|10]", 0, 12.35, -3.210, -1.988, 40.5,
         7.25},
        {"an inline format", "FEED_RATE_MOVE=G1 [X||X|1.0] [Y] [Z]\nRAPID_RATE_MOVE=G0 [X] [Y]\n", 0, 12,
         -3.210, -1.988, 40.5, 7.25},
        {"rapids that leave X out", "FEED_RATE_MOVE=G1 [X] [Y] [Z]\nRAPID_RATE_MOVE=G0 [Y]\n", 0, 12.346,
         -3.210, -1.988, 12.346, 7.25},
        // 12.34567 mm is 0.48605 in, a hair below the tie.
        {"inches from a millimetre drawing", std::string(moves) + "UNITS=INCH\nFORMAT=[X||X|1.4]", 0, 0.4860,
         -0.126, -0.078, 1.5945, 0.285},
        {"millimetres from an inch drawing", moves, 1, 313.580, -81.546, -50.486, 1028.7, 184.15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPostProcessor post(c.docInches);
        ASSERT_TRUE(LoadText(post, Required(kLetters + c.text)));
        EXPECT_TRUE(std::isnan(post.Machine().X()));
        post.m_dCurX = post.m_dCurY = 0;
        post.m_dCurZ = -1.98765;
        post.m_variables.SetNumber("Z", -1.98765, true);
        post.FeedMoveXY(12.34567, -3.21049, false);
        EXPECT_NEAR(post.Machine().X(), c.x, 1e-12);
        EXPECT_NEAR(post.Machine().Y(), c.y, 1e-12);
        EXPECT_NEAR(post.Machine().Z(), c.z, 1e-12);
        post.RapidMoveXY(40.5, 7.25, false);
        EXPECT_NEAR(post.Machine().X(), c.rx, 1e-12);
        EXPECT_NEAR(post.Machine().Y(), c.ry, 1e-12);
    }
}

// A line outside the moves that writes a place moves the machine at rapid
// feed: a tool change, or the end of the program, that goes to a home at
// the level the last move left the tool, 1 below the top of the stock, in a
// groove 2 deep from (0, 0) to (50, 0).
TEST_F(WrittenMachine, LinesOutsideTheMovesAreRapids)
{
    for (const char* keyword : {"TOOLCHANGE", "END"})
        for (const double homeX : {25.0, 80.0}) {
            SCOPED_TRACE(std::string(keyword) + ", home X " + std::to_string(homeX));
            CPostProcessor post(0);
            ASSERT_TRUE(
                LoadText(post, Required(kLetters + keyword +
                                        "=G0 [XH] [YH]\n"
                                        "RAPID_RATE_MOVE=G0 [X] [Y] [Z]\nFEED_RATE_MOVE=G1 [X] [Y] [Z]")));
            ASSERT_TRUE(post.Open(dir.file("moves.nc")));
            post.MaterialGuard().SetStockTop(0);
            CTool tool;
            tool.m_dDiameter = 6;
            post.SetToolpathVariables(0, 0, 10, 5, "A");
            post.WriteStart(tool);
            post.RapidMoveZ(5, true);
            post.RapidMoveXY(0, 0, true);
            post.FeedMoveZ(-2, true);
            post.FeedMoveXY(50, 0, true);
            post.RapidMoveZ(-1, true);
            EXPECT_FALSE(post.MaterialGuard().HasFault());
            tool.m_dDiameter = 3;
            post.SetToolpathVariables(homeX, 0, -1, -1, "B");
            post.ChangeTool(tool);
            post.WriteEnd();
            EXPECT_EQ(post.MaterialGuard().HasFault(), homeX > 53);
            post.Abort();
        }
}

// The lines of a tool change as a G-code controller reads them, after a
// feed to (10, 20, -2): literal words, words the variables write behind a
// letter, comments, blanks inside numbers, a decimal comma, distance modes,
// reference moves, lines in one template, a bare number after a number. An axis the machine cannot know
// afterwards is NaN.
TEST_F(WrittenMachine, LinesAreReadAsAControllerReadsThem)
{
    const double nan = std::nan("");
    const struct {
        const char* lines; // TOOLCHANGE lines, '|' between them
        double x, y, z;
    } cases[] = {
        {"G0 X0 Y0", 0, 0, -2},
        {"g0 x 1 2 . 5 (G0 X99) Z 3", 12.5, 20, 3},
        {"G0 X12,25 ; Y99", 12.25, 20, -2},
        {"G0 Z[SZ]", 10, 20, 7},
        {"G0 Y[X]|G0 X[YH]", 4, 10, -2},
        {"G0 Z[SZ][13][10]G0 X[XH] Y[YH]", 3, 4, 7},
        {"G91 G0 Z5 X-1|G90", 9, 20, 3},
        {"G91|X1|Y1|G90|X0", 0, 21, -2},
        {"G28", nan, nan, nan},
        {"G91 G28 Z0|G90", 10, 20, nan},
        {"G28 X5", nan, 20, -2},
        {"G53 G0 Z0", 10, 20, nan},
        {"G0 Z0|G53 G0 Z0", 10, 20, nan},
        {"G53 G0 Z0|G0 X[XH] Y[YH]", 3, 4, nan},
        {"T[T] M6", 10, 20, -2},
        // A bare number continues the number before it: Z7.000 1 is Z7.0001.
        {"G0 Z[SZ] [TP]", 10, 20, 7.0001},
        // A place without its letter joins the G word's number: G110, which
        // the machine stops at, not a move to Z 10.
        {"G1 [ZH]", 10, 20, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        std::string toolChange;
        std::string lines = c.lines;
        for (size_t start = 0; start <= lines.size();) {
            const size_t bar = std::min(lines.find('|', start), lines.size());
            toolChange += "TOOLCHANGE=" + lines.substr(start, bar - start) + "\n";
            start = bar + 1;
        }
        CPostProcessor post(0);
        ASSERT_TRUE(LoadText(post, Required("FEED_RATE_MOVE=G1 X[X] Y[Y] Z[Z]\n" + toolChange)));
        CTool tool;
        tool.m_dDiameter = 3;
        post.SetToolpathVariables(0, 0, 10, 5, "A");
        post.WriteStart(tool);
        post.m_dCurX = post.m_dCurY = 0;
        post.m_dCurZ = -2;
        post.m_variables.SetNumber("Z", -2, true);
        post.FeedMoveXY(10, 20, false);
        tool.m_nNumber = 2;
        post.SetToolpathVariables(3, 4, 10, 7, "B");
        post.ChangeTool(tool);
        for (const auto& [got, want] :
             {std::pair{post.Machine().X(), c.x}, {post.Machine().Y(), c.y}, {post.Machine().Z(), c.z}})
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got)) << got;
            else
                EXPECT_NEAR(got, want, 1e-12);
    }
}

// The number a width's text is read as is the number strtod reads from the
// text, to the last bit; text that is no number is read as none.
TEST(WrittenPostNumber, ReadsWhatStrtodReads)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> magnitude(-6, 6), sign(-1, 1);
    for (const char* width :
         {"1.0", "1.1", "1.3", "1.4", "08.2", "1,3", ".6", "1.15", "1.17", "12.9", "1.19", "1.25", "30.40"}) {
        SCOPED_TRACE(width);
        const CPostNumberFormat format(width);
        for (int i = 0; i < 2000; ++i) {
            const double value = (sign(rng) < 0 ? -1 : 1) * std::pow(10.0, magnitude(rng));
            std::string text;
            const double read = format.Write(value, text);
            for (char& ch : text)
                if (ch == ',')
                    ch = '.';
            ASSERT_EQ(read, std::strtod(text.c_str(), nullptr)) << text;
        }
    }
    for (const double value :
         {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::infinity()}) {
        std::string text;
        EXPECT_TRUE(std::isnan(CPostNumberFormat("1.3").Write(value, text))) << text;
    }
}

} // namespace
