// A former's lightening holes: standard holes that leave a web of the
// given width all round each shape region, or its one custom hole; of all
// holes only the largest stays.
#include "drawing/element/RegionPayload.h"
#include "drawing/geos/GeosContext.h"
#include "fuselage/former/ElementPoints.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"

#include <cmath>
#include <vector>

using formergeometry::BoxOf;
using formergeometry::EndOf;

namespace {

// Segments per quarter circle of the buffers made when the kernel's offset fails.
constexpr int kQuadrantSegments = 8;
// A standard hole needs a region this much larger than its two webs.
constexpr double kSmallestHole = 3.0;
// Material narrower than this does not survive being cut out (mm).
constexpr double kNarrowestWebMM = 0.5;

// The outer boundary of each region of the list becomes a hole of the region.
void AddOuterBoundaries(CElement& region, CDDKCurves& pieces)
{
    for (CElement* piece : pieces) {
        if (piece->GetKind() != ELEM_REGION)
            continue;
        CElement boundary;
        piece->CopyAsPolyline(boundary);
        region.AddRegionBoundary(&boundary, false, false, nullptr);
    }
}

// The region shrunk by web + d and grown back by d: the hole with corners
// of radius d; through GEOS buffers when the kernel's offset fails.
void AddStandardHole(CElement& region, double web)
{
    const CDoubleRect box = BoxOf(region);
    const double size = std::min(box.Width(), box.Height());
    if (size < 2 * web + kSmallestHole)
        return;
    const double d = std::min(web, (size - 2 * web) / 2);
    CDDKCurves inner;
    if (region.OffsetRegionAppend(&inner, -(web + d), 0)) {
        CDDKCurves grown;
        bool ok = true;
        for (CElement* piece : inner)
            if (piece->GetKind() == ELEM_REGION && !piece->OffsetRegionAppend(&grown, d, 0))
                ok = false;
        if (!ok)
            return;
        if (grown.GetCount() == 1) {
            AddOuterBoundaries(region, grown);
        } else {
            CDDKCurves united;
            united.UnionOfRegions(&grown, false);
            AddOuterBoundaries(region, united);
        }
        return;
    }
    CDDKCurves shrunk, hole;
    if (!shrunk.BufferOf(&region, -(web + d), kQuadrantSegments))
        return;
    hole.AddOffsets(&shrunk, d, kQuadrantSegments, false);
    AddOuterBoundaries(region, hole);
}

// Of the holes made here, only the one of largest area stays. The holes a
// region had already (a spar passing inside the former) are no lightening
// holes: they stay, but for those the lightening hole has swallowed.
void KeepLargestHole(CDDKCurves& regions, const std::vector<int>& kept)
{
    int made = 0;
    CElement* keeper = nullptr;
    int keeperIndex = -1;
    double largest = -1;
    for (int r = 0; r < regions.GetCount(); ++r) {
        CRegionData* data = regions.GetAt(r)->GetRegionData();
        for (int i = kept[size_t(r)]; data && i < data->GetBoundaryCount(); ++i) {
            ++made;
            const double area = std::fabs(data->GetBoundary(i)->GetArea());
            if (area > largest) {
                largest = area;
                keeper = regions.GetAt(r);
                keeperIndex = i;
            }
        }
    }
    for (int r = 0; r < regions.GetCount(); ++r) {
        CElement* region = regions.GetAt(r);
        CRegionData* data = region->GetRegionData();
        if (!data)
            continue;
        bool changed = false;
        for (int i = data->GetBoundaryCount() - 1; i >= kept[size_t(r)]; --i) {
            if (made <= 1 || (region == keeper && i == keeperIndex))
                continue;
            data->RemoveBoundary(i);
            changed = true;
        }
        CElement* hole =
            data->GetBoundaryCount() > kept[size_t(r)] ? data->GetBoundary(kept[size_t(r)]) : nullptr;
        for (int i = kept[size_t(r)] - 1; hole && i >= 0; --i) {
            if (hole->ContainsPoint(EndOf(*data->GetBoundary(i), 0))) {
                data->RemoveBoundary(i);
                changed = true;
            }
        }
        if (changed)
            region->Invalidate();
    }
}

// The sum of a measure of each region's geometry; a measure that is not
// finite counts nothing.
template <class Measure> double SumOverRegions(CDDKCurves& regions, Measure measure)
{
    GEOSContextHandle_t h = GeosHandle();
    double total = 0;
    for (CElement* e : regions) {
        if (e->GetKind() != ELEM_REGION)
            continue;
        const GeosGeometryPtr region(e->ToGeosGeometry(false));
        const double value = region ? measure(h, region.get()) : 0.0;
        if (std::isfinite(value))
            total += value;
    }
    return total;
}

// The area of the regions at least the given width across: each region
// shrunk by half the width and grown back, which drops whatever is thinner.
double AreaAtLeast(CDDKCurves& regions, double width)
{
    return SumOverRegions(regions, [width](GEOSContextHandle_t h, const GEOSGeometry* region) {
        const GeosGeometryPtr core(GEOSBuffer_r(h, region, -width / 2, kQuadrantSegments));
        if (!core || GEOSisEmpty_r(h, core.get()))
            return 0.0;
        const GeosGeometryPtr kept(GEOSBuffer_r(h, core.get(), width / 2, kQuadrantSegments));
        double area = 0;
        return kept && GEOSArea_r(h, kept.get(), &area) ? area : 0.0;
    });
}

// The length of the outer boundaries of the regions.
double OuterLength(CDDKCurves& regions)
{
    return SumOverRegions(regions, [](GEOSContextHandle_t h, const GEOSGeometry* region) {
        double total = 0;
        for (int i = 0; i < GEOSGetNumGeometries_r(h, region); ++i) {
            const GEOSGeometry* ring = GEOSGetExteriorRing_r(h, GEOSGetGeometryN_r(h, region, i));
            double length = 0;
            if (ring && GEOSLength_r(h, ring, &length))
                total += length;
        }
        return total;
    });
}

} // namespace

bool COrdinata::IsConsumedByHoles()
{
    if (TipoAllegg == 0)
        return false;
    // Half of a ring of the narrowest web round the outline.
    const double least = OuterLength(Computed().m_Shape) * kNarrowestWebMM / 2;
    return least > 0 && AreaAtLeast(Computed().m_ShapeHoles, kNarrowestWebMM) < least &&
           AreaAtLeast(Computed().m_Shape, kNarrowestWebMM) >= least;
}

int COrdinata::ApplyLighteningHoles(CFormerHost& /*project*/)
{
    Computed().m_ShapeHoles.RemoveAll();
    if (TipoAllegg == 0) {
        Computed().m_ShapeHoles.Append(&Computed().m_Shape, false, nullptr, -998, false);
        return 1;
    }
    std::vector<int> kept; // per region, the holes it had before
    for (CElement* source : Computed().m_Shape) {
        if (source->GetKind() != ELEM_REGION)
            continue;
        CElement& region = *Computed().m_ShapeHoles.GetAt(Computed().m_ShapeHoles.AddCopy(*source, -999));
        kept.push_back(region.GetRegionBoundaryCount());
        if (TipoAllegg == 1) {
            AddStandardHole(region, SpessoreAlleggMM);
        } else if (TipoAllegg == 2 && m_CustomAlleggs.GetCount() == 1) {
            CLighteningHole& hole = *m_CustomAlleggs.GetAt(0);
            hole.BuildOutline();
            if (!hole.m_bValid || hole.GetOutlines().GetCount() != 1 ||
                !region.AddRegionBoundary(hole.GetOutlines().GetAt(0), true, false, nullptr))
                return 0;
        }
    }
    KeepLargestHole(Computed().m_ShapeHoles, kept);
    return 1;
}

int COrdinata::AddClippedPieces(CDDKCurves& target, const GEOSGeom_t* region, double x0, double y0, double x1,
                                double y1, double dx, double dy)
{
    CElement rectangle, box;
    rectangle.MakePolyline(x0, y0);
    for (const auto& [x, y] : {std::pair(x1, y0), std::pair(x1, y1), std::pair(x0, y1), std::pair(x0, y0)})
        rectangle.AddVertex(x, y);
    if (!box.MakeRegion(&rectangle, false, false, nullptr))
        return 0;
    GeosGeometryPtr clip(box.ToGeosGeometry(false));
    if (!clip || !region || GEOSisEmpty_r(GeosHandle(), clip.get()))
        return 0;
    GeosGeometryPtr pieces(GEOSIntersection_r(GeosHandle(), region, clip.get()));
    if (!pieces || GEOSisEmpty_r(GeosHandle(), pieces.get()))
        return 1;
    const int first = target.GetCount();
    const int result = target.AddGeosGeometry(pieces.get()) ? 1 : 0;
    // Lines and points where the region only touches the box are no pieces.
    for (int i = target.GetCount() - 1; i >= first; --i)
        if (target.GetAt(i)->GetKind() != ELEM_REGION)
            target.RemoveAt(i);
    if (std::fabs(dx) > 1e-7 || std::fabs(dy) > 1e-7)
        for (int i = first; i < target.GetCount(); ++i)
            target.GetAt(i)->Move(dx, dy);
    return result;
}
