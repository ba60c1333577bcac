// The per-former geometry on the default outlines of a new project, checked
// against GEOS and the curve kernel at the program's tolerance (0.01 mm).
#include "FuselageTestSupport.h"

#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "drawing/geos/GeosContext.h"
#include "fuselage/common/ToleranceScope.h"
#include "kernel/GeomKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

namespace {

// The one bound serves lengths in millimetres and areas in square millimetres alike, except where
// a check scales it to the size of what it measures.
constexpr double kTolerance = 0.01;

// One row of the settings table. The parts and thicknesses count only when sheeting is neither 0
// nor 1. In a part's type, 0 leaves that part without sheeting, and for the upper and lower parts
// 1 gives a flat inner face and 2 one that follows the outline.
struct FormerCase {
    const char* name;
    std::function<void(CFormerHost&, COrdinata&)> setup;
    int sheeting;             // the project's sheeting type
    int parts[3] = {2, 2, 1}; // per-former sheeting types (upper, lower, sides)
    double thickness[3] = {2, 2, 2};
};

// The four shares go in the order the former stores them: upper X, upper Y, lower X, lower Y.
void Fillets(COrdinata& f, double ux, double uy, double lx, double ly)
{
    f.m_RaggioPerc[0] = ux;
    f.m_RaggioPerc[1] = uy;
    f.m_RaggioPerc[2] = lx;
    f.m_RaggioPerc[3] = ly;
}

// The closed element is turned into a region first, and the region into a GEOS polygon. The result
// is null when no region can be made, so a caller must test it before handing it to GEOS if that
// can happen.
GeosGeometryPtr Polygon(CElement& closed)
{
    CElement region;
    if (!region.MakeRegion(&closed, false, false, nullptr))
        return nullptr;
    return GeosGeometryPtr(region.ToGeosGeometry(false));
}

// Null for an empty list, which is why the test asserts that there is an inner contour before it
// calls this.
GeosGeometryPtr Union(CDDKCurves& regions)
{
    GeosGeometryPtr all;
    for (CElement* e : regions) {
        GeosGeometryPtr g(e->ToGeosGeometry(false));
        // The first geometry is handed over with release(). Later ones are united into a new
        // geometry, which is built before reset() frees the old one, while g frees its own.
        all.reset(all ? GEOSUnion_r(GeosHandle(), all.get(), g.get()) : g.release());
    }
    return all;
}

double Area(const GEOSGeometry* g)
{
    double area = 0;
    GEOSArea_r(GeosHandle(), g, &area);
    return area;
}

// How far the boundaries of a and b lie apart at most.
double Apart(const GEOSGeometry* a, const GEOSGeometry* b)
{
    // The distance is taken both ways, so a bulge or a gap in either shape shows. The fraction
    // 0.05 cuts each segment into 20 pieces, so long straight edges are also sampled between their
    // corners.
    GeosGeometryPtr ba(GEOSBoundary_r(GeosHandle(), a)), bb(GEOSBoundary_r(GeosHandle(), b));
    double d = 0;
    GEOSHausdorffDistanceDensify_r(GeosHandle(), ba.get(), bb.get(), 0.05, &d);
    return d;
}

// The closed element mirrored about the centre line, as a polygon.
GeosGeometryPtr MirroredPolygon(CElement& closed)
{
    // Mirroring changes the element in place, so it is done on a copy: the later checks still need
    // the outline as computed.
    CElement mirrored;
    mirrored.Copy(closed);
    mirrored.Mirror(CPointListPoint(0, -10), CPointListPoint(0, 10));
    return Polygon(mirrored);
}

// How far the element's vertices lie from the outline at most.
double FarthestFromOutline(CElement& e, CElement& outline)
{
    // This works one way only: an element covering just a piece of the outline also gives 0. The
    // callers add length or end point checks to show that nothing is left out.
    CPointList vertices;
    e.GetVertices(vertices);
    double farthest = 0;
    for (const auto& p : vertices)
        farthest = std::max(farthest, outline.DistanceToCurve(p->x, p->y));
    return farthest;
}

bool Near(const CPointListPoint& a, const CPointListPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y) < kTolerance;
}

CPointListPoint End(CElement& e, int which)
{
    CPointListPoint p;
    e.GetEndPointXY(which, &p);
    return p;
}

// The number after each setup is the sheeting type. Rows that stop there keep the default parts 2,
// 2, 1 at 2 mm, so those with sheeting 2 are checked against the kernel's offset. The last two
// rows set their own parts and reach the checks for flat faces.
const FormerCase kCases[] = {
    {"RoundedSharp", [](CFormerHost& h, COrdinata& f) { f.ApplyShapePreset(h, 0, 0); }, 0},
    {"RoundedUpperFillets", [](CFormerHost& h, COrdinata& f) { f.ApplyShapePreset(h, 1, 0); }, 1},
    {"RoundedLowerFillets", [](CFormerHost& h, COrdinata& f) { f.ApplyShapePreset(h, 2, 0); }, 2},
    {"RoundedAllFillets", [](CFormerHost& h, COrdinata& f) { f.ApplyShapePreset(h, 3, 0); }, 1},
    {"Elliptical",
     [](CFormerHost& h, COrdinata& f) {
         f.ApplyShapePreset(h, 4, 0);
         // Set after the preset, so that the preset cannot overwrite it.
         f.OffsetYPuntoRaccordoPerc = 0.1;
     },
     1},
    {"CustomPaths", [](CFormerHost& h, COrdinata& f) { f.ApplyShapePreset(h, 5, 0); }, 0},
    {"SlantedOut",
     [](CFormerHost&, COrdinata& f) {
         f.SlantAngle = 10;
         f.InterpSlantAngle = 0;
         Fillets(f, 0.3, 0.2, 0.3, 0.2);
     },
     1},
    {"SlantedIn",
     [](CFormerHost&, COrdinata& f) {
         // A negative slant makes the former wider at the bottom than at the top, the reverse of
         // the row before.
         f.SlantAngle = -8;
         f.InterpSlantAngle = 0;
         Fillets(f, 0.4, 0.3, 0.2, 0.1);
     },
     2},
    {"PerFormerStraight",
     [](CFormerHost&, COrdinata& f) { Fillets(f, 0.5, 0.0, 0.5, 0.0); },
     2,
     {1, 1, 1},
     {3, 2.5, 2}},
    {"PerFormerNoSides",
     [](CFormerHost&, COrdinata& f) { Fillets(f, 0.6, 0.3, 0.6, 0.3); },
     2,
     {2, 1, 0},
     {2.5, 3, 0}},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of FormerCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const FormerCase& c, std::ostream* out)
{
    *out << c.name;
}

class FormerGeometry : public testing::TestWithParam<FormerCase>
{};

} // namespace

// The order matters: the outline is proved first, because the parts, the inner contour and the
// half outline are then all measured against it.
TEST_P(FormerGeometry, OutlinePartsInnerContourAndHalfOutline)
{
    const FormerCase& c = GetParam();
    CTestHost host;
    host.TipoCopertura = c.sheeting;
    // Different from the 2 mm default of the parts, so a mix-up of the two settings shows as a
    // wrong distance.
    host.SpessoreCoperturaUniformeMM = 3.0;
    COrdinata f;
    f.PosPerc = 0.3;
    // Zero means the former holds the value itself; there are no neighbours here to interpolate
    // from.
    f.TipoInterpRaggio[0] = f.TipoInterpRaggio[1] = f.TipoInterpRaggio[2] = f.TipoInterpRaggio[3] = 0;
    f.InterpSlantAngle = 0;
    for (int k = 0; k < 3; ++k) {
        f.TipoCoperturaParte[k] = c.parts[k];
        f.SpessoreCoperturaParteMM[k] = c.thickness[k];
    }
    // Runs after the defaults, so a row can override them, and before the geometry is computed
    // from them.
    c.setup(host, f);
    ComputeFormer(host, f, 0);
    ASSERT_EQ(f.m_bSevereError, 0);

    // The outline: closed, between the side outlines, symmetric about the centre line.
    GeosGeometryPtr outline = Polygon(f.Computed().m_Outline);
    ASSERT_TRUE(outline);
    CDoubleRect box;
    f.Computed().m_Outline.GetBoundingRect(box);
    EXPECT_NEAR(box.top, f.m_YUpperMM, kTolerance);
    EXPECT_NEAR(box.bottom, f.m_YLowerMM, kTolerance);
    GeosGeometryPtr mirror = MirroredPolygon(f.Computed().m_Outline);
    EXPECT_LT(Apart(outline.get(), mirror.get()), kTolerance);
    if (f.TipoOrdinata == FORMER_ROUNDED) {
        // Inside the trapezoid; the sharp one is the trapezoid.
        CElement trapezoid;
        trapezoid.MakePolyline(f.m_Section[0]->x, f.m_Section[0]->y);
        for (int i : {1, 2, 3, 0})
            trapezoid.AddVertex(f.m_Section[i]->x, f.m_Section[i]->y);
        GeosGeometryPtr section = Polygon(trapezoid);
        // What sticks out of the trapezoid is measured by area, since rounding along shared edges
        // can leave thin slivers.
        GeosGeometryPtr outside(GEOSDifference_r(GeosHandle(), outline.get(), section.get()));
        EXPECT_LT(Area(outside.get()), kTolerance);
        if (std::string(c.name) == "RoundedSharp") {
            EXPECT_LT(Apart(outline.get(), section.get()), kTolerance);
        }
        // Either edge may be the wider one, depending on the sign of the slant.
        EXPECT_LT(box.right, std::max(f.m_HalfWidthUpperMM, f.m_HalfWidthLowerMM) + kTolerance);
    } else {
        // The two half ellipses.
        const double a = f.m_SemiAxisXMM, pi = std::numbers::pi;
        // Half an ellipse has the area pi * a * b / 2, and the two halves share a. A boundary off
        // by the tolerance all along changes the area by tolerance times length: 4 square mm for
        // an outline 400 mm long.
        EXPECT_NEAR(Area(outline.get()), pi * a * (f.m_SemiAxisUpperMM + f.m_SemiAxisLowerMM) / 2,
                    kTolerance * f.Computed().m_Outline.GetLength());
        CPointList vertices;
        f.Computed().m_Outline.GetVertices(vertices);
        for (const auto& p : vertices) {
            const double b = p->y >= f.m_YWidestMM ? f.m_SemiAxisUpperMM : f.m_SemiAxisLowerMM;
            const double r = std::hypot(p->x / a, (p->y - f.m_YWidestMM) / b);
            // r has no unit, so the tolerance is divided by the shorter semi-axis: with 50 mm,
            // 0.01 mm becomes 0.0002.
            EXPECT_NEAR(r, 1.0, kTolerance / std::min(a, b));
        }
    }

    // The parts lie on the outline and follow each other round it.
    for (CElement* part : {&f.Computed().m_PartUpper, &f.Computed().m_PartLeft, &f.Computed().m_PartLower,
                           &f.Computed().m_PartRight})
        EXPECT_LT(FarthestFromOutline(*part, f.Computed().m_Outline), kTolerance);
    // Both side parts run from bottom to top, the upper part from right to left and the lower from
    // left to right. A walk round the outline therefore takes the left part backwards, from end 1
    // to end 0.
    EXPECT_TRUE(Near(End(f.Computed().m_PartUpper, 1), End(f.Computed().m_PartLeft, 1)));
    EXPECT_TRUE(Near(End(f.Computed().m_PartLeft, 0), End(f.Computed().m_PartLower, 0)));
    EXPECT_TRUE(Near(End(f.Computed().m_PartLower, 1), End(f.Computed().m_PartRight, 0)));
    EXPECT_TRUE(Near(End(f.Computed().m_PartRight, 1), End(f.Computed().m_PartUpper, 0)));
    // Parts that overlapped or doubled back could still pass the distance and end checks; the sum
    // of the lengths rules that out.
    EXPECT_NEAR(f.Computed().m_PartUpper.GetLength() + f.Computed().m_PartLeft.GetLength() +
                    f.Computed().m_PartLower.GetLength() + f.Computed().m_PartRight.GetLength(),
                f.Computed().m_Outline.GetLength(), kTolerance);

    // The inner contour.
    ASSERT_EQ(f.ApplySheeting(host), 1);
    ASSERT_FALSE(f.Computed().m_InnerContour.empty());
    GeosGeometryPtr inner = Union(f.Computed().m_InnerContour);
    if (c.sheeting == 0) {
        EXPECT_LT(Apart(inner.get(), outline.get()), kTolerance);
    } else if (c.sheeting == 1 || (c.parts[0] == 2 && c.parts[1] == 2 && c.parts[2] > 0)) {
        // The outline offset inwards by the thickness, by the kernel.
        const double t = c.sheeting == 1 ? 3.0 : c.thickness[0];
        CElement region;
        ASSERT_TRUE(region.MakeRegion(&f.Computed().m_Outline, false, false, nullptr));
        CDDKCurves offset;
        // A negative distance moves the boundary inwards.
        ASSERT_TRUE(region.OffsetRegion(&offset, -t, 0));
        ASSERT_EQ(offset.GetCount(), 1);
        // Every vertex of the inner contour lies at the thickness from the
        // outline, and every vertex of the kernel's offset (which merges
        // near-straight runs) on the inner contour.
        CElement& expected = *offset.GetAt(0);
        ASSERT_EQ(f.Computed().m_InnerContour.GetCount(), 1);
        CElement boundary;
        // The contour is a region; its boundary is copied as a polyline to have vertices to
        // measure and a curve to measure against.
        f.Computed().m_InnerContour.GetAt(0)->CopyAsPolyline(boundary);
        CPointList vertices;
        boundary.GetVertices(vertices);
        for (const auto& p : vertices)
            EXPECT_NEAR(f.Computed().m_Outline.DistanceToCurve(p->x, p->y), t, kTolerance);
        EXPECT_LT(FarthestFromOutline(expected, boundary), kTolerance);
        if (c.sheeting == 1) {
            GeosGeometryPtr ring(f.Computed().m_SheetingRing.ToGeosGeometry(false));
            EXPECT_NEAR(Area(ring.get()), Area(outline.get()) - Area(inner.get()), kTolerance);
        }
    } else {
        // Straight parts: flat inner faces at their thickness, the pieces
        // above and below them cut from the outline.
        CDoubleRect innerBox = f.Computed().m_InnerContour.GetExtents(false);
        // Half the width of the clipping band, ample for the whole outline: half widths of 50 and
        // 40 give a band from -100 to 100.
        const double reach = 2 * std::max(f.m_HalfWidthUpperMM, f.m_HalfWidthLowerMM);
        // The area of the outline between two heights, given in either order.
        auto outlineBeyond = [&](double y, double to) {
            CElement band;
            band.MakeRectangle(CPointListPoint(-reach, std::min(y, to)), 2 * reach, std::fabs(to - y), 0, 0);
            GeosGeometryPtr b = Polygon(band);
            GeosGeometryPtr clipped(GEOSIntersection_r(GeosHandle(), outline.get(), b.get()));
            return Area(clipped.get());
        };
        if (c.parts[0] == 1) {
            const double face = f.m_YUpperMM - c.thickness[0];
            EXPECT_NEAR(innerBox.top, face, kTolerance);
            GeosGeometryPtr piece(f.Computed().m_SheetUpper.ToGeosGeometry(false));
            // The band ends 1 mm above the top, so that its edge does not coincide with the
            // outline's.
            EXPECT_NEAR(Area(piece.get()), outlineBeyond(face, f.m_YUpperMM + 1), kTolerance);
        }
        if (c.parts[1] == 1) {
            const double face = f.m_YLowerMM + c.thickness[1];
            EXPECT_NEAR(innerBox.bottom, face, kTolerance);
            GeosGeometryPtr piece(f.Computed().m_SheetLower.ToGeosGeometry(false));
            EXPECT_NEAR(Area(piece.get()), outlineBeyond(f.m_YLowerMM - 1, face), kTolerance);
        }
        GeosGeometryPtr outside(GEOSDifference_r(GeosHandle(), inner.get(), outline.get()));
        EXPECT_LT(Area(outside.get()), kTolerance);
        // With a part left bare the inner contour reaches the outline there, and the nearest
        // distance would be 0.
        if (c.parts[0] > 0 && c.parts[1] > 0 && c.parts[2] > 0) {
            // Sheeted all round: nothing nearer the outline than the thinnest sheeting.
            GeosGeometryPtr boundary(GEOSBoundary_r(GeosHandle(), outline.get()));
            double nearest = 0;
            // Measured to the boundary, because the distance to the outline's polygon, which
            // contains the inner contour, would be 0.
            GEOSDistance_r(GeosHandle(), inner.get(), boundary.get(), &nearest);
            EXPECT_GT(nearest,
                      *std::min_element(std::begin(c.thickness), std::end(c.thickness)) - kTolerance);
        }
        if (c.parts[2] > 0) {
            GeosGeometryPtr side(f.Computed().m_SheetSide.ToGeosGeometry(false));
            GeosGeometryPtr sideMirror(f.Computed().m_SheetSideMirror.ToGeosGeometry(false));
            ASSERT_TRUE(side && sideMirror);
            EXPECT_NEAR(Area(side.get()), Area(sideMirror.get()), kTolerance);
            // Thickness times length is only an estimate for a strip with bends and cut ends,
            // hence the 5 percent: 8 square mm for a strip of 160.
            EXPECT_NEAR(Area(side.get()), c.thickness[2] * f.Computed().m_PartRight.GetLength(),
                        0.05 * Area(side.get()));
        }
    }

    // The half outline: the outline left of the centre line, top to bottom.
    ASSERT_EQ(f.BuildHalfOutline(), 1);
    EXPECT_LT(FarthestFromOutline(f.Computed().m_HalfOutline, f.Computed().m_Outline), kTolerance);
    CPointList half;
    f.Computed().m_HalfOutline.GetVertices(half);
    for (const auto& p : half)
        EXPECT_LT(p->x, kTolerance);
    EXPECT_NEAR(half.front()->x, 0, kTolerance);
    EXPECT_NEAR(half.front()->y, f.m_YUpperMM, kTolerance);
    EXPECT_NEAR(half.back()->x, 0, kTolerance);
    EXPECT_NEAR(half.back()->y, f.m_YLowerMM, kTolerance);
    // With every vertex on the outline and both ends on the centre line, half the length shows
    // that no stretch was skipped.
    EXPECT_NEAR(f.Computed().m_HalfOutline.GetLength(), f.Computed().m_Outline.GetLength() / 2, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Settings, FormerGeometry, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FormerCase>& p) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique.
                             return std::string(p.param.name);
                         });
