#pragma once

class CElement;
class CPointList;
struct CPointListPoint;

// The polyline through the vertices, the cursor and the first vertex again;
// false (outline untouched) without vertices.
bool OutlineThroughCursor(const CPointList& vertices, const CPointListPoint& cursor, CElement& outline);

// How a selection polygon selects, which its preview's fill tells.
enum class ESelectionPolygon { window, crossing, vertices };

// The preview of a selection polygon: its vertices, the cursor and the
// first vertex again as a region, 90 % transparent with line colour 1;
// filled blue for a window, red and shown selected for a crossing, cyan
// while picked vertices are edited. False (the region emptied) while the
// outline encloses nothing.
bool MakeSelectionPolygonPreview(const CPointList& vertices, const CPointListPoint& cursor,
                                 ESelectionPolygon kind, CElement& region);
