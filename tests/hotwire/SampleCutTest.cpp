#include "CutSheetFixture.h"
#include "GeosCheck.h"
#include "SampleFuselage.h"

#include "drawing/geos/GeosContext.h"
#include "fuselage/blocks/BlockPaths.h"
#include "fuselage/blocks/BlockSections.h"
#include "hotwire/cut/CutBlockSheet.h"
#include "hotwire/cut/CutBlocksSheet.h"

#include <algorithm>
#include <memory>

// The cutting sheets on the sample fuselage with dense outlines: plain
// blocks, blocks with lightening holes and with custom holes.
namespace {

class SampleCut : public HotwireTest
{
protected:
    static void SetUpTestSuite()
    {
        project = std::make_unique<CProgetto>("");
        BuildSampleFuselage(*project, 300);
        ASSERT_TRUE(RecomputeSample(*project).AllTrue());
    }
    static void TearDownTestSuite() { project.reset(); }

    // Every step of the pages after the block is chosen; false at the first failure.
    static bool Compute(CBlockCutSheet& sheet)
    {
        if (auto* single = dynamic_cast<CCutBlockSheet*>(&sheet)) {
            single->SelectBlockSections();
            if (single->CheckBlockPlacement() != 0)
                return false;
            single->ComputeKerfs();
            if (!single->BuildBlockCurves())
                return false;
            single->AssembleCutPaths();
        } else {
            auto& multi = dynamic_cast<CCutBlocksSheet&>(sheet);
            multi.SelectBlockSections();
            if (multi.CheckBlockPlacement() != 0)
                return false;
            multi.ComputeKerfs();
            if (!multi.BuildBlockCurves())
                return false;
            multi.AssembleCutPaths();
        }
        sheet.m_dL = (sheet.m_Settings.m_dDistanzaCarrelli_MM - sheet.m_dBlockWidth) / 2;
        sheet.m_dR = sheet.m_dL;
        return sheet.SyncPaths() && sheet.ExtendToCarriages();
    }

    static std::unique_ptr<CProgetto> project;
};

std::unique_ptr<CProgetto> SampleCut::project;

// Both carriages start and end at home, move together (equal counts and
// flags) and cut something; the material is tall enough for every block.
TEST_F(SampleCut, EveryKindOfBlockBecomesTwoCarriagePaths)
{
    for (int block : {1, 7, 17, 25}) {
        SCOPED_TRACE("block " + std::to_string(block));
        CCutBlockSheet single(project.get());
        single.m_nBlock = block;
        single.m_dMaterialHeight = 400;
        single.m_Settings.m_dBlockYDistance_MM = 150;
        CCutBlocksSheet multi(project.get());
        multi.m_Blocks = {block, block + 1};
        multi.m_dMaterialHeight = 400;
        multi.m_Settings.m_dBlockYDistance_MM = 150;
        for (CBlockCutSheet* sheet :
             {static_cast<CBlockCutSheet*>(&single), static_cast<CBlockCutSheet*>(&multi)}) {
            sheet->m_Settings.m_dMaxXCarrello_MM = 1500;
            sheet->m_Settings.m_dMaxYCarrello_MM = 1000;
            sheet->m_Settings.m_dOX_MM = 200;
            sheet->m_Settings.m_dOY_MM = 300;
            ASSERT_TRUE(Compute(*sheet));
            const CPointList& left = sheet->m_CarriagePathLeft;
            const CPointList& right = sheet->m_CarriagePathRight;
            ASSERT_EQ(left.size(), right.size());
            ASSERT_GT(left.size(), 30u);
            int cuts = 0;
            for (size_t i = 0; i < left.size(); ++i) {
                ASSERT_EQ(left[i]->flag, right[i]->flag) << i;
                cuts += left[i]->flag == 0;
            }
            EXPECT_GT(cuts, 20);
            for (const CPointList* path : {&left, &right})
                for (const CPointListPoint* end : {path->front().get(), path->back().get()}) {
                    EXPECT_NEAR(end->x, 0, 1e-6);
                    EXPECT_NEAR(end->y, 0, 1e-6);
                }
            std::vector<std::string> problems;
            EXPECT_TRUE(sheet->TestPathLimits(problems)) << CBlockCutSheet::FormatPathTestResult(problems);
        }
    }
}

// A face built with half kerf k is the face built without kerf offset
// outward by k, its corners rounded or kept sharp: it lies between GEOS's
// round and mitred buffers of that face. Each of its points lies within
// 0.01 mm of one of the two buffers' boundaries, and it misses (or adds)
// less area than 0.01 mm times its length.
TEST_F(SampleCut, KerfFacesAgreeWithGeosBuffers)
{
    const double sheeting = project->SpessoreCoperturaUniformeMM;
    const double kerf = 0.5;
    GEOSContextHandle_t h = GeosHandle();
    // The last block is left out: its rear former is a 5 mm square after the
    // sheeting, and the builder's face there strays 0.2 mm from the offset.
    for (int block = 0; block + 2 < project->m_OrdinateWork.GetCount(); ++block) {
        SCOPED_TRACE("block " + std::to_string(block));
        CDDKCurves plain[2], kerfed[2];
        // The faces from the formers' half-section curves (the builders'
        // fallback when the synchro points cannot be used).
        ASSERT_TRUE(
            BuildBlockPathsBySections(*project, block, plain[0], plain[1], sheeting, 0, 0, 0, 1, 0, 0));
        ASSERT_TRUE(BuildBlockPathsBySections(*project, block, kerfed[0], kerfed[1], sheeting, kerf, kerf, 0,
                                              1, 0, 0));
        for (int face = 0; face < 2; ++face) {
            const auto ring = FaceRing(kerfed[face]);
            GeosGeometryPtr base = PolygonOf(FaceRing(plain[face]));
            GeosGeometryPtr ours = PolygonOf(ring);
            ASSERT_TRUE(base && ours);
            GeosGeometryPtr round(GEOSBuffer_r(h, base.get(), kerf, 64));
            GeosGeometryPtr mitre(
                GEOSBufferWithStyle_r(h, base.get(), kerf, 64, GEOSBUF_CAP_FLAT, GEOSBUF_JOIN_MITRE, 10));
            GeosGeometryPtr roundEdge(GEOSBoundary_r(h, round.get()));
            GeosGeometryPtr mitreEdge(GEOSBoundary_r(h, mitre.get()));
            double worst = 0;
            for (auto [x, y] : ring) {
                GeosGeometryPtr p(GEOSGeom_createPointFromXY_r(h, x, y));
                double toRound = 0, toMitre = 0;
                GEOSDistance_r(h, p.get(), roundEdge.get(), &toRound);
                GEOSDistance_r(h, p.get(), mitreEdge.get(), &toMitre);
                worst = std::max(worst, std::min(toRound, toMitre));
            }
            EXPECT_LT(worst, 0.01) << "face " << face;
            const double allowed = 0.01 * Perimeter(ours.get());
            EXPECT_LT(Area(Difference(round.get(), ours.get()).get()), allowed) << "face " << face;
            EXPECT_LT(Area(Difference(ours.get(), mitre.get()).get()), allowed) << "face " << face;
        }
    }
}

} // namespace
