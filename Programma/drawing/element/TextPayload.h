#pragma once

#include "core/PointListPoint.h"
#include "drawing/element/ElementPayload.h"
#include "drawing/styles/SharedTextStyle.h"
#include "kernel/GeomKernel.h"

#include <cstdint>
#include <memory>
#include <string>

class CDashPath;
class CDoubleRect;
class CElement;
struct TextBox;
struct TextSides;

// Numbers a text block can be drawn and measured with: its places and
// width within the coordinate limit, its angle and style's numbers finite.
bool TextNumbersUsable(const CPointListPoint& insertion, const GkPoint& drawOrigin, double angle,
                       double width, const CTextStyle& style);

// Kinds 13 (a line of text) and 14 (text laid along a path).
class CTextData final : public CElementPayload
{
public:
    CTextData();
    ~CTextData() override;
    CTextData(const CTextData& other);
    CTextData& operator=(const CTextData&) = delete;

    std::unique_ptr<CElementPayload> Clone() const override;
    // Text, insertion point, draw origin, angle, width, alignment, style with name.
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    bool Build(CElement& element) override;
    // Kind 13 is boxed from its text; kind 14 runs along its stored path.
    bool BuildsCurve(int16_t kind) const override;
    double MeasuredLength() const override { return width; }
    void GrowBoundingRect(CElement& element, CDoubleRect& rect) override;
    void FreeCachedGeometry() override;
    void Draw(CDrawCanvas& canvas, CElement& element) override;
    // The box stays as it is until the text is boxed again.
    CTextStyle* GetTextStyle() override;
    const CTextStyle* GetTextStyle() const override { return &*style; }
    // Move, mirror, rotate and scale: the insertion point, angle and style
    // are mapped and the text boxed or laid out again (TextTransforms.cpp).
    void Move(CElement& element, double dx, double dy) override;
    bool Mirror(CElement& element, const CPointListPoint& p1, const CPointListPoint& p2) override;
    bool Rotate(CElement& element, const CPointListPoint& centre, double angle) override;
    bool ScaleXY(CElement& element, const CPointListPoint& base, double sx, double sy) override;
    bool Scale(CElement& element, const CPointListPoint& base, double factor) override;
    bool Transform(CElement& element, const CTransform2D& t) override;
    // Kind 13: the insertion point, and the end of the baseline when the
    // canvas shows text handles (AnnotationGrips.cpp).
    // Filled glyph regions; a line of text goes along a straight baseline
    // first (TextExplode.cpp).
    bool ExplodeToCurves(CElement& element, CDDKCurves* out) override;
    // Touched only on a glyph (AnnotationHitTest.cpp).
    bool HitTest(CElement& element, double x, double y, double tolerance, bool curveHit) override;
    // The insertion snap (AnnotationSnaps.cpp).
    bool SnapPoints(CElement& element, uint32_t type, std::vector<GkPoint>& out) override;
    void GetGrips(CElement& element, CPointList& grips) override;
    void BuildSecondaryGrips(CElement& element, CDrawCanvas* canvas, CPointList& grips) override;
    void MoveGrip(CElement& element, const CGripDrag& drag, int index) override;
    void MoveGrip2(CElement& element, const CGripDrag& drag, int index) override;

    std::string text;
    CPointListPoint insertion{0.0, 0.0, 1};
    // Kind 13: where the text is written; kind 14: (0, baseline offset).
    GkPoint drawOrigin{0.0, 0.0};
    double angle = 0.0;
    double width = 0.0;
    // Shared by texts made alike until one of them edits it.
    CSharedTextStyle style;
    // Kind 14: the laid-out glyphs, rebuilt after each invalidation.
    CDashPath* glyphPath = nullptr;
    int32_t alignment = 0;
    // The frame curve's vertices: the corners, the first again at the end.
    static constexpr int kFrameVertices = 5;

    // Kind 13: the text has a box, every corner finite, from which the
    // element makes its frame curve only when that is asked for (most texts
    // are only drawn).
    bool FrameHeld() const { return m_frame != Frame::none; }
    // The box just computed from the fields (RecalcTextBox). computable:
    // the fields and the text's advance give it again to the bit when asked
    // (a fit that changes the style may not), so its corners need not be
    // kept.
    void HoldFrame(const TextBox& box, bool computable);
    void ForgetFrame();
    void MoveFrame(double dx, double dy);
    // The corners kept as they are now, whatever the fields become.
    void KeepFrame();
    // The box's corners from the bottom left, counter-clockwise unmirrored.
    void FrameCorners(GkPoint corners[4]) const;
    // The box the kernel gives the frame curve, found without making it.
    GkBox FrameBox() const;
    // FrameBox(), unless the fields alone tell, at a fraction of its cost,
    // that it misses view (as CDoubleRect::Intersects decides): false then.
    bool FrameBoxNear(const CDoubleRect& view, GkBox& box) const;
    static GkBox FrameBoxOf(const GkPoint corners[4]);
    // The closed polyline through the corners (null when not held).
    GkCurve* NewFrameCurve() const;

private:
    void KeepCorners(const GkPoint corners[4]);
    // Computable: the unturned box from the advance kept.
    TextSides SidesFromAdvance() const;

    enum class Frame : uint8_t { none, computable, kept };
    Frame m_frame = Frame::none;
    union {
        // Computable: the text's advance as measured when it was boxed, so
        // that asking for the box (each extents pass, each paint's
        // visibility test) measures nothing.
        double m_advance;
        // Kept: corners the fields no longer give (a moved box, a fitted one).
        GkPoint* m_keptCorners;
    };
};

// What CElement::MakeText takes.
struct CTextDescriptor {
    std::string text;
    CPointListPoint insertion{0.0, 0.0, 1};
    double angle = 0.0;
    double width = 0.0;
    double height = 0.0;
    int32_t alignment = 0;
    const CTextStyle* style = nullptr;
    // Texts made alike hold one style; it wins over style.
    const CSharedTextStyle* sharedStyle = nullptr;
    // Receives the frame's box (see RecalcTextBox).
    GkBox* frameBox = nullptr;
};

// What CElement::MakeTextFrom takes: the characters go along the path element.
struct CPathTextDescriptor {
    std::string text;
    double height = 0.0;
    int32_t alignment = 0;
    const CTextStyle* style = nullptr;
    CElement* path = nullptr;
};
