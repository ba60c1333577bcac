#pragma once

#include "core/PtrArray.h"

#include <cstdint>

class CFile;

// One wire position on a carriage: x along the cut, y the height. The flag
// tells how the wire got there: 1 a positioning move, anything else cutting.
struct CCarriagePoint {
    double x = 0.0;
    double y = 0.0;
    uint8_t flag = 1;
};

// The path of one carriage, point by point, owning its points.
class CCarriagePath : public COwningPtrArray<CCarriagePoint>
{
public:
    CCarriagePath() = default;
    CCarriagePath(CCarriagePath&&) noexcept = default;
    CCarriagePath& operator=(CCarriagePath&&) noexcept = default;

    CCarriagePoint* Add(double x, double y, uint8_t flag);
    // Inserts a copy of p before position index.
    void InsertAt(int index, const CCarriagePoint& p);
    CCarriagePoint* GetAt(int index) const { return PtrArrayGetAt(*this, index); }
    void DeleteAll() { clear(); }
    int GetCount() const { return int(size()); }

    // uint32 count, then per point x, y (doubles) and the flag byte.
    void Write(CFile* file) const;
    // Replaces the points. A count the rest of the stream cannot hold or a
    // NaN or infinite coordinate throws CFileException.
    void Read(CFile* file);
};
