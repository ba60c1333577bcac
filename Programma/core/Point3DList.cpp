/*
 * Keeps an owning list of heap-allocated points, stores it in a versioned binary form and prepares
 * it for triangulation. Write and Read must be given the same withFlag, because nothing in the
 * stream records whether flag bytes are present. The geometric steps leave the hard work to the
 * contour classes and treat the points as one outline in list order.
 */
#include "core/Point3DList.h"

#include "core/BinaryStream.h"
#include "core/ContourSet.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "core/ObjArray.h"
#include "core/TriangleList.h"
#include "core/Vector3D.h"

#include <cmath>
#include <memory>

namespace {
// The format version that the CAM records write first.
const char* const kFormatVersion = "v1.00";
constexpr double kCoincident = 1e-7;
} // namespace

CPoint3D* CPoint3DList::AddZero()
{
    push_back(std::make_unique<CPoint3D>());
    // The list keeps ownership; the pointer is for filling in the new point and dies with its
    // element.
    return back().get();
}

int CPoint3DList::AddPoint(const CPoint3D& p)
{
    push_back(std::make_unique<CPoint3D>(p));
    return int(size()) - 1;
}

int CPoint3DList::AddXYZ(double x, double y, double z)
{
    push_back(std::make_unique<CPoint3D>(x, y, z));
    return int(size()) - 1;
}

int CPoint3DList::AddXYZFlag(double x, double y, double z, int flag)
{
    push_back(std::make_unique<CPoint3D>(x, y, z, uint8_t(flag)));
    return int(size()) - 1;
}

void CPoint3DList::InsertAt(int index, const CPoint3D& p)
{
    // index may run from 0 to size(), where size() appends. The copy is made before the insertion
    // shifts any slot.
    insert(begin() + index, std::make_unique<CPoint3D>(p));
}

// New points are built from x, y and z alone, so they carry flag 0 whatever the source points
// held.
void CPoint3DList::Assign(const CPoint3DList& other)
{
    clear();
    reserve(size_t(int(other.size())));
    for (const auto& p : other)
        push_back(std::make_unique<CPoint3D>(p->x, p->y, p->z));
}

bool CPoint3DList::Write(CFile* file, bool withFlag) const
{
    if (!file)
        return false;
    try {
        WriteLengthPrefixedString(file, kFormatVersion);
        WriteUInt32LE(file, uint32_t(int(size())));
    } catch (const CFileException&) {
        return false;
    }
    for (const auto& p : *this)
        if (!p->Write(file, withFlag))
            return false;
    return true;
}

bool CPoint3DList::Read(CFile* file, bool withFlag)
{
    clear();
    std::string version = ReadLengthPrefixedString(file);
    // Compared as text, character by character: "v1.00" and anything sorting below it are
    // accepted, "v1.01" is refused and the list stays empty.
    if (version > kFormatVersion)
        return false;
    uint32_t count = ReadUInt32LE(file);
    uint64_t recordSize = withFlag ? 25 : 24;
    // Tested before reserve, so a damaged count cannot request a huge allocation. With 240 bytes
    // left and flags on, 240 / 25 allows 9 points, and a count of 10 is refused.
    if (count > file->GetRemaining() / recordSize)
        return false;
    reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto p = std::make_unique<CPoint3D>();
        p->x = ReadDoubleLE(file);
        p->y = ReadDoubleLE(file);
        p->z = ReadDoubleLE(file);
        if (withFlag)
            p->flag = ReadByte(file);
        // A NaN or infinite coordinate would spread through every mesh and
        // contour built on the list.
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) {
            clear();
            return false;
        }
        push_back(std::move(p));
    }
    return true;
}

void CPoint3DList::RemoveCoincidentPoints()
{
    if (empty())
        return;
    // One compacting pass: each point is compared with the last one kept.
    size_t kept = 0;
    // For x values 0, 6e-8 and 1.2e-7 the second is dropped, and the third stays because it is
    // measured from 0, not from the dropped point.
    for (size_t i = 1; i < size(); ++i) {
        if ((*this)[i]->ManhattanDistanceTo(*(*this)[kept]) < kCoincident)
            continue;
        ++kept;
        if (kept != i)
            (*this)[kept] = std::move((*this)[i]);
    }
    // Cuts off the tail, whose moved-from slots hold null pointers that later loops would
    // dereference.
    resize(kept + 1);
}

bool CPoint3DList::HasCollinearVertex() const
{
    int n = int(size());
    for (int i = 1; i < n; ++i) {
        // After the last point the walk goes on at index 1, not 0, which suits an outline whose
        // last point repeats its first.
        int next = i + 1 < n ? i + 1 : 1;
        if (IsRedundantVertex(*PtrArrayGetAt(*this, i - 1), *PtrArrayGetAt(*this, i),
                              *PtrArrayGetAt(*this, next)))
            return true;
    }
    return false;
}

bool CPoint3DList::TriangulatePolygon(CTriangleList* out) const
{
    CContourSet pieces;
    pieces.AddCopyOf(*this);
    if (!pieces.SplitIntoFanPieces(out)) {
        // On failure out ends up empty, losing also the triangles it held before the call.
        ObjArrayDeleteAll(*out);
        return false;
    }
    for (const auto& piece : pieces)
        piece->TriangulateFan(out, false);
    return true;
}
