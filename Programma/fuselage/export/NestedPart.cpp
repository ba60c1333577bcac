/*
 * Prepares one part for nesting: takes in its elements, turns, labels and moves them, then
 * rasterizes their widened outline into a list of occupied cells. The margin has to be set before
 * the geometry, since the move and the widening both read it. GEOS widens and merges, QPainter
 * fills, and the helpers at the top carry the merged polygons from one to the other. The upright
 * and the turned raster share this path and differ by a reflection about m_centre.
 */
#include "fuselage/export/NestedPart.h"

#include "core/NumberFormat.h"
#include "drawing/element/Element.h"
#include "drawing/geos/GeosContext.h"
#include "drawing/geos/GeosGeometryArray.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Part rasters larger than this are not allocated.
constexpr int64_t kMaxRasterPixels = int64_t(1) << 26;

// Adds one ring as a subpath in cell units. The turn is a point reflection, which equals 180
// degrees without trigonometry: about the centre (52, 27) the point (2, 2) becomes (102, 52), and
// at 4 mm cells that is (25.5, 13).
void AddRing(QPainterPath& path, const GEOSGeometry* ring, double cell, bool turn, double cx, double cy)
{
    GEOSContextHandle_t h = GeosHandle();
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(h, ring);
    unsigned n = 0;
    if (!seq || !GEOSCoordSeq_getSize_r(h, seq, &n) || n < 3)
        return;
    for (unsigned i = 0; i < n; ++i) {
        double x = 0.0, y = 0.0;
        GEOSCoordSeq_getXY_r(h, seq, i, &x, &y);
        if (turn) {
            x = 2.0 * cx - x;
            y = 2.0 * cy - y;
        }
        const QPointF p(x / cell, y / cell);
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
}

void AddPolygons(QPainterPath& path, const GEOSGeometry* g, double cell, bool turn, double cx, double cy)
{
    GEOSContextHandle_t h = GeosHandle();
    const int type = GEOSGeomTypeId_r(h, g);
    if (type == GEOS_POLYGON) {
        AddRing(path, GEOSGetExteriorRing_r(h, g), cell, turn, cx, cy);
        const int holes = GEOSGetNumInteriorRings_r(h, g);
        // Holes become further subpaths, which the odd-even fill leaves empty. GEOS lends out the
        // rings and members of a geometry, so they must not be destroyed here.
        for (int i = 0; i < holes; ++i)
            AddRing(path, GEOSGetInteriorRingN_r(h, g, i), cell, turn, cx, cy);
    } else if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        const int n = GEOSGetNumGeometries_r(h, g);
        for (int i = 0; i < n; ++i)
            AddPolygons(path, GEOSGetGeometryN_r(h, g, i), cell, turn, cx, cy);
    }
}

} // namespace

void CNestedPart::SetFromElement(CElement& element, double angle, const std::string& partName)
{
    curves.RemoveAll();
    curves.AddCopy(element, -999);
    Prepare(angle, partName);
}

void CNestedPart::SetFromList(CDDKCurves& list, double angle, const std::string& partName)
{
    curves.RemoveAll();
    for (CElement* e : list)
        if (e && !e->IsErased())
            curves.AddCopy(*e, -999);
    Prepare(angle, partName);
}

void CNestedPart::Prepare(double angle, const std::string& partName)
{
    name = partName;
    curves.RecalcExtents(false);
    CDoubleRect box = curves.GetExtents(false);
    if (std::fabs(angle) > 1e-7 && !box.IsNull()) {
        curves.RotateAll(CPointListPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2), angle);
        curves.RecalcExtents(false);
        box = curves.GetExtents(false);
    }
    const int n = curves.GetCount();
    // Both vectors run parallel to curves, empty labels included, so that one index serves for all
    // three.
    labels.assign(size_t(n), std::string());
    labelAngles.assign(size_t(n), angle);
    // The letter follows the element's index, so lines leave gaps: "F1" with a curve, a line and a
    // curve gives "F1a", nothing and "F1c". A lone element takes the bare name, even if it is a
    // line.
    if (!partName.empty()) {
        if (n == 1)
            labels[0] = partName;
        else
            for (int i = 0; i < n; ++i)
                if (curves.GetAt(i)->GetKind() != ELEM_LINE)
                    labels[size_t(i)] = FormatC("%s%c", partName.c_str(), char('a' + i));
    }
    if (box.IsNull()) {
        area = 0.0;
        return;
    }
    // The area of the bounding box after the turn, not of the shape itself; SortByArea orders by
    // it.
    area = box.Width() * (box.top - box.bottom);
    curves.MoveAll(margin - box.left, margin - box.bottom);
    curves.RecalcExtents(false);
    box = curves.GetExtents(false);
    // Taken after the move, so the centre is in the coordinates the rasters use and a half turn
    // about it keeps the extents in place.
    m_centre = CPointListPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
}

bool CNestedPart::BuildRaster(double cellSize, int maxColumns, int maxRows)
{
    // A rebuilt part counts as unplaced again, so Run will consider it.
    placed = 0;
    return BuildRasterOf(normal, cellSize, false, maxColumns, maxRows);
}

bool CNestedPart::BuildRotatedRaster(double cellSize, int maxColumns, int maxRows)
{
    return BuildRasterOf(turned, cellSize, true, maxColumns, maxRows);
}

void CNestedPart::FreeRasters()
{
    normal = Raster();
    turned = Raster();
}

bool CNestedPart::BuildRasterOf(Raster& raster, double cellSize, bool turn, int maxColumns, int maxRows)
{
    raster = Raster();
    cell = cellSize;
    if (!(cellSize > 0.0))
        return false;
    GEOSContextHandle_t h = GeosHandle();
    // A part of lines alone still needs some width to occupy cells.
    const double distance = std::max(margin, 1e-3);
    CGeosGeometryArray buffers;
    for (CElement* e : curves) {
        GEOSGeometry* g = e->IsErased() ? nullptr : e->ToGeosGeometry(false);
        if (!g)
            continue;
        buffers.AddGeometry(GEOSBuffer_r(h, g, distance, 8));
        GEOSGeom_destroy_r(h, g);
    }
    if (buffers.empty())
        return false;
    // Failed buffers are left out, and Release hands the others over to the collection, which then
    // owns them.
    std::vector<GEOSGeometry*> parts;
    for (int i = 0; i < buffers.GetCount(); ++i)
        if (buffers[size_t(i)])
            parts.push_back(buffers.Release(i));
    GeosGeometryPtr all(
        GEOSGeom_createCollection_r(h, GEOS_GEOMETRYCOLLECTION, parts.data(), unsigned(parts.size())));
    if (!all)
        return false;
    // The merge has to precede the fill: where two buffers overlap, odd-even filling would count
    // the area twice and leave it free.
    GeosGeometryPtr merged(GEOSUnaryUnion_r(h, all.get()));
    if (!merged || GEOSisEmpty_r(h, merged.get()))
        return false;

    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    AddPolygons(path, merged.get(), cellSize, turn, m_centre.x, m_centre.y);
    const QRectF bounds = path.boundingRect();
    if (path.isEmpty() || !std::isfinite(bounds.right()) || !std::isfinite(bounds.bottom()))
        return false;
    // A part 100 mm wide with a margin of 2 ends at 104 mm, which at 4 mm cells is 26.0 and gives
    // 27 columns.
    const double columns = std::floor(std::max(0.0, bounds.right())) + 1.0;
    const double rows = std::floor(std::max(0.0, bounds.bottom())) + 1.0;
    // Compared as doubles before the casts below, so that huge bounds cannot overflow an int.
    if (columns > maxColumns || rows > maxRows || columns * rows > double(kMaxRasterPixels))
        return false;
    raster.columns = int(columns);
    raster.rows = int(rows);
    raster.image = QImage(raster.columns, raster.rows, QImage::Format_Grayscale8);
    if (raster.image.isNull())
        return false;
    raster.image.fill(255);
    {
        QPainter painter(&raster.image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::black);
        // A stroke half a cell diagonal wide each side: every cell the
        // outline passes through is occupied, not only those whose centre
        // lies inside.
        QPen pen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPath(path);
    }
    // Image row j holds cells j (y grows with the row): the raster is never shown.
    for (int i = 0; i < raster.columns; ++i)
        for (int j = 0; j < raster.rows; ++j)
            if (raster.image.constScanLine(j)[i] != 255) {
                raster.xs.push_back(i);
                raster.ys.push_back(j);
            }
    return raster.IsReady();
}

CNestedPart* CNestedPartArray::AddNew()
{
    // The array keeps ownership; the returned pointer survives later growth and sorting, which
    // move the unique_ptr and not the part.
    emplace_back(std::make_unique<CNestedPart>());
    return back().get();
}

// Passes repeat at one gap until none swaps, then the gap halves. Areas 1, 2, 3, 4 become 3, 4, 1,
// 2 at gap 2 and 4, 3, 2, 1 at gap 1. Equal areas are not swapped, so the passes come to an end.
void CNestedPartArray::SortByArea()
{
    const size_t n = size();
    size_t gap = n / 2;
    for (;;) {
        bool swapped = false;
        for (size_t i = 0; i + gap < n; ++i)
            if ((*this)[i]->area < (*this)[i + gap]->area) {
                std::swap((*this)[i], (*this)[i + gap]);
                swapped = true;
            }
        if (swapped)
            continue;
        if (gap <= 1)
            break;
        gap /= 2;
    }
}
