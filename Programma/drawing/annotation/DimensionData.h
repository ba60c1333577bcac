#pragma once

#include "core/ColorRef.h"
#include "drawing/annotation/DimGeometry.h"
#include "drawing/element/ElementPayload.h"
#include "drawing/render/DashPath.h"
#include "drawing/styles/DimStyle.h"

#include <memory>
#include <string>
#include <vector>

class CDDKCurves;
class CDrawCanvas;
class CElement;
class CFile;
class CLineType;

// One text element of a dimension's text block: which of the eight pieces
// it shows, its anchor, height and alignment code (4 middle centre, 8 top
// centre, 14 bottom centre); the rotation is the dimension's.
struct CDimTextPiece {
    int piece = 0;
    std::string text;
    DimPoint anchor;
    double height = 0.0;
    int alignment = 4;
};

// Where a dimension's arrowheads sit; types are -1 when an arrow is not given.
struct CDimArrows {
    int type1 = -1;
    double size1 = 0.0;
    DimPoint position1;
    double angle1 = 0.0;
    int type2 = -1;
    double size2 = 0.0;
    DimPoint position2;
    double angle2 = 0.0;
};

// The fit of text and arrows between the extension lines.
struct CDimFit {
    bool textInside = true;
    bool arrowsInside = true;
};

// What every dimension payload (kinds 17 to 21) shares: its own style, the
// text override and placement, the measured value, the text box that marks
// the pieces as built, the text elements and the two dash paths.
class CDimensionData : public CElementPayload
{
public:
    CDimensionData();
    ~CDimensionData() override;
    // Values, style and text elements; new empty dash paths and no text box,
    // so a copy builds its pieces at its first drawing.
    CDimensionData(const CDimensionData& other);
    CDimensionData& operator=(const CDimensionData&) = delete;

    // --- per kind ---
    virtual int Kind() const = 0;
    // Recomputes the measured value from the definition points.
    virtual void RecomputeValue() {}
    // Text rotation, fit, text position, breaks and leader; frees the text box.
    virtual void Regenerate(CElement& element) = 0;
    // Text box, text block and line pieces unless the text box exists.
    virtual bool BuildPieces(CElement& element, CDrawCanvas* canvas) = 0;
    virtual bool DrawDimension(CDrawCanvas& canvas, CElement& element) = 0;
    virtual void GetArrows(CDimArrows&) const {}
    // Lengths format as lengths, the angular kind's value as an angle.
    virtual bool HasLinearValue() const { return true; }
    // Sets the style's kind prefix and suffix before formatting.
    virtual void SetKindTexts();

    // --- CElementPayload ---
    void FreeCachedGeometry() override { textBox.clear(); }
    double MeasuredLength() const override { return measured; }
    void GrowBoundingRect(CElement& element, CDoubleRect& rect) override;
    void Draw(CDrawCanvas& canvas, CElement& element) override { DrawDimension(canvas, element); }
    CDimStyle* GetDimStyle() override { return &style; }
    void RegenerateDimension(CElement& element) override { Regenerate(element); }
    CDDKCurves* GetDimGenerated() override { return texts.get(); }
    CTextStyle* GetTextStyle() override { return &style.textStyle; }
    const CTextStyle* GetTextStyle() const override { return &style.textStyle; }
    bool ApplyTextStyle(CElement& element, const CTextStyle& textStyle) override;
    void GetDimArrowData(CElement&, int types[2], double sizes[2], CPointListPoint positions[2],
                         double angles[2]) override;
    // Move, mirror, rotate and scale map the definition points through one
    // affine map and regenerate (DimensionTransforms.cpp).
    void Move(CElement& element, double dx, double dy) override;
    bool Mirror(CElement& element, const CPointListPoint& p1, const CPointListPoint& p2) override;
    bool Rotate(CElement& element, const CPointListPoint& centre, double angle) override;
    bool ScaleXY(CElement& element, const CPointListPoint& base, double sx, double sy) override;
    bool Scale(CElement& element, const CPointListPoint& base, double factor) override;
    bool Transform(CElement& element, const CTransform2D& t) override;
    // The kind's own mapping of its definition points; `place` asks for the
    // dimension line to be placed again (scalings) rather than regenerated
    // (moves, mirrors, rotations). False: the kind has no such rule.
    virtual bool MapDefinition(CElement&, const CTransform2D&, bool /*place*/) { return false; }
    // Touched on the outline, inside the text frame, or on a drawn frame
    // (AnnotationHitTest.cpp).
    bool HitTest(CElement& element, double x, double y, double tolerance, bool curveHit) override;

    // --- shared steps ---
    // Formats and measures the text into widths and heights (totals at 8).
    void MeasureText();
    double TextWidth() const { return widths[8]; }
    double TextHeight() const { return heights[8]; }
    double Scale() const { return double(style.overallScale); }
    double Gap() const { return double(style.textGap) * Scale(); }
    // The box around the text at a position: half sizes w / 2 + gap, h / 2 + gap.
    std::vector<DimPoint> MakeTextBox(const DimPoint& centre, double rotation) const;
    // The eight pieces placed around the position, in textBlock and as text
    // elements in texts.
    void LayOutTextBlock(CElement& element, const DimPoint& position, double rotation);
    // Draws the text box when the style frames the text, then the texts.
    void DrawTextBoxFrame(CDrawCanvas& canvas) const;
    void DrawTexts(CDrawCanvas& canvas, CElement& element);

    // Stored common fields: text rotation, its fixed flag, placed-by-user,
    // position; read and written by each kind at its place in the record.
    void WriteStyle(CFile* file) const;
    bool ReadStyle(CFile* file);

    CDimStyle style;
    std::string textOverride;
    DimPoint textPosition;
    double textRotation = 0.0;
    uint8_t rotationFixed = 0;
    uint8_t textPlacedByUser = 0;
    double measured = 0.0;

    // Not stored: the built pieces.
    std::vector<DimPoint> textBox; // empty: pieces not built
    std::vector<CDimTextPiece> textBlock;
    std::unique_ptr<CDDKCurves> texts;
    CDashPath dimLinePieces;
    CDashPath extLinePieces;
    std::string pieces[8];
    double widths[9] = {};
    double heights[9] = {};
};

// The fit decision of the straight kinds (fit modes 0 to 4); the arc kinds
// differ in modes 4 and text placed by the user, where only the arrows'
// own room counts.
CDimFit DecideDimFit(bool textPlacedByUser, int fitMode, double textLength, double arrowRoom, double length,
                     bool arcKind);

// Colour index and line type of the dimension line and of the extension
// lines, resolved for the element on the canvas (null line type: solid or none).
struct CDimLineAttributes {
    int color = 7;
    CLineType* lineType = nullptr;
    bool none = false;
    CLineType* secondLineType = nullptr;
    bool secondNone = false;
};
CDimLineAttributes ResolveDimLine(CElement& element, CDrawCanvas* canvas, CDimStyle& style);
CDimLineAttributes ResolveExtLines(CElement& element, CDrawCanvas* canvas, CDimStyle& style);
// The dash scale of a dimension's line pieces.
double DimDashScale(const CElement& element, const CDrawCanvas* canvas);

// Makes the element the closed polyline of a text box (kind 6).
void MakeTextBoxPolygon(const CPointListPoint& centre, double halfWidth, double halfHeight, double angle,
                        CElement& out);

// Replaces the element's main curve by the polyline through the points.
// A definition point in a dimension record: x, then y.
void WriteDimPoint(CFile* file, const DimPoint& p);
DimPoint ReadDimPoint(CFile* file);

void SetDimensionOutline(CElement& element, const std::vector<DimPoint>& points);

// A pen width for a style weight, or the current one when the canvas forces
// a width or the weight is by layer or block.
void UseStyleWeight(CDrawCanvas& canvas, int16_t weight);
// Lines of a selected dimension draw in the canvas's selected (dotted)
// style while the scope lasts; not on paper.
class CDimSelectedScope
{
public:
    CDimSelectedScope(CDrawCanvas& canvas, const CElement& element);
    ~CDimSelectedScope() { End(); }
    CDimSelectedScope(const CDimSelectedScope&) = delete;
    CDimSelectedScope& operator=(const CDimSelectedScope&) = delete;
    void End();

private:
    CDrawCanvas& m_canvas;
    int m_saved;
};

// One device point: a dot, or a zero-length line when the pen is wider.
void DrawDefinitionPoint(CDrawCanvas& canvas, const DimPoint& p);
// The palette colour of a colour index (negative: the element's).
COLORREF DimColor(CDrawCanvas& canvas, CElement& element, int index);
