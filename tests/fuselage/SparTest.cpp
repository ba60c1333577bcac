// Spars at the formers: where each placement type puts the notch, the
// notch cut out of the shape, and the spar computed through its range.
#include "FuselageTestSupport.h"
#include "GeosCheck.h"

#include "core/StringTable.h"
#include "fuselage/parts/SparList.h"
#include "preview3d/Scene3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The notch angle in [0, 360).
double Degrees(double angle)
{
    const double a = std::fmod(angle, 360.0);
    return a < 0 ? a + 360 : a;
}

double Stretch0(double angle)
{
    return 1 / std::cos(angle);
}

CDoubleRect Box(CElement& e)
{
    CDoubleRect box;
    e.GetBoundingRect(box);
    return box;
}

// A former 100 wide from y = -40 to 80 with square corners (a flat
// fuselage), alone in its list, ready for a spar.
struct SquareFormer {
    CFlatHost host{80, -40, 50};
    COrdinataList list;
    CSpar spar;
    explicit SquareFormer(const std::function<void(COrdinata&, int)>& setup = {})
    {
        BuildFormers(list, host, {0.5}, setup);
        spar.IdOrdinataFrom = spar.IdOrdinataTo = list.GetAt(0)->Id;
        spar.GetFormerIndexRange(list);
        spar.WidthMM = 6;
        spar.HeightMM = 10;
    }
    COrdinata& former() { return *list.GetAt(0); }
};

} // namespace

TEST(SparPlacement, EachTypePutsTheNotchOnItsCurve)
{
    struct Case {
        const char* name;
        int type;
        int shape;
        double position; // along the curve
        CPointListPoint requested;
        CPointListPoint centre;
        double angle;
        int extend;
    };
    const Case cases[] = {
        {"free", SPAR_FREE, 0, 0, {-20, 10}, {-20, 10}, 30, 0},
        {"upper centred", SPAR_UPPER, 0, 0.5, {}, {0, 77}, 270, 1},
        {"upper centred ellipse", SPAR_UPPER, 5, 0.5, {}, {0, 77.005}, 270, 1},
        // 27.5 along the 100 mm top from its right end: (100 - 10) x 0.25 + 10 / 2.
        {"upper along", SPAR_UPPER, 0, 0.25, {}, {22.5, 77}, 270, 1},
        {"lower centred", SPAR_LOWER, 0, 0.5, {}, {0, -37}, 90, 1},
        {"lower along", SPAR_LOWER, 0, 0.25, {}, {-22.5, -37}, 90, 1},
        {"left side", SPAR_LEFT, 0, 0.5, {}, {47, 20}, 180, 1},
        {"right side", SPAR_RIGHT, 0, 0.5, {}, {-47, 20}, 0, 1},
        {"around from the top, half way", SPAR_AROUND, 0, 0.5, {}, {0, -37}, 90, 1},
        {"around from the top, at it", SPAR_AROUND, 0, 1.0, {}, {0, 77}, 270, 1},
        // A quarter of the 440 mm round: 50 to the corner, 60 down the left side.
        {"around from the top, a quarter", SPAR_AROUND, 0, 0.25, {}, {-47, 20}, 0, 1},
        {"around from the bottom, half way", SPAR_AROUND2, 0, 0.5, {}, {0, 77}, 270, 1},
        {"around from the bottom, a quarter", SPAR_AROUND2, 0, 0.25, {}, {47, 20}, 180, 1},
        {"left, straight in the side view", SPAR_LEFT_Y_STRAIGHT, 0, 0, {0, 20}, {47, 20}, 180, 1},
        {"right, straight in the side view", SPAR_RIGHT_Y_STRAIGHT, 0, 0, {0, -10}, {-47, -10}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SquareFormer square;
        COrdinata& f = square.former();
        square.spar.TipoPosizionamento = c.type;
        square.spar.Forma = c.shape;
        square.spar.PosPerc = c.position;
        f.m_SparContactPoint = c.requested;
        f.m_SparNotchAngle = 30;
        ASSERT_EQ(f.PlaceSpar(square.list, square.spar), 1);
        ASSERT_EQ(f.m_bSparPlaced, 1);
        EXPECT_EQ(f.m_bSparForcesPath, 1);
        EXPECT_NEAR(f.m_SparNotchCentre.x, c.centre.x, 1e-6);
        EXPECT_NEAR(f.m_SparNotchCentre.y, c.centre.y, 1e-6);
        EXPECT_NEAR(Degrees(f.m_SparNotchAngle), c.angle, 1e-6);
        EXPECT_EQ(f.m_bSparExtend, c.extend);
    }
}

TEST(SparPlacement, ByHeightOnRoundedCornersAndAboveTheFormer)
{
    // Upper fillets 20 high: at 70 the spar sits on the rounded corner.
    SquareFormer square([](COrdinata& f, int) {
        f.m_RaggioPerc[0] = 0.4;
        f.m_RaggioPerc[1] = 20.0 / 120;
    });
    COrdinata& f = square.former();
    square.spar.TipoPosizionamento = SPAR_LEFT_Y_STRAIGHT;
    f.m_SparContactPoint = CPointListPoint(0, 70);
    ASSERT_EQ(f.PlaceSpar(square.list, square.spar), 1);
    const CPointListPoint contact = f.m_SparContactPoint, centre = f.m_SparNotchCentre;
    EXPECT_NEAR(contact.y, 70, 1e-9);
    EXPECT_GT(contact.x, 30);
    EXPECT_LT(f.Computed().m_Outline.DistanceToCurve(contact.x, contact.y), 1e-6);
    EXPECT_NEAR(std::hypot(centre.x - contact.x, centre.y - contact.y), 3, 1e-9);
    EXPECT_LT(centre.x, contact.x);
    EXPECT_TRUE(f.Computed().m_Outline.ContainsPoint(centre));

    // Above the former nothing is placed, and nothing fails.
    f.m_SparContactPoint = CPointListPoint(0, 100);
    EXPECT_EQ(f.PlaceSpar(square.list, square.spar), 1);
    EXPECT_EQ(f.m_bSparPlaced, 0);
    EXPECT_EQ(f.m_bSparSkipped, 1);

    square.spar.TipoPosizionamento = 9;
    EXPECT_EQ(f.PlaceSpar(square.list, square.spar), 0);
}

TEST(SparPlacement, ExceptionsAndSubdivisionFormersPassWithoutPlace)
{
    CFlatHost host(80, -40, 50);
    COrdinataList list;
    BuildFormers(list, host, {0.2, 0.3, 0.4, 0.5});
    list.GetAt(2)->m_bSubdivided = 1;
    CSpar spar;
    spar.TipoPosizionamento = SPAR_UPPER;
    spar.PosPerc = 0.5;
    spar.ArrayIdOrdinateEccezione.push_back(uint32_t(list.GetAt(1)->Id));
    // Listed, and a subdivision former whose nearest stored former in front is listed.
    for (int i : {1, 2}) {
        COrdinata& f = *list.GetAt(i);
        EXPECT_EQ(f.PlaceSpar(list, spar), 1) << i;
        EXPECT_EQ(f.m_bSparPlaced, 0) << i;
        EXPECT_EQ(f.m_bSparForcesPath, 0) << i;
    }
    EXPECT_EQ(list.GetAt(3)->PlaceSpar(list, spar), 1);
    EXPECT_EQ(list.GetAt(3)->m_bSparPlaced, 1);
    // A free spar goes through every former.
    spar.TipoPosizionamento = SPAR_FREE;
    EXPECT_EQ(list.GetAt(1)->PlaceSpar(list, spar), 1);
    EXPECT_EQ(list.GetAt(1)->m_bSparPlaced, 1);
}

TEST(SparNotch, TheSectionIsCutFromTheShapeAndStretchedBySlopes)
{
    struct Case {
        const char* name;
        int shape;
        double oblique[2];
        double width;  // of the section's box, across the notch (x here)
        double height; // along the curve
        double cut;    // area taken from the former
    };
    // The upper centred spar: its width runs down into the former, its
    // height along the top; opened 10 mm through the top.
    const Case cases[] = {
        {"rectangle", 0, {0, 0}, 10, 6, 60},
        {"right triangle", 2, {0, 0}, 10, 6, 30},
        {"ellipse", 5, {0, 0}, 10, 6, std::numbers::pi * 3 * 5},
        {"sixty degrees across", 0, {std::numbers::pi / 3, 0}, 20, 6, 120},
        {"sixty degrees along", 0, {0, std::numbers::pi / 3}, 10, 12, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SquareFormer square;
        COrdinata& f = square.former();
        square.spar.TipoPosizionamento = SPAR_UPPER;
        square.spar.PosPerc = 0.5;
        square.spar.Forma = c.shape;
        square.spar.SetId(7);
        ASSERT_EQ(f.PlaceSpar(square.list, square.spar), 1);
        f.m_SparObliqueAngle[0] = c.oblique[0];
        f.m_SparObliqueAngle[1] = c.oblique[1];
        const double before = f.Computed().m_Shape.GetAt(0)->GetArea();
        ASSERT_EQ(f.BuildSparNotch(square.list, square.spar), 1);
        ASSERT_EQ(f.Computed().m_SparSections.GetCount(), 1);
        CElement& section = *f.Computed().m_SparSections.GetAt(0);
        EXPECT_EQ(section.Extras().linkKey, 7);
        EXPECT_EQ(section.GetRegionFillColor(), 5);
        EXPECT_NEAR(Box(section).Width(), c.width, 1e-3);
        EXPECT_NEAR(Box(section).Height(), c.height, 1e-3);
        EXPECT_NEAR(Box(section).top, 80, 0.01); // stretched from the contact on the top
        ASSERT_EQ(f.Computed().m_SparNotches.GetCount(), 1);
        EXPECT_EQ(f.Computed().m_SparNotches.GetAt(0)->Extras().linkKey, 7);
        EXPECT_NEAR(Box(*f.Computed().m_SparNotches.GetAt(0)).top,
                    c.shape == 0 ? 80 + 10 * Stretch0(c.oblique[1]) : 80, 0.01);
        ASSERT_EQ(f.Computed().m_Shape.GetCount(), 1);
        EXPECT_NEAR(before - f.Computed().m_Shape.GetAt(0)->GetArea(), c.cut, 0.05);
        EXPECT_EQ(square.spar.m_Sections.GetCount(), 1);
        EXPECT_EQ(square.spar.m_Sections.GetAt(0)->Extras().ownerIndex, f.Id);
    }
}

TEST(SparNotch, ASliverLeftBesideANotchIsDropped)
{
    SquareFormer square;
    COrdinata& f = square.former();
    // A notch 1 wide right across the former, 0.04 from its right side:
    // the strip beside it (4.8 mm2) is below 0.001 x 50 x 120.
    square.spar.TipoPosizionamento = SPAR_FREE;
    square.spar.WidthMM = 1;
    square.spar.HeightMM = 200;
    f.m_SparContactPoint = CPointListPoint(49.46, 20);
    f.m_SparNotchAngle = 0;
    ASSERT_EQ(f.PlaceSpar(square.list, square.spar), 1);
    ASSERT_EQ(f.BuildSparNotch(square.list, square.spar), 1);
    ASSERT_EQ(f.Computed().m_Shape.GetCount(), 1);
    EXPECT_LT(Box(*f.Computed().m_Shape.GetAt(0)).right, 49);
    EXPECT_EQ(f.Computed().m_Shape.GetAt(0)->GetRegionFillColor(), 40);
}

TEST(SparValues, SizeOffsetAndOriginFollowTheRange)
{
    CFlatHost host(80, -40, 50);
    COrdinataList list;
    BuildFormers(list, host, {0.2, 0.4, 0.6});
    CSpar spar;
    spar.IdOrdinataFrom = list.GetAt(0)->Id;
    spar.IdOrdinataTo = list.GetAt(2)->Id;
    spar.GetFormerIndexRange(list);
    spar.Tapered = 1;
    spar.WidthMM = 10;
    spar.WidthEndMM = 6;
    spar.HeightMM = spar.HeightEndMM = 8;
    spar.OffsetStartMM = 1;
    spar.OffsetEndMM = 3;
    spar.m_RadialReference[1] = CPointListPoint(10, 20);
    spar.m_RadialAngle[1] = 1;
    double w, h, offset, value;
    CPointListPoint origin;
    const COrdinata& middle = *list.GetAt(1);
    middle.GetSparSectionAt(list, spar, &w, &h);
    middle.GetSparOffsetAt(list, spar, &offset);
    middle.GetSparRadialOriginAt(list, spar, &origin, &value);
    EXPECT_DOUBLE_EQ(w, 8);
    EXPECT_DOUBLE_EQ(h, 8);
    EXPECT_DOUBLE_EQ(offset, 2);
    EXPECT_DOUBLE_EQ(origin.x, 5);
    EXPECT_DOUBLE_EQ(value, 0.5);
    spar.Tapered = 0;
    middle.GetSparSectionAt(list, spar, &w, &h);
    EXPECT_DOUBLE_EQ(w, 10);
}

namespace {

// Five flat formers 100 mm apart and an upper spar over them.
struct SparRun {
    CFlatHost host{80, -40, 50};
    COrdinataList list;
    CSpar spar;
    SparRun()
    {
        BuildFormers(list, host, {0.1, 0.2, 0.3, 0.4, 0.5});
        spar.SetId(3);
        spar.IdOrdinataFrom = list.GetAt(0)->Id;
        spar.IdOrdinataTo = list.GetAt(4)->Id;
        spar.TipoPosizionamento = SPAR_UPPER;
        spar.PosPerc = 0.25;
        spar.WidthMM = 6;
        spar.HeightMM = 10;
        spar.INTERPOLA_RADIAL = 0;
    }
};

} // namespace

TEST(SparCompute, AFormerThatDoesNotForceThePathTakesItFromTheOthers)
{
    SparRun run;
    run.spar.ArrayIdOrdinateEccezione.push_back(uint32_t(run.list.GetAt(2)->Id));
    ASSERT_EQ(run.spar.Compute(run.host, run.list), 1);
    for (int i = 0; i < 5; ++i) {
        const COrdinata& f = *run.list.GetAt(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(f.m_bSparFromPath, i == 2 ? 1 : 0);
        EXPECT_NEAR(f.m_SparNotchCentre.x, 22.5, 1e-6);
        EXPECT_NEAR(f.m_SparNotchCentre.y, 77, 1e-6);
        EXPECT_EQ(f.Computed().m_SparNotches.GetCount(), 1);
        // A level spar has no slope.
        EXPECT_NEAR(f.m_SparObliqueAngle[0], 0, 1e-9);
        EXPECT_NEAR(f.m_SparObliqueAngle[1], 0, 1e-9);
    }
    // What the placement made of the ends is the spar's own now.
    EXPECT_NEAR(run.spar.PosXMM_From, 22.5, 1e-6);
    EXPECT_NEAR(run.spar.PosYMM_To, 77, 1e-6);
    EXPECT_NEAR(run.spar.Angolo_From, 270, 1e-6);
    // Its strip: 400 long, as deep as the section, from the origin.
    CDoubleRect strip;
    run.spar.m_StripShape.GetBoundingRect(strip);
    EXPECT_EQ(run.spar.m_StripShape.GetKind(), ELEM_REGION);
    EXPECT_NEAR(strip.left, 0, 1e-9);
    EXPECT_NEAR(strip.bottom, 0, 1e-9);
    EXPECT_NEAR(strip.Width(), 400, 1e-6);
    EXPECT_NEAR(strip.Height(), 6, 1e-6);
    // The pages read its depth at a former.
    double upper, lower;
    CSparList spars;
    spars.push_back(std::make_unique<CSpar>());
    spars.back()->CopyFrom(run.spar);
    COrdinata& third = *run.list.GetAt(3);
    struct Host : CFlatHost {
        Host() : CFlatHost(80, -40, 50) {}
        CSparList* spars = nullptr;
        COrdinataList* formers = nullptr;
        CSparList* GetSpars() override { return spars; }
        COrdinataList* GetWorkingFormers() override { return formers; }
    } host;
    host.spars = &spars;
    host.formers = &run.list;
    third.GetAttachedSparOffsets(host, 3, &upper, &lower);
    EXPECT_NEAR(upper, 6, 1e-6);
    EXPECT_EQ(lower, 0);
}

TEST(SparCompute, OneFormerRangesAndShortStrips)
{
    SparRun run;
    run.spar.IdOrdinataTo = run.spar.IdOrdinataFrom;
    run.spar.TipoPosizionamento = SPAR_FREE;
    run.spar.PosXMM_From = 10;
    run.spar.PosXMM_To = 30;
    run.spar.PosYMM_From = 0;
    run.spar.PosYMM_To = 20;
    ASSERT_EQ(run.spar.Compute(run.host, run.list), 1);
    const COrdinata& f = *run.list.GetAt(0);
    // Midway between the start and end values.
    EXPECT_NEAR(f.m_SparNotchCentre.x, 20, 1e-9);
    EXPECT_NEAR(f.m_SparNotchCentre.y, 10, 1e-9);
    EXPECT_EQ(f.m_SparObliqueAngle[0], 0);
    EXPECT_EQ(f.m_SparObliqueAngle[1], 0);
    EXPECT_EQ(run.spar.m_StripShape.GetKind(), ELEM_EMPTY);
}

TEST(SparCompute, SlopesFollowThePathButNotASteepStep)
{
    SparRun run;
    // Placed lateral positions: a level run, then a sudden step of 200 over
    // 100 mm between the fourth and fifth formers.
    const double lateral[] = {0, 0, 0, 0, 200};
    for (int i = 0; i < 5; ++i)
        run.list.GetAt(i)->m_SparNotchCentre = CPointListPoint(lateral[i], 10 * i);
    run.spar.GetFormerIndexRange(run.list);
    run.spar.ComputeSlopes(run.list);
    // The step does not tilt the fourth former: its level side counts.
    EXPECT_NEAR(run.list.GetAt(3)->m_SparObliqueAngle[0], 0, 1e-9);
    // The vertical path climbs 10 in 100 everywhere.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(run.list.GetAt(i)->m_SparObliqueAngle[1], std::atan(0.1), 1e-6) << i;
}

TEST(SparCompute, ApplyAllStartsFromTheInnerContourAndBuildsTheSolids)
{
    SparRun run;
    CSparList spars;
    spars.push_back(std::make_unique<CSpar>());
    spars.back()->CopyFrom(run.spar);
    spars.push_back(std::make_unique<CSpar>());
    spars.back()->CopyFrom(run.spar);
    spars.back()->SetId(4);
    spars.back()->PosPerc = 0.75;
    spars.back()->Phantom = 1;
    ProgressRecorder progress;
    ASSERT_EQ(spars.ApplyAll(run.list, true), 1);
    EXPECT_EQ(progress.texts, std::vector<int>{64444});
    const double inner = run.list.GetAt(1)->Computed().m_InnerContour.GetAt(0)->GetArea();
    // Twice: the shapes start again from the inner contour each time.
    ASSERT_EQ(spars.ApplyAll(run.list, false), 1);
    for (const auto& f : run.list) {
        EXPECT_EQ(f->Computed().m_SparNotches.GetCount(), 2);
        ASSERT_EQ(f->Computed().m_Shape.GetCount(), 1);
        EXPECT_NEAR(f->Computed().m_Shape.GetAt(0)->GetArea(), inner - 120, 1e-6);
    }
    CScene3D scene;
    spars.Build3D(scene, 5);
    CSceneGroup* main = scene.groups.FindOrAdd(LoadString(64176));
    CSceneGroup* phantom = scene.groups.FindOrAdd(LoadString(64176) + LoadString(64445));
    // Four bands and two caps each.
    EXPECT_EQ(main->primitives.size(), 6u);
    EXPECT_EQ(phantom->primitives.size(), 6u);
    EXPECT_EQ(phantom->visible, 0);
    EXPECT_EQ(main->primitives.At(0)->value, 5);
    EXPECT_EQ(main->primitives.At(0)->colour, 0xFF0000u); // blue
}
