#pragma once

#include "drawing/annotation/DimensionData.h"

// Kind 17: horizontal, vertical, aligned and rotated dimensions between two
// origins.
class CLinearDimData : public CDimensionData
{
public:
    CLinearDimData() = default;
    CLinearDimData(const CLinearDimData&) = default;

    int Kind() const override { return 17; }
    std::unique_ptr<CElementPayload> Clone() const override;
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    void RecomputeValue() override { measured = Distance(lineStart, lineEnd); }
    void Place(CElement& element, const DimPoint& location);
    void Regenerate(CElement& element) override;
    bool BuildPieces(CElement& element, CDrawCanvas* canvas) override;
    bool DrawDimension(CDrawCanvas& canvas, CElement& element) override;
    void GetArrows(CDimArrows& arrows) const override;
    bool MapDefinition(CElement& element, const CTransform2D& t, bool place) override;
    // Origins, dimension line ends and text position; the text handle
    // (AnnotationGrips.cpp).
    void GetGrips(CElement& element, CPointList& grips) override;
    void BuildSecondaryGrips(CElement& element, CDrawCanvas* canvas, CPointList& grips) override;
    void MoveGrip(CElement& element, const CGripDrag& drag, int index) override;
    void MoveGrip2(CElement& element, const CGripDrag& drag, int index) override;

    // What the text takes up along the dimension line; sets the inner ends
    // when the line is split around the text.
    double TextCover(const DimPoint& centre);

    DimPoint origin1;
    DimPoint origin2;
    int32_t reserved[4] = {0, 0, 0, 0};
    DimPoint lineStart;
    DimPoint lineEnd;
    DimPoint inner1;
    DimPoint inner2;
    DimPoint leaderStart;
    DimPoint leaderEnd;
    double angle = 0.0;
    int16_t type = 0; // 0 automatic, 1 horizontal, 2 vertical, 3 aligned, 4 rotated
    double obliqueAngle = 0.0;
    uint8_t obliqueFlag = 0;

    // The fit of the last regeneration.
    CDimFit fit;
};
