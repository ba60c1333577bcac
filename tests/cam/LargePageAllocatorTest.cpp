// Room for the guard's large arrays: moved there with their elements, given
// back for the next array of its size, and left to the heap when small; the
// guard's feeds judged alike before and after they move there.
#include "cam/post/allocator/LargePageAllocator.h"
#include "cam/post/guard/MaterialGuard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

namespace {

TEST(LargePageAllocator, MovesElementsAndKeepsRoomForTheNextArray)
{
    LargeArray<uint64_t> array(1000);
    std::iota(array.begin(), array.end(), uint64_t(7));
    // Small: stays in the heap.
    LargeRoom(array, 2000);
    EXPECT_FALSE(array.get_allocator().Large());
    EXPECT_GE(array.capacity(), 2000u);

    const size_t n = large_pages::kLeast; // eight times kLeast bytes
    LargeRoom(array, n);
    ASSERT_TRUE(array.get_allocator().Large());
    ASSERT_EQ(array.size(), 1000u);
    for (size_t i = 0; i < array.size(); ++i)
        ASSERT_EQ(array[i], i + 7);
    array.resize(n, 1);
    EXPECT_EQ(array.capacity(), n);
    const uint64_t* room = array.data();

    // Swapped out for an empty array, the room goes back and is the next one's.
    LargeArray<uint64_t>().swap(array);
    EXPECT_FALSE(array.get_allocator().Large());
    LargeArray<uint64_t> next;
    LargeRoom(next, n);
    EXPECT_EQ(next.data(), room);
    // Asked again while it is taken: other room.
    LargeArray<uint64_t> other;
    LargeRoom(other, n);
    EXPECT_NE(other.data(), room);
}

// Past a quarter of the budget the feeds move to large room: every groove
// still passes its tool's rapid, and ground beside it does not.
TEST(LargePageAllocator, GuardFeedsJudgedAliveAcrossTheMove)
{
    CMaterialGuard guard;
    guard.Clear(0.01);
    guard.SetStockTop(0);
    guard.SetBody(CCutterBody::Flat(0.5));
    const int rows = 200, pieces = 120; // 24,000 feeds, past a quarter of the budget
    for (int row = 0; row < rows; ++row)
        for (int k = 0; k < pieces; ++k)
            guard.FeedLine(k, 3.0 * row, k + 1, 3.0 * row, -1);
    ASSERT_EQ(guard.FeedCount(), size_t(rows * pieces));
    for (int row = 0; row < rows; row += 7) {
        EXPECT_TRUE(guard.RapidLine(0.5, 3.0 * row, pieces - 0.5, 3.0 * row, -0.9)) << "row " << row;
        EXPECT_FALSE(guard.RapidDown(10, 3.0 * row + 1.5, -0.9)) << "row " << row;
    }
}

} // namespace
