#pragma once

#include <vector>

struct GkCurve;

// A cutter's side outline in the (radius, height) half-section from its tip
// (0, 0): a polyline whose segments may be arcs (bulge: tan of a quarter of
// the included angle, counter-clockwise positive). Answers where the
// vertical at a radius meets it: the lowest crossing is the surface the
// tool cuts with, the highest the level above which the tool is wider.
class CToolSection
{
public:
    struct Vertex {
        double x, y, bulge;
    };

    CToolSection() = default;
    explicit CToolSection(std::vector<Vertex> outline) : m_outline(std::move(outline)) {}
    // The polyline's vertices; an empty section for another curve.
    static CToolSection FromCurve(const GkCurve* curve);

    bool IsEmpty() const { return m_outline.size() < 2; }
    // The lowest and highest heights, at or above the tip, at which the
    // vertical at the radius meets the outline; false where it does not.
    bool LowestHeightAt(double radius, double* height) const;
    bool HighestHeightAt(double radius, double* height) const;
    // The largest radius the outline reaches, and the radius of its last
    // vertex (where the shank goes on).
    double WidestRadius() const;
    double TopRadius() const { return m_outline.empty() ? 0.0 : m_outline.back().x; }
    double TopHeight() const { return m_outline.empty() ? 0.0 : m_outline.back().y; }

private:
    template <class Take> void HeightsAt(double radius, Take take) const;

    std::vector<Vertex> m_outline;
};
