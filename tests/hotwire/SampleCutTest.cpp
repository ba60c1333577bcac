#include "CutSheetFixture.h"
#include "GeosCheck.h"
#include "SampleFuselage.h"

#include "drawing/geos/GeosContext.h"
#include "fuselage/blocks/BlockFacePaths.h"
#include "fuselage/blocks/BlockPaths.h"
#include "fuselage/blocks/SectionJoins.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"
#include "hotwire/cut/CutBlockSheet.h"
#include "hotwire/cut/CutBlocksSheet.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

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

GeosGeometryPtr LineOf(const std::vector<std::pair<double, double>>& points)
{
    GEOSContextHandle_t h = GeosHandle();
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, unsigned(points.size()), 2);
    for (size_t i = 0; i < points.size(); ++i) {
        GEOSCoordSeq_setX_r(h, seq, unsigned(i), points[i].first);
        GEOSCoordSeq_setY_r(h, seq, unsigned(i), points[i].second);
    }
    return GeosGeometryPtr(GEOSGeom_createLineString_r(h, seq));
}

// The region inside the former's whole outline (its half outline and the
// mirror image), shrunk by inset with sharp corners.
GeosGeometryPtr OutlineInside(CElement& halfOutline, double inset)
{
    CDDKCurves whole;
    whole.AddCopy(halfOutline, -999);
    CElement mirrored;
    mirrored.Copy(halfOutline);
    mirrored.Mirror(CPointListPoint(0, 0), CPointListPoint(0, 1));
    ReverseCurve(mirrored);
    whole.AddCopy(mirrored, -999);
    GeosGeometryPtr outline = PolygonOf(FaceRing(whole));
    if (inset == 0.0 || !outline)
        return outline;
    return GeosGeometryPtr(GEOSBufferWithStyle_r(GeosHandle(), outline.get(), -inset, 64, GEOSBUF_CAP_FLAT,
                                                 GEOSBUF_JOIN_MITRE, 10));
}

// The area the open path closes with the straight line between its ends.
double ShoelaceArea(const std::vector<std::pair<double, double>>& points)
{
    double twice = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& [x0, y0] = points[i];
        const auto& [x1, y1] = points[(i + 1) % points.size()];
        twice += x0 * y1 - x1 * y0;
    }
    return twice / 2;
}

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
// less area than 0.01 mm times its length. The faces are built as the
// all-blocks cut builds them, spars notched and slotted.
TEST_F(SampleCut, KerfFacesAgreeWithGeosBuffers)
{
    const double sheeting = project->SpessoreCoperturaUniformeMM;
    const double kerf = 0.5;
    GEOSContextHandle_t h = GeosHandle();
    const int last = project->m_OrdinateWork.GetCount() - 2;
    for (int block = 0; block <= last; ++block) {
        SCOPED_TRACE("block " + std::to_string(block));
        CDDKCurves plain[2], kerfed[2];
        ASSERT_TRUE(BuildBlockPaths(*project, block, plain[0], plain[1], sheeting, 0, 0, 0, 1, 1, 0, 0.0, 0));
        ASSERT_TRUE(
            BuildBlockPaths(*project, block, kerfed[0], kerfed[1], sheeting, kerf, kerf, 0, 1, 1, 0, 0.0, 0));
        for (int face = 0; face < 2; ++face) {
            const auto ring = FaceRing(kerfed[face]);
            GeosGeometryPtr base = PolygonOf(FaceRing(plain[face]));
            // The last block's rear former is a 5 mm square after the sheeting,
            // whose offset swallows the short segments of its corners: offset
            // again by the kerf it cannot give them back. Its face is checked
            // against the offset of the outline itself by kerf - sheeting.
            if (block == last && face == 1)
                base = OutlineInside(project->m_OrdinateWork.GetAt(block + 1)->Computed().m_HalfOutline,
                                     sheeting);
            GeosGeometryPtr ours = PolygonOf(ring);
            ASSERT_TRUE(base && ours);
            GeosGeometryPtr round(GEOSBuffer_r(h, base.get(), kerf, 64));
            GeosGeometryPtr mitre(
                GEOSBufferWithStyle_r(h, base.get(), kerf, 64, GEOSBUF_CAP_FLAT, GEOSBUF_JOIN_MITRE, 10));
            if (block == last && face == 1) {
                GeosGeometryPtr outline =
                    OutlineInside(project->m_OrdinateWork.GetAt(block + 1)->Computed().m_HalfOutline, 0.0);
                round.reset(GEOSBufferWithStyle_r(h, outline.get(), kerf - sheeting, 64, GEOSBUF_CAP_FLAT,
                                                  GEOSBUF_JOIN_MITRE, 10));
                mitre.reset(GEOSGeom_clone_r(h, round.get()));
            }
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

// The one-block cut of a half block cuts its half
// of the internal lightening hole too: both faces with as many curves, on
// the side of the block's half outline, the wire moved off the hole's half
// contour by the half kerf, into the hole.
TEST_F(SampleCut, HalfBlocksCutTheirHalfOfTheLighteningHole)
{
    const double kerf = 0.5;
    GEOSContextHandle_t h = GeosHandle();
    for (int block : {7, 12}) {
        SCOPED_TRACE("block " + std::to_string(block));
        CDDKCurves plain[2], kerfed[2], outline[2];
        ASSERT_TRUE(BuildBlockFacePathsSingle(*project, block, plain[0], plain[1], 0, 0, 0));
        ASSERT_TRUE(BuildBlockFacePathsSingle(*project, block, kerfed[0], kerfed[1], kerf, kerf, 0));
        ASSERT_TRUE(BuildBlockPathsSingle(*project, block, outline[0], outline[1],
                                          project->SpessoreCoperturaUniformeMM, kerf, kerf, 0, 0));
        ASSERT_GT(kerfed[0].GetCount(), 0);
        EXPECT_EQ(kerfed[0].GetCount(), kerfed[1].GetCount());
        EXPECT_EQ(plain[0].GetCount(), kerfed[0].GetCount());
        for (int face = 0; face < 2; ++face) {
            auto path = FaceRing(kerfed[face]), contour = FaceRing(plain[face]);
            path.pop_back();
            contour.pop_back();
            const double side = StartOf(*outline[face].GetAt(outline[face].GetCount() / 2)).x;
            GeosGeometryPtr line = LineOf(contour);
            double nearest = 1e9, farthest = 0;
            for (auto [x, y] : path) {
                EXPECT_GE(x * side, -1e-6) << "face " << face << " (" << x << ", " << y << ")";
                if (std::fabs(x) < 3 * kerf) // where the contour meets the centre line
                    continue;
                GeosGeometryPtr p(GEOSGeom_createPointFromXY_r(h, x, y));
                double d = 0;
                GEOSDistance_r(h, p.get(), line.get(), &d);
                nearest = std::min(nearest, d);
                farthest = std::max(farthest, d);
            }
            EXPECT_NEAR(nearest, kerf, 0.01) << "face " << face;
            EXPECT_NEAR(farthest, kerf, 0.01) << "face " << face;
            EXPECT_LT(std::fabs(ShoelaceArea(path)), std::fabs(ShoelaceArea(contour))) << "face " << face;
        }
        CCutBlockSheet sheet(project.get());
        sheet.m_nBlock = block;
        sheet.m_dMaterialHeight = 400;
        sheet.m_Settings.m_dBlockYDistance_MM = 150;
        ASSERT_TRUE(Compute(sheet));
        EXPECT_EQ(sheet.m_Record.leftFacePath.GetCount(), kerfed[0].GetCount());
        EXPECT_EQ(sheet.m_Record.rightFacePath.GetCount(), kerfed[1].GetCount());
        EXPECT_GT(sheet.m_CutPathLeft.GetCount(),
                  sheet.m_Record.leftPath.GetCount() + sheet.m_Record.leftFacePath.GetCount());
    }
}

} // namespace
