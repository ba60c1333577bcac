#pragma once

#include "drawing/geos/GeosContext.h"

#include <vector>

class CElement;

// GEOS geometries made from drawing elements, handed together to GEOS
// operations. Slots may be null (merged away). The array owns what it holds:
// RemoveAll and the destructor destroy every geometry still in it; a
// geometry given to GEOS for keeps is taken out with Release first.
class CGeosGeometryArray : public std::vector<GEOSGeometry*>
{
public:
    CGeosGeometryArray() = default;
    ~CGeosGeometryArray();
    CGeosGeometryArray(const CGeosGeometryArray&) = delete;
    CGeosGeometryArray& operator=(const CGeosGeometryArray&) = delete;

    int GetCount() const { return int(size()); }
    // The element's geometry appended: its index, or -1 for a null element,
    // no geometry or an empty one (destroyed, not kept).
    int AddFromElement(CElement* element);
    // Takes ownership; -1 (and destroyed) when null or empty.
    int AddGeometry(GEOSGeometry* geometry);
    // Empties the slot and gives its geometry to the caller.
    GEOSGeometry* Release(int index);
    void RemoveAll();
};
