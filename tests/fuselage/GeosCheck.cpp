/*
 * Turns drawing elements into GEOS geometries and measures them, so tests can hold the program's
 * regions against independently built shapes. A test either takes the area of a difference or lets
 * Agreement sample points. Calls share the context from GeosHandle(), and results come back in
 * owning pointers.
 */
#include "GeosCheck.h"

#include "core/DoubleRect.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <random>

GeosGeometryPtr ElementGeometry(CElement& element)
{
    return GeosGeometryPtr(element.ToGeosGeometry(false));
}

GeosGeometryPtr Union(const GEOSGeometry* a, const GEOSGeometry* b)
{
    // A null operand counts as nothing: the other one is cloned, because the result owns its
    // geometry while the arguments stay the caller's. This lets RegionsUnion start from null.
    if (!a || !b)
        return GeosGeometryPtr(a   ? GEOSGeom_clone_r(GeosHandle(), a)
                               : b ? GEOSGeom_clone_r(GeosHandle(), b)
                                   : nullptr);
    return GeosGeometryPtr(GEOSUnion_r(GeosHandle(), a, b));
}

GeosGeometryPtr RegionsUnion(CDDKCurves& regions)
{
    GeosGeometryPtr all;
    for (CElement* e : regions) {
        if (e->GetKind() != ELEM_REGION)
            continue;
        GeosGeometryPtr g(e->ToGeosGeometry(false));
        all = Union(all.get(), g.get());
    }
    // Without regions the result is an empty polygon, which GEOS calls accept, not null.
    return all ? std::move(all) : GeosGeometryPtr(GEOSGeom_createEmptyPolygon_r(GeosHandle()));
}

GeosGeometryPtr Difference(const GEOSGeometry* a, const GEOSGeometry* b)
{
    return GeosGeometryPtr(GEOSDifference_r(GeosHandle(), a, b));
}

GeosGeometryPtr PolygonOf(const std::vector<std::pair<double, double>>& ring)
{
    GEOSContextHandle_t h = GeosHandle();
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, unsigned(ring.size() + 1), 2);
    // GEOS wants a closed ring, so the index wraps: four corners give five coordinates, the fifth
    // equal to the first. The ring must not be empty.
    for (size_t i = 0; i <= ring.size(); ++i) {
        const auto& p = ring[i % ring.size()];
        GEOSCoordSeq_setX_r(h, seq, unsigned(i), p.first);
        GEOSCoordSeq_setY_r(h, seq, unsigned(i), p.second);
    }
    // The ring takes over the sequence and the polygon the ring, so neither is freed here.
    return GeosGeometryPtr(GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0));
}

GeosGeometryPtr Box(double x0, double y0, double x1, double y1)
{
    return PolygonOf({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

double Area(const GEOSGeometry* g)
{
    double area = 0;
    if (g)
        GEOSArea_r(GeosHandle(), g, &area);
    return area;
}

double Perimeter(const GEOSGeometry* g)
{
    double length = 0;
    if (g)
        GEOSLength_r(GeosHandle(), g, &length);
    return length;
}

CAgreement Agreement(const GEOSGeometry* a, const GEOSGeometry* b, const CDoubleRect& box, int points,
                     unsigned seed, double tolerance)
{
    GEOSContextHandle_t h = GeosHandle();
    GeosGeometryPtr edgeA(GEOSBoundary_r(h, a)), edgeB(GEOSBoundary_r(h, b));
    // Preparing once speeds up the repeated containment tests. The prepared forms refer to a and b
    // and are destroyed by hand below.
    const GEOSPreparedGeometry* pa = GEOSPrepare_r(h, a);
    const GEOSPreparedGeometry* pb = GEOSPrepare_r(h, b);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> x(box.left, box.right), y(box.bottom, box.top);
    CAgreement result;
    for (int i = 0; i < points; ++i) {
        GeosGeometryPtr p(GEOSGeom_createPointFromXY_r(h, x(random), y(random)));
        // This distance stands when a boundary is empty, so an empty geometry excludes no points.
        double da = 1e9, db = 1e9;
        if (edgeA && !GEOSisEmpty_r(h, edgeA.get()))
            GEOSDistance_r(h, p.get(), edgeA.get(), &da);
        if (edgeB && !GEOSisEmpty_r(h, edgeB.get()))
            GEOSDistance_r(h, p.get(), edgeB.get(), &db);
        // Curves flattened differently may disagree this close to an edge, so such points aren't
        // counted as compared.
        if (da <= tolerance || db <= tolerance)
            continue;
        ++result.compared;
        if (GEOSPreparedContains_r(h, pa, p.get()) != GEOSPreparedContains_r(h, pb, p.get()))
            ++result.disagreeing;
    }
    GEOSPreparedGeom_destroy_r(h, pa);
    GEOSPreparedGeom_destroy_r(h, pb);
    return result;
}
