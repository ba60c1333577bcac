#pragma once

// Object snap points an entity list collects while the cursor moves, the
// tracking markers of the views, and the options and clock they run on.

#include "core/PointListPoint.h"
#include "core/PtrArray.h"
#include "drawing/element/Element.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Snap type flags.
enum : uint32_t {
    SNAP_END = 0x1,
    SNAP_MID = 0x2,
    SNAP_CENTER = 0x4,
    SNAP_QUADRANT = 0x8,
    SNAP_INTERSECTION = 0x10,
    SNAP_PERPENDICULAR = 0x20,
    SNAP_TANGENT = 0x40,
    SNAP_NEAREST = 0x80,
    SNAP_EXT_INTERSECTION = 0x100,
    SNAP_EXT_SELF_INTERSECTION = 0x200,
    SNAP_NODE = 0x400,
    SNAP_INSERTION = 0x800,
    SNAP_VERTEX = 0x1000,
    SNAP_EXTENSION = 0x2000,
    SNAP_PARALLEL = 0x4000,
    SNAP_DEFERRED_PERPENDICULAR = 0x8000,
    SNAP_DEFERRED_TANGENT = 0x10000,
};

// The caption of a snap type; empty for any other value.
std::string GetSnapTypeName(uint32_t type);

// Program-wide object snap settings (the snap options of the application).
struct CObjectSnapOptions {
    int32_t lifetime = 0;         // seconds
    int32_t extendedLifetime = 2; // seconds, centres and extended intersections
    int32_t multiplePerType = 0;  // "Show multiple points for the same Object Snap type"
    double orthoAngle = 0.0;      // the views' ortho rotation
};
CObjectSnapOptions& ObjectSnapOptions();

// The clock of snap expiry and dwell times, in milliseconds; tests install
// their own. An empty function restores the system clock.
void SetObjectSnapClock(std::function<int64_t()> millis);
int64_t ObjectSnapMillis();
// Forgets the slice position and the remembered partners of the searches.
void ResetObjectSnapState();

struct CSnapPoint {
    double x = 0.0;
    double y = 0.0;
    int32_t type = 0;
    int32_t owner = 0;  // element id; 1 for points of the element being drawn
    int32_t expiry = 0; // seconds
    int32_t data1 = 0;
    int32_t data2 = 0;
    double context[8] = {}; // producer values (parameters and ray ends)
    uint64_t search = 0;    // the search that found it; 0 outside any
};

class CSnapPointList : public COwningPtrArray<CSnapPoint>
{
public:
    // The index of the added or updated point; -1 for a non-finite point or
    // when an existing point of the type lies nearer to the reference (for
    // centres, perpendiculars and the other types a later find replaces,
    // only when both come from the same search).
    int AddPoint(double refX, double refY, double x, double y, uint32_t type, int32_t owner,
                 int32_t data1 = 0, int32_t data2 = 0, const double* context = nullptr);
    // The points added from now on belong to a new search (sweep) over the
    // list.
    void BeginSearch() { ++m_search; }
    int FindByType(uint32_t type, int32_t owner) const;
    // The nearest non-parallel point strictly closer than maxDistance.
    bool FindNearest(CPointListPoint& point, double maxDistance, uint32_t* type, int32_t* owner) const;
    void RemoveExpired();
    void RemoveAt(int index);
    void RemoveParallel();
    void DeleteAll();
    void SetChanged(int32_t value) { changed = value; }

    int32_t changed = 0;

private:
    uint64_t m_search = 0;
};

// A construction line or circle shown while the user tracks from snapped
// points.
class CSnapMarker
{
public:
    std::string GetCaption() const;

    int32_t shape = 0;   // 0 line, 1 circle
    int32_t caption = 0; // 1 Circle, 2 Ortho, 3 Perp., 4 Tang., 5 45°
    CPointListPoint point1;
    CPointListPoint point2;
    double radius = 0.0;
    CElement element{-1};
    int32_t extra = 0;
};

class CSnapMarkerList : public COwningPtrArray<CSnapMarker>
{
public:
    // Each returns the new index, or -1 when an equal marker exists. The
    // owner's context goes into point 1's tag.
    int AddLineMarker(CPointListPoint p1, CPointListPoint p2, int32_t context, int32_t caption);
    int AddRayMarker(CPointListPoint base, int32_t context, double angle, int32_t caption);
    int AddCircleMarker(CPointListPoint centre, int32_t context, double radius);
    void DeleteAll() { clear(); }

private:
    int Add(std::unique_ptr<CSnapMarker> marker);
};
