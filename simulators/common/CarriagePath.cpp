/*
 * Stores a carriage's wire positions and moves them to and from a binary stream. Write and Read
 * must keep the same field order and widths.
 */
#include "common/CarriagePath.h"

#include "common/SimStream.h"
#include "core/BinaryStream.h"
#include "core/File.h"

#include <cmath>

CCarriagePoint* CCarriagePath::Add(double x, double y, uint8_t flag)
{
    push_back(std::make_unique<CCarriagePoint>(CCarriagePoint{x, y, flag}));
    return back().get();
}

void CCarriagePath::InsertAt(int index, const CCarriagePoint& p)
{
    // An index equal to the count appends.
    insert(begin() + index, std::make_unique<CCarriagePoint>(p));
}

void CCarriagePath::Write(CFile* file) const
{
    WriteUInt32LE(file, uint32_t(size()));
    for (const auto& p : *this) {
        WriteDoubleLE(file, p->x);
        WriteDoubleLE(file, p->y);
        WriteByte(file, p->flag);
    }
}

void CCarriagePath::Read(CFile* file)
{
    // The old points go first, so a read that throws does not bring them back.
    clear();
    uint32_t count = ReadUInt32LE(file);
    // 17 bytes a point: two doubles and the flag. Checking before reserve keeps a corrupt count
    // from asking for a huge allocation.
    RequireRemaining(file, count, 17);
    reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        double x = ReadDoubleLE(file);
        double y = ReadDoubleLE(file);
        uint8_t flag = ReadByte(file);
        // A NaN or infinite point would spread through the subdivision and the scene.
        if (!std::isfinite(x) || !std::isfinite(y))
            throw CFileException(CFileException::invalidFile, file->GetFilePath());
        Add(x, y, flag);
    }
}
