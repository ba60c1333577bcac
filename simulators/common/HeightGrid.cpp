/*
 * Stores the stock surface as 16-bit steps and converts to and from floats as heights are read,
 * set or streamed. Setup turns bounds and density into a cell count for SetSize, which clears the
 * grid, chooses the step, fills the cells and fits the transform. Read assembles a separate grid
 * and moves it in only once the stream has proved good. The cells mean nothing without the step
 * they were made with, so the step must not change while cells are kept.
 */
#include "common/HeightGrid.h"

#include "common/SimStream.h"
#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/HugePages.h"
#include "core/LengthPrefixedString.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

// The heights are copied to and from the stream as they lie in memory.
static_assert(std::endian::native == std::endian::little);

namespace {

// Heights pass to and from the stream this many at a time.
constexpr size_t kSlice = size_t(1) << 20;

} // namespace

void CHeightGrid::ChooseStep(double highest)
{
    // 2^e with 32767 x 2^e >= highest; kept where floats hold every multiple
    // exactly, also for a grid all at 0.
    const double ratio = std::fabs(highest) / 32767;
    int e = -60;
    if (ratio > std::ldexp(1.0, e)) {
        // frexp gives ratio = mantissa x 2^e with the mantissa in [0.5, 1), so 2^e is just large
        // enough. For highest = 100 the ratio is about 0.00305, e is -8 and the step 1/256, which
        // reaches 127.99. A mantissa of exactly 0.5 means the ratio is itself 2^(e - 1), so one
        // less will do.
        const double mantissa = std::frexp(ratio, &e);
        if (mantissa == 0.5)
            --e;
    }
    // 113 is the largest exponent at which 32767 steps still fit in a float.
    e = std::min(e, 113);
    m_fStep = float(std::ldexp(1.0, e));
    m_dInverseStep = std::ldexp(1.0, -e);
}

void CHeightGrid::Clear()
{
    m_xform.Init();
    m_rcBounds.Clear();
    m_nCols = m_nRows = 0;
    m_dTop = 0.0;
    m_cells.clear();
    m_cells.shrink_to_fit();
    ChooseStep(0);
    // The tool tables depend on the cell size.
    m_pRadial.clear();
    m_pOffsets.clear();
    m_nSamples = 0;
}

bool CHeightGrid::Setup(const CDoubleRect& bounds, double top, double density)
{
    // The 0.5 makes the later cast round to nearest: a width of 10.2 at density 3 gives 31.1, so
    // 31 columns. The negated test below also refuses NaN, and sizes too large for int32_t.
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
    // Must come before the fill, because ToSteps uses the step chosen here.
    ChooseStep(top);
    if (cols && rows) {
        try {
            // Reserving first lets the huge-page advice reach the memory before assign writes to
            // it; assign then stays within that capacity.
            m_cells.reserve(size_t(cols) * size_t(rows));
            AdviseHugePages(m_cells.data(), m_cells.capacity() * sizeof(int16_t));
            m_cells.assign(size_t(cols) * size_t(rows), ToSteps(float(top)));
        } catch (const std::bad_alloc&) {
            Clear();
            return false;
        }
    }
    // A grid with no columns or no rows also gets here: it keeps its bounds and size, has no cells
    // and counts as success.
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
    // Top is the row count and bottom is 0, which puts row 0 at the lower edge of the bounds.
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
        // In slices: one call would exceed the 32-bit write count of a large grid.
        std::vector<float> heights(std::min(kSlice, m_cells.size()));
        for (size_t i = 0; i < m_cells.size(); i += kSlice) {
            const size_t n = std::min(kSlice, m_cells.size() - i);
            // The stream holds 4-byte floats, not steps, so its layout does not depend on the
            // step. The product is exact, as the step is a power of two.
            for (size_t k = 0; k < n; ++k)
                heights[k] = float(m_cells[i + k]) * m_fStep;
            file->Write(heights.data(), uint32_t(n * 4));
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
    grid.ChooseStep(grid.m_dTop);
    if (grid.m_nCols && grid.m_nRows) {
        const uint64_t count = uint64_t(grid.m_nCols) * uint64_t(grid.m_nRows);
        // Checked before allocating, so that a damaged size cannot ask for memory the stream could
        // never fill.
        RequireRemaining(file, count, 4);
        std::vector<float> heights;
        try {
            heights.resize(size_t(std::min<uint64_t>(kSlice, count)));
            grid.m_cells.reserve(size_t(count));
            AdviseHugePages(grid.m_cells.data(), grid.m_cells.capacity() * sizeof(int16_t));
            grid.m_cells.resize(size_t(count));
        } catch (const std::bad_alloc&) {
            return false;
        }
        auto slices = [&](auto take) {
            for (uint64_t i = 0; i < count; i += kSlice) {
                const size_t n = size_t(std::min<uint64_t>(kSlice, count - i));
                if (file->Read(heights.data(), uint32_t(n * 4)) != n * 4)
                    return false;
                take(i, n);
            }
            return true;
        };
        // Twice over the heights: first the largest, which sets the step,
        // then the steps themselves.
        const uint64_t first = file->GetPosition();
        double highest = std::fabs(grid.m_dTop);
        bool finite = true;
        if (!slices([&](uint64_t, size_t n) {
                for (size_t k = 0; k < n; ++k) {
                    // NaN needs this flag of its own, since std::max would pass over it and leave
                    // highest unchanged.
                    finite = finite && std::isfinite(heights[k]);
                    highest = std::max(highest, double(std::fabs(heights[k])));
                }
            }) ||
            !finite)
            return false;
        grid.ChooseStep(highest);
        file->Seek(int64_t(first), CFile::begin);
        if (!slices([&](uint64_t i, size_t n) {
                for (size_t k = 0; k < n; ++k)
                    grid.m_cells[i + k] = grid.ToSteps(heights[k]);
            }))
            return false;
    }
    // The move replaces the tool and its tables as well, so SetTool is needed again after a
    // successful read.
    grid.SetupTransform();
    *this = std::move(grid);
    return true;
}
