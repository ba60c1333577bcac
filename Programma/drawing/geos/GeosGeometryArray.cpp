/*
 * Collects geometries in a vector that owns them. Elements are converted first and then go through
 * AddGeometry, which decides what is kept.
 */
#include "drawing/geos/GeosGeometryArray.h"

#include "drawing/element/Element.h"

CGeosGeometryArray::~CGeosGeometryArray()
{
    RemoveAll();
}

int CGeosGeometryArray::AddFromElement(CElement* element)
{
    if (!element)
        return -1;
    return AddGeometry(element->ToGeosGeometry(false));
}

int CGeosGeometryArray::AddGeometry(GEOSGeometry* geometry)
{
    if (!geometry)
        return -1;
    GEOSContextHandle_t geos = GeosHandle();
    // 1 empty, 0 not, 2 an exception inside GEOS: only 0 is kept.
    if (GEOSisEmpty_r(geos, geometry) != 0) {
        GEOSGeom_destroy_r(geos, geometry);
        return -1;
    }
    push_back(geometry);
    return GetCount() - 1;
}

GEOSGeometry* CGeosGeometryArray::Release(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    // The slot stays as null instead of being erased, so the indexes handed out earlier remain
    // right.
    GEOSGeometry* geometry = (*this)[size_t(index)];
    (*this)[size_t(index)] = nullptr;
    return geometry;
}

void CGeosGeometryArray::RemoveAll()
{
    // An empty array asks for no handle, so destroying one does not create a context for the
    // thread.
    GEOSContextHandle_t geos = empty() ? nullptr : GeosHandle();
    for (GEOSGeometry* geometry : *this)
        if (geometry)
            GEOSGeom_destroy_r(geos, geometry);
    clear();
}
