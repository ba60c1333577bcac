/*
 * Builds triangle meshes between two neighbouring formers, either a whole block or a channel to be
 * cut out of one. Both kinds end alike: two paired point lists become contours at their stations
 * through ToContour3D, a strip joins them and each end is capped. The lists must have equal counts
 * and correspond point for point. The block mesh is appended to the caller's triangles, while a
 * cutting prism replaces them.
 */
#include "fuselage/blocks/BlockMesh.h"

#include "core/Contour3D.h"
#include "core/PointList.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/blocks/BlockPaths.h"
#include "fuselage/blocks/RuledPaths.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/Spar.h"
#include "preview3d/MeshBuilding.h"
#include "preview3d/StlMesh.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The chord tolerance of the preview's wire positions.
constexpr double kPreviewTolerance = 0.1;
// The longest side of a spar channel's strip.
constexpr double kSparStep = 5.0;
// Points closer than this (|dx| + |dy|) are one vertex of a mesh.
constexpr double kCoincident = 1e-7;

// The notch the spar cuts into the former, as its vertices (closing one repeated).
bool NotchVertices(COrdinata& former, int sparId, CPointList& points)
{
    for (int k = 0; k < former.Computed().m_SparNotches.GetCount(); ++k) {
        CElement& notch = *former.Computed().m_SparNotches.GetAt(k);
        // The first notch linked to the spar decides, and later ones are not tried. A notch
        // without exactly four corners counts as none.
        if (notch.Extras().linkKey == sparId)
            return notch.GetVertices(points) && points.size() == 5;
    }
    return false;
}

// Sums the signed tetrahedra from the origin to each triangle, a sixth of the determinant of its
// corners: (1,0,0), (0,1,0), (0,0,1) gives 1/6. On a closed mesh the sum is positive when the
// triangles run counterclockwise seen from outside.
double SignedVolume(const CStlMesh& mesh)
{
    double volume = 0;
    for (const auto& t : mesh.triangles) {
        const CPoint3D* v = t->vertices;
        volume += v[0].x * (v[1].y * v[2].z - v[2].y * v[1].z) -
                  v[1].x * (v[0].y * v[2].z - v[2].y * v[0].z) + v[2].x * (v[0].y * v[1].z - v[1].y * v[0].z);
    }
    return volume / 6;
}

// Swapping two corners reverses a triangle's facing. The normals move with their corners, and
// values cached for the old order are dropped.
void TurnInsideOut(CStlMesh& mesh)
{
    for (const auto& t : mesh.triangles) {
        std::swap(t->vertices[1], t->vertices[2]);
        std::swap(t->vertexNormals[1], t->vertexNormals[2]);
        t->InvalidateCache();
    }
    mesh.InvalidateCache();
}

} // namespace

void ToContour3D(const CPointList& points, double z, CContour3D& contour)
{
    contour.DeleteAll();
    if (points.size() < 2)
        return;
    // The side strip and the caps must meet vertex for vertex: a point
    // within kCoincident of the one before it takes that point's place
    // (the caps drop it, the strip then has nothing between the two), and
    // the last point closes the contour exactly on the first.
    const auto near = [](const CPointListPoint& a, const CPointListPoint& b) {
        return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) < kCoincident;
    };
    const CPointListPoint& first = *points[0];
    std::vector<const CPointListPoint*> chosen;
    // Points are compared with the last one kept, not with their direct neighbour, so a run of
    // tiny steps cannot drift away. Repeats are stored, not skipped: A, B, B', C, A becomes A, B,
    // B, C, A, so paired lists keep equal counts.
    const CPointListPoint* kept = &first;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (!near(*points[i], *kept))
            kept = points[i].get();
        chosen.push_back(kept);
    }
    chosen.push_back(&first);
    // Points that come back onto the first just before the closing one.
    for (size_t k = chosen.size() - 1; k-- > 1 && near(*chosen[k], first);)
        chosen[k] = &first;
    for (const CPointListPoint* p : chosen)
        contour.AddXYZ(p->x, p->y, z);
}

int BuildRuledBlockMesh(CFormerHost& host, int block, CStlMesh& mesh, double sheeting, int spars)
{
    COrdinataList* formers = host.GetWorkingFormers();
    if (!formers || block < 0 || block + 1 >= formers->GetCount())
        return 0;
    CDDKCurves front, rear;
    if (!BuildBlockPaths(host, block, front, rear, sheeting, 0.0, 0.0, 0, spars, 0, 0, 0.0, 0))
        return 0;
    CPointList frontPoints, rearPoints;
    if (!BuildRuledPaths(front, rear, frontPoints, rearPoints, kPreviewTolerance, 0))
        return 0;
    CContour3D frontContour, rearContour;
    ToContour3D(frontPoints, formers->GetAt(block)->m_XMM, frontContour);
    ToContour3D(rearPoints, formers->GetAt(block + 1)->m_XMM, rearContour);
    // The mesh may already hold triangles, and only those from here on belong to the new strip.
    // Smoothing comes before the caps, so the edges between side and caps stay sharp.
    const int first = int(mesh.triangles.size());
    if (!AddStripBetweenPolylines(&mesh, &frontContour, &rearContour))
        return 0;
    SmoothVertexNormals(&mesh.triangles, first, int(mesh.triangles.size()) - 1);
    // The strip needs both contours running the same way, but the caps face opposite directions,
    // so the front one is turned only now.
    frontContour.Reverse();
    const int frontCap = AddTriangulatedContours(&mesh, &frontContour);
    const int rearCap = AddTriangulatedContours(&mesh, &rearContour);
    return frontCap && rearCap ? 1 : 0;
}

void DensifyPaired(CPointList& a, CPointList& b, double step)
{
    if (a.size() != b.size() || a.size() < 2 || step <= 0)
        return;
    CPointList outA, outB;
    for (size_t j = 0; j + 1 < a.size(); ++j) {
        const CPointListPoint &a0 = *a[j], &a1 = *a[j + 1], &b0 = *b[j], &b1 = *b[j + 1];
        outA.AddPoint(a0.x, a0.y, 1);
        outB.AddPoint(b0.x, b0.y, 1);
        const double longer =
            std::max(std::hypot(a1.x - a0.x, a1.y - a0.y), std::hypot(b1.x - b0.x, b1.y - b0.y));
        // Counted on the longer segment, so that both lists grow alike. 12 mm with a step of 5
        // gives n = 2 and pieces of 4 mm; exactly 10 mm gives three of 3.33.
        const int n = int(longer / step);
        for (int k = 1; k <= n; ++k) {
            const double f = double(k) / (n + 1);
            outA.AddPoint(a0.x + f * (a1.x - a0.x), a0.y + f * (a1.y - a0.y), 1);
            outB.AddPoint(b0.x + f * (b1.x - b0.x), b0.y + f * (b1.y - b0.y), 1);
        }
    }
    outA.AddPoint(a.back()->x, a.back()->y, 1);
    outB.AddPoint(b.back()->x, b.back()->y, 1);
    a = std::move(outA);
    b = std::move(outB);
}

int BuildSparPrismMesh(CFormerHost& host, int block, const CSpar& spar, CStlMesh& mesh)
{
    COrdinataList* formers = host.GetWorkingFormers();
    if (!formers || block < 0 || block + 1 >= formers->GetCount())
        return 0;
    COrdinata& first = *formers->GetAt(block);
    COrdinata& second = *formers->GetAt(block + 1);
    CPointList p, q;
    if (!NotchVertices(first, spar.GetId(), p) || !NotchVertices(second, spar.GetId(), q))
        return 0;
    DensifyPaired(p, q, kSparStep);
    return BuildCuttingPrism(p, q, first.m_XMM, second.m_XMM, 0.1, mesh);
}

int BuildCuttingPrism(CPointList front, CPointList rear, double frontZ, double rearZ, double reach,
                      CStlMesh& mesh)
{
    if (front.size() != rear.size() || front.size() < 3)
        return 0;
    // Beyond both faces, so that the cut leaves no skin.
    for (size_t k = 0; k < front.size(); ++k) {
        // Taken before either point moves. Both shift along the line joining them, so the channel
        // between the real stations keeps its shape: with reach 0.1, x of 10 and 20 become 9 and
        // 21, and stations 100 and 150 become 95 and 155.
        const double dx = rear[k]->x - front[k]->x, dy = rear[k]->y - front[k]->y;
        front[k]->x -= reach * dx;
        front[k]->y -= reach * dy;
        rear[k]->x += reach * dx;
        rear[k]->y += reach * dy;
    }
    const double length = rearZ - frontZ;
    CContour3D frontContour, rearContour;
    ToContour3D(front, frontZ - reach * length, frontContour);
    ToContour3D(rear, rearZ + reach * length, rearContour);
    mesh.triangles.clear();
    if (!AddStripBetweenPolylines(&mesh, &frontContour, &rearContour))
        return 0;
    frontContour.Reverse();
    if (!AddTriangulatedContours(&mesh, &frontContour) || !AddTriangulatedContours(&mesh, &rearContour))
        return 0;
    // The outlines may run either way round, and the volume's sign shows it only once the caps
    // have closed the mesh.
    if (SignedVolume(mesh) < 0)
        TurnInsideOut(mesh);
    return 1;
}
