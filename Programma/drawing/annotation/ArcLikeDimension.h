#pragma once

#include "drawing/annotation/DimensionData.h"

// What the angular (kind 20) and arc (kind 18) dimensions share: a
// dimension arc about a centre between two angles, broken around the text
// or carrying tails for outside arrows, a leader to a moved text and two
// radial extension lines.
class CArcLikeDimData : public CDimensionData
{
public:
    CArcLikeDimData() = default;
    CArcLikeDimData(const CArcLikeDimData&) = default;

    // The dimension arc's radius and its two angles (end wrapped after start).
    virtual double ArcRadius() const = 0;
    virtual double ArcStartAngle() const = 0;
    virtual double ArcEndAngle() const = 0;
    // The points the dots mark and the extension lines start from.
    virtual DimPoint Origin1() const = 0;
    virtual DimPoint Origin2() const = 0;
    virtual void BuildExtensionLines(CElement& element, CDrawCanvas* canvas) = 0;

    DimPoint ArcPoint(double angle) const { return Polar(centre, ArcRadius(), angle); }
    // Below this radius there is no arc to draw: only the extension lines
    // and the text are (the arrows' room would divide by the radius).
    bool HasArc() const { return ArcRadius() >= 1e-7; }

    void Regenerate(CElement& element) override;
    bool BuildPieces(CElement& element, CDrawCanvas* canvas) override;
    bool DrawDimension(CDrawCanvas& canvas, CElement& element) override;
    void GetArrows(CDimArrows& arrows) const override;
    // Also touched at the centre (AnnotationHitTest.cpp).
    bool HitTest(CElement& element, double x, double y, double tolerance, bool curveHit) override;
    // The centre snap: the arc's centre (AnnotationSnaps.cpp).
    bool SnapPoints(CElement& element, uint32_t type, std::vector<GkPoint>& out) override;

    DimPoint centre;
    double breakStart = 0.0;
    double breakEnd = 0.0;
    DimPoint leaderStart;
    DimPoint leaderEnd;

    CDimFit fit;
};
