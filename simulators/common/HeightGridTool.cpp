// Cutting the height grid with a tool: the profile sampled once into two
// tables, then a table look-up per cell.
#include "common/HeightGrid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxSamples = 1000;

// The polyline's vertices (x, y, bulge); nothing for another curve.
std::vector<GkVertex> PolylineVertices(const GkCurve* curve)
{
    std::vector<GkVertex> out;
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return out;
    auto* data = static_cast<const GkPolylineData*>(curve->data);
    const int chunks = gk_polyline_chunk_count(data);
    for (int k = 0; k < chunks; ++k) {
        GkVertexChunk chunk;
        if (!gk_polyline_get_chunk(data, k, &chunk))
            break;
        for (int i = k == 0 ? 0 : 1; i < chunk.count; ++i)
            out.push_back(chunk.vertices[i]);
    }
    return out;
}

// The heights at which the vertical line through x meets the segment from a
// to b (a's bulge: tan of a quarter of the included angle, counter-clockwise
// positive), passed to take.
template <class Take>
void SegmentHeightsAt(const GkVertex& a, const GkVertex& b, double x, double eps, Take take)
{
    if (std::fabs(a.bulge) < 1e-12) {
        const double lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
        if (x < lo - eps || x > hi + eps)
            return;
        if (hi - lo <= eps) {
            take(a.y);
            take(b.y);
            return;
        }
        take(a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
        return;
    }
    // Centre and radius of the arc over the chord.
    const double cx = b.x - a.x, cy = b.y - a.y;
    const double k = (1 - a.bulge * a.bulge) / (4 * a.bulge);
    const double ox = (a.x + b.x) / 2 - k * cy, oy = (a.y + b.y) / 2 + k * cx;
    const double r = std::hypot(a.x - ox, a.y - oy);
    const double dx = x - ox;
    const double h2 = r * r - dx * dx;
    if (h2 < -2 * eps * r)
        return;
    const double h = std::sqrt(std::max(0.0, h2));
    const double sweep = 4 * std::atan(a.bulge);
    const double a0 = std::atan2(a.y - oy, a.x - ox);
    for (double y : {oy - h, oy + h}) {
        double turn = std::atan2(y - oy, x - ox) - a0;
        if (sweep < 0)
            turn = -turn;
        turn = std::fmod(turn, 2 * M_PI);
        if (turn < 0)
            turn += 2 * M_PI;
        const double angularEps = r > 0 ? eps / r : 0.0;
        if (turn <= std::fabs(sweep) + angularEps || turn >= 2 * M_PI - angularEps)
            take(y);
    }
}

} // namespace

void CHeightGrid::SetTool(const GkCurve* profile, double diameter, bool flat)
{
    m_profile = PolylineVertices(profile);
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
    const double eps = 1e-9 * std::max(1.0, m_dToolDiameter);
    double lowest = outside;
    bool met = false;
    for (size_t i = 0; i + 1 < m_profile.size(); ++i) {
        SegmentHeightsAt(m_profile[i], m_profile[i + 1], x, eps, [&](double y) {
            if (y >= -1 - eps && y <= 1000 * x + eps && (!met || y < lowest)) {
                lowest = y;
                met = true;
            }
        });
    }
    return met ? lowest : outside;
}

void CHeightGrid::BuildToolTables()
{
    const double cell = m_xform.DeviceToLengthX(1);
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
        int i = n - 1;
        while (i >= 0 && !(m_pRadial[size_t(i)] < depth))
            --i;
        t = m_xform.LengthToDeviceX(std::min(i + 1, n) * step);
    }
    t = std::min(t, m_nToolRadiusCells);

    const int cFirst = std::max(c0 - t, 0), cLast = std::min(c0 + t, m_nCols - 1);
    const int rFirst = std::max(r0 - t, 0), rLast = std::min(r0 + t, m_nRows - 1);
    for (int r = rFirst; r <= rLast; ++r) {
        const int k = std::min(int(std::fabs(m_xform.ToWorldY(r) - y) / step), n);
        int16_t* row = &m_cells[size_t(r) * size_t(m_nCols)];
        for (int c = cFirst; c <= cLast; ++c) {
            const int l = std::min(int(std::fabs(m_xform.ToWorldX(c) - x) / step), n);
            const int16_t surface = ToSteps(float(z + m_pOffsets[size_t(l) + size_t(k) * size_t(n + 1)]));
            if (surface < row[c])
                row[c] = surface;
        }
    }
}
