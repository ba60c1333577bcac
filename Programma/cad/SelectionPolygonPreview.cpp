/*
 * Builds the closed outline of a selection polygon still being drawn and turns it into a coloured
 * region for display; the outline is a temporary step, while the region belongs to the caller.
 */
#include "cad/SelectionPolygonPreview.h"

#include "core/PointList.h"
#include "drawing/element/Element.h"

bool OutlineThroughCursor(const CPointList& vertices, const CPointListPoint& cursor, CElement& outline)
{
    if (vertices.empty())
        return false;
    outline.MakePolyline(vertices[0]->x, vertices[0]->y);
    for (size_t i = 1; i < vertices.size(); ++i)
        outline.AddVertex(vertices[i]->x, vertices[i]->y);
    // With a single vertex the outline only runs to the cursor and back, so it encloses no area.
    outline.AddVertex(cursor.x, cursor.y);
    outline.AddVertex(vertices[0]->x, vertices[0]->y);
    return true;
}

bool MakeSelectionPolygonPreview(const CPointList& vertices, const CPointListPoint& cursor,
                                 ESelectionPolygon kind, CElement& region)
{
    CElement outline;
    if (!OutlineThroughCursor(vertices, cursor, outline) ||
        !region.MakeRegion(&outline, true, false, nullptr)) {
        // Emptied so that a region from an earlier cursor position does not stay in the caller's
        // element.
        region.Clear(false, false);
        return false;
    }
    switch (kind) {
    case ESelectionPolygon::window:
        region.SetRegionFillColor(5);
        break;
    case ESelectionPolygon::crossing:
        region.SetRegionFillColor(1);
        break;
    case ESelectionPolygon::vertices:
        region.SetRegionFillColor(4);
        break;
    }
    region.SetSelected(kind == ESelectionPolygon::crossing, 0);
    region.SetRegionTransparency(90);
    region.SetColor(1);
    return true;
}
