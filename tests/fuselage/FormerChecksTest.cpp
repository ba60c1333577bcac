/*
 * Checks one fuselage former, a COrdinata, from its parameter limits to its unrolled sheeting. A
 * table of cases spoils a valid former, runs a check and compares both the corrected values and
 * the messages the host collected. The other tests follow the order the geometry needs:
 * ComputeFormer builds the outline and its parts, ApplySheeting derives the inner faces, and
 * strips and flat widths are measured on the result. Blended custom paths go in before
 * ComputeFormer instead. The kernel factor and the geometric tolerance are shared by the whole
 * program, so one test checks that they are put back.
 */
#include "FuselageTestSupport.h"

#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "fuselage/common/ToleranceScope.h"
#include "fuselage/former/OrdinataList.h"
#include "kernel/GeomKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

// One row of the table below. setup spoils a former that Sized has filled, check makes the call
// and may test its return value. messages is compared whole, so an empty list demands silence.
struct CheckCase {
    const char* name;
    std::function<void(COrdinata&)> setup;
    std::function<void(CFormerHost&, COrdinata&)> check;
    std::function<void(const COrdinata&)> expect;
    std::vector<std::string> messages;
};

// Formers at index 2, with the sizes of a former 100 mm above and 50 mm
// below the datum line, 50 mm half width.
void Sized(COrdinata& f)
{
    f.m_YUpperMM = 100;
    f.m_YLowerMM = -50;
    f.m_HeightMM = 150;
    f.m_HalfWidthMM = 50;
    f.m_HalfWidthUpperMM = 50;
    f.m_HalfWidthLowerMM = 50;
    f.TipoInterpRaggio[0] = f.TipoInterpRaggio[1] = f.TipoInterpRaggio[2] = f.TipoInterpRaggio[3] = 0;
}

const CheckCase kChecks[] = {
    {"FractionsAndModesClamped",
     [](COrdinata& f) {
         f.m_RaggioPerc[2] = 1.7;
         f.m_RaggioPerc[0] = -0.2;
         f.TipoInterpRaggio[1] = 9;
         f.TipoInterpOffsetYPuntoRaccordo = -3;
         f.TipoOrdinata = 7;
         f.InterpSlantAngle = 5;
     },
     [](CFormerHost& h, COrdinata& f) { f.CheckParameters(h, 2); },
     [](const COrdinata& f) {
         EXPECT_EQ(f.m_RaggioPerc[2], 1.0);
         EXPECT_EQ(f.m_RaggioPerc[0], 0.0);
         EXPECT_EQ(f.TipoInterpRaggio[1], 3);
         EXPECT_EQ(f.TipoInterpOffsetYPuntoRaccordo, 0);
         EXPECT_EQ(f.TipoOrdinata, 1);
         EXPECT_EQ(f.InterpSlantAngle, 1);
     },
     {}},
    {"YFilletsScaledToTheirSum",
     [](COrdinata& f) {
         // Fillets 1 and 3 share the height, so their sum may not pass 1. Here it is 1.25: 0.75 /
         // 1.25 = 0.6 and 0.5 / 1.25 = 0.4, which on 150 mm gives 90 and 60. The result 0 says
         // that something was changed.
         f.m_RaggioPerc[1] = 0.75;
         f.m_RaggioPerc[3] = 0.5;
     },
     [](CFormerHost& h, COrdinata& f) { EXPECT_EQ(f.NormaliseYFillets(h, 2), 0); },
     [](const COrdinata& f) {
         EXPECT_DOUBLE_EQ(f.m_RaggioPerc[1], 0.6);
         EXPECT_DOUBLE_EQ(f.m_RaggioPerc[3], 0.4);
         EXPECT_DOUBLE_EQ(f.m_FilletMM[1], 90);
         EXPECT_DOUBLE_EQ(f.m_FilletMM[3], 60);
     },
     {"2:64137"}},
    {"YFilletsJustAtTheLimitLeftAlone",
     [](COrdinata& f) {
         f.m_RaggioPerc[1] = 0.5;
         // The sum passes 1 by only 1e-7. That counts as rounding: the result is 1 and the
         // fraction must come back exactly.
         f.m_RaggioPerc[3] = 0.5000001;
         f.TipoInterpRaggio[3] = 1;
     },
     [](CFormerHost& h, COrdinata& f) { EXPECT_EQ(f.NormaliseYFillets(h, 2), 1); },
     [](const COrdinata& f) { EXPECT_EQ(f.m_RaggioPerc[3], 0.5000001); },
     {}},
    {"InterpolatedYFilletsCorrectedSilently",
     [](COrdinata& f) {
         f.m_RaggioPerc[1] = 0.75;
         f.m_RaggioPerc[3] = 0.75;
         f.TipoInterpRaggio[3] = 2;
     },
     [](CFormerHost& h, COrdinata& f) { f.CheckParameters(h, 2); },
     [](const COrdinata& f) { EXPECT_DOUBLE_EQ(f.m_RaggioPerc[1], 0.5); },
     {}},
    {"OwnSlantHeldSoTheSidesDoNotCross",
     [](COrdinata& f) {
         // A positive slant is limited by the part below the datum: at atan(50 / 50) = 45 degrees
         // the sides meet on the centre line at the lower edge. A negative one, in the next row,
         // is limited by the 100 mm above: atan(-50 / 100), about -26.57 degrees.
         f.SlantAngle = 50;
         f.InterpSlantAngle = 0;
     },
     [](CFormerHost& h, COrdinata& f) { f.CheckParameters(h, 2); },
     [](const COrdinata& f) { EXPECT_NEAR(f.SlantAngle, 45, 1e-12); },
     {"2:64138"}},
    {"SlantHeldAtTheUpperLimit",
     [](COrdinata& f) { f.SlantAngle = -40; },
     [](CFormerHost& h, COrdinata& f) { EXPECT_EQ(f.ClampSlantAngle(h, 2), 0); },
     [](const COrdinata& f) { EXPECT_NEAR(f.SlantAngle, std::atan(-0.5) * 180 / 3.14159265358979, 1e-9); },
     {}},
    {"XFilletsWithinTheHalfWidths",
     [](COrdinata& f) {
         // 70 mm exceeds the 50 mm half width and drops to 50, and the fraction follows to 1.0; -3
         // rises to 0. Each correction has its own message.
         f.m_FilletMM[0] = 70;
         f.m_FilletMM[2] = -3;
     },
     [](CFormerHost& h, COrdinata& f) { EXPECT_EQ(f.ClampXFillets(h, 2), 0); },
     [](const COrdinata& f) {
         EXPECT_EQ(f.m_FilletMM[0], 50);
         EXPECT_EQ(f.m_RaggioPerc[0], 1.0);
         EXPECT_EQ(f.m_FilletMM[2], 0);
     },
     {"2:64151", "2:64152"}},
    {"WidestPointOfAnEllipticalFormer",
     [](COrdinata& f) {
         // 0.9 of the 150 mm height would put the widest point 135 mm above the datum, over the
         // upper edge at 100. It is held at that edge, so the fraction becomes 100 / 150.
         f.TipoOrdinata = 1;
         f.OffsetYPuntoRaccordoPerc = 0.9;
     },
     [](CFormerHost& h, COrdinata& f) { EXPECT_EQ(f.ClampWidestPointOffset(h, 2), 0); },
     [](const COrdinata& f) {
         EXPECT_DOUBLE_EQ(f.OffsetYPuntoRaccordoPerc, 100.0 / 150);
         EXPECT_DOUBLE_EQ(f.m_YWidestMM, 100);
     },
     {"2:64139"}},
    {"NullSizes",
     [](COrdinata& f) {
         // Sizes need not be zero to count as null: width and height are each reported, and the
         // severe error flag is set.
         f.m_HalfWidthMM = f.m_HalfWidthUpperMM = f.m_HalfWidthLowerMM = 0.05;
         f.m_HeightMM = 0.01;
     },
     [](CFormerHost& h, COrdinata& f) { f.CheckSize(h, 2); },
     [](const COrdinata& f) { EXPECT_EQ(f.m_bSevereError, 1); },
     {"2:64453", "2:64454"}},
};

// The fillets of preset 3 on a rounded former of its own.
void Fillets3(COrdinata& f)
{
    f.m_RaggioPerc[0] = f.m_RaggioPerc[2] = 0.5;
    f.m_RaggioPerc[1] = f.m_RaggioPerc[3] = 0.25;
    f.TipoInterpRaggio[0] = f.TipoInterpRaggio[1] = f.TipoInterpRaggio[2] = f.TipoInterpRaggio[3] = 0;
}

class FormerChecks : public testing::TestWithParam<CheckCase>
{};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// CheckCase; without it a failing row would be printed as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* out)
{
    *out << c.name;
}

} // namespace

TEST_P(FormerChecks, ClampsAndTheirMessages)
{
    const CheckCase& c = GetParam();
    CTestHost host;
    COrdinata f;
    Sized(f);
    c.setup(f);
    c.check(host, f);
    c.expect(f);
    EXPECT_EQ(host.messages, c.messages);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormerChecks, testing::ValuesIn(kChecks),
                         [](const testing::TestParamInfo<CheckCase>& p) {
                             // googletest accepts only letters, digits and underscores here and
                             // wants each name once, which binds the name field of every row.
                             return std::string(p.param.name);
                         });

// A plain TEST despite the shared suite name, so it runs once and has no GetParam.
TEST(FormerChecks, ConversionsAndInterpolationModes)
{
    COrdinata f;
    Sized(f);
    EXPECT_EQ(f.WidthToFraction(25), 0.5);
    EXPECT_EQ(f.FractionToHeight(0.5), 75);
    EXPECT_EQ(f.GetPartReference(3), 50);
    EXPECT_EQ(f.GetPartExtent(3), 150);
    EXPECT_EQ(f.GetPartExtent(4), 0);
    // Dividing would give 5 / 0.01 = 500; so small a half width counts as none.
    f.m_HalfWidthMM = 0.01;
    EXPECT_EQ(f.WidthToFraction(5), 0.0) << "below the geometric tolerance";
    COrdinata other;
    other.TipoInterpRaggio[2] = 3;
    other.InterpSlantAngle = 0;
    f.CopyInterpolationModes(&other);
    EXPECT_EQ(f.TipoInterpRaggio[2], 3);
    f.CopyInterpolationModes(nullptr);
    f.ClearInterpolationModes();
    EXPECT_EQ(f.TipoInterpRaggio[2], 0);
    EXPECT_EQ(f.InterpSlantAngle, 0);
    // Two neighbours at the same station leave no gap to divide by; the answer is the middle.
    EXPECT_EQ(f.GetStationFraction(0.3, 0.3), 0.5);
    f.m_RaggioPerc[1] = 0.4;
    CTestHost host;
    f.ApplyShapePreset(host, 4, 0);
    EXPECT_EQ(f.TipoOrdinata, 1);
    EXPECT_EQ(f.m_RaggioPerc[1], 0.4) << "preset 4 keeps the fillets";
}

TEST(FormerSheeting, KernelAndGeometryTolerancesComeBack)
{
    // Both settings get chosen values first, so that a missing restore shows up as a difference.
    gk_set_tolerance_factor(10000);
    ProgramContext().GeometricTolerance = 0.02;
    for (int sheeting : {1, 2}) {
        CTestHost host;
        host.TipoCopertura = sheeting;
        COrdinata f;
        f.PosPerc = 0.4;
        f.TipoCoperturaParte[0] = f.TipoCoperturaParte[1] = 2;
        ComputeFormer(host, f, 0);
        ASSERT_EQ(f.ApplySheeting(host), 1);
        EXPECT_EQ(gk_get_tolerance_factor(), 10000) << sheeting;
        f.TipoOrdinata = 1;
        f.BuildSectionGeometry(host);
        f.CreateShape();
        EXPECT_EQ(ProgramContext().GeometricTolerance, 0.02);
        EXPECT_GT(f.Computed().m_PartUpper.GetLength(), 0);
    }
    // Every way out of the scope, a throw too.
    try {
        // The throw is only a way out of the block: the destructor runs during unwinding and must
        // bring back 10000 for the 7 and 0.02 for the 0.5.
        CToleranceScope scope;
        scope.SetKernelFactor(7);
        scope.SetGeometryTolerance(0.5);
        throw std::runtime_error("out");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(gk_get_tolerance_factor(), 10000);
    EXPECT_EQ(ProgramContext().GeometricTolerance, 0.02);
}

TEST(FormerSheeting, ATooLowFormerGetsOneLineHalfWayBetweenTheInnerFaces)
{
    // 6 mm high, 3 mm of sheeting on each side: the inner faces are at
    // 5 - 3 = 2 and -1 + 3 = 2.
    CFlatHost host(5, -1, 30);
    host.TipoCopertura = 1;
    COrdinata f;
    f.PosPerc = 0.5;
    ComputeFormer(host, f, 0);
    f.ApplySheeting(host);
    for (CElement* inner : {&f.Computed().m_InnerUpper, &f.Computed().m_InnerLower}) {
        double x0, y0, x1, y1;
        ASSERT_TRUE(inner->GetEndPoint(0, &x0, &y0));
        ASSERT_TRUE(inner->GetEndPoint(1, &x1, &y1));
        EXPECT_DOUBLE_EQ(y0, 2.0);
        EXPECT_DOUBLE_EQ(y1, 2.0);
        EXPECT_DOUBLE_EQ(x0, -x1);
    }

    // Narrower than both side sheetings: the inner sides on the centre line.
    CFlatHost narrow(40, -40, 2.5);
    // 2.5 mm of half width less 3 mm of side sheeting would put the inner side at -0.5, across the
    // centre, so it is held at 0. Its height runs from -37 to 37, which is 74.
    narrow.TipoCopertura = 1;
    COrdinata n;
    n.PosPerc = 0.5;
    ComputeFormer(narrow, n, 0);
    n.ApplySheeting(narrow);
    CDoubleRect side;
    n.Computed().m_InnerSide.GetBoundingRect(side);
    EXPECT_EQ(side.left, 0);
    EXPECT_EQ(side.right, 0);
    EXPECT_NEAR(side.Height(), 80 - 2 * 3, 1e-9) << "cut by the flat upper and lower sheetings";
}

TEST(FormerHalfOutline, PartsMissingOrNotReachingTheCentreLine)
{
    COrdinata side;
    side.Computed().m_Outline.MakePolyline(-20, -10);
    side.Computed().m_Outline.AddVertex(-20, 10);
    // The side is drawn upwards, from -10 to 10, and there is no upper or lower part. The half
    // outline still starts at the top, so the segment has to be turned round.
    side.Computed().m_PartLeft.MakeSegment(CPointListPoint(-20, -10), CPointListPoint(-20, 10), ELEM_LINE);
    EXPECT_EQ(side.BuildHalfOutline(), 1);
    CPointList v;
    side.Computed().m_HalfOutline.GetVertices(v);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0]->y, 10) << "from the side's end";
    EXPECT_EQ(v[1]->y, -10);

    COrdinata shortUpper;
    // The upper part starts at x = -5 and misses the centre line at 0. Such a half outline is
    // refused, and the element is left empty rather than half built.
    shortUpper.Computed().m_PartUpper.MakePolyline(-5, 10);
    shortUpper.Computed().m_PartUpper.AddVertex(-20, 10);
    shortUpper.Computed().m_Outline.Copy(shortUpper.Computed().m_PartUpper);
    shortUpper.Computed().m_PartLeft.MakeSegment(CPointListPoint(-20, -10), CPointListPoint(-20, 10),
                                                 ELEM_LINE);
    EXPECT_EQ(shortUpper.BuildHalfOutline(), 0);
    EXPECT_EQ(shortUpper.Computed().m_HalfOutline.GetKind(), ELEM_EMPTY);

    COrdinata none;
    EXPECT_EQ(none.BuildHalfOutline(), 0);
}

TEST(FormerDevelopment, TwoEqualFormersUnfoldIntoARectangle)
{
    CTestHost host;
    COrdinata a, b;
    a.PosPerc = 0.3;
    ComputeFormer(host, a, 0);
    // b is never computed itself: the upper part used for it below comes over with CopyFrom, and
    // only its station moves by 40 mm.
    b.CopyFrom(a);
    b.m_XMM = a.m_XMM + 40;
    CPointList edgeA, edgeB, half;
    ASSERT_EQ(
        a.DevelopSheetingStrip(edgeA, edgeB, a.Computed().m_PartUpper, b.Computed().m_PartUpper, 40, 0, 12),
        1);
    ASSERT_EQ(edgeA.size(), 12u);
    ASSERT_EQ(edgeB.size(), 12u);
    ASSERT_EQ(a.SampleHalfCurve(half, a.Computed().m_PartUpper, 12), 1);
    // The expected length is taken from the curve itself by adding the chords between the same 12
    // samples. Equal formers leave nothing to skew, so both edges stay on x = 0, each measured
    // from its own former.
    double along = 0;
    for (size_t i = 0; i < 12; ++i) {
        if (i > 0)
            along += std::hypot(half[i]->x - half[i - 1]->x, half[i]->y - half[i - 1]->y);
        EXPECT_NEAR(edgeA[i]->x, 0, 1e-9) << i;
        EXPECT_NEAR(edgeA[i]->y, along, 1e-9) << i;
        EXPECT_NEAR(edgeB[i]->x, 0, 1e-9) << i;
        EXPECT_NEAR(edgeB[i]->y, along, 1e-9) << i;
    }
    // Two samples are too few, and the edges filled by the earlier call must be emptied.
    EXPECT_EQ(
        a.DevelopSheetingStrip(edgeA, edgeB, a.Computed().m_PartUpper, b.Computed().m_PartUpper, 40, 0, 2),
        0);
    EXPECT_TRUE(edgeA.empty());

    // The flat-sheet width where the sheet meets the outline; nothing above it.
    CPointList width;
    EXPECT_EQ(a.MeasureFlatSheetWidth(width, a.m_YUpperMM + 1), 0);
    EXPECT_TRUE(width.empty());
    ASSERT_EQ(a.MeasureFlatSheetWidth(width, 0), 1);
    EXPECT_NEAR(width[1]->y, a.m_HalfWidthMM, 1e-6);

    // The driver develops the strip towards the next former and leaves the last one none.
    COrdinataList formers;
    formers.m_pOwner = &host;
    formers.AddCopy(a);
    formers.AddCopy(b);
    // A left-over point on the last former, which has no next one to develop towards. The call on
    // former 0 has to clear this edge, while it writes its own edge A and its neighbour's edge B.
    formers.GetAt(1)->Computed().m_StripEdgeA[0].AddPoint(1, 1, 1);
    host.TipoCopertura = 1;
    EXPECT_EQ(formers.GetAt(0)->DevelopSheeting(host, formers, 0, 8), 1);
    EXPECT_EQ(formers.GetAt(0)->Computed().m_StripEdgeA[0].size(), 8u);
    EXPECT_EQ(formers.GetAt(1)->Computed().m_StripEdgeB[1].size(), 8u);
    EXPECT_TRUE(formers.GetAt(1)->Computed().m_StripEdgeA[0].empty());
}

TEST(FormerDevelopment, UnfoldingPicksThePointLeftOfTheDirection)
{
    // S at the origin on one former, T on the other 30 away; U 10 up on S's former.
    CPointListPoint p(0, 0), q(30, 0);
    // U lies 10 from S and hypot(10, 30) from T, so circles of these radii about p and q meet at
    // (0, 10) and (0, -10). The first is on the left going from p to q. p carries the start in and
    // the result out.
    ASSERT_EQ(
        UnfoldStripPoint(p, q, CPointListPoint(0, 0), CPointListPoint(0, 0), CPointListPoint(0, 10), 30), 1);
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 10, 1e-12);
    // Circles that do not meet.
    CPointListPoint far(0, 0);
    EXPECT_EQ(UnfoldStripPoint(far, CPointListPoint(500, 0), CPointListPoint(0, 0), CPointListPoint(0, 0),
                               CPointListPoint(0, 1), 1),
              0);
}

TEST(FormerCustomPaths, AFormerBetweenTwoBlendsTheirPaths)
{
    CTestHost host;
    COrdinata previous, next, plain, middle;
    previous.PosPerc = 0.2;
    previous.ApplyShapePreset(host, 5, 0);
    ComputeFormer(host, previous, 0);
    next.PosPerc = 0.6;
    Fillets3(next);
    ComputeFormer(host, next, 2);
    ASSERT_EQ(previous.TipoRound[0], 2);
    ASSERT_EQ(previous.m_CustomPath[0].GetCount(), 5);

    // Neither neighbour has a path: nothing changes.
    middle.PosPerc = 0.3;
    middle.InterpolateCustomPaths(next, next);
    EXPECT_EQ(middle.TipoRound[0], 0);
    EXPECT_TRUE(middle.m_CustomPath[0].empty());

    // One has: the other lends its rounding sampled to as many points.
    middle.InterpolateCustomPaths(previous, next);
    EXPECT_EQ(middle.TipoRound[0], 2);
    EXPECT_EQ(middle.TipoRound[1], 2);
    COrdinata copy;
    copy.CopyFrom(next);
    copy.MakeUpperCustomPath(3);
    ASSERT_EQ(middle.m_CustomPath[0].GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const GkPoint a = previous.m_CustomPath[0].GetAt(i)->PuntoNorm,
                      b = copy.m_CustomPath[0].GetAt(i)->PuntoNorm;
        // The weight is the place between the neighbours, (0.3 - 0.2) / (0.6 - 0.2) = 0.25, so
        // each point lies a quarter of the way from previous to next.
        EXPECT_NEAR(middle.m_CustomPath[0].GetAt(i)->PuntoNorm.x, a.x + 0.25 * (b.x - a.x), 1e-12) << i;
        EXPECT_NEAR(middle.m_CustomPath[0].GetAt(i)->PuntoNorm.y, a.y + 0.25 * (b.y - a.y), 1e-12) << i;
    }

    // The paths of the middle former shape it: its outline follows them.
    ComputeFormer(host, middle, 1);
    EXPECT_GT(middle.Computed().m_Outline.GetLength(), 0);
    EXPECT_EQ(middle.BuildHalfOutline(), 1);
}
