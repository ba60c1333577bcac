// Exploding texts into filled regions, one per glyph contour with its holes:
// a line of text is first laid along a straight baseline as a text on a
// path, whose laid-out glyphs are then outlined, sized and placed.
#include "core/Transform2D.h"
#include "drawing/annotation/GlyphOutlines.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DashPath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The baseline ends in text widths from the insertion point, and the path
// text's alignment, by the line's alignment code.
void BaselineOf(int code, double& from, double& to, int& mode)
{
    from = 0.0;
    to = 1.0;
    mode = code;
    switch (code) {
    case 0:
    case 1:
        break;
    case 2:
        mode = 3;
        break;
    case 3:
    case 4:
    case 8:
    case 11:
    case 14:
        from = -1.0;
        if (code == 3)
            mode = 3;
        break;
    case 5:
    case 9:
    case 12:
    case 15:
        from = -1.0;
        to = 0.0;
        if (code == 5)
            mode = 3;
        break;
    default:
        break;
    }
}

GlyphFont FontOf(const CTextStyle& style)
{
    return GlyphFont{style.face, 1000.0, style.styleByte};
}

// The outline of one character as closed polylines; false when the font has
// no glyph for it.
bool Outline(uint32_t code, const GlyphFont& font, CDDKCurves& out)
{
    CGlyph glyph;
    if (!glyph.Load(code, &font))
        return false;
    glyph.ToCurves(&out, 0, 0);
    return out.GetCount() > 0;
}

double OutlineHeight(uint32_t code, const GlyphFont& font)
{
    CDDKCurves curves;
    if (!Outline(code, font, curves))
        return 0.0;
    const CDoubleRect r = curves.GetExtents(false);
    return std::fabs(r.top - r.bottom);
}

} // namespace

bool CTextData::ExplodeToCurves(CElement& element, CDDKCurves* out)
{
    if (!out)
        return false;
    if (element.GetKind() == ELEM_TEXT) {
        double from, to;
        int mode;
        BaselineOf(alignment, from, to, mode);
        const double cx = std::cos(angle) * width, cy = std::sin(angle) * width;
        CElement baseline;
        baseline.MakeSegment(CPointListPoint(insertion.x + from * cx, insertion.y + from * cy, 1),
                             CPointListPoint(insertion.x + to * cx, insertion.y + to * cy, 1), ELEM_LINE);
        const CTextStyle copy = *style;
        CElement onPath;
        onPath.MakeTextFrom(CPathTextDescriptor{text, double(copy.height), mode, &copy, &baseline});
        onPath.SetColor(element.GetColor());
        onPath.SetLayer(element.GetLayer());
        CTextData* data = onPath.GetTextData();
        return data && data->ExplodeToCurves(onPath, out);
    }

    if (!glyphPath)
        element.DrawKind14Text(nullptr); // lays the glyphs out
    if (!glyphPath)
        return false;
    const CTextStyle& held = *style;
    const GlyphFont font = FontOf(held);
    // Font units to drawing units: the outline of "p" is the text height.
    const double lower = OutlineHeight('p', font);
    if (!(lower > 0.0))
        return false;
    const double s = double(held.height) / lower;
    // The layout has placed each glyph's left baseline end, the vertical
    // alignment included; mirrors and slant act about the glyph's middle
    // and its baseline.
    const double dy = 0.0;
    const int16_t color = element.GetColor();

    for (const CDashPiece& piece : glyphPath->pieces) {
        if (piece.type < CDashPiece::FirstChar || piece.type == CDashPiece::None)
            continue;
        CDDKCurves contours;
        if (!Outline(piece.type, font, contours))
            continue;
        const double dx = s * contours.GetExtents(false).right / 2;
        // Outer contours run counter-clockwise, holes clockwise; the
        // smallest outer contour first takes the holes inside it.
        std::vector<std::pair<double, CElement*>> outer, holes;
        for (int i = 0; i < contours.GetCount(); ++i) {
            CElement* c = contours.GetAt(i);
            const double area = CurveSignedArea(c, c->GetCurve(1), false);
            (area < 0 ? holes : outer).push_back({std::fabs(area), c});
        }
        std::sort(outer.begin(), outer.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::sort(holes.begin(), holes.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [area, contour] : outer) {
            CElement* region = out->AddNew();
            if (!region->MakeRegion(contour, true, false, nullptr)) {
                out->RemoveLast();
                continue;
            }
            for (auto& hole : holes)
                if (hole.second && region->AddRegionBoundary(hole.second, true, false, nullptr))
                    hole.second = nullptr;
            region->SetColor(color);
            region->SetRegionFillColor(uint16_t(color));
            region->SetLayer(element.GetLayer());
            region->Scale(CPointListPoint(0, 0), s);
            if (std::fabs(held.widthFactor - 1.0f) > 1e-7)
                region->ScaleXY(CPointListPoint(0, 0), held.widthFactor, 1.0, nullptr, nullptr, -1);
            if (held.backwards || held.upsideDown || std::fabs(held.slant) > 1e-7) {
                CTransform2D t;
                if (held.backwards)
                    t.MirrorAbout(CPointListPoint(dx, 0), CPointListPoint(dx, 1));
                if (held.upsideDown)
                    t.MirrorAbout(CPointListPoint(0, dy), CPointListPoint(1, dy));
                if (std::fabs(held.slant) > 1e-7)
                    t.Oblique(dy, held.upsideDown ? held.slant : -held.slant);
                region->Transform(t, nullptr, nullptr, -1);
            }
            if (std::fabs(piece.value5) > 1e-7)
                region->Rotate(CPointListPoint(0, 0), piece.value5);
            region->Move(piece.value1 + glyphPath->originX, piece.value2 + glyphPath->originY);
        }
    }
    return true;
}
