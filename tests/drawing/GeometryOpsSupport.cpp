/*
 * Computes areas of closed outlines from their vertices and bulges.
 */
#include "GeometryOpsSupport.h"

#include "geomkit/Curves.h"

#include <cmath>

double CurveArea(const GkCurve* curve)
{
    return geomkit::BulgedArea(geomkit::PolylineVertices(curve));
}

double ListArea(CDDKCurves& list)
{
    double sum = 0;
    for (CElement* e : list) {
        if (e->GetKind() == ELEM_REGION) {
            // Absolute values make a loop's direction irrelevant: the first curve adds its area,
            // and the later ones, the holes, take theirs away.
            std::vector<const GkCurve*> curves = CurvesOf(*e);
            for (size_t i = 0; i < curves.size(); ++i)
                sum += (i == 0 ? 1 : -1) * std::fabs(CurveArea(curves[i]));
        } else if (e->GetKind() == ELEM_POLYLINE && e->IsClosed()) {
            sum += std::fabs(CurveArea(e->GetCurve(1)));
        }
    }
    return sum;
}
