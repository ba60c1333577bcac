// Cutting the height grid with a tool: the profile sampled once into two
// tables, then a table look-up per cell.
#include "common/HeightGrid.h"

#include "cam/records/ToolSection.h"

#include <algorithm>
#include <cmath>

namespace {

// Caps the offset table at 1001 x 1001 floats, about 4 MB.
constexpr int kMaxSamples = 1000;

} // namespace

// Call this after the grid has been sized or read: the radius in cells and the reach come from the
// current transform and cell counts. The emptied tables make the next cut sample the new profile.
void CHeightGrid::SetTool(const GkCurve* profile, double diameter, bool flat)
{
    m_section = CToolSection::FromCurve(profile);
    m_dToolDiameter = diameter;
    m_nToolRadiusCells = m_xform.LengthToDeviceX(diameter / 2);
    m_bFlatTool = flat ? 1 : 0;
    m_dToolRadius2 = diameter * diameter / 4;
    m_rcReach.left = m_xform.ToWorldX(0) - diameter / 2;
    m_rcReach.right = m_xform.ToWorldX(m_nCols - 1) + diameter / 2;
    m_rcReach.bottom = m_xform.ToWorldY(0) - diameter / 2;
    m_rcReach.top = m_xform.ToWorldY(m_nRows - 1) + diameter / 2;
    m_pRadial.clear();
    m_pOffsets.clear();
    m_nSamples = 0;
}

double CHeightGrid::LowestProfileHeight(double x) const
{
    const double outside = 1000 * m_dToolDiameter;
    // At x = 0 the limit 1000 x is 0, so without eps a rounding error could lose the tip.
    const double eps = 1e-9 * std::max(1.0, m_dToolDiameter);
    double lowest = 0.0;
    return m_section.LowestHeightAt(x, &lowest) && lowest <= 1000 * x + eps ? lowest : outside;
}

void CHeightGrid::BuildToolTables()
{
    const double cell = m_xform.DeviceToLengthX(1);
    // This makes ten samples per cell: a diameter of 6 and cells of 0.1 give 300 samples, 0.01
    // apart.
    double samples = cell > 0 ? m_dToolDiameter / cell * 5 : 0.0;
    // At least one sample: a tool narrower than a fifth of a cell would
    // otherwise give a step of (D / 2) / 0.
    int n = std::isfinite(samples) ? int(std::min<double>(samples, kMaxSamples)) : kMaxSamples;
    n = std::max(n, 1);
    m_nSamples = n;
    m_dSampleStep = (m_dToolDiameter / 2) / n;
    m_pRadial.assign(size_t(n) + 1, 0.0f);
    for (int i = 0; i <= n; ++i)
        m_pRadial[size_t(i)] = float(LowestProfileHeight(i * m_dSampleStep));
    const float outside = float(1000 * m_dToolDiameter);
    m_pOffsets.assign(size_t(n + 1) * size_t(n + 1), outside);
    for (int k = 0; k <= n; ++k) {
        for (int l = 0; l <= n; ++l) {
            // The distance is rounded down to a sample: offsets 3 and 4 use sample 5. Corners of
            // the square beyond sample n keep the outside height.
            const int j = int(std::sqrt(double(l) * l + double(k) * k));
            if (j <= n)
                m_pOffsets[size_t(l) + size_t(k) * size_t(n + 1)] = m_pRadial[size_t(j)];
        }
    }
}

double CHeightGrid::ProfileHeightAt(double radius)
{
    if (m_pRadial.empty())
        BuildToolTables();
    // The negated test also sends NaN to the outside height.
    if (!(radius >= 0) || m_dSampleStep <= 0)
        return 1000 * m_dToolDiameter;
    const double index = radius / m_dSampleStep;
    return index <= m_nSamples ? m_pRadial[size_t(index)] : 1000 * m_dToolDiameter;
}

void CHeightGrid::CutWithTool(double x, double y, double z)
{
    if (m_cells.empty() || !m_rcReach.ContainsPoint(x, y))
        return;
    const int c0 = m_xform.ToDeviceX(x);
    const int r0 = m_xform.ToDeviceY(y);
    if (m_pRadial.empty())
        BuildToolTables();
    const int n = m_nSamples;
    const double step = m_dSampleStep;

    // The reach in cells: the part of the tool above the stock top cannot cut.
    int t = m_nToolRadiusCells;
    const double depth = m_dTop - z;
    if (!m_bFlatTool && m_pRadial[size_t(std::max(n - 1, 0))] > depth) {
        // Searches inwards from the rim for the outermost sample below the stock top. For a cone
        // as high as its radius, with diameter 10, step 0.05 and depth 2, that is i = 39, so the
        // reach shrinks from 5 to 2.0. With no such sample i ends at -1 and the length is 0.
        int i = n - 1;
        while (i >= 0 && !(m_pRadial[size_t(i)] < depth))
            --i;
        t = m_xform.LengthToDeviceX(std::min(i + 1, n) * step);
    }
    t = std::min(t, m_nToolRadiusCells);

    // Clamping to the grid lets the tool overhang the stock's edges.
    const int cFirst = std::max(c0 - t, 0), cLast = std::min(c0 + t, m_nCols - 1);
    const int rFirst = std::max(r0 - t, 0), rLast = std::min(r0 + t, m_nRows - 1);
    for (int r = rFirst; r <= rLast; ++r) {
        // Limited to n, the last row of the offset table.
        const int k = std::min(int(std::fabs(m_xform.ToWorldY(r) - y) / step), n);
        int16_t* row = &m_cells[size_t(r) * size_t(m_nCols)];
        for (int c = cFirst; c <= cLast; ++c) {
            const int l = std::min(int(std::fabs(m_xform.ToWorldX(c) - x) / step), n);
            // Compared in whole steps, and stored only when lower, so repeating a cut changes
            // nothing.
            const int16_t surface = ToSteps(float(z + m_pOffsets[size_t(l) + size_t(k) * size_t(n + 1)]));
            if (surface < row[c])
                row[c] = surface;
        }
    }
}
