#include "fuselage/export/PartLabel.h"

#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/geos/GeosContext.h"

namespace {

// The closed outline a label must stay in, as a GEOS polygon.
GeosGeometryPtr PartPolygon(CElement& part)
{
    if (part.GetKind() == ELEM_REGION)
        return GeosGeometryPtr(part.ToGeosGeometry(false));
    CElement region;
    if (!part.IsClosed() || !region.MakeRegion(&part, false, false, nullptr))
        return nullptr;
    return GeosGeometryPtr(region.ToGeosGeometry(false));
}

// The box of the text laid out as given, as a GEOS polygon.
GeosGeometryPtr LabelBox(const CTextDescriptor& text, CPointListPoint* centre)
{
    CElement label;
    label.MakeText(text);
    CElement box;
    box.SetCurve(label.DetachCurve(), false, ELEM_POLYLINE);
    GeosGeometryPtr polygon(box.ToGeosGeometry(false));
    GEOSContextHandle_t h = GeosHandle();
    if (centre && polygon) {
        GeosGeometryPtr c(GEOSGetCentroid_r(h, polygon.get()));
        if (!c || !GEOSGeomGetX_r(h, c.get(), &centre->x) || !GEOSGeomGetY_r(h, c.get(), &centre->y))
            return nullptr;
    }
    return polygon;
}

} // namespace

bool FitPartLabel(CElement& part, CTextDescriptor& text)
{
    GEOSContextHandle_t h = GeosHandle();
    const GeosGeometryPtr polygon = PartPolygon(part);
    if (!polygon || GEOSisEmpty_r(h, polygon.get()) || !(text.height > 0))
        return false;
    // The centre of the largest circle inside: a bent half former's interior
    // point may lie where the part is only a few millimetres wide.
    const GeosGeometryPtr circle(GEOSMaximumInscribedCircle_r(h, polygon.get(), text.height * 0.05));
    const GeosGeometryPtr point(circle ? GEOSGeomGetStartPoint_r(h, circle.get()) : nullptr);
    CPointListPoint widest;
    if (!point || !GEOSGeomGetX_r(h, point.get(), &widest.x) || !GEOSGeomGetY_r(h, point.get(), &widest.y))
        return false;
    const GEOSPreparedGeometry* prepared = GEOSPrepare_r(h, polygon.get());
    if (!prepared)
        return false;
    CTextDescriptor tried = text;
    bool fits = false;
    for (double scale = 1.0; scale > 0.33 && !fits; scale *= 0.9) {
        tried.height = text.height * scale;
        tried.insertion = widest;
        // Centre the box on the point, whatever the alignment.
        CPointListPoint centre;
        if (!LabelBox(tried, &centre))
            break;
        tried.insertion.x += widest.x - centre.x;
        tried.insertion.y += widest.y - centre.y;
        const GeosGeometryPtr box = LabelBox(tried, nullptr);
        fits = box && GEOSPreparedContains_r(h, prepared, box.get()) == 1;
    }
    GEOSPreparedGeom_destroy_r(h, prepared);
    if (fits)
        text = tried;
    return fits;
}
