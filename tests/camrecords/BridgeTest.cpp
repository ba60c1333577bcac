/*
 * Checks how a list of bridges is written and read, which values it refuses, and how it picks,
 * transforms, orders and copies its bridges. The record tests spell out the bytes with RecordBytes
 * and compare them with Written() or feed them to ReadFrom(), both for a disk image and for the
 * fuller image kept in memory. Most tests start from the same two sample bridges, so the numbers
 * in the checks trace back to those.
 */
#include "cam/records/Bridge.h"
#include "RecordBytes.h"
#include "common/MessageRecorder.h"
#include "core/FileException.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The height passed with each bridge also becomes the list's m_dHeight, here 2.5. The owner is set
// by hand to something other than 0, so that its loss in a disk image can be seen.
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
    // The list writes its version text, the count, then the bridges, each with a version, x, y,
    // length and curve id, and the shared height last.
    disk.str("v1.00").u32(2);
    disk.str("v1.00").f64(1).f64(2).f64(4).i32(7);
    disk.str("v1.00").f64(10).f64(-3).f64(5).i32(-1);
    disk.f64(2.5);
    // The disk image has to match byte for byte. The memory image is checked by size: 12 more
    // bytes a bridge, 8 for its height and 4 for its owner.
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
        // From a disk image only the list's height comes back; the bridge's own field stays 0
        // until something sets it.
        EXPECT_EQ(back[0]->m_dHeight, memory ? 2.5 : 0.0);
        EXPECT_EQ(back[0]->m_nOwnerId, memory ? 42 : 0);
    }
}

TEST(BridgeRecord, RefusedAndDamagedLists)
{
    MessageRecorder messages;
    const std::string good = Written(SampleBridges());
    CBridgeList list = SampleBridges();
    // One bridge left, so an untouched list (1) can be told from one that was read (2) or emptied
    // (0).
    list.pop_back();
    std::string newer = good;
    // Four length bytes, then "v1.00" at 4 to 8: this turns the list's version into v1.05. It is
    // refused before the list is changed.
    newer[8] = '5';
    EXPECT_FALSE(ReadFrom(list, newer));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(messages.messages.size(), 1u);

    std::string huge = good;
    // The count lies at bytes 9 to 12, lowest byte first, so this makes it 0x40000002, far more
    // bridges than the bytes can hold.
    huge[12] = char(0x40);
    EXPECT_FALSE(ReadFrom(list, huge));
    EXPECT_TRUE(list.empty());
    // The second bridge of a newer version: the first stays.
    std::string secondNewer = good;
    // 13 bytes of list head, 37 for the first bridge (9 + 3 * 8 + 4), then the last digit of the
    // second bridge's version.
    secondNewer[13 + 37 + 8] = '7';
    EXPECT_FALSE(ReadFrom(list, secondNewer));
    EXPECT_EQ(list.size(), 1u);
    // Cut inside the second bridge: the count no longer fits, nothing is read.
    EXPECT_FALSE(ReadFrom(list, good.substr(0, 13 + 37 + 20)));
    // The cut leaves 57 bytes after the count where two bridges need 2 * 37 = 74, so here not even
    // the intact first bridge is kept.
    EXPECT_TRUE(list.empty());
}

TEST(BridgeRecord, ValuesABridgeMayNotHoldAreLeftOutOfTheRead)
{
    // A file of two bridges as an older writer could leave it: the second's
    // place, the first's length or the list's height set to each value.
    auto file = [](double place, double length, double height) {
        RecordBytes b;
        b.str("v1.00").u32(2);
        b.str("v1.00").f64(1).f64(2).f64(length).i32(7);
        b.str("v1.00").f64(place).f64(-3).f64(5).i32(-1);
        // The lambda's deduced return type is a plain string, so the caller gets a copy and not a
        // reference into the local b.
        return b.f64(height).bytes();
    };
    // Kept and left out add up to two in each case. A bad place or length costs one bridge; a bad
    // height costs both, because they share it.
    const struct {
        const char* name;
        double place, length, height;
        size_t kept;
        int leftOut;
    } cases[] = {
        {"good", 10, 4, 2.5, 2, 0},
        {"place not a number", NAN, 4, 2.5, 1, 1},
        {"place beyond the drawing", 2e12, 4, 2.5, 1, 1},
        {"infinite length", 10, INFINITY, 2.5, 1, 1},
        {"negative length", 10, -1, 2.5, 1, 1},
        {"height not a number", 10, 4, NAN, 0, 2},
        {"height of twenty metres", 10, 4, 2e4, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBridgeList list;
        // The count is a running total over all lists, so only the difference belongs to this
        // read.
        const int before = CBridgeList::LeftOutCount();
        // The read goes on past what it leaves out: the stream is whole.
        ASSERT_TRUE(ReadFrom(list, file(c.place, c.length, c.height)));
        EXPECT_EQ(list.size(), c.kept);
        EXPECT_EQ(CBridgeList::LeftOutCount() - before, c.leftOut);
        // When no bridge is kept the file's height is not taken either, and the list stands at
        // 1.0.
        EXPECT_EQ(list.m_dHeight, c.kept ? 2.5 : 1.0);
        for (const auto& bridge : list)
            EXPECT_TRUE(bridge->IsStorable());
    }
}

TEST(BridgeList, TakesOnlyValuesItCanStoreAndWritesNoOther)
{
    CBridgeList list = SampleBridges();
    // A refused bridge gives -1 in place of its index. The first two fail on the place, the third
    // on the length, the fourth on the height.
    EXPECT_EQ(list.AddNew(CPointListPoint(NAN, 0, 1), 4, 2.5, 7), -1);
    EXPECT_EQ(list.AddNew(CPointListPoint(0, 1e13, 1), 4, 2.5, 7), -1);
    EXPECT_EQ(list.AddNew(CPointListPoint(0, 0, 1), INFINITY, 2.5, 7), -1);
    EXPECT_EQ(list.AddNew(CPointListPoint(0, 0, 1), 4, -1, 7), -1);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.m_dHeight, 2.5);
    EXPECT_FALSE(list.SetHeight(NAN));
    EXPECT_FALSE(list[0]->SetLength(2e4));
    EXPECT_EQ(list.m_dHeight, 2.5);
    EXPECT_EQ(list[0]->m_dLength, 4.0);
    // A transform that would take a bridge beyond the drawing's bound drops it.
    CBridgeList far = SampleBridges();
    // Scaling by 1e300 about the origin takes both bridges out of bounds.
    far.TransformPositions2(CPointListPoint(0, 0, 1), 1e300);
    EXPECT_TRUE(far.empty());

    // Set past the lists' guards, such values are not written to a file or a
    // disk image; in-memory copies keep what the model holds.
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        CBridgeList bad = SampleBridges();
        // Writing through pointers gets round AddNew and the setters: in turn the second bridge's
        // x, the first one's length and the list's height.
        double* values[] = {&bad[1]->m_pos.x, &bad[0]->m_dLength, &bad.m_dHeight};
        *values[which] = NAN;
        EXPECT_THROW(Written(bad), CFileException);
        EXPECT_NO_THROW(Written(bad, true));
    }
}

TEST(BridgeList, PickingAndSelection)
{
    CBridgeList list = SampleBridges();
    list.AddNew(CPointListPoint(1, 2, 1), 1.0, 1.0, 0); // same place as the first
    // Pick distance 0: the nearest however far; the first of equals wins.
    EXPECT_EQ(list.PickNearest(500, 500, 0, false, false), 1);
    // Bridges 0 and 2 are both 0.5 away and index 0 wins. With a pick distance of 0.2 the same
    // point finds nothing.
    EXPECT_EQ(list.PickNearest(1, 2.5, 0, true, false), 0);
    EXPECT_EQ(list[0]->m_bSelected, 1);
    EXPECT_EQ(list.PickNearest(1, 2.5, 0.2, true, false), -1);
    // Shift toggles.
    EXPECT_EQ(list.PickNearest(1, 2, 0.2, true, true), 0);
    // The toggle ends at 0, so the miss before it had left the bridge selected.
    EXPECT_EQ(list[0]->m_bSelected, 0);
    EXPECT_EQ(CBridgeList().PickNearest(0, 0, 0, true, false), -1);

    list[1]->m_bSelected = 1;
    // The window covers bridges 0 and 2 at (1, 2). Bridge 1 at (10, -3) is outside and stays
    // selected, which makes three: the window adds to the selection.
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
    // All start from the first sample bridge at (1, 2). The rotation turns its offset (0, 2) from
    // the centre (1, 0) into (-2, 0), which gives (-1, 0); the mirror line y = x swaps the
    // coordinates.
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
        // A tolerance is needed because the cosine of M_PI / 2 is not exactly 0 in a double.
        EXPECT_NEAR(list[0]->m_pos.x, c.x, 1e-12) << c.name;
        EXPECT_NEAR(list[0]->m_pos.y, c.y, 1e-12) << c.name;
        EXPECT_EQ(list[0]->m_bSnapped, 0) << c.name;
    }
}

TEST(BridgeList, TakesSnappedBridgesInPathOrder)
{
    CBridgeList list;
    // Added out of order, and 0.7 on piece 4 lies between values of piece 3, so ignoring the piece
    // id would show in the result.
    const double params[] = {2.5, 0.5, 1.5, 0.7};
    const int32_t pieces[] = {3, 3, 3, 4};
    for (int i = 0; i < 4; ++i) {
        list.AddNew(CPointListPoint(i, 0, 1), 1, 1, -1);
        list[size_t(i)]->m_bSnapped = 1;
        list[size_t(i)]->m_dParam = params[i];
        list[size_t(i)]->m_nPieceId = pieces[i];
    }
    list.AddNew(CPointListPoint(9, 0, 1), 1, 1, -1); // not snapped
    // The piece matches but the bridge is not snapped, so it has to be passed over.
    list[4]->m_nPieceId = 3;
    auto order = [&] {
        std::vector<double> taken;
        // Each bridge handed out is marked as used, which is what ends the loop; a second run
        // finds nothing until ClearUsed().
        while (CBridge* b = list.TakeNextOnCurve(3))
            taken.push_back(b->m_dParam);
        return taken;
    };
    EXPECT_EQ(order(), (std::vector<double>{0.5, 1.5, 2.5}));
    EXPECT_TRUE(order().empty());
    list.ClearUsed();
    EXPECT_EQ(order().size(), 3u);
    list.ClearMarks();
    // The bridge on piece 4 was never taken, yet it is no longer found: ClearMarks() resets more
    // than the used mark.
    EXPECT_EQ(list.TakeNextOnCurve(4), nullptr);
}

TEST(BridgeList, AppendFromMarksTheSourceBridges)
{
    CBridgeList source = SampleBridges();
    // Only the list's height changes here; the bridges still hold 2.5 of their own.
    source.m_dHeight = 4.0;
    CBridgeList backup;
    // The source is changed too: its bridges get the owner 17 and the list's height, and the
    // copies carry the same. The first bridge's earlier owner, 42, is replaced.
    backup.AppendFrom(source, 17);
    ASSERT_EQ(backup.size(), 2u);
    EXPECT_EQ(source[1]->m_nOwnerId, 17);
    EXPECT_EQ(source[1]->m_dHeight, 4.0);
    EXPECT_EQ(backup[0]->m_nOwnerId, 17);
    EXPECT_EQ(backup.m_dHeight, 4.0);

    CBridgeList copy;
    copy.AddNew(CPointListPoint(0, 0, 1), 1, 9, 0);
    // With true the source is added behind the bridge already there, 1 + 2 = 3; with false it
    // replaces the contents, and the height becomes the source's 4.0.
    copy.Assign(source, true);
    EXPECT_EQ(copy.size(), 3u);
    copy.Assign(source, false);
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy.m_dHeight, 4.0);
}
