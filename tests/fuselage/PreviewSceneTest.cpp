/*
 * Builds the sample fuselage's foam blocks step by step and checks the meshes, scene groups and
 * messages the 3D previews produce. Step results hang on the former at the front of each block,
 * and a step is judged by comparing its volume with that of the step before, so a test first
 * builds up to the highest step it reads. Scenes that would be shown are caught by a handler that
 * the tests install for as long as a recorder object lives. The remaining tests call the path,
 * strip and densifying helpers directly.
 */
#include "MeshClosure.h"
#include "SampleFuselage.h"

#include "common/MessageRecorder.h"

#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/blocks/BlockFacePaths.h"
#include "fuselage/blocks/BlockMesh.h"
#include "fuselage/blocks/BlockPaths.h"
#include "fuselage/preview/PreviewGroups.h"
#include "preview3d/Scene3D.h"
#include "preview3d/ScenePreview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Records what the project shows instead of opening the dialog.
struct ShownScenes {
    // The handler keeps a pointer to this object, so the object must stay where it is while
    // installed, and the destructor has to remove the handler before the pointer dangles.
    ShownScenes()
    {
        SetScenePreviewHandler([this](CScene3D* scene) {
            std::vector<std::string> names;
            for (const auto& group : scene->groups)
                names.push_back(group->name);
            groups.push_back(names);
        });
    }
    ~ShownScenes() { SetScenePreviewHandler(nullptr); }
    std::vector<std::vector<std::string>> groups;
};

// Every test gets a freshly built project, so tests may empty contours, remove formers or
// invalidate steps without affecting each other.
class PreviewScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildSampleFuselage(project, 0);
        ASSERT_TRUE(RecomputeSample(project).AllTrue());
        // Block b lies between formers b and b + 1, which makes one block fewer than formers.
        blocks = project.m_OrdinateWork.GetCount() - 1;
    }
    // Dereferences the result unchecked, so the scene must already hold the group asked for.
    CSceneGroup& Group(int index) { return *FindPreviewGroup(project.m_Scene3D, index); }
    // Adds up the build counters of one step over all blocks: after each block has been built once
    // the sum equals blocks, after a full rebuild twice that.
    int Builds(int step)
    {
        int n = 0;
        for (int b = 0; b < blocks; ++b)
            n += project.m_OrdinateWork.GetAt(b)->Computed().m_PreviewSteps[step].m_nBuilds;
        return n;
    }
    // Gives the first mesh of each block, or null where the step left no result or no mesh. The
    // pointers also serve as identities when a test asks whether a mesh was kept.
    std::vector<const CStlMesh*> StepMeshes(int step)
    {
        std::vector<const CStlMesh*> meshes;
        for (int b = 0; b < blocks; ++b) {
            CStlFile* result = project.m_OrdinateWork.GetAt(b)->GetStepResult(step);
            meshes.push_back(result && result->meshes.size() ? result->meshes.At(0) : nullptr);
        }
        return meshes;
    }

    CProgetto project{""};
    int blocks = 0;
};

} // namespace

TEST_F(PreviewScene, AllElementsShowsClosedBlocksAndSparsInTheEightGroups)
{
    ShownScenes shown;
    // An unusual value is set so that the check after the preview shows whether the caller's
    // tolerance is left in place. The context is shared beyond this test, so the tolerance is set
    // to 0.02 right after; EXPECT does not return on failure, so that line is still reached.
    ProgramContext().GeometricTolerance = 0.5;
    project.Preview3DAllElements(1, 2);
    EXPECT_DOUBLE_EQ(ProgramContext().GeometricTolerance, 0.5);
    ProgramContext().GeometricTolerance = 0.02;
    ASSERT_EQ(shown.groups.size(), 1u);
    std::vector<std::string> expected;
    for (int i = 0; i < kPreviewGroupCount; ++i)
        expected.push_back(GetPreviewGroupName(i));
    EXPECT_EQ(std::vector<std::string>(shown.groups[0].begin(), shown.groups[0].begin() + kPreviewGroupCount),
              expected);

    CSceneGroup& foam = Group(kPreviewFoamBlocks);
    // One surface or more a block (the canopy step adds the pieces it cut out).
    std::map<std::string, COLORREF> names;
    // Several surfaces of one block share a name and fall together in the map, so its size is the
    // number of blocks.
    for (const auto& surface : foam.surfaces)
        names[surface->name] = surface->colour;
    ASSERT_EQ(int(names.size()), blocks);
    EXPECT_EQ(names.begin()->first, "Block #01");
    // A COLORREF holds red in its lowest byte, so 255 is red and 0xFFFF00 is cyan. The red block
    // is number 3, index 2, the value passed as the second argument above.
    EXPECT_EQ(names["Block #03"], 255u);
    EXPECT_EQ(names["Block #02"], 0xFFFF00u);
    EXPECT_FALSE(Group(kPreviewSpars).IsEmpty());
    // Every step's block is one closed, outward-facing solid between its formers.
    for (int step : {0, 1, 2}) {
        const std::vector<const CStlMesh*> meshes = StepMeshes(step);
        for (int b = 0; b < blocks; ++b) {
            SCOPED_TRACE("step " + std::to_string(step) + " block " + std::to_string(b));
            ASSERT_NE(meshes[b], nullptr);
            const Closure c = CheckClosed(*meshes[b]);
            EXPECT_EQ(c.unpaired, 0);
            EXPECT_GT(c.volume, 0);
            // The range of x over all vertices must reach both formers, so a block that stops
            // short or runs past one fails.
            double low = 1e9, high = -1e9;
            for (const auto& t : meshes[b]->triangles)
                for (const CPoint3D& p : t->vertices) {
                    low = std::min(low, p.x);
                    high = std::max(high, p.x);
                }
            EXPECT_NEAR(low, project.m_OrdinateWork.GetAt(b)->m_XMM, 0.01);
            EXPECT_NEAR(high, project.m_OrdinateWork.GetAt(b + 1)->m_XMM, 0.01);
        }
    }
}

TEST_F(PreviewScene, SlotsAreCutOutOfTheBlocksTheyCross)
{
    ASSERT_TRUE(project.Build3DUpToStep(4));
    int cut = 0;
    for (int b = 0; b < blocks; ++b) {
        COrdinata& former = *project.m_OrdinateWork.GetAt(b);
        // Blocks whose state for this step is not 0 are left out of the comparison. The count
        // after the loop makes sure that at least one was compared.
        if (former.Computed().m_PreviewSteps[4].m_State != 0)
            continue;
        SCOPED_TRACE("block " + std::to_string(b));
        ++cut;
        const CStlFile* before = former.GetStepResult(3);
        const CStlFile* after = former.GetStepResult(4);
        ASSERT_TRUE(before && after);
        // Cut after the lightening holes the pieces may keep a few unmatched
        // edges where the two cuts meet; the volume still drops by the slot's.
        double volume = 0, previous = 0;
        // A cut can leave several pieces, so the volumes of all meshes are added before comparing.
        for (const auto& mesh : after->meshes)
            volume += CheckClosed(*mesh).volume;
        for (const auto& mesh : before->meshes)
            previous += CheckClosed(*mesh).volume;
        EXPECT_GT(volume, 0);
        EXPECT_LT(volume, previous - 100);
    }
    EXPECT_GT(cut, 0);
    // The canopy step adds the pieces it cut out, set aside the fuselage.
    ASSERT_TRUE(project.Build3DUpToStep(5));
    int canopies = 0;
    for (int b = 0; b < blocks; ++b) {
        COrdinata& former = *project.m_OrdinateWork.GetAt(b);
        if (former.Computed().m_PreviewSteps[5].m_State != 0)
            continue;
        ++canopies;
        // The outline's x corresponds to y in the mesh, so a piece whose minY lies beyond the
        // outline's right edge stands clear of the fuselage. One such piece in the block is
        // enough.
        CDoubleRect box;
        former.Computed().m_Outline.GetBoundingRect(box);
        const double aside = box.right;
        bool pieceAside = false;
        for (const auto& mesh : former.GetStepResult(5)->meshes)
            pieceAside = pieceAside || mesh->GetBounds().minY > aside;
        EXPECT_TRUE(pieceAside) << b;
    }
    EXPECT_GT(canopies, 0);
    // The slots' meshes live only for their steps.
    for (const auto& slot : project.m_WingSlots)
        EXPECT_EQ(slot->m_pMesh, nullptr);
    for (const auto& slot : project.m_CanopySlots)
        EXPECT_EQ(slot->m_pMesh, nullptr);
}

TEST_F(PreviewScene, SparChannelsAreCutOutOfTheSparStep)
{
    ASSERT_TRUE(project.Build3DUpToStep(2));
    int cut = 0;
    for (int b = 0; b < blocks; ++b) {
        SCOPED_TRACE("block " + std::to_string(b));
        COrdinata& former = *project.m_OrdinateWork.GetAt(b);
        const CStlFile* sheeting = former.GetStepResult(1);
        const CStlFile* spars = former.GetStepResult(2);
        ASSERT_TRUE(sheeting && spars);
        double before = 0, after = 0;
        for (const auto& mesh : sheeting->meshes)
            before += CheckClosed(*mesh).volume;
        for (const auto& mesh : spars->meshes) {
            const Closure c = CheckClosed(*mesh);
            EXPECT_EQ(c.unpaired, 0);
            after += c.volume;
        }
        // No block may gain volume, apart from rounding. A block that no spar crosses may stay as
        // it is, so a real drop, of more than 10, is merely counted and needed once.
        EXPECT_LE(after, before + 1e-6);
        cut += after < before - 10;
    }
    EXPECT_GT(cut, 0);
}

TEST_F(PreviewScene, LighteningHolesAreCutThroughTheirBlocks)
{
    ASSERT_TRUE(project.Build3DUpToStep(3));
    int cut = 0;
    for (int b = 0; b < blocks; ++b) {
        SCOPED_TRACE("block " + std::to_string(b));
        COrdinata& former = *project.m_OrdinateWork.GetAt(b);
        COrdinata& next = *project.m_OrdinateWork.GetAt(b + 1);
        CDDKCurves front, rear;
        ASSERT_EQ(BuildBlockFacePaths(project, b, front, rear, 0.4, 0.6, 0), 1);
        ASSERT_EQ(front.GetCount(), rear.GetCount());
        // A hole needs a path on both faces, so a block with a former of type 0 at either end gets
        // none.
        if (former.TipoAllegg == 0 || next.TipoAllegg == 0) {
            EXPECT_EQ(front.GetCount(), 0);
        }
        if (front.GetCount() == 0)
            continue;
        // Both faces start on the centre line, at the hole's top.
        CPointListPoint start;
        ASSERT_TRUE(front.GetAt(0)->GetEndPointXY(0, &start));
        EXPECT_NEAR(start.x, 0.0, 0.01);
        // The last argument picks where the paths start: 0 gave the hole's top, 1 has to give its
        // bottom, on the centre line as well but lower.
        CDDKCurves bottom, unused;
        ASSERT_EQ(BuildBlockFacePaths(project, b, bottom, unused, 0.4, 0.6, 1), 1);
        CPointListPoint low;
        ASSERT_TRUE(bottom.GetAt(0)->GetEndPointXY(0, &low));
        EXPECT_NEAR(low.x, 0.0, 0.01);
        EXPECT_LT(low.y, start.y);

        // Paths may exist for a block whose step state is not 0; its volumes are not compared.
        if (former.Computed().m_PreviewSteps[3].m_State != 0)
            continue;
        ++cut;
        double before = 0, after = 0;
        for (const auto& mesh : former.GetStepResult(2)->meshes)
            before += CheckClosed(*mesh).volume;
        for (const auto& mesh : former.GetStepResult(3)->meshes) {
            const Closure c = CheckClosed(*mesh);
            EXPECT_EQ(c.unpaired, 0);
            after += c.volume;
        }
        EXPECT_LT(after, before - 100);
        EXPECT_GT(after, 0);
    }
    EXPECT_GT(cut, 0);
}

TEST(SparChannel, DensifyPairedSplitsCorrespondingSegmentsAlike)
{
    // The lists are (0,0), (12,0), (12,3) and (0,0), (7,0), (7,20). The size test picks out the
    // third point, which shares its x with the second.
    CPointList a, b;
    for (double x : {0.0, 12.0, 12.0})
        a.AddPoint(x, x == 12.0 && a.size() == 2 ? 3.0 : 0.0, 1);
    for (double x : {0.0, 7.0, 7.0})
        b.AddPoint(x, x == 7.0 && b.size() == 2 ? 20.0 : 0.0, 1);
    DensifyPaired(a, b, 5.0);
    // 12 and 7 long: 2 points each; 3 and 20 long: 4 points each.
    ASSERT_EQ(a.size(), 9u);
    ASSERT_EQ(b.size(), 9u);
    // The 3 corners plus 2 and 4 added points make 9. The first segments are cut in thirds, giving
    // 12 / 3 = 4 and 2 * 7 / 3; the second in fifths, so b[4], one past the corner b[3], is at 20
    // / 5 = 4.
    EXPECT_DOUBLE_EQ(a[1]->x, 4.0);
    EXPECT_NEAR(b[2]->x, 14.0 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(b[4]->y, 4.0);
    // A single point has no segment to split and no counterpart for the other list's points, so it
    // must stay as it is.
    CPointList one;
    one.AddPoint(0, 0, 1);
    DensifyPaired(one, b, 1.0);
    EXPECT_EQ(one.size(), 1u);
}

TEST_F(PreviewScene, AnotherPreviewRebuildsOnlyTheInvalidatedSteps)
{
    ShownScenes shown;
    ASSERT_TRUE(project.Build3DUpToStep(5));
    // The same pointer later means that the mesh was kept. A new mesh could land at a freed
    // address, so the build counters are compared too.
    const auto step0 = StepMeshes(0), step1 = StepMeshes(1), step2 = StepMeshes(2);
    // The sample's uniform sheeting makes step 1 a mesh of its own.
    EXPECT_NE(step1[0], step0[0]);

    // The spar step's count is taken as measured, not assumed equal to blocks, and serves as the
    // base for the last check.
    const int built[3] = {Builds(0), Builds(1), Builds(2)};
    EXPECT_EQ(built[0], blocks);
    EXPECT_EQ(built[1], blocks);

    project.Preview3DSheetings(-1);
    EXPECT_EQ(StepMeshes(0), step0);
    EXPECT_EQ(StepMeshes(1), step1);
    EXPECT_EQ(Builds(0) + Builds(1), 2 * blocks);
    EXPECT_EQ(shown.groups.size(), 1u);

    // A change behind the sheeting rebuilds the sheeting and the spar steps only.
    project.InvalidateFormerSteps(1);
    ASSERT_TRUE(project.Build3DUpToStep(2));
    EXPECT_EQ(StepMeshes(0), step0);
    EXPECT_EQ(Builds(0), blocks);
    EXPECT_EQ(Builds(1), 2 * blocks);
    EXPECT_EQ(Builds(2), 2 * built[2]);
}

TEST_F(PreviewScene, ExternalShapeLoftsEveryBlockBetweenThePlates)
{
    ShownScenes shown;
    // The former is passed by its id, not by its index.
    project.Preview3DExternalShape(0, project.m_OrdinateWork.GetAt(1)->GetId(), 0);
    ASSERT_EQ(shown.groups.size(), 1u);
    CSceneGroup& formers = Group(kPreviewFormers);
    ASSERT_FALSE(formers.primitives.empty());
    EXPECT_EQ(formers.primitives[0]->name, "Former N.1");
    CSceneGroup& shape = Group(kPreviewSheetings);
    ASSERT_EQ(int(shape.meshes.size()), blocks);
    EXPECT_EQ(shape.meshes[0]->colour, 255u);
    for (int b = 0; b < blocks; ++b) {
        SCOPED_TRACE("block " + std::to_string(b));
        const CMeshObject& mesh = *shape.meshes[b];
        ASSERT_GT(mesh.triangles.size(), 20u);
        // Each loft ends 0.5 inside its two formers: between formers at 100 and 200 every vertex
        // has x = 100.5 or 199.5, and nothing lies in between.
        const double xa = project.m_OrdinateWork.GetAt(b)->m_XMM,
                     xb = project.m_OrdinateWork.GetAt(b + 1)->m_XMM;
        for (const auto& t : mesh.triangles)
            for (const CPoint3D& p : t->vertices)
                EXPECT_TRUE(std::abs(p.x - xa - 0.5) < 1e-9 || std::abs(p.x - xb + 0.5) < 1e-9) << p.x;
    }
}

TEST_F(PreviewScene, TooFewFormersShowNothingAndBadFacesAreReported)
{
    MessageRecorder messages;
    CDDKCurves front, rear;
    // An empty inner contour makes block index 3 fail with one message, which names it Block #4
    // because messages count from 1.
    project.m_OrdinateWork.GetAt(3)->Computed().m_InnerContour.RemoveAll();
    EXPECT_EQ(BuildBlockPaths(project, 3, front, rear, 2.0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("Block #4"), std::string::npos);
    // Index blocks is one past the last block. It fails as well, but without a message, so the
    // count stays at 1.
    EXPECT_EQ(BuildBlockPaths(project, blocks, front, rear, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(messages.messages.size(), 1u);

    ShownScenes shown;
    // One former alone bounds no block, so the preview must not reach the handler at all.
    while (project.m_OrdinateWork.GetCount() > 1)
        project.m_OrdinateWork.pop_back();
    project.Preview3DAllElements(0, -1);
    EXPECT_TRUE(shown.groups.empty());
}

// The sheeting dialog's preview runs between the preparation and the parts
// export: the formers it leaves keep their sheeting, holes, splits and slots.
TEST_F(PreviewScene, TheSheetingPartsPreviewLeavesTheFinishedFormers)
{
    // Records one kind and four element counts per former, not the geometry. It is called before
    // and after the preview, and any former that lost or gained a piece makes the two lists
    // differ.
    const auto finished = [this] {
        std::vector<std::tuple<int, int, int, int, int>> counts;
        for (const auto& f : project.m_OrdinateWork)
            counts.emplace_back(f->Computed().m_SheetingRing.GetKind(), f->Computed().m_Shape.GetCount(),
                                f->Computed().m_ShapeHoles.GetCount(), f->Computed().m_SplitShape.GetCount(),
                                f->Computed().m_ShapeSlots.GetCount());
        return counts;
    };
    const auto before = finished();
    ShownScenes shown;
    project.Preview3DSheetingParts(0);
    EXPECT_FALSE(shown.groups.empty());
    EXPECT_EQ(finished(), before);
}

TEST_F(PreviewScene, SheetingSurfacesFollowThePartsAndHighlightTheAskedSide)
{
    // Needs triangle and strip counts, which ShownScenes does not keep, so it installs a handler
    // of its own. It copies the values during the call and takes them from the Sheetings group
    // alone.
    struct Shown {
        Shown()
        {
            SetScenePreviewHandler([this](CScene3D* scene) {
                for (const auto& group : scene->groups)
                    if (group->name == "Sheetings") {
                        for (const auto& mesh : group->meshes)
                            meshes.emplace_back(mesh->name, mesh->colour, int(mesh->triangles.size()));
                        strips = int(group->primitives.size());
                    }
            });
        }
        ~Shown() { SetScenePreviewHandler(nullptr); }
        std::vector<std::tuple<std::string, COLORREF, int>> meshes;
        int strips = 0;
    } shown;
    // With 1 as the argument the lower sheeting is the highlighted one, red, while the upper stays
    // cyan.
    project.Preview3DSheetingParts(1);
    ASSERT_EQ(shown.meshes.size(), 2u);
    EXPECT_EQ(std::get<0>(shown.meshes[0]), "Upper sheeting");
    EXPECT_EQ(std::get<1>(shown.meshes[0]), COLORREF(0xFFFF00));
    EXPECT_EQ(std::get<0>(shown.meshes[1]), "Lower sheeting");
    EXPECT_EQ(std::get<1>(shown.meshes[1]), COLORREF(255));
    // 50 points a curve at the default resolution 2: 99 quads a block.
    EXPECT_EQ(std::get<2>(shown.meshes[0]), blocks * 2 * 99);
    // A quad counts as two triangles above, and each block adds two side strips.
    EXPECT_EQ(shown.strips, 2 * blocks);

    // The strips' curves: without length on one side a single triangle.
    CPolyline3DList strips;
    // line is 20 long and dot has no length, so the three calls cover one side without length,
    // both, and neither. The pair of dots must add nothing, which leaves two strips: one of 3
    // points and one of 8.
    CElement line, dot;
    line.MakeSegment({10, 0}, {10, 20}, ELEM_LINE);
    dot.SetPoint(0, 10, 0, 0, 5, std::string(), 0.0);
    COrdinataList::AddSheetingSideStrip(strips, line, dot, 0, 10, 2, 255, 0, 0);
    COrdinataList::AddSheetingSideStrip(strips, dot, dot, 0, 10, 2, 255, 0, 0);
    COrdinataList::AddSheetingSideStrip(strips, line, line, 0, 10, 2, 255, 0, 1);
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0]->kind, 0);
    EXPECT_EQ(strips[0]->points.size(), 3u);
    EXPECT_EQ(strips[1]->kind, 3);
    EXPECT_EQ(strips[1]->points.size(), 8u);
    EXPECT_DOUBLE_EQ(strips[1]->points[0]->x, 0.0) << "facing 1 starts on the front curve";
}
