/*
 * Turns the geometry of meshes, surfaces and primitives into flat vertex and line arrays for
 * drawing. Each BuildVertexData works out normals, packs colour and alpha into the vertices and
 * advances renderVersion; since alpha is stored per vertex, a new alpha needs a rebuild. For
 * surfaces, SetTriangles picks the triangle list and finds the feature edges, which BuildEdgeData
 * later converts to lines. ReleaseRenderData drops the arrays but leaves the geometry, so they can
 * be built again.
 */
#include "preview3d/SceneObjects.h"

#include "core/MeshEdgeIndex.h"
#include "core/StringTable.h"
#include "core/Vector3D.h"
#include "preview3d/StlMesh.h"
#include "preview3d/VertexNormalTable.h"
#include "preview3d/VertexWeldMap.h"

#include <array>
#include <cmath>

namespace {

constexpr int kUnnamedText = 64169;
// Tells unit normals from the near-zero ones of degenerate triangles.
constexpr double kValidNormal = 0.5;
// A unit normal with a component this large lies within about 0.026 degrees of a coordinate axis.
constexpr double kPrincipalPlane = 0.9999999;
// Two unit normals at an angle t add up to a vector 2 * cos(t / 2) long, so both limits compare
// the length of a sum: 2 * acos(1.95 / 2) is 25.7 degrees. A longer sum means a smaller angle.
constexpr double kSmoothLimit = 1.95; // normals less than about 25.7 degrees apart
constexpr double kFeatureLimit = 1.8; // normals more than about 51.7 degrees apart
constexpr int kSpecularGrey = 51;     // 0.2 * 255

// A zero vector is left as it is, which avoids a division by zero.
void normaliseF(float* x, float* y, float* z)
{
    float len = std::sqrt(*x * *x + *y * *y + *z * *z);
    if (len > 0.0f) {
        *x /= len;
        *y /= len;
        *z /= len;
    }
}

CFaceVertex faceVertex(const CPoint3D& p, const CPoint3D& n, D3DCOLOR colour)
{
    return {float(p.x), float(p.y), float(p.z), float(n.x), float(n.y), float(n.z), colour};
}

void fillLines(const CPoint3DList& starts, const CPoint3DList& ends, std::vector<CLineVertexPair>* lines)
{
    lines->clear();
    // Starts and ends pair up by index; a surplus point in the longer list is ignored.
    const size_t n = std::min(starts.size(), ends.size());
    lines->reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const CPoint3D& a = *starts[i];
        const CPoint3D& b = *ends[i];
        lines->push_back({float(a.x), float(a.y), float(a.z), float(b.x), float(b.y), float(b.z)});
    }
}

CPoint3D negated(const CPoint3D& p)
{
    return CPoint3D(-p.x, -p.y, -p.z);
}

} // namespace

// COLORREF keeps red in its lowest byte and D3DCOLOR keeps it in bits 16 to 23, so red and blue
// change places. Pure red 0x0000FF with factor 0.7 and alpha 255 gives 255 * 0.7 = 178.5, cut to
// 178, hence 0xFFB20000. Values above 255 wrap round instead of being clamped.
D3DCOLOR PackColour(COLORREF colour, double factor, int alpha)
{
    const unsigned r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    auto scale = [factor](unsigned c) { return unsigned(int(c * factor)) & 0xFF; };
    return (unsigned(alpha) & 0xFF) << 24 | scale(r) << 16 | scale(g) << 8 | scale(b);
}

// The differences are taken in double and only then narrowed, which keeps precision for small
// triangles far from the origin. Swapping a and b reverses the result, which the callers use to
// turn normals round; collinear points give a zero vector.
CPoint3D FaceNormal3f(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
{
    float ux = float(b.x - a.x), uy = float(b.y - a.y), uz = float(b.z - a.z);
    float vx = float(c.x - a.x), vy = float(c.y - a.y), vz = float(c.z - a.z);
    float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    normaliseF(&nx, &ny, &nz);
    return CPoint3D(nx, ny, nz);
}

CSceneObject::CSceneObject() : name(LoadString(kUnnamedText)) {}

// Works in three steps: collect the distinct corner positions, record at each position the other
// two corners of every triangle meeting there, then sum the face normals per position and write
// them back. The table is local, so a second call starts from scratch and does not add to earlier
// sums.
void CMeshObject::ComputeVertexNormals()
{
    CVertexNormalTable table;
    for (const auto& t : triangles)
        for (const CPoint3D& v : t->vertices) {
            CVertexNormalEntry record;
            record.position = v;
            table.AddUnique(record);
        }
    std::vector<std::array<int, 3>> entries;
    entries.reserve(triangles.size());
    for (const auto& t : triangles) {
        std::array<int, 3> e{};
        bool all = true;
        for (int k = 0; k < 3; ++k) {
            bool found = false;
            e[size_t(k)] = table.Find(t->vertices[k], &found);
            all = all && found;
        }
        if (!all) {
            // Keeps entries parallel to triangles; the -1 makes the last loop skip this one, whose
            // vertex normals stay untouched.
            entries.push_back({-1, -1, -1});
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            auto& list = table[size_t(e[size_t(k)])]->neighbours;
            list.push_back(uint32_t(e[size_t((k + 1) % 3)]));
            list.push_back(uint32_t(e[size_t((k + 2) % 3)]));
        }
        entries.push_back(e);
    }
    for (const auto& entry : table)
        for (size_t j = 0; j + 1 < entry->neighbours.size(); j += 2) {
            // Passing the next corner before this one reverses the normal: at (0,0,0) in the
            // triangle (0,0,0), (1,0,0), (0,1,0) the result is (0,0,-1). Each face counts as one
            // unit vector whatever its area, and the sum is not normalised here.
            CPoint3D n = FaceNormal3f(table[entry->neighbours[j]]->position, entry->position,
                                      table[entry->neighbours[j + 1]]->position);
            entry->normal = Point3DAdd(entry->normal, n);
        }
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (entries[i][0] < 0)
            continue;
        CTriangle3D* t = triangles[i].get();
        for (int k = 0; k < 3; ++k)
            t->vertexNormals[k] = table[size_t(entries[i][size_t(k)])]->normal;
        t->HasVertexNormals = 1;
    }
}

bool CMeshObject::BuildVertexData(int alpha)
{
    ComputeVertexNormals();
    const D3DCOLOR packed = PackColour(colour, kColourFactor, alpha);
    vertices.clear();
    vertices.reserve(triangles.size() * 3);
    for (const auto& t : triangles)
        for (int k = 0; k < 3; ++k) {
            CFaceVertex v =
                faceVertex(t->vertices[k], t->HasVertexNormals ? t->vertexNormals[k] : CPoint3D(), packed);
            // The vertex normals are still sums at this point; opposite faces may have cancelled
            // out to zero, which stays zero.
            normaliseF(&v.nx, &v.ny, &v.nz);
            vertices.push_back(v);
        }
    ++renderVersion;
    return true;
}

void CMeshObject::ReleaseRenderData()
{
    // Clearing alone would keep the capacity, so the memory is asked back separately.
    vertices.clear();
    vertices.shrink_to_fit();
}

CSurfaceObject::CSurfaceObject() : m_source(&ownTriangles) {}

bool CSurfaceObject::SetTriangles(CStlMesh* mesh, bool share)
{
    if (share) {
        // Sharing stores only a pointer, so the mesh has to outlive its use here. The own
        // triangles are not touched and remain the fallback.
        m_source = &mesh->triangles;
    } else {
        ownTriangles.clear();
        ownTriangles.reserve(mesh->triangles.size());
        for (const auto& t : mesh->triangles)
            ownTriangles.push_back(std::make_unique<CTriangle3D>(*t));
        m_source = &ownTriangles;
    }
    // Must be set before the edges are built, because BuildFeatureEdges calls ValidateSource,
    // which would take a stale count for a changed list and drop the sharing.
    m_sourceCount = int(m_source->size());
    BuildFeatureEdges();
    return true;
}

// Only the number of triangles is compared: a shared list going from 100 to 120 is given up until
// the next SetTriangles, while vertices moved within the same 100 go unnoticed. The own list may
// be empty, and then nothing is drawn.
CTriangleList* CSurfaceObject::ValidateSource()
{
    if (m_source != &ownTriangles && int(m_source->size()) != m_sourceCount) {
        m_source = &ownTriangles;
        m_sourceCount = int(ownTriangles.size());
    }
    return m_source;
}

void CSurfaceObject::BuildFeatureEdges()
{
    // Emptied before the flag is tested, so switching feature edges off also removes the old ones.
    edgeStarts.DeleteAll();
    edgeEnds.DeleteAll();
    if (!featureEdges)
        return;
    CTriangleList* source = ValidateSource();
    CMeshEdgeIndex map;
    map.Build(source, true);
    auto hasCoplanarNeighbour = [&map](CTriangle3D* t) {
        const CPoint3D n = t->GetNormal();
        for (int e = 0; e < 3; ++e) {
            int index = 0;
            CTriangle3D* other = map.GetNeighbour(t->vertices[e], t->vertices[(e + 1) % 3], t, &index);
            if (other && other->GetNormal().IsSameAs(n))
                return true;
        }
        return false;
    };
    map.ForEachEdge([&](CTriangle3D* t1, int slot1, CTriangle3D* t2) {
        const CPoint3D na = t1->GetNormal(), nb = t2->GetNormal();
        if (!(Length3D(na) > kValidNormal) || !(Length3D(nb) > kValidNormal))
            return;
        // At least one side must belong to a flat area of two or more triangles; edges between
        // single facets of a curved surface are left out.
        if (!hasCoplanarNeighbour(t1) && !hasCoplanarNeighbour(t2))
            return;
        // A right angle gives a sum of about 1.41 and is an edge; 30 degrees gives about 1.93 and
        // is not.
        if (Length3D(Point3DAdd(na, nb)) < kFeatureLimit) {
            edgeStarts.AddPoint(t1->vertices[slot1]);
            edgeEnds.AddPoint(t1->vertices[(slot1 + 1) % 3]);
        }
    });
}

bool CSurfaceObject::BuildVertexData(int alpha)
{
    CTriangleList* source = ValidateSource();
    vertices.clear();
    vertices.reserve(source->size() * 3);
    CVertexWeldMap weld;
    if (smooth)
        weld.Build(source);
    const D3DCOLOR diffuse = PackColour(colour, kColourFactor, alpha);
    const D3DCOLOR specular =
        (unsigned(alpha) & 0xFF) << 24 | kSpecularGrey << 16 | kSpecularGrey << 8 | kSpecularGrey;
    for (size_t i = 0; i < source->size(); ++i) {
        const CTriangle3D* t = (*source)[i].get();
        const CPoint3D n = t->GetNormal();
        // Faces parallel to a principal plane keep their flat normal, so large plane areas are not
        // shaded towards the curves beside them.
        const bool smoothHere = smooth && Length3D(n) > kValidNormal && std::fabs(n.x) < kPrincipalPlane &&
                                std::fabs(n.y) < kPrincipalPlane && std::fabs(n.z) < kPrincipalPlane;
        for (int k = 0; k < 3; ++k) {
            CPoint3D m;
            // Normals supplied with the triangle take precedence over smoothing and are used
            // without normalising.
            if (t->HasVertexNormals) {
                m = t->vertexNormals[k];
            } else {
                m = n;
                if (smoothHere) {
                    if (const auto* corners = weld.Find(t->vertices[k]))
                        for (uint32_t code : *corners) {
                            int j = 0, corner = 0;
                            CVertexWeldMap::DecodeCorner(code, &j, &corner);
                            if (size_t(j) == i)
                                continue;
                            const CPoint3D nj = (*source)[size_t(j)]->GetNormal();
                            // Only neighbours within the smoothing angle of this face join in,
                            // which keeps sharp edges sharp. An axis-parallel neighbour still
                            // counts here, though its own corners stay flat.
                            if (Length3D(nj) > kValidNormal && Length3D(Point3DAdd(n, nj)) > kSmoothLimit)
                                m = Point3DAdd(m, nj);
                        }
                }
                Normalize3D(&m);
            }
            const CPoint3D& p = t->vertices[k];
            vertices.push_back(
                {float(p.x), float(p.y), float(p.z), float(m.x), float(m.y), float(m.z), diffuse, specular});
        }
    }
    BuildEdgeData();
    ++renderVersion;
    return true;
}

bool CSurfaceObject::BuildEdgeData()
{
    fillLines(edgeStarts, edgeEnds, &lines);
    return true;
}

void CSurfaceObject::ReleaseRenderData()
{
    vertices.clear();
    vertices.shrink_to_fit();
    lines.clear();
    lines.shrink_to_fit();
}

// Seven points make two triangles as a list, with one point left over, and five as a strip or fan.
int CPolyline3D::GetPrimitiveCount() const
{
    const int n = int(points.size());
    switch (kind) {
    case 0:
        return n / 3;
    case 1:
    case 2:
    case 3:
        return n >= 3 ? n - 2 : 0;
    default:
        return 0;
    }
}

bool CPolyline3D::BuildVertexData(int alpha)
{
    const int n = int(points.size());
    auto P = [this](int i) -> const CPoint3D& { return *points[size_t(i)]; };
    std::vector<CPoint3D> normals(static_cast<size_t>(n));
    if (fixedNormal) {
        for (auto& v : normals)
            v = flip ? normal : negated(normal);
    } else if (kind == 0) {
        // One or two points left after the last full triple keep the default normal.
        for (int k = 0; 3 * k + 2 < n; ++k) {
            CPoint3D f = flip ? FaceNormal3f(P(3 * k), P(3 * k + 1), P(3 * k + 2))
                              : FaceNormal3f(P(3 * k + 1), P(3 * k), P(3 * k + 2));
            normals[size_t(3 * k)] = normals[size_t(3 * k + 1)] = normals[size_t(3 * k + 2)] = f;
        }
    } else if (kind == 3) {
        for (int i = 2; i < n; ++i) {
            CPoint3D f =
                flip ? FaceNormal3f(P(i - 1), P(i - 2), P(i)) : FaceNormal3f(P(i - 2), P(i - 1), P(i));
            // Winding alternates along a strip, so every second normal is turned back to the same
            // side. Each vertex takes the normal of the triangle it completes; the first two
            // complete none and borrow that of the third.
            normals[size_t(i)] = i % 2 ? negated(f) : f;
        }
        if (n >= 3)
            normals[0] = normals[1] = normals[2];
    } else if (kind == 1 || kind == 2) {
        CPoint3D chosen;
        for (int i = 2; i < n; ++i) {
            chosen = (kind == 1 && i % 2) ? FaceNormal3f(P(i - 1), P(i - 2), P(i))
                                          : FaceNormal3f(P(i - 2), P(i - 1), P(i));
            // The absolute components of a unit normal add up to at least 1 and those of a
            // degenerate triangle to 0, so the search stops at the first triangle with an area.
            if (std::fabs(chosen.x) + std::fabs(chosen.y) + std::fabs(chosen.z) > 0.5)
                break;
        }
        if (flip)
            chosen = negated(chosen);
        for (auto& v : normals)
            v = chosen;
    }
    const D3DCOLOR packed = PackColour(colour, kColourFactor, alpha);
    vertices.clear();
    vertices.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        vertices.push_back(faceVertex(P(i), normals[size_t(i)], packed));
    BuildEdgeData();
    ++renderVersion;
    return true;
}

bool CPolyline3D::BuildEdgeData()
{
    fillLines(edgeStarts, edgeEnds, &lines);
    return true;
}

void CPolyline3D::ReleaseRenderData()
{
    vertices.clear();
    vertices.shrink_to_fit();
    lines.clear();
    lines.shrink_to_fit();
}
