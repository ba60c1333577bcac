#include "fuselage/parts/LighteningHole.h"
#include "common/MessageRecorder.h"
#include "core/SettingsFile.h"
#include "drawing/element/Element.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/geos/GeosContext.h"
#include "fuselage/common/ToleranceScope.h"
#include "fuselage/former/Ordinata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

namespace {

// GEOS straight from well-known text: the oracle the holes are checked with.
GeosGeometryPtr Wkt(const std::string& text)
{
    GEOSWKTReader* reader = GEOSWKTReader_create_r(GeosHandle());
    GEOSGeometry* g = GEOSWKTReader_read_r(GeosHandle(), reader, text.c_str());
    GEOSWKTReader_destroy_r(GeosHandle(), reader);
    return GeosGeometryPtr(g);
}

double Area(const GEOSGeometry* g)
{
    double area = 0;
    GEOSArea_r(GeosHandle(), g, &area);
    return area;
}

bool InsideAny(CDDKCurves& regions, double x, double y)
{
    for (CElement* e : regions)
        if (e->IsInsideRegion(CPointListPoint(x, y)))
            return true;
    return false;
}

} // namespace

TEST(LighteningHole, RectanglesAndEllipsesAgreeWithTheirShapesAtSampledPoints)
{
    CLighteningHole rectangle, ellipse;
    const double angle = 0.4, c = std::cos(angle), s = std::sin(angle);
    ASSERT_EQ(rectangle.SetRectangular(CPointListPoint(10, 5), 40, 16, angle), 1);
    ASSERT_EQ(ellipse.SetElliptical(CPointListPoint(-20, 0), 30, 12, angle), 1);
    EXPECT_TRUE(rectangle.m_bValid);
    EXPECT_TRUE(ellipse.m_bValid);
    EXPECT_NEAR(rectangle.Area(), 40 * 16, 1e-6);
    // The ellipse's outline is flattened: its area within 0.01 mm of the boundary.
    const double perimeter = std::numbers::pi * (3 * (15 + 6) - std::sqrt((3 * 15 + 6) * (15 + 3 * 6)));
    EXPECT_NEAR(ellipse.Area(), std::numbers::pi * 15 * 6, 0.01 * perimeter);

    std::mt19937 random(7);
    std::uniform_real_distribution<double> along(-60, 40), across(-30, 30);
    int checked = 0;
    for (int i = 0; i < 4000; ++i) {
        const double x = along(random), y = across(random);
        // Both shapes in their own turned frames.
        const double ru = (x - 10) * c + (y - 5) * s, rv = -(x - 10) * s + (y - 5) * c;
        const double eu = (x + 20) * c + y * s, ev = -(x + 20) * s + y * c;
        const double rectangleMargin = std::min(std::fabs(std::fabs(ru) - 20), std::fabs(std::fabs(rv) - 8));
        const double e = std::hypot(eu / 15, ev / 6);
        if (rectangleMargin > 0.01) {
            EXPECT_EQ(InsideAny(rectangle.Regions(), x, y), std::fabs(ru) < 20 && std::fabs(rv) < 8)
                << x << " " << y;
        }
        if (std::fabs(e - 1) > 0.01 / 6) {
            EXPECT_EQ(InsideAny(ellipse.Regions(), x, y), e < 1) << x << " " << y;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 4000);
    EXPECT_EQ(rectangle.GetOutlines().GetCount(), 1);
    EXPECT_EQ(rectangle.GetOutlines().GetAt(0)->GetKind(), ELEM_POLYLINE);
}

TEST(LighteningHole, WebsCutTheShapeIntoPiecesClearOfTheBands)
{
    // Thin webs keep the pieces' sharp corners: the pieces are the shape
    // minus the webs' bands exactly as GEOS makes them.
    struct Case {
        int web;
        size_t pieces;
        const char* lines;
    };
    const Case cases[] = {
        {1, 2, "MULTILINESTRING((-40 -25,40 25))"},
        {3, 2, "MULTILINESTRING((-40 0,40 0))"},
        {6, 4, "MULTILINESTRING((-40 0,40 0),(0 -25,0 25))"},
        {7, 8, "MULTILINESTRING((-40 -25,40 25),(40 -25,-40 25),(-40 0,40 0),(0 -25,0 25))"},
        {8, 5, "MULTILINESTRING((0 -25,40 0),(40 0,0 25),(0 25,-40 0),(-40 0,0 -25))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.web);
        CLighteningHole hole;
        ASSERT_TRUE(hole.Build({-40, -25}, {40, -25}, {40, 25}, {-40, 25}, 1.5, c.web));
        EXPECT_EQ(size_t(hole.Regions().GetCount()), c.pieces);
        CElement region;
        ASSERT_TRUE(region.MakeRegion(&hole.m_Shape, false, false, nullptr));
        GeosGeometryPtr shape(region.ToGeosGeometry(false));
        GeosGeometryPtr bands(GEOSBuffer_r(GeosHandle(), Wkt(c.lines).get(), 0.75, 8));
        GeosGeometryPtr pieces(GEOSDifference_r(GeosHandle(), shape.get(), bands.get()));
        EXPECT_NEAR(hole.Area(), Area(pieces.get()), 0.01 * 400);
    }

    // Thick webs: every piece keeps clear of the web by half its thickness
    // and has its corners rounded inside the shape.
    CLighteningHole hole;
    ASSERT_TRUE(hole.Build({-40, -25}, {40, -25}, {40, 25}, {-40, 25}, 8, 5));
    ASSERT_EQ(hole.Regions().GetCount(), 4);
    GeosGeometryPtr diagonals(Wkt("MULTILINESTRING((-40 -25,40 25),(40 -25,-40 25))"));
    CElement region;
    ASSERT_TRUE(region.MakeRegion(&hole.m_Shape, false, false, nullptr));
    GeosGeometryPtr shape(region.ToGeosGeometry(false));
    for (CElement* piece : hole.Regions()) {
        GeosGeometryPtr g(piece->ToGeosGeometry(false));
        double distance = 0;
        GEOSDistance_r(GeosHandle(), g.get(), diagonals.get(), &distance);
        EXPECT_GT(distance, 4 - 0.01);
        GeosGeometryPtr outside(GEOSDifference_r(GeosHandle(), g.get(), shape.get()));
        EXPECT_LT(Area(outside.get()), 0.01);
    }
}

TEST(LighteningHole, AStoredWebThicknessNearTheLargestDoubleLoadsQuickly)
{
    // Each corner radius tried costs two buffers: from half of 1e300 down
    // to 1 mm they were some 1700 per piece.
    CSettingsFile settings(std::string(), 1);
    const std::pair<const char*, const char*> keys[] = {
        {"TipoGeom", "0"},
        {"ThicknessMM", "1e300"},
        {"TipoWeb", "7"},
        {"Shape_Vertici_NumItems", "4"},
        {"Shape_Vertici_#0_x", "-40"},
        {"Shape_Vertici_#0_y", "-25"},
        {"Shape_Vertici_#1_x", "40"},
        {"Shape_Vertici_#1_y", "-25"},
        {"Shape_Vertici_#2_x", "40"},
        {"Shape_Vertici_#2_y", "25"},
        {"Shape_Vertici_#3_x", "-40"},
        {"Shape_Vertici_#3_y", "25"},
    };
    for (const auto& [key, value] : keys)
        settings.WriteString("Holes", std::string("H_") + key, value);
    // A project holds many: a few tens of them took seconds.
    CLighteningHole hole;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 40; ++i)
        hole.Load(settings, "Holes", "H_");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    for (CElement* piece : hole.Regions())
        EXPECT_TRUE(std::isfinite(piece->GetArea()));
}

// A stored list is read as far as the program keeps it, its first holes
// first, and what is left out (beyond the most kept, or without a shape) is
// said once; the save writes what was read.
TEST(LighteningHole, AStoredListKeepsItsFirstHolesAndSaysWhatItLeftOut)
{
    struct Case {
        int stored;
        int shapeless; // every how many-th hole has no shape (0: none)
        int read;
        const char* told;
    };
    const int most = CLighteningHoleList::kMostStored;
    const std::string leftOut = "the first " + std::to_string(most) + " were read and the other 3 left out";
    const Case cases[] = {
        {65, 0, 65, nullptr},
        {most, 0, most, nullptr},
        {most + 3, 0, most, leftOut.c_str()},
        {6, 3, 4, "CustomAlleggs: 2 of the 6 custom lightening holes read give no shape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CSettingsFile settings(std::string(), 1);
        settings.WriteInt("F", "CustomAlleggs_NumItems", c.stored);
        for (int i = 0; i < c.stored; ++i) {
            const std::string hole = "CustomAlleggs_#" + std::to_string(i);
            // A type the program does not know has no shape.
            settings.WriteInt("F", hole + "TipoGeom", c.shapeless && i % c.shapeless == 1 ? 7 : HOLE_ELLIPSE);
            settings.WriteInt("F", hole + "PcMM.x", i);
        }
        MessageRecorder messages;
        CLighteningHoleList holes;
        holes.Load(settings, "F", "CustomAlleggs");
        ASSERT_EQ(holes.GetCount(), c.read);
        if (!c.shapeless) {
            EXPECT_EQ(holes.GetAt(c.read - 1)->PcMM.x, c.read - 1) << "the first ones, in order";
        }
        if (c.told) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_NE(messages.messages[0].text.find("[F] CustomAlleggs"), std::string::npos);
            EXPECT_NE(messages.messages[0].text.find(c.told), std::string::npos) << messages.messages[0].text;
        } else {
            EXPECT_TRUE(messages.messages.empty());
        }
        CSettingsFile saved(std::string(), 1);
        holes.Save(saved, "F", "CustomAlleggs");
        EXPECT_EQ(saved.GetInt("F", "CustomAlleggs_NumItems", -1), c.read);
    }
}

TEST(LighteningHole, MirroredCopiesAndQuadrilateralsThatDoNotFit)
{
    CLighteningHole hole;
    hole.AlsoXMirrored = 1;
    hole.AlsoYMirrored = 1;
    ASSERT_TRUE(hole.SetRectangular(CPointListPoint(30, 20), 10, 6, 0));
    ASSERT_EQ(hole.Regions().GetCount(), 4);
    EXPECT_NEAR(hole.Area(), 4 * 60, 1e-6);
    for (auto [x, y] : {std::pair(30, 20), std::pair(-30, 20), std::pair(30, -20), std::pair(-30, -20)})
        EXPECT_TRUE(InsideAny(hole.Regions(), x, y)) << x << " " << y;

    CLighteningHole tight;
    // A bottom edge shorter than the web: no hole.
    EXPECT_EQ(tight.Build({0, 0}, {5, 0}, {5, 20}, {0, 20}, 8, 0), 0);
    EXPECT_FALSE(tight.m_bValid);
    // Neither side as high as the web: no hole.
    EXPECT_EQ(tight.Build({0, 0}, {40, 0}, {40, 6}, {0, 6}, 8, 0), 0);
    // A right side lower than half the web: the horizontal edges are cut to
    // 66 % from the left, until the shape fits.
    ASSERT_EQ(tight.Build({0, 0}, {100, 30}, {100, 33}, {0, 40}, 8, 0), 1);
    CDoubleRect box;
    tight.m_Shape.GetBoundingRect(box);
    EXPECT_NEAR(box.right, 66, 1e-9);
    // The fit gives up once the cuts leave the edges shorter than the web.
    EXPECT_EQ(tight.Build({0, 0}, {12, 0}, {12, 0.5}, {0, 8.5}, 8, 0), 0);
}

TEST(LighteningHole, ASymmetryModeRebuildsTheShapeFromItsBox)
{
    CLighteningHole hole;
    ASSERT_TRUE(hole.Build({-20, -10}, {20, -10}, {25, 10}, {-25, 10}, 4, 0));
    EXPECT_EQ(hole.SetSymmetryMode(0), 1) << "mode 0 only changes the mode";
    CDoubleRect before;
    hole.m_Shape.GetBoundingRect(before);
    EXPECT_EQ(hole.SetSymmetryMode(1), 1);
    EXPECT_EQ(hole.ModoAsseSimmetria, 1);
    // Rebuilt on the box of the old shape: an axis-aligned rectangle as wide.
    CDoubleRect after;
    hole.m_Shape.GetBoundingRect(after);
    EXPECT_NEAR(after.Width(), before.Width(), 1e-9);
    EXPECT_NEAR(after.Height(), before.Height(), 1e-9);
    EXPECT_EQ(hole.m_Shape.GetSmartShapeData()->symmetricMode, 1);
    CLighteningHole ellipse;
    ellipse.SetElliptical(CPointListPoint(0, 0), 10, 5, 0);
    EXPECT_EQ(ellipse.SetSymmetryMode(1), 0);
}

// The outlines are built when first asked: each time from the regions as
// they are then, in copies too, and a former's holes keep working on the
// former's tables once the former they were copied from is gone.
TEST(LighteningHole, OutlinesFollowTheRegionsWhenAskedLate)
{
    const auto box = [](const CDDKCurves& outlines) {
        CDoubleRect all;
        for (CElement* e : outlines) {
            CDoubleRect r;
            e->GetBoundingRect(r);
            all.Include(r);
        }
        return all;
    };
    CLighteningHole hole;
    hole.SetRectangular(CPointListPoint(10, 5), 40, 16, 0);
    ASSERT_EQ(hole.GetOutlines().GetCount(), 1);
    EXPECT_NEAR(box(hole.GetOutlines()).Width(), 40, 0.1);
    hole.AlsoXMirrored = 1;
    hole.SetElliptical(CPointListPoint(20, 0), 30, 12, 0);
    ASSERT_EQ(hole.GetOutlines().GetCount(), 2) << "the mirrored copy has its outline";
    EXPECT_NEAR(box(hole.GetOutlines()).Width(), 70, 0.1);
    EXPECT_NEAR(box(hole.GetOutlines()).Height(), 12, 0.1);

    // Copied before its outlines were built, and after.
    auto source = std::make_unique<COrdinata>();
    source->m_CustomAlleggs.AddNew()->CopyFrom(hole);
    source->m_CustomAlleggs.AddNew()->SetElliptical(CPointListPoint(0, 0), 10, 6, 0);
    source->m_CustomAlleggs.GetAt(1)->GetOutlines();
    COrdinata copy;
    copy.CopyFrom(*source);
    source.reset();
    ASSERT_EQ(copy.m_CustomAlleggs.GetCount(), 2);
    EXPECT_NEAR(box(copy.m_CustomAlleggs.GetAt(0)->GetOutlines()).Width(), 70, 0.1);
    EXPECT_NEAR(box(copy.m_CustomAlleggs.GetAt(1)->GetOutlines()).Height(), 6, 0.1);
    copy.m_CustomAlleggs.GetAt(1)->SetRectangular(CPointListPoint(0, 0), 8, 4, 0);
    EXPECT_NEAR(box(copy.m_CustomAlleggs.GetAt(1)->GetOutlines()).Width(), 8, 0.1);
}

namespace {

// The vertices of every region and hole of a list, bit for bit.
std::vector<double> RegionNumbers(CDDKCurves& regions)
{
    std::vector<double> out;
    auto add = [&out](CElement& e) {
        CPointList points;
        e.GetVertices(points);
        for (const auto& p : points)
            out.insert(out.end(), {p->x, p->y});
        out.push_back(1e300); // between loops
    };
    for (CElement* region : regions) {
        add(*region);
        for (int i = 0; i < region->GetRegionBoundaryCount(); ++i)
            add(*region->GetRegionBoundary(i));
    }
    return out;
}

// A hole of any type with numbers from honest to absurd: sizes from none
// to beyond what a project stores, corners that cross or coincide, webs,
// mirrors and angles of any size.
void RandomHole(std::mt19937& random, CLighteningHole& hole)
{
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    auto size = [&] {
        const double sizes[] = {0.0, 1e-4, 0.02, 0.1999, 0.2, 0.2001, 1.0, 3e4};
        const double v = pick(3) ? std::pow(10.0, uniform(-3, 3)) : sizes[pick(8)];
        return pick(8) ? v : -v;
    };
    hole.TipoGeom = pick(3);
    hole.AlsoXMirrored = pick(3) == 0;
    hole.AlsoYMirrored = pick(3) == 0;
    hole.PcMM = CPointListPoint(uniform(-200, 200), uniform(-200, 200), 1);
    hole.Value1MM = size();
    hole.Value2MM = size();
    const double angles[] = {0.0, 1e-8, 1e10, std::numbers::pi / 2};
    hole.Angolo = pick(2) ? uniform(-7, 7) : angles[pick(4)];
    hole.ThicknessMM = pick(4) ? uniform(0, 12) : size();
    hole.TipoWeb = pick(9);
    hole.ModoAsseSimmetria = pick(4);
    CSmartShapeData shape;
    const double w = size(), h = size();
    const CPointListPoint c = hole.PcMM;
    for (int k = 0; k < 4; ++k) {
        // Corners round the centre, or all on one spot, or on one line.
        const double sx = k == 1 || k == 2 ? 1 : -1, sy = k >= 2 ? 1 : -1;
        const int form = pick(10);
        shape.AddPoint(c.x + (form == 0 ? 0 : sx * w / 2 + uniform(-1, 1)),
                       c.y + (form == 0 || form == 1 ? 0 : sy * h / 2 + uniform(-1, 1)), 1);
        shape.radiusX[k] = pick(4) ? uniform(0, 10) : size();
        shape.radiusY[k] = pick(4) ? uniform(0, 10) : size();
    }
    shape.symmetricMode = hole.ModoAsseSimmetria;
    hole.m_Shape.SetSmartShape(shape);
}

} // namespace

// A read leaves the regions of the holes surely with one to their first
// use: whether a hole has a region is told as a build at the read tells
// it, so the same holes are dropped with the same warning, and the regions
// built late, under other tolerances, are those the read would have built.
TEST(LighteningHole, RegionsLeftToTheirFirstUseAreThoseOfABuildAtTheRead)
{
    std::mt19937 random(20261216);
    CSettingsFile settings(std::string(), 1);
    const int count = 240;
    std::vector<int> eagerValid;
    for (int i = 0; i < count; ++i) {
        CLighteningHole hole;
        RandomHole(random, hole);
        hole.Save(settings, "F", "H_#" + std::to_string(i));
        // What a build at the read gives.
        CLighteningHole eager;
        eager.Load(settings, "F", "H_#" + std::to_string(i));
        eager.BuildOutline();
        eagerValid.push_back(eager.m_bValid);

        CLighteningHole late;
        late.Load(settings, "F", "H_#" + std::to_string(i));
        ASSERT_EQ(late.m_bValid, eager.m_bValid) << i;
        if (!eager.m_bValid)
            continue;
        CLighteningHole copied;
        copied.CopyFrom(late);
        {
            // First used under tolerances of another computation.
            CToleranceScope other;
            other.SetGeometryTolerance(0.5);
            other.SetKernelFactor(1e6);
            ASSERT_EQ(RegionNumbers(late.Regions()), RegionNumbers(eager.Regions())) << i;
            ASSERT_EQ(RegionNumbers(copied.Regions()), RegionNumbers(eager.Regions())) << i;
        }
        EXPECT_EQ(late.Area(), eager.Area()) << i;
        EXPECT_EQ(RegionNumbers(const_cast<CDDKCurves&>(late.GetOutlines())),
                  RegionNumbers(const_cast<CDDKCurves&>(eager.GetOutlines())))
            << i;
    }
    // Both kinds were among them.
    const int valid = int(std::count(eagerValid.begin(), eagerValid.end(), 1));
    ASSERT_GT(valid, count / 4);
    ASSERT_GT(count - valid, count / 8);

    // The list drops the same holes, renumbering the rest, and says so once.
    settings.WriteInt("F", "H_NumItems", count);
    MessageRecorder messages;
    CLighteningHoleList holes;
    holes.Load(settings, "F", "H");
    ASSERT_EQ(holes.GetCount(), valid);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("[F] H: " + std::to_string(count - valid) + " of the " +
                                             std::to_string(count) +
                                             " custom lightening holes read give no shape"),
              std::string::npos)
        << messages.messages[0].text;
}
