#pragma once

#include "core/PointListPoint.h"
#include "drawing/element/ElementPayload.h"
#include "drawing/element/ToleranceContent.h"
#include "drawing/styles/DimStyle.h"

#include <memory>

class CDDKCurves;
class CDashPath;

// The face the frame's symbols are drawn in.
inline constexpr const char* kToleranceSymbolFace = "MarlekTSB";

// Kind 22: a geometric tolerance frame in a style of its own, its cell texts
// kept as kind-13 elements and its borders as a cached dash path.
class CToleranceData : public CElementPayload
{
public:
    CToleranceData();
    ~CToleranceData() override;
    CToleranceData(const CToleranceData& other);
    CToleranceData& operator=(const CToleranceData&) = delete;

    std::unique_ptr<CElementPayload> Clone() const override;
    // Base point, angle, the frame's cells, style with its name.
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    bool Build(CElement& element) override;
    bool BuildsCurve(int16_t) const override { return true; }
    void FreeCachedGeometry() override;
    void Draw(CDrawCanvas& canvas, CElement& element) override;
    CTextStyle* GetTextStyle() override { return &style.textStyle; }
    const CTextStyle* GetTextStyle() const override { return &style.textStyle; }
    CDimStyle* GetDimStyle() override { return &style; }
    void RegenerateDimension(CElement& element) override;
    CDDKCurves* GetDimGenerated() override { return texts.get(); }
    bool ApplyTextStyle(CElement& element, const CTextStyle& textStyle) override;
    // Move, mirror, rotate and scale map the base point and the angle and
    // regenerate the frame (ToleranceFrameTransforms.cpp).
    void Move(CElement& element, double dx, double dy) override;
    bool Mirror(CElement& element, const CPointListPoint& p1, const CPointListPoint& p2) override;
    bool Rotate(CElement& element, const CPointListPoint& centre, double angle) override;
    bool ScaleXY(CElement& element, const CPointListPoint& base, double sx, double sy) override;
    bool Scale(CElement& element, const CPointListPoint& base, double factor) override;
    bool Transform(CElement& element, const CTransform2D& t) override;
    // The turning handle along the frame's angle; dragging a vertex moves the
    // frame, the handle turns it (ToleranceFrameGrips.cpp).
    void BuildSecondaryGrips(CElement& element, CDrawCanvas* canvas, CPointList& grips) override;
    void MoveGrip(CElement& element, const CGripDrag& drag, int index) override;
    void MoveGrip2(CElement& element, const CGripDrag& drag, int index) override;

    CPointListPoint basePoint{0.0, 0.0, 1};
    double angle = 0.0;
    CToleranceSpec spec;
    CDimStyle style;
    std::unique_ptr<CDDKCurves> texts;
    std::unique_ptr<CDashPath> frameLines;
};

// Widths W[4c + r] (c 0 the row's total, 1 to 6 its cells) and heights of
// the four rows of a frame.
struct ToleranceLayout {
    double widths[28] = {};
    double heights[4] = {};
};

// The frame's layout from its content, style and base point, unrotated; with
// a list the cells' texts are made into it.
void LayoutToleranceFrame(const CToleranceSpec& spec, const CDimStyle& style, const CPointListPoint& base,
                          ToleranceLayout& layout, CDDKCurves* texts);
