#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

class CTool;

// A cutter as the rapid-move check sees it, in drawing units from its tip:
// the height of its lower surface at a distance from its axis (a tool there
// fills everything above it, out to its radius), and the height above which
// a feed of it has surely taken all material at that distance. Both come
// from tables that err only to the safe side: the surface low, what is
// taken high. A flat tool is exact: both are 0 across its radius.
class CCutterBody
{
public:
    CCutterBody() = default;
    // From the tool's side outline, its tables fine for the slack; a tool
    // without an outline is taken as a flat cylinder of its diameter.
    static CCutterBody Of(const CTool& tool, bool inches, double slack);
    static CCutterBody Flat(double radius);

    double Radius() const { return m_radius; }
    bool IsFlat() const { return m_surface.empty(); }
    // Within 0 <= d <= Radius().
    double SurfaceAt(double d) const
    {
        if (IsFlat())
            return 0.0;
        const double index = std::clamp(d / m_step, 0.0, double(m_surface.size() - 1));
        return m_surface[std::size_t(index)];
    }
    // Infinite past the radius: nothing is taken there.
    double TakenAbove(double d) const
    {
        if (!(d <= m_radius))
            return std::numeric_limits<double>::infinity();
        if (IsFlat())
            return 0.0;
        const double index = std::ceil(d / m_step);
        return m_taken[std::min(std::size_t(std::max(index, 0.0)), m_taken.size() - 1)];
    }

private:
    double m_radius = 0.0;
    double m_step = 0.0;
    std::vector<double> m_surface; // by radius, never rising outwards
    std::vector<double> m_taken;   // by radius, never falling outwards
};
