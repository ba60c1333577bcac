#include "SlotFixture.h"

#include "core/ProgramContext.h"
#include "core/SettingsFile.h"
#include "drawing/geos/GeosContext.h"
#include "drawing/list/DDKCurves.h"
#include "hotwire/GCode4AxisDlg.h"
#include "hotwire/cut/CutCanopySheet.h"
#include "hotwire/cut/CutWingSheet.h"

#include <cmath>
#include <numbers>

namespace {

// A closed ring of the points (the last one joined to the first).
GeosGeometryPtr RingOf(const CPointList& points)
{
    GEOSContextHandle_t h = GeosHandle();
    const unsigned n = unsigned(points.size());
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, n + 1, 2);
    for (unsigned i = 0; i <= n; ++i) {
        GEOSCoordSeq_setX_r(h, seq, i, points[i % n]->x);
        GEOSCoordSeq_setY_r(h, seq, i, points[i % n]->y);
    }
    return GeosGeometryPtr(GEOSGeom_createLinearRing_r(h, seq));
}

// The larger of the farthest our point lies from their ring and the
// farthest a vertex of their ring lies from ours.
double Farthest(const CPointList& ours, const GEOSGeometry* theirs, const GEOSGeometry* oursRing)
{
    GEOSContextHandle_t h = GeosHandle();
    double worst = 0.0;
    const auto from = [&](double x, double y, const GEOSGeometry* other) {
        GeosGeometryPtr point(GEOSGeom_createPointFromXY_r(h, x, y));
        double d = 1e9;
        GEOSDistance_r(h, point.get(), other, &d);
        worst = std::max(worst, d);
    };
    for (const auto& p : ours)
        from(p->x, p->y, theirs);
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(h, theirs);
    unsigned n = 0;
    GEOSCoordSeq_getSize_r(h, seq, &n);
    for (unsigned i = 0; i < n; ++i) {
        double x = 0, y = 0;
        GEOSCoordSeq_getXY_r(h, seq, i, &x, &y);
        from(x, y, oursRing);
    }
    return worst;
}

double SignedArea(const CPointList& points, int from, int to)
{
    double area = 0.0;
    for (int i = from; i < to; ++i) {
        const CPointListPoint& a = *points.at(i);
        const CPointListPoint& b = *points.at(i + 1);
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// The Hausdorff distance between a curve of ours and a GEOS geometry.
double Apart(CElement& ours, const GEOSGeometry* theirs)
{
    GeosGeometryPtr mine(ours.ToGeosGeometry(false));
    EXPECT_TRUE(mine);
    double apart = 1e9;
    if (mine) {
        EXPECT_EQ(GEOSHausdorffDistanceDensify_r(GeosHandle(), mine.get(), theirs, 0.05, &apart), 1);
    }
    return apart;
}

TEST_F(SlotProject, TheBlocksUnderTheSlotAreSelected)
{
    const struct {
        double x0, x1;
        int first, last;
    } cases[] = {{120, 260, 1, 2}, {120, 180, 1, 1}, {-20, 180, 0, 1}, {120, 480, 1, 3}, {100, 200, 1, 1}};
    for (const auto& c : cases) {
        project.m_CanopySlots.clear();
        AddCanopySlot(c.x0, c.x1, 20.0);
        CCutCanopySheet sheet(project);
        ASSERT_TRUE(sheet.SelectSlot(0));
        sheet.SelectBlocksForSlot();
        EXPECT_EQ(sheet.m_nFirstBlock, c.first) << c.x0 << " " << c.x1;
        EXPECT_EQ(sheet.m_nLastBlock, c.last) << c.x0 << " " << c.x1;
    }
}

TEST_F(SlotProject, BlockRegionAndPlacement)
{
    AddCanopySlot(120, 260, 20.0);
    CCutCanopySheet sheet(project);
    sheet.SelectSlot(0);
    sheet.SelectBlocksForSlot();
    sheet.ResetYHeight();
    EXPECT_DOUBLE_EQ(sheet.m_dYHeight, 45.0); // the lower outline's lowest point lands at 10
    sheet.m_Settings.XOffsetMM = 10.0;
    sheet.m_Settings.DistanzaCarrelli_MM = 200.0;
    ASSERT_TRUE(sheet.ComputePath());
    CDoubleRect r;
    sheet.m_PlacedBlockRegion.GetBoundingRect(r);
    EXPECT_NEAR(r.left, 10.0, 1e-9); // former 1 at machine x = XOffsetMM
    EXPECT_NEAR(r.right, 210.0, 1e-9);
    EXPECT_NEAR(sheet.W, 80.0, 1e-9);
    EXPECT_NEAR(sheet.Le, 200.0, 1e-9);
    EXPECT_NEAR(sheet.H, 70.0, 1e-9);
    EXPECT_NEAR(sheet.OY, 15.0, 1e-9);
    EXPECT_NEAR(sheet.L, 60.0, 1e-9);
    EXPECT_NEAR(sheet.R, 60.0, 1e-9);
    EXPECT_NEAR(sheet.OX, 10.0, 1e-9);
}

// The canopy path: safe start, the slot line offset by half the kerf and
// lengthened by half the safe distance at both ends, safe finish.
TEST_F(SlotProject, CanopyPathFollowsTheSlotAtHalfTheKerf)
{
    AddCanopySlot(120, 260, 20.0);
    CCutCanopySheet sheet(project);
    sheet.SelectSlot(0);
    sheet.SelectBlocksForSlot();
    sheet.ResetYHeight();
    sheet.m_Settings.KerfMM = 3.0;
    sheet.m_Settings.DistSafeMM = 10.0;
    ASSERT_TRUE(sheet.ComputePath());
    const CPointList& path = sheet.m_CarriagePath;
    ASSERT_GT(int(path.size()), 8);
    const double s = 40.0 + 45.0 + 10.0;
    const double dx = sheet.GetMachineOffsetX(), dy = sheet.GetMachineOffsetY();
    const CPointListPoint S = *path.at(3);
    EXPECT_EQ(path.at(0)->x, 0.0);
    EXPECT_EQ(path.at(1)->y, s);
    EXPECT_EQ(path.at(2)->x, S.x);
    EXPECT_EQ(path.at(4)->flag, 0);
    EXPECT_NEAR(path.at(4)->x, S.x, 1e-9); // the first cut point repeats S
    const CPointListPoint& last = *path.at(int(path.size()) - 1);
    EXPECT_EQ(last.x, 0.0);
    EXPECT_EQ(last.y, 0.0);
    for (int i = 0; i < int(path.size()); ++i)
        EXPECT_EQ(path.at(i)->flag, (i >= 4 && i < int(path.size()) - 3) ? 0 : 1) << i;

    // Back in project coordinates the cut part lies 1.5 from the slot line
    // and reaches 5 beyond its ends: GEOS's one-sided offset of the line,
    // lengthened the same, agrees within 0.01.
    CElement cut;
    cut.MakePolyline(path.at(4)->x - dx, path.at(4)->y - dy);
    for (int i = 5; i < int(path.size()) - 3; ++i)
        cut.AddVertex(path.at(i)->x - dx, path.at(i)->y - dy);
    CElement line;
    line.Copy(sheet.GetSelectedSlot()->m_Outline);
    line.Lengthen(5.0, false);
    line.Lengthen(5.0, true);
    GeosGeometryPtr slot(line.ToGeosGeometry(false));
    ASSERT_TRUE(slot);
    GeosGeometryPtr left(GEOSOffsetCurve_r(GeosHandle(), slot.get(), 1.5, 8, GEOSBUF_JOIN_MITRE, 10.0));
    GeosGeometryPtr right(GEOSOffsetCurve_r(GeosHandle(), slot.get(), -1.5, 8, GEOSBUF_JOIN_MITRE, 10.0));
    EXPECT_LT(std::min(Apart(cut, left.get()), Apart(cut, right.get())), 0.01);

    sheet.m_Settings.ADD_START_PATH = sheet.m_Settings.ADD_FINISH_PATH = 0;
    ASSERT_TRUE(sheet.ComputePath());
    EXPECT_EQ(sheet.m_CarriagePath.at(0)->flag, 1);
    EXPECT_EQ(sheet.m_CarriagePath.back()->flag, 0);
}

// A kerf the slot cannot take, and a slot curve that cannot be flattened,
// both leave the path refused (the second was accepted incomplete).
TEST_F(SlotProject, PathFailuresAreReported)
{
    CCanopySlot* slot = AddCanopySlot(120, 260, 20.0);
    CCutCanopySheet sheet(project);
    sheet.SelectSlot(0);
    sheet.SelectBlocksForSlot();
    EXPECT_TRUE(sheet.ComputePath());
    slot->m_Outline.MakeSegment(CPointListPoint(120, 20), CPointListPoint(260, 20), ELEM_XLINE);
    EXPECT_FALSE(sheet.ComputePath());

    AddWingSlot(150.0, 0.0, 0.0);
    CCutWingSheet wing(project);
    wing.SelectSlot(0);
    wing.SelectBlocksForSlot();
    EXPECT_TRUE(wing.ComputePath());
    wing.m_Settings.KerfMM = 40.0; // thicker than the airfoil
    EXPECT_FALSE(wing.ComputePath());

    // The empty path still writes: the header, and no wire switched on.
    ASSERT_TRUE(wing.m_CarriagePath.empty());
    CGCode4AxisDlg writer;
    writer.m_strFooter = "M30";
    ASSERT_TRUE(wing.WriteSlotGCode(dir.file("empty.nc"), writer, 0));
    EXPECT_EQ(ReadAll(dir.file("empty.nc")), "G21\r\nG17\r\nG90\r\n");
}

TEST_F(SlotProject, WingKerfOutlineAgreesWithGeosBuffer)
{
    // At the program's tolerance: the offsets simplify within the geometric one.
    const double savedTolerance = ProgramContext().GeometricTolerance;
    ProgramContext().GeometricTolerance = 0.01;
    for (double incidence : {0.0, 0.05, -0.1}) {
        project.m_WingSlots.clear();
        CWingSlot* slot = AddWingSlot(150.0, 5.0, incidence);
        ASSERT_TRUE(slot->m_bValid);
        CCutWingSheet sheet(project);
        sheet.SelectSlot(0);
        sheet.SelectBlocksForSlot();
        sheet.m_Settings.KerfMM = 3.0;
        ASSERT_TRUE(sheet.ComputePath());
        GeosGeometryPtr region(slot->m_Region.ToGeosGeometry(false));
        ASSERT_TRUE(region);
        GeosGeometryPtr shrunk(GEOSBuffer_r(GeosHandle(), region.get(), -1.5, 16));
        GeosGeometryPtr ring(GEOSBoundary_r(GeosHandle(), shrunk.get()));
        CPointList ours;
        ASSERT_TRUE(CSlotCutSheet::AppendCurvePoints(sheet.m_KerfOutline, ours));
        EXPECT_LT(Farthest(ours, ring.get(), RingOf(ours).get()), 0.01) << incidence;
    }
    ProgramContext().GeometricTolerance = savedTolerance;
}

TEST_F(SlotProject, WingChordEntryPointsAndOrientation)
{
    AddWingSlot(150.0, 5.0, 0.0);
    CCutWingSheet sheet(project);
    sheet.SelectSlot(0);
    sheet.SelectBlocksForSlot();
    sheet.ResetYHeight();
    sheet.m_Settings.KerfMM = 2.0;
    const struct {
        int side, type;
        bool startsFront, counterClockwise;
    } cases[] = {
        {CCutWingSheet::inOutFront, 0, true, true},  {CCutWingSheet::inOutAbove, 0, true, true},
        {CCutWingSheet::inOutAbove, 1, true, true},  {CCutWingSheet::inOutAbove, 2, false, false},
        {CCutWingSheet::inOutRear, 0, false, false},
    };
    for (const auto& c : cases) {
        sheet.m_nInOutSide = c.side;
        sheet.m_nInOutType = c.type;
        ASSERT_TRUE(sheet.ComputePath()) << c.side << c.type;
        // F and B lie on the chord line y = 5, the front one near the nose.
        const CPointListPoint& S0 = sheet.m_S0;
        EXPECT_NEAR(S0.y, 5.0, 1e-6);
        CDoubleRect r;
        sheet.m_KerfOutline.GetBoundingRect(r);
        EXPECT_NEAR(S0.x, c.startsFront ? r.left : r.right, 0.1) << c.side << c.type;
        CPointList loop;
        ASSERT_TRUE(CSlotCutSheet::AppendCurvePoints(sheet.m_KerfOutline, loop));
        EXPECT_EQ(SignedArea(loop, 0, int(loop.size()) - 1) > 0, c.counterClockwise) << c.side << c.type;
    }

    // From the front: in horizontally from before the blocks, round and out.
    sheet.m_nInOutSide = CCutWingSheet::inOutFront;
    ASSERT_TRUE(sheet.ComputePath());
    const CPointList& path = sheet.m_CarriagePath;
    const CPointListPoint I = sheet.GetLeadInPoint();
    const CPointListPoint S = sheet.ToMachinePoint(sheet.m_S0);
    EXPECT_NEAR(I.y, S.y, 1e-9);
    EXPECT_NEAR(I.x, sheet.m_Settings.XOffsetMM - sheet.m_Settings.DistSafeMM * 0.5, 1e-6);
    EXPECT_EQ(path.at(1)->y, I.y);
    EXPECT_EQ(path.at(2)->x, I.x);
    EXPECT_EQ(path.at(int(path.size()) - 3)->x, I.x);

    // Above, type 0: the rear in/out is cut apart after the loop.
    sheet.m_nInOutSide = CCutWingSheet::inOutAbove;
    sheet.m_nInOutType = CCutWingSheet::typeFrontAndRear;
    ASSERT_TRUE(sheet.ComputePath());
    const CPointListPoint O = sheet.GetLeadOutPoint(), E = sheet.ToMachinePoint(sheet.m_E0);
    const int n = int(path.size());
    EXPECT_NEAR(path.at(n - 7)->x, O.x, 1e-9);
    EXPECT_NEAR(path.at(n - 7)->y, O.y, 1e-9);
    EXPECT_NEAR(path.at(n - 6)->x, E.x, 1e-9);
    EXPECT_EQ(path.at(n - 6)->flag, 0);
    EXPECT_NEAR(path.at(n - 5)->y, O.y, 1e-9);
    EXPECT_GT(O.y, sheet.H + sheet.OY); // above the blocks

    // Upper side only: from the front point to the rear one over the top.
    sheet.m_nCutChoice = CCutWingSheet::cutUpper;
    ASSERT_TRUE(sheet.ComputePath());
    CDoubleRect upper, lower;
    sheet.m_UpperPart.GetBoundingRect(upper);
    sheet.m_LowerPart.GetBoundingRect(lower);
    EXPECT_GT(upper.CenterPoint().y, lower.CenterPoint().y);
    EXPECT_EQ(path.at(int(path.size()) - 4)->flag, 0); // the lead-out cut to O
}

TEST_F(SlotProject, WingInvertAndAngleClamps)
{
    AddWingSlot(150.0, 5.0, 0.0);
    CCutWingSheet sheet(project);
    sheet.SelectSlot(0);
    sheet.SelectBlocksForSlot();
    sheet.m_bInvert = 1;
    sheet.ResetYHeight();
    EXPECT_DOUBLE_EQ(sheet.m_dYHeight, 55.0); // the upper outline's top lands at 10
    EXPECT_DOUBLE_EQ(sheet.ToMachineY(45.0), 10.0);
    ASSERT_TRUE(sheet.ComputePath());
    CDoubleRect r;
    sheet.m_PlacedBlockRegion.GetBoundingRect(r);
    EXPECT_NEAR(r.bottom, 55.0 - 40.0, 1e-9);
    EXPECT_NEAR(r.top, 55.0 + 30.0, 1e-9);
    // S0 stays in project coordinates, the path is mirrored.
    EXPECT_NEAR(sheet.ToMachinePoint(sheet.m_S0).y, 50.0, 1e-6);

    const double degree = std::numbers::pi / 180;
    const struct {
        double typed, stored;
    } angles[] = {{75, 60}, {-90, -60}, {30, 30}, {60, 60}};
    for (const auto& a : angles) {
        sheet.SetAngles(a.typed * degree, -a.typed * degree);
        EXPECT_NEAR(sheet.m_dFrontAngle, a.stored * degree, 1e-12);
        EXPECT_NEAR(sheet.m_dRearAngle, -a.stored * degree, 1e-12);
    }
}

TEST_F(SlotProject, SettingsRoundTripAndRememberedNames)
{
    CSettingsFile settings(IniPath(), 0);
    AddCanopySlot(120, 260, 20.0);
    CCutCanopySheet canopy(project);
    canopy.m_Settings.KerfMM = 2.25;
    canopy.m_Settings.DxfType = 3;
    canopy.SaveSettings(settings);
    CSlotCutSettings loaded;
    loaded.Load(settings, "CCutCanopySheet");
    EXPECT_EQ(loaded.KerfMM, 2.25);
    EXPECT_EQ(loaded.DxfType, 3);
    settings.WriteString("CCutWingSheet", "SpeedMM_Sec", "0");
    settings.WriteString("CCutWingSheet", "KerfMM", "nan");
    loaded.Load(settings, "CCutWingSheet");
    EXPECT_EQ(loaded.SpeedMM_Sec, 0.01);
    EXPECT_EQ(loaded.KerfMM, 2.25); // kept

    g_strDocumentsFolder = dir.folder();
    CCutWingSheet wing(project);
    EXPECT_EQ(canopy.RememberedName(CSlotCutSheet::outGCode), dir.folder() + "Alpha.nc");
    canopy.RememberedName(CSlotCutSheet::outGCode) = "/elsewhere/x.nc";
    EXPECT_EQ(wing.RememberedName(CSlotCutSheet::outGCode), dir.folder() + "Alpha.nc");
    project.m_strName = "Beta";
    CCutCanopySheet again(project);
    EXPECT_EQ(again.RememberedName(CSlotCutSheet::outGCode), "/elsewhere/x.nc");
    EXPECT_EQ(again.RememberedName(CSlotCutSheet::outHpgl), dir.folder() + "Beta.hgl");
}

} // namespace
