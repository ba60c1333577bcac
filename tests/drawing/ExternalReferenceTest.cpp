/*
 * Checks elements that show another drawing file: finding and loading the file, placing its
 * entities, keeping its layers, and refusing to load. The tests write real drawings into a
 * temporary directory, add a reference that only names a file, then load it directly or by opening
 * the host drawing. Messages to the user are caught by a MessageRecorder, which must exist before
 * the load that raises them. A reference that fails to load stays in its list with loaded at 0.
 */
#include "DrawingTestSupport.h"

#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/Transform2D.h"
#include "drawing/element/ExternalReference.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/LayerTable.h"

#include <gtest/gtest.h>

namespace {

// Only records the file name and path mode and loads nothing, so the named file need not exist
// yet. The element belongs to the list.
CElement* AddReference(CDDKCurves& list, const std::string& file, int16_t mode)
{
    CElement* e = list.AddNew();
    auto data = std::make_unique<CXrefData>();
    data->fileName = file;
    data->pathMode = mode;
    e->SetCurve(nullptr, false, ELEM_XREF);
    e->SetPayload(std::move(data));
    return e;
}

TEST(ExternalReference, LoadsPlacesAndFramesTheReferencedDrawing)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "parts");
    {
        // This drawing lives only in the block: it is closed before the reference reads its file.
        CCadDrawing part;
        part.Attach(std::string(), nullptr);
        AppendLine(*part.GetCurves(), 0, 0, 10, 5);
        part.GetCurves()->GetLayerTable()->Add(CLayer("Walls"), false);
        ASSERT_TRUE(part.SaveFile(dir.file("parts/a.mk1"), false));
    }
    CDDKCurves host;
    CElement* ref = AddReference(host, "parts\\a.mk1", 1);
    CXrefData* data = ref->GetXrefData();
    // Set before loading, because the placement is applied to the entities as they come in: the
    // end point (10, 5) arrives as (20, 10).
    data->scale = 2;
    // The host's own path serves to resolve the relative name. No h.mk1 is ever written; only its
    // directory counts, and the backslash in the stored name is accepted as a separator.
    ref->LoadXref(dir.file("h.mk1"));
    EXPECT_EQ(data->loaded, 1);
    EXPECT_EQ(data->resolvedPath, dir.file("parts/a.mk1"));
    ASSERT_EQ(ref->GetXrefEntities()->GetCount(), 1);
    double x, y;
    ref->GetXrefEntities()->GetAt(0)->GetEndPoint(1, &x, &y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 10);
    CDoubleRect box;
    ref->GetBoundingRect(box);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.top, 10);
    // The host keeps a copy of the referenced layers.
    host.RefreshXrefLayers();
    ASSERT_EQ(data->storedLayers->GetCount(), ref->GetXrefEntities()->GetLayerTable()->GetCount());
    EXPECT_NE(data->storedLayers->FindLayer("Walls"), nullptr);
    // Moving the reference reloads the file under the new placement.
    CTransform2D move;
    move.Translate(5, 0);
    ref->Transform(move, &host, nullptr, 0);
    ref->GetXrefEntities()->GetAt(0)->GetEndPoint(1, &x, &y);
    // Still scaled by 2, then shifted: 10 * 2 + 5 = 25.
    EXPECT_EQ(x, 25);
    EXPECT_EQ(ref->GetXrefInsertionPoint().x, 5);
    // A copy names the file by the path that was opened.
    std::unique_ptr<CElementPayload> copy = data->Clone();
    auto* copied = static_cast<CXrefData*>(copy.get());
    EXPECT_EQ(copied->pathMode, 0);
    EXPECT_EQ(copied->fileName, dir.file("parts/a.mk1"));
    EXPECT_EQ(copied->drawing->GetCurves()->GetCount(), 1);
}

TEST(ExternalReference, PlacementScalesAboutTheReferenceBase)
{
    CXrefData data;
    data.scale = 2;
    data.referenceBase = CPointListPoint(10, 0);
    CTransform2D t;
    data.GetTransform(t);
    CPointListPoint p(15, 5);
    t.TransformPoint(&p);
    // The base is subtracted before scaling: (15 - 10, 5 - 0) * 2 = (10, 10), with the insertion
    // point left at the origin.
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 10);
}

TEST(ExternalReference, CircularReferenceIsRefusedAndStaysUnloaded)
{
    TempDir dir;
    const std::string a = dir.file("a.mk1"), b = dir.file("b.mk1");
    {
        CCadDrawing first;
        first.Attach(std::string(), nullptr);
        AppendLine(*first.GetCurves(), 0, 0, 1, 1);
        // b does not exist when a is saved; the loop between the files closes once b is written
        // below.
        AddReference(*first.GetCurves(), b, 0);
        ASSERT_TRUE(first.SaveFile(a, false));
        CCadDrawing second;
        second.Attach(std::string(), nullptr);
        AppendLine(*second.GetCurves(), 5, 5, 6, 6);
        AddReference(*second.GetCurves(), a, 0);
        ASSERT_TRUE(second.SaveFile(b, false));
    }
    MessageRecorder recorder;
    CCadDrawing opened;
    ASSERT_TRUE(opened.OpenFile(a, true, 0));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_NE(recorder.messages[0].text.find("circular reference"), std::string::npos);
    EXPECT_NE(recorder.messages[0].text.find(a), std::string::npos);
    // a holds b, which loaded; b's own reference back to a did not.
    CElement* toB = opened.GetCurves()->GetAt(1);
    ASSERT_EQ(toB->GetKind(), ELEM_XREF);
    EXPECT_EQ(toB->GetXrefData()->loaded, 1);
    CElement* backToA = toB->GetXrefEntities()->GetAt(1);
    ASSERT_EQ(backToA->GetKind(), ELEM_XREF);
    EXPECT_EQ(backToA->GetXrefData()->loaded, 0);
    // The refused reference still has an entity list to ask, but it is empty.
    EXPECT_EQ(backToA->GetXrefEntities()->GetCount(), 0);
    EXPECT_EQ(backToA->GetCurve(1), nullptr);
}

TEST(ExternalReference, MissingFileDeclinedStaysUnloaded)
{
    TempDir dir;
    MessageRecorder recorder;
    // The missing file is reported as a question; answering No ends the attempt.
    recorder.answers = {IDNO};
    CDDKCurves host;
    CElement* ref = AddReference(host, dir.file("gone.mk1"), 0);
    ref->LoadXref("");
    EXPECT_EQ(ref->GetXrefData()->loaded, 0);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_NE(recorder.messages[0].text.find("not found"), std::string::npos);
}

} // namespace
