#include "preview3d/StlWriter.h"

#include "core/AtomicFile.h"
#include "preview3d/StlMesh.h"

#include <cstdint>
#include <cstring>

namespace {

void PutUint32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

void PutFloat(std::string& out, double value)
{
    // Readers match vertices by their bytes: -0 and +0 must be one value.
    const float f = float(value) + 0.0f;
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    PutUint32(out, bits);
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
            const CPoint3D n = t->GetNormal();
            for (double v : {n.x, n.y, n.z})
                PutFloat(bytes, v);
            for (const CPoint3D& p : t->vertices)
                for (double v : {p.x, p.y, p.z})
                    PutFloat(bytes, v);
            bytes.push_back('\0');
            bytes.push_back('\0');
        }
    return SaveFileAtomic(path, bytes);
}
