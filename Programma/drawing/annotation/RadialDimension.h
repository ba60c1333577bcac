#pragma once

#include "drawing/annotation/DimensionData.h"

// Kind 21: the radius (or, with the diameter flag, the diameter) of a circle
// or arc: a leader from the circle to the text, one arrowhead on the circle
// and a centre mark.
class CRadialDimData : public CDimensionData
{
public:
    CRadialDimData() = default;
    CRadialDimData(const CRadialDimData&) = default;

    int Kind() const override { return 21; }
    std::unique_ptr<CElementPayload> Clone() const override;
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    void RecomputeValue() override { measured = diameter ? 2 * radius : radius; }
    void SetKindTexts() override;
    void Place(CElement& element, const DimPoint& placement);
    void Regenerate(CElement& element) override;
    bool MapDefinition(CElement& element, const CTransform2D& t, bool place) override;
    bool BuildPieces(CElement& element, CDrawCanvas* canvas) override;
    bool DrawDimension(CDrawCanvas& canvas, CElement& element) override;
    void GetArrows(CDimArrows& arrows) const override;
    // Definition points and the text handle, and their drags
    // (AnnotationGrips.cpp).
    void GetGrips(CElement& element, CPointList& grips) override;
    void BuildSecondaryGrips(CElement& element, CDrawCanvas* canvas, CPointList& grips) override;
    void MoveGrip(CElement& element, const CGripDrag& drag, int index) override;
    void MoveGrip2(CElement& element, const CGripDrag& drag, int index) override;
    // Also touched at the centre (AnnotationHitTest.cpp).
    bool HitTest(CElement& element, double x, double y, double tolerance, bool curveHit) override;
    // The centre snap: the circle's centre (AnnotationSnaps.cpp).
    bool SnapPoints(CElement& element, uint32_t type, std::vector<GkPoint>& out) override;

    // The leader's point on the circle and its outer end.
    DimPoint CirclePoint() const { return Polar(centre, radius, leaderAngle); }
    DimPoint OuterPoint() const { return Polar(centre, outerDistance, leaderAngle); }

    double radius = 0.0;
    double outerDistance = 0.0;
    double leaderAngle = 0.0;
    DimPoint centre;
    uint8_t diameter = 0;
    int32_t reserved[2] = {0, 0};
    DimPoint leaderStart;
    DimPoint leaderEnd;
};
