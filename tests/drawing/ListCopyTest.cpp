/*
 * Copies elements and blocks between separate lists and checks what comes along with them. Append
 * and ImportBlock match layers, line types and blocks by name, because their indices in the source
 * mean nothing in the target. Small helpers build the sources, and a minimal insert payload
 * supplies a block name so that nested blocks can be followed. The other cases cover refusals by
 * layer status, the depth limit for nested blocks, and restoring by id.
 */
#include "DrawingTestSupport.h"
#include "GeometryOpsSupport.h"

#include "common/MessageRecorder.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/LineTypeTable.h"

#include <string>

namespace {

// An insert as far as copies need it: the name of its block.
class TestInsertPayload : public CElementPayload
{
public:
    explicit TestInsertPayload(std::string name) : block(std::move(name)) {}
    std::unique_ptr<CElementPayload> Clone() const override
    {
        // Gives each copied insert a payload of its own, since the element holding it owns it
        // through a unique_ptr.
        return std::make_unique<TestInsertPayload>(block);
    }
    void Write(CFile*) const override {}
    // Reports failure since nothing is ever written: inserts made here can be copied in memory but
    // not sent through a file.
    bool Read(CFile*) override { return false; }
    std::string GetBlockName() const override { return block; }
    std::string block;
};

CBlockDefinition* AddBlock(CDDKCurves& list, const std::string& name)
{
    CBlockDefinition* d = list.GetNamedItems()->AddSorted(&list, name);
    d->name = name;
    return d;
}

CElement* AddInsert(CDDKCurves& list, const std::string& block)
{
    CElement* e = list.AddNew();
    e->SetCurve(nullptr, false, ELEM_BLOCK_INSERT);
    // Comes after SetCurve has given the element its kind, so that the payload belongs to an
    // insert.
    e->SetPayload(std::make_unique<TestInsertPayload>(block));
    return e;
}

int AddLayer(CDDKCurves& list, const std::string& name)
{
    return list.GetLayerTable()->Add(CLayer(name), false);
}

TEST(ListCopy, LayersAndLineTypesAreCarriedOverByName)
{
    CDDKCurves source, target;
    for (const char* name : {"A", "B", "C", "DIMS"})
        AddLayer(source, name);
    const int dims = source.GetLayerTable()->Find("DIMS");
    const int dashed = source.GetLineTypeTable()->Add(CLineType("DASHED"));
    CElement* line = AppendLine(source, 0, 0, 1, 1);
    line->SetLayer(int16_t(dims));
    line->SetLineType(int16_t(dashed));
    // DIMS was added last, so index 200 resolves to it and both copies are expected on the same
    // target layer.
    AppendLine(source, 0, 0, 2, 2)->SetLayer(200); // beyond the table: the last layer

    ASSERT_EQ(target.Append(&source, false, nullptr, 0, false), 2);
    const int made = target.GetLayerTable()->Find("DIMS");
    ASSERT_GE(made, 0);
    EXPECT_EQ(target.GetAt(0)->GetLayer(), made);
    EXPECT_EQ(target.GetLineTypeTable()->GetName(target.GetAt(0)->GetLineType()), "DASHED");
    EXPECT_EQ(target.GetAt(1)->GetLayer(), made);
    const int layers = target.GetLayerTable()->GetCount();
    // A second append finds DIMS by name and reuses it. Adding layers without looking would raise
    // the count here.
    ASSERT_EQ(target.Append(&source, false, nullptr, 0, false), 2);
    EXPECT_EQ(target.GetLayerTable()->GetCount(), layers);
    EXPECT_EQ(target.GetAt(2)->GetLayer(), made);

    // With a canvas every copy goes on the target's current layer.
    CDDKCurves onCanvas;
    AddLayer(onCanvas, "HERE");
    onCanvas.GetLayerTable()->SetCurrent(onCanvas.GetLayerTable()->Find("HERE"));
    CDrawCanvas canvas;
    // The source layers are ignored in this mode, so both DIMS elements land on HERE, which has to
    // be made current before the append.
    ASSERT_EQ(onCanvas.Append(&source, false, &canvas, 0, false), 2);
    for (CElement* e : onCanvas)
        EXPECT_EQ(e->GetLayer(), onCanvas.GetLayerTable()->Find("HERE"));
}

TEST(ListCopy, LayersClosedToAddingAreRefusedAndReportedOnce)
{
    MessageRecorder messages;
    CDDKCurves source, target;
    const int closed = AddLayer(source, "CLOSED");
    // Closes the layer to new elements in the source. The status there is enough for a refusal;
    // the target has no such layer yet.
    source.GetLayerTable()->GetAt(closed)->SetAdd(0);
    AppendLine(source, 0, 0, 1, 1)->SetSelected(true, 0);
    CElement* refused = AppendLine(source, 0, 0, 1, 2);
    refused->SetLayer(int16_t(closed));
    refused->SetSelected(true, 0);
    AppendLine(source, 0, 0, 1, 3); // not selected

    EXPECT_EQ(target.Append(&source, true, nullptr, 0, true), 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    // The total of 2 counts the selected elements only. The third line is not selected, so it is
    // neither copied nor reported.
    EXPECT_EQ(messages.messages[0].text, "1 objects of 2 not copied cause Layer status");
}

TEST(ListCopy, BlocksImportByNameToTheirDepth)
{
    CDDKCurves source, target;
    // An existing definition in the target is left as it is.
    CBlockDefinition* mine = AddBlock(target, "PART");
    AppendLine(*mine->content, 0, 0, 1, 1);
    CBlockDefinition* theirs = AddBlock(source, "PART");
    AppendLine(*theirs->content, 0, 0, 5, 5);
    AppendLine(*theirs->content, 0, 0, 6, 6);
    // Finding the name already taken counts as success. The target keeps its one line and does not
    // receive the two of the source.
    EXPECT_TRUE(target.ImportBlock(*theirs, 0));
    EXPECT_EQ(target.GetNamedItems()->Find("PART")->content->GetCount(), 1);

    // A chain of 52 nested definitions stops at the 51st level.
    CDDKCurves deep, into;
    // Each definition holds an insert of the next, B0 to B51. The last one gets none, so the chain
    // ends without a missing block.
    for (int i = 0; i < 52; ++i) {
        CBlockDefinition* d = AddBlock(deep, "B" + std::to_string(i));
        if (i + 1 < 52)
            AddInsert(*d->content, "B" + std::to_string(i + 1));
    }
    // B0 is level 1, so B50 is level 51 and still arrives, while B51 would be level 52. The result
    // is false, yet the definitions already imported stay in the target.
    EXPECT_FALSE(into.ImportBlock(*deep.GetNamedItems()->Find("B0"), 0));
    EXPECT_TRUE(into.GetNamedItems()->Find("B50"));
    EXPECT_FALSE(into.GetNamedItems()->Find("B51"));

    // An insert whose nested block is missing is dropped from the copy.
    CDDKCurves broken, imported;
    CBlockDefinition* outer = AddBlock(broken, "OUTER");
    AddInsert(*outer->content, "MISSING");
    AppendLine(*outer->content, 0, 0, 1, 0);
    // A missing nested block does not fail the import. Only the insert pointing to it goes, and
    // the line beside it is kept.
    EXPECT_TRUE(imported.ImportBlock(*outer, 0));
    ASSERT_EQ(imported.GetNamedItems()->Find("OUTER")->content->GetCount(), 1);
    EXPECT_EQ(imported.GetNamedItems()->Find("OUTER")->content->GetAt(0)->GetKind(), ELEM_LINE);

    // Appending an insert brings its block along.
    CDDKCurves withInsert, pasted;
    CBlockDefinition* part = AddBlock(withInsert, "BOLT");
    AppendLine(*part->content, 0, 0, 3, 0);
    AddInsert(withInsert, "BOLT");
    // The returned count covers the insert alone; the definition it needs is not counted.
    EXPECT_EQ(pasted.Append(&withInsert, false, nullptr, 0, false), 1);
    EXPECT_TRUE(pasted.GetNamedItems()->Find("BOLT"));
}

TEST(ListCopy, RestoreKeepsOldIdsAndCopyTakesUnits)
{
    CDDKCurves source, target;
    AppendLine(source, 0, 0, 1, 0);
    CElement* kept = AppendLine(source, 0, 0, 2, 0);
    AppendLine(source, 0, 0, 3, 0);
    // The id given twice is restored once, and 999, which the source does not have, is passed over
    // without an element.
    target.RestoreFromList(&source, {kept->GetId(), kept->GetId(), 999});
    ASSERT_EQ(target.GetCount(), 1);
    EXPECT_EQ(target.GetAt(0)->GetId(), kept->GetId());
    // The last id must not fall below a restored one, or a later new element could receive an id
    // already in use.
    EXPECT_GE(target.GetLastId(), kept->GetId());

    source.SetUnits("inch", "in", 25.4);
    CDDKCurves copy;
    copy.Copy(&source);
    EXPECT_EQ(copy.GetCount(), 3);
    // Copy takes over the units as well as the elements.
    EXPECT_EQ(copy.unitAbbreviation, "in");
    EXPECT_EQ(copy.unitFactor, 25.4);
}

} // namespace
