// Hatch fills of regions: line families laid over the region from the
// style's origin, clipped at the outer boundary and the holes, cached.
#include "drawing/render/RegionHatch.h"

#include "core/ProgramContext.h"
#include "drawing/element/Element.h"
#include "drawing/element/RegionGeometry.h"
#include "drawing/element/RegionPayload.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DashPath.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/HatchStyle.h"
#include "drawing/styles/HatchStyleLibrary.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Lines beyond this many per family are not laid: a spacing tiny against
// the region would otherwise run for hours.
constexpr int kMaxFamilyLines = 200000;
constexpr int kMaxOddTries = 20;
constexpr int kMaxSymbolCopies = 1000000;

struct FamilyFrame {
    double f = 1.0;     // pattern scale
    double shift = 0.0; // along the line per line
    double spacing = 0.1;
    double period = 0.0; // pattern length along the line
    double ox = 0.0, oy = 0.0;
    double ux = 1.0, uy = 0.0; // line direction
    double nx = 0.0, ny = 1.0; // across the lines
    CPointListPoint base;
};

double PatternScale(CElement& region, const CDrawCanvas& canvas, const CHatchStyle& style,
                    double lineTypeScale)
{
    const CRegionData* data = region.GetRegionData();
    return double(region.GetLineTypeScale()) * lineTypeScale * data->hatchScale * canvas.lineTypeScale *
           style.scale / canvas.unitFactor * canvas.unitScale;
}

// Steps 3 to 6 of a family: its scaled values, direction and grid base.
// originAngle turns the origin (the style angle, plus the region's own
// angle for lines).
FamilyFrame MakeFrame(CElement& region, const CDrawCanvas& canvas, const CHatchStyle& style,
                      const CHatchLine& family, double originAngle, double period)
{
    const CRegionData* data = region.GetRegionData();
    FamilyFrame fr;
    fr.f = PatternScale(region, canvas, style, family.lineType.scaleFactor);
    fr.shift = fr.f * family.shift;
    fr.spacing = fr.f * family.spacing;
    if (std::fabs(fr.spacing) < 0.1)
        fr.spacing = std::signbit(family.spacing) ? -0.1 : 0.1;
    fr.ox = fr.f * family.originX;
    fr.oy = fr.f * family.originY;
    fr.period = period;
    if (std::fabs(originAngle) > 1e-7) {
        const double c = std::cos(originAngle), s = std::sin(originAngle);
        const double x = fr.ox * c - fr.oy * s;
        fr.oy = fr.ox * s + fr.oy * c;
        fr.ox = x;
    }
    const double a = data->hatchAngle + style.angle + family.angle;
    fr.ux = std::cos(a);
    fr.uy = std::sin(a);
    fr.nx = -fr.uy;
    fr.ny = fr.ux;
    CDoubleRect box;
    region.GetBoundingRect(box);
    const CPointListPoint centre = box.CenterPoint();
    fr.base = HatchGridOrigin(fr.period, fr.spacing, fr.ox, fr.oy, fr.shift, a, centre.x, centre.y);
    return fr;
}

// Along-line offset of line k's reference point: k·s reduced modulo the period.
double LineOffset(const FamilyFrame& fr, int k)
{
    const double ks = k * fr.shift;
    return std::fabs(fr.period) > 1e-9 ? ks - fr.period * std::trunc(ks / fr.period) : ks;
}

// Parameters along u (from p) where the line through p crosses the rings,
// ascending; each ring adds an even count (a vertex on the line counts on
// one side only).
void LineCrossings(const std::vector<std::vector<GkPoint>>& rings, double px, double py, double ux, double uy,
                   std::vector<double>& out)
{
    out.clear();
    const double nx = -uy, ny = ux;
    for (const std::vector<GkPoint>& ring : rings) {
        if (ring.size() < 2)
            continue;
        double d0 = (ring[0].x - px) * nx + (ring[0].y - py) * ny;
        for (size_t i = 1; i < ring.size(); ++i) {
            const double d1 = (ring[i].x - px) * nx + (ring[i].y - py) * ny;
            if ((d0 > 0) != (d1 > 0)) {
                const GkPoint& a = ring[i - 1];
                const GkPoint& b = ring[i];
                const double t = d0 / (d0 - d1);
                const double x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
                out.push_back((x - px) * ux + (y - py) * uy);
            }
            d0 = d1;
        }
    }
    std::sort(out.begin(), out.end());
}

} // namespace

CPointListPoint HatchGridOrigin(double period, double spacing, double originX, double originY, double shift,
                                double angle, double centreX, double centreY)
{
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double nx = -uy, ny = ux;
    const double dx = centreX - originX, dy = centreY - originY;
    double t = dx * ux + dy * uy;
    double v = dx * nx + dy * ny;
    if (std::fabs(period) > 1e-6)
        t = period * std::trunc(t / period);
    if (std::fabs(spacing) > 1e-6)
        v = spacing * std::trunc(v / spacing);
    if (std::fabs(shift) > 1e-7 && std::fabs(spacing) > 1e-12) {
        const double w = v * shift / spacing;
        t += std::fabs(period) > 1e-12 ? w - period * std::trunc(w / period) : w;
    }
    return CPointListPoint(originX + t * ux + v * nx, originY + t * uy + v * ny, 1);
}

void BuildHatchFamilyLines(CElement& region, CDrawCanvas& canvas, const CHatchStyle& style,
                           const CHatchLine& family)
{
    CRegionData* data = region.GetRegionData();
    if (!data || !data->hatchCache)
        return;
    CDashPath& cache = *data->hatchCache;
    cache.AddPen(family.color, family.lineweight);
    CDoubleRect box;
    region.GetBoundingRect(box);
    const double size = std::max(std::fabs(box.Width()), std::fabs(box.Height()));
    const double reach = 10.0 * size;
    const double f = PatternScale(region, canvas, style, family.lineType.scaleFactor);
    const FamilyFrame fr = MakeFrame(region, canvas, style, family, data->hatchAngle + style.angle,
                                     f * family.lineType.patternLength);
    const bool dashed = CDashPath::IsDashed(&family.lineType);
    const std::vector<std::vector<GkPoint>> rings = RegionRings(region, std::max(size * 1e-5, 1e-7));
    const double g = ProgramContext().GeometricTolerance;

    std::vector<double> hits;
    int laid = 0;
    for (int direction : {1, -1}) {
        for (int k = direction > 0 ? 0 : -1; laid < kMaxFamilyLines; k += direction, ++laid) {
            const double t = LineOffset(fr, k);
            double px = fr.base.x + t * fr.ux + k * fr.spacing * fr.nx;
            double py = fr.base.y + t * fr.uy + k * fr.spacing * fr.ny;
            bool any = false, even = false;
            for (int attempt = 0; attempt < kMaxOddTries; ++attempt) {
                LineCrossings(rings, px, py, fr.ux, fr.uy, hits);
                // Only the part within reach of P is probed.
                hits.erase(std::remove_if(hits.begin(), hits.end(),
                                          [reach](double s) { return std::fabs(s) > reach; }),
                           hits.end());
                hits.erase(std::unique(hits.begin(), hits.end(),
                                       [](double a, double b) { return std::fabs(b - a) < 1e-7; }),
                           hits.end());
                any = any || !hits.empty();
                if (hits.size() % 2 == 0) {
                    even = true;
                    break;
                }
                px += g;
                py += 0.5678 * g;
            }
            if (!any)
                break;
            if (!even)
                continue;
            // Pairs are taken from the far end P + R·u down.
            for (size_t i = hits.size(); i >= 2; i -= 2) {
                const double s1 = hits[i - 1], s2 = hits[i - 2];
                const double x1 = px + s1 * fr.ux, y1 = py + s1 * fr.uy;
                const double x2 = px + s2 * fr.ux, y2 = py + s2 * fr.uy;
                if (!dashed) {
                    cache.AddLine(x1, y1, x2, y2, -99, 0);
                } else {
                    // The phase is the distance from P, so that every piece
                    // of one line continues the same pattern.
                    cache.DashLineWithPhase(x2, y2, x1, y1, &family.lineType, f, -99, -s2);
                }
            }
        }
    }
}

std::vector<HatchSymbolPlace> HatchFamilySymbolPlaces(CElement& region, const CDrawCanvas& canvas,
                                                      const CHatchStyle& style, const CHatchLine& family)
{
    std::vector<HatchSymbolPlace> places;
    CRegionData* data = region.GetRegionData();
    if (!data)
        return places;
    CDoubleRect box;
    region.GetBoundingRect(box);
    const double f = PatternScale(region, canvas, style, family.lineType.scaleFactor);
    for (size_t index = 0; index < family.lineType.symbols.size(); ++index) {
        const CSymbolPattern& pattern = *family.lineType.symbols[index];
        const double period = f * pattern.spacing;
        // A repeat distance of 0 gives no finite row of copies.
        if (!std::isfinite(period) || std::fabs(period) < 1e-9)
            continue;
        const FamilyFrame fr = MakeFrame(region, canvas, style, family, style.angle, period);
        double angle = data->hatchAngle + pattern.angle + style.angle;
        if (pattern.align)
            angle += family.angle;
        double symbolSize = 1.0;
        if (pattern.symbol && pattern.symbol->GetContent()) {
            const CDoubleRect e = pattern.symbol->GetContent()->GetExtents(false);
            symbolSize = std::max({std::fabs(e.Width()), std::fabs(e.Height()), 1e-6});
        }
        CDoubleRect work = box;
        const double worldSize = f * symbolSize;
        work.Inflate(2 * worldSize, 2 * worldSize);
        const double range = 0.8 * std::max(std::fabs(work.Width()), std::fabs(work.Height()));
        const double offset = f * pattern.offset;
        for (int direction : {1, -1}) {
            for (int k = direction > 0 ? 0 : -1;
                 std::fabs(k * fr.spacing) <= range && places.size() < size_t(kMaxSymbolCopies);
                 k += direction) {
                const double t = LineOffset(fr, k);
                const double px = fr.base.x + t * fr.ux + k * fr.spacing * fr.nx;
                const double py = fr.base.y + t * fr.uy + k * fr.spacing * fr.ny;
                for (int j = 0; j <= kMaxFamilyLines && places.size() < size_t(kMaxSymbolCopies); ++j) {
                    bool within = false;
                    for (int sign : {1, -1}) {
                        if (j == 0 && sign < 0)
                            continue;
                        const double s = offset + sign * j * period;
                        if (std::fabs(s) >= range)
                            continue;
                        within = true;
                        const double x = px + s * fr.ux, y = py + s * fr.uy;
                        if (x >= work.left && x <= work.right && y >= work.bottom && y <= work.top)
                            places.push_back({int(index), x, y, angle});
                    }
                    if (!within && j * std::fabs(period) > std::fabs(offset) + range)
                        break;
                }
            }
        }
    }
    return places;
}

void CElement::DrawRegionHatch(CDrawCanvas& canvas)
{
    CRegionData* data = GetRegionData();
    if (!data)
        return;
    CHatchStyle* style = canvas.GetHatchStyle(data->hatchStyle);
    if (!style)
        return;
    bool clip = style->solidFill != 0 || !style->symbols.empty();
    for (const auto& family : style->lines)
        clip = clip || family->lineType.hasOffsets || !family->lineType.symbols.empty();
    if (clip && canvas.dc) {
        canvas.dc->save();
        SelectRegionClipPath(canvas);
    }
    if (style->solidFill) {
        const uint16_t color = data->fillColor;
        const uint8_t transparency = data->transparency;
        data->fillColor = uint16_t(style->fillColor);
        data->transparency = style->fillTransparency;
        DrawRegionSolidFill(canvas, 1);
        data->fillColor = color;
        data->transparency = transparency;
    }
    if (!data->hatchCache) {
        data->hatchCache = std::make_unique<CDashPath>();
        for (const auto& family : style->lines)
            BuildHatchFamilyLines(*this, canvas, *style, *family);
    }
    if (canvas.forcedColor == -1) {
        canvas.overrideColor = canvas.ResolveColor(*this);
        canvas.layerColorOverride = 1;
    }
    data->hatchCache->Draw(canvas, *this);
    canvas.layerColorOverride = 0;
    if (clip && canvas.dc) {
        canvas.dc->restore();
        canvas.penColor = CLR_NONE;
        canvas.penStyle = -1;
    }
}
