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
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/HatchStyle.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/Symbol.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Lines beyond this many per family are not laid: a spacing tiny against
// the region would otherwise run for hours.
constexpr int kMaxFamilyLines = 200000;
// Probes made for one hatch line before it is given up because its crossings stay odd.
constexpr int kMaxOddTries = 20;
// Limits the whole list of places built by one call, not the copies on a single line.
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

// Factor from pattern units to drawing units. The quotient unitScale / unitFactor turns paper
// lengths into drawing lengths: with unitFactor 1000, unitScale 100 and the other factors 1, a
// spacing of 5 becomes 0.5. The region must have region data, which is not checked here; the
// callers test it first.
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
    // Keeps neighbouring lines at least 0.1 apart while preserving the side they advance to: a
    // scaled 0.03 becomes 0.1, and a negative spacing becomes -0.1. The loops over k and the
    // division in HatchGridOrigin rely on the spacing not being zero.
    if (std::fabs(fr.spacing) < 0.1)
        fr.spacing = std::signbit(family.spacing) ? -0.1 : 0.1;
    fr.ox = fr.f * family.originX;
    fr.oy = fr.f * family.originY;
    fr.period = period;
    if (std::fabs(originAngle) > 1e-7) {
        const double c = std::cos(originAngle), s = std::sin(originAngle);
        // The new x is held back until y is computed, because y still needs the unturned ox.
        const double x = fr.ox * c - fr.oy * s;
        fr.oy = fr.ox * s + fr.oy * c;
        fr.ox = x;
    }
    // The line direction includes the region's own hatch angle in both uses of the frame;
    // originAngle decides only how far the pattern's origin is turned.
    const double a = data->hatchAngle + style.angle + family.angle;
    fr.ux = std::cos(a);
    fr.uy = std::sin(a);
    // The normal is the direction turned by 90 degrees counterclockwise, so a positive spacing
    // advances to the left of u.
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
    // d0 and d1 are signed distances of an edge's ends from the line. The loop does not join the
    // last point to the first, so the even count holds for rings that end on their starting point.
    const double nx = -uy, ny = ux;
    for (const std::vector<GkPoint>& ring : rings) {
        if (ring.size() < 2)
            continue;
        double d0 = (ring[0].x - px) * nx + (ring[0].y - py) * ny;
        for (size_t i = 1; i < ring.size(); ++i) {
            const double d1 = (ring[i].x - px) * nx + (ring[i].y - py) * ny;
            // A distance of exactly 0 counts as not positive. Distances -1, 0, 1 give one
            // crossing, 1, 0, 1 give two at the same point and -1, 0, -1 give none. An edge lying
            // on the line adds nothing itself.
            if ((d0 > 0) != (d1 > 0)) {
                const GkPoint& a = ring[i - 1];
                const GkPoint& b = ring[i];
                // The signs differ here, so the divisor cannot be zero. Distances 3 and -1 put the
                // crossing at t = 0.75 of the edge.
                const double t = d0 / (d0 - d1);
                const double x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
                out.push_back((x - px) * ux + (y - py) * uy);
            }
            d0 = d1;
        }
    }
    std::sort(out.begin(), out.end());
}

// The larger side of a symbol's extents (1 for an empty symbol).
double SymbolSize(const CSymbol* symbol)
{
    // The fallback of 1 also covers content whose extents are below 1e-9, so the margin derived
    // from this size does not vanish.
    if (!symbol || !symbol->GetContent())
        return 1.0;
    const CDoubleRect e = symbol->GetContent()->GetExtents(false);
    const double size = std::max(std::fabs(e.Width()), std::fabs(e.Height()));
    return size > 1e-9 ? size : 1.0;
}

// Work area and range of symbol copies: the region's box grown by twice the
// symbol's world size on every side, and 0.8 of its larger side.
void SymbolWorkArea(CElement& region, double worldSize, CDoubleRect& work, double& range)
{
    // The margin keeps copies whose insertion point lies outside the box but whose strokes reach
    // into it. A box of 100 by 40 with a symbol of size 5 grows to 120 by 60, which gives a range
    // of 96.
    region.GetBoundingRect(work);
    work.Inflate(2 * worldSize, 2 * worldSize);
    range = 0.8 * std::max(std::fabs(work.Width()), std::fabs(work.Height()));
}

// Drawing coordinates have y pointing up, so bottom is the smaller y.
bool Inside(const CDoubleRect& r, double x, double y)
{
    return x >= r.left && x <= r.right && y >= r.bottom && y <= r.top;
}

// Copies along one line from (px, py) in direction u: at offset + j·period
// for j = 0, ±1, ±2 ... while |offset + j·period| stays below range.
void PlaceAlong(std::vector<HatchSymbolPlace>& places, int symbol, double px, double py, double ux, double uy,
                double offset, double period, double range, double angle, const CDoubleRect& work)
{
    // The period must not be zero; both callers see to that. Its sign does not matter, because j
    // runs to both sides.
    const double p = std::fabs(period);
    // The count is limited as a double before the cast, since a huge quotient would not fit an
    // int. It errs on the large side and the range test below makes the exact choice: range 96,
    // offset 3 and period 10 give a reach of 10, of which j = -9 to 9 are kept (-87 to 93).
    const int reach = int(std::min((range + std::fabs(offset)) / p + 1.0, double(kMaxSymbolCopies)));
    for (int j = -reach; j <= reach && places.size() < size_t(kMaxSymbolCopies); ++j) {
        const double s = offset + j * p;
        if (std::fabs(s) >= range)
            continue;
        const double x = px + s * ux, y = py + s * uy;
        if (Inside(work, x, y))
            places.push_back({symbol, x, y, angle});
    }
}

// Strokes a symbol's content scaled, turned and moved to a place, in the
// canvas's current pen.
void DrawSymbolAt(CDrawCanvas& canvas, const CSymbol& symbol, const HatchSymbolPlace& place, double scale)
{
    if (!canvas.dc || !symbol.GetContent())
        return;
    // The scale is folded into the cosine and sine, so one step both turns and sizes each point
    // about the symbol's origin before it is moved to the place.
    const double c = std::cos(place.angle) * scale, s = std::sin(place.angle) * scale;
    for (CElement* e : *symbol.GetContent()) {
        GkCurve* curve = e->GetCurve(0);
        if (!curve || e->IsErased())
            continue;
        GkCurveParam position = curve->start;
        GkPoint points[256];
        QPolygonF line;
        // The curve is flattened in runs of up to 256 points, with position carrying on where the
        // last run ended. Later runs skip their first point, which repeats the end of the previous
        // one. The limit of 64 runs ends the loop even if the flattening never reports that it is
        // done.
        for (int batch = 0; batch < 64; ++batch) {
            int32_t count = 0;
            const bool done =
                gk_curve_flatten(curve, nullptr, &position, 0.0, true, points, nullptr, 256, &count);
            for (int32_t i = line.isEmpty() ? 0 : 1; i < count; ++i)
                line << canvas.ToDevice(place.x + c * points[i].x - s * points[i].y,
                                        place.y + s * points[i].x + c * points[i].y);
            if (done || count < 2)
                break;
        }
        canvas.dc->drawPolyline(line);
    }
}

// Colour and weight of a family or row's symbols, put back by Restore.
struct SymbolPen {
    // A forced colour or width on the canvas takes precedence. Otherwise a positive colour index
    // is looked up in the table, and other values fall back to the region's own colour. The object
    // must live as long as the copies it is meant for are being drawn, since its destructor takes
    // the overrides back.
    CDrawCanvas& canvas;
    int savedWidth;
    SymbolPen(CDrawCanvas& c, CElement& region, int16_t color, int16_t weight)
        : canvas(c), savedWidth(c.forcedWidth)
    {
        if (canvas.forcedColor == -1) {
            canvas.overrideColor = color > 0 && canvas.colorTable ? canvas.colorTable->GetColor(color)
                                                                  : canvas.ResolveColor(region);
            canvas.layerColorOverride = 1;
        }
        if (canvas.forcedWidth == -1 && weight > 0)
            canvas.forcedWidth = canvas.LineWeightToPixels(weight);
        canvas.SetPen(PS_SOLID, canvas.forcedWidth == -1 ? 0 : canvas.forcedWidth,
                      canvas.forcedColor != -1 ? COLORREF(canvas.forcedColor) : canvas.overrideColor);
    }
    ~SymbolPen()
    {
        canvas.forcedWidth = savedWidth;
        canvas.layerColorOverride = 0;
    }
};

} // namespace

// The centre is expressed along and across the lines, and both parts are cut to whole steps toward
// the origin. The shift gathered over the skipped lines is then added, less its whole periods.
// With origin 0, angle 0, period 10, spacing 5, shift 2 and centre (23, 12): t = 20, v = 10, w =
// 10 * 2 / 5 = 4, and the base is (24, 10). Starting here lets the callers count lines outward
// from the middle of the region.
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
    // The caller must have created the cache; without it nothing is laid. Repeated calls append,
    // so a family is added once per cache.
    CRegionData* data = region.GetRegionData();
    if (!data || !data->hatchCache)
        return;
    CDashPath& cache = *data->hatchCache;
    cache.AddPen(family.color, family.lineweight);
    CDoubleRect box;
    region.GetBoundingRect(box);
    const double size = std::max(std::fabs(box.Width()), std::fabs(box.Height()));
    // Crossings further than this from the line's reference point are ignored.
    const double reach = 10.0 * size;
    const double f = PatternScale(region, canvas, style, family.lineType.scaleFactor);
    const FamilyFrame fr = MakeFrame(region, canvas, style, family, data->hatchAngle + style.angle,
                                     f * family.lineType.patternLength);
    const bool dashed = CDashPath::IsDashed(&family.lineType);
    // The rings are flattened much finer than for the screen, relative to the region's size,
    // because the cached lines are kept in drawing units.
    const std::vector<std::vector<GkPoint>> rings = RegionRings(region, std::max(size * 1e-5, 1e-7));
    const double g = ProgramContext().GeometricTolerance;

    std::vector<double> hits;
    // Counts the lines of both directions together, including those skipped for an odd count.
    int laid = 0;
    for (int direction : {1, -1}) {
        for (int k = direction > 0 ? 0 : -1; laid < kMaxFamilyLines; k += direction, ++laid) {
            const double t = LineOffset(fr, k);
            double px = fr.base.x + t * fr.ux + k * fr.spacing * fr.nx;
            double py = fr.base.y + t * fr.uy + k * fr.spacing * fr.ny;
            bool any = false, even = false;
            // Lines are drawn between pairs of crossings, so an odd count cannot be used. It
            // arises when crossings merge, for example at a corner the line just touches. The
            // probe point is then moved by a small slanting step, which gets it off the corner for
            // most line directions, and the rings are cut again. The move affects this line alone,
            // as the next one starts from the base again.
            for (int attempt = 0; attempt < kMaxOddTries; ++attempt) {
                LineCrossings(rings, px, py, fr.ux, fr.uy, hits);
                // Only the part within reach of P is probed.
                hits.erase(std::remove_if(hits.begin(), hits.end(),
                                          [reach](double s) { return std::fabs(s) > reach; }),
                           hits.end());
                // Equal crossings would give pieces of no length. Removing them requires the
                // ascending order LineCrossings leaves behind.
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
            // A line that met no ring in any of its probes ends this direction; one that met
            // something but stayed odd is merely skipped.
            if (!any)
                break;
            if (!even)
                continue;
            // Pairs are taken from the far end P + R·u down.
            for (size_t i = hits.size(); i >= 2; i -= 2) {
                // With crossings 1, 4, 6, 9 the pieces are 6 to 9 and then 1 to 4; the gap from 4
                // to 6 is a hole or lies outside.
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
        // Each symbol gets its own frame because its repeat distance, not the length of the dash
        // pattern, is the period along the line. The origin is turned by the style's angle alone.
        const FamilyFrame fr = MakeFrame(region, canvas, style, family, style.angle, period);
        double angle = data->hatchAngle + pattern.angle + style.angle;
        // An aligned symbol turns with its line; the others keep the same angle whatever the
        // family's direction.
        if (pattern.align)
            angle += family.angle;
        CDoubleRect work;
        double range = 0.0;
        SymbolWorkArea(region, f * SymbolSize(pattern.symbol.get()), work, range);
        // Copies closer than this would only blacken the area.
        if (std::fabs(period) < range * 1e-5)
            continue;
        const double offset = f * pattern.offset;
        for (int direction : {1, -1}) {
            for (int k = direction > 0 ? 0 : -1;
                 std::fabs(k * fr.spacing) <= range && places.size() < size_t(kMaxSymbolCopies);
                 k += direction) {
                const double t = LineOffset(fr, k);
                const double px = fr.base.x + t * fr.ux + k * fr.spacing * fr.nx;
                const double py = fr.base.y + t * fr.uy + k * fr.spacing * fr.ny;
                PlaceAlong(places, int(index), px, py, fr.ux, fr.uy, offset, period, range, angle, work);
            }
        }
    }
    return places;
}

std::vector<HatchSymbolPlace> HatchSymbolRowPlaces(CElement& region, const CDrawCanvas& canvas,
                                                   const CHatchStyle& style, const CHatchSymbol& row)
{
    std::vector<HatchSymbolPlace> places;
    const CRegionData* data = region.GetRegionData();
    if (!data)
        return places;
    // parameters: size factor, symbol angle, row angle, slant angle, column
    // step, row step, origin x, origin y.
    const double* p = row.parameters;
    // Line type scales play no part here, unlike in PatternScale. DrawRegionHatch repeats this
    // formula for the size of the copies, so the two must change together.
    const double r = data->hatchScale * style.scale / canvas.unitFactor * canvas.unitScale;
    // Steps shorter than 1 are stretched to 1 with their sign kept, so no later division meets a
    // zero. NaN passes through unchanged and is caught by the finite test below.
    auto atLeastOne = [](double v) { return std::fabs(v) < 1.0 ? (std::signbit(v) ? -1.0 : 1.0) : v; };
    const double column = atLeastOne(r * p[4]);
    const double rowStep = atLeastOne(r * p[5]);
    // Sideways shift from one row to the next: a row step of 10 at a slant of 45 degrees gives 10.
    // With a column step of 4, row 1 then starts at 10 - 4 * 2 = 2.
    const double slant = std::tan(p[3]) * rowStep;
    if (!std::isfinite(column) || !std::isfinite(rowStep) || !std::isfinite(slant))
        return places;
    const double a = data->hatchAngle + style.angle + p[2];
    const double angle = data->hatchAngle + style.angle + p[1];
    const double ux = std::cos(a), uy = std::sin(a), nx = -uy, ny = ux;
    CDoubleRect box;
    region.GetBoundingRect(box);
    const CPointListPoint centre = box.CenterPoint();
    const CPointListPoint base =
        HatchGridOrigin(column, rowStep, r * p[6], r * p[7], slant, a, centre.x, centre.y);
    CDoubleRect work;
    double range = 0.0;
    SymbolWorkArea(region, r * p[0] * SymbolSize(row.symbol.get()), work, range);
    for (int direction : {1, -1}) {
        for (int k = direction > 0 ? 0 : -1;
             std::fabs(k * rowStep) <= range && places.size() < size_t(kMaxSymbolCopies); k += direction) {
            const double ks = k * slant;
            const double along = ks - column * std::trunc(ks / column);
            const double px = base.x + along * ux + k * rowStep * nx;
            const double py = base.y + along * uy + k * rowStep * ny;
            PlaceAlong(places, 0, px, py, ux, uy, 0.0, column, range, angle, work);
        }
    }
    return places;
}

// Paints in layers: the solid background first, then the cached lines, then the symbols in the
// line types and last the symbol rows, so that later parts lie on top.
void CElement::DrawRegionHatch(CDrawCanvas& canvas)
{
    CRegionData* data = GetRegionData();
    if (!data)
        return;
    CHatchStyle* style = canvas.GetHatchStyle(data->hatchStyle);
    if (!style)
        return;
    // Plain lines are already cut at the boundary when they are laid. Solid fills, symbols and
    // line types with offsets can reach past it and need the painter's clip.
    bool clip = style->solidFill != 0 || !style->symbols.empty();
    for (const auto& family : style->lines)
        clip = clip || family->lineType.hasOffsets || !family->lineType.symbols.empty();
    if (clip && canvas.dc) {
        canvas.dc->save();
        SelectRegionClipPath(canvas);
    }
    if (style->solidFill) {
        // DrawRegionSolidFill reads its colour and transparency from the region data, so the
        // style's values are put there for the call and the region's own are put back after it.
        // Status 1 tells it that the clip is already set.
        const uint16_t color = data->fillColor;
        const uint8_t transparency = data->transparency;
        data->fillColor = uint16_t(style->fillColor);
        data->transparency = style->fillTransparency;
        DrawRegionSolidFill(canvas, 1);
        data->fillColor = color;
        data->transparency = transparency;
    }
    // The lines are laid once and reused by later draws; the pointer has to be empty for them to
    // be laid again. The cache is created before the loop because BuildHatchFamilyLines returns at
    // once without it.
    if (!data->hatchCache) {
        data->hatchCache = std::make_unique<CDashPath>();
        for (const auto& family : style->lines)
            BuildHatchFamilyLines(*this, canvas, *style, *family);
    }
    // The region's colour override covers the cached lines and is cleared right after them;
    // SymbolPen sets its own for the symbols.
    if (canvas.forcedColor == -1) {
        canvas.overrideColor = canvas.ResolveColor(*this);
        canvas.layerColorOverride = 1;
    }
    data->hatchCache->Draw(canvas, *this);
    canvas.layerColorOverride = 0;
    for (const auto& family : style->lines) {
        if (family->lineType.symbols.empty())
            continue;
        const double f = PatternScale(*this, canvas, *style, family->lineType.scaleFactor);
        SymbolPen pen(canvas, *this, family->color, family->lineweight);
        for (const HatchSymbolPlace& place : HatchFamilySymbolPlaces(*this, canvas, *style, *family))
            if (const CSymbol* symbol = family->lineType.symbols[size_t(place.symbol)]->symbol.get())
                DrawSymbolAt(canvas, *symbol, place, f);
    }
    for (const auto& row : style->symbols) {
        if (!row->symbol)
            continue;
        const double scale =
            data->hatchScale * style->scale / canvas.unitFactor * canvas.unitScale * row->parameters[0];
        SymbolPen pen(canvas, *this, row->color, row->lineweight);
        for (const HatchSymbolPlace& place : HatchSymbolRowPlaces(*this, canvas, *style, *row))
            DrawSymbolAt(canvas, *row->symbol, place, scale);
    }
    if (clip && canvas.dc) {
        // The painter gets back the pen it had before save(), so the canvas's record of the
        // current pen is cleared to match.
        canvas.dc->restore();
        canvas.penColor = CLR_NONE;
        canvas.penStyle = -1;
    }
}
