// Moving, mirroring, turning and scaling dimensions: every kind maps its
// definition points through one affine map and builds itself again from
// them, so that text, arrows and extension lines are regenerated rather than
// mapped.
#include "core/Transform2D.h"
#include "drawing/annotation/AngularDimension.h"
#include "drawing/annotation/ArcDimension.h"
#include "drawing/annotation/DimensionData.h"
#include "drawing/annotation/LinearDimension.h"
#include "drawing/annotation/OrdinateDimension.h"
#include "drawing/annotation/RadialDimension.h"
#include "drawing/element/Element.h"

#include <algorithm>
#include <cmath>

namespace {

// Scalings also scale the dimension's sizes by the map's mean factor.
bool MapDimension(CDimensionData& data, CElement& element, const CTransform2D& t, bool place)
{
    const float scale = data.style.overallScale;
    // A move has shifted the outline already; turns and mirrors take it
    // along here for the kinds whose regeneration keeps it.
    if (!place && !t.IsTranslation())
        if (GkCurve* outline = element.GetCurve(1))
            t.TransformCurve(outline);
    if (place)
        data.style.overallScale = float(scale * std::sqrt(std::fabs(t.Determinant())));
    if (data.MapDefinition(element, t, place))
        return true;
    data.style.overallScale = scale;
    return false;
}

// The two angles of an arc under the map: swapped when it mirrors, the end
// kept within a turn after the start.
void MapArcAngles(const CTransform2D& t, double& start, double& end)
{
    t.TransformAngle(&start);
    t.TransformAngle(&end);
    if (!t.KeepsOrientation())
        std::swap(start, end);
    start = WrapAngleFrom(start, 0.0);
    end = WrapAngleFrom(end, start);
}

double MeanFactor(const CTransform2D& t)
{
    return std::sqrt(std::fabs(t.Determinant()));
}

} // namespace

void CDimensionData::Move(CElement& element, double dx, double dy)
{
    CTransform2D t;
    t.Translate(dx, dy);
    MapDimension(*this, element, t, false);
}

bool CDimensionData::Mirror(CElement& element, const CPointListPoint& p1, const CPointListPoint& p2)
{
    CTransform2D t;
    t.MirrorAbout(p1, p2);
    return MapDimension(*this, element, t, false);
}

bool CDimensionData::Rotate(CElement& element, const CPointListPoint& centre, double angle)
{
    CTransform2D t;
    t.Rotate(centre, angle);
    return MapDimension(*this, element, t, false);
}

bool CDimensionData::ScaleXY(CElement& element, const CPointListPoint& base, double sx, double sy)
{
    CTransform2D t;
    t.ScaleAbout(base, sx, sy);
    return MapDimension(*this, element, t, true);
}

bool CDimensionData::Scale(CElement& element, const CPointListPoint& base, double factor)
{
    return ScaleXY(element, base, factor, factor);
}

bool CDimensionData::Transform(CElement& element, const CTransform2D& t)
{
    return MapDimension(*this, element, t, true);
}

bool CLinearDimData::MapDefinition(CElement& element, const CTransform2D& t, bool place)
{
    std::fill(std::begin(reserved), std::end(reserved), 0);
    for (DimPoint* p : {&origin1, &origin2, &lineStart, &lineEnd, &textPosition})
        t.TransformPoint(p);
    t.TransformAngle(&angle);
    if (obliqueFlag == 1)
        t.TransformAngle(&obliqueAngle);
    if (place) {
        // Placing again finds the dimension line through the text position
        // for the line's kind, and measures afresh.
        Place(element, textPosition);
        return true;
    }
    SetDimensionOutline(element, {origin1, lineStart, lineEnd, origin2});
    RecomputeValue();
    Regenerate(element);
    return true;
}

bool COrdinateDimData::MapDefinition(CElement& element, const CTransform2D& t, bool)
{
    // The datum stays: the ordinate measures from it.
    reserved[0] = reserved[1] = 0;
    t.TransformPoint(&feature);
    t.TransformPoint(&leaderEnd);
    Regenerate(element);
    return true;
}

bool CRadialDimData::MapDefinition(CElement& element, const CTransform2D& t, bool)
{
    reserved[0] = reserved[1] = 0;
    double a = leaderAngle, b = leaderAngle;
    t.TransformAngleAndLength(&a, &radius);
    t.TransformAngleAndLength(&b, &outerDistance);
    leaderAngle = a;
    t.TransformPoint(&centre);
    t.TransformPoint(&textPosition);
    const DimPoint text = textPosition;
    Place(element, OuterPoint());
    if (textPlacedByUser) {
        textPosition = text;
        Regenerate(element);
    }
    return true;
}

bool CArcDimData::MapDefinition(CElement& element, const CTransform2D& t, bool place)
{
    // A map that does not keep circles round leaves an arc length without
    // meaning: the dimension stays as it is.
    if (place && !t.KeepsAxes())
        return true;
    reserved[0] = reserved[1] = 0;
    const double f = MeanFactor(t);
    measuredRadius *= f;
    dimensionRadius *= f;
    t.TransformPoint(&centre);
    t.TransformPoint(&textPosition);
    MapArcAngles(t, startAngle, endAngle);
    const DimPoint text = textPosition;
    // Through the middle of the dimension arc, which keeps its radius.
    Place(element, ArcPoint((startAngle + endAngle) / 2));
    if (textPlacedByUser) {
        textPosition = text;
        Regenerate(element);
    }
    return true;
}

bool CAngularDimData::MapDefinition(CElement& element, const CTransform2D& t, bool)
{
    reservedA[0] = reservedA[1] = reservedB[0] = reservedB[1] = 0;
    for (DimPoint* p : {&line1Start, &line1End, &line2Start, &line2End, &centre, &textPosition})
        t.TransformPoint(p);
    radius *= MeanFactor(t);
    MapArcAngles(t, startAngle, endAngle);
    const DimPoint text = textPosition;
    // Placed again through the point a third along the mapped arc, which
    // picks the same side of the legs.
    Place(element, ArcPoint(startAngle + (endAngle - startAngle) / 3), false);
    if (textPlacedByUser) {
        textPosition = text;
        Regenerate(element);
    }
    return true;
}
