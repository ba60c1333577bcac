/*
 * Checks sorted sets of integers and strings, helpers for arrays of pointers, and an array of
 * 32-bit numbers kept in a settings file. The sorted sets are built with InsertUnique, which
 * returns the index of the new element or -1 for a duplicate, and searched with Find, which
 * returns a position and sets a flag for a match. Destructor calls logged by a small helper type
 * show what the pointer arrays delete. The stored array is checked both as bytes in the file and
 * as values loaded back.
 */
#include "core/PtrArray.h"
#include "core/SettingsFile.h"
#include "core/SortedPtrArray.h"
#include "core/SortedStringArray.h"
#include "core/StoredDWordArray.h"

#include "common/TempDir.h"

#include "common/MessageRecorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>

TEST(SortedPtrArray, KeepsIdsInSignedOrderWithoutOverflow)
{
    // A difference of these would overflow 32 bits; the order must still hold.
    CSortedPtrArray ids;
    EXPECT_EQ(ids.InsertUnique(INT_MAX), 0);
    // INT_MIN has to go in front of INT_MAX. INT_MIN - INT_MAX wraps to 1 in 32 bits, which would
    // place it behind.
    EXPECT_EQ(ids.InsertUnique(INT_MIN), 0);
    EXPECT_EQ(ids.InsertUnique(0), 1);
    EXPECT_EQ(ids.InsertUnique(-1), 1);
    EXPECT_EQ(ids.InsertUnique(0), -1);
    EXPECT_EQ(ids.Values(), (std::vector<std::intptr_t>{INT_MIN, -1, 0, INT_MAX}));

    // Starts as true so that the next check proves a miss writes the flag too.
    bool found = true;
    // A missing value gives the index where it would be inserted: 5 falls between 0 at index 2 and
    // INT_MAX at index 3. The hit below returns the same 3, so only the flag tells them apart.
    EXPECT_EQ(ids.Find(5, found), 3);
    EXPECT_FALSE(found);
    EXPECT_EQ(ids.Find(INT_MAX, found), 3);
    EXPECT_TRUE(found);
    EXPECT_EQ(CSortedPtrArray().Find(7, found), 0);
    EXPECT_FALSE(found);
}

TEST(SortedPtrArray, PointersFarApartStayASet)
{
    // Addresses more than 2^31 apart, as on any 64-bit heap and stack.
    std::vector<std::uintptr_t> raw = {0x7ffd00001000,   0x10,       0x7ffd00001000,
                                       0x5555'0000'0000, 0x80000010, 0x10};
    std::vector<std::intptr_t> values(raw.begin(), raw.end());
    CSortedPtrArray set;
    set.Assign(values);
    // Six addresses, of which 0x7ffd00001000 and 0x10 come twice, leave four.
    ASSERT_EQ(set.GetSize(), 4);
    for (std::uintptr_t address : raw) {
        bool found = false;
        set.Find(reinterpret_cast<const void*>(address), found);
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(set.InsertUnique(reinterpret_cast<const void*>(raw[0])), -1);

    // The same result as inserting one by one, whatever the source order.
    std::mt19937 random(7);
    // The generator gives 0 to 2^32 - 1, so taking off 2^30 mixes negative values with some above
    // INT_MAX. The fixed seed makes each run the same.
    std::vector<std::intptr_t> many;
    for (int i = 0; i < 500; ++i)
        many.push_back(static_cast<std::intptr_t>(random()) - (1 << 30));
    CSortedPtrArray byInsert, byAssign;
    for (std::intptr_t v : many)
        byInsert.InsertUnique(v);
    byAssign.Assign(many);
    EXPECT_EQ(byInsert.Values(), byAssign.Values());
    EXPECT_EQ(byAssign.GetSize(), static_cast<int>(std::set<std::intptr_t>(many.begin(), many.end()).size()));
}

TEST(SortedStringArray, OrdersWithOrWithoutCase)
{
    CSortedStringArray noCase(true);
    EXPECT_EQ(noCase.InsertUnique("Alpha"), 0);
    EXPECT_EQ(noCase.InsertUnique("ALPHA"), -1);
    EXPECT_EQ(noCase.InsertUnique("beta"), 1);
    EXPECT_EQ(noCase.InsertUnique("_x"), 0); // '_' sorts before letters folded to lower case
    EXPECT_TRUE(noCase.Contains("BETA"));

    CSortedStringArray exact(false);
    exact.InsertUnique("Alpha");
    // Upper case sorts first by byte value, 'L' being 0x4C and 'l' 0x6C, so this lands in front of
    // "Alpha".
    EXPECT_EQ(exact.InsertUnique("ALPHA"), 0);
    EXPECT_EQ(exact.InsertUnique("\xC3\xA9t\xC3\xA9"), 2); // bytes compare unsigned: after ASCII
    bool found = true;
    EXPECT_EQ(exact.Find("zz", found), 2);
    EXPECT_FALSE(found);

    // The stored spelling is "Alpha"; removal folds case just as insertion does.
    EXPECT_TRUE(noCase.Remove("alpha"));
    EXPECT_FALSE(noCase.Remove("alpha"));
    EXPECT_EQ(noCase.Strings(), (std::vector<std::string>{"_x", "beta"}));
}

namespace {

// Writes its id to a shared log when destroyed, so a test can see which objects were deleted and
// in what order. The log is held by reference and must outlive every object.
struct Counted {
    explicit Counted(std::vector<int>& log, int id) : m_log(log), m_id(id) {}
    virtual ~Counted() { m_log.push_back(m_id); }
    std::vector<int>& m_log;
    int m_id;
};

} // namespace

TEST(PtrArray, AccessAndDestroyElements)
{
    std::vector<int> deleted;
    std::vector<Counted*> raw = {new Counted(deleted, 1), nullptr, new Counted(deleted, 3)};
    EXPECT_EQ(PtrArrayGetAt(raw, 2)->m_id, 3);
    // An index just outside either end, -1 or 3 for three elements, gives null instead of an
    // access out of range.
    EXPECT_EQ(PtrArrayGetAtOrNull(raw, -1), nullptr);
    EXPECT_EQ(PtrArrayGetAtOrNull(raw, 3), nullptr);
    EXPECT_EQ(PtrArrayGetAtOrNull(raw, 0), raw[0]);
    EXPECT_EQ(PtrArrayLastOrNull(raw), raw[2]);
    EXPECT_TRUE(PtrArrayContains(raw, raw[2]));

    std::vector<Counted*> copy;
    PtrArrayAssign(copy, raw);
    // The pointers themselves are equal: both arrays now share the elements, so only one of them
    // may destroy them.
    EXPECT_EQ(copy, raw);
    PtrArrayAssign(copy, copy); // a self-assignment keeps the elements
    EXPECT_EQ(copy, raw);

    PtrArrayDestroyElementsChecked(raw); // skips the null slot
    EXPECT_TRUE(raw.empty());
    EXPECT_EQ(deleted, (std::vector<int>{1, 3}));

    deleted.clear();
    {
        // The inner scope ends the array's life, and with it the elements', before the log is
        // read.
        COwningPtrArray<Counted> owning;
        EXPECT_EQ(PtrArrayLastOrNull(owning), nullptr);
        for (int id : {5, 6, 7})
            owning.push_back(std::make_unique<Counted>(deleted, id));
        EXPECT_EQ(PtrArrayLastOrNull(owning)->m_id, 7);
        EXPECT_FALSE(PtrArrayContains(owning, static_cast<const Counted*>(nullptr)));
    }
    EXPECT_EQ(deleted, (std::vector<int>{5, 6, 7})); // in index order
}

TEST(StoredDWordArray, SavesAndLoadsNumberedKeys)
{
    TempDir dir;
    CSettingsFile settings(dir.file("s.ini"), 0);
    CStoredDWordArray array;
    array.assign({7, 0xFFFFFFFFu, 9});
    array.Save(settings, "Spars", "Pos");
    EXPECT_EQ(ReadAll(dir.file("s.ini")),
              "[Spars]\r\nPos_NumItems=3\r\nPos_#0=7\r\nPos_#1=-1\r\nPos_#2=9\r\n");

    CStoredDWordArray loaded;
    loaded.Load(settings, "Spars", "Pos");
    // 0xFFFFFFFF went into the file as -1 and must come back with the same 32 bits.
    EXPECT_EQ(loaded, array);

    // A shorter array leaves none of the old keys behind.
    array.assign({4});
    array.Save(settings, "Spars", "Pos");
    EXPECT_EQ(ReadAll(dir.file("s.ini")), "[Spars]\r\nPos_NumItems=1\r\nPos_#0=4\r\n");
    loaded.Load(settings, "Spars", "Pos");
    EXPECT_EQ(loaded, (std::vector<std::uint32_t>{4}));

    // The array still holds 4 from the load before, so an empty result shows that old contents are
    // dropped when no keys exist.
    loaded.Load(settings, "Spars", "Missing");
    EXPECT_TRUE(loaded.empty());

    // A damaged count cannot conjure items the file does not hold.
    settings.WriteInt("Spars", "Pos_NumItems", 2000000000);
    MessageRecorder messages;
    loaded.Load(settings, "Spars", "Pos");
    EXPECT_EQ(loaded, (std::vector<std::uint32_t>{4}));
    EXPECT_EQ(messages.messages.size(), 1u);
}
