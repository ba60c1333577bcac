// Which entities the drawing can hold: every coordinate the import takes from
// one within the drawing's coordinate limit.

#include "drawing/element/CoordinateLimit.h"
#include "dxf/import/DxfImport.h"

#include <cmath>

namespace {

// A place and how far the entity reaches around it (a radius).
bool Within(double x, double y, double reach = 0.0)
{
    // The sign of a radius is dropped, so a negative one cannot shrink the reach. Adding it to the
    // absolute coordinate tests the side farther from the origin: x = -90 with a reach of 20 tests
    // 110.
    reach = std::fabs(reach);
    return WithinCoordinateLimit(std::fabs(x) + reach) && WithinCoordinateLimit(std::fabs(y) + reach);
}

bool Within(const DxfPoint3& p, double reach = 0.0)
{
    // Only x and y are tested; the z of a point plays no part.
    return Within(p.x, p.y, reach);
}

template <class Points> bool AllWithin(const Points& points)
{
    // Stops at the first point outside. An empty list passes, so a shape without points is not
    // refused for its coordinates.
    for (const auto& p : points)
        if (!Within(p.x, p.y))
            return false;
    return true;
}

bool TextWithin(const DxfTextData& d)
{
    // Both points have to pass, whichever of them places the text.
    return Within(d.insertion) && Within(d.alignment);
}

} // namespace

bool dxf_attribute_within_limit(const DxfAttribData& attribute)
{
    return TextWithin(attribute.text);
}

bool dxf_point_within_limit(const DxfPoint3& point)
{
    return Within(point);
}

bool dxf_entity_within_limit(const DxfEntityView& entity)
{
    switch (entity.header->type) {
    case DXF_LINE: {
        const auto& d = entity.As<DxfLineData>();
        return Within(d.start) && Within(d.end);
    }
    case DXF_POINT:
        return Within(entity.As<DxfPointData>().position);
    case DXF_CIRCLE: {
        const auto& d = entity.As<DxfCircleData>();
        return Within(d.centre, d.radius);
    }
    case DXF_ARC: {
        const auto& d = entity.As<DxfArcData>();
        return Within(d.centre, d.radius);
    }
    case DXF_ELLIPSE: {
        const auto& d = entity.As<DxfEllipseData>();
        // The length of the major axis vector serves as the reach in both directions, whatever the
        // rotation: an axis of (3, 4) reaches 5.
        return Within(d.centre, std::hypot(d.majorAxis.x, d.majorAxis.y));
    }
    case DXF_TEXT:
        return TextWithin(entity.As<DxfTextData>());
    case DXF_ATTDEF:
        return TextWithin(entity.As<DxfAttribData>().text);
    case DXF_MTEXT:
        // Its second point is a direction, not a place.
        return Within(entity.As<DxfTextData>().insertion);
    case DXF_SOLID:
        return AllWithin(entity.As<DxfSolidData>().corners);
    case DXF_INSERT:
        // Only the place of the insert is tested here, not where the block's content lands once
        // scaled and turned.
        return Within(entity.As<DxfInsertData>().insertion);
    case DXF_POLYLINE:
        return AllWithin(entity.As<DxfPolylineData>().vertices);
    case DXF_SPLINE: {
        const auto& d = entity.As<DxfSplineData>();
        // Either list may be empty and then passes, so a spline given by one kind of point is
        // judged by that kind alone.
        return AllWithin(d.controlPoints) && AllWithin(d.fitPoints);
    }
    case DXF_LEADER:
        return AllWithin(entity.As<DxfLeaderData>().vertices);
    case DXF_DIMENSION: {
        // The text point is the dimension's to drop alone (ImportDimension).
        const auto& d = entity.As<DxfDimensionData>();
        return Within(d.definition1) && Within(d.definition2) && Within(d.definition3) &&
               Within(d.definition4);
    }
    default:
        // Types without a case are not held back by this test.
        return true;
    }
}
