/*
 * Checks the element list: who owns elements and tables, lookup by id, erasing with undo, extents,
 * selection filtering and removal while another thread walks the list. It then checks the sorted
 * table of block definitions that a list carries. Erase marks link many of the tests: a positive
 * mark means erased by that step, a negative one means restored by undo and live, and zero means
 * no erase is recorded. Most tests build a small list, change it and read the state back through
 * the same public calls.
 */
#include "DrawingTestSupport.h"
#include "common/MessageRecorder.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"

#include "drawing/list/LayerTable.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/styles/TextStyleTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The element belongs to the list, so the returned pointer is good only while the element stays in
// it. SetCurve puts the same curve back with the kind ELEM_LINE.
CElement* AddLine(CDDKCurves& list, double x1, double y1, double x2, double y2)
{
    CElement* e = list.AddNew();
    e->SetLine(x1, y1, x2, y2);
    e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
    return e;
}

// A list built without arguments makes its own tables, one built from another list shares that
// list's tables, and one built from a number has no layer table and serves to hold references.
TEST(EntityList, ThreeFormsOwnWhatTheyShould)
{
    CDDKCurves owner;
    EXPECT_EQ(owner.unitName, "millimeter");
    ASSERT_NE(owner.GetLayerTable(), nullptr);
    EXPECT_NE(owner.GetTextStyleTable()->Find("Standard"), nullptr);

    {
        CDDKCurves sharing(&owner);
        EXPECT_EQ(sharing.GetLayerTable(), owner.GetLayerTable());
        AddLine(sharing, 0, 0, 1, 1);
        sharing.RemoveAll(); // borrowed tables stay untouched
        EXPECT_NE(owner.GetTextStyleTable()->Find("Standard"), nullptr);
    }
    EXPECT_EQ(owner.GetLayerTable()->GetCount(), 1);

    CElement* held = AddLine(owner, 0, 0, 2, 2);
    {
        CDDKCurves references(2);
        EXPECT_EQ(references.GetLayerTable(), nullptr);
        // The result is the index of the new entry. The same element may be entered more than
        // once, but -1 reports a refusal, so the result has to be checked before it is used as an
        // index.
        EXPECT_EQ(references.AddReference(held, false), 0);
        EXPECT_EQ(references.AddReference(held, false), 1);
        EXPECT_EQ(references.AddReference(held, true), 2);
        EXPECT_EQ(references.AddReference(held, false), -1);
        EXPECT_NE(references.GetAt(2), held); // a copy held in the private list
    }
    // The reference list did not delete the element it borrowed.
    EXPECT_EQ(owner.FindById(held->GetId()), held);
    // Reading through held after the reference list is gone shows that the element itself is still
    // alive, not just its entry in the owner.
    double x, y;
    EXPECT_TRUE(held->GetEndPoint(1, &x, &y));
}

TEST(EntityList, OwningRemoveAllLeavesLayerZeroCurrent)
{
    CDDKCurves list;
    // Layer "A" becomes current at index 1 and layer 0 is deleted. RemoveAll therefore has to
    // bring back layer "0" and also reset the current index, which would otherwise point past the
    // single layer left.
    list.GetLayerTable()->Add(CLayer("A"), false);
    list.GetLayerTable()->SetCurrent(1);
    list.GetLayerTable()->Delete(0);
    AddLine(list, 0, 0, 1, 1);
    list.RemoveAll();
    EXPECT_EQ(list.GetLastId(), 0);
    ASSERT_EQ(list.GetLayerTable()->GetCount(), 1);
    EXPECT_EQ(list.GetLayerTable()->GetCurrent()->name, "0");
    // Unlike a new list, an emptied one has no "Standard" text style, so code that runs after
    // RemoveAll can't count on finding it.
    EXPECT_EQ(list.GetTextStyleTable()->size(), 0u);
    // The next element goes on a live layer.
    EXPECT_TRUE(list.GetLayerTable()->IsUsed(list.AddNew()->GetLayer()));
}

TEST(EntityList, IdsAndLookup)
{
    CDDKCurves list;
    // Starts as true so that a lookup that forgets to write the flag is noticed.
    bool found = true;
    EXPECT_EQ(list.FindIndexById(5, &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(list.FindById(1), nullptr);
    list.ResetLastId();
    EXPECT_EQ(list.GetLastId(), 0);

    for (int i = 0; i < 7; ++i)
        AddLine(list, i, 0, i, 1);
    EXPECT_EQ(list.GetAt(6)->GetId(), 7);
    // Insertion indexes for missing ids, and every present id by bisection.
    list.RemoveById(4);
    // The ids are now 1, 2, 3, 5, 6, 7. For a missing id the result is where it would be inserted:
    // 4 belongs at index 3, and 100 after all six. Only the flag tells such an index from a hit.
    EXPECT_EQ(list.FindIndexById(4, &found), 3);
    EXPECT_FALSE(found);
    EXPECT_EQ(list.FindIndexById(100, &found), 6);
    for (int i = 0; i < list.GetCount(); ++i) {
        EXPECT_EQ(list.FindIndexById(list.GetAt(i)->GetId(), &found), i);
        EXPECT_TRUE(found);
    }
    // Out of order: the linear fallback still finds everything.
    CElement* first = list.InsertNewFirst();
    // Ids follow creation, not position. The order is now 8, 1, 2, 3, 5, 6, 7, which bisection
    // can't search.
    EXPECT_EQ(first->GetId(), 8);
    for (CElement* e : list)
        EXPECT_EQ(list.FindById(e->GetId()), e);
    first->EditExtras().linkKey = 77;
    EXPECT_EQ(list.FindByLinkKey(77), first);
    list.RenumberIds();
    EXPECT_EQ(list.GetAt(3)->GetId(), 3);
}

TEST(EntityList, AddCopyPutsTheCopyOnALiveLayer)
{
    CDDKCurves list;
    list.GetLayerTable()->Add(CLayer("A"), false);
    list.GetLayerTable()->Add(CLayer("B"), false);
    CElement source(99);
    source.SetCircle(0, 0, 1);
    struct Case {
        int code;
        int16_t sourceLayer;
        int16_t expected;
    };
    // The list has layers 0 to 2 and layer 1 is current. With -999 the copy keeps the source's
    // layer, so 2 stays 2, but -1 is no layer and becomes 0. With -998 it lands on 1 although the
    // source is on 2. Code 57 matches none of the three layers, and the copy ends on 0.
    for (Case c : {Case{57, 0, 0}, Case{-999, -1, 0}, Case{-999, 2, 2}, Case{-998, 2, 1}, Case{1, 2, 1}}) {
        list.GetLayerTable()->SetCurrent(1);
        source.SetLayer(c.sourceLayer);
        int index = list.AddCopy(source, c.code);
        EXPECT_EQ(list.GetAt(index)->GetLayer(), c.expected) << c.code;
        EXPECT_EQ(list.GetAt(index)->GetId(), list.GetLastId());
        EXPECT_EQ(list.GetAt(index)->GetKind(), ELEM_CIRCLE);
    }
}

TEST(EntityList, EraseMarkingUndoRedoAndPurge)
{
    CDDKCurves list;
    for (int i = 0; i < 3; ++i)
        AddLine(list, 0, i, 10, i);
    list.GetAt(1)->SetSelected(true, 0);
    CIdList reErased;
    // Erasing only marks the element and drops its selection; it stays in the list at the same
    // index, so undo can bring it back.
    EXPECT_EQ(list.EraseSelected(5, &reErased, false), 1);
    EXPECT_EQ(list.GetAt(1)->GetEraseMark(), 5);
    EXPECT_FALSE(list.GetAt(1)->IsSelected());
    EXPECT_EQ(list.CountValid(), 2);

    // UndoErase looks for the mark it is given and flips its sign. Passing 5 undoes the step, and
    // passing -5 redoes it.
    EXPECT_EQ(list.UndoErase(5, nullptr), 1); // undo: live again
    EXPECT_EQ(list.GetAt(1)->GetEraseMark(), -5);
    EXPECT_EQ(list.CountValid(), 3);
    EXPECT_EQ(list.UndoErase(-5, nullptr), 1); // redo
    EXPECT_EQ(list.GetAt(1)->GetEraseMark(), 5);

    // Erasing an element restored by undo reports its id.
    list.UndoErase(5, nullptr);
    list.EraseAt(1, 6, &reErased);
    // The element had the mark -5, and erasing it in step 6 turns that back to 5 instead of
    // storing 6. The id in reErased is then the only record here of step 6. The earlier erase of
    // an unmarked element added no id.
    ASSERT_EQ(reErased.size(), 1u);
    EXPECT_EQ(reErased.front(), 2);
    EXPECT_EQ(list.GetAt(1)->GetEraseMark(), 5);

    // A negative mark counts as live, so the purge deletes only the element marked 5 and clears
    // this one to 0. After that neither step can be undone.
    list.GetAt(0)->SetEraseMark(-3);
    EXPECT_EQ(list.PurgeErased(), 1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0)->GetEraseMark(), 0);
}

TEST(EntityList, ExtentsSkipErasedElements)
{
    CDDKCurves list;
    EXPECT_TRUE(list.GetExtents(false).IsNull());
    AddLine(list, -1, -2, 3, 4);
    CElement* far = AddLine(list, 100, 100, 200, 200);
    // Without the mark, this line would push the right edge to 200 instead of the circle's 5 + 1 =
    // 6.
    far->SetEraseMark(1);
    CElement* circle = list.AddNew();
    circle->SetCircle(5, 5, 1);
    CDoubleRect r = list.GetExtents(false);
    EXPECT_DOUBLE_EQ(r.left, -1);
    EXPECT_DOUBLE_EQ(r.bottom, -2);
    EXPECT_NEAR(r.right, 6, 1e-9);
    EXPECT_NEAR(r.top, 6, 1e-9);
    circle->SetSelected(true, 0);
    // With true only selected elements count, which leaves the circle and a left edge of 5 - 1 =
    // 4.
    list.RecalcExtents(true);
    EXPECT_NEAR(list.extents.left, 4, 1e-9);
    // The extra area is joined to the box of the elements, so the left edge moves from -1 to -50.
    list.extraArea = CDoubleRect(-50, 50, -40, 40);
    list.RecalcExtents(false);
    EXPECT_DOUBLE_EQ(list.extents.left, -50);
}

TEST(EntityList, SelectionFilterDropsHiddenLayersAndMaskedKinds)
{
    CDDKCurves list;
    CLayer hidden("Hidden");
    hidden.On = 0;
    list.GetLayerTable()->Add(hidden, false);
    CElement* onHidden = AddLine(list, 0, 0, 1, 0);
    onHidden->SetLayer(1);
    CElement* line = AddLine(list, 0, 1, 1, 1);
    CElement* circle = list.AddNew();
    circle->SetCircle(0, 0, 1);
    CElement* badLayer = AddLine(list, 0, 2, 1, 2);
    // As a signed 16-bit number this is negative and names no layer; the filter has to drop the
    // element instead of using the value as an index.
    badLayer->SetLayer(int16_t(0x8001));
    for (CElement* e : list)
        e->SetSelected(true, 0);
    list.kindMask = int32_t(KindMaskBits(ELEM_LINE));
    // The result tells whether any selection was dropped, so a second run with nothing left to
    // drop returns false.
    EXPECT_TRUE(list.ApplySelectionFilter());
    EXPECT_FALSE(onHidden->IsSelected());
    EXPECT_TRUE(line->IsSelected());
    EXPECT_FALSE(circle->IsSelected());
    EXPECT_FALSE(badLayer->IsSelected());
    EXPECT_FALSE(list.ApplySelectionFilter());
    EXPECT_EQ(list.CountSelected(), 1);
}

TEST(EntityList, UnitsAndLayerCodes)
{
    CDDKCurves list;
    // The factor is compared with a tolerance: 1e-8 away from 25.4 still counts as inches, 1e-4
    // away does not.
    list.SetUnits("inch", "in", 25.40000001);
    EXPECT_TRUE(list.IsInches());
    list.unitFactor = 25.4001;
    EXPECT_FALSE(list.IsInches());
    EXPECT_EQ(list.GetLayerName(int16_t(0x8000)), "");
    EXPECT_EQ(list.GetLayerName(0), "0");
    EXPECT_EQ(list.GetLayerByCode(5), nullptr);
}

TEST(EntityList, RemovalWaitsForARunningBodyWrite)
{
    CDDKCurves list;
    for (int i = 0; i < 2000; ++i)
        AddLine(list, i, 0, i, 1);
    std::atomic<bool> writing{false};
    std::atomic<bool> removed{false};
    std::string written;
    std::thread writer([&] {
        CDDKCurves::BusyScope walk(list);
        // Set only once the scope is held, so the main thread can't start its removal too early.
        writing = true;
        // While the scope holds, a removal on another thread must not run.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // removed is set after RemoveAll returns, so false alone would not rule out a removal half
        // done; the count checked next does.
        EXPECT_FALSE(removed.load());
        EXPECT_EQ(list.GetCount(), 2000);
    });
    while (!writing)
        std::this_thread::yield();
    list.RemoveAll();
    removed = true;
    writer.join();
    EXPECT_EQ(list.GetCount(), 0);

    // A real body write on another thread against removals on this one:
    // every record the writer walked is whole.
    for (int i = 0; i < 20000; ++i)
        AddLine(list, i, 0, i, 1);
    std::atomic<bool> done{false};
    std::thread bodyWriter([&] {
        written = BodyBytes(list, 1);
        done = true;
    });
    // The write may finish before this thread ever sees the list busy, so done has to end the wait
    // as well.
    while (!list.IsBusy() && !done)
        std::this_thread::yield();
    // Whether this call waits for the writer or comes after it, the bytes must hold all 20000
    // lines.
    list.RemoveLast();
    // The string is not atomic; joining the writer first makes it valid to read here.
    bodyWriter.join();
    CDDKCurves back;
    CMioMemFile file{std::string_view(written)};
    file.m_bDiskImage = 1;
    ASSERT_TRUE(back.Read(&file, false, true, false, 0));
    EXPECT_EQ(back.GetCount(), 20000);
}

TEST(BlockTable, SortedCaseInsensitiveSearch)
{
    CDDKCurves list;
    CNamedItemArray* blocks = list.GetNamedItems();
    bool found = true;
    EXPECT_EQ(blocks->Search("x", &found), 0);
    // The name stored is the one used to find the place. A different one would break the order
    // that Search depends on.
    for (const char* name : {"Mike", "alpha", "Zulu", "charlie"})
        blocks->AddSorted(&list, name)->name = name;
    // Differs from "alpha" only in case, so it counts as a duplicate and yields null.
    EXPECT_EQ(blocks->AddSorted(&list, "ALPHA"), nullptr);
    const char* expected[] = {"alpha", "charlie", "Mike", "Zulu"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(blocks->at(size_t(i))->name, expected[i]);
    // A missing name gives its insertion index: "bravo" goes between "alpha" and "charlie", and
    // "zz" after "Zulu".
    EXPECT_EQ(blocks->Search("bravo", &found), 1);
    EXPECT_FALSE(found);
    EXPECT_EQ(blocks->Search("zz", &found), 4);
    EXPECT_EQ(blocks->Find("MIKE"), blocks->at(2).get());
}

TEST(BlockTable, UndoEraseOfDefinitions)
{
    CDDKCurves list;
    CNamedItemArray* blocks = list.GetNamedItems();
    blocks->AddSorted(&list, "a")->name = "a";
    blocks->AddSorted(&list, "b")->name = "b";
    blocks->Find("a")->eraseMark = 4;
    blocks->Find("b")->eraseMark = -2;
    // "a" is found by its mark and "b" by its name, because the mark of "b" belongs to another
    // step. Both are counted, though "b" is already live and keeps -2.
    EXPECT_EQ(blocks->UndoErase(4, {"b"}), 2);
    EXPECT_EQ(blocks->Find("a")->eraseMark, -4);
    EXPECT_EQ(blocks->Find("b")->eraseMark, -2);
    // A negative step means redo, so both definitions become erased again, each under its own
    // number.
    EXPECT_EQ(blocks->UndoErase(int16_t(-4), {"b"}), 2);
    EXPECT_EQ(blocks->Find("a")->eraseMark, 4);
    EXPECT_EQ(blocks->Find("b")->eraseMark, 2); // bit 0x8000 of -4 is set
}

} // namespace

namespace {

TEST(BlockTable, CopyAndNewerVersions)
{
    CDDKCurves list;
    CBlockDefinition* source = list.GetNamedItems()->AddSorted(&list, "Src");
    source->name = "Src";
    source->eraseMark = -2;
    source->text4 = "t4";
    AddLine(*source->content, 0, 0, 1, 1);
    CBlockDefinition copy(&list);
    copy.CopyFrom(*source);
    EXPECT_EQ(copy.name, "Src");
    EXPECT_EQ(copy.eraseMark, -2);
    EXPECT_EQ(copy.text4, "t4");
    ASSERT_EQ(copy.content->GetCount(), 1);
    // The content is copied element by element, not shared, so changing the copy leaves the source
    // alone.
    EXPECT_NE(copy.content->GetAt(0), source->content->GetAt(0));

    // A definition of a newer version is refused; those before it stay.
    CMioMemFile file;
    WriteLengthPrefixedString(&file, "v1.00");
    // The count promises two definitions, but "v1.01" stands where the second begins.
    WriteInt32LE(&file, 2);
    source->Write(&file);
    WriteLengthPrefixedString(&file, "v1.01");
    // Filler, so that the refusal comes from the version and not from the end of the file.
    file.Write(std::string(200, '\0').data(), 200);
    file.SeekToBegin();
    MessageRecorder messages;
    CNamedItemArray table;
    EXPECT_FALSE(table.Read(&file, &list));
    // A false result does not mean an empty table: the first entry is complete, while the second
    // was never filled from the file.
    EXPECT_EQ(table.GetCount(), 2); // the refused one was created before it was read
    EXPECT_EQ(table.at(0)->name, "Src");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("invalid format version"), std::string::npos);
}

} // namespace
