// Regions (kind 12) made from the outline of a closed element.
#include "drawing/element/Element.h"

#include "core/ProgramContext.h"
#include "drawing/element/ElementOpsInternal.h"

using elementops::CurveToPolyline;
using elementops::RegionCurves;
using elementops::WrapKernelRegion;

namespace {

// The outline a region takes from the element: a circle as two half arcs,
// splines, ellipses and smart shapes as their display polylines, polylines
// as they are, regions their outer boundary.
GkCurve* RegionBoundaryCurve(CElement& source)
{
    const double tol = ProgramContext().GeometricTolerance;
    if (source.GetKind() == ELEM_REGION) {
        std::vector<const GkCurve*> curves = RegionCurves(source);
        return curves.empty() ? nullptr : CurveToPolyline(curves[0], tol);
    }
    return CurveToPolyline(source.GetCurve(0), tol);
}

} // namespace

bool CElement::MakeRegionFrom(CElement& source)
{
    GkCurvePtr boundary(RegionBoundaryCurve(source));
    FreeGeometry();
    if (!boundary)
        return false;
    GkLoop* loop = gk_loop_from_polyline(nullptr, boundary.get());
    if (!loop)
        return false;
    GkList* loops = gk_list_new();
    if (!loops || !gk_list_append(loops, loop)) {
        gk_loop_free(loop);
        gk_list_free(loops);
        return false;
    }
    GkRegionPtr region(gk_region_new(loops));
    if (!region) {
        gk_list_free_with(loops, [](void* l) { gk_loop_free(static_cast<GkLoop*>(l)); });
        return false;
    }
    // The region kind keeps the loop; without it the element stays empty.
    return WrapKernelRegion(*this, region.get());
}
