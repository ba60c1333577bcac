/*
 * Checks how a tool database, a tree in which a group is itself a tool with children, is written
 * to bytes and files and read back. MakeTool and SampleDatabase build the input, AppendTool spells
 * out the expected bytes, and Written and ReadFrom carry records to and from memory. Damaged,
 * oversized or too deeply nested input must be refused, and a refused load must leave the list as
 * it was. The last tests cover IsEqual and the unit factors.
 */
#include "cam/records/Tool.h"
#include "RecordBytes.h"
#include "common/LargeFiles.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/FileException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

CTool MakeTool(const std::string& description, int32_t type, double diameter)
{
    CTool tool;
    tool.m_strDescription = description;
    tool.m_nType = type;
    tool.m_dDiameter = diameter;
    tool.m_dStepDown = 1.5;
    tool.m_dFeedRate = 20;
    return tool;
}

// The tool record of a node without children, as documented.
RecordBytes& AppendTool(RecordBytes& b, const CTool& t)
{
    b.str("v1.00")
        .str(t.m_strDescription)
        .str(t.m_strNotes)
        .i32(t.m_nType)
        .u8(t.m_bExpanded)
        .u8(t.m_bCurrent);
    // The child list sits in the middle of the record, before the numbers, with a version string
    // and count of its own. The count is fixed at 0, so a tool with children needs its bytes
    // spelled out, as the group in the first test is.
    b.str("v1.00").u32(0);
    b.i32(t.m_nNumber).i32(t.m_nUnits).i32(t.m_nRateUnits);
    for (double v : {t.m_dStepOver, t.m_dSpindleSpeed, t.m_dFeedRate, t.m_dPlungeRate, t.m_dStepDown,
                     t.m_dDiameter, t.m_dTipRadius, t.m_dAngle, t.m_dFluteLength, t.m_dFlatRadius,
                     t.m_dInnerDiameter, t.m_dStep, t.m_dHeight2, t.m_dMinorHeight, t.m_dReserved1})
        b.f64(v);
    return b.i32(t.m_nReserved).f64(t.m_dReserved2);
}

// A database: a group "Cutters" holding two tools, and a group nested in it.
CToolList SampleDatabase()
{
    CToolList tools;
    CTool* group = tools.AddNew();
    group->m_strDescription = "Cutters";
    group->m_bExpanded = 1;
    group->m_pChildren->AddCopy(MakeTool("Ball 6", 0, 6));
    group->m_pChildren->AddCopy(MakeTool("Slot 3", 1, 3));
    CTool* inner = group->m_pChildren->AddNew();
    inner->m_strDescription = "Engraving";
    // This leaf lies two levels below the top, with non-ASCII notes and the current flag set, so
    // one tool exercises text, nesting and the walk that clears the flags.
    CTool vbit = MakeTool("V 90", 3, 10);
    vbit.m_dAngle = 90;
    vbit.m_strNotes = "àèì";
    vbit.m_bCurrent = 1;
    inner->m_pChildren->AddCopy(vbit);
    tools.AddCopy(MakeTool("Loose", 2, 8));
    return tools;
}

} // namespace

TEST(ToolRecord, GroupOfTwoToolsIsTheDocumentedStream)
{
    CToolList tools;
    CTool* group = tools.AddNew();
    group->m_strDescription = "G";
    const CTool a = MakeTool("A", 0, 6), b = MakeTool("B", 1, 3);
    group->m_pChildren->AddCopy(a);
    group->m_pChildren->AddCopy(b);

    RecordBytes expected;
    expected.str("v1.00").u32(1);
    expected.str("v1.00").str("G").str("").i32(-1).u8(0).u8(0);
    expected.str("v1.00").u32(2);
    AppendTool(expected, a);
    AppendTool(expected, b);
    // The group's own values come after its two children. A new tool has type -1, number 1 and
    // zeros elsewhere, so a changed default in CTool fails here too.
    expected.i32(1).i32(0).i32(0);
    for (int i = 0; i < 15; ++i)
        expected.f64(0);
    expected.i32(0).f64(0);
    EXPECT_EQ(Written(tools), expected.bytes());
}

TEST(ToolRecord, DatabaseFilesRoundTripWithNestedGroups)
{
    TempDir dir;
    MessageRecorder messages;
    const CToolList tools = SampleDatabase();
    ASSERT_TRUE(tools.SaveToFile(dir.file("Default.too")));
    CToolList back;
    ASSERT_TRUE(back.LoadFromFile(dir.file("Default.too")));
    ASSERT_EQ(back.size(), 2u);
    // Index 2 is the Engraving group, after Ball 6 and Slot 3. The reference points into back, so
    // the check after ClearCurrentFlags sees the loaded tree itself.
    const CTool& inner = *(*back[0]->m_pChildren)[2];
    ASSERT_EQ(inner.m_pChildren->size(), 1u);
    EXPECT_EQ((*inner.m_pChildren)[0]->m_strNotes, "àèì");
    EXPECT_EQ((*inner.m_pChildren)[0]->m_bCurrent, 1);
    EXPECT_EQ(Written(back), Written(tools));
    // Saving again gives the same bytes; clearing the flags reaches the leaves.
    ASSERT_TRUE(back.SaveToFile(dir.file("again.too")));
    EXPECT_EQ(ReadAll(dir.file("again.too")), ReadAll(dir.file("Default.too")));
    back.ClearCurrentFlags();
    EXPECT_EQ((*inner.m_pChildren)[0]->m_bCurrent, 0);
    EXPECT_TRUE(messages.messages.empty());
}

TEST(ToolRecord, RefusedAndDamagedStreamsLeaveTheListAlone)
{
    MessageRecorder messages;
    const std::string good = Written(SampleDatabase());
    // A count far beyond the bytes, a child list cut short, a newer version.
    std::string huge = good;
    // The version takes 4 length bytes and 5 characters, offsets 0 to 8, so the count fills 9 to
    // 12, lowest byte first. Setting the two low bytes turns 2 into 0xFFFF, or 65,535 tools.
    huge[9] = char(0xFF);
    huge[10] = char(0xFF);
    std::string newer = good;
    newer[4 + 4] = '1'; // "v1.01"
    const std::string cut = good.substr(0, good.size() / 2);
    // A value that is not a number, deep in the tree: only an in-memory
    // image holds it, as no file writer writes it.
    CToolList nan = SampleDatabase();
    (*nan[0]->m_pChildren)[1]->m_dDiameter = NAN;
    // Written throws on such a value; with true as its second argument, as in the last case below,
    // it gives the bytes all the same.
    EXPECT_THROW(Written(nan), CFileException);
    struct Case {
        const char* name;
        std::string bytes;
        bool message;
    };
    // Of these four streams, the newer version is the one explained with a message; for the others
    // LoadFromFile just returns false.
    for (const Case& c : {Case{"huge count", huge, false}, Case{"cut", cut, false},
                          Case{"newer", newer, true}, Case{"not a number", Written(nan, true), false}}) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        CToolList list = SampleDatabase();
        list.pop_back();
        const std::string before = Written(list);
        CToolList loaded;
        loaded.AddCopy(MakeTool("Kept", 1, 4));
        TempDir dir;
        WriteAll(dir.file("x.too"), c.bytes);
        EXPECT_FALSE(loaded.LoadFromFile(dir.file("x.too")));
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0]->m_strDescription, "Kept");
        EXPECT_EQ(messages.messages.size(), c.message ? 1u : 0u);
    }
    // A file that cannot be opened, or is larger than any tool library, is
    // reported, refused unread and changes nothing.
    TempDir dir;
    const std::string large = dir.file("large.too");
    WriteAll(large, good);
    WriteSparseFile(large, (64u << 20) + 1);
    for (const std::string& path : {std::string("/nonexistent/folder/x.too"), large}) {
        SCOPED_TRACE(path);
        CToolList loaded;
        messages.messages.clear();
        const long before = PeakResidentKb();
        EXPECT_FALSE(loaded.LoadFromFile(path));
        // Reading the large file whole would raise the peak by about 64 MiB, so a rise below
        // 16,384 KB shows that it was turned away before its contents were loaded.
        EXPECT_LT(PeakResidentKb() - before, 16 << 10);
        EXPECT_EQ(messages.messages.size(), 1u);
    }
}

// A tool no machine can cut with (a diameter of -6 or of a kilometre, a
// negative tip radius) is left out of a database read, with the tools under
// it, and told once; the rest of the database stays.
TEST(ToolRecord, ToolsOfNoPossibleSizeAreLeftOutOfADatabase)
{
    TempDir dir;
    MessageRecorder messages;
    CToolList tools = SampleDatabase();
    CToolList& cutters = *tools[0]->m_pChildren;
    // -6 is finite, so SaveToFile accepts it, unlike NAN; the size is judged when the database is
    // loaded.
    cutters[0]->m_dDiameter = -6;
    CTool bent = MakeTool("Bent", TOOL_RADIUSED_SLOT_DRILL, 6);
    bent.m_dTipRadius = -3;
    cutters.AddCopy(bent);
    CTool huge = MakeTool("Huge", TOOL_SLOT_DRILL, 1e6);
    // Under has a sound size but goes with its parent and is not counted: the 3 in the message are
    // Ball 6, Bent and Huge.
    huge.m_pChildren->AddCopy(MakeTool("Under", TOOL_SLOT_DRILL, 3));
    tools.AddCopy(huge);
    ASSERT_TRUE(tools.SaveToFile(dir.file("x.too")));
    CToolList loaded;
    ASSERT_TRUE(loaded.LoadFromFile(dir.file("x.too")));
    CToolList expected = SampleDatabase();
    // Bent and Huge are not in the sample, so removing Ball 6 is enough. The groups stay although
    // their own diameter is 0, so the size check must not drop a group of type -1.
    expected[0]->m_pChildren->DeleteAt(0);
    EXPECT_EQ(Written(loaded), Written(expected));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find(
                  "x.too' holds 3 Tool(s) that no machine can cut with, the first 'Ball 6'"),
              std::string::npos)
        << messages.messages[0].text;
}

TEST(ToolRecord, TreesDeeperThanTheLimitAreRefused)
{
    // Builds a chain of depth tools, each in the child list of the one before. level only points
    // at the innermost list; top owns the whole chain.
    auto nested = [](int depth) {
        auto top = std::make_unique<CToolList>();
        CToolList* level = top.get();
        for (int i = 0; i < depth; ++i)
            level = level->AddNew()->m_pChildren.get();
        return top;
    };
    CToolList read;
    // Tools in the top list are at depth 0, so a chain of kMaxDepth + 1 tools ends exactly at
    // kMaxDepth and is read, while one more is refused.
    EXPECT_TRUE(ReadFrom(read, Written(*nested(CTool::kMaxDepth + 1))));
    EXPECT_FALSE(ReadFrom(read, Written(*nested(CTool::kMaxDepth + 2), true)));
    // Nor is such a tree written to a file.
    EXPECT_THROW(Written(*nested(CTool::kMaxDepth + 2)), CFileException);
}

TEST(ToolRecord, ADatabaseThatWouldNotReadBackIsNotSaved)
{
    TempDir dir;
    MessageRecorder messages;
    const std::string path = dir.file("Default.too");
    ASSERT_TRUE(SampleDatabase().SaveToFile(path));
    const std::string saved = ReadAll(path);
    for (double wrong : {NAN, INFINITY}) {
        CToolList tools = SampleDatabase();
        (*tools[0]->m_pChildren)[0]->m_dTipRadius = wrong;
        messages.messages.clear();
        EXPECT_FALSE(tools.SaveToFile(path));
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].text.find("could not be read back"), std::string::npos);
        // The good file saved first must survive the failed save byte for byte, so the old
        // contents may not be given up before the new ones are known to be readable.
        EXPECT_EQ(ReadAll(path), saved);
    }
}

TEST(ToolRecord, IsEqualComparesTheCuttingValuesOnly)
{
    struct Case {
        const char* change;
        std::function<void(CTool&)> apply;
        bool equal;
    };
    // The numeric rows bracket the tolerance: a difference of 5e-8 still counts as equal, one of
    // 1e-6 does not.
    const Case cases[] = {
        {"reserved fields", [](CTool& t) { t.m_dReserved1 = 3, t.m_nReserved = 4, t.m_dReserved2 = 5; },
         true},
        {"flags", [](CTool& t) { t.m_bExpanded = 1, t.m_bCurrent = 1; }, true},
        {"children", [](CTool& t) { t.m_pChildren->AddNew(); }, true},
        {"within 1e-7", [](CTool& t) { t.m_dMinorHeight += 5e-8; }, true},
        {"notes", [](CTool& t) { t.m_strNotes = "x"; }, false},
        {"rate unit", [](CTool& t) { t.m_nRateUnits = 1; }, false},
        {"step over", [](CTool& t) { t.m_dStepOver += 1e-6; }, false},
        {"minor height", [](CTool& t) { t.m_dMinorHeight += 1e-6; }, false},
    };
    const CTool base = MakeTool("T", 2, 6);
    for (const Case& c : cases) {
        CTool other = base;
        c.apply(other);
        EXPECT_EQ(base.IsEqual(other), c.equal) << c.change;
    }
}

TEST(ToolRecord, UnitAndRateConversions)
{
    CTool tool;
    tool.m_nUnits = 1;
    // With units 1 a length is divided by 25.4, so 25.4 gives 1 and 2 comes back as 50.8. With
    // units 0 it passes unchanged.
    EXPECT_DOUBLE_EQ(tool.ToToolUnits(25.4), 25.4 * 0.03937007874015748);
    EXPECT_DOUBLE_EQ(tool.FromToolUnits(2), 50.8);
    tool.m_nUnits = 0;
    EXPECT_DOUBLE_EQ(tool.ToToolUnits(7), 7);
    // mm/s to each rate unit and back.
    const double toUnit[] = {1, 60, 0.06, 0.03937007874015748, 2.3622047244094486, 0.19685039370078738};
    // Each entry is the reciprocal of the one for the same code in toUnit: 1/60 against 60, 0.4233
    // against 2.3622 (60 / 25.4), 5.08 against 0.19685 (60 / 304.8). Both arrays must keep the
    // same order.
    const double fromUnit[] = {1, 0.016666666666666666, 16.666666666666668, 25.4, 0.4233333333333333, 5.08};
    for (int code = 0; code < 6; ++code) {
        tool.m_nRateUnits = code;
        EXPECT_DOUBLE_EQ(tool.RateToToolUnits(10), 10 * toUnit[code]) << code;
        EXPECT_DOUBLE_EQ(tool.RateFromToolUnits(10), 10 * fromUnit[code]) << code;
        EXPECT_NEAR(tool.RateFromToolUnits(tool.RateToToolUnits(12.5)), 12.5, 1e-9) << code;
    }
}
