// Wing slots and canopy slots: their records, outlines, regions, their
// drawings on the project drawing and the meshes of the 3D preview.
#include "FuselageTestSupport.h"
#include "RecordTestSupport.h"

#include "common/CommaLocale.h"
#include "common/MessageRecorder.h"
#include "core/SettingsFile.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/LayerTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

CDoubleRect Box(CElement& e)
{
    CDoubleRect box;
    e.GetBoundingRect(box);
    return box;
}

// A symmetric airfoil of chord 1, trailing edge to trailing edge over the top.
void Airfoil(CPointList& points, int n)
{
    // Gives 2n + 1 points: x runs from 1 to 0 at i = n and back to 1, closer together near both
    // edges. n = 30 makes 61 points, n = 2 makes 5.
    for (int i = 0; i <= 2 * n; ++i) {
        const double t = kPi * i / n; // 0 .. 2 pi
        const double x = (1 + std::cos(t)) / 2;
        // The factors add up to 0 at x = 1, so both halves meet at the trailing edge. The greatest
        // value is about 0.06, near x = 0.3.
        const double y = 0.6 *
                         (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                          0.1036 * x * x * x * x) *
                         (i <= n ? 1 : -1);
        points.AddPoint(x, y, 1);
    }
}

} // namespace

TEST(WingSlot, OutlinesOfPlatesTubesAndAirfoils)
{
    MessageRecorder messages;
    CWingSlot plate;
    plate.CordaMM = 100;
    plate.SpessRettMM = 10;
    plate.PosNasoMM = CPointListPoint(300, 20);
    plate.AngoloIncidenza = 0.1;
    ASSERT_EQ(plate.Compute(), 1);
    EXPECT_EQ(plate.m_bValid, 1);
    // (chord, half thickness) turned down by the incidence about the nose.
    ASSERT_EQ(plate.m_OutlinePoints.size(), 5u);
    // The first point is the upper corner at the trailing edge, (100, 5) from the nose. Turned by
    // 0.1 it lands at about (400.00, 14.99).
    EXPECT_NEAR(plate.m_OutlinePoints[0]->x, 300 + 100 * std::cos(0.1) + 5 * std::sin(0.1), 1e-9);
    EXPECT_NEAR(plate.m_OutlinePoints[0]->y, 20 - 100 * std::sin(0.1) + 5 * std::cos(0.1), 1e-9);
    // Chord times thickness, 100 * 10; the turn must not change it.
    EXPECT_NEAR(plate.m_Region.GetArea(), 1000, 1e-6);
    EXPECT_EQ(plate.m_Region.GetRegionFillColor(), 30);
    EXPECT_EQ(plate.m_Region.GetRegionTransparency(), 25);
    // An incidence this small is no incidence.
    plate.AngoloIncidenza = 5e-8;
    ASSERT_EQ(plate.Compute(), 1);
    // Compared exactly: turning by 5e-8 would lower this corner by about 5e-6, so 25 = 20 + 5
    // shows that no turn was made.
    EXPECT_EQ(plate.m_OutlinePoints[0]->y, 25);

    CWingSlot tube;
    tube.TipoProfilo = WING_SLOT_TUBE;
    tube.DiameterMM = 20;
    tube.PosNasoMM = CPointListPoint(300, 20);
    // An incidence must make no difference to a circle. The expected box is centred on the nose
    // point: 300 - 10 on the left and 20 + 10 at the top.
    tube.AngoloIncidenza = 0.5;
    ASSERT_EQ(tube.Compute(), 1);
    EXPECT_EQ(tube.m_Outline.GetKind(), ELEM_POLYLINE);
    EXPECT_NEAR(Box(tube.m_Region).left, 290, 1e-9);
    EXPECT_NEAR(Box(tube.m_Region).top, 30, 1e-9);
    // The outline is a polyline, so its area may differ a little from that of the true circle of
    // radius 10.
    EXPECT_NEAR(tube.m_Region.GetArea(), kPi * 100, 0.01);

    // Smoothed or not, the profile must keep its place and size. The points of chord 1 are scaled
    // by 200 and start at the nose, hence 300 to 500.
    for (int smooth : {1, 0}) {
        SCOPED_TRACE(smooth);
        CWingSlot airfoil;
        airfoil.TipoProfilo = WING_SLOT_AIRFOIL;
        airfoil.SMOOTH = smooth;
        airfoil.CordaMM = 200;
        airfoil.PosNasoMM = CPointListPoint(300, 20);
        Airfoil(airfoil.XYProfilo, 30);
        ASSERT_EQ(airfoil.Compute(), 1);
        const CDoubleRect box = Box(airfoil.m_Region);
        EXPECT_NEAR(box.left, 300, 0.05);
        EXPECT_NEAR(box.right, 500, 0.05);
        EXPECT_NEAR(box.top - 20, 0.06 * 200, 0.5); // the 12 % airfoil's half thickness
        EXPECT_TRUE(airfoil.m_Region.IsValidRegion());
    }
    // The recorder has listened since the start of the test, so this covers the plate, the tube
    // and both airfoils, and the count of 1 below belongs to the poor profile alone.
    EXPECT_TRUE(messages.messages.empty());

    // Two points are no airfoil: the user is asked to correct it.
    CWingSlot poor;
    poor.TipoProfilo = WING_SLOT_AIRFOIL;
    poor.XYProfilo.AddPoint(0, 0, 1);
    poor.XYProfilo.AddPoint(1, 0, 1);
    EXPECT_EQ(poor.Compute(), 0);
    EXPECT_EQ(poor.m_bValid, 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Do you want to correct it?");
    EXPECT_EQ(messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONINFORMATION));
    poor.TipoProfilo = 3;
    EXPECT_EQ(poor.Compute(), 0);
}

// Saves, loads and saves again, and compares the two files byte for byte. This runs under a locale
// with a decimal comma, where plain C formatting would write 0.05 as 0,05.
TEST(WingSlot, RecordsInTheirOrderReadTheSameBytesAgain)
{
    CommaLocale comma;
    REQUIRE_COMMA_LOCALE(comma);
    TempDir dir;
    CWingSlotList stored;
    // The reference is still used after more slots are added, so the list must keep its items
    // where they are.
    CWingSlot& a = *stored.AddNew();
    a.Nome = "Main wing";
    a.TipoProfilo = WING_SLOT_AIRFOIL;
    a.NomeProfilo = "clark-y";
    // Five points, which give the ten XYProfilo keys expected below.
    Airfoil(a.XYProfilo, 2);
    a.AngoloIncidenza = 0.05;
    a.APPLY_TO_FORMERS = 1;
    a.APPLY_TO_DECKS = 0;
    stored.AddNew()->Nome = "Tail";
    CSettingsFile first(dir.file("a.ini"), 0);
    stored.Save(first);
    // The file is read while first is still open, so Save itself must have written it out. The
    // order of the keys is checked as well as their names.
    EXPECT_EQ(
        SectionKeys(dir.file("a.ini"), "WingSlot_#0"),
        Joined({{"Nome", "TipoProfilo", "SpessRettMM", "NomeProfilo", "CordaMM", "PosNasoMMx", "PosNasoMMy",
                 "AngoloIncidenza", "DiameterMM", "SMOOTH", "APPLY_TO_FORMERS", "APPLY_TO_LATERAL_SIDES",
                 "APPLY_TO_SHAPED_SPARS", "APPLY_TO_DECKS", "XYProfilo_NumItems"},
                [] {
                    // Builds XYProfilo_#0_x, XYProfilo_#0_y and so on up to #4_y, x before y for
                    // each point.
                    std::vector<std::string> keys;
                    for (int i = 0; i < 5; ++i)
                        for (const char* c : {"_x", "_y"})
                            keys.push_back("XYProfilo_#" + std::to_string(i) + c);
                    return keys;
                }()}));
    CSettingsFile reading(dir.file("a.ini"), 1);
    // The settings file has to be loaded before the list can read its records from it.
    reading.Load();
    CWingSlotList back;
    back.Load(reading);
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetAt(0)->NomeProfilo, "clark-y");
    CSettingsFile second(dir.file("b.ini"), 0);
    back.Save(second);
    // Equal bytes show that values came back with their full written precision, not merely close.
    EXPECT_EQ(ReadAll(dir.file("a.ini")), ReadAll(dir.file("b.ini")));
    // A copy is a deep one, computed geometry included, but never shares a mesh.
    a.Compute();
    a.m_pMesh = std::make_unique<CStlMesh>();
    const int index = stored.AddCopy(a);
    EXPECT_EQ(stored.GetAt(index)->XYProfilo.size(), a.XYProfilo.size());
    EXPECT_NEAR(stored.GetAt(index)->m_Region.GetArea(), a.m_Region.GetArea(), 1e-9);
    EXPECT_EQ(stored.GetAt(index)->m_pMesh, nullptr);

    // Missing keys: the nose of a stored slot stands at 200, a new one's at 0.
    WriteAll(dir.file("c.ini"), "[WingSlots]\r\nNum=1\r\n[WingSlot_#0]\r\nNome=Bare\r\n");
    CSettingsFile bare(dir.file("c.ini"), 1);
    bare.Load();
    // The list still holds the two slots read before; a count of 1 shows that Load replaces them
    // instead of adding to them.
    back.Load(bare);
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.GetAt(0)->PosNasoMM.x, 200);
    EXPECT_EQ(back.GetAt(0)->SMOOTH, 1);
    EXPECT_EQ(back.GetAt(0)->APPLY_TO_LATERAL_SIDES, 1);
    // A fresh slot's own value differs from the one Load puts in for a missing key, so the two
    // defaults must be kept apart.
    EXPECT_EQ(CWingSlot().PosNasoMM.x, 0);
}

// Takes three slots through drawing, a failure in the middle, a repair and the 3D mesh. ApplyAll
// returns 0 as soon as one slot fails, yet the other slots are still computed.
TEST(WingSlot, TheDrawingHoldsTheSlotsUpToTheFirstFailure)
{
    MessageRecorder messages;
    ProgressRecorder progress;
    CProgetto project("");
    for (int i = 0; i < 3; ++i) {
        CWingSlot& slot = *project.m_WingSlots.AddNew();
        // Noses at 100, 300 and 500, so that each drawn outline can be told by its left edge.
        slot.PosNasoMM = CPointListPoint(100 + 200 * i, 0);
    }
    ASSERT_EQ(project.m_WingSlots.ApplyAll(true), 1);
    // One progress text for the whole list, not one for each slot.
    EXPECT_EQ(progress.texts, std::vector<int>{64601});
    std::vector<CElement*> drawn = OnLayer(*project.m_pDrawing->GetCurves(), "WING_SLOTS");
    ASSERT_EQ(drawn.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Slots are kept in fuselage coordinates and drawn shifted by the place of the full side
        // view on the drawing.
        EXPECT_NEAR(Box(*drawn[size_t(i)]).left, 100 + 200 * i + project.x1ImmagineFullMM, 1e-9);
        EXPECT_NEAR(Box(*drawn[size_t(i)]).top, 4 + project.yImmagineFullSideMM, 1e-9);
    }
    // The second slot fails: the third is still computed, but not drawn.
    project.m_WingSlots.GetAt(1)->TipoProfilo = WING_SLOT_AIRFOIL;
    EXPECT_EQ(project.m_WingSlots.ApplyAll(false), 0);
    // One outline, not four: a new run clears the layer's earlier slots before it draws.
    EXPECT_EQ(OnLayer(*project.m_pDrawing->GetCurves(), "WING_SLOTS").size(), 1u);
    EXPECT_EQ(project.m_WingSlots.GetAt(2)->m_bValid, 1);
    EXPECT_EQ(messages.messages.size(), 1u);

    // The cutting mesh spans the fuselage and is closed round the slot.
    project.m_WingSlots.GetAt(1)->TipoProfilo = WING_SLOT_PLATE;
    // The repaired slot must be computed again before Build3D, which returns 1 here with the three
    // slots valid.
    project.m_WingSlots.ApplyAll(false);
    ASSERT_EQ(project.m_WingSlots.Build3D(), 1);
    CStlMesh& mesh = *project.m_WingSlots.GetAt(0)->m_pMesh;
    EXPECT_FALSE(mesh.triangles.empty());
    // In the mesh x runs along the fuselage, y across and z upward. The slot reaches 4 above its
    // nose at height 0, so height 0 is inside and height 10 outside.
    EXPECT_TRUE(mesh.IsPointInside(CPoint3D(150, 0, 0)));
    EXPECT_FALSE(mesh.IsPointInside(CPoint3D(150, 0, 10)));
    EXPECT_NEAR(mesh.GetBounds().maxY, 10, 1e-9); // no formers: 10 either side
    project.m_WingSlots.Free3D();
    EXPECT_EQ(project.m_WingSlots.GetAt(0)->m_pMesh, nullptr);
}

namespace {

// A project whose upper side outline is level at 100 mm.
struct LevelTop {
    // Gives the canopy tests a known outline to meet: with the top level at 100, a corner at
    // height 60 has a vertical edge exactly 40 long.
    CProgetto project{""};
    LevelTop()
    {
        project.CreaCurveRenderedOutlines(0);
        // Emptied after the call above, so that the level line is the only curve left whatever the
        // call put there.
        project.m_SideUpper.RemoveAll();
        CElement* line = project.m_SideUpper.AddNew();
        line->MakePolyline(0, 100);
        line->AddVertex(1000, 100);
        // The line was put in by hand, so the extents are brought up to date before a slot is
        // computed against it.
        project.m_SideUpper.RecalcExtents(false);
    }
    // Both edges are set vertical; the radii keep a new slot's values unless the test sets them.
    // The project owns the slot returned.
    CCanopySlot& Slot(double x0, double y0, double x1, double y1)
    {
        CCanopySlot& slot = *project.m_CanopySlots.AddNew();
        slot.PFrontMM = CPointListPoint(x0, y0);
        slot.PRearMM = CPointListPoint(x1, y1);
        slot.AngleFront = slot.AngleRear = 0;
        return slot;
    }
};

} // namespace

TEST(CanopySlot, FilletsAsLargeAsTheEdgesAndTheBaseAllow)
{
    struct Case {
        const char* name;
        CPointListPoint front, rear;
        double radii[2];
        double used[2]; // the radii the outline takes
    };
    // At a right angle a fillet takes its radius from both the edge and the base. On a base of 20
    // the radii 8 + 16 = 24 do not fit, so both shrink by 0.8 to 6.4 and 12.8, keeping their
    // ratio. An edge of 5 allows a radius of 4, which cuts 8 down and leaves 3 alone. A radius of
    // 0.01 is kept as it is but rounds nothing.
    const Case cases[] = {
        {"room for both", {200, 60}, {260, 60}, {8, 16}, {8, 16}},
        {"a short base shares itself out", {200, 60}, {220, 60}, {8, 16}, {6.4, 12.8}},
        {"short edges", {200, 95}, {400, 95}, {8, 3}, {4, 3}},
        {"an edge under a millimetre has none", {200, 99.5}, {400, 60}, {8, 16}, {0, 16}},
        {"no fillets at all", {200, 60}, {260, 60}, {0.01, 0}, {0.01, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new project for each case, so no slot of an earlier case is left in it.
        LevelTop level;
        CCanopySlot& slot = level.Slot(c.front.x, c.front.y, c.rear.x, c.rear.y);
        slot.RaggioFrontMM = c.radii[0];
        slot.RaggioRearMM = c.radii[1];
        ASSERT_EQ(slot.Compute(level.project), 1);
        // Radii actually used are stored apart from the user's settings, so a slot made longer
        // later can have its full fillets again.
        EXPECT_NEAR(slot.m_FrontRadiusMM, c.used[0], 1e-9);
        EXPECT_NEAR(slot.m_RearRadiusMM, c.used[1], 1e-9);
        // The settings stay the user's.
        EXPECT_EQ(slot.RaggioFrontMM, c.radii[0]);
        EXPECT_EQ(slot.RaggioRearMM, c.radii[1]);
        // A fillet of radius r where the run turns by phi shortens it by
        // 2 r tan(phi / 2) - r phi.
        const CPointListPoint a(c.front.x, 100), b(c.rear.x, 100);
        auto turn = [](const CPointListPoint& p, const CPointListPoint& q, const CPointListPoint& r) {
            const double in = std::atan2(q.y - p.y, q.x - p.x), out = std::atan2(r.y - q.y, r.x - q.x);
            // Brings the difference into -pi to pi: a turn from 170 to -170 degrees counts as 20,
            // not 340.
            return std::fabs(std::remainder(out - in, 2 * kPi));
        };
        const double phi[2] = {turn(a, c.front, c.rear), turn(c.front, c.rear, b)};
        // The length with sharp corners: down the front edge, along the base, up the rear edge.
        double expected = std::hypot(c.front.x - a.x, c.front.y - a.y) +
                          std::hypot(c.rear.x - c.front.x, c.rear.y - c.front.y) +
                          std::hypot(b.x - c.rear.x, b.y - c.rear.y);
        // For the first case 40 + 60 + 40 = 140, and each right angle saves 0.4292 r; with 8 + 16
        // that is 10.30, leaving about 129.70. Radii below 0.02 leave the corner sharp and save
        // nothing.
        for (int k = 0; k < 2; ++k)
            if (c.used[k] >= 0.02)
                expected -= 2 * c.used[k] * std::tan(phi[k] / 2) - c.used[k] * phi[k];
        EXPECT_NEAR(slot.m_Outline.GetLength(), expected, 1e-6);
        CPointListPoint start, end;
        // End 0 is the top of the front edge and end 1 that of the rear edge, so the outline runs
        // from front to rear.
        slot.m_Outline.GetEndPointXY(0, &start);
        slot.m_Outline.GetEndPointXY(1, &end);
        EXPECT_NEAR(start.x, c.front.x, 1e-9);
        EXPECT_NEAR(start.y, 100, 1e-9);
        EXPECT_NEAR(end.x, c.rear.x, 1e-9);
    }
}

TEST(CanopySlot, EdgesRiseAtTheirAnglesAndMustMeetTheOutline)
{
    LevelTop level;
    CCanopySlot& slot = level.Slot(400, 60, 250, 60); // entered rear first
    // The angle belongs to the front edge, not to the corner entered first: after the exchange it
    // applies at x = 250.
    slot.AngleFront = 0.3;
    slot.RaggioFrontMM = slot.RaggioRearMM = 0;
    ASSERT_EQ(slot.Compute(level.project), 1);
    // Unlike the radii, the corners are changed in the settings themselves when they come in the
    // wrong order.
    EXPECT_EQ(slot.PFrontMM.x, 250);
    EXPECT_EQ(slot.PRearMM.x, 400);
    CPointListPoint top;
    slot.m_Outline.GetEndPointXY(0, &top);
    // Angles are measured from the vertical, and a positive one leans the front edge forward: over
    // a rise of 40 the top moves 12.37, to about 237.63.
    EXPECT_NEAR(top.x, 250 - 40 * std::tan(0.3), 1e-9);
    // With both radii 0 the outline is just the front edge, the base and the rear edge.
    EXPECT_EQ(slot.m_Outline.GetSegmentCount(), 3);

    // A front edge level with the outline never meets it.
    slot.AngleFront = kPi / 2;
    EXPECT_EQ(slot.Compute(level.project), 0);
    EXPECT_EQ(slot.m_bValid, 0);
    // The slot was valid a moment ago; a failure must also clear the outline of the earlier
    // success.
    EXPECT_EQ(slot.m_Outline.GetKind(), ELEM_EMPTY);

    // Both corners on the outline at one point, as a slot without its own
    // section in the file keeps them: nothing to fillet, no outline.
    CCanopySlot& point = level.Slot(0, 100, 0, 100);
    point.RaggioFrontMM = 8;
    point.RaggioRearMM = 16;
    EXPECT_EQ(point.Compute(level.project), 0);
    EXPECT_EQ(point.m_bValid, 0);
}

TEST(CanopySlot, DrawnUpToTheFirstFailureAndMeshedAboveTheFormers)
{
    ProgressRecorder progress;
    LevelTop level;
    level.Slot(200, 60, 260, 60);
    // The middle slot gets the level front edge that cannot meet the outline.
    level.Slot(300, 60, 360, 60).AngleFront = kPi / 2;
    level.Slot(400, 60, 460, 60);
    // The result is 0 for the whole list, although the first slot is drawn and the third still
    // computed.
    EXPECT_EQ(level.project.m_CanopySlots.ComputeAll(level.project, true), 0);
    EXPECT_EQ(progress.texts, std::vector<int>{64591});
    std::vector<CElement*> drawn = OnLayer(*level.project.m_pDrawing->GetCurves(), "CANOPY_SLOTS");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(Box(*drawn[0]).left, 200 + level.project.x1ImmagineFullMM, 1e-6);
    EXPECT_EQ(level.project.m_CanopySlots.GetAt(2)->m_bValid, 1);

    CCanopySlot& slot = *level.project.m_CanopySlots.GetAt(0);
    ASSERT_EQ(slot.BuildMesh(level.project), 1);
    CStlMesh& mesh = *slot.m_pMesh;
    // The slot is cut from its base at 60 up to the outline at 100, so 80 lies inside and 50 below
    // it.
    EXPECT_TRUE(mesh.IsPointInside(CPoint3D(230, 0, 80)));
    EXPECT_FALSE(mesh.IsPointInside(CPoint3D(230, 0, 50)));
    // Wider than the fuselage's top view either side.
    const double w = 2 * level.project.m_TopLeft.GetExtents(false).Height();
    // The mesh reaches w to one side, twice the full extent of the top view's left outline, so it
    // passes well beyond the fuselage's width.
    EXPECT_NEAR(mesh.GetBounds().maxY, w, 1e-9);
    level.project.m_CanopySlots.FreeMeshes();
    EXPECT_EQ(slot.m_pMesh, nullptr);
}

TEST(CanopySlot, RecordsKeepANewSlotsValuesForMissingKeys)
{
    CommaLocale comma;
    REQUIRE_COMMA_LOCALE(comma);
    TempDir dir;
    CCanopySlotList stored;
    CCanopySlot& a = *stored.AddNew();
    a.Nome = "Canopy";
    // Values with decimals, so that a decimal comma in the file or in reading would show.
    a.PFrontMM = CPointListPoint(80, 45.5);
    a.PRearMM = CPointListPoint(220, 40.25);
    a.APPLY_BORDER = 1;
    CSettingsFile first(dir.file("a.ini"), 0);
    stored.Save(first);
    EXPECT_EQ(SectionKeys(dir.file("a.ini"), "CanopySlot_#0"),
              (std::vector<std::string>{"Nome", "PFrontMM.x", "PFrontMM.y", "PRearMM.x", "PRearMM.y",
                                        "AngleFront", "AngleRear", "RaggioFrontMM", "RaggioRearMM",
                                        "APPLY_THICKENSS", "ThicknessMM", "APPLY_BORDER", "BorderSizeMM"}));
    CSettingsFile reading(dir.file("a.ini"), 1);
    reading.Load();
    CCanopySlotList back;
    back.Load(reading);
    CSettingsFile second(dir.file("b.ini"), 0);
    back.Save(second);
    EXPECT_EQ(ReadAll(dir.file("a.ini")), ReadAll(dir.file("b.ini")));

    // A section that holds nothing makes no slot, and is told.
    WriteAll(dir.file("c.ini"),
             "[CanopySlots]\r\nNum=1\r\n[CanopySlot_#0]\r\n[CanopySlot_#1]\r\nRaggioRearMM=3\r\n");
    // Num is 1, yet the slot that comes out is that of #1: the empty section does not use up the
    // count, and reading goes on past it.
    CSettingsFile bare(dir.file("c.ini"), 1);
    bare.Load();
    MessageRecorder messages;
    back.Load(bare);
    // The slot held before is gone as well, so this one can only come from the file.
    ASSERT_EQ(back.GetCount(), 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              "[CanopySlot_#0]: a section that holds nothing makes no item, and a save leaves it out.");
    // Only the rear radius stands in the file; the other values are those of a new slot.
    EXPECT_EQ(back.GetAt(0)->Nome, "");
    EXPECT_DOUBLE_EQ(back.GetAt(0)->AngleFront, kPi / 4);
    EXPECT_DOUBLE_EQ(back.GetAt(0)->RaggioRearMM, 3);
    EXPECT_DOUBLE_EQ(back.GetAt(0)->BorderSizeMM, 5);
    WriteAll(dir.file("d.ini"), "[Other]\r\nA=1\r\n");
    CSettingsFile none(dir.file("d.ini"), 1);
    none.Load();
    // A file without the list's section empties the list rather than leaving the slots of the
    // previous load in it.
    back.Load(none);
    EXPECT_EQ(back.GetCount(), 0);
}
