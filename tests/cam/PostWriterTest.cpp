/*
 * Drives CPostProcessor through a whole run, from loading keywords to the bytes of the finished
 * program. Start loads the text, opens out.nc and writes the start lines; the test then makes its
 * moves, and Finish closes the file before reading it back. The current position in m_dCurX,
 * m_dCurY and m_dCurZ is state the moves depend on, so tests set it by hand where an arc or a
 * height change needs a starting point. Failed opens, failed writes and unknown variables are
 * checked through the collected messages.
 */
#include "PostFixture.h"

#include "common/FileSizeLimit.h"

#include <cmath>
#include <string>

namespace {

class PostWriter : public PostTest
{
protected:
    PostWriter()
    {
        tool.m_nType = TOOL_SLOT_DRILL;
        tool.m_nNumber = 1;
        // Rates are per second and programs are written per minute, which is why a feed rate of 10
        // shows as F600 below.
        tool.m_dFeedRate = 10;
        tool.m_dPlungeRate = 5;
    }

    // Loads the keywords, opens out.nc and writes START with the tool.
    void Start(CPostProcessor& post, const std::string& keywords)
    {
        ASSERT_TRUE(
            LoadText(post, "DESCRIPTION=Test\nFILE_EXTENSION=nc\nEND_OF_LINE=\"[13][10]\"\n" + keywords));
        ASSERT_TRUE(post.Open(dir.file("out.nc")));
        post.WriteStart(tool);
    }

    std::string Finish(CPostProcessor& post)
    {
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value.
        EXPECT_TRUE(post.Close());
        return ReadAll(dir.file("out.nc"));
    }

    CTool tool;
};

TEST_F(PostWriter, WorkedExample)
{
    CPostProcessor post(0);
    Start(post, "FEED_RATE_MOVE=N[N] G01 X[X] Y[Y] F[F]\nCW_ARC_MOVE=G02 X[X] Y[Y] I[I] J[J] F[F]\n");
    post.FeedMoveXY(12.5, -3, false);
    post.m_dCurX = post.m_dCurY = 0;
    post.ArcMove(5, 0, 5, M_PI, -M_PI, -1, 10, 0, 0.01, false);
    EXPECT_EQ(Finish(post), "N10 G01 X12.500 Y-3.000 F600\r\nG02 X10.000 Y0.000 I5.000 J0.000 F600\r\n");
    EXPECT_DOUBLE_EQ(post.m_dCurX, 10);
    EXPECT_TRUE(messages.messages.empty());
}

// The maximum itself is still used: after 20 the next number would be 25, so counting goes back to
// the start, 10.
TEST_F(PostWriter, LineNumbersWrap)
{
    CPostProcessor post(0);
    Start(post, "LINE_NUM_MAXIMUM=20\nLINE_NUM_INCREMENT=5\nFEED_RATE_MOVE=N[N]\n");
    for (int i = 0; i < 5; ++i)
        post.FeedMoveXY(i, 0, false);
    EXPECT_EQ(Finish(post), "N10\r\nN15\r\nN20\r\nN10\r\nN15\r\n");
}

TEST_F(PostWriter, FirstMovesAndShortArcs)
{
    CPostProcessor post(0);
    Start(post, "FEED_RATE_MOVE=G1 X[X]\nFIRST_FEED_RATE_MOVE=G1 X[X] F[F]\nFEED_RATE_CHANGE=(rate)\n"
                "PLUNGE_RATE_MOVE=G1 Z[Z]\nRETRACT_MOVE=G0 Z[Z] up\nRAPID_RATE_MOVE=G0 Z[Z]\n");
    // The Z of 5 decides which template follows: up to 10 is a retract, down to 2 an ordinary
    // rapid.
    post.m_dCurX = post.m_dCurY = 0;
    post.m_dCurZ = 5;
    // 0.005 mm of arc: a first feed move to its end.
    post.ArcMove(0, 1, 1, -M_PI / 2, 0.005, 1, 0.005, 0, 0.01, false);
    post.RapidMoveZ(10, true); // up
    post.RapidMoveZ(2, false);
    post.FeedMoveZ(-1, false); // down: plunge
    EXPECT_EQ(Finish(post),
              "(rate)\r\nG1 X0.005 F600\r\n(rate)\r\nG0 Z10.000 up\r\nG0 Z2.000\r\nG1 Z-1.000\r\n");
}

// The clockwise quarter has no template and becomes L lines; the half turn after it has one and
// stays a single line.
TEST_F(PostWriter, ArcsWithoutTheirTemplateAreFlattened)
{
    CPostProcessor post(0);
    Start(post, "FEED_RATE_MOVE=L [X] [Y]\nCCW_ARC_MOVE=CCW [X] [Y]\n");
    post.m_dCurX = 10;
    post.m_dCurY = 0;
    post.ArcMove(0, 0, 10, 0, -M_PI / 2, -1, 0, -10, 0.01, false);
    post.ArcMove(0, 0, 10, -M_PI / 2, M_PI / 2, 1, 10, 0, 0.01, false);
    const std::string text = Finish(post);
    int lines = 0;
    double x, y;
    size_t at = 0;
    while (std::sscanf(text.c_str() + at, "L %lf %lf\r\n", &x, &y) == 2) {
        // The written points have three decimals, so rounding moves each by less than 0.001.
        EXPECT_NEAR(std::hypot(x, y), 10, 1e-3);
        // The quarter from 10,0 to 0,-10 lies below the X axis; going round the wrong way would
        // give positive y.
        EXPECT_LE(y, 1e-9);
        ++lines;
        at = text.find('\n', at) + 1;
    }
    // Chords within 0.01 of a radius of 10: at least 12 of them for 90 degrees.
    EXPECT_GE(lines, 12);
    // The loop stopped at the first line that is not an L move, so this also proves that nothing
    // follows the arc.
    EXPECT_EQ(text.substr(at), "CCW 10.000 0.000\r\n");
}

// Positions follow the drawing's unit, 25.4 inches becoming 645.160 mm, but the tool's rate is in
// millimetres whatever the drawing uses: 600 / 25.4 is about 23.6, written as F24 in both inch
// cases.
TEST_F(PostWriter, Units)
{
    const struct {
        const char* name;
        int docInches;
        const char* units;
        const char* line;
    } cases[] = {
        {"mm drawing, mm code", 0, "MM", "X25.400 F600"},
        {"mm drawing, inch code", 0, "INCH", "X1.000 F24"},
        {"inch drawing, inch code", 1, "INCH", "X25.400 F24"},
        {"inch drawing, mm code", 1, "MM", "X645.160 F600"},
    };
    for (const auto& c : cases) {
        CPostProcessor post(c.docInches);
        Start(post, std::string("UNITS=") + c.units + "\nFEED_RATE_MOVE=X[X] F[F]\n");
        post.FeedMoveXY(25.4, 0, false);
        EXPECT_EQ(Finish(post), std::string(c.line) + "\r\n") << c.name;
    }
}

TEST_F(PostWriter, ToolChanges)
{
    CPostProcessor post(0);
    Start(post, "FEED_RATE_MOVE=G1\nTOOLCHANGE=T[T] after T[TP]\n");
    // The tool is already in use since Start, so this change and the repeated one to tool 4 write
    // nothing.
    post.ChangeTool(tool);
    CTool other = tool;
    other.m_nNumber = 4;
    post.ChangeTool(other);
    post.ChangeTool(other);
    EXPECT_EQ(Finish(post), "T4 after T1\r\n");
}

TEST_F(PostWriter, FailuresKeepThePreviousFile)
{
    const std::string target = dir.file("out.nc");
    WriteAll(target, "previous");
    {
        CPostProcessor post(0);
        EXPECT_FALSE(post.Open(dir.file("missing/out.nc")));
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].text.find("Impossible to create file"), std::string::npos);
        // A caller may go on writing after a failed Open; the call must do no harm and add no
        // message.
        post.WriteLine("nothing reaches a disk");
    }
    {
        // A full disk in the middle of the run.
        CPostProcessor post(0);
        Start(post, "FEED_RATE_MOVE=G1 [X] [Y] a long line to fill the disk quickly\n");
        // Set after Start, so opening succeeds and only the writing fails. The moves need over
        // 100000 bytes, far beyond 4096, and the limit is still in force at Close.
        FileSizeLimit limit(4096);
        for (int i = 0; i < 2000; ++i)
            post.FeedMoveXY(i, i, false);
        EXPECT_FALSE(post.Close());
    }
    EXPECT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(ReadAll(target), "previous");
}

// One faulty template gives one message for the run, and the file is still
// written with the brackets it could not fill.
TEST_F(PostWriter, UnknownVariablesReportedOncePerRun)
{
    CPostProcessor post(0);
    Start(post, "FEED_RATE_MOVE=G1 [X] [FOO] [BAR]\n");
    for (int i = 0; i < 50; ++i)
        post.FeedMoveXY(i, 0, false);
    // Faults are gathered while writing and reported by Close.
    EXPECT_TRUE(messages.messages.empty());
    const std::string text = Finish(post);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("FOO"), std::string::npos);
    EXPECT_NE(messages.messages[0].text.find("BAR"), std::string::npos);
    // The 28 characters cover the first line, 22 with its line end, and the start of the second: X
    // is filled in while unknown names keep their brackets.
    EXPECT_EQ(text.substr(0, 28), "G1 0.000 [FOO] [BAR]\r\nG1 1.0");
}

} // namespace
