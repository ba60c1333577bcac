/*
 * Holds what the dimension kinds have in common between their definition points and the canvas.
 * MeasureText turns the measured value and the override into eight pieces with their sizes;
 * MakeTextBox and LayOutTextBlock read those sizes, so measuring has to come first. DecideDimFit
 * chooses what stays between the extension lines, and the resolver functions turn the style's
 * colour and line type codes into values for drawing. The text elements made here are drawn by way
 * of the owning element, which adds background and selection.
 */
#include "drawing/annotation/DimensionData.h"

#include "core/BinaryStream.h"

#include "core/LengthPrefixedString.h"
#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/LineType.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

CDimensionData::CDimensionData() : texts(std::make_unique<CDDKCurves>(nullptr)) {}

CDimensionData::~CDimensionData() = default;

// The formatted pieces and their sizes are not copied either, so a copy has zero text width and
// height until MeasureText runs on it.
CDimensionData::CDimensionData(const CDimensionData& other)
    : CElementPayload(other), style(other.style), textOverride(other.textOverride),
      textPosition(other.textPosition), textRotation(other.textRotation), rotationFixed(other.rotationFixed),
      textPlacedByUser(other.textPlacedByUser), measured(other.measured), textBlock(other.textBlock),
      texts(std::make_unique<CDDKCurves>(nullptr))
{
    // The text elements are duplicated into a list of the copy's own, so that laying out one
    // dimension leaves the other's texts alone.
    for (CElement* text : *other.texts)
        texts->AddCopy(*text, -998);
}

void CDimensionData::GetDimArrowData(CElement&, int types[2], double sizes[2], CPointListPoint positions[2],
                                     double angles[2])
{
    CDimArrows a;
    // The sizes go in as defaults and come back out: a kind whose GetArrows does not touch them
    // keeps the caller's scaled arrow size.
    a.size1 = sizes[0];
    a.size2 = sizes[1];
    GetArrows(a);
    types[0] = a.type1;
    types[1] = a.type2;
    sizes[0] = a.size1;
    sizes[1] = a.size2;
    positions[0] = a.position1;
    positions[1] = a.position2;
    angles[0] = a.angle1;
    angles[1] = a.angle2;
}

void CDimensionData::SetKindTexts()
{
    style.kindPrefix.clear();
    style.kindSuffix.clear();
}

void CDimensionData::MeasureText()
{
    // Both calls must get the same arguments, otherwise the widths would not belong to the pieces
    // that are placed.
    style.FormatPieces(textOverride, measured, HasLinearValue(), pieces);
    style.MeasureText(textOverride, measured, HasLinearValue(), widths, heights);
}

std::vector<DimPoint> CDimensionData::MakeTextBox(const DimPoint& centre, double rotation) const
{
    // A text 10 wide and 4 high with a gap of 1 gets half sizes 6 and 3, so the box measures 12 by
    // 6.
    return TextBoxPolygon(centre, TextWidth() / 2 + Gap(), TextHeight() / 2 + Gap(), rotation);
}

namespace {

// Lays out one block of four pieces (base 0 primary, 4 alternate) about its
// centre; offsets are in the unrotated block.
void LayOutBlock(std::vector<CDimTextPiece>& out, const std::string* text, const double* w, const double* h,
                 int base, double cx, double cy, int16_t justification, double mainHeight,
                 double toleranceHeight)
{
    // m is the width of the column shared by pieces 1 and 2; q is the block's height, the larger
    // of piece 0 and the two stacked.
    const double m = std::max(w[1], w[2]);
    const double q = std::max(h[0], h[1] + h[2]);
    auto add = [&](int i, double x, double y, int alignment) {
        const bool tolerance = i == 1 || i == 2;
        out.push_back(
            {base + i, text[i], DimPoint(x, y), tolerance ? toleranceHeight : mainHeight, alignment});
    };
    const bool hasMain = !text[0].empty(), hasUpper = !text[1].empty(), hasLower = !text[2].empty();
    if (hasMain && !hasUpper && !hasLower) {
        // Shifted left by half of piece 3, so that both together are centred: with widths 10 and 4
        // this piece spans -7 to 3 and piece 3 follows from 3 to 7.
        add(0, cx - w[3] / 2, cy, 4);
    } else if (!hasMain && hasUpper) {
        add(1, cx - w[3] / 2, cy + h[1] / 2, 4);
        if (hasLower)
            add(2, cx - w[3] / 2, cy - h[1] / 2, 4);
    } else {
        // Piece 0, the column and piece 3 follow each other from left to right. With widths 10, 6
        // and 4 their centres are -5, 3 and 8, which fills -10 to 10 without gaps.
        add(0, cx - (m + w[3]) / 2, cy, 4);
        const double tx = cx + (w[0] - w[3]) / 2;
        // With a lower piece present, the upper one hangs from the top of the block and the lower
        // one stands on its bottom; the justification matters just for a single upper piece.
        if (hasLower)
            add(1, tx, cy + q / 2, 8);
        else if (justification == 0)
            add(1, tx, cy - 0.4 * q, 14);
        else if (justification == 2)
            add(1, tx, cy + q / 2, 8);
        else // 1, and the values no style offers
            add(1, tx, cy, 4);
        if (hasLower)
            add(2, tx, cy - q / 2, 14);
    }
    if (!text[3].empty())
        add(3, cx + (m + w[0]) / 2, cy, 4);
}

} // namespace

void CDimensionData::LayOutTextBlock(CElement& element, const DimPoint& position, double rotation)
{
    const double* w = widths;
    const double* h = heights;
    const double p = w[0] + std::max(w[1], w[2]) + w[3];
    const double q = std::max(h[0], h[1] + h[2]);
    const double v = w[4] + std::max(w[5], w[6]) + w[7];
    const double u = std::max(h[4], h[5] + h[6]);
    const bool alternate =
        std::any_of(pieces + 4, pieces + 8, [](const std::string& s) { return !s.empty(); });
    // The two blocks are shifted so that their union stays centred on the position. Stacked with
    // heights 4 and 2, the primary moves up 1 and the alternate down 2, covering 3 to -3. Side by
    // side with widths 10 and 6, they move by -3 and 5, covering -8 to 8.
    double px = 0, py = 0, ax = 0, ay = 0;
    if (alternate) {
        if (style.alternateTextPlacement == 1) {
            py = u / 2;
            ay = -q / 2;
        } else {
            px = -v / 2;
            ax = p / 2;
        }
    }
    const double g = double(style.textHeight) * Scale();
    const double gt = g * double(style.toleranceTextScale);
    std::vector<CDimTextPiece> block;
    LayOutBlock(block, pieces, w, h, 0, px, py, style.toleranceVerticalJustification, g, gt);
    if (alternate)
        LayOutBlock(block, pieces + 4, w + 4, h + 4, 4, ax, ay, style.toleranceVerticalJustification, g, gt);
    // The layout is done unrotated about the origin, then the anchors are turned and moved to the
    // position; the text elements get the same rotation as their angle.
    const double c = std::cos(rotation), s = std::sin(rotation);
    for (CDimTextPiece& piece : block) {
        const double dx = piece.anchor.x, dy = piece.anchor.y;
        piece.anchor = DimPoint(position.x + dx * c - dy * s, position.y + dx * s + dy * c);
    }
    textBlock = std::move(block);
    // The old text elements are dropped before the new ones are made, so repeated layouts do not
    // pile up texts.
    texts->RemoveAll();
    for (const CDimTextPiece& piece : textBlock) {
        CTextDescriptor text;
        text.text = piece.text;
        text.insertion = piece.anchor;
        text.angle = rotation;
        text.height = piece.height;
        text.alignment = piece.alignment;
        text.style = &style.textStyle;
        texts->AddNew()->MakeText(text);
    }
    // Has to come last, because it colours the elements that are in the list at that moment.
    element.UpdateDimTextAttributes();
}

bool CDimensionData::ApplyTextStyle(CElement& element, const CTextStyle& textStyle)
{
    style.textStyle = textStyle;
    // New letter sizes change the room the text needs, so the placement is worked out again.
    Regenerate(element);
    return true;
}

void CDimensionData::DrawTextBoxFrame(CDrawCanvas& canvas) const
{
    if (textBox.empty() || style.textFrame != 1 || !canvas.dc)
        return;
    QPolygonF polygon;
    for (const DimPoint& p : textBox)
        polygon << canvas.ToDevice(p.x, p.y);
    // An open polyline is enough, since the text box repeats its first corner at the end.
    canvas.dc->drawPolyline(polygon);
}

void CDimensionData::DrawTexts(CDrawCanvas& canvas, CElement& element)
{
    // Goes back through the element rather than drawing the list here, so that the text background
    // and selection are applied and the painter is restored.
    element.DrawDimGenerated(canvas);
}

void CDimensionData::WriteStyle(CFile* file) const
{
    style.Write(file, true);
}

bool CDimensionData::ReadStyle(CFile* file)
{
    return style.Read(file, true);
}

CDimFit DecideDimFit(bool textPlacedByUser, int fitMode, double t, double a, double l, bool arcKind)
{
    CDimFit fit;
    if (textPlacedByUser || (arcKind && fitMode == 4)) {
        // In this case the text is never reported as outside; only the arrows may move. Straight
        // kinds still count the text's length, while arc kinds compare the arrows' room alone.
        fit.arrowsInside = !(arcKind ? a > l : t + a > l);
        return fit;
    }
    const bool tight = t + a > l;
    switch (fitMode) {
    case 0:
        if (!tight)
            break;
        // The longer of the two decides. With t = 6, a = 5 and l = 10 the arrows go out and the
        // text stays; with t = 12 and a = 4 the text goes out and the arrows stay. When a is at
        // least t the text goes out first, unless the arrows would not fit even alone.
        if (t > a) {
            if (t < l) {
                fit.arrowsInside = false;
            } else {
                fit.textInside = false;
                fit.arrowsInside = a < l;
            }
        } else if (a < l) {
            fit.textInside = false;
        } else {
            fit.arrowsInside = false;
            fit.textInside = t < l;
        }
        break;
    case 1:
        // The arrows give way first, and the text follows if it is too long by itself: t = 6, a =
        // 5, l = 10 moves the arrows, t = 11 moves both.
        fit.arrowsInside = !tight;
        fit.textInside = !(tight && t > l);
        break;
    case 2:
        // The reverse of mode 1: the text gives way first, and the arrows follow if their room
        // alone exceeds the length.
        fit.textInside = !tight;
        fit.arrowsInside = !(tight && a > l);
        break;
    case 3:
        fit.textInside = fit.arrowsInside = !tight;
        break;
    case 4:
        // Reached by the straight kinds alone, as arc kinds in this mode have returned above; the
        // text stays inside however long it is.
        fit.arrowsInside = !tight;
        break;
    default:
        break;
    }
    return fit;
}

namespace {

const CLayer* ElementLayer(const CElement& element, const CDrawCanvas* canvas)
{
    // Null covers a missing canvas or layer table as well as a layer index out of range; the
    // colour lookups then fall back to index 7.
    if (!canvas || !canvas->layers)
        return nullptr;
    const int layer = element.GetLayer();
    return layer >= 0 && layer < canvas->layers->GetCount() ? canvas->layers->GetAt(layer) : nullptr;
}

// -3 none, -2 the element's, -1 the layer's, else the style's own record.
CLineType* ResolveDimLineType(CElement& element, CDrawCanvas* canvas, int16_t mode, CLineType& own,
                              bool* none)
{
    *none = mode == -3;
    // A null line type can mean either no line or no pattern found, so the separate flag is what
    // tells a caller not to draw.
    if (mode == -3)
        return nullptr;
    if (mode == -2)
        return canvas ? canvas->ResolveLineType(element) : nullptr;
    if (mode == -1) {
        const CLayer* layer = ElementLayer(element, canvas);
        return layer && canvas ? canvas->GetLineType(layer->lineType) : nullptr;
    }
    // The address points into the style passed by the caller, so it is valid no longer than that
    // style.
    return &own;
}

} // namespace

CDimLineAttributes ResolveDimLine(CElement& element, CDrawCanvas* canvas, CDimStyle& style)
{
    CDimLineAttributes out;
    int color = style.dimLineColor;
    // The order matters: the element's colour may itself be -1 and then passes on to the layer.
    // Style -2, element -1 and layer colour 3 give 3; a value still negative after both steps
    // becomes 7.
    if (color == -2)
        color = element.GetColor();
    if (color == -1) {
        const CLayer* layer = ElementLayer(element, canvas);
        color = layer ? layer->color : 7;
    }
    out.color = color < 0 ? 7 : color;
    out.lineType = ResolveDimLineType(element, canvas, style.dimLineTypeMode, style.dimLineType, &out.none);
    return out;
}

CDimLineAttributes ResolveExtLines(CElement& element, CDrawCanvas* canvas, CDimStyle& style)
{
    CDimLineAttributes out;
    int color = style.extLineColor;
    if (color == -2)
        color = element.GetColor();
    if (color == -1) {
        const CLayer* layer = ElementLayer(element, canvas);
        color = layer ? layer->color : 7;
    }
    out.color = color < 0 ? 7 : color;
    out.lineType = ResolveDimLineType(element, canvas, style.extLine1TypeMode, style.extLine1Type, &out.none);
    out.secondLineType =
        ResolveDimLineType(element, canvas, style.extLine2TypeMode, style.extLine2Type, &out.secondNone);
    return out;
}

double DimDashScale(const CElement& element, const CDrawCanvas* canvas)
{
    // Without a canvas the element's own scale is used alone.
    return double(element.GetLineTypeScale()) * (canvas ? canvas->lineTypeScale : 1.0);
}

void MakeTextBoxPolygon(const CPointListPoint& centre, double halfWidth, double halfHeight, double angle,
                        CElement& out)
{
    const std::vector<DimPoint> box = TextBoxPolygon(centre, halfWidth, halfHeight, angle);
    // The box has five vertices, so the first one can start the polyline without a test and the
    // other four are appended.
    out.MakePolyline(box[0].x, box[0].y);
    for (size_t i = 1; i < box.size(); ++i)
        out.AppendVertexFast(box[i].x, box[i].y);
}

void SetDimensionOutline(CElement& element, const std::vector<DimPoint>& points)
{
    // The detached curve has to be freed here. The display curve goes as well, because it belongs
    // to the old outline; an empty point list adds no vertices.
    gk_curve_free(element.DetachCurve());
    element.FreeDisplayCurve();
    for (const DimPoint& p : points)
        element.AddVertex(p.x, p.y);
}

void UseStyleWeight(CDrawCanvas& canvas, int16_t weight)
{
    if (canvas.forcedWidth != -1 || weight < 0)
        return;
    // Only the width changes: the pen's colour is kept, and so is its style unless it is negative,
    // when a solid pen is used.
    canvas.SetPen(canvas.penStyle < 0 ? PS_SOLID : canvas.penStyle, canvas.LineWeightToPixels(weight),
                  canvas.penColor);
}

CDimSelectedScope::CDimSelectedScope(CDrawCanvas& canvas, const CElement& element)
    : m_canvas(canvas), m_saved(canvas.forceDotted)
{
    // The saved value was taken in the initialiser list before this change; an unselected element,
    // or any on paper, leaves the canvas setting as it is.
    if (element.IsSelected() && !canvas.IsPaper())
        canvas.forceDotted = 1;
}

void CDimSelectedScope::End()
{
    // May be called early to end the selected look. The destructor then writes the saved value
    // once more, so a change made to the setting in between does not outlast the scope.
    m_canvas.forceDotted = m_saved;
}

void DrawDefinitionPoint(CDrawCanvas& canvas, const DimPoint& p)
{
    const QPointF d = canvas.ToDevice(p.x, p.y);
    if (canvas.penWidth > 0) {
        canvas.MoveTo(d);
        canvas.LineTo(d);
    } else {
        canvas.SetPixel(d, canvas.penColor);
    }
}

COLORREF DimColor(CDrawCanvas& canvas, CElement& element, int index)
{
    // A colour forced on the canvas wins over both the index and the element's own colour.
    if (canvas.forcedColor != -1)
        return COLORREF(canvas.forcedColor);
    if (index < 0)
        return canvas.ResolveColor(element);
    return canvas.Palette()->GetColor(index);
}

void WriteDimPoint(CFile* file, const DimPoint& p)
{
    // ReadDimPoint relies on this order and on the two little-endian doubles, 16 bytes in all.
    WriteDoubleLE(file, p.x);
    WriteDoubleLE(file, p.y);
}

DimPoint ReadDimPoint(CFile* file)
{
    // x is read in a statement of its own because C++ does not fix the order in which function
    // arguments are evaluated; two reads inside one call could swap the coordinates.
    const double x = ReadDoubleLE(file);
    return DimPoint(x, ReadDoubleLE(file));
}
