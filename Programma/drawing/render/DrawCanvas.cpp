/*
 * Keeps the state that elements are drawn with and passes it on to the painter. Colours, weights
 * and line types are resolved through element, block and layer, then become a pen that SetPen
 * changes only when it differs. BeginDraw saves the painter and takes its transform as the base
 * for every later world transform, and EndDraw restores it. Lines and pixels go through
 * CPixelLines when the painter's state and pen allow it, and otherwise through QPainter.
 */
#include "drawing/render/DrawCanvas.h"

#include "core/Transform2D.h"
#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/render/PixelLines.h"
#include "drawing/render/TextRaster.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/LineweightTable.h"
#include "drawing/styles/ProgramStyles.h"
#include "drawing/styles/SymbolLibrary.h"
#include "drawing/styles/TextStyle.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The widest line in pixels on screen; paper output is not capped.
constexpr int kScreenWeightCap = 20;

QPen MakePen(int style, int width, COLORREF color)
{
    QPen pen(ToQColor(color));
    if (width < 2) {
        // Zero and one pixel both draw one device pixel wide, as GDI does.
        pen.setWidth(0);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::SquareCap);
    } else {
        pen.setWidth(width);
        // The width is already in device pixels, and a cosmetic pen keeps the world transform from
        // scaling it again.
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    if (style == PS_DOT) {
        pen.setStyle(Qt::CustomDashLine);
        pen.setDashPattern({1.0, 1.0});
    }
    return pen;
}

// One palette shared by the canvases that have no table of their own. BeginDraw sets its contrast
// colours, so the canvas that began last decides them for all of these.
CColorTable& ProgramPalette()
{
    static CColorTable palette;
    return palette;
}

} // namespace

CDrawCanvas::CDrawCanvas()
{
    defaultPen.setCosmetic(true);
}

// Keeps up to 64 finished pens, so that going back to a recent style, width and colour builds no
// new QPen. The flag in newer marks which of a pen's two places was used last.
struct CDrawCanvas::PenCache {
    struct Entry {
        int style = -1;
        int width = -1;
        COLORREF color = CLR_NONE;
        QPen pen;
        bool Is(int s, int w, COLORREF c) const { return style == s && width == w && color == c; }
    };
    // Two places a pen may stand in, the older of the two giving way.
    std::array<Entry, 64> entries;
    std::array<bool, 64> newer{};

    // The reference points into the table, so a later call that replaces this entry changes the
    // pen behind it.
    const QPen& Get(int style, int width, COLORREF color)
    {
        const uint64_t key =
            (uint64_t(color) << 16 ^ uint64_t(width) << 4 ^ uint64_t(style)) * 0x9E3779B97F4A7C15ull;
        // The top six bits of the hash give one place and the next six the other, each from 0 to
        // 63. Both can be the same, and the pen then has just that one place.
        const size_t a = key >> 58, b = (key >> 52) & 63;
        if (entries[a].Is(style, width, color))
            return Use(a, b);
        if (entries[b].Is(style, width, color))
            return Use(b, a);
        const size_t slot = newer[a] ? b : a;
        entries[slot] = Entry{style, width, color, MakePen(style, width, color)};
        return Use(slot, slot == a ? b : a);
    }
    const QPen& Use(size_t used, size_t other)
    {
        newer[used] = true;
        newer[other] = false;
        return entries[used].pen;
    }
};

CDrawCanvas::~CDrawCanvas() = default;

const CColorTable* CDrawCanvas::Palette() const
{
    return colorTable ? colorTable : &ProgramPalette();
}

// Returns false and changes nothing while a drawing is already under way, so calls do not nest.
bool CDrawCanvas::BeginDraw()
{
    if (drawing)
        return false;
    drawing = 1;
    pixelLines.reset();
    UpdateContrastColors();
    if (!colorTable)
        colorTable = &ProgramPalette();
    layers = nullptr;
    if (dc) {
        dc->save();
        savedState = true;
        // Taken before any rotation is applied, so ApplyWorldTransform and the text and image
        // transforms can each start afresh from it.
        baseTransform = dc->worldTransform();
        dc->setBackgroundMode(Qt::TransparentMode);
        dc->setBackground(ToQColor(background));
        dc->setBrush(Qt::NoBrush);
    }
    // SetPen skips a pen equal to the remembered one. These values match no real pen, so the call
    // below surely reaches the painter.
    penStyle = -1;
    penWidth = -1;
    penColor = CLR_NONE;
    SetPen(PS_SOLID, 0, 0);
    colorTable->SetContrastColors(darkBackground != 0);
    // A forced width takes precedence in both ResolveLineWeight and SetPen, so zero here makes
    // lines draw at their thinnest.
    if (lineWeights && !lineWeights->applyToScreen)
        forcedWidth = 0;
    currentLineType = nullptr;
    currentColorIndex = 0;
    // What a by-block element gets outside a block: colour 7, line type -3, which GetLineType
    // turns into none, and weight 0.
    blockColor = 7;
    blockLineType = -3;
    blockWeight = 0;
    insideBlock = 0;
    xrefDepth = 0;
    // Clipped before the view's rotation is applied, so the rectangle is read in the base
    // transform. The restore in EndDraw takes the clip away again.
    if (dc && clipRect)
        dc->setClipRect(*clipRect, Qt::IntersectClip);
    ApplyWorldTransform();
    return true;
}

bool CDrawCanvas::EndDraw()
{
    drawing = 0;
    pixelLines.reset();
    currentLineType = nullptr;
    currentColorIndex = 0;
    if (dc && savedState)
        dc->restore();
    savedState = false;
    // The restore brought back the painter's earlier pen, brush and font, so the remembered ones
    // are cleared; otherwise a later request for the same pen or font would be skipped as already
    // set.
    penStyle = -1;
    penWidth = -1;
    penColor = CLR_NONE;
    brushColor = CLR_NONE;
    brush2Color = CLR_NONE;
    font = QFont();
    hasFont = false;
    return true;
}

void CDrawCanvas::UpdateContrastColors()
{
    const int r = GetRValue(background);
    const int g = GetGValue(background);
    const int b = GetBValue(background);
    // The three channels add up to at most 765, so the limit lies at half: grey 127 gives 381 and
    // counts as dark, grey 128 gives 384 and counts as light.
    darkBackground = (r + g + b < 383) ? 1 : 0;
    if (darkBackground) {
        contrastColor = RGB(255 - r, 255 - g, 255 - b);
        foreground = 0xFFFFFF;
    } else {
        contrastColor = background & 0xFFFFFF;
        foreground = 0;
    }
}

// The canvas's own symbols come first and hide program symbols of the same name.
const CSymbol* CDrawCanvas::GetSymbol(const std::string& name) const
{
    if (symbols)
        if (const CSymbol* symbol = symbols->FindSymbol(name))
            return symbol;
    return GetProgramStyles().symbols.FindSymbol(name);
}

// The result is also kept in currentLineType, from which ResolveLineWeight takes by-line-type
// weights. An index outside the table clears it, but -3 returns null and leaves it as it was.
CLineType* CDrawCanvas::GetLineType(short index)
{
    if (index == -3)
        return nullptr;
    currentLineType =
        (lineTypes && index >= 0 && index < int(lineTypes->size())) ? lineTypes->GetAt(index) : nullptr;
    return currentLineType;
}

CHatchStyle* CDrawCanvas::GetHatchStyle(short index)
{
    if (index < 0)
        return nullptr;
    currentHatchStyle =
        (hatchStyles && index < int(hatchStyles->size())) ? hatchStyles->GetAt(index) : nullptr;
    return currentHatchStyle;
}

COLORREF CDrawCanvas::ResolveColor(const CElement& element)
{
    int index = element.GetColor();
    if (index == -2) {
        // A by-block colour can itself be a code: -2 has nothing further to refer to and gives 7,
        // while -1 takes the colour of the block's layer.
        if (blockColor == -2)
            index = 7;
        else if (blockColor == -1)
            index = (blockLayer && insideBlock) ? blockLayer->color : 7;
        else
            index = blockColor;
    } else if (index == -1) {
        if (layerColorOverride)
            return overrideColor;
        const int layer = element.GetLayer();
        index = (layers && layer >= 0 && layer < layers->GetCount()) ? layers->GetAt(layer)->color : 7;
    }
    // Stored before the forced colour is looked at, so weights that go by colour still follow the
    // element's own index when everything is drawn in one colour.
    currentColorIndex = index;
    if (forcedColor != -1)
        return COLORREF(forcedColor);
    return colorTable ? colorTable->GetColor(index) : 0;
}

// Gives the width in pixels. For weights by colour or by line type it reads currentColorIndex and
// currentLineType, so ResolveColor and GetLineType must have run for this element first.
int CDrawCanvas::ResolveLineWeight(const CElement& element)
{
    if (forcedWidth != -1)
        return forcedWidth;
    int w = element.GetLineWeight();
    // On paper this setting replaces the element's own weight, whatever it is.
    if (IsPaper() && lineWeights && lineWeights->applyColorWhenPrinting)
        w = LINEWEIGHT_BYCOLOR;
    switch (w) {
    case LINEWEIGHT_BYCOLOR:
        w = (lineWeights && currentColorIndex >= 0 && currentColorIndex <= 255)
                ? lineWeights->GetColorLineweight(currentColorIndex)
                : 0;
        break;
    case LINEWEIGHT_BYLINETYPE:
        // Brought to hundredths, with 0.49 added so that a product just below a whole number is
        // not cut down: 0.25 gives 25.49 and then 25.
        w = currentLineType ? int(currentLineType->lineweight * 100.0 + 0.49) : 0;
        break;
    case LINEWEIGHT_DEFAULT:
        w = lineWeights ? lineWeights->defaultLineweight : 0;
        break;
    case LINEWEIGHT_BYBLOCK:
        if (blockWeight == -2)
            w = 0;
        else if (blockWeight == -1)
            w = (blockLayer && insideBlock) ? blockLayer->lineWeight : 0;
        else
            w = blockWeight;
        break;
    case LINEWEIGHT_BYLAYER: {
        const int layer = element.GetLayer();
        w = (layers && layer >= 0 && layer < layers->GetCount()) ? layers->GetAt(layer)->lineWeight : 0;
        break;
    }
    default:
        break;
    }
    // A layer or table may itself hold a code; it draws as the thinnest line.
    return LineWeightToPixels(short(std::max(w, 0)));
}

// The weight is in hundredths, so 25 is a length of 0.25 before the unit factors and the view's
// scale. A result of 30 pixels stays 30 on paper and becomes 20 on screen.
int CDrawCanvas::LineWeightToPixels(short weight) const
{
    const double length = weight * 0.01 / unitFactor * unitScale;
    int pixels = view ? view->LengthToDeviceX(length) : int(length);
    pixels = std::abs(pixels);
    if (!IsPaper() && pixels > kScreenWeightCap)
        pixels = kScreenWeightCap;
    return pixels;
}

// Code -2 refers to the block, -1 to the layer, and -3 stands for no line type, which is also the
// answer when a reference leads nowhere.
short CDrawCanvas::ResolveLineTypeIndex(const CElement& element) const
{
    if (forcedLineType != -1)
        return forcedLineType;
    const short t = element.GetLineType();
    if (t == -2) {
        if (blockLineType != -2 && blockLineType != -1)
            return blockLineType;
        if (blockLineType == -1 && blockLayer && insideBlock)
            return blockLayer->lineType;
        return -3;
    }
    if (t == -1) {
        const int layer = element.GetLayer();
        if (layers && layer >= 0 && layer < layers->GetCount())
            return layers->GetAt(layer)->lineType;
        return -3;
    }
    return t;
}

void CDrawCanvas::SetElementPen(const CElement& element)
{
    // Resolved in a statement of its own because the weight may depend on the colour index this
    // stores, and the order in which call arguments are evaluated is not fixed.
    const COLORREF color = ResolveColor(element);
    SetPen(PS_SOLID, ResolveLineWeight(element), color);
}

void CDrawCanvas::SetPen(int style, int width, COLORREF color)
{
    // Dotted drawing is tested first and so wins over a forced width.
    if (forceDotted) {
        style = PS_DOT;
        width = 0;
    } else if (forcedWidth != -1) {
        width = forcedWidth;
    }
    // Compared after the overrides, so requests that differ only in an overridden value count as
    // the same pen.
    if (style == penStyle && width == penWidth && color == penColor)
        return;
    penStyle = style;
    penWidth = width;
    penColor = color;
    ApplyPen(style, width, color);
}

// Given the pen's values rather than reading back the fields just set: a
// wide read of narrow writes still in flight waits for every store before
// it, the image's pixels among them.
void CDrawCanvas::ApplyPen(int style, int width, COLORREF color)
{
    if (!pens)
        pens = std::make_unique<PenCache>();
    currentPen = &pens->Get(style, width, color);
    dc.SetPen(*currentPen);
}

void CDrawCanvas::SelectBrush(COLORREF color)
{
    brushColor = color;
    if (dc)
        dc->setBrush(ToQColor(color));
}

void CDrawCanvas::SelectBrush2(COLORREF color)
{
    // The painter has a single brush, so whichever of the two select methods ran last is in force,
    // though each colour is remembered separately.
    brush2Color = color;
    if (dc)
        dc->setBrush(ToQColor(color));
}

void CDrawCanvas::ApplyWorldTransform()
{
    if (!dc)
        return;
    // The device's y runs down, so a counter-clockwise turn is a negative one.
    QTransform t;
    if (rotated) {
        // Qt applies the last call first: points are turned about the origin and then shifted.
        t.translate(rotationDx, rotationDy);
        t.rotateRadians(-rotationAngle);
    }
    dc->setWorldTransform(t * baseTransform, false);
}

// Returns false and leaves the font as it was when there is no style or the pixel size is not
// finite or too large.
bool CDrawCanvas::SelectFont(const CTextStyle* style)
{
    if (!style)
        return false;
    const double factor = GetProgramStyles().fontSizes.GetFactor(style->face);
    const double length = factor * style->height;
    const double pixels = view ? std::abs(length * view->scaleX) : std::abs(length);
    if (!std::isfinite(pixels) || pixels > kMaxTextPixels)
        return false;
    const int height = std::max(1, int(pixels + 0.5));
    // The font has a whole pixel height, and SetTextTransform makes up the rest: 10.4 pixels give
    // height 10 and scale 1.04. It is set before the reuse test because two sizes can share one
    // height.
    fontScale = pixels > 0.0 ? pixels / height : 1.0;
    const bool bold = style->styleByte == 1 || style->styleByte == 3;
    const bool italic = style->styleByte == 2 || style->styleByte == 3;
    if (hasFont && font.family().compare(QString::fromStdString(style->face), Qt::CaseInsensitive) == 0 &&
        font.pixelSize() == height && font.bold() == bold && font.italic() == italic)
        return true;
    font = QFont(QString::fromStdString(style->face));
    font.setPixelSize(height);
    font.setWeight(bold ? QFont::Black : QFont::Normal);
    font.setItalic(italic);
    hasFont = true;
    if (dc)
        dc->setFont(font);
    return true;
}

void CDrawCanvas::SetFontUnderline(bool underline)
{
    font.setUnderline(underline);
    if (dc)
        dc->setFont(font);
}

QTransform CDrawCanvas::Placement(double x, double y, double angle) const
{
    const QPointF p = ToDevice(x, y);
    QTransform t;
    // Turned text in an unrotated view also comes this way, so the rotation angle and shifts have
    // to be zero whenever rotated is false.
    if (rotated || std::abs(angle) > 1e-7) {
        // p is a device position before the view's rotation: turn it the way
        // the view turns so the text lands where its point is shown.
        const QPointF q = QTransform().rotateRadians(-rotationAngle).map(p);
        // Factors on the right act later: the text turns about its own origin and is then moved.
        // With a view angle of 90 degrees, p at (10, 0) lands at (0, -10) plus the view's shift.
        t.rotateRadians(-(angle + rotationAngle));
        t *= QTransform::fromTranslate(rotationDx, rotationDy);
        t *= QTransform::fromTranslate(q.x(), q.y());
    } else {
        t = QTransform::fromTranslate(p.x(), p.y());
    }
    return t;
}

void CDrawCanvas::SetTextTransform(double x, double y, double angle)
{
    if (!textStyle || !dc)
        return;
    const double sx = textStyle->backwards ? -textStyle->widthFactor : textStyle->widthFactor;
    const double sy = textStyle->upsideDown ? -1.0 : 1.0;
    // Glyphs lean right: their tops (negative device y) move towards +x.
    const double k = fontScale;
    const QTransform shape(k * sx, 0.0, -k * std::tan(textStyle->slant), k * sy, 0.0, 0.0);
    // This replaces the whole world transform, so ApplyWorldTransform has to be called once the
    // text is drawn.
    dc->setWorldTransform(shape * Placement(x, y, angle) * baseTransform, false);
}

void CDrawCanvas::SetImageTransform(double x, double y, const CTransform2D& transform)
{
    if (!dc)
        return;
    // The two mixed terms change sign because y runs up in the drawing and down on the device. The
    // transform's own translation is not used; x and y give the place.
    const QTransform shape(transform.m00, -transform.m10, -transform.m01, transform.m11, 0.0, 0.0);
    dc->setWorldTransform(shape * Placement(x, y, 0.0) * baseTransform, false);
}

double CDrawCanvas::LengthToPixels(double length) const
{
    return view ? std::abs(length * view->scaleX) : std::abs(length);
}

// Checks the painter's state once and keeps the answer, null included, until it is released.
// Meanwhile the painter's transform and clip must not change, which is why CDashPath::Draw
// releases the state around each character.
void CDrawCanvas::HoldPixelState()
{
    // Cleared first, or DirectPixelState would hand back the old answer instead of checking.
    stateHeld = false;
    heldState = DirectPixelState();
    stateHeld = true;
}

CPixelLines* CDrawCanvas::DirectPixelState()
{
    if (stateHeld)
        return heldState;
    if (!directPixels || !dc)
        return nullptr;
    // In a drawing loop, the painter's state is checked again only after
    // the painter was used: its state changes through it alone there.
    QPainter* painter = dc.Raw();
    if (dc.Deferring() && checkedPainter == painter && checkedUses == dc.Uses())
        return checkedState;
    // Bound again whenever the painter changes (a symbol drawn into an
    // image of its own swaps it) or begins anew on another device.
    if (!pixelLines)
        pixelLines = std::make_unique<CPixelLines>();
    checkedPainter = painter;
    checkedUses = dc.Uses();
    // Cleared before the checks, so a failure is remembered as null and not tried again until the
    // painter has been used.
    checkedState = nullptr;
    if (pixelLines->Painter() != painter || pixelLines->Engine() != painter->paintEngine())
        pixelLines->Attach(*painter);
    if (!pixelLines->Usable() || !pixelLines->FollowPainterState())
        return nullptr;
    checkedState = pixelLines.get();
    return checkedState;
}

// The pen is looked at on every call, even while the state is held, because pens change between
// the pieces of a path.
CPixelLines* CDrawCanvas::DirectLines()
{
    CPixelLines* lines = DirectPixelState();
    return lines && lines->FollowPen(dc.NextPen()) ? lines : nullptr;
}

void CDrawCanvas::LineTo(QPointF p)
{
    if (dc) {
        if (CPixelLines* lines = DirectLines())
            lines->Line(position, p);
        else
            dc->drawLine(position, p);
    }
    // Moves on even without a painter, so the next line starts where this one ended.
    position = p;
}

void CDrawCanvas::Polyline(const QPolygonF& points)
{
    Polyline(points.constData(), int(points.size()));
}

// Does not move the current position, unlike LineTo; a caller that goes on from the end sets it
// itself, as DrawArc does.
void CDrawCanvas::Polyline(const QPointF* points, int count)
{
    if (!dc)
        return;
    if (CPixelLines* lines = DirectLines())
        lines->Polyline(points, count);
    else
        dc->drawPolyline(points, count);
}

void CDrawCanvas::Point(QPointF p)
{
    if (!dc)
        return;
    if (CPixelLines* lines = DirectLines())
        lines->Point(p);
    else
        dc->drawPoint(p);
}

void CDrawCanvas::SetPixel(QPointF p, COLORREF color)
{
    if (dc) {
        // The colour is passed in, so only the painter's state matters here and not its pen.
        if (CPixelLines* lines = DirectPixelState()) {
            lines->FillPixel(p, ToQColor(color).rgba64().toArgb32());
        } else {
            // Saved and restored so that the painter keeps the pen that penStyle, penWidth and
            // penColor describe.
            dc->save();
            dc->setPen(Qt::NoPen);
            dc->fillRect(QRectF(p.x(), p.y(), 1, 1), ToQColor(color));
            dc->restore();
        }
    }
    position = p;
}
