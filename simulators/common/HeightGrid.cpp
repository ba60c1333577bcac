#include "common/HeightGrid.h"

#include "common/SimStream.h"
#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

// The cells are copied to and from the stream as they lie in memory.
static_assert(std::endian::native == std::endian::little);

void CHeightGrid::Clear()
{
    m_xform.Init();
    m_rcBounds.Clear();
    m_nCols = m_nRows = 0;
    m_dTop = 0.0;
    m_cells.clear();
    m_cells.shrink_to_fit();
    // The tool tables depend on the cell size.
    m_pRadial.clear();
    m_pOffsets.clear();
    m_nSamples = 0;
}

bool CHeightGrid::Setup(const CDoubleRect& bounds, double top, double density)
{
    double cols = bounds.Width() * density + 0.5;
    double rows = bounds.Height() * density + 0.5;
    if (!(cols >= 0 && rows >= 0 && cols < 2147483647.0 && rows < 2147483647.0)) {
        Clear();
        return false;
    }
    return SetSize(bounds, int32_t(cols), int32_t(rows), top);
}

bool CHeightGrid::SetSize(const CDoubleRect& bounds, int32_t cols, int32_t rows, double top)
{
    Clear();
    if (cols < 0 || rows < 0)
        return false;
    if (cols && rows) {
        try {
            m_cells.assign(size_t(cols) * size_t(rows), float(top));
        } catch (const std::bad_alloc&) {
            Clear();
            return false;
        }
    }
    m_rcBounds = bounds;
    m_nCols = cols;
    m_nRows = rows;
    m_dTop = top;
    SetupTransform();
    return true;
}

bool CHeightGrid::GetCell(int col, int row, float* height) const
{
    if (col < 0 || row < 0 || col >= m_nCols || row >= m_nRows || m_cells.empty())
        return false;
    *height = CellAt(col, row);
    return true;
}

bool CHeightGrid::GetCell(int col, int row, double* height) const
{
    float h;
    if (!GetCell(col, row, &h))
        return false;
    *height = h;
    return true;
}

void CHeightGrid::SetupTransform()
{
    // Column and row numbers are the device rectangle (0, rows) - (cols, 0).
    RECT cells;
    cells.left = 0;
    cells.top = m_nRows;
    cells.right = m_nCols;
    cells.bottom = 0;
    m_xform.FitRect(cells, m_rcBounds, false, 0);
}

int CHeightGrid::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, GetFormatVersionString());
    WriteInt32LE(file, m_nCols);
    WriteInt32LE(file, m_nRows);
    WriteDoubleLE(file, m_dTop);
    m_rcBounds.Write(file);
    if (!m_cells.empty()) {
        // Written in slices: one call would exceed the 32-bit write count of a large grid.
        const size_t slice = 1 << 20;
        for (size_t i = 0; i < m_cells.size(); i += slice) {
            size_t n = std::min(slice, m_cells.size() - i);
            file->Write(m_cells.data() + i, uint32_t(n * 4));
        }
    }
    return 1;
}

bool CHeightGrid::Read(CFile* file)
{
    try {
        return ReadFields(file);
    } catch (const CFileException&) {
        return false;
    }
}

bool CHeightGrid::ReadFields(CFile* file)
{
    if (!ReadFormatVersion(file))
        return false;
    CHeightGrid grid;
    grid.m_nCols = ReadInt32LE(file);
    grid.m_nRows = ReadInt32LE(file);
    grid.m_dTop = ReadDoubleLE(file);
    grid.m_rcBounds.Read(file);
    if (grid.m_nCols < 0 || grid.m_nRows < 0 || !std::isfinite(grid.m_dTop))
        return false;
    if (grid.m_nCols && grid.m_nRows) {
        uint64_t count = uint64_t(grid.m_nCols) * uint64_t(grid.m_nRows);
        RequireRemaining(file, count, 4);
        try {
            grid.m_cells.resize(count);
        } catch (const std::bad_alloc&) {
            return false;
        }
        const uint64_t slice = 1 << 20;
        for (uint64_t i = 0; i < count; i += slice) {
            uint32_t bytes = uint32_t(std::min(slice, count - i) * 4);
            if (file->Read(grid.m_cells.data() + i, bytes) != bytes)
                return false;
        }
        for (float h : grid.m_cells) {
            if (!std::isfinite(h))
                return false;
        }
    }
    grid.SetupTransform();
    *this = std::move(grid);
    return true;
}
