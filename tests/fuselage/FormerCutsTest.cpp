// What the last per-former stages cut out of a former's shape: lightening
// holes, wing slots, and the cut into halves or quarters.
#include "FuselageTestSupport.h"
#include "GeosCheck.h"

#include "drawing/element/RegionPayload.h"
#include "fuselage/parts/WingSlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Serves as a distance for box edges and, times a perimeter, as the area that a boundary shifted
// this far would gain or lose.
constexpr double kTolerance = 0.01;
constexpr double kPi = std::numbers::pi;

CDoubleRect Box(CElement& e)
{
    CDoubleRect box;
    e.GetBoundingRect(box);
    return box;
}

// A rectangle region from (x0, y0) to (x1, y1) appended to the list.
CElement* AddRectangle(CDDKCurves& list, double x0, double y0, double x1, double y1)
{
    CElement outline;
    outline.MakePolyline(x0, y0);
    for (auto [x, y] : {std::pair(x1, y0), std::pair(x1, y1), std::pair(x0, y1), std::pair(x0, y0)})
        outline.AddVertex(x, y);
    CElement* region = list.AddNew();
    region->MakeRegion(&outline, false, false, nullptr);
    return region;
}

int HoleCount(CDDKCurves& regions)
{
    int n = 0;
    for (CElement* e : regions)
        n += e->GetRegionBoundaryCount();
    return n;
}

// A flat former 100 wide and 50 high about the origin whose shape the test sets.
struct FlatFormer {
    // The order matters: host is constructed before the list whose formers are built on it, and
    // destroyed after it.
    CFlatHost host{25, -25, 50};
    COrdinataList list;
    FlatFormer() { BuildFormers(list, host, {0.5}); }
    // The former's shape replaced by a centred rectangle.
    FlatFormer(double width, double height) : FlatFormer()
    {
        // Only the shape is swapped. The outline and the parts are still those of the 100 by 50
        // former that the delegated constructor has built.
        f().Computed().m_Shape.RemoveAll();
        AddRectangle(f().Computed().m_Shape, -width / 2, -height / 2, width / 2, height / 2);
    }
    COrdinata& f() { return *list.GetAt(0); }
};

} // namespace

TEST(LighteningHoles, StandardHolesLeaveTheWebAllRound)
{
    struct Case {
        const char* name;
        double width, height, web;
        // In the wide row the hole is 60 - 16 = 44 by 40 - 16 = 24. With d = min(8, 12) = 8 the
        // four rounded corners together take (4 - pi) * 64 away. The narrow row is left with 4 mm,
        // so d = 2, and no hole is made.
        double area; // of the hole, 0 for none
    };
    // d = min(web, (size - 2 web) / 2): the hole is the region less web all
    // round, with corners of radius d.
    const Case cases[] = {
        {"wide", 60, 40, 8, 44 * 24 - (4 - kPi) * 64},
        {"thin web", 60, 40, 2, 56 * 36 - (4 - kPi) * 4},
        {"narrow: the corners take it all", 20, 40, 8, 0},
        {"too narrow", 18, 40, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlatFormer former(c.width, c.height);
        COrdinata& f = former.f();
        f.TipoAllegg = 1;
        f.SpessoreAlleggMM = c.web;
        ASSERT_EQ(f.ApplyLighteningHoles(former.host), 1);
        ASSERT_EQ(f.Computed().m_ShapeHoles.GetCount(), 1);
        CElement& region = *f.Computed().m_ShapeHoles.GetAt(0);
        // Having no room for a hole is not an error: the result is still 1 and the region is
        // passed on whole.
        if (c.area == 0) {
            EXPECT_EQ(region.GetRegionBoundaryCount(), 0);
            continue;
        }
        ASSERT_EQ(region.GetRegionBoundaryCount(), 1);
        CElement& hole = *region.GetRegionBoundary(0);
        EXPECT_NEAR(std::fabs(hole.GetArea()), c.area, 0.05);
        EXPECT_NEAR(Box(hole).left, -c.width / 2 + c.web, kTolerance);
        EXPECT_NEAR(Box(hole).top, c.height / 2 - c.web, kTolerance);
    }
}

TEST(LighteningHoles, OneHoleAFormerAndTheSparsKeepTheirs)
{
    // Two regions each big enough for a hole: only the larger hole stays.
    FlatFormer former;
    COrdinata& f = former.f();
    f.Computed().m_Shape.RemoveAll();
    // Less a web of 5 the holes would be 35 by 40 and 30 by 40, so the left region keeps its hole
    // and the right one is passed on without.
    AddRectangle(f.Computed().m_Shape, -50, -25, -5, 25);
    AddRectangle(f.Computed().m_Shape, 10, -25, 50, 25);
    f.TipoAllegg = 1;
    f.SpessoreAlleggMM = 5;
    ASSERT_EQ(f.ApplyLighteningHoles(former.host), 1);
    ASSERT_EQ(HoleCount(f.Computed().m_ShapeHoles), 1);
    EXPECT_EQ(f.Computed().m_ShapeHoles.GetAt(0)->GetRegionBoundaryCount(), 1);

    // A spar inside the former has its own hole: a custom hole beside it
    // keeps it, a standard hole swallows it when it lies within.
    struct Case {
        const char* name;
        int type;
        double sparX; // the spar's hole is 10 square about (sparX, 0)
        int holes;
    };
    const Case cases[] = {
        {"custom hole beside the spar", 2, 35, 2},
        {"standard hole round the spar", 1, 0, 1},
        {"standard hole beside the spar", 1, 35, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.Computed().m_Shape.RemoveAll();
        CElement* shape = AddRectangle(f.Computed().m_Shape, -50, -25, 50, 25);
        CElement spar;
        spar.MakePolyline(c.sparX - 5, -5);
        for (auto [x, y] : {std::pair(c.sparX + 5, -5.0), std::pair(c.sparX + 5, 5.0),
                            std::pair(c.sparX - 5, 5.0), std::pair(c.sparX - 5, -5.0)})
            spar.AddVertex(x, y);
        ASSERT_TRUE(shape->AddRegionBoundary(&spar, false, false, nullptr));
        f.TipoAllegg = c.type;
        f.SpessoreAlleggMM = 4;
        // The former is reused from row to row, so its shape and custom holes are made anew. The
        // custom rectangle, -35 to -5 by -10 to 10, is present in the standard rows too, where
        // type 1 must ignore it.
        f.m_CustomAlleggs.clear();
        f.m_CustomAlleggs.AddNew()->SetRectangular(CPointListPoint(-20, 0), 30, 20, 0);
        ASSERT_EQ(f.ApplyLighteningHoles(former.host), 1);
        EXPECT_EQ(HoleCount(f.Computed().m_ShapeHoles), c.holes);
        // The same made with GEOS: the region less the spar, less its hole.
        GeosGeometryPtr expected = ElementGeometry(*shape);
        GeosGeometryPtr hole;
        if (c.type == 2) {
            hole = PolygonOf({{-35, -10}, {-5, -10}, {-5, 10}, {-35, 10}});
        } else {
            GEOSContextHandle_t h = GeosHandle();
            // Shrinks by web plus corner radius, 4 + 4, then grows back by the radius, which
            // leaves the web and rounds the corners.
            GeosGeometryPtr shrunk(GEOSBuffer_r(h, expected.get(), -8, 64));
            GeosGeometryPtr grown(GEOSBuffer_r(h, shrunk.get(), 4, 64));
            // Keeping only the outer ring decides what becomes of the spar. One in the middle is
            // an inner ring and disappears into the hole. One from 30 to 40, widened by 8, reaches
            // 48 and breaks through the shrunken edge at 42, so the outer ring runs round it and
            // it stays. The ring belongs to grown, hence the clone, which the new polygon then
            // owns.
            hole.reset(GEOSGeom_createPolygon_r(h, GEOSGeom_clone_r(h, GEOSGetExteriorRing_r(h, grown.get())),
                                                nullptr, 0));
        }
        expected = Difference(expected.get(), hole.get());
        GeosGeometryPtr actual = ElementGeometry(*f.Computed().m_ShapeHoles.GetAt(0));
        EXPECT_TRUE(GEOSisValid_r(GeosHandle(), actual.get()));
        EXPECT_NEAR(Area(actual.get()), Area(expected.get()), kTolerance * Perimeter(expected.get()));
    }
}

TEST(LighteningHoles, CustomHolesAppliedOnlyAloneAndInside)
{
    struct Case {
        const char* name;
        int holes;
        CPointListPoint centre;
        int result;
        int madeHoles;
    };
    // Two holes are not an error, yet the former is left without any; a centre at 80, past the
    // half width of 50, fails with 0.
    const Case cases[] = {
        {"one inside", 1, {0, 0}, 1, 1},
        {"two: none is made", 2, {0, 0}, 1, 0},
        {"one outside the shape", 1, {80, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlatFormer former;
        COrdinata& f = former.f();
        f.TipoAllegg = 2;
        for (int i = 0; i < c.holes; ++i)
            f.m_CustomAlleggs.AddNew()->SetElliptical(c.centre, 10, 6, 0.3);
        EXPECT_EQ(f.ApplyLighteningHoles(former.host), c.result);
        EXPECT_EQ(HoleCount(f.Computed().m_ShapeHoles), c.madeHoles);
    }
    FlatFormer none;
    none.f().TipoAllegg = 0;
    ASSERT_EQ(none.f().ApplyLighteningHoles(none.host), 1);
    // Without holes the shapes are still handed on, because m_SplitShapeHoles is later made from
    // them.
    EXPECT_EQ(none.f().Computed().m_ShapeHoles.GetCount(), none.f().Computed().m_Shape.GetCount());
}

// A hole that leaves of the former nothing but what no cutter survives has
// consumed it; a thin web that can be cut has not, and a former that thin
// without holes is not blamed on them.
TEST(LighteningHoles, AHoleThatLeavesOnlySliversConsumesTheFormer)
{
    struct Case {
        const char* name;
        double width, height; // of the shape, about the origin
        int type;
        double web; // standard holes; custom: the rectangle's margin
        bool consumed;
    };
    // The limit lies between a web of 0.3 and one of 0.6. A web of 8 on a width of 10 leaves no
    // room for a hole, as 10 - 16 is negative, and the former 0.4 wide was that thin before, so
    // neither counts as consumed.
    const Case cases[] = {
        {"web 0", 60, 40, 1, 0, true},
        {"web 1e-9", 60, 40, 1, 1e-9, true},
        {"web 0.3", 60, 40, 1, 0.3, true},
        {"web 0.6", 60, 40, 1, 0.6, false},
        {"web 1", 60, 40, 1, 1, false},
        {"web 8", 60, 40, 1, 8, false},
        {"web 8 on a former too small for a hole", 10, 40, 1, 8, false},
        {"no holes", 60, 40, 0, 0, false},
        {"web 0 on a former thinner than any web", 0.4, 40, 1, 0, false},
        {"a custom hole 0.1 inside the outline", 60, 40, 2, 0.1, true},
        {"a custom hole 2 inside the outline", 60, 40, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlatFormer former(c.width, c.height);
        COrdinata& f = former.f();
        f.TipoAllegg = c.type;
        f.SpessoreAlleggMM = c.web;
        if (c.type == 2)
            f.m_CustomAlleggs.AddNew()->SetRectangular({0, 0}, c.width - 2 * c.web, c.height - 2 * c.web, 0);
        ASSERT_EQ(f.ApplyLighteningHoles(former.host), 1);
        EXPECT_EQ(f.IsConsumedByHoles(), c.consumed);
    }
}

TEST(ClippedPieces, PiecesInTheBoxKeepTheirHolesAndMove)
{
    FlatFormer former;
    COrdinata& f = former.f();
    CDDKCurves source;
    CElement* region = AddRectangle(source, -50, -25, 50, 25);
    CElement hole;
    hole.SetCircle(-20, 0, 10);
    hole.ExplodeToCurves(nullptr, nullptr, 0);
    ASSERT_TRUE(region->AddRegionBoundary(&hole, false, false, nullptr));
    GeosGeometryPtr g = ElementGeometry(*region);
    CDDKCurves target;
    // The box goes in as left, top, right, bottom, followed by the move. It keeps x from -50 to 0
    // and with it the whole circle, -30 to -10; moving by -5 and 2 gives -55 to -5 and a top of
    // 27.
    ASSERT_EQ(f.AddClippedPieces(target, g.get(), -60, 30, 0, -30, -5, 2), 1);
    ASSERT_EQ(target.GetCount(), 1);
    EXPECT_EQ(target.GetAt(0)->GetRegionBoundaryCount(), 1);
    EXPECT_NEAR(Box(*target.GetAt(0)).left, -55, 1e-9);
    EXPECT_NEAR(Box(*target.GetAt(0)).right, -5, 1e-9);
    EXPECT_NEAR(Box(*target.GetAt(0)).top, 27, 1e-9);
    // A box beside the region adds nothing and is no failure; a flat box is.
    EXPECT_EQ(f.AddClippedPieces(target, g.get(), 60, 30, 80, -30, 0, 0), 1);
    // Left equal to right encloses nothing and is refused with 0; the target keeps its one piece.
    EXPECT_EQ(f.AddClippedPieces(target, g.get(), 0, 30, 0, -30, 0, 0), 0);
    EXPECT_EQ(target.GetCount(), 1);
}

namespace {

// A flat former host with wing slots.
struct SlotHost : CFlatHost {
    SlotHost() : CFlatHost(25, -25, 50) {}
    CWingSlotList wingSlots;
    CWingSlotList* GetWingSlots() override { return &wingSlots; }
};

} // namespace

TEST(WingSlotCuts, TheBandAtTheStationIsCutFromEveryPiece)
{
    struct Case {
        const char* name;
        // With a chord of 100 the plate runs from 450 to 550 and spans the former at 500; from 510
        // it starts behind it.
        double nose; // the plate's leading edge station (the former stands at 500)
        int apply;
        int subdivided;
        bool cut;
    };
    const Case cases[] = {
        {"spanning the station", 450, 1, 0, true},
        {"behind the station", 510, 1, 0, false},
        {"not applied to formers", 450, 0, 0, false},
        {"a subdivision former", 450, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotHost host;
        COrdinataList list;
        BuildFormers(list, host, {0.5});
        COrdinata& f = *list.GetAt(0);
        f.m_bSubdivided = c.subdivided;
        CWingSlot& slot = *host.wingSlots.AddNew();
        slot.CordaMM = 100;
        slot.SpessRettMM = 8;
        slot.PosNasoMM = CPointListPoint(c.nose, 5);
        slot.APPLY_TO_FORMERS = c.apply;
        ASSERT_EQ(slot.Compute(), 1);
        f.TipoAllegg = 0;
        // The stages build on each other: holes, then pieces, then slots. The slots are cut from
        // the results of both earlier stages, so these have to run first.
        f.ApplyLighteningHoles(host);
        f.APPLICA_SPLIT_VERT = 1;
        // With no gap the pieces stay in place, and their union can be compared with the uncut
        // former.
        f.SplitOffsetMM = 0;
        f.ApplySplitting(host);
        ASSERT_EQ(f.ApplyWingSlots(host), 1);
        // A subdivision former is passed over with result 1 and gets no slotted shape at all, not
        // even an uncut copy.
        if (c.subdivided) {
            EXPECT_EQ(f.Computed().m_ShapeSlots.GetCount(), 0);
            continue;
        }
        GeosGeometryPtr expected = ElementGeometry(*f.Computed().m_Shape.GetAt(0));
        // The plate is 8 thick about y = 5, so the band goes from 1 to 9; 100 to either side
        // reaches past the half width of 50.
        if (c.cut)
            expected = Difference(expected.get(), Box(-100, 1, 100, 9).get());
        for (CDDKCurves* cut : {&f.Computed().m_ShapeSlots, &f.Computed().m_SplitShapeSlots}) {
            GeosGeometryPtr actual = RegionsUnion(*cut);
            EXPECT_NEAR(Area(actual.get()), Area(expected.get()), 1e-6);
            // Equal areas would not show a band at the wrong height, so the position is compared
            // too.
            EXPECT_EQ(Agreement(actual.get(), expected.get(), Box(f.Computed().m_Outline), 400, 3, kTolerance)
                          .disagreeing,
                      0);
        }
        // The band lies inside the height and parts each half into an upper and a lower piece: 2 x
        // 2 = 4.
        EXPECT_EQ(f.Computed().m_SplitShapeSlots.GetCount(), c.cut ? 4 : 2);
    }
}

TEST(Splitting, PiecesCoverTheFormerAndMoveApartByTheGap)
{
    struct Case {
        const char* name;
        int vertical, horizontal;
        double lower; // of the former (the upper side is at 25)
        int pieces;
        double dx, dy; // the move of the piece holding the top right corner
    };
    // Each side takes half of the gap of 10, hence 5. The last former lies from 5 to 25, wholly
    // above the cut along the datum, so it stays one piece and still moves up by 5.
    const Case cases[] = {
        {"halves left and right", 1, 0, -25, 2, 5, 0},
        {"halves up and down", 0, 1, -25, 2, 0, 5},
        {"quarters", 1, 1, -25, 4, 5, 5},
        {"above the datum, cut across it", 0, 1, 5, 1, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFlatHost host(25, c.lower, 50);
        COrdinataList list;
        BuildFormers(list, host, {0.5});
        COrdinata& f = *list.GetAt(0);
        f.APPLICA_SPLIT_VERT = c.vertical;
        f.APPLICA_SPLIT_ORIZZ = c.horizontal;
        f.SplitOffsetMM = 10;
        f.TipoAllegg = 0;
        f.ApplyLighteningHoles(host);
        ASSERT_EQ(f.ApplySplitting(host), 1);
        for (CDDKCurves* pieces : {&f.Computed().m_SplitShape, &f.Computed().m_SplitShapeHoles}) {
            ASSERT_EQ(pieces->GetCount(), c.pieces);
            double area = 0;
            bool cornerFound = false;
            for (CElement* piece : *pieces) {
                EXPECT_EQ(piece->GetRegionFillColor(), 40);
                area += piece->GetArea();
                const CDoubleRect b = Box(*piece);
                if (std::fabs(b.right - (50 + c.dx)) < 1e-9 && std::fabs(b.top - (25 + c.dy)) < 1e-9)
                    cornerFound = true;
            }
            // The gap comes from moving the pieces, not from cutting a strip away, so no area is
            // lost.
            EXPECT_NEAR(area, f.Computed().m_Shape.GetAt(0)->GetArea(), 1e-6);
            EXPECT_TRUE(cornerFound);
        }
    }
}

TEST(Splitting, WithoutCutsThePiecesAreTheShapesAsTheyAre)
{
    FlatFormer former;
    COrdinata& f = former.f();
    f.APPLICA_SPLIT_VERT = f.APPLICA_SPLIT_ORIZZ = 0;
    // A colour other than the 40 that cut pieces get shows that the region was passed on as it is.
    f.Computed().m_Shape.GetAt(0)->SetRegionFillColor(12);
    f.TipoAllegg = 0;
    f.ApplyLighteningHoles(former.host);
    ASSERT_EQ(f.ApplySplitting(former.host), 1);
    ASSERT_EQ(f.Computed().m_SplitShape.GetCount(), 1);
    EXPECT_EQ(f.Computed().m_SplitShape.GetAt(0)->GetRegionFillColor(), 12);

    // A sliver that a cut leaves is dropped: a region 0.04 across the centre line.
    f.APPLICA_SPLIT_VERT = 1;
    f.Computed().m_Shape.RemoveAll();
    AddRectangle(f.Computed().m_Shape, -0.04, -25, 40, 25);
    // Run again because m_ShapeHoles still holds what was made from the shape before.
    f.ApplyLighteningHoles(former.host);
    ASSERT_EQ(f.ApplySplitting(former.host), 1);
    ASSERT_EQ(f.Computed().m_SplitShape.GetCount(), 1);
    EXPECT_GT(Box(*f.Computed().m_SplitShape.GetAt(0)).left, -1e-9);
}
