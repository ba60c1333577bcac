#include "cam/records/Bridge.h"
#include "RecordBytes.h"
#include "common/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CBridgeList SampleBridges()
{
    CBridgeList list;
    list.AddNew(CPointListPoint(1, 2, 1), 4.0, 2.5, 7);
    list.AddNew(CPointListPoint(10, -3, 1), 5.0, 2.5, -1);
    list[0]->m_nOwnerId = 42;
    return list;
}

} // namespace

TEST(BridgeRecord, DiskImagesLeaveOutHeightAndOwner)
{
    const CBridgeList list = SampleBridges();
    RecordBytes disk;
    disk.str("v1.00").u32(2);
    disk.str("v1.00").f64(1).f64(2).f64(4).i32(7);
    disk.str("v1.00").f64(10).f64(-3).f64(5).i32(-1);
    disk.f64(2.5);
    EXPECT_EQ(Written(list, false), disk.bytes());
    // Undo states and clipboard copies carry them.
    EXPECT_EQ(Written(list, true).size(), disk.bytes().size() + 2 * 12);

    for (bool memory : {false, true}) {
        SCOPED_TRACE(memory);
        CBridgeList back;
        ASSERT_TRUE(ReadFrom(back, Written(list, memory), memory));
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back.m_dHeight, 2.5);
        EXPECT_EQ(back[1]->m_pos.y, -3);
        EXPECT_EQ(back[0]->m_nCurveId, 7);
        EXPECT_EQ(back[0]->m_dHeight, memory ? 2.5 : 0.0);
        EXPECT_EQ(back[0]->m_nOwnerId, memory ? 42 : 0);
    }
}

TEST(BridgeRecord, RefusedAndDamagedLists)
{
    MessageRecorder messages;
    const std::string good = Written(SampleBridges());
    CBridgeList list = SampleBridges();
    list.pop_back();
    std::string newer = good;
    newer[8] = '5';
    EXPECT_FALSE(ReadFrom(list, newer));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(messages.messages.size(), 1u);

    std::string huge = good;
    huge[12] = char(0x40);
    EXPECT_FALSE(ReadFrom(list, huge));
    EXPECT_TRUE(list.empty());
    // The second bridge of a newer version: the first stays.
    std::string secondNewer = good;
    secondNewer[13 + 37 + 8] = '7';
    EXPECT_FALSE(ReadFrom(list, secondNewer));
    EXPECT_EQ(list.size(), 1u);
    // Cut inside the second bridge: the count no longer fits, nothing is read.
    EXPECT_FALSE(ReadFrom(list, good.substr(0, 13 + 37 + 20)));
    EXPECT_TRUE(list.empty());

    // Values that are not finite numbers, in a bridge or in the list's height,
    // in either kind of stream.
    for (bool memory : {false, true}) {
        for (int which = 0; which < 4; ++which) {
            SCOPED_TRACE(std::to_string(memory) + " " + std::to_string(which));
            CBridgeList bad = SampleBridges();
            double* values[] = {&bad[1]->m_pos.x, &bad[0]->m_dLength, &bad.m_dHeight, &bad[0]->m_dHeight};
            *values[which] = which % 2 ? NAN : -INFINITY;
            CBridgeList read;
            // The bridge's own height is stored in memory streams only.
            EXPECT_EQ(ReadFrom(read, Written(bad, memory), memory), which == 3 && !memory);
        }
    }
}

TEST(BridgeList, PickingAndSelection)
{
    CBridgeList list = SampleBridges();
    list.AddNew(CPointListPoint(1, 2, 1), 1.0, 1.0, 0); // same place as the first
    // Pick distance 0: the nearest however far; the first of equals wins.
    EXPECT_EQ(list.PickNearest(500, 500, 0, false, false), 1);
    EXPECT_EQ(list.PickNearest(1, 2.5, 0, true, false), 0);
    EXPECT_EQ(list[0]->m_bSelected, 1);
    EXPECT_EQ(list.PickNearest(1, 2.5, 0.2, true, false), -1);
    // Shift toggles.
    EXPECT_EQ(list.PickNearest(1, 2, 0.2, true, true), 0);
    EXPECT_EQ(list[0]->m_bSelected, 0);
    EXPECT_EQ(CBridgeList().PickNearest(0, 0, 0, true, false), -1);

    list[1]->m_bSelected = 1;
    list.SelectInWindow(CPointListPoint(0, 0, 1), CPointListPoint(2, 2, 1));
    EXPECT_EQ(list.CountSelected(), 3);
    list.SelectAll(false);
    EXPECT_EQ(list.CountSelected(), 0);
}

TEST(BridgeList, TransformsMoveThePositionsAndDropTheSnap)
{
    struct Case {
        const char* name;
        void (*apply)(CBridgeList&);
        double x, y;
    };
    const Case cases[] = {
        {"translate", [](CBridgeList& l) { l.Translate(3, -1); }, 4, 1},
        {"rotate", [](CBridgeList& l) { l.TransformPositions1(CPointListPoint(1, 0, 1), M_PI / 2); }, -1, 0},
        {"scale", [](CBridgeList& l) { l.TransformPositions2(CPointListPoint(1, 0, 1), 3); }, 1, 6},
        {"mirror",
         [](CBridgeList& l) { l.TransformPositions3(CPointListPoint(0, 0, 1), CPointListPoint(1, 1, 1)); }, 2,
         1},
    };
    for (const Case& c : cases) {
        CBridgeList list = SampleBridges();
        list[0]->m_bSnapped = 1;
        c.apply(list);
        EXPECT_NEAR(list[0]->m_pos.x, c.x, 1e-12) << c.name;
        EXPECT_NEAR(list[0]->m_pos.y, c.y, 1e-12) << c.name;
        EXPECT_EQ(list[0]->m_bSnapped, 0) << c.name;
    }
}

TEST(BridgeList, TakesSnappedBridgesInPathOrder)
{
    CBridgeList list;
    const double params[] = {2.5, 0.5, 1.5, 0.7};
    const int32_t pieces[] = {3, 3, 3, 4};
    for (int i = 0; i < 4; ++i) {
        list.AddNew(CPointListPoint(i, 0, 1), 1, 1, -1);
        list[size_t(i)]->m_bSnapped = 1;
        list[size_t(i)]->m_dParam = params[i];
        list[size_t(i)]->m_nPieceId = pieces[i];
    }
    list.AddNew(CPointListPoint(9, 0, 1), 1, 1, -1); // not snapped
    list[4]->m_nPieceId = 3;
    auto order = [&] {
        std::vector<double> taken;
        while (CBridge* b = list.TakeNextOnCurve(3))
            taken.push_back(b->m_dParam);
        return taken;
    };
    EXPECT_EQ(order(), (std::vector<double>{0.5, 1.5, 2.5}));
    EXPECT_TRUE(order().empty());
    list.ClearUsed();
    EXPECT_EQ(order().size(), 3u);
    list.ClearMarks();
    EXPECT_EQ(list.TakeNextOnCurve(4), nullptr);
}

TEST(BridgeList, AppendFromMarksTheSourceBridges)
{
    CBridgeList source = SampleBridges();
    source.m_dHeight = 4.0;
    CBridgeList backup;
    backup.AppendFrom(source, 17);
    ASSERT_EQ(backup.size(), 2u);
    EXPECT_EQ(source[1]->m_nOwnerId, 17);
    EXPECT_EQ(source[1]->m_dHeight, 4.0);
    EXPECT_EQ(backup[0]->m_nOwnerId, 17);
    EXPECT_EQ(backup.m_dHeight, 4.0);

    CBridgeList copy;
    copy.AddNew(CPointListPoint(0, 0, 1), 1, 9, 0);
    copy.Assign(source, true);
    EXPECT_EQ(copy.size(), 3u);
    copy.Assign(source, false);
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy.m_dHeight, 4.0);
}
