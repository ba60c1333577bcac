#include "CutSheetFixture.h"
#include "GeosCheck.h"

#include "common/TempDir.h"
#include "core/ProgramGlobals.h"
#include "drawing/geos/GeosContext.h"
#include "fuselage/blocks/BlockOutlinePaths.h"
#include "fuselage/blocks/BlockPaths.h"
#include "fuselage/project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

// The kerf faces of every block of the sample project the program ships,
// built as the all-blocks cut builds them, against GEOS buffers of the faces
// built without kerf.
namespace {

namespace fs = std::filesystem;

using Ring = std::vector<std::pair<double, double>>;

constexpr double kHalfKerf = 0.5;

class ShippedSample : public HotwireTest
{
protected:
    static void SetUpTestSuite()
    {
        folders = std::make_unique<TempDir>();
        saved[0] = g_strProjectsFolder;
        saved[1] = g_strTempProjectFolder;
        fs::create_directories(folders->path() / "projects");
        fs::create_directories(folders->path() / "work");
        fs::copy(TF_SAMPLE_PROJECT, folders->path() / "projects" / "SampleFuselage",
                 fs::copy_options::recursive);
        g_strProjectsFolder = folders->folder() + "projects/";
        g_strTempProjectFolder = folders->folder() + "work/";
        project = std::make_unique<CProgetto>("SampleFuselage");
        ASSERT_EQ(project->PrepareForOutput(), 1);
    }
    static void TearDownTestSuite()
    {
        project.reset();
        g_strProjectsFolder = saved[0];
        g_strTempProjectFolder = saved[1];
        folders.reset();
    }

    static std::unique_ptr<TempDir> folders;
    static std::string saved[2];
    static std::unique_ptr<CProgetto> project;
};

std::unique_ptr<TempDir> ShippedSample::folders;
std::string ShippedSample::saved[2];
std::unique_ptr<CProgetto> ShippedSample::project;

double PointDistance(const GEOSPreparedGeometry* to, double x, double y)
{
    GEOSContextHandle_t h = GeosHandle();
    GeosGeometryPtr p(GEOSGeom_createPointFromXY_r(h, x, y));
    double d = 0;
    GEOSPreparedDistance_r(h, to, p.get(), &d);
    return d;
}

struct Prepared {
    explicit Prepared(const GEOSGeometry* g) : p(GEOSPrepare_r(GeosHandle(), g)) {}
    ~Prepared() { GEOSPreparedGeom_destroy_r(GeosHandle(), p); }
    const GEOSPreparedGeometry* p;
};

// The vertices of the geometry's boundary, no two farther apart than step.
Ring DenseBoundary(const GEOSGeometry* g, double step)
{
    GEOSContextHandle_t h = GeosHandle();
    GeosGeometryPtr edge(GEOSBoundary_r(h, g));
    GeosGeometryPtr dense(GEOSDensify_r(h, edge.get(), step));
    Ring points;
    GeosGeometryPtr coordinates(GEOSGeom_extractUniquePoints_r(h, dense.get()));
    for (int i = 0; i < GEOSGetNumGeometries_r(h, coordinates.get()); ++i) {
        double x = 0, y = 0;
        const GEOSGeometry* p = GEOSGetGeometryN_r(h, coordinates.get(), i);
        GEOSGeomGetX_r(h, p, &x);
        GEOSGeomGetY_r(h, p, &y);
        points.emplace_back(x, y);
    }
    return points;
}

// How far the kerf face strays from the plain face offset by k, both ways:
// the face's points against the nearer of GEOS's round and mitred buffers,
// the round buffer's points where the face leaves them outside (a corner
// kept sharp covers the round arc) and the mitred buffer's points where
// the face covers them (a corner rounded leaves the mitre outside).
double KerfDeviation(const Ring& plain, const Ring& kerfed, double k)
{
    GEOSContextHandle_t h = GeosHandle();
    GeosGeometryPtr base = PolygonOf(plain);
    GeosGeometryPtr ours = PolygonOf(kerfed);
    if (GEOSisValid_r(h, base.get()) != 1 || GEOSisValid_r(h, ours.get()) != 1)
        return 1e9;
    GeosGeometryPtr round(GEOSBuffer_r(h, base.get(), k, 64));
    GeosGeometryPtr mitre(
        GEOSBufferWithStyle_r(h, base.get(), k, 64, GEOSBUF_CAP_FLAT, GEOSBUF_JOIN_MITRE, 10));
    GeosGeometryPtr roundEdge(GEOSBoundary_r(h, round.get()));
    GeosGeometryPtr mitreEdge(GEOSBoundary_r(h, mitre.get()));
    GeosGeometryPtr oursEdge(GEOSBoundary_r(h, ours.get()));
    const Prepared toRound(roundEdge.get()), toMitre(mitreEdge.get()), toOurs(oursEdge.get()),
        inOurs(ours.get());
    double worst = 0;
    for (auto [x, y] : kerfed)
        worst = std::max(worst, std::min(PointDistance(toRound.p, x, y), PointDistance(toMitre.p, x, y)));
    const auto covered = [&](double x, double y) {
        GeosGeometryPtr p(GEOSGeom_createPointFromXY_r(h, x, y));
        return GEOSPreparedContains_r(h, inOurs.p, p.get()) == 1;
    };
    for (auto [x, y] : DenseBoundary(round.get(), 0.005))
        if (!covered(x, y))
            worst = std::max(worst, PointDistance(toOurs.p, x, y));
    for (auto [x, y] : DenseBoundary(mitre.get(), 0.005))
        if (covered(x, y))
            worst = std::max(worst, PointDistance(toOurs.p, x, y));
    return worst;
}

bool HasNotchOrSlot(CDDKCurves& face)
{
    return std::any_of(face.begin(), face.end(), [](CElement* e) { return e->GetKind() == ELEM_LINE; });
}

} // namespace

// Every block as the all-blocks cut builds it (from the formers' half
// outlines): the faces follow GEOS's buffers of the faces built without
// kerf within 0.01 mm. With two kerfs, the notches and slots of both faces
// are cut for the smaller one (the wire passes them on both faces at
// once): a face with the larger kerf strays there by the difference, and
// by sqrt(2) times it at a notch's inner corners, where both sides move.
TEST_F(ShippedSample, KerfFacesOfEveryBlockAgreeWithGeosBuffers)
{
    const double sheeting = project->TipoCopertura == 1 ? project->SpessoreCoperturaUniformeMM : 0.0;
    const int blocks = project->m_OrdinateWork.GetCount() - 1;
    ASSERT_GT(blocks, 10);
    int notched = 0;
    for (const auto& [frontKerf, rearKerf] : {std::pair(0.5, 0.5), std::pair(0.4, 0.55)}) {
        const double kerfs[2] = {frontKerf, rearKerf}, m = std::min(frontKerf, rearKerf);
        for (int block = 0; block < blocks; ++block) {
            SCOPED_TRACE("block " + std::to_string(block) + ", kerfs " + std::to_string(frontKerf) + " " +
                         std::to_string(rearKerf));
            CDDKCurves plain[2], kerfed[2];
            ASSERT_TRUE(
                BuildBlockPaths(*project, block, plain[0], plain[1], sheeting, 0, 0, 0, 1, 1, 0, 0.0, 0));
            ASSERT_TRUE(BuildBlockPaths(*project, block, kerfed[0], kerfed[1], sheeting, frontKerf, rearKerf,
                                        0, 1, 1, 0, 0.0, 0));
            // Not the fallback from the section curves.
            CDDKCurves front, rear;
            EXPECT_TRUE(BuildBlockPathsByOutline(*project, block, front, rear, sheeting, frontKerf, rearKerf,
                                                 0, 1, 1, 0, 0.0));
            for (int face = 0; face < 2; ++face) {
                const bool cut = HasNotchOrSlot(kerfed[face]);
                notched += cut;
                const double allowed = 0.01 + (cut ? std::sqrt(2.0) * (kerfs[face] - m) : 0.0);
                EXPECT_LT(KerfDeviation(FaceRing(plain[face]), FaceRing(kerfed[face]), kerfs[face]), allowed)
                    << "face " << face;
            }
        }
    }
    EXPECT_GT(notched, 10);
}
