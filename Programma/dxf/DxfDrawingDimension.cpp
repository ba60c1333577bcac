// A dimension element of the drawing model as a DXF DIMENSION.

#include "drawing/annotation/AngularDimension.h"
#include "drawing/annotation/LinearDimension.h"
#include "drawing/annotation/OrdinateDimension.h"
#include "drawing/annotation/RadialDimension.h"
#include "drawing/element/Element.h"
#include "dxf/DxfDrawing.h"
#include "dxf/import/DxfImport.h"

namespace {

// Element angles are in radians and the DXF record takes degrees: an angle of pi / 2 becomes 90.
constexpr double kDegrees = 180.0 / 3.14159265358979323846;

DxfPoint3 Point(const CPointListPoint& p)
{
    return {p.x, p.y, 0.0};
}

} // namespace

// Each kind fills the definition points and type its own way, then the common part adds text and
// style from payload. An unknown kind or a missing payload returns 0 before anything is stored.
uint32_t CDxfDrawing::AddDimension(const CElement& e, const std::string& blockName)
{
    DxfDimensionData d;
    dxf_strncpy(d.blockName, blockName, DXF_NAME_MAX + 1);
    // The block the writer made for it; without one the store makes an empty one.
    d.blockId = FindBlock(blockName);
    d.styleId = m_dimStyleId;
    const CDimensionData* payload = nullptr;
    switch (e.GetKind()) {
    case 17: {
        const CLinearDimData* linear = e.GetLinearDimData();
        if (!linear)
            return 0;
        payload = linear;
        // Type 2 is a linear dimension turned by 90 degrees; 3 and 4 are written as aligned, with
        // their own angle. Other types keep the record's default type and rotation.
        switch (linear->type) {
        case 2:
            d.rotation = 90.0;
            break;
        case 3:
        case 4:
            d.dimensionType = 1;
            d.rotation = linear->angle * kDegrees;
            break;
        default:
            break;
        }
        d.definition1 = Point(linear->lineStart);
        d.definition2 = Point(linear->origin1);
        d.definition3 = Point(linear->origin2);
        break;
    }
    case 19: {
        const COrdinateDimData* ordinate = e.GetOrdinateDimData();
        if (!ordinate)
            return 0;
        payload = ordinate;
        // 70 is 6, the DXF ordinate type, plus 64, the flag for an X ordinate.
        d.dimensionType = ordinate->type == 1 ? 70 : 6;
        d.definition1 = Point(ordinate->origin);
        d.definition2 = Point(ordinate->feature);
        d.definition3 = Point(ordinate->leaderEnd);
        break;
    }
    case 20: {
        const CAngularDimData* angular = e.GetKind20Payload();
        if (!angular)
            return 0;
        payload = angular;
        d.dimensionType = 5;
        d.definition1 = Point(e.GetKind20ArcGrip());
        d.definition2 = Point(e.GetKind20ExtOrigin1());
        d.definition3 = Point(e.GetKind20ExtOrigin2());
        d.definition4 = Point(e.GetKind20Centre());
        break;
    }
    case 21: {
        const CRadialDimData* radial = e.GetRadialDimData();
        if (!radial)
            return 0;
        payload = radial;
        const CPointListPoint chord = e.GetKind21LeaderPoint();
        d.definition4 = Point(chord);
        if (radial->diameter) {
            // 131 is 3 (diameter) plus 128, the DXF flag for text placed by the user; the radius
            // below is 4 plus 128.
            d.dimensionType = 131;
            // The chord point mirrored through the centre: centre x 10 and chord x 15 give 5, the
            // other end of the diameter.
            d.definition1 = {2 * radial->centre.x - chord.x, 2 * radial->centre.y - chord.y, 0.0};
        } else {
            d.dimensionType = 132;
            d.definition1 = Point(radial->centre);
        }
        break;
    }
    default:
        return 0;
    }
    d.textMiddle = Point(payload->textPosition);
    // An ordinate's text point is its leader end, replacing the text position set above. The cast
    // holds because only the kind 19 case sets payload for this kind.
    if (e.GetKind() == 19)
        d.definition3 = d.textMiddle = Point(static_cast<const COrdinateDimData*>(payload)->leaderEnd);
    d.textRotation = payload->textRotation * kDegrees;
    dxf_strncpy(d.text, payload->textOverride, DXF_DIMTEXT_MAX + 1);
    // The element's own style goes along as overrides, beside the id of the current dimension
    // style.
    dxf_style_to_dim_vars(payload->style, d.overrides);
    return AddCurrent(DXF_DIMENSION, std::move(d));
}
