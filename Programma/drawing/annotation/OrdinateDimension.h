#pragma once

#include "drawing/annotation/DimensionData.h"

// Kind 19: a feature point's X or Y distance from a datum, with a jogged
// leader (the element's own polyline) ending at the text.
class COrdinateDimData : public CDimensionData
{
public:
    COrdinateDimData() = default;
    COrdinateDimData(const COrdinateDimData&) = default;

    int Kind() const override { return 19; }
    std::unique_ptr<CElementPayload> Clone() const override;
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    void RecomputeValue() override;
    void Place(CElement& element);
    void Regenerate(CElement& element) override;
    bool MapDefinition(CElement& element, const CTransform2D& t, bool place) override;
    // Definition points and the text handle, and their drags
    // (AnnotationGrips.cpp).
    void GetGrips(CElement& element, CPointList& grips) override;
    void BuildSecondaryGrips(CElement& element, CDrawCanvas* canvas, CPointList& grips) override;
    void MoveGrip(CElement& element, const CGripDrag& drag, int index) override;
    void MoveGrip2(CElement& element, const CGripDrag& drag, int index) override;
    bool BuildPieces(CElement& element, CDrawCanvas* canvas) override;
    bool DrawDimension(CDrawCanvas& canvas, CElement& element) override;

    // The leader direction of the last regeneration.
    double LeaderDirection() const;

    DimPoint origin;
    DimPoint feature;
    DimPoint leaderEnd;
    int32_t reserved[2] = {0, 0};
    int32_t type = 0; // 0 automatic, 1 X ordinate, 2 Y ordinate
};
