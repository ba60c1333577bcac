#include "preview3d/StlWriter.h"

#include "core/AtomicFile.h"
#include "preview3d/StlMesh.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

void PutUint32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

void PutFloat(std::string& out, float value)
{
    // Readers match vertices by their bytes: -0 and +0 must be one value.
    const float f = value + 0.0f;
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    PutUint32(out, bits);
}

// The unit normal of the facet as it is stored: from the single-precision
// vertices, in single precision as readers compute it, so that a sliver
// whose normal turns when its vertices are rounded is not written with the
// normal of the unrounded triangle.
void StoredNormal(const float v[3][3], float n[3])
{
    const float a[3] = {v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
    const float b[3] = {v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
    const float c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double length = std::sqrt(double(c[0]) * c[0] + double(c[1]) * c[1] + double(c[2]) * c[2]);
    for (int k = 0; k < 3; ++k)
        n[k] = length > 1e-12 ? float(c[k] / length) : 0.0f;
}

} // namespace

bool SaveStlFile(const CStlMeshList& meshes, const std::string& path, const std::string& header)
{
    std::string bytes(80, '\0');
    bytes.replace(0, std::min<size_t>(header.size(), 80), header.substr(0, 80));
    uint32_t count = 0;
    for (const auto& mesh : meshes)
        count += uint32_t(mesh->triangles.size());
    PutUint32(bytes, count);
    bytes.reserve(bytes.size() + size_t(count) * 50);
    for (const auto& mesh : meshes)
        for (const auto& t : mesh->triangles) {
            float v[3][3], n[3];
            for (int i = 0; i < 3; ++i) {
                const CPoint3D& p = t->vertices[i];
                v[i][0] = float(p.x);
                v[i][1] = float(p.y);
                v[i][2] = float(p.z);
            }
            StoredNormal(v, n);
            for (float c : n)
                PutFloat(bytes, c);
            for (const auto& p : v)
                for (float c : p)
                    PutFloat(bytes, c);
            bytes.push_back('\0');
            bytes.push_back('\0');
        }
    return SaveFileAtomic(path, bytes);
}
