/*
 * Checks the text CGCode4AxisDlg writes line by line: number, command, axis words, feed and line
 * end. Most tests fill an in-memory file, starting with WriteHeader, and compare its bytes. The
 * writer carries state from line to line, namely a line counter and the previous position for
 * relative moves. Each test or case therefore starts with a new writer.
 */
#include "HotwireFixture.h"

#include "core/StdioFile.h"
#include "core/TextFile.h"
#include "hotwire/GCode4AxisDlg.h"

#include <cstdio>
#include <functional>

namespace {

class GCode4AxisWriter : public HotwireTest
{
protected:
    // The writer's output of one header, a rapid, a cut with a feed, a cut
    // without and the footer.
    std::string Program(CGCode4AxisDlg& writer)
    {
        CStdioFile file;
        file.OpenInMemory();
        writer.WriteHeader(file);
        // The four coordinates are left horizontal, left vertical, right horizontal and right
        // vertical, printed in that order under the names X, Y, A and Z by default.
        writer.WriteRapid(file, 0.0, 40.0, 0.0, 40.0);
        writer.WriteFeed(file, 12.5, 40.0, 12.5, 40.0, 300.0);
        // A negative feed leaves out the F word. In relative mode this move prints the differences
        // to the one before: 52.25 - 40 = 12.25, 10 - 12.5 = -2.5 and 45 - 40 = 5.
        writer.WriteFeed(file, 12.5, 52.25, 10.0, 45.0, -1.0);
        writer.WriteFooter(file);
        EXPECT_TRUE(file.Close());
        return file.GetBytes();
    }
};

TEST_F(GCode4AxisWriter, WritesTheLinesTheSettingsAsk)
{
    struct Case {
        const char* name;
        std::function<void(CGCode4AxisDlg&)> set;
        const char* expected;
    };
    const Case cases[] = {
        {"defaults", [](CGCode4AxisDlg&) {},
         "G21\r\nG17\r\nG90\r\n"
         "G0X0.0000Y40.0000A0.0000Z40.0000\r\n"
         "G1X12.5000Y40.0000A12.5000Z40.0000F300.0000\r\n"
         "G1X12.5000Y52.2500A10.0000Z45.0000\r\n"},
        {"numbered, outer blank",
         [](CGCode4AxisDlg& w) {
             // Numbers start at 100 and go up by 5 by default. The outer blank follows each word,
             // so it also stands after a command without axis words, as in "G21 ".
             w.m_bAbilitaNumBlocchi = 1;
             w.m_bAddSpazioDopoG = 1;
         },
         "N100 G21 \r\nN105 G17 \r\nN110 G90 \r\n"
         "N115 G0 X0.0000 Y40.0000 A0.0000 Z40.0000\r\n"
         "N120 G1 X12.5000 Y40.0000 A12.5000 Z40.0000 F300.0000\r\n"
         "N125 G1 X12.5000 Y52.2500 A10.0000 Z45.0000\r\n"},
        {"numbered from 10 by 10, inner blank",
         [](CGCode4AxisDlg& w) {
             w.m_bAbilitaNumBlocchi = 1;
             w.m_nNumBloccoIniziale = 10;
             w.m_nNumBloccoPasso = 10;
             // The inner blank separates a letter from its value, as in "X 0.0000", but G commands
             // stay in one piece.
             w.m_bAddSpazio = 1;
         },
         "N 10 G21 \r\nN 20 G17 \r\nN 30 G90 \r\n"
         "N 40 G0 X 0.0000 Y 40.0000 A 0.0000 Z 40.0000\r\n"
         "N 50 G1 X 12.5000 Y 40.0000 A 12.5000 Z 40.0000 F 300.0000\r\n"
         "N 60 G1 X 12.5000 Y 52.2500 A 10.0000 Z 45.0000\r\n"},
        {"two-digit commands, other axes",
         [](CGCode4AxisDlg& w) {
             // Two digits change only G0 and G1, as the header commands have two already. The axis
             // names are free texts, so X and Y can move to the right side.
             w.m_bUsaGXX = 1;
             w.m_strNomeAsseHL = "U";
             w.m_strNomeAsseVL = "V";
             w.m_strNomeAsseHR = "X";
             w.m_strNomeAsseVR = "Y";
         },
         "G21\r\nG17\r\nG90\r\n"
         "G00U0.0000V40.0000X0.0000Y40.0000\r\n"
         "G01U12.5000V40.0000X12.5000Y40.0000F300.0000\r\n"
         "G01U12.5000V52.2500X10.0000Y45.0000\r\n"},
        // The first move after the header is absolute: the previous position
        // is zero; rapids count as previous positions as well.
        {"relative", [](CGCode4AxisDlg& w) { w.m_bCoordRelative = 1; },
         "G21\r\nG17\r\nG91\r\n"
         "G0X0.0000Y40.0000A0.0000Z40.0000\r\n"
         "G1X12.5000Y0.0000A12.5000Z0.0000F300.0000\r\n"
         "G1X0.0000Y12.2500A-2.5000Z5.0000\r\n"},
        {"comments, header and footer texts",
         [](CGCode4AxisDlg& w) {
             w.m_bAddCommenti = 1;
             w.m_strPrefissoCommento = "(";
             w.m_strPostfissoCommento = ")";
             // This text lacks a final line end and gets one, while the footer below already has
             // its own and gets no second.
             w.m_strHeader = "%\r\nO1000";
             w.m_strFooter = "M30\r\n%\r\n";
         },
         "(Begin Header section)\r\n%\r\nO1000\r\nG21\r\nG17\r\nG90\r\n(End Header section)\r\n"
         "G0X0.0000Y40.0000A0.0000Z40.0000\r\n"
         "G1X12.5000Y40.0000A12.5000Z40.0000F300.0000\r\n"
         "G1X12.5000Y52.2500A10.0000Z45.0000\r\n"
         "(Begin Footer section)\r\nM30\r\n%\r\n(End Footer section)\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGCode4AxisDlg writer;
        c.set(writer);
        EXPECT_EQ(Program(writer), c.expected);
    }
}

TEST_F(GCode4AxisWriter, InchModeWritesG20AndSixDecimals)
{
    SetInches(true);
    CGCode4AxisDlg writer;
    EXPECT_EQ(writer.GetDecimals(), 6);
    // Inch mode changes the unit command and the decimals but converts nothing: 12.5 stays 12.5,
    // so the caller has to pass inches.
    EXPECT_EQ(Program(writer), "G20\r\nG17\r\nG90\r\n"
                               "G0X0.000000Y40.000000A0.000000Z40.000000\r\n"
                               "G1X12.500000Y40.000000A12.500000Z40.000000F300.000000\r\n"
                               "G1X12.500000Y52.250000A10.000000Z45.000000\r\n");
}

TEST_F(GCode4AxisWriter, CountsEveryProgramLineButNoComment)
{
    CGCode4AxisDlg writer;
    writer.m_bAddCommenti = 1;
    CStdioFile file;
    file.OpenInMemory();
    writer.WriteHeader(file);
    // Only G21, G17 and G90 count; the two comment lines around them do not.
    EXPECT_EQ(writer.GetLineCounter(), 3);
    writer.WriteComment(file, "note");
    writer.WriteFeed(file, 1, 2, 3, 4, 0.0); // a zero feed is written
    EXPECT_EQ(writer.GetLineCounter(), 4);
    // A stored step near the int range numbers without overflow.
    writer.m_bAbilitaNumBlocchi = 1;
    // A number is start + step * lines already counted. With four lines that is 5 * 2147483647 =
    // 10737418235, beyond 32 bits; after the reset the count is 0 and only the start remains.
    writer.m_nNumBloccoPasso = 2147483647;
    writer.m_nNumBloccoIniziale = 2147483647;
    writer.WriteLine(file, "M5");
    writer.ResetLineNumber();
    writer.WriteLine(file, "M3");
    EXPECT_EQ(file.GetBytes(),
              ";Begin Header section\r\nG21\r\nG17\r\nG90\r\n;End Header section\r\n;note\r\n"
              "G1X1.0000Y2.0000A3.0000Z4.0000F0.0000\r\n"
              "N10737418235M5\r\nN2147483647M3\r\n");
}

// Each relative step starts where the printed steps before it took the
// machine: steps smaller than the last decimal still add up to the path.
TEST_F(GCode4AxisWriter, RelativeStepsDoNotDriftByTheirRounding)
{
    CGCode4AxisDlg writer;
    writer.m_bCoordRelative = 1;
    CStdioFile file;
    file.OpenInMemory();
    writer.WriteHeader(file);
    // Rounded singly, each x step of 0.00004 would print as 0.0000 and the path would never move,
    // while each a step of -0.00007 would print as -0.0001 and end at -0.1 instead of -0.07.
    // Measured from the printed position, the second x step is 0.00008 and prints as 0.0001.
    for (int i = 1; i <= 1000; ++i)
        writer.WriteFeed(file, i * 0.00004, 0.0, -i * 0.00007, 0.0, -1.0);
    double x = 0.0, a = 0.0;
    for (const std::string& line : SplitTextLines(file.GetBytes())) {
        // Header lines do not match the pattern, so only lines with all four axis values enter the
        // sums.
        double dx = 0, dy = 0, da = 0, dz = 0;
        if (std::sscanf(line.c_str(), "G1X%lfY%lfA%lfZ%lf", &dx, &dy, &da, &dz) == 4)
            x += dx, a += da;
    }
    // The tolerance is half of the last decimal, 0.00005, plus a little room for summing 1000
    // doubles.
    EXPECT_NEAR(x, 0.04, 0.00006);
    EXPECT_NEAR(a, -0.07, 0.00006);
}

} // namespace
