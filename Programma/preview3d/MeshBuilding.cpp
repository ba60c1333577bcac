/*
 * Adds surface pieces to a mesh and computes normals for smooth shading. Strips between two
 * polylines are built directly, while flat caps are taken over from the tessellator's shared
 * result list inside a CTessScope. Smoothing runs afterwards on the triangle list: it merges equal
 * corners in a table, sums the face normals there and writes the sums back to the triangles.
 */
#include "preview3d/MeshBuilding.h"

#include "core/Contour3D.h"
#include "preview3d/StlMesh.h"
#include "preview3d/Tessellator.h"
#include "preview3d/VertexNormalTable.h"

#include <cmath>

namespace {

constexpr double kCoincident = 1e-7;
constexpr double kSmoothSlope = 5.0;

CPoint3D xyz(const CPoint3D& p)
{
    return CPoint3D(p.x, p.y, p.z);
}

void addTriangle(CStlMesh* mesh, const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
{
    CTriangle3D* t = mesh->triangles.AddNew();
    t->vertices[0] = xyz(a);
    t->vertices[1] = xyz(b);
    t->vertices[2] = xyz(c);
}

// Unit normal of (e - p) x (q - p) in single precision.
CPoint3D unitNormalF(const CPoint3D& p, const CPoint3D& e, const CPoint3D& q)
{
    // A triangle without area leaves the zero vector, which adds nothing to a sum.
    float ux = float(e.x - p.x), uy = float(e.y - p.y), uz = float(e.z - p.z);
    float vx = float(q.x - p.x), vy = float(q.y - p.y), vz = float(q.z - p.z);
    float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len > 0.0f) {
        nx /= len;
        ny /= len;
        nz /= len;
    }
    return CPoint3D(nx, ny, nz);
}

} // namespace

int AddStripBetweenPolylines(CStlMesh* mesh, const CPoint3DList* p, const CPoint3DList* q)
{
    if (p->size() != q->size())
        return 0;
    const int n = int(p->size());
    for (int i = 0; i + 1 < n; ++i) {
        const CPoint3D& a = *PtrArrayGetAt(*p, i);
        const CPoint3D& b = *PtrArrayGetAt(*p, i + 1);
        const CPoint3D& c = *PtrArrayGetAt(*q, i);
        const CPoint3D& d = *PtrArrayGetAt(*q, i + 1);
        // Each quad is split along a-d, which the two triangles run in opposite directions, so
        // they face the same way. Where p has a repeated point, a equals b: this triangle is
        // dropped and the other one alone closes the strip.
        if (b.ManhattanDistanceTo(d) > kCoincident && a.ManhattanDistanceTo(b) > kCoincident)
            addTriangle(mesh, a, b, d);
        if (c.ManhattanDistanceTo(a) > kCoincident && c.ManhattanDistanceTo(d) > kCoincident)
            addTriangle(mesh, d, c, a);
    }
    return 1;
}

int AddTriangulatedContours(CStlMesh* mesh, CContour3D* contour)
{
    contour->RemoveCoincidentPoints();
    CTessScope scope;
    TriangulateContour(contour, nullptr, true);
    if (TessResultTriangles.empty())
        return 0;
    // The results are copied before the scope ends.
    mesh->triangles.AppendCopies(TessResultTriangles);
    return 1;
}

void SmoothVertexNormals(CTriangleList* list, int first, int last)
{
    if (first < 0)
        first = 0;
    if (last < 0)
        last = int(list->size()) - 1;
    CVertexNormalTable table;
    std::vector<CTriangle3D*> taking;
    for (int i = first; i <= last; ++i) {
        CTriangle3D* t = PtrArrayGetAt(*list, i);
        double dy = std::fabs(t->vertices[0].y - t->vertices[1].y);
        double dz = std::fabs(t->vertices[0].z - t->vertices[1].z);
        // Looks only at the first edge. It takes part when it changes in both y and z, or by no
        // more than 5 in either: dy = 0 with dz = 3 passes, dy = 0 with dz = 8 does not.
        bool takes = (dy >= kCoincident && dz >= kCoincident) || (dy <= kSmoothSlope && dz <= kSmoothSlope);
        t->HasVertexNormals = takes ? 1 : 0;
        if (!takes)
            continue;
        taking.push_back(t);
        for (const CPoint3D& v : t->vertices) {
            CVertexNormalEntry record;
            record.position = v;
            table.AddUnique(record);
        }
    }
    // Used only once the table is complete, so the indices stored as neighbours stay valid.
    auto entryOf = [&table](const CPoint3D& p) {
        bool found = false;
        int at = table.Find(p, &found);
        return found ? at : -1;
    };
    for (CTriangle3D* t : taking) {
        int e[3] = {entryOf(t->vertices[0]), entryOf(t->vertices[1]), entryOf(t->vertices[2])};
        if (e[0] < 0 || e[1] < 0 || e[2] < 0)
            continue;
        for (int k = 0; k < 3; ++k) {
            auto& neighbours = PtrArrayGetAt(table, e[k])->neighbours;
            // The other two corners are stored as a pair in winding order; the summing loop below
            // reads them two at a time.
            neighbours.push_back(uint32_t(e[(k + 1) % 3]));
            neighbours.push_back(uint32_t(e[(k + 2) % 3]));
        }
    }
    for (const auto& entry : table) {
        for (size_t j = 0; j + 1 < entry->neighbours.size(); j += 2) {
            const CPoint3D& p = PtrArrayGetAt(table, int(entry->neighbours[j]))->position;
            const CPoint3D& q = PtrArrayGetAt(table, int(entry->neighbours[j + 1]))->position;
            CPoint3D n = unitNormalF(p, entry->position, q);
            // Seen from the middle corner of the winding, the cross product points against the
            // face normal, so subtracting it adds the normal.
            entry->normal.x -= n.x;
            entry->normal.y -= n.y;
            entry->normal.z -= n.z;
        }
    }
    for (CTriangle3D* t : taking)
        for (int k = 0; k < 3; ++k) {
            int e = entryOf(t->vertices[k]);
            if (e >= 0)
                t->vertexNormals[k] = PtrArrayGetAt(table, e)->normal;
        }
}
