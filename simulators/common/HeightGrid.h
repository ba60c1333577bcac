#pragma once

#include "cam/records/ToolSection.h"
#include "core/DoubleRect.h"
#include "core/ViewTransform.h"
#include "kernel/GeomKernel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CFile;

// The stock surface after all cuts: a grid of cell heights, 0 at the stock's
// bottom. Cell (c, r) stands for the world point (ToWorldX(c), ToWorldY(r)),
// its lower-left corner; row 0 is at the bounds' bottom.
//
// A fine grid of a large stock holds hundreds of millions of cells: each is
// kept in 16 bits, a whole number of steps, where a step is the smallest
// power of two that lets 32767 steps reach the stock top (or the largest
// height read). A height is kept to half a step, 0 and whole multiples of
// the step exactly; depths below the bottom down to as far again are kept,
// deeper ones stop there.
class CHeightGrid
{
public:
    CHeightGrid() = default;
    virtual ~CHeightGrid() = default;
    CHeightGrid(const CHeightGrid&) = default;
    CHeightGrid& operator=(const CHeightGrid&) = default;
    CHeightGrid(CHeightGrid&&) noexcept = default;
    CHeightGrid& operator=(CHeightGrid&&) noexcept = default;

    void Clear();
    // cols = width * density + 0.5 and rows likewise, every cell at top. False,
    // with the grid cleared, when the cells cannot be allocated.
    bool Setup(const CDoubleRect& bounds, double top, double density);
    // Sizes the grid directly (fixtures and the writer's callers); every cell at top.
    bool SetSize(const CDoubleRect& bounds, int32_t cols, int32_t rows, double top);

    bool HasCells() const { return !m_cells.empty(); }
    // False, with height untouched, outside 0 <= col < cols, 0 <= row < rows.
    bool GetCell(int col, int row, float* height) const;
    bool GetCell(int col, int row, double* height) const;
    // The cell at (col, row), which must lie in the grid.
    float CellAt(int col, int row) const
    {
        return float(m_cells[size_t(col) + size_t(row) * size_t(m_nCols)]) * m_fStep;
    }
    void SetCell(int col, int row, float height)
    {
        m_cells[size_t(col) + size_t(row) * size_t(m_nCols)] = ToSteps(height);
    }
    // The height of one step of the cells.
    double GetHeightStep() const { return m_fStep; }

    // World x of a column and y of a row.
    double ToWorldX(int col) const { return m_xform.ToWorldX(col); }
    double ToWorldY(int row) const { return m_xform.ToWorldY(row); }

    int32_t GetCols() const { return m_nCols; }
    int32_t GetRows() const { return m_nRows; }
    double GetTop() const { return m_dTop; }
    const CDoubleRect& GetBounds() const { return m_rcBounds; }
    const CViewTransform& GetTransform() const { return m_xform; }

    // --- cutting (HeightGridTool.cpp) ---
    // The cutting tool: its outline in the (radius, height) half-section
    // from the tip (0, 0) (a polyline; its vertices are copied), its
    // diameter, and whether it is flat (a slot drill). The tool tables are
    // built at the next cut.
    void SetTool(const GkCurve* profile, double diameter, bool flat);
    // Lowers every cell under the tool with its tip at (x, y, z) to the
    // tool's surface there: never raises a cell; nothing outside the reach
    // (the bounds widened by the tool radius).
    void CutWithTool(double x, double y, double z);
    double GetToolDiameter() const { return m_dToolDiameter; }
    bool IsFlatTool() const { return m_bFlatTool != 0; }
    // The profile height above the tip at a radius; 1000 x diameter outside
    // the tool. Builds the tables when missing.
    double ProfileHeightAt(double radius);

    // Version, cols, rows, top, bounds (left, right, bottom, top), then the
    // cells row-major when there are any. Returns 1; file errors throw.
    int Write(CFile* file) const;
    // Reads what Write wrote. False, with this grid unchanged, for a newer
    // version (message 61450), a negative size, a cell count the rest of the
    // stream cannot hold, a short stream or a NaN or infinite value.
    bool Read(CFile* file);

private:
    // The steps of a height, rounded to the nearest and kept within 16 bits;
    // not a number gives the highest.
    int16_t ToSteps(double height) const
    {
        const double steps = height * m_dInverseStep;
        if (!(steps < 32767.5))
            return 32767;
        if (steps < -32768.5)
            return -32768;
        return int16_t(steps < 0 ? steps - 0.5 : steps + 0.5);
    }
    // The step that lets 32767 steps reach the given height.
    void ChooseStep(double highest);
    bool ReadFields(CFile* file);
    void SetupTransform();
    void BuildToolTables();
    // The lowest height at x where the profile meets the vertical segment
    // from (x, -1) to (x, 1000 x); 1000 x diameter when it does not.
    double LowestProfileHeight(double x) const;

    CViewTransform m_xform;
    CDoubleRect m_rcBounds;
    int32_t m_nCols = 0;
    int32_t m_nRows = 0;
    double m_dTop = 0.0;
    std::vector<int16_t> m_cells;
    float m_fStep = 1.0f;
    double m_dInverseStep = 1.0;

    // The cutting tool and its tables (not stored).
    CToolSection m_section;
    double m_dToolDiameter = 0.0;
    double m_dToolRadius2 = 0.0;
    int32_t m_nToolRadiusCells = 0;
    int32_t m_bFlatTool = 0;
    int32_t m_nSamples = 0;
    CDoubleRect m_rcReach;
    double m_dSampleStep = 0.0;
    std::vector<float> m_pRadial;  // N + 1 heights by radius
    std::vector<float> m_pOffsets; // (N + 1) x (N + 1) heights by column and row offset
};
