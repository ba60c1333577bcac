/*
 * Checks toolpath records and their list: the byte layout of each kind, the ids the list gives,
 * what survives a damaged stream, preset files, and which values can be machined. MakeToolpath
 * gives a record for tests to vary, and Ids reduces a list to its ids in order. Some tests damage
 * written bytes at computed offsets, so they depend on the layout that the first test pins down.
 * Stage ids must stay within 1 to CToolpath::kMaxId, and a record that cannot get one, or that
 * holds a bad value, is left out and reported by name.
 */
#include "cam/records/Toolpath.h"
#include "RecordBytes.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/FileException.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// Sets m_dClearParam and m_bDrillVertices whatever the kind, so that reading back shows which of
// them the kind stores. The nine-character name enters the size sums here and in the
// damaged-stream test.
CToolpath MakeToolpath(int32_t kind, std::vector<uint32_t> curves)
{
    CToolpath path;
    path.m_strName = "Part: A/B";
    path.m_nKind = kind;
    path.m_curveIds = std::move(curves);
    path.m_tool.m_nType = 1;
    path.m_tool.m_dDiameter = 6;
    path.m_dFinalDepth = 10;
    path.m_dClearParam = 0.5;
    path.m_bDrillVertices = 1;
    return path;
}

std::vector<int32_t> Ids(const CToolpathList& list)
{
    std::vector<int32_t> ids;
    for (const auto& p : list)
        ids.push_back(p->m_nId);
    return ids;
}

} // namespace

TEST(ToolpathRecord, LayoutByKind)
{
    // After the two strings: 16 bytes of kind, id, flag and count, 4n of curve
    // ids, two tool records and 84 bytes of parameters; kind 2 holds 12 more,
    // kind 4 20 more.
    const size_t tool = Written(CTool()).size();
    // Each string is a 4-byte length and its characters: 9 bytes for the version and 13 for the
    // name, 22 in all.
    const size_t strings = (4 + 5) + (4 + 9);
    const struct {
        int32_t kind;
        size_t extra;
    } cases[] = {{1, 0}, {3, 0}, {2, 12}, {4, 20}};
    for (const auto& c : cases) {
        const CToolpath path = MakeToolpath(c.kind, {3, 7, 9});
        // Three ids take 12 bytes, so kind 1 comes to 22 + 16 + 12 + 84 = 134 bytes plus two
        // tools, kind 2 to 146 and kind 4 to 154. A default CTool can serve as the measure because
        // the tools here have empty strings too.
        EXPECT_EQ(Written(path).size(), strings + 16 + 12 + 2 * tool + 84 + c.extra) << c.kind;
        CToolpath back;
        ASSERT_TRUE(ReadFrom(back, Written(path)));
        // Holds although back has lost the fields its kind does not store, since those are not
        // written either.
        EXPECT_EQ(Written(back), Written(path));
        EXPECT_EQ(back.m_dClearParam, c.kind == 2 ? 0.5 : 0.0);
        EXPECT_EQ(back.m_bDrillVertices, c.kind == 4 ? 1 : 0);
    }
    // The fixed part in order: kind, id, enabled flag, count, ids, then the tool.
    CToolpath path = MakeToolpath(1, {3, 7});
    path.m_nId = 12;
    RecordBytes head;
    head.str("v1.00").str("Part: A/B").i32(1).i32(12).i32(1).u32(2).u32(3).u32(7);
    EXPECT_EQ(Written(path).substr(0, head.bytes().size()), head.bytes());
}

TEST(ToolpathList, IdsGivenByTheListAndKeptFromFiles)
{
    CToolpathList list;
    EXPECT_EQ(list.GetMaxId(), 0);
    EXPECT_EQ(list.AddNew()->m_nId, 1);
    // An id of -1 counts as none: the highest is 0, not -1, and the copy added next gets 1 again.
    list[0]->m_nId = -1;
    EXPECT_EQ(list.GetMaxId(), 0);
    EXPECT_EQ(list[size_t(list.AddCopy(MakeToolpath(1, {})))]->m_nId, 1);

    CToolpathList stored;
    for (int32_t id : {5, 2, 9})
        stored.AddNew()->m_nId = id;
    CToolpathList read;
    // This record must be gone after the read, which replaces the contents of the list instead of
    // adding to them.
    read.AddNew();
    ASSERT_TRUE(ReadFrom(read, Written(stored)));
    EXPECT_EQ(Ids(read), (std::vector<int32_t>{5, 2, 9}));
    // A copy does not keep the id of its source, here 5. It gets the highest plus one, 9 + 1 = 10,
    // and the copy inserted at the front then gets 11.
    EXPECT_EQ(read[size_t(read.AddCopy(*read[0]))]->m_nId, 10);
    read.InsertCopyAt(0, *read[0]);
    EXPECT_EQ(Ids(read), (std::vector<int32_t>{11, 5, 2, 9, 10}));
    ASSERT_NE(read.FindById(2), nullptr);
    EXPECT_EQ(read.FindById(3), nullptr);

    // A record taken out and put back at the end keeps its id.
    std::unique_ptr<CToolpath> moved = read.DetachAt(1);
    EXPECT_EQ(read.DetachAt(99), nullptr);
    // -1 means at the end. The list takes ownership back and, unlike AddCopy, leaves the id at 5.
    read.InsertOrAppend(-1, std::move(moved));
    EXPECT_EQ(Ids(read), (std::vector<int32_t>{11, 2, 9, 10, 5}));
}

// Stage items carry minus the id in 16 bits: the list gives and keeps only
// ids 1 to 32767, each once. Ids a file may hold otherwise are given new
// ones as the list would give them.
TEST(ToolpathList, IdsStayWithinWhatAStageTagHolds)
{
    constexpr int32_t top = CToolpath::kMaxId;
    // Sound ids are settled before any new one is given. In the third case 1 comes last, yet the
    // two bad ids ahead of it get 2 and 3, not 1; otherwise a bad record could take an id that a
    // later one rightly holds.
    const struct {
        const char* name;
        std::vector<int32_t> stored, given;
    } cases[] = {
        {"sound ids", {3, 1, 2}, {3, 1, 2}},
        {"beyond the tag: one more than the highest", {7, 40000, 2}, {7, 8, 2}},
        {"the highest at the limit: the smallest free", {top, top + 1, INT_MAX, 1}, {top, 2, 3, 1}},
        {"no id yet, zero and negative ones", {-1, 0, 4, -32768, INT_MIN}, {5, 6, 4, 7, 8}},
        {"a repeated id: the first keeps it", {4, 9, 4, 9}, {4, 9, 10, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CToolpathList list;
        for (int32_t id : c.stored)
            list.AddNew()->m_nId = id;
        std::vector<std::string> leftOut;
        // The result pairs the old and new id of the changed records only, so its size must match
        // the number of places where stored and given differ.
        const auto changed = list.GiveStageIds(&leftOut);
        EXPECT_EQ(Ids(list), c.given);
        EXPECT_TRUE(leftOut.empty());
        size_t differing = 0;
        for (size_t i = 0; i < c.stored.size(); ++i)
            differing += c.stored[i] != c.given[i];
        EXPECT_EQ(changed.size(), differing);
    }

    // The list gives ids up to the limit, then those left free.
    CToolpathList list;
    list.AddNew()->m_nId = top - 1;
    // After top - 1 comes top; once top is in use, the lowest free id is given, here 1. INT_MAX,
    // set below, lies outside the range and does not count as the highest.
    EXPECT_EQ(list.NextId(), top);
    list.AddNew();
    EXPECT_EQ(list.NextId(), 1);
    list[0]->m_nId = INT_MAX;
    EXPECT_EQ(list.NextId(), 1);

    // Full: every stage id taken. Nothing more is added, and a file's
    // toolpaths beyond them are left out by name.
    CToolpathList full;
    for (int32_t id = 1; id <= top; ++id) {
        full.push_back(std::make_unique<CToolpath>());
        full.back()->m_nId = id;
    }
    // Each call has its own sign that the list is full: -1 from NextId and AddCopy, null from
    // AddNew, false from InsertCopyAt. Callers must test for it before using the result.
    EXPECT_EQ(full.NextId(), -1);
    EXPECT_EQ(full.AddNew(), nullptr);
    EXPECT_EQ(full.AddCopy(MakeToolpath(1, {})), -1);
    EXPECT_FALSE(full.InsertCopyAt(0, MakeToolpath(1, {})));
    for (const char* name : {"Beyond", "Again"}) {
        full.push_back(std::make_unique<CToolpath>(MakeToolpath(1, {})));
        full.back()->m_strName = name;
    }
    // The two extra records need a new id for different reasons: Again repeats the 5 of the record
    // at index 4, and Beyond, at index top, gets an id past the range. No id is free for either.
    full.back()->m_nId = 5;
    full[size_t(top)]->m_nId = top + 1;
    std::vector<std::string> leftOut;
    const auto changed = full.GiveStageIds(&leftOut);
    EXPECT_EQ(full.size(), size_t(top));
    EXPECT_EQ(leftOut, (std::vector<std::string>{"Beyond", "Again"}));
    // A new id of -1 marks a record that was left out. The pair for 5 concerns the later holder;
    // the first one keeps its id.
    EXPECT_EQ(changed, (std::vector<std::pair<int32_t, int32_t>>{{top + 1, -1}, {5, -1}}));
    EXPECT_EQ(full[4]->m_nId, 5);
}

TEST(ToolpathList, RefusedAndDamagedStreams)
{
    MessageRecorder messages;
    CToolpathList stored;
    stored.AddCopy(MakeToolpath(1, {1, 2}));
    stored.AddCopy(MakeToolpath(4, {3}));
    const std::string good = Written(stored);

    CToolpathList list;
    list.AddCopy(MakeToolpath(3, {8}));
    std::string newer = good;
    newer[8] = '9';
    EXPECT_FALSE(ReadFrom(list, newer));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(list.size(), 1u); // refused before anything was deleted

    // A curve count past the end of the stream: the second record fails
    // without reading past it; the first stays.
    const std::string first = Written(*stored[0]);
    std::string damaged = good;
    // Skips the list's version (9) and count (4), the first record, then the second one's version
    // (9), name (13) and kind, id and flag (12). Byte 3 of the curve count is its highest, so 1
    // becomes 0x7F000001.
    const size_t secondCount = 9 + 4 + first.size() + (4 + 5) + (4 + 9) + 12;
    damaged[secondCount + 3] = char(0x7F);
    EXPECT_FALSE(ReadFrom(list, damaged));
    // The toolpath held before is gone: once the version is accepted, the read replaces the
    // contents even if it fails later, so a caller must not count on the old list after a false
    // result.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->m_curveIds, (std::vector<uint32_t>{1, 2}));

    // A record count larger than the bytes can hold: the records stored
    // whole are read, the stream put back where the next one would start,
    // and the count given as it was stored.
    std::string huge = good;
    // The record count fills offsets 9 to 12, so setting its highest byte turns 2 into 0x7F000002.
    huge[12] = char(0x7F);
    CMioMemFile file{std::string_view(huge)};
    file.m_bDiskImage = 1;
    uint32_t counted = 0;
    EXPECT_FALSE(list.Read(&file, nullptr, &counted));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(counted, 0x7F000002u);
    EXPECT_EQ(file.GetRemaining(), 0u);
}

TEST(ToolpathList, ARecordRefusedForItsValuesCostsOnlyItself)
{
    CToolpathList stored;
    for (const char* name : {"First", "Broken", "Third"}) {
        CToolpath path = MakeToolpath(TOOLPATH_PROFILE, {1});
        path.m_strName = name;
        stored.AddCopy(path);
    }
    stored[1]->m_preDrillTool.m_dDiameter = NAN;
    // No file holds it from this program: only an in-memory image does.
    EXPECT_THROW(Written(stored), CFileException);
    CToolpathList read;
    std::vector<std::string> leftOut;
    CMioMemFile in{std::string_view(Written(stored, true))};
    in.m_bDiskImage = 1;
    // The record is whole apart from its value, so the reader can go on to the next one and still
    // return true; leftOut tells the caller of the loss. First and Third keep the ids 1 and 3, and
    // the gap is not closed.
    ASSERT_TRUE(read.Read(&in, &leftOut));
    EXPECT_EQ(Ids(read), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(leftOut, (std::vector<std::string>{"Broken"}));
}

TEST(ToolpathRecord, PresetFilesAndCurveIds)
{
    TempDir dir;
    MessageRecorder messages;
    CToolpath path = MakeToolpath(1, {7, 3, 9, 3});
    ASSERT_TRUE(path.SaveToFile(dir.file("Profiling.pt1")));
    CToolpath loaded;
    ASSERT_TRUE(loaded.LoadFromFile(dir.file("Profiling.pt1")));
    EXPECT_EQ(Written(loaded), Written(path));
    EXPECT_FALSE(loaded.LoadFromFile(dir.file("missing.pt1")));
    EXPECT_EQ(messages.messages.size(), 1u);

    EXPECT_EQ(path.IndexOfCurve(3), 1);
    EXPECT_EQ(path.IndexOfCurve(4), -1);
    EXPECT_EQ(path.CurveOrderDiffers({7, 3, 9, 3}), 0);
    EXPECT_EQ(path.CurveOrderDiffers({7, 3, 9}), 1);
    // The result is a code: 0 after sorting, 2 when the ids were in ascending order already, 1 for
    // a single curve. Repeated ids are kept.
    EXPECT_EQ(path.OrderById(nullptr), 0);
    EXPECT_EQ(path.m_curveIds, (std::vector<uint32_t>{3, 3, 7, 9}));
    EXPECT_EQ(path.OrderById(nullptr), 2);
    path.m_curveIds = {4};
    EXPECT_EQ(path.OrderById(nullptr), 1);
}

TEST(ToolpathRecord, ValuesThatCannotBeMachined)
{
    // Final depth 10 below a start of 0, cut with a stepdown of 2 (5 passes).
    struct Case {
        const char* name;
        void (*change)(CToolpath&);
        bool machinable;
        const char* says = "cannot be machined";
    };
    // Limits are tried on both sides. A depth of 10 with a stepdown of 0.001 makes 10,000 passes
    // and is accepted; 0.00099 needs more than 10,101 and is refused. A stepdown of 0 is not a
    // division by zero but a single pass.
    const Case cases[] = {
        {"as made", [](CToolpath&) {}, true},
        {"depth at the limit", [](CToolpath& p) { p.m_dFinalDepth = CToolpath::kMaxDepth; }, true},
        {"depth past the limit", [](CToolpath& p) { p.m_dFinalDepth = 1e6; }, false},
        {"depth 1e308", [](CToolpath& p) { p.m_dFinalDepth = 1e308; }, false},
        {"start far above", [](CToolpath& p) { p.m_dStartDepth = -1e308; }, false},
        {"depth not a number", [](CToolpath& p) { p.m_dFinalDepth = NAN; }, false},
        {"safe Z infinite", [](CToolpath& p) { p.m_dSafeZ = INFINITY; }, false},
        {"plunge clearance not a number", [](CToolpath& p) { p.m_dPlungeClearance = NAN; }, false},
        {"allowance past the limit", [](CToolpath& p) { p.m_dAllowance = 1e300; }, false},
        {"safe Z at the reach", [](CToolpath& p) { p.m_dSafeZ = CToolpath::kMaxReach; }, true},
        {"home past the reach", [](CToolpath& p) { p.m_dHomeX = 1e12; }, false},
        {"home Z past the reach", [](CToolpath& p) { p.m_dHomeZ = -1e300; }, false},
        {"passes at the limit", [](CToolpath& p) { p.m_tool.m_dStepDown = 0.001; }, true},
        {"passes past the limit", [](CToolpath& p) { p.m_tool.m_dStepDown = 0.00099; }, false},
        {"no stepdown: one pass", [](CToolpath& p) { p.m_tool.m_dStepDown = 0; }, true},
        {"drilling plunges once",
         [](CToolpath& p) {
             p.m_nKind = TOOLPATH_DRILLING;
             // This would be 1e10 passes, but plain drilling ignores the stepdown; with
             // m_bDrillPeck set, as in the next row, the same value is refused.
             p.m_tool.m_dStepDown = 1e-9;
         },
         true},
        {"pecks past the limit",
         [](CToolpath& p) {
             p.m_nKind = TOOLPATH_DRILLING;
             p.m_bDrillPeck = 1;
             p.m_tool.m_dStepDown = 1e-9;
         },
         false},
        {"pre-drilling pecks past the limit",
         [](CToolpath& p) {
             p.m_bPreDrill = p.m_bPeckDrill = 1;
             p.m_preDrillTool.m_dStepDown = 1e-9;
         },
         false},
        // A plunge from below the stock top is a rapid into the material.
        {"drilling from the stock top",
         [](CToolpath& p) {
             p.m_nKind = TOOLPATH_DRILLING;
             p.m_dDrillClearance = 0;
         },
         true},
        {"drilling from 5 below the top",
         [](CToolpath& p) {
             p.m_nKind = TOOLPATH_DRILLING;
             p.m_dDrillClearance = -5;
         },
         false, "clearance is below 0"},
        {"drilling from 10,000 below the top",
         [](CToolpath& p) {
             p.m_nKind = TOOLPATH_DRILLING;
             p.m_dDrillClearance = -1e4;
         },
         false, "clearance is below 0"},
        {"pre-drilling from 5 below the top",
         [](CToolpath& p) {
             p.m_bPreDrill = 1;
             // Copies the sound main tool, because a default one has diameter 0 and the clearance
             // is to be the only fault in this row.
             p.m_preDrillTool = p.m_tool;
             p.m_dPlungeClearance = -5;
         },
         false, "clearance is below 0"},
        {"no pre-drilling, its clearance unused", [](CToolpath& p) { p.m_dPlungeClearance = -5; }, true},
        // A tool of no possible size cuts off the part's size.
        {"tool of -6 mm", [](CToolpath& p) { p.m_tool.m_dDiameter = -6; }, false,
         "with a tool whose diameter is not greater than 0"},
        {"tool of 0 mm", [](CToolpath& p) { p.m_tool.m_dDiameter = 0; }, false,
         "with a tool whose diameter is not greater than 0"},
        {"tool of 1 km", [](CToolpath& p) { p.m_tool.m_dDiameter = 1e6; }, false,
         "with a tool whose diameter is not greater than 0"},
        {"tool as large as the reach", [](CToolpath& p) { p.m_tool.m_dDiameter = CTool::kMaxSize; }, true},
        {"tip radius below 0",
         [](CToolpath& p) {
             p.m_tool.m_nType = TOOL_RADIUSED_SLOT_DRILL;
             p.m_tool.m_dTipRadius = -3;
         },
         false, "with a tool whose diameter is not greater than 0"},
        {"pre-drilling tool of -6 mm",
         [](CToolpath& p) {
             p.m_bPreDrill = 1;
             p.m_preDrillTool = p.m_tool;
             p.m_preDrillTool.m_dDiameter = -6;
         },
         false, "with a tool whose diameter is not greater than 0"},
    };
    TempDir dir;
    MessageRecorder messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CToolpath path = MakeToolpath(TOOLPATH_PROFILE, {1});
        // Both stepdowns are set before the change is applied, so that a row can override them.
        path.m_tool.m_dStepDown = 2;
        path.m_preDrillTool.m_dStepDown = 2;
        c.change(path);
        EXPECT_EQ(path.IsMachinable(), c.machinable);
        // A preset that cannot be machined is not saved, and one an older
        // program wrote is refused with a message naming it.
        messages.messages.clear();
        EXPECT_EQ(path.SaveToFile(dir.file("saved.pt1")), c.machinable);
        EXPECT_EQ(messages.messages.size(), c.machinable ? 0u : 1u);
        messages.messages.clear();
        WriteAll(dir.file("p.pt1"), Written(path));
        // Starts with a kind that no row uses, so the kind afterwards tells whether the load
        // changed the record; a refused load must leave it alone.
        CToolpath loaded = MakeToolpath(TOOLPATH_ALONG_VECTOR, {});
        EXPECT_EQ(loaded.LoadFromFile(dir.file("p.pt1")), c.machinable);
        EXPECT_EQ(loaded.m_nKind, c.machinable ? path.m_nKind : TOOLPATH_ALONG_VECTOR);
        ASSERT_EQ(messages.messages.size(), c.machinable ? 0u : 1u);
        if (!c.machinable) {
            EXPECT_NE(messages.messages[0].text.find("p.pt1' holds the Toolpath 'Part: A/B'"),
                      std::string::npos);
            EXPECT_NE(messages.messages[0].text.find(c.says), std::string::npos) << messages.messages[0].text;
        }
    }
}
