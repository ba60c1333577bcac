/*
 * Welds triangle corners by using their printed coordinates as map keys. Build sets the number of
 * decimals from the mesh's bounds, then files every corner under its key; Find prints a point the
 * same way and looks it up. Keys match only at equal precision, so the precision must be set
 * before the first corner and stay unchanged while the entries are used.
 */
#include "preview3d/VertexWeldMap.h"

#include "core/TriangleList.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr int kFallbackDecimals = 12; // a mesh without extent
constexpr int kMaxDecimals = 40;      // far beyond what a double carries

void appendFixed(std::string& text, double v, int decimals)
{
    // Large enough for any finite double: sign, 309 digits, point and 40 decimals make 351
    // characters.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) {
        text += "nan";
        return;
    }
    text.append(buffer, size_t(result.ptr - buffer));
}

} // namespace

void CVertexWeldMap::Clear()
{
    m_keys.clear();
    m_entries.clear();
}

void CVertexWeldMap::SetPrecision(const CBox3D& box)
{
    const double extent = std::max({box.SizeX(), box.SizeY(), box.SizeZ()});
    // Larger meshes get fewer decimals: a size of 100 gives 12 - 2 = 10, a size of 250 gives 9.6,
    // cut to 9.
    if (extent > 0.0 && std::isfinite(extent))
        m_decimals = std::clamp(int(12.0 - std::log10(extent)), 0, kMaxDecimals);
    else
        m_decimals = kFallbackDecimals;
    // Both zero texts depend on the number of decimals, so MakeKey needs them rebuilt with it.
    m_zeroText.clear();
    appendFixed(m_zeroText, 0.0, m_decimals);
    m_negativeZeroText = "-" + m_zeroText;
}

std::string CVertexWeldMap::MakeKey(const CPoint3D& p) const
{
    std::string key;
    for (int i = 0; i < 3; ++i) {
        if (i)
            key += ',';
        std::string number;
        appendFixed(number, i == 0 ? p.x : i == 1 ? p.y : p.z, m_decimals);
        // -0.000... and 0.000... are one position.
        key += number == m_negativeZeroText ? m_zeroText : number;
    }
    return key;
}

void CVertexWeldMap::AddCorner(const CPoint3D& p, int index, int corner)
{
    std::string key = MakeKey(p);
    auto it = m_keys.find(key);
    int entry;
    if (it == m_keys.end()) {
        m_entries.push_back(std::make_unique<CornerList>());
        entry = int(m_entries.size()) - 1;
        m_keys.emplace(std::move(key), entry);
    } else {
        entry = it->second;
    }
    // Triangle 2, corner 1 is stored as 2 * 15 + 1 = 31.
    m_entries[size_t(entry)]->push_back(EncodeCorner(index, corner));
}

void CVertexWeldMap::AddTriangle(const CTriangle3D& t, int index)
{
    for (int k = 0; k < 3; ++k)
        AddCorner(t.vertices[k], index, k);
}

void CVertexWeldMap::Build(CTriangleList* list)
{
    Clear();
    m_entries.reserve(list->size() * 2);
    SetPrecision(list->GetBounds());
    for (int i = 0; i < int(list->size()); ++i)
        AddTriangle(*PtrArrayGetAt(*list, i), i);
}

const CVertexWeldMap::CornerList* CVertexWeldMap::Find(const CPoint3D& p) const
{
    auto it = m_keys.find(MakeKey(p));
    return it == m_keys.end() ? nullptr : m_entries[size_t(it->second)].get();
}
