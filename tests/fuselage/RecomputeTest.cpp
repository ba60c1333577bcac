// The whole recomputation of a sample fuselage, every former's final
// region checked against the same construction made with GEOS.
#include "FuselageTestSupport.h"
#include "GeosCheck.h"
#include "SampleFuselage.h"

#include "core/ProgramContext.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/LayerTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Serves both as a distance in millimetres and as a factor on a perimeter: an area check then
// allows the error of a strip 0.01 wide along the whole boundary, so a region with a perimeter of
// 400 may differ by 4.
constexpr double kTolerance = 0.01;

// The polygons of a geometry, one by one.
std::vector<const GEOSGeometry*> Parts(const GEOSGeometry* g)
{
    // The collected pointers belong to g, so they must not be destroyed and are valid only while g
    // lives.
    std::vector<const GEOSGeometry*> parts;
    const int n = GEOSGetNumGeometries_r(GeosHandle(), g);
    for (int i = 0; i < n; ++i)
        parts.push_back(GEOSGetGeometryN_r(GeosHandle(), g, i));
    return parts;
}

GeosGeometryPtr ExteriorPolygon(const GEOSGeometry* polygon)
{
    // The ring returned by GEOS is still owned by the polygon, while creating a polygon takes
    // ownership of the ring it is given, hence the clone. No inner rings are passed, so any holes
    // of the input are filled.
    GEOSContextHandle_t h = GeosHandle();
    const GEOSGeometry* ring = GEOSGetExteriorRing_r(h, polygon);
    return GeosGeometryPtr(GEOSGeom_createPolygon_r(h, GEOSGeom_clone_r(h, ring), nullptr, 0));
}

// The largest of the standard holes of the region's parts: each shrunk by
// the web and the corner radius and grown back by the radius.
GeosGeometryPtr LargestStandardHole(const GEOSGeometry* shape, double web)
{
    // Stays null when no part is large enough, which callers take as no hole.
    GeosGeometryPtr best;
    for (const GEOSGeometry* part : Parts(shape)) {
        double x0, y0, x1, y1;
        GEOSGeom_getXMin_r(GeosHandle(), part, &x0);
        GEOSGeom_getXMax_r(GeosHandle(), part, &x1);
        GEOSGeom_getYMin_r(GeosHandle(), part, &y0);
        GEOSGeom_getYMax_r(GeosHandle(), part, &y1);
        // The smaller side of the bounding box decides whether a part can carry a hole: with a web
        // of 6, parts narrower than 15 are passed over.
        const double size = std::min(x1 - x0, y1 - y0);
        if (size < 2 * web + 3)
            continue;
        // The radius equals the web unless the part is narrow; the cap keeps the total inset web +
        // d within half the smaller side. With a web of 6 and a size of 40, d is 6: the part
        // shrinks by 12 and grows back by 6, leaving a web of 6 and rounding the corners.
        const double d = std::min(web, (size - 2 * web) / 2);
        GeosGeometryPtr shrunk(GEOSBuffer_r(GeosHandle(), part, -(web + d), 64));
        GeosGeometryPtr grown(GEOSBuffer_r(GeosHandle(), shrunk.get(), d, 64));
        // Shrinking can break one part into several, so every piece competes on its own. The
        // comparison is strict, so the first of two equal holes is kept.
        for (const GEOSGeometry* hole : Parts(grown.get())) {
            GeosGeometryPtr candidate = ExteriorPolygon(hole);
            if (!best || Area(candidate.get()) > Area(best.get()))
                best = std::move(candidate);
        }
    }
    return best;
}

// The rotated rectangle of a custom hole.
GeosGeometryPtr RectangleHole(double cx, double cy, double w, double h, double angle)
{
    // Each corner offset is turned about the rectangle's centre first and moved to (cx, cy)
    // afterwards; the other order would swing the centre about the origin.
    std::vector<std::pair<double, double>> ring;
    for (auto [u, v] : {std::pair(-w / 2, -h / 2), std::pair(w / 2, -h / 2), std::pair(w / 2, h / 2),
                        std::pair(-w / 2, h / 2)})
        ring.emplace_back(cx + u * std::cos(angle) - v * std::sin(angle),
                          cy + u * std::sin(angle) + v * std::cos(angle));
    return PolygonOf(ring);
}

// The band the plate slot cuts at a station: the plate's crossing with it, across everything.
GeosGeometryPtr PlateBand(const CWingSlot& slot, double station)
{
    // The plate runs from the nose towards larger x, half its thickness to either side. The angle
    // is negated, so a positive incidence lowers the far end: with a chord of 180, an angle of
    // 0.03 and the nose at y = 5, its middle ends near y = -0.4.
    const double c = slot.CordaMM, t = slot.SpessRettMM / 2, a = -slot.AngoloIncidenza;
    std::vector<std::pair<double, double>> ring;
    for (auto [x, y] : {std::pair(c, t), std::pair(0.0, t), std::pair(0.0, -t), std::pair(c, -t)})
        ring.emplace_back(slot.PosNasoMM.x + x * std::cos(a) - y * std::sin(a),
                          slot.PosNasoMM.y + x * std::sin(a) + y * std::cos(a));
    GeosGeometryPtr plate = PolygonOf(ring);
    // The station is cut with a strip 2e-9 wide instead of a line, so two polygons are
    // intersected. An empty result means the station lies before or behind the plate, and the
    // caller gets null.
    GeosGeometryPtr line(GEOSIntersection_r(GeosHandle(), plate.get(),
                                            Box(station - 1e-9, -1000, station + 1e-9, 1000).get()));
    if (!line || GEOSisEmpty_r(GeosHandle(), line.get()))
        return nullptr;
    // Heights in the side view are heights in the former's own plane too, so only the y range is
    // kept and stretched sideways well past the former.
    double y0, y1;
    GEOSGeom_getYMin_r(GeosHandle(), line.get(), &y0);
    GEOSGeom_getYMax_r(GeosHandle(), line.get(), &y1);
    return Box(-1000, y0, 1000, y1);
}

// Unites the bounding boxes of the elements whose layer index matches the name's index in the
// layer table.
CDoubleRect BoxOnLayer(CDDKCurves& drawing, const char* layer)
{
    const int index = drawing.GetLayerTable()->Find(layer);
    CDoubleRect box;
    for (CElement* e : drawing)
        if (e->GetLayer() == index) {
            CDoubleRect b;
            e->GetBoundingRect(b);
            box.Include(b);
        }
    return box;
}

// Runs each test with a geometric tolerance of 0.002, a fifth of the 0.01 the comparisons allow,
// so that curve approximation does not use up the margin. The scope object is a member because it
// has to outlive the test body.
class Recompute : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A copy of the current context, so everything but the tolerance keeps its value.
        CProgramContext fine = ProgramContext();
        fine.GeometricTolerance = 0.002;
        m_context = std::make_unique<CProgramContextScope>(fine);
    }

    std::unique_ptr<CProgramContextScope> m_context;
};

} // namespace

// Rebuilds each former's region in GEOS from the inner contour and compares it with the final
// shape. The order of the subtractions matters: the standard hole is sought in the region already
// less its spar notches, and the plate's band comes off last, so it has no influence on the hole's
// size.
TEST_F(Recompute, EveryFormerIsItsOutlineLessNotchesHolesAndWingSlot)
{
    CProgetto project("");
    BuildSampleFuselage(project, 0);
    const CRecomputation r = RecomputeSample(project);
    // On failure the step results are printed in the order they ran, so a 0 shows which step
    // failed.
    EXPECT_TRUE(r.AllTrue()) << r.sections << r.shapes << r.sheeting << r.spars << r.holes << r.splitting
                             << r.wingSlots << r.lofting << r.canopySlots;
    EXPECT_TRUE(project.m_Messages.empty());

    // These counts guard against a pass in which nothing was compared. The sample's spar ranges
    // cover 26, 21 and 15 formers, 62 notches at one for each former and spar, against the 50
    // demanded below.
    int compared = 0, notched = 0, holed = 0, slotted = 0;
    const CWingSlot& wing = *project.m_WingSlots.GetAt(0);
    for (int i = 0; i < project.m_OrdinateWork.GetCount(); ++i) {
        COrdinata& f = *project.m_OrdinateWork.GetAt(i);
        SCOPED_TRACE("former " + std::to_string(i));
        ASSERT_EQ(f.Computed().m_InnerContour.GetCount(), 1);
        GeosGeometryPtr expected = ElementGeometry(*f.Computed().m_InnerContour.GetAt(0));
        for (CElement* notch : f.Computed().m_SparNotches) {
            expected = Difference(expected.get(), ElementGeometry(*notch).get());
            ++notched;
        }
        GeosGeometryPtr hole;
        // The custom rectangle repeats the numbers given to SetRectangular in BuildSampleFuselage;
        // both places have to change together.
        if (f.TipoAllegg == 1)
            hole = LargestStandardHole(expected.get(), f.SpessoreAlleggMM);
        else if (f.TipoAllegg == 2)
            hole = RectangleHole(0, 8, 20, 14, 0.1);
        if (hole) {
            expected = Difference(expected.get(), hole.get());
            ++holed;
        }
        if (GeosGeometryPtr band = PlateBand(wing, f.m_XMM)) {
            expected = Difference(expected.get(), band.get());
            ++slotted;
        }
        GeosGeometryPtr actual = RegionsUnion(f.Computed().m_ShapeSlots);
        EXPECT_NEAR(Area(actual.get()), Area(expected.get()), kTolerance * Perimeter(expected.get()));
        CDoubleRect box;
        f.Computed().m_Outline.GetBoundingRect(box);
        // Equal areas would not reveal a cut in the wrong place, so the two regions are also
        // compared over the outline's box.
        const CAgreement inside =
            Agreement(actual.get(), expected.get(), box, 120, 17u + unsigned(i), kTolerance);
        EXPECT_EQ(inside.disagreeing, 0) << "of " << inside.compared;
        compared += inside.compared;

        // The halves cover the former's region exactly (no gap between them).
        GeosGeometryPtr halves = RegionsUnion(f.Computed().m_SplitShapeSlots);
        EXPECT_NEAR(Area(halves.get()), Area(actual.get()), kTolerance * Perimeter(actual.get()));
        // The split offset is 0, so every piece must lie on one side of x = 0. This also catches
        // halves that overlap, which the area of their union would hide.
        for (CElement* piece : f.Computed().m_SplitShapeSlots) {
            CDoubleRect b;
            piece->GetBoundingRect(b);
            EXPECT_TRUE(b.right <= kTolerance || b.left >= -kTolerance);
        }
    }
    EXPECT_GT(compared, 2000);
    // Every part of the sample took part.
    EXPECT_GT(notched, 50);
    // Formers 5 to 14 ask for a standard hole and 15 to 21 for a custom one, 17 in all; the limit
    // leaves room for two too small to carry one.
    EXPECT_GE(holed, 15);
    EXPECT_GE(slotted, 4);

    // The slots on their layers at the side view's place in the drawing.
    CDDKCurves& drawing = *project.m_pDrawing->GetCurves();
    // The drawn copies are the project's own slots moved by the side view's offsets. Left and
    // bottom prove the shift, and the width proves that the right edge moved along with them.
    for (auto [layer, element] : {std::pair("WING_SLOTS", &project.m_WingSlots.GetAt(0)->m_Region),
                                  std::pair("CANOPY_SLOTS", &project.m_CanopySlots.GetAt(0)->m_Outline)}) {
        CDoubleRect expected, drawn = BoxOnLayer(drawing, layer);
        element->GetBoundingRect(expected);
        EXPECT_NEAR(drawn.left, expected.left + project.x1ImmagineFullMM, 1e-9) << layer;
        EXPECT_NEAR(drawn.bottom, expected.bottom + project.yImmagineFullSideMM, 1e-9) << layer;
        EXPECT_NEAR(drawn.Width(), expected.Width(), 1e-9) << layer;
    }
}

// A project prepared once, as an output prepares it: the plate crosses two
// formers with standard holes, and each loses to the plate's band what the
// band covers of it, whole and split into halves.
TEST_F(Recompute, TheFirstPreparationCutsTheWingSlotIntoTheFormers)
{
    // Declared before the project so that it is destroyed after it.
    ProjectsFolder folder;
    CProgetto project("");
    project.m_strName = "Slotted";
    for (double station : {0.1, 0.38, 0.46, 0.9}) {
        COrdinata& f = *project.m_Ordinate.AddNew();
        f.PosPerc = station;
        f.TipoAllegg = 1;
        f.SpessoreAlleggMM = 8;
        f.APPLICA_SPLIT_VERT = 1;
        f.SplitOffsetMM = 0;
    }
    CWingSlot& wing = *project.m_WingSlots.AddNew();
    wing.CordaMM = 160;
    wing.SpessRettMM = 8;
    wing.PosNasoMM = CPointListPoint(330, 0);
    wing.APPLY_TO_FORMERS = 1;
    ASSERT_EQ(project.PrepareForOutput(), 1);
    // The two inner stations are the ones the plate crosses; the assertion on the band below
    // confirms it for each.
    for (int i : {1, 2}) {
        COrdinata& f = *project.m_OrdinateWork.GetAt(i);
        SCOPED_TRACE("former at " + std::to_string(f.m_XMM));
        // The region after the holes but before the wing slot is the starting point, so this test
        // checks the slot step alone and does not rebuild the hole.
        GeosGeometryPtr whole = RegionsUnion(f.Computed().m_ShapeHoles);
        GeosGeometryPtr band = PlateBand(wing, f.m_XMM);
        ASSERT_TRUE(band);
        GeosGeometryPtr expected = Difference(whole.get(), band.get());
        // The band crosses the material beside the hole, not the hole alone.
        EXPECT_GT(Area(whole.get()) - Area(expected.get()), 100);
        CDoubleRect box;
        f.Computed().m_Outline.GetBoundingRect(box);
        // Splitting must lose no material, so the whole former and the union of its halves are
        // held to the same expected region.
        for (CDDKCurves* cut : {&f.Computed().m_ShapeSlots, &f.Computed().m_SplitShapeSlots}) {
            GeosGeometryPtr actual = RegionsUnion(*cut);
            EXPECT_NEAR(Area(actual.get()), Area(expected.get()), kTolerance * Perimeter(expected.get()));
            EXPECT_EQ(
                Agreement(actual.get(), expected.get(), box, 400, 5u + unsigned(i), kTolerance).disagreeing,
                0);
        }
        for (CElement* piece : f.Computed().m_SplitShapeSlots) {
            CDoubleRect b;
            piece->GetBoundingRect(b);
            EXPECT_TRUE(b.right <= kTolerance || b.left >= -kTolerance);
        }
    }
}
