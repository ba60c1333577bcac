#include "cam/post/guard/CutterBody.h"

#include "cam/records/Tool.h"
#include "cam/records/ToolSection.h"
#include "drawing/cam/CamUnits.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Samples across the radius: enough for a table step of a quarter of the
// slack, so that a shaped tool still stands in its own groove.
constexpr double kFewestSamples = 64, kMostSamples = 1 << 16;
constexpr double kNone = std::numeric_limits<double>::infinity();

} // namespace

CCutterBody CCutterBody::Flat(double radius)
{
    CCutterBody body;
    body.m_radius = radius > 0 ? radius : 0.0;
    return body;
}

CCutterBody CCutterBody::Of(const CTool& tool, bool inches, double slack)
{
    const double scale = inches ? 1 / 25.4 : 1.0;
    CDDKCurves outline;
    tool.BuildProfile(outline);
    const CToolSection section =
        outline.GetCount() ? CToolSection::FromCurve(outline.GetAt(0)->GetCurve(1)) : CToolSection();
    const double radius = std::max(tool.m_dDiameter / 2, section.WidestRadius());
    if (section.IsEmpty() || !(radius > 0))
        return Flat(scale * tool.m_dDiameter / 2);

    CCutterBody body;
    body.m_radius = scale * radius;
    const int samples = int(std::clamp(std::ceil(4 * body.m_radius / slack), kFewestSamples, kMostSamples));
    body.m_step = body.m_radius / samples;
    // Sampled a hair inside each radius: on a cylinder's side the vertical
    // at the radius itself runs along the outline.
    const double inset = 1e-6 * radius;
    std::vector<double> surface(samples + 1), taken(samples + 1);
    bool flat = true;
    for (int i = 0; i <= samples; ++i) {
        const double d = std::max(0.0, std::min(radius * i / samples, radius - inset));
        double low = 0, high = 0;
        surface[size_t(i)] = section.LowestHeightAt(d, &low) ? scale * low : 0.0;
        // Where the shank above the outline is narrower, the tool takes
        // nothing above it for sure.
        taken[size_t(i)] =
            section.HighestHeightAt(d, &high) && section.TopRadius() >= d ? scale * high : kNone;
        flat = flat && surface[size_t(i)] <= 1e-9 * body.m_radius && taken[size_t(i)] <= 1e-9 * body.m_radius;
    }
    if (flat)
        return body;
    // Each sample stands for the cell up to the next: the surface takes the
    // lowest of what lies further out, what is taken the highest of what
    // lies further in.
    for (int i = samples - 1; i >= 0; --i)
        surface[size_t(i)] = std::min(surface[size_t(i)], surface[size_t(i) + 1]);
    for (int i = 1; i <= samples; ++i)
        taken[size_t(i)] = std::max(taken[size_t(i)], taken[size_t(i) - 1]);
    body.m_surface = std::move(surface);
    body.m_taken = std::move(taken);
    return body;
}
