#pragma once

#include "drawing/annotation/ArcLikeDimension.h"

// Kind 20: the angle between two lines (mode 2) or at a vertex between two
// points (modes 0 and 1), shown as a dimension arc about the vertex.
class CAngularDimData : public CArcLikeDimData
{
public:
    CAngularDimData() = default;
    CAngularDimData(const CAngularDimData&) = default;

    int Kind() const override { return 20; }
    std::unique_ptr<CElementPayload> Clone() const override;
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    bool HasLinearValue() const override { return false; }
    void RecomputeValue() override { measured = endAngle - startAngle; }
    double ArcRadius() const override { return radius; }
    double ArcStartAngle() const override { return startAngle; }
    double ArcEndAngle() const override { return endAngle; }
    DimPoint Origin1() const override { return ExtensionOrigin(1); }
    DimPoint Origin2() const override { return ExtensionOrigin(2); }
    void BuildExtensionLines(CElement& element, CDrawCanvas* canvas) override;

    // exchangeSides: measure the rest of the full turn in the two-line form.
    void Place(CElement& element, const DimPoint& location, bool exchangeSides);
    bool MapDefinition(CElement& element, const CTransform2D& t, bool place) override;
    // Definition points and the text handle, and their drags
    // (AnnotationGrips.cpp).
    void GetGrips(CElement& element, CPointList& grips) override;
    void BuildSecondaryGrips(CElement& element, CDrawCanvas* canvas, CPointList& grips) override;
    void MoveGrip(CElement& element, const CGripDrag& drag, int index) override;
    void MoveGrip2(CElement& element, const CGripDrag& drag, int index) override;
    void SwapLines();
    void ReverseLine(int line);
    DimPoint ExtensionOrigin(int line) const;
    // The outline of picking and boxes: extension line 1, the arc, line 2.
    void UpdateOutline(CElement& element);

    DimPoint line1Start;
    DimPoint line1End;
    DimPoint line2Start;
    DimPoint line2End;
    int16_t mode = 0; // 0 and 1 vertex form, 2 two lines
    int32_t reservedA[2] = {0, 0};
    int32_t reservedB[2] = {0, 0};
    uint8_t linesSwapped = 0;
    uint8_t line1Reversed = 0;
    uint8_t line2Reversed = 0;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
};
