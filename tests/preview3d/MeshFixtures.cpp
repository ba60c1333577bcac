/*
 * Builds simple solids for the mesh tests and measures or exports them. The shapes wind their
 * triangles so that normals point outwards, which gives MeshVolume its positive sign. Corners
 * shared by neighbouring triangles are computed from the same expressions, so they agree bit for
 * bit and the edges can be matched. The export path writes a mesh list to disk and then runs
 * admesh on that file.
 */
#include "MeshFixtures.h"

#include "preview3d/StlWriter.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>

namespace {

void addTriangle(CStlMesh* mesh, const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
{
    mesh->triangles.AddNew()->SetVertices(a, b, c);
}

} // namespace

void AddBox(CStlMesh* mesh, double x0, double y0, double z0, double x1, double y1, double z1)
{
    // Corners 0 to 3 go round the bottom counterclockwise seen from above, and corner i + 4 lies
    // directly over corner i. The faces point outwards only if x0 < x1, y0 < y1 and z0 < z1;
    // swapping one pair turns the box inside out.
    const CPoint3D p[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                           {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    mesh->AddQuad(p[0], p[3], p[2], p[1]); // bottom, facing -z
    mesh->AddQuad(p[4], p[5], p[6], p[7]); // top
    mesh->AddQuad(p[0], p[1], p[5], p[4]); // -y
    mesh->AddQuad(p[1], p[2], p[6], p[5]); // +x
    mesh->AddQuad(p[2], p[3], p[7], p[6]); // +y
    mesh->AddQuad(p[3], p[0], p[4], p[7]); // -x
}

void AddCylinder(CStlMesh* mesh, double cx, double cy, double r, double z0, double z1, int n)
{
    const CPoint3D bottom(cx, cy, z0), top(cx, cy, z1);
    for (int i = 0; i < n; ++i) {
        // The modulo gives the last side the angle 0 again instead of 2 * pi, whose sine is not
        // exactly zero in floating point, so the last edge meets the first.
        double a0 = 2 * std::numbers::pi * i / n, a1 = 2 * std::numbers::pi * ((i + 1) % n) / n;
        CPoint3D b0(cx + r * std::cos(a0), cy + r * std::sin(a0), z0);
        CPoint3D b1(cx + r * std::cos(a1), cy + r * std::sin(a1), z0);
        CPoint3D t0(b0.x, b0.y, z1), t1(b1.x, b1.y, z1);
        // b1 comes before b0 so that this fan faces down; the top fan runs the other way.
        addTriangle(mesh, bottom, b1, b0);
        addTriangle(mesh, top, t0, t1);
        mesh->AddQuad(b0, b1, t1, t0);
    }
}

void AddSphere(CStlMesh* mesh, double cx, double cy, double cz, double r, int rings, int segments)
{
    // Every position computed once per (ring, segment), poles exact, so that
    // neighbouring triangles share their vertices bit for bit.
    auto at = [&](int ring, int seg) {
        if (ring == 0)
            return CPoint3D(cx, cy, cz + r);
        if (ring == rings)
            return CPoint3D(cx, cy, cz - r);
        double theta = std::numbers::pi * ring / rings,
               phi = 2 * std::numbers::pi * (seg % segments) / segments;
        return CPoint3D(cx + r * std::sin(theta) * std::cos(phi), cy + r * std::sin(theta) * std::sin(phi),
                        cz + r * std::cos(theta));
    };
    for (int ring = 0; ring < rings; ++ring)
        for (int seg = 0; seg < segments; ++seg) {
            CPoint3D a = at(ring, seg), b = at(ring + 1, seg), c = at(ring + 1, seg + 1),
                     d = at(ring, seg + 1);
            // At ring 0, a and d are both the pole, so this triangle would have no area. The same
            // holds for b and c at the last ring below. With 6 rings and 8 segments, 96 - 16 = 80
            // triangles remain.
            if (ring > 0)
                addTriangle(mesh, a, b, d);
            if (ring + 1 < rings)
                addTriangle(mesh, b, c, d);
        }
}

double MeshVolume(const CStlMesh& mesh)
{
    double sum = 0.0;
    for (const auto& t : mesh.triangles) {
        const CPoint3D& a = t->vertices[0];
        const CPoint3D& b = t->vertices[1];
        const CPoint3D& c = t->vertices[2];
        // This is the triple product of the three corners, six times the signed volume of the
        // tetrahedron they form with the origin. Parts outside the solid cancel only when the mesh
        // is closed.
        sum += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
    }
    return sum / 6.0;
}

double TotalVolume(const CStlMeshList& list)
{
    double v = 0.0;
    // Volumes are simply added, so space where two meshes overlap counts twice.
    for (const auto& m : list)
        v += MeshVolume(*m);
    return v;
}

bool WriteBinaryStl(const CStlMeshList& list, const std::string& path)
{
    return SaveStlFile(list, path, "test mesh");
}

bool AdmeshAccepts(const CStlMeshList& list, const std::string& path, AdmeshReport* report)
{
    // If writing fails, the report is left untouched.
    if (!WriteBinaryStl(list, path))
        return false;
    *report = RunAdmesh(path);
    return report->Clean();
}
