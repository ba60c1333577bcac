/*
 * Loads keyword text into CPostProcessor and compares what the load leaves behind: move templates,
 * line lists, numbers, the unit factor and the variable table. Most tests write their text through
 * LoadText, with Required() supplying the keywords a file can't do without, and add only the lines
 * under test. Messages shown by the loader collect in messages.messages, so a test can prove that
 * a load was silent or count its reports; tests that load several times in a loop clear the list
 * where they count. The tests at the end read post-processor files from the program's resources
 * and also expand their templates.
 */
#include "PostFixture.h"

#include "cam/records/Tool.h"
#include "cam/window/ToolpathOutput.h"
#include "common/LargeFiles.h"
#include "core/FileNames.h"

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

using Load = PostTest;

// A move without a template of its own ends up with the feed move's text, so FEED_RATE_MOVE alone
// is enough to write straight moves.
TEST_F(Load, FileWithTheRequiredKeywordsOnlyTakesEveryFallback)
{
    CPostProcessor post(0);
    ASSERT_TRUE(LoadText(post, Required()));
    EXPECT_TRUE(messages.messages.empty());
    const std::string feed = "G1 [X] [Y]";
    for (const std::string* t :
         {&post.m_strFirstFeedRateMove, &post.m_strRapidRateMove, &post.m_strFirstRapidRateMove,
          &post.m_strPlungeRateMove, &post.m_strFirstPlungeRateMove, &post.m_strRetractMove})
        EXPECT_EQ(*t, feed);
    // Arcs get no substitute. An empty arc template is what makes the writer break the arc into
    // feed moves, as ArcsWithoutTheirTemplateAreFlattened in PostWriterTest.cpp shows; a feed
    // template copied here would turn an arc into one straight line.
    for (const std::string* t : {&post.m_strCwArcMove, &post.m_strFirstCwArcMove, &post.m_strCcwArcMove,
                                 &post.m_strFirstCcwArcMove, &post.m_strFeedRateChange})
        EXPECT_EQ(*t, "");
    // N receives the line number start during the load, here its default of 10.
    EXPECT_EQ(post.m_variables.Get("N", false)->m_dValue, 10.0);
}

// The fallbacks build on each other, so their order matters: a rapid template from the file must
// reach the first rapid and the retract, while the plunge still takes the feed move.
TEST_F(Load, FallbacksTakeTheTemplateFinalAtTheirStep)
{
    CPostProcessor post(0);
    ASSERT_TRUE(LoadText(post, Required("RAPID_RATE_MOVE=R\nFIRST_FEED_RATE_MOVE=FF\nCW_ARC_MOVE=CW\n"
                                        "FIRST_CCW_ARC_MOVE=FCCW\n")));
    EXPECT_EQ(post.m_strFirstRapidRateMove, "R");
    EXPECT_EQ(post.m_strRetractMove, "R");
    EXPECT_EQ(post.m_strPlungeRateMove, "G1 [X] [Y]");
    // The first plunge follows the first feed move and not the plunge template, which here holds
    // the plain feed text.
    EXPECT_EQ(post.m_strFirstPlungeRateMove, "FF");
    EXPECT_EQ(post.m_strFirstCwArcMove, "CW");
    // Fallback runs from the ordinary arc to the first arc and not back: FCCW given alone leaves
    // the ordinary counterclockwise arc empty.
    EXPECT_EQ(post.m_strCcwArcMove, "");
    EXPECT_EQ(post.m_strFirstCcwArcMove, "FCCW");
}

TEST_F(Load, LineSyntax)
{
    // CR LF and LF lines, a Windows-1252 byte, blanks, quotes and comments.
    const std::string text = "DESCRIPTION = \"Caf\xE9 mill\"\r\n"
                             "  file_extension\t= tap  \r\n"
                             "; FEED_RATE_MOVE = commented out\n"
                             "   ;START=also a comment\n"
                             "FEED_RATE_MOVE=first\n"
                             "FEED_RATE_MOVE   =   \"  G1 X[X] \"\"\n"
                             "START=\"one\"\n"
                             "START=\n"
                             "start = two \"quoted\" inside\n"
                             "END G0 Z10\n"
                             "END_OF_LINE=\"[13][10]\"\n"
                             "END=M30\n"
                             "DRILLCHANGE_X=dx\n"
                             "DRILLCHANGE=d\n"
                             "CCOMP_LEFT=\tG41\t\n"
                             "NO_SUCH_KEYWORD=1\n"
                             "\n";
    CPostProcessor post(0);
    ASSERT_TRUE(LoadText(post, text));
    // The unknown keyword and the END line without an equals sign are passed over without a
    // message.
    EXPECT_TRUE(messages.messages.empty());
    // The single byte E9 of Windows-1252 must arrive as é in the program's own text encoding.
    EXPECT_EQ(post.m_strDescription, "Caf\u00E9 mill");
    EXPECT_EQ(post.m_strFileExtension, "tap");
    // For a keyword with one value the later line wins. The quotes round the value go, including
    // the doubled one at the end, and so do the spaces inside them.
    EXPECT_EQ(post.m_strFeedRateMove, "G1 X[X]");
    // START collects a list instead: each line adds an entry in file order, an empty value adds an
    // empty entry, lower case is accepted, and quotes in the middle of a value stay. The indented
    // comment line adds nothing.
    EXPECT_EQ(post.m_startLines, (std::vector<std::string>{"one", "", "two \"quoted\" inside"}));
    // END_OF_LINE begins with END but must not land in this list.
    EXPECT_EQ(post.m_endLines, (std::vector<std::string>{"M30"}));
    EXPECT_EQ(post.m_strEndOfLine, "\r\n");
    // DRILLCHANGE and DRILLCHANGE_X share their beginning in the same way; each must match as a
    // whole word.
    EXPECT_EQ(post.m_drillChangeLines, (std::vector<std::string>{"d"}));
    EXPECT_EQ(post.m_drillChangeXLines, (std::vector<std::string>{"dx"}));
    // Spaces at the ends of a value are dropped, as for tap above, but tabs there are kept.
    EXPECT_EQ(post.m_strCCompLeft, "\tG41\t");
}

// The longest start of the value that reads as a decimal number counts, and 0 when there is none.
// So 1e gives 1, because the exponent has no digits, and 1,5 stops at the comma. Plain strtod
// would not do: it reads 0x10 as 16 and accepts nan and inf.
TEST_F(Load, NumbersAreReadFromTheStartOfTheValue)
{
    const struct {
        const char* value;
        double number;
    } cases[] = {
        {"12", 12}, {"  12.5abc", 12.5}, {"abc", 0},     {"1e2", 100}, {"-3", -3}, {".5", 0.5},
        {"5.", 5},  {"1e", 1},           {"2E-1x", 0.2}, {"0x10", 0},  {"nan", 0}, {"inf", 0},
        {"- 4", 0}, {"+7", 7},           {"", 0},        {"1,5", 1},
    };
    for (const auto& c : cases) {
        CPostProcessor post(0);
        ASSERT_TRUE(LoadText(post, Required(std::string("LINE_NUM_START=") + c.value + "\n")));
        EXPECT_EQ(post.m_dLineNumStart, c.number) << c.value;
        EXPECT_EQ(post.m_variables.Get("N", false)->m_dValue, c.number) << c.value;
    }
    // Whole-number keywords cut the fraction off, so 12.9 becomes 12, and values beyond the range
    // of int stop at its ends instead of wrapping round.
    const struct {
        const char* value;
        int number;
    } integers[] = {
        {"250", 250}, {" 12.9", 12}, {"x", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
    for (const auto& c : integers) {
        CPostProcessor post(0);
        ASSERT_TRUE(LoadText(post, Required(std::string("MAX_SEGMENT_LINES=") + c.value + "\n")));
        EXPECT_EQ(post.m_nMaxSegmentLines, c.number) << c.value;
    }
}

TEST_F(Load, UnitsSetTheUnitFactor)
{
    const struct {
        int docInches;
        const char* units;
        int expectedUnits;
        double factor;
    } cases[] = {
        {0, "", 0, 1.0},
        {0, "UNITS=mm\n", 0, 1.0},
        {0, "UNITS=Inch\n", 1, 1 / 25.4},
        {1, "UNITS=INCH\n", 1, 1.0},
        {1, "UNITS=MM\n", 0, 25.4},
        {0, "UNITS=cm\n", 0, 1.0},
        {0, "UNITS=INCH\nUNITS=cm\n", 1, 1 / 25.4},
        {0, "UNITS=INCHES\n", 0, 1.0},
    };
    for (const auto& c : cases) {
        CPostProcessor post(c.docInches);
        ASSERT_TRUE(LoadText(post, Required(c.units)));
        EXPECT_EQ(post.m_nUnits, c.expectedUnits) << c.units;
        EXPECT_NEAR(post.m_dUnitFactor, c.factor, 1e-12) << c.units;
    }
}

TEST_F(Load, MissingRequiredKeywordIsReportedAndTheRestStillFilledIn)
{
    // LoadText is given the same file name below, so this is the path the messages must quote.
    const std::string path = dir.file("machine.con");
    const auto missing = [&](const char* keyword) {
        return std::string("Missing '") + keyword + "' command in file '" + path + "'";
    };
    const auto notAnExtension = [&](const char* value) {
        return std::string("The FILE_EXTENSION '") + value + "' in file '" + path +
               "' is not a valid file extension: use letters and digits only";
    };
    // Each text has one or more faults but must give exactly one message. DESCRIPTION is named
    // before a bad extension, and a refused extension is a fault even when a good one came
    // earlier, since the last line decides.
    const struct {
        const char* text;
        std::string message;
    } cases[] = {
        {"FILE_EXTENSION=nc\nFEED_RATE_MOVE=G1\n", missing("DESCRIPTION")},
        {"DESCRIPTION=d\nFILE_EXTENSION=\"\"\nFEED_RATE_MOVE=G1\n", missing("FILE_EXTENSION")},
        // Not an extension: the output file would leave its folder.
        {"DESCRIPTION=d\nFILE_EXTENSION=tap/../../x\nFEED_RATE_MOVE=G1\n", notAnExtension("tap/../../x")},
        {"DESCRIPTION=d\nFILE_EXTENSION=/etc/cron.d/x\nFEED_RATE_MOVE=G1\n", notAnExtension("/etc/cron.d/x")},
        {"DESCRIPTION=d\nFILE_EXTENSION=nc\nFILE_EXTENSION=..\nFEED_RATE_MOVE=G1\n", notAnExtension("..")},
        {"FILE_EXTENSION=..\nFEED_RATE_MOVE=G1\n", missing("DESCRIPTION")},
        {"DESCRIPTION=d\nFILE_EXTENSION=nc\nFEED_RATE_MOVE\n", missing("FEED_RATE_MOVE")},
        // Only the first missing one is named.
        {"LINE_NUM_START=5\n", missing("DESCRIPTION")},
    };
    for (const auto& c : cases) {
        messages.messages.clear();
        CPostProcessor post(0);
        EXPECT_FALSE(LoadText(post, c.text, "machine.con"));
        ASSERT_EQ(messages.messages.size(), 1u) << c.text;
        EXPECT_EQ(messages.messages[0].text, c.message);
        // The mask leaves only the icon bits, so the buttons of the message box don't matter.
        EXPECT_EQ(messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONERROR));
        // What was read stays; the fallbacks and N are filled in anyway.
        EXPECT_EQ(post.m_strRapidRateMove, post.m_strFeedRateMove);
        // With LINE_NUM_START=5 as the whole file the load fails, yet N must still be 5.
        EXPECT_EQ(post.m_variables.Get("N", false)->m_dValue, post.m_dLineNumStart);
    }
    // A refused extension followed by a good one is no fault.
    messages.messages.clear();
    CPostProcessor post(0);
    EXPECT_TRUE(LoadText(post, "DESCRIPTION=d\nFILE_EXTENSION=a.b\nFILE_EXTENSION=nc\nFEED_RATE_MOVE=G1\n"));
    // The dot alone makes a.b unacceptable, and the later nc replaces it.
    EXPECT_EQ(post.m_strFileExtension, "nc");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Load, UnreadableFileGivesTheFileErrorReport)
{
    const std::string missing = dir.file("absent.con");
    // A path that doesn't exist and one that names a folder fail in different ways but must both
    // end in the same kind of report.
    for (const std::string& path : {missing, dir.folder()}) {
        messages.messages.clear();
        CPostProcessor post(0);
        EXPECT_FALSE(post.Load(path));
        ASSERT_EQ(messages.messages.size(), 1u) << path;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the text begins with this line. The reason after it is not compared.
        EXPECT_EQ(messages.messages[0].text.rfind("Failure on " + path + "\n", 0), 0u)
            << messages.messages[0].text;
    }
}

TEST_F(Load, AnExtensionOfLettersAndDigitsNamesTheOutputFile)
{
    for (const char* extension : {"nc", "NGC", "tap2"}) {
        CPostProcessor post(0);
        ASSERT_TRUE(LoadText(post, std::string("DESCRIPTION=d\nFILE_EXTENSION=") + extension +
                                       "\nFEED_RATE_MOVE=G1\n"));
        EXPECT_EQ(post.m_strFileExtension, extension);
        // The extension is stored without a dot and with its case as written: wing.mk2 with NGC
        // becomes wing.NGC.
        EXPECT_EQ(ReplaceExtension("/home/u/parts/wing.mk2", post.m_strFileExtension),
                  std::string("/home/u/parts/wing.") + extension);
    }
}

// A post-processor or a tool database far larger than any is refused
// unread, and the report says why.
TEST_F(Load, FilesLargerThanAnyOfTheirKindAreRefusedUnreadAsTooLarge)
{
    // The sizes are one byte over 16 MiB for the post-processor and one byte over 64 MiB for the
    // tool database. The std::function lets two unrelated loaders share one table, each call with
    // a fresh object.
    const struct {
        const char* name;
        uint64_t bytes;
        std::function<bool(const std::string&)> load;
    } cases[] = {
        {"big.con", (16u << 20) + 1, [](const std::string& path) { return CPostProcessor(0).Load(path); }},
        {"big.too", (64u << 20) + 1, [](const std::string& path) { return CToolList().LoadFromFile(path); }},
    };
    for (const auto& c : cases) {
        messages.messages.clear();
        const std::string path = dir.file(c.name);
        WriteAll(path, Required());
        WriteSparseFile(path, c.bytes);
        EXPECT_FALSE(c.load(path)) << c.name;
        ASSERT_EQ(messages.messages.size(), 1u) << c.name;
        // The whole text is compared, so a refusal for another reason, such as a syntax error,
        // would fail here.
        EXPECT_EQ(messages.messages[0].text, "Failure on " + path + "\nFile too large");
    }
}

// One object is loaded twice. The first file moves many settings away from their defaults, and the
// second holds only the required keywords, so any value left over from the first shows up.
TEST_F(Load, EveryLoadStartsFromTheDefaults)
{
    CPostProcessor post(1);
    ASSERT_TRUE(LoadText(post,
                         Required("UNITS=MM\nFORMAT=[X|#|Q|2.1|3]\nFORMAT=[NEW||]\nSTART=s\nEND_OF_LINE=;\n"
                                  "RAPID_FEED_RATE=5000\nLINE_NUM_INCREMENT=5\n"),
                         "a.con"));
    // Positions change while a program is written, not by loading, so they are set by hand to
    // prove that a load clears them too.
    post.m_dLastX = 4;
    post.m_dCurZ = 2;
    ASSERT_TRUE(LoadText(post, Required(), "b.con"));
    const CPostVariable* x = post.m_variables.Get("X", false);
    EXPECT_EQ(x->m_strPrefix, "");
    EXPECT_EQ(x->m_strWidth, "1.3");
    EXPECT_EQ(x->m_dScale, 1.0);
    // A variable that a FORMAT line added must vanish, not just lose its settings.
    EXPECT_EQ(post.m_variables.Get("NEW", false), nullptr);
    EXPECT_TRUE(post.m_startLines.empty());
    EXPECT_EQ(post.m_strEndOfLine, "");
    // Without RAPID_FEED_RATE the member holds -1 as its mark for none, while FR shows 0.
    EXPECT_EQ(post.m_dRapidFeedRate, -1.0);
    EXPECT_EQ(post.m_variables.Get("FR", false)->m_dValue, 0.0);
    EXPECT_EQ(post.m_dLineNumIncrement, 2.0);
    EXPECT_EQ(post.m_dLastX, kPostNoValue);
    EXPECT_EQ(post.m_dCurZ, kPostNoValue);
    // The drawing unit given to the constructor survives the load: inches into the default
    // millimetres is 25.4.
    EXPECT_EQ(post.m_dUnitFactor, 25.4);
}

// A code is a plain decimal number in brackets; 0, 256, a leading zero, a blank or empty brackets
// leave the text as it stands. Brackets produced by codes 91 and 93 are not read again, and
// percent signs are ordinary characters, which matters if the text ever passes through a
// printf-style call.
TEST_F(Load, EndOfLineTakesEveryCharacterCode)
{
    const struct {
        const char* value;
        const char* expected;
    } cases[] = {
        {"\"[13][10]\"", "\r\n"}, {"[59][91]x[93]", ";[x]"}, {"[013][ 10][0][256][]", "[013][ 10][0][256][]"},
        {"*[10", "*[10"},         {"%s%n[37]", "%s%n%"},
    };
    for (const auto& c : cases) {
        CPostProcessor post(0);
        ASSERT_TRUE(LoadText(post, Required(std::string("END_OF_LINE=") + c.value + "\n")));
        EXPECT_EQ(post.m_strEndOfLine, c.expected) << c.value;
    }
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Load, TooManyCodesInTheEndOfLineAreReportedOnce)
{
    std::string codes;
    for (int i = 0; i < 102; ++i)
        codes += "[65]";
    CPostProcessor post(0);
    ASSERT_TRUE(LoadText(post, Required("END_OF_LINE=" + codes + "\n")));
    // The limit is 101 codes in a line. The 102nd stays as written, and the load still succeeds
    // despite the message.
    EXPECT_EQ(post.m_strEndOfLine, std::string(101, 'A') + "[65]");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONERROR));
    EXPECT_NE(messages.messages[0].text.find("Too many Variables or ASCII codes in line"), std::string::npos);
}

// The drawing is in inches and the file in millimetres, so the unit factor is 25.4; a rate
// multiplied by it would read 76200 instead of 3000.
TEST_F(Load, RapidFeedRateGoesToFrAsWritten)
{
    CPostProcessor post(1);
    ASSERT_TRUE(LoadText(post, Required("RAPID_FEED_RATE = 3000\n")));
    EXPECT_EQ(post.m_dRapidFeedRate, 3000.0);
    EXPECT_EQ(post.m_variables.Get("FR", false)->m_dValue, 3000.0);
}

// Every post-processor file shipped in the seed folder reads without a
// message and expands every template into plain text.
TEST_F(Load, ShippedFilesReadAndExpandCleanly)
{
    const std::string folder = std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor/";
    std::vector<std::string> files;
    for (const auto& [name, isFolder] : ListFolder(folder)) {
        if (!isFolder && MatchFileNamePattern(name, "*.con"))
            files.push_back(name);
    }
    // Without this check an empty or wrong folder would let the loop below pass with nothing
    // tested.
    ASSERT_NE(std::find(files.begin(), files.end(), "gcode_arc_mm.con"), files.end());
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        CPostProcessor post(0);
        ASSERT_TRUE(post.Load(folder + name));
        EXPECT_TRUE(messages.messages.empty());
        EXPECT_FALSE(post.m_strDescription.empty());
        EXPECT_EQ(post.m_strEndOfLine, "\r\n");
        std::vector<std::string> templates = {
            post.m_strFeedRateMove,       post.m_strFirstFeedRateMove,   post.m_strRapidRateMove,
            post.m_strFirstRapidRateMove, post.m_strFirstPlungeRateMove, post.m_strPlungeRateMove,
            post.m_strRetractMove,        post.m_strCwArcMove,           post.m_strFirstCwArcMove,
            post.m_strCcwArcMove,         post.m_strFirstCcwArcMove,     post.m_strFeedRateChange};
        for (const auto* list : {&post.m_startLines, &post.m_toolChangeLines, &post.m_endLines})
            templates.insert(templates.end(), list->begin(), list->end());
        for (const std::string& t : templates) {
            const std::string line = Expanded(post, t);
            // A bracket that survives expansion belongs to a variable the post-processor could not
            // fill.
            EXPECT_EQ(line.find_first_of("[]"), std::string::npos) << t << " -> " << line;
        }
        // Errors gathers the faults of the expansions, so it is looked at once, after the last
        // template of the file.
        EXPECT_TRUE(post.m_variables.Errors().IsEmpty());
    }
}

// The default file writes the words a plain RS274 controller reads.
TEST_F(Load, DefaultFileSpellsRs274)
{
    // Drawing and file are both in millimetres, so no unit conversion can hide in the expected
    // numbers.
    CPostProcessor post(0);
    ASSERT_TRUE(post.Load(std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor/gcode_arc_mm.con"));
    EXPECT_EQ(post.m_strFileExtension, "nc");
    EXPECT_EQ(post.m_nUnits, 0);
    post.m_variables.SetNumber("X", 12.5, true);
    post.m_variables.SetNumber("Y", -3, true);
    post.m_variables.SetNumber("Z", -1.25, true);
    post.m_variables.SetNumber("I", 5, true);
    post.m_variables.SetNumber("J", 0, true);
    post.m_variables.SetNumber("F", 600, false);
    post.m_variables.SetNumber("T", 3, false);
    EXPECT_EQ(Expanded(post, post.m_strFeedRateMove), "G1 X12.5000 Y-3.0000 Z-1.2500 F600");
    EXPECT_EQ(Expanded(post, post.m_strRapidRateMove), "G0 X12.5000 Y-3.0000 Z-1.2500");
    // Z has a value but the arc templates don't use it, and a zero J is still written out.
    EXPECT_EQ(Expanded(post, post.m_strCwArcMove), "G2 X12.5000 Y-3.0000 I5.0000 J0.0000 F600");
    EXPECT_EQ(Expanded(post, post.m_strCcwArcMove), "G3 X12.5000 Y-3.0000 I5.0000 J0.0000 F600");
    // at() throws when the file has fewer START lines, where an index would read past the end.
    EXPECT_EQ(Expanded(post, post.m_startLines.at(1)), "T3 M6");
    EXPECT_EQ(post.m_endLines.back(), "M2");
}

} // namespace
