#pragma once

#include "core/PointList.h"
#include "drawing/element/ElementPayload.h"
#include "drawing/element/ToleranceContent.h"
#include "drawing/styles/DimStyle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDDKCurves;
class CDashPath;
struct GkCurve;

// Layout switches of a leader; the reserved fields are carried unchanged.
struct CLeaderSettings {
    int16_t reserved0 = 0;
    int16_t reserved1 = 0;
    int16_t reserved2 = 0;
    uint8_t reserved3 = 0;
    int32_t reserved4 = 3;
    // Vertical attachment 0 to 4 of text left and right of the last point.
    int16_t attachLeft = 1;
    int16_t attachRight = 1;
    uint8_t keepLeftAlignment = 0;
    uint8_t frameText = 0;
    uint8_t underlineLast = 0;

    // 19 bytes: the fields in order with one zero byte after reserved3,
    // where the stored layout aligns reserved4 to four bytes.
    void Write(CFile* file) const;
    void Read(CFile* file);
    template <class Self, class Archive> static void Fields(Self& self, Archive& ar);
    static constexpr int kRecordSize = 19;
};

// Kind 23: a line or spline through points, an arrowhead at the first and
// text lines (and optionally a tolerance frame) at the last.
class CLeaderData : public CElementPayload
{
public:
    CLeaderData();
    ~CLeaderData() override;
    CLeaderData(const CLeaderData& other);
    CLeaderData& operator=(const CLeaderData&) = delete;

    std::unique_ptr<CElementPayload> Clone() const override;
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    // The record's fields in order, walked by Write and Read (core/RecordFields.h).
    template <class Self, class Archive> static void Fields(Self& self, Archive& ar);
    bool Build(CElement& element) override;
    bool BuildsCurve(int16_t) const override { return true; }
    void FreeCachedGeometry() override;
    void GrowBoundingRect(CElement& element, CDoubleRect& rect) override;
    void Draw(CDrawCanvas& canvas, CElement& element) override;
    CDimStyle* GetDimStyle() override { return &dimStyle; }
    void RegenerateDimension(CElement& element) override;
    CDDKCurves* GetDimGenerated() override { return generated.get(); }
    CTextStyle* GetTextStyle() override { return &dimStyle.textStyle; }
    const CTextStyle* GetTextStyle() const override { return &dimStyle.textStyle; }
    bool ApplyTextStyle(CElement& element, const CTextStyle& style) override;
    // Move, mirror, rotate and scale map the points and the text angle and
    // rebuild the leader (LeaderTransforms.cpp).
    void Move(CElement& element, double dx, double dy) override;
    bool Mirror(CElement& element, const CPointListPoint& p1, const CPointListPoint& p2) override;
    bool Rotate(CElement& element, const CPointListPoint& centre, double angle) override;
    bool ScaleXY(CElement& element, const CPointListPoint& base, double sx, double sy) override;
    bool Scale(CElement& element, const CPointListPoint& base, double factor) override;
    bool Transform(CElement& element, const CTransform2D& t) override;
    // Beyond its line: inside the generated texts' and frame's extents, inside
    // the box around the text, and on that box when it is drawn
    // (AnnotationHitTest.cpp).
    bool HitTest(CElement& element, double x, double y, double tolerance, bool curveHit) override;
    // Every point; between them the midpoints of a straight leader
    // (AnnotationGrips.cpp).
    void GetGrips(CElement& element, CPointList& grips) override;
    void BuildSecondaryGrips(CElement& element, CDrawCanvas* canvas, CPointList& grips) override;
    void MoveGrip(CElement& element, const CGripDrag& drag, int index) override;
    void MoveGrip2(CElement& element, const CGripDrag& drag, int index) override;
    // One arrow, of the leader arrow type, at the first point pointing back
    // along the line (LeaderArrowData.cpp).
    void GetDimArrowData(CElement& element, int types[2], double sizes[2], CPointListPoint positions[2],
                         double angles[2]) override;
    // The arrowhead's direction at the first point, back along the line;
    // false without points or a tangent there. The drawing uses it too.
    bool ArrowAngle(CElement& element, double* angle) const;

    CPointList points;
    uint8_t isSpline = 0;
    CLeaderSettings settings;
    std::vector<std::string> textLines;
    std::unique_ptr<CToleranceSpec> tolerance;
    double textAngle = 0.0;
    CDimStyle dimStyle;
    // Derived: the box around the text, the generated texts and frame, the
    // laid-out line.
    GkCurve* frameCurve = nullptr;
    std::unique_ptr<CDDKCurves> generated;
    std::unique_ptr<CDashPath> dashPath;
};

// Draws the leader's arrowhead: tip at (x, y), pointing along angle.
void DrawLeaderArrowhead(CDrawCanvas& canvas, int kind, double size, double x, double y, double angle,
                         uint32_t fill);
