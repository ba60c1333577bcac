/*
 * Finds the triangles on a mesh edge through a text key made from the edge's end points. m_keys
 * maps the key to a number, and m_slots holds under that number the first two triangles and a
 * count of further ones. The precision must be set before the first key is made and kept while
 * keys exist, since the same point printed with other decimals gives another key. The triangles
 * are held as plain pointers and must outlive the index. Const lookups write the shared key
 * buffers too, so concurrent queries on one index need a lock.
 */
#include "core/MeshEdgeIndex.h"

#include "core/Point3DList.h"
#include "core/TriangleList.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr int kDefaultDigits = 9; // a mesh about a metre across
constexpr int kMaxDigits = 15;    // beyond this a double has no digits left
// In mesh units: ends must differ by more than this along an axis for that axis to decide which is
// printed first.
constexpr double kKeyOrderGap = 0.01;
constexpr double kCoincident = 1e-7;
constexpr double kSameVertex = 1e-10;

} // namespace

void CMeshEdgeIndex::Build(CTriangleList* list, bool midpointKeys)
{
    BuildWith(list, midpointKeys, nullptr);
}

void CMeshEdgeIndex::BuildFlagged(CTriangleList* list, bool midpointKeys,
                                  const std::function<bool(const CTriangle3D&)>& isIncluded)
{
    BuildWith(list, midpointKeys, &isIncluded);
}

void CMeshEdgeIndex::BuildWith(CTriangleList* list, bool midpointKeys,
                               const std::function<bool(const CTriangle3D&)>* include)
{
    m_midpointKeys = midpointKeys ? 1 : 0;
    // Comes before any triangle is added, because the keys depend on the decimals chosen here.
    SetPrecision(list->GetBounds());
    AllocateSlots(int(list->size()));
    for (int i = 0; i < int(list->size()); ++i) {
        // i is the position in the full list, so skipped triangles leave gaps in the recorded
        // indices.
        CTriangle3D* t = PtrArrayGetAt(*list, i);
        if (!include || (*include)(*t))
            AddTriangle(t, i);
    }
}

void CMeshEdgeIndex::Clear()
{
    m_keys.clear();
    m_slots.clear();
    m_slots.shrink_to_fit();
}

void CMeshEdgeIndex::SetPrecision(const CBox3D& box)
{
    // The cast drops the fraction: size 1000 gives 12 - 3 = 9 decimals, size 2000 gives 8.69 and
    // so 8. Larger meshes get fewer decimals because a double's digits are then spent before the
    // point.
    double size = std::max({box.SizeX(), box.SizeY(), box.SizeZ()});
    // An empty or fully coincident mesh has no size to take decimals from;
    // any precision keys its single position consistently.
    if (size > 0.0 && std::isfinite(size))
        m_digits = std::clamp(int(12.0 - std::log10(size)), 0, kMaxDigits);
    else
        m_digits = kDefaultDigits;
    // The zero texts depend on m_digits and must be rebuilt with it; AppendNumber compares against
    // them.
    m_zeroText.clear();
    AppendNumber(m_zeroText, 0.0);
    m_negativeZeroText = "-" + m_zeroText;
}

void CMeshEdgeIndex::AllocateSlots(int triangles)
{
    Clear();
    // A triangle adds at most 3 new edges, so 4 places each plus 50 cover a whole build: 12
    // triangles get 98 slots for at most 36 edges.
    m_slots.assign(size_t(std::max(triangles, 0)) * 4 + 50, Slot());
}

// Needed after a key is erased, because AddEdge numbers a new key by the map's size. With keys 0,
// 1, 2 and 1 erased, the next would get 2, which is taken. The triangles must be added again
// afterwards; a key that none of them uses keeps an empty slot.
void CMeshEdgeIndex::ResetSlots()
{
    std::fill(m_slots.begin(), m_slots.end(), Slot());
    int slot = 0;
    for (auto& entry : m_keys)
        entry.second = slot++;
}

void CMeshEdgeIndex::AddTriangle(CTriangle3D* t, int index)
{
    for (int edge = 0; edge < 3; ++edge)
        AddEdge(t->vertices[edge], t->vertices[(edge + 1) % 3], t, index, edge);
}

int CMeshEdgeIndex::AddEdge(const CPoint3D& p, const CPoint3D& q, CTriangle3D* t, int index, int edgeNo)
{
    FormatKey(p, q);
    auto it = m_keys.find(std::string_view(m_keyBuffer));
    int slot;
    if (it == m_keys.end()) {
        slot = int(m_keys.size());
        m_keys.emplace(m_keyBuffer, slot);
    } else {
        slot = it->second;
    }
    // Triangles registered after the build (holes being filled) may need more
    // room than the build reserved.
    if (size_t(slot) >= m_slots.size())
        m_slots.resize(std::max(m_slots.size() * 2, size_t(slot) + 1));
    // Taken after the possible resize, which moves the slots and invalidates earlier references
    // and pointers to them.
    Slot& s = m_slots[size_t(slot)];
    // Triangles are not compared, so one with two coincident corners can fill both places: its two
    // remaining edges have the same key.
    if (!s.first) {
        s.first = t;
        s.firstIndex = index;
        s.firstEdge = edgeNo;
    } else if (!s.second) {
        s.second = t;
        s.secondIndex = index;
        s.secondEdge = edgeNo;
    } else {
        return ++s.further;
    }
    return index;
}

int CMeshEdgeIndex::FindEdge(const CPoint3D& p, const CPoint3D& q) const
{
    FormatKey(p, q);
    auto it = m_keys.find(std::string_view(m_keyBuffer));
    return it == m_keys.end() ? -1 : it->second;
}

const CMeshEdgeIndex::Slot* CMeshEdgeIndex::SlotOf(const CPoint3D& p, const CPoint3D& q) const
{
    int slot = FindEdge(p, q);
    if (slot < 0 || size_t(slot) >= m_slots.size())
        return nullptr;
    return &m_slots[size_t(slot)];
}

CTriangle3D* CMeshEdgeIndex::OtherSide(const CPoint3D& p, const CPoint3D& q, const CTriangle3D* t,
                                       int Slot::*firstNumber, int Slot::*secondNumber, int* number) const
{
    const Slot* s = SlotOf(p, q);
    if (!s)
        return nullptr;
    if (s->further > 0) {
        *number = -1;
        return nullptr;
    }
    // If t is the only triangle, the result is null and the number is the slot's initial 0, so
    // callers must test the pointer. If t is neither of the two, the first is returned.
    if (s->first == t) {
        *number = s->*secondNumber;
        return s->second;
    }
    *number = s->*firstNumber;
    return s->first;
}

CTriangle3D* CMeshEdgeIndex::GetNeighbour(const CPoint3D& p, const CPoint3D& q, const CTriangle3D* t,
                                          int* otherIndex) const
{
    return OtherSide(p, q, t, &Slot::firstIndex, &Slot::secondIndex, otherIndex);
}

CTriangle3D* CMeshEdgeIndex::GetNeighbourEdge(const CPoint3D& p, const CPoint3D& q, const CTriangle3D* t,
                                              int* otherEdgeNo) const
{
    return OtherSide(p, q, t, &Slot::firstEdge, &Slot::secondEdge, otherEdgeNo);
}

bool CMeshEdgeIndex::CheckClosed(int* openEdges, int* sameDirection, int* overfull) const
{
    int open = 0, same = 0, over = 0;
    // Slot numbers run from 0 to the key count less one, so the spare slots behind them need no
    // look.
    size_t used = std::min(m_keys.size(), m_slots.size());
    for (size_t i = 0; i < used; ++i) {
        const Slot& s = m_slots[i];
        if (s.first && !s.second)
            ++open;
        // Neighbours with matching orientation run along their shared edge in opposite directions,
        // so equal start points mean one of them is turned over. The edge number doubles as the
        // index of its start vertex. An edge with further triangles can count here and as
        // overfull.
        if (s.first && s.second &&
            s.first->vertices[s.firstEdge].ManhattanDistanceTo(s.second->vertices[s.secondEdge]) <
                kCoincident)
            ++same;
        if (s.further > 0)
            ++over;
    }
    *openEdges = open;
    *sameDirection = same;
    *overfull = over;
    return open == 0 && same == 0 && over == 0;
}

void CMeshEdgeIndex::CollectOpenEdges(CPoint3DList* starts, CPoint3DList* ends) const
{
    for (const auto& entry : m_keys) {
        if (size_t(entry.second) >= m_slots.size())
            continue;
        const Slot& s = m_slots[size_t(entry.second)];
        if (!s.first || s.second)
            continue;
        const CPoint3D& start = s.first->vertices[s.firstEdge];
        const CPoint3D& end = s.first->vertices[(s.firstEdge + 1) % 3];
        if (start.IsDifferentFrom(end)) {
            starts->AddPoint(start);
            ends->AddPoint(end);
        }
    }
}

// An edge with more than two triangles is passed as well, with its first two. f must not add or
// remove keys, since the map is being walked.
void CMeshEdgeIndex::ForEachEdge(const std::function<void(CTriangle3D*, int, CTriangle3D*)>& f) const
{
    for (const auto& entry : m_keys) {
        if (size_t(entry.second) >= m_slots.size())
            continue;
        const Slot& s = m_slots[size_t(entry.second)];
        if (s.first && s.second)
            f(s.first, s.firstEdge, s.second);
    }
}

bool CMeshEdgeIndex::RepairFlatTriangles(CTriangleList* list, int maxPasses)
{
    if (maxPasses < 0)
        maxPasses = list->CountNonDegenerate();
    // No pass allowed: report honestly whether flat triangles remain.
    if (maxPasses == 0)
        return list->CountNonDegenerate() == 0;
    // An index that already has keys is used as it is, so it must match the list.
    if (m_keys.empty())
        Build(list, false);

    bool changed = true;
    // A flip changes the edges around it, so each pass stops at its first flip and the next starts
    // again from triangle 0. A pass without a flip ends the loop.
    for (int pass = 0; changed && pass < maxPasses; ++pass) {
        changed = false;
        for (int i = 0; i < int(list->size()) && !changed; ++i) {
            CTriangle3D* t = PtrArrayGetAt(*list, i);
            int m = 0;
            if (!t->GetLongestEdge(&m))
                continue;
            // Copies, not references: the vertices of t are overwritten below while o, a and b are
            // still needed, the last two for RemoveKey.
            const CPoint3D o = t->vertices[m];
            const CPoint3D a = t->vertices[(m + 1) % 3];
            const CPoint3D b = t->vertices[(m + 2) % 3];
            int otherIndex = 0;
            CTriangle3D* n = GetNeighbour(a, b, t, &otherIndex);
            if (!n || n->HasNullNormal())
                continue;
            // The neighbour's copy of a, and its vertex off the edge.
            int ia = -1, iu = -1;
            for (int k = 0; k < 3; ++k)
                if (ia < 0 && n->vertices[k].ManhattanDistanceTo(a) <= kSameVertex)
                    ia = k;
            for (int k = 0; k < 3; ++k)
                if (k != ia && n->vertices[k].IsDifferentFrom(b) && n->vertices[k].IsDifferentFrom(o))
                    iu = k;
            if (ia < 0 || iu < 0)
                continue;
            // Replaces the shared edge a-b by o-u: t = (o,a,b) and n = (b,a,u) become (o,a,u) and
            // (b,o,u), both keeping their direction. With b = (0,0), o = (1,0), a = (2,0) and u =
            // (1,-1), areas 0 and 1 become 1/2 and 1/2.
            const CPoint3D u = n->vertices[iu];
            n->vertices[ia] = o;
            t->vertices[0] = o;
            t->vertices[1] = a;
            t->vertices[2] = u;
            n->InvalidateCache();
            t->InvalidateCache();
            // The flipped edge's key goes first, so that ResetSlots numbers the remaining keys
            // without a gap.
            RemoveKey(a, b);
            ResetSlots();
            // All slots are empty now, so the whole list is registered again, including triangles
            // that a BuildFlagged filter had left out.
            for (int j = 0; j < int(list->size()); ++j)
                AddTriangle(PtrArrayGetAt(*list, j), j);
            changed = true;
        }
    }
    return list->CountNonDegenerate() == 0;
}

void CMeshEdgeIndex::RemoveKey(const CPoint3D& p, const CPoint3D& q)
{
    FormatKey(p, q);
    auto it = m_keys.find(std::string_view(m_keyBuffer));
    if (it != m_keys.end())
        m_keys.erase(it);
}

std::string CMeshEdgeIndex::MakeKey(const CPoint3D& p, const CPoint3D& q) const
{
    FormatKey(p, q);
    return m_keyBuffer;
}

void CMeshEdgeIndex::AppendNumber(std::string& text, double v) const
{
    // Fixed notation with m_digits decimals, as "%.*lf" prints in the "C" locale.
    char buffer[400];
    // The buffer holds any finite double: 309 digits before the point, 15 after it, the point and
    // a sign make 326 characters.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, m_digits);
    if (result.ec != std::errc()) {
        text += "nan";
        return;
    }
    // With 9 decimals, -1e-12 prints as "-0.000000000" and loses its sign below, so it meets
    // +1e-12.
    std::string_view number(buffer, size_t(result.ptr - buffer));
    // -0.000... and 0.000... are one position.
    if (number == m_negativeZeroText)
        number.remove_prefix(1);
    text += number;
}

void CMeshEdgeIndex::AppendPoint(std::string& text, double x, double y, double z) const
{
    AppendNumber(text, x);
    text += ',';
    AppendNumber(text, y);
    text += ',';
    AppendNumber(text, z);
}

void CMeshEdgeIndex::FormatKey(const CPoint3D& p, const CPoint3D& q) const
{
    std::string& key = m_keyBuffer;
    key.clear();
    if (m_midpointKeys) {
        // A sum is the same for p-q and q-p, so no ordering is needed.
        AppendPoint(key, p.x + q.x, p.y + q.y, p.z + q.z);
        return;
    }
    // The gap keeps rounding noise from swapping the ends. For p = (1,5,0) and q = (1.000001,2,0)
    // the x values count as equal and y puts p first, as it would with q.x = 0.999999.
    int order = 0; // > 0: p first
    if (std::fabs(p.x - q.x) > kKeyOrderGap)
        order = p.x > q.x ? 1 : -1;
    else if (std::fabs(p.y - q.y) > kKeyOrderGap)
        order = p.y > q.y ? 1 : -1;
    else if (std::fabs(p.z - q.z) > kKeyOrderGap)
        order = p.z > q.z ? 1 : -1;
    const CPoint3D& first = order >= 0 ? p : q;
    const CPoint3D& second = order >= 0 ? q : p;
    AppendPoint(key, first.x, first.y, first.z);
    key += ':';
    AppendPoint(key, second.x, second.y, second.z);
    if (order != 0)
        return;
    // Ends closer than the ordering gap: the larger of the two texts.
    std::string& other = m_otherBuffer;
    other.clear();
    AppendPoint(other, q.x, q.y, q.z);
    other += ':';
    AppendPoint(other, p.x, p.y, p.z);
    // Both orders were printed and the larger text wins, so p-q and q-p still end in one key.
    if (other > key)
        key.swap(other);
}
