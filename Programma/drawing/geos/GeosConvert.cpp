// Drawing elements to GEOS geometries and back, through the calling
// thread's context. Every GEOS result is checked: the C API reports
// failure as null or 0 and never throws.
#include "drawing/geos/GeosConvert.h"

#include "core/ProgramContext.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementOpsInternal.h"

#include <vector>

using elementops::CurveToPolyline;
using elementops::FlattenCurve;
using elementops::RegionCurves;
using elementops::WrapKernelRegion;

namespace {

// The polyline vertices of a curve: straight segments exactly, arcs and
// other curves as chords within the program's tolerance.
bool CurveVertices(const GkCurve* curve, std::vector<GkPoint>& out)
{
    const double h = ProgramContext().GeometricTolerance;
    return FlattenCurve(curve, h, out);
}

// Gives a linear ring when closed, else a line string, and null for fewer than two points. The
// caller owns the result.
GEOSGeometry* LineGeometry(const std::vector<GkPoint>& points, bool closed, unsigned dims)
{
    GEOSContextHandle_t geos = GeosHandle();
    if (points.size() < 2)
        return nullptr;
    GeosCoordSeqPtr seq(GEOSCoordSeq_create_r(geos, unsigned(points.size()), dims));
    if (!seq)
        return nullptr;
    for (size_t i = 0; i < points.size(); ++i) {
        // GEOS refuses a ring whose ends differ at all, so the last point is replaced by an exact
        // copy of the first. No point is added: the list must already come back to its start, or
        // its last vertex would be lost.
        const GkPoint& p = closed && i + 1 == points.size() ? points.front() : points[i];
        if (!GEOSCoordSeq_setX_r(geos, seq.get(), unsigned(i), p.x) ||
            !GEOSCoordSeq_setY_r(geos, seq.get(), unsigned(i), p.y))
            return nullptr;
    }
    // The constructors take the sequence, also when they fail: it is theirs
    // from the call on.
    GEOSCoordSequence* given = seq.release();
    return closed ? GEOSGeom_createLinearRing_r(geos, given) : GEOSGeom_createLineString_r(geos, given);
}

// A ring worth keeping: not null, not empty, a valid ring; else destroyed.
GEOSGeometry* KeepRing(GEOSGeometry* ring)
{
    GEOSContextHandle_t geos = GeosHandle();
    // Both tests can also answer 2 for an exception inside GEOS, so they are compared with the one
    // good value instead of being used as booleans.
    if (ring && GEOSisEmpty_r(geos, ring) == 0 && GEOSisRing_r(geos, ring) == 1)
        return ring;
    if (ring)
        GEOSGeom_destroy_r(geos, ring);
    return nullptr;
}

// Turns the curve into a polyline first and then takes its vertices. A non-null result belongs to
// the caller, who must destroy it or hand it to GEOS.
GEOSGeometry* RingOfCurve(const GkCurve* curve)
{
    std::vector<GkPoint> points;
    GkCurvePtr polyline(CurveToPolyline(curve, ProgramContext().GeometricTolerance));
    if (!polyline || !CurveVertices(polyline.get(), points))
        return nullptr;
    return KeepRing(LineGeometry(points, true, 2));
}

// The coordinates of a point, line string or ring; false when the
// sequence's size cannot be read.
bool Coordinates(const GEOSGeometry* geometry, std::vector<GkPoint>& out)
{
    GEOSContextHandle_t geos = GeosHandle();
    // The sequence still belongs to the geometry, so it is not held in a GeosCoordSeqPtr and must
    // not be destroyed here.
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(geos, geometry);
    unsigned size = 0, dims = 0;
    if (!seq || !GEOSCoordSeq_getSize_r(geos, seq, &size) || !GEOSCoordSeq_getDimensions_r(geos, seq, &dims))
        return false;
    out.resize(size);
    for (unsigned i = 0; i < size; ++i) {
        if (!GEOSCoordSeq_getX_r(geos, seq, i, &out[i].x) || !GEOSCoordSeq_getY_r(geos, seq, i, &out[i].y))
            return false;
    }
    return true;
}

// A kernel loop along the ring's coordinates.
GkLoop* LoopOfRing(const GEOSGeometry* ring)
{
    std::vector<GkPoint> points;
    // A closed ring repeats its first point, so the smallest one, a triangle, has four
    // coordinates.
    if (!ring || !Coordinates(ring, points) || points.size() < 4)
        return nullptr;
    GkCurvePtr polyline(gk_polyline_new_from_points(points.data(), int32_t(points.size())));
    return polyline ? gk_loop_from_polyline(nullptr, polyline.get()) : nullptr;
}

} // namespace

// ToGeosGeometry makes a point from kind 1, a line string or ring from 2 and a polygon from 3.
// With threeD a region gives 1003; element kinds not listed return -1 directly, so the 1000 is not
// added to the failure value.
int CElement::GetGeosKind(bool threeD) const
{
    int kind = -1;
    switch (m_kind) {
    case ELEM_POINT:
    case ELEM_IMAGE:
    case ELEM_BLOCK_INSERT:
        kind = 1;
        break;
    case ELEM_LINE:
    case ELEM_ARC:
    case ELEM_CIRCLE:
    case ELEM_POLYLINE:
    case ELEM_SPLINE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
    case ELEM_SMART_SHAPE:
        kind = 2;
        break;
    case ELEM_REGION:
        kind = 3;
        break;
    default:
        return -1;
    }
    return threeD ? kind + 1000 : kind;
}

// The caller owns the geometry returned; null means the element has no GEOS form or a step failed.
GEOSGeometry* CElement::ToGeosGeometry(bool threeD)
{
    GEOSContextHandle_t geos = GeosHandle();
    if (!geos)
        return nullptr;
    const unsigned dims = threeD ? 3 : 2;
    // Asked without threeD, so that the cases need not deal with the added 1000; the third
    // dimension is carried by dims alone.
    switch (GetGeosKind(false)) {
    case 1: {
        double x = 0, y = 0;
        if (m_kind == ELEM_POINT) {
            GkPoint c;
            // A point element keeps its position as the centre of an arc curve; images and block
            // inserts get theirs from the payload.
            if (!gk_arc_get_data(m_curve, &c, nullptr, nullptr, nullptr, nullptr))
                return nullptr;
            x = c.x;
            y = c.y;
        } else if (!m_payload || !m_payload->GetInsertionPoint(&x, &y)) {
            return nullptr;
        }
        GeosCoordSeqPtr seq(GEOSCoordSeq_create_r(geos, 1, dims));
        if (!seq || !GEOSCoordSeq_setX_r(geos, seq.get(), 0, x) ||
            !GEOSCoordSeq_setY_r(geos, seq.get(), 0, y) ||
            (dims == 3 && !GEOSCoordSeq_setZ_r(geos, seq.get(), 0, 0.0)))
            return nullptr;
        return GEOSGeom_createPoint_r(geos, seq.release());
    }
    case 2: {
        // A closed curve becomes a ring, not a polygon; only regions give areas. The choice of
        // curve below tests a range of kinds, so it depends on the order of the enumerators from
        // ELEM_SPLINE to ELEM_ELLIPTICAL_ARC.
        const bool closed = IsClosed();
        // Splines and ellipses by their display polylines, the rest by their own curve.
        GkCurve* curve = (m_kind >= ELEM_SPLINE && m_kind <= ELEM_ELLIPTICAL_ARC) ? GetCurve(0) : m_curve;
        std::vector<GkPoint> points;
        if (!CurveVertices(curve, points))
            return nullptr;
        return LineGeometry(points, closed, dims);
    }
    case 3: {
        // The first curve is the outer boundary and the others are holes. Without a usable outer
        // ring the conversion fails, whereas a hole that gives no ring is left out and the polygon
        // is still made.
        std::vector<const GkCurve*> curves = RegionCurves(*this);
        if (curves.empty())
            return nullptr;
        GEOSGeometry* shell = RingOfCurve(curves[0]);
        if (!shell)
            return nullptr;
        std::vector<GEOSGeometry*> holes;
        for (size_t i = 1; i < curves.size(); ++i)
            if (GEOSGeometry* hole = RingOfCurve(curves[i]))
                holes.push_back(hole);
        // The rings are the polygon's from the call on, made or not.
        return GEOSGeom_createPolygon_r(geos, shell, holes.data(), unsigned(holes.size()));
    }
    default:
        return nullptr;
    }
}

bool CElement::SetFromGeos(const GEOSGeometry* geometry)
{
    GEOSContextHandle_t geos = GeosHandle();
    if (!geos || !geometry)
        return false;
    // Runs before the geometry type is looked at, so the element has been cleared even when the
    // result is false.
    Clear(false, false);
    std::vector<GkPoint> points;
    switch (GEOSGeomTypeId_r(geos, geometry)) {
    case GEOS_POINT:
        // An empty point reads without error but has no coordinates, hence the second test before
        // points[0].
        if (!Coordinates(geometry, points) || points.empty())
            return false;
        return SetPoint(points[0].x, points[0].y, 0, 0, 5.0, std::string(), 0.0);
    case GEOS_LINESTRING:
    case GEOS_LINEARRING:
        if (!Coordinates(geometry, points) || points.empty())
            return false;
        // The first coordinate starts the polyline and the loop adds the others in order.
        MakePolyline(points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i)
            AddVertex(points[i].x, points[i].y);
        return m_curve != nullptr;
    case GEOS_POLYGON: {
        GkLoop* outer = LoopOfRing(GEOSGetExteriorRing_r(geos, geometry));
        if (!outer)
            return false;
        GkRegionPtr region(gk_region_new(nullptr));
        // Until the list has taken the loop it is freed by hand on failure. The region is tested
        // first, as its list is used in the same condition.
        if (!region || !gk_list_append(region->loops, outer)) {
            gk_loop_free(outer);
            return false;
        }
        // Loops point back to their region; the link is set once the loop is in the list, here and
        // for the holes.
        outer->region = region.get();
        const int holes = GEOSGetNumInteriorRings_r(geos, geometry);
        for (int i = 0; i < holes; ++i) {
            GkLoop* hole = LoopOfRing(GEOSGetInteriorRingN_r(geos, geometry, i));
            // A hole that cannot be made or added is skipped, and the region is then solid at that
            // place.
            if (hole && gk_list_append(region->loops, hole))
                hole->region = region.get();
            else
                gk_loop_free(hole);
        }
        return WrapKernelRegion(*this, region.get());
    }
    // Multipolygons and other collections end here: they are not taken apart, so their members
    // have to be passed one at a time.
    default:
        return false;
    }
}

CElement* ElementFromGeos(const GEOSGeometry* geometry)
{
    GEOSContextHandle_t geos = GeosHandle();
    // Compared with 0 so that an exception inside GEOS, reported as 2, is refused like an empty
    // geometry.
    if (!geos || !geometry || GEOSisEmpty_r(geos, geometry) != 0)
        return nullptr;
    // Held by a unique_ptr until the conversion has succeeded, so a failure deletes the element.
    auto element = std::make_unique<CElement>(-1);
    if (!element->SetFromGeos(geometry))
        return nullptr;
    return element.release();
}

// Takes the geometry over. When a ring cannot be read, copied or made into a polygon, the original
// comes back with its holes. On success the result is a multipolygon, even for a single polygon,
// and the original is destroyed on return.
GeosGeometryPtr WithHolesFilled(GeosGeometryPtr geometry)
{
    GEOSContextHandle_t h = GeosHandle();
    if (!geometry)
        return geometry;
    const int type = GEOSGeomTypeId_r(h, geometry.get());
    if (type != GEOS_POLYGON && type != GEOS_MULTIPOLYGON)
        return geometry;
    std::vector<GEOSGeometry*> shells;
    const auto drop = [&] {
        for (GEOSGeometry* g : shells)
            GEOSGeom_destroy_r(h, g);
    };
    // A plain polygon counts as one geometry and is its own member 0, so one loop serves both
    // types.
    const int n = GEOSGetNumGeometries_r(h, geometry.get());
    for (int i = 0; i < n; ++i) {
        // The ring is still part of the source polygon, while GEOSGeom_createPolygon_r takes over
        // the ring it gets; hence the clone.
        const GEOSGeometry* ring = GEOSGetExteriorRing_r(h, GEOSGetGeometryN_r(h, geometry.get(), i));
        GEOSGeometry* shell = ring ? GEOSGeom_clone_r(h, ring) : nullptr;
        GEOSGeometry* filled = shell ? GEOSGeom_createPolygon_r(h, shell, nullptr, 0) : nullptr;
        if (!filled) {
            drop();
            return geometry;
        }
        shells.push_back(filled);
    }
    GEOSGeometry* all =
        GEOSGeom_createCollection_r(h, GEOS_MULTIPOLYGON, shells.data(), unsigned(shells.size()));
    if (!all) {
        drop();
        return geometry;
    }
    return GeosGeometryPtr(all);
}
