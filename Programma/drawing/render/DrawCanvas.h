#pragma once

#include "core/ColorRefQt.h"
#include "core/DoubleRect.h"
#include "core/ViewTransform.h"
#include "drawing/render/CanvasPainter.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPointF>
#include <QTransform>

#include <memory>

class CColorTable;
class CDDKCurves;
class CElement;
class CHatchStyle;
class CHatchStyleLibrary;
class CLayer;
class CLayerTable;
class CLineType;
class CLineTypeTable;
class CLineweightTable;
class CPixelLines;
class CSymbol;
class CSymbolLibrary;
class CTextStyle;
class CTransform2D;
class QPainter;
class QPolygonF;

// Pen styles the drawing code asks for.
enum : int {
    PS_SOLID = 0,
    PS_DOT = 2,
};

// Everything a drawing call needs besides the element: the painter and its
// mapping, the tables attributes resolve against, the view's display options
// and the pen and brushes the canvas selects. Pens are replaced only when
// style, width or colour change, since every element sets one.
class CDrawCanvas
{
public:
    CDrawCanvas();
    virtual ~CDrawCanvas();
    CDrawCanvas(const CDrawCanvas&) = delete;
    CDrawCanvas& operator=(const CDrawCanvas&) = delete;

    // False when drawing has already begun.
    bool BeginDraw();
    // Restores the painter's state saved by BeginDraw.
    bool EndDraw();

    const CSymbol* GetSymbol(const std::string& name) const;
    CLineType* GetLineType(short index);
    CHatchStyle* GetHatchStyle(short index);

    COLORREF ResolveColor(const CElement& element);
    int ResolveLineWeight(const CElement& element);
    int LineWeightToPixels(short weight) const;
    double ScaleToDrawing(double value) const { return value / unitFactor * unitScale; }
    short ResolveLineTypeIndex(const CElement& element) const;
    CLineType* ResolveLineType(const CElement& element) { return GetLineType(ResolveLineTypeIndex(element)); }
    void SetElementPen(const CElement& element);
    void SetPen(int style, int width, COLORREF color);
    void SelectBrush(COLORREF color);
    void SelectBrush2(COLORREF color);
    void UpdateContrastColors();
    // False, changing nothing, when the height maps beyond 10000 pixels.
    bool SelectFont(const CTextStyle* style);
    void SetFontUnderline(bool underline);
    // World transforms for a text or picture placed at (x, y), angles
    // counter-clockwise in the drawing's y-up sense.
    void SetTextTransform(double x, double y, double angle);
    void SetImageTransform(double x, double y, const CTransform2D& transform);
    void ApplyWorldTransform();

    // False when a visible rectangle is set and the bounds miss it.
    bool IsVisible(const CDoubleRect& bounds) const
    {
        return !visibleRect || visibleRect->Intersects(bounds);
    }
    bool IsPaper() const { return paperOutput != 0 || paperOutput2 != 0; }
    const CColorTable* Palette() const;

    // Device-space drawing with a current position, as the dash pieces
    // draw: a width-0 pen is one cosmetic pixel wide.
    void MoveTo(QPointF p) { position = p; }
    void LineTo(QPointF p);
    void SetPixel(QPointF p, COLORREF color);
    // As the painter's drawPolyline and drawPoint, written straight to the
    // image's pixels where the painter's state allows (directPixels).
    void Polyline(const QPolygonF& points);
    void Polyline(const QPointF* points, int count);
    void Point(QPointF p);
    QPointF ToDevice(double x, double y) const
    {
        if (!view)
            return {x, y};
        return {double(view->ToDeviceX(x)), double(view->ToDeviceY(y))};
    }
    double LengthToPixels(double length) const;

    CCanvasPainter dc;
    const CViewTransform* view = nullptr;
    const CDoubleRect* visibleRect = nullptr;
    int drawInfiniteLines = 1;
    COLORREF background = 0xFFFFFF;
    COLORREF contrastColor = 0;
    COLORREF foreground = 0;
    int darkBackground = 0;
    int forceDotted = 0;
    int forcedColor = -1;
    int forcedWidth = -1;
    short forcedLineType = -1;
    double lineTypeScale = 1.0;
    double unitFactor = 1.0;
    double unitScale = 1.0;
    int paperOutput = 0;
    int paperOutput2 = 0;
    int drawing = 0;
    int penStyle = -1;
    int penWidth = -1;
    COLORREF penColor = CLR_NONE;
    COLORREF highlightColor = RGB(255, 0, 0);
    COLORREF brushColor = CLR_NONE;
    COLORREF brush2Color = CLR_NONE;
    int drawFills = 1;
    // The print area drawn after the list, over everything else; while the
    // list draws, hidden print areas settle which one is active.
    int drawPrintArea = 0;
    int drawPrintPages = 1;
    int reselectPrintArea = 0;
    int32_t printAreaId = 0;
    // Joined to the drawing's extents when a print area follows them.
    CDoubleRect layoutRect;
    int drawTexts = 1;
    const CSymbolLibrary* symbols = nullptr;
    CLineTypeTable* lineTypes = nullptr;
    CHatchStyleLibrary* hatchStyles = nullptr;
    CColorTable* colorTable = nullptr;
    const CLineweightTable* lineWeights = nullptr;
    CLayerTable* layers = nullptr;
    CLineType* currentLineType = nullptr;
    int currentColorIndex = 0;
    CHatchStyle* currentHatchStyle = nullptr;
    int layerColorOverride = 0;
    COLORREF overrideColor = 0;
    const CTextStyle* textStyle = nullptr;
    // The DXF export writes regions, line type pieces, texts on a path,
    // dimensions and leaders each as a block of its own and inserts it.
    int dxfGrouping = 1;
    short blockColor = 7;
    short blockLineType = -3;
    short blockWeight = 0;
    int insideBlock = 0;
    const CLayer* blockLayer = nullptr;
    int drawHiddenLayers = 0;
    short xrefDepth = 0;
    int rotated = 0;
    double rotationAngle = 0.0;
    double rotationDx = 0.0;
    double rotationDy = 0.0;
    const QRect* clipRect = nullptr;
    int minTextHeight = 3;
    int drawPoints = 1;
    int showDirection = 0;
    int showGrips = 0;
    COLORREF textGripColor = 0x00FF00;
    // Set by the views while they draw rubber bands: fills show as a grid.
    int rubberBand = 0;
    // Aliased one-pixel lines may be written straight into the painter's
    // image when its state allows; off, every line goes through the painter.
    bool directPixels = true;

    // List drawing, selection display and markers of the element drawing.
    CDDKCurves* snapList = nullptr;
    int snapListArg = 0;
    int blockContent = 0;
    int demoteSelection = 0;
    int gripOption = 0;
    int showAttachedPoints = 0;
    // The toolpath geometry (1) and the plunge points (2) of CAM attachments.
    int showAttachments = 1;
    int showAttachments2 = 1;
    int showPolylineVertices = 0;
    int showPolylineArrows = 0;
    int showRegionVertices = 0;
    int showPointMarkers = 0;
    int showPolylineLabels = 0;
    int showRegionEnds = 0;
    int showRegionArrows = 0;

    // The painter's current pen, held by the pen cache rather than copied
    // at every change of colour.
    const QPen& Pen() const { return *currentPen; }
    // The current position of LineTo.
    QPointF position;
    QFont font;
    bool hasFont = false;
    // Fonts come in whole pixels: the text transform scales the font chosen
    // by this to the text's own size, so that a line is as long as its box
    // at every zoom.
    double fontScale = 1.0;

    // While held, the painter's clip, hints, opacity and transform are taken
    // as checked when the hold began: for a run of lines, arcs and pens that
    // leaves them alone. Release before anything that may change them.
    void HoldPixelState();
    void ReleasePixelState() { stateHeld = false; }

private:
    void ApplyPen(int style, int width, COLORREF color);
    // The image's pixels when the next line may be written to them directly.
    CPixelLines* DirectLines();
    CPixelLines* DirectPixelState();
    std::unique_ptr<CPixelLines> pixelLines;
    // The last check of the painter's state, for a drawing loop.
    const QPainter* checkedPainter = nullptr;
    unsigned checkedUses = 0;
    CPixelLines* checkedState = nullptr;
    bool stateHeld = false;
    CPixelLines* heldState = nullptr;
    // The pens made so far, by style, width and colour: drawings cycle
    // through a few, and a pen made once is set again as it is.
    struct PenCache;
    std::unique_ptr<PenCache> pens;
    QPen defaultPen;
    const QPen* currentPen = &defaultPen;
    // Rotation, view offset and device position of a placed text or picture.
    QTransform Placement(double x, double y, double angle) const;
    bool savedState = false;
    // The painter's own mapping when drawing began (a preview's page
    // scale): the canvas's transforms apply on top of it.
    QTransform baseTransform;
};
