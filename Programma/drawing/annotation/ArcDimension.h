/*
 * Declares the arc-length dimension, which answers the shared arc layout's virtual calls for
 * radius, angles, origins and extension lines from its own few fields.
 */
#pragma once

#include "drawing/annotation/ArcLikeDimension.h"

// Kind 18: the length of a circular arc, shown along a concentric
// dimension arc with radial extension lines and an arc-length symbol.
class CArcDimData : public CArcLikeDimData
{
public:
    CArcDimData() = default;
    CArcDimData(const CArcDimData&) = default;

    int Kind() const override { return 18; }
    std::unique_ptr<CElementPayload> Clone() const override;
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    // Angles are in radians, so sweep times radius is the length: 1.0 to 1.5 at radius 100 gives
    // 50. The dimension arc's radius plays no part, so moving that arc leaves the value alone.
    void RecomputeValue() override { measured = (endAngle - startAngle) * measuredRadius; }
    void SetKindTexts() override;
    double ArcRadius() const override { return dimensionRadius; }
    double ArcStartAngle() const override { return startAngle; }
    double ArcEndAngle() const override { return endAngle; }
    DimPoint Origin1() const override { return Polar(centre, measuredRadius, startAngle); }
    DimPoint Origin2() const override { return Polar(centre, measuredRadius, endAngle); }
    void BuildExtensionLines(CElement& element, CDrawCanvas* canvas) override;

    void Place(CElement& element, const DimPoint& location);
    bool MapDefinition(CElement& element, const CTransform2D& t, bool place) override;
    // Definition points and the text handle, and their drags
    // (AnnotationGrips.cpp).
    void GetGrips(CElement& element, CPointList& grips) override;
    void BuildSecondaryGrips(CElement& element, CDrawCanvas* canvas, CPointList& grips) override;
    void MoveGrip(CElement& element, const CGripDrag& drag, int index) override;
    void MoveGrip2(CElement& element, const CGripDrag& drag, int index) override;

    double measuredRadius = 0.0;
    double startAngle = 0.0;
    // The sweep is a plain difference, so an arc across the zero direction needs an end above a
    // full turn: 6.0 to 0.5 would count as -5.5.
    double endAngle = 0.0;
    // Carried through Write and Read as they are, but zeroed by Place.
    int32_t reserved[2] = {0, 0};
    double dimensionRadius = 0.0;
};
