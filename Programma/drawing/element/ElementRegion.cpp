// Regions: making them, their holes, interior point, orientation and the
// vertex editing of grips.
#include "drawing/element/Element.h"

#include "core/ProgramContext.h"
#include "drawing/element/RegionGeometry.h"
#include "drawing/element/RegionPayload.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Copies the chunked vertices into one list that can be edited freely. A null curve or one that is
// not a polyline gives an empty list.
std::vector<GkVertex> LoopVertices(const GkCurve* curve)
{
    std::vector<GkVertex> v;
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return v;
    auto* data = static_cast<const GkPolylineData*>(curve->data);
    const int32_t chunks = gk_polyline_chunk_count(data);
    for (int32_t k = 0; k < chunks; ++k) {
        GkVertexChunk chunk;
        if (!gk_polyline_get_chunk(data, k, &chunk))
            break;
        // Later chunks begin with the vertex that ended the one before, so it is skipped: two
        // chunks of 3 give 5 vertices, not 6.
        for (int32_t i = k == 0 ? 0 : 1; i < chunk.count; ++i)
            v.push_back(chunk.vertices[i]);
    }
    return v;
}

// The caller owns the result, which is null for an empty list or a failed allocation.
GkCurve* PolylineFromVertices(const std::vector<GkVertex>& v)
{
    if (v.empty())
        return nullptr;
    GkCurve* curve = gk_polyline_alloc(int32_t(v.size()), int32_t(v.size()));
    if (!curve)
        return nullptr;
    auto* data = static_cast<GkPolylineData*>(curve->data);
    std::copy(v.begin(), v.end(), data->vertices);
    curve->start = GkCurveParam{0.0, 0};
    // The end parameter is the last vertex number, paired with the index of the last segment: 5
    // vertices give 4.0 and segment 3. The max keeps a single vertex at segment 0 instead of -1.
    curve->end = GkCurveParam{double(v.size()) - 1, std::max(int32_t(v.size()) - 2, 0)};
    gk_curve_update_box(curve);
    return curve;
}

// A closed square stores 5 vertices, the first repeated at the end, and so counts 4 segments.
// Anything but a polyline counts 0.
int LoopSegmentCount(const GkCurve* curve)
{
    return curve && curve->type == GK_TYPE_POLYLINE ? std::max(0, gk_polyline_vertex_count(curve) - 1) : 0;
}

// Frees the old curve and hands the new one to the element. The kind is read first and passed back
// in, so a region's outline does not turn the element into a plain polyline.
void ReplaceElementCurve(CElement& element, GkCurve* curve)
{
    int16_t kind = element.GetKind();
    gk_curve_free(element.DetachCurve());
    element.SetCurve(curve, false, kind);
}

bool RectsOverlap(CElement* a, CElement* b)
{
    CDoubleRect ra, rb;
    a->GetBoundingRect(ra);
    b->GetBoundingRect(rb);
    return ra.Intersects(rb);
}

// A missing curve is reported as infinitely far in effect, so it loses every nearest-loop
// comparison.
double CurveDistance(const GkCurve* curve, double x, double y)
{
    if (!curve)
        return std::numeric_limits<double>::max();
    const GkPoint q{x, y};
    GkPoint foot{x, y};
    gk_curve_project_point(curve, &q, nullptr, &foot);
    return std::hypot(foot.x - x, foot.y - y);
}

} // namespace

// Kind and payload type must both agree. Null is how the other region methods recognise an element
// that is not a region, and it is also the answer while OrientRegion has the kind switched.
CRegionData* CElement::GetRegionData() const
{
    return m_kind == ELEM_REGION ? dynamic_cast<CRegionData*>(m_payload.get()) : nullptr;
}

int CElement::GetRegionBoundaryCount() const
{
    const CRegionData* data = GetRegionData();
    return data ? data->GetBoundaryCount() : 0;
}

CElement* CElement::GetRegionBoundary(int i) const
{
    const CRegionData* data = GetRegionData();
    return data ? data->GetBoundary(i) : nullptr;
}

// Makes this element a region from the source's outline. A refused source leaves this element
// cleared, not as it was before the call.
bool CElement::MakeRegion(CElement* source, bool requireSimpleClosed, bool refit, void* refitContext)
{
    if (!source || (requireSimpleClosed && !IsSimpleClosedCurve(source))) {
        Clear(false, false);
        return false;
    }
    // The outline is copied before this element's geometry goes: the source
    // may be this element itself.
    CElement boundary;
    ToRegionBoundaryCurve(source, &boundary, refit, refitContext);
    // The converted outline is preferred, with a copy of the source's own curve as the fallback.
    // Either way the curve belongs to this method until SetCurve, which is why the refusal below
    // frees it.
    GkCurve* curve = boundary.GetCurve(1)
                         ? boundary.DetachCurve()
                         : (source->GetCurve(1) ? gk_curve_copy(source->GetCurve(1)) : nullptr);
    if (!curve || curve->type != GK_TYPE_POLYLINE) {
        gk_curve_free(curve);
        Clear(false, false);
        return false;
    }
    FreeGeometry();
    if (!GetRegionData() || m_kind != ELEM_REGION) {
        m_kind = ELEM_REGION;
        // The payload is tested directly because GetRegionData also looks at the kind. One that is
        // already region data is kept instead of being replaced.
        if (!dynamic_cast<CRegionData*>(m_payload.get()))
            m_payload = std::make_unique<CRegionData>();
    }
    m_kind = ELEM_REGION;
    SetCurve(curve, false, ELEM_REGION);
    SetChanged(true);
    Invalidate();
    ::FixClosingVertex(m_curve);
    return true;
}

// A hole must be a simple closed curve inside the outline, and must neither contain, lie in nor
// cross an existing hole.
bool CElement::CanAddRegionHole(CElement* candidate)
{
    CRegionData* data = GetRegionData();
    if (!data || !candidate || !IsSimpleClosedCurve(candidate))
        return false;
    if (!CurveContainsCurve(m_curve, candidate->GetCurve(0)))
        return false;
    for (int i = 0; i < data->GetBoundaryCount(); ++i) {
        CElement* hole = data->GetBoundary(i);
        // Containment needs overlapping boxes, so the cheap box test spares distant holes the two
        // costlier ones. It is asked both ways because either loop may be the inner one.
        if (RectsOverlap(hole, candidate) && (CurveContainsCurve(hole->GetCurve(0), candidate->GetCurve(0)) ||
                                              CurveContainsCurve(candidate->GetCurve(0), hole->GetCurve(0))))
            return false;
        // Catches partly overlapping holes, where neither contains the other.
        if (CurveIntersectionCount(hole->GetCurve(0), candidate->GetCurve(0)) > 0)
            return false;
    }
    return true;
}

bool CElement::AddRegionBoundary(CElement* source, bool validate, bool refit, void* refitContext)
{
    CRegionData* data = GetRegionData();
    if (!data || !source)
        return false;
    // With validate off, the kind, closure and placement tests are all skipped and the caller
    // answers for them.
    if (validate && (source->GetKind() != ELEM_POLYLINE || !source->IsClosed() || !CanAddRegionHole(source)))
        return false;
    if (!data->AddBoundary(source, validate, refit, refitContext))
        return false;
    // Geometry cached for the region was derived without the new hole.
    FreeCachedGeometry();
    return true;
}

// A point counts as inside when the outline contains it and no hole does.
bool CElement::IsInsideRegion(const CPointListPoint& p)
{
    CRegionData* data = GetRegionData();
    if (!data || !CurveContainsPoint(m_curve, p.x, p.y))
        return false;
    for (int i = 0; i < data->GetBoundaryCount(); ++i)
        if (CurveContainsPoint(data->GetBoundary(i)->GetCurve(1), p.x, p.y))
            return false;
    return true;
}

// Does nothing while the stored point is valid. The box centre is tried first; if it falls in a
// hole or a notch, a horizontal line through it is cut with all loops and the middle of the
// leftmost span is used.
void CElement::UpdateRegionInteriorPoint()
{
    CRegionData* data = GetRegionData();
    if (!data || data->IsInteriorPointValid() || !m_curve)
        return;
    CDoubleRect box;
    GetBoundingRect(box);
    CPointListPoint centre = box.CenterPoint();
    centre.flag = 1;
    if (IsInsideRegion(centre)) {
        data->SetInteriorPoint(centre);
        return;
    }
    // The probe must start and end well outside the region. A box 4 by 2 gives d = 60, so the line
    // runs 60 past each side.
    const double d = 10.0 * (std::fabs(box.Width()) + std::fabs(box.Height()));
    const GkPoint a{box.right + d, centre.y}, b{box.left - d, centre.y};
    GkCurvePtr probe(gk_line_new(&a, &b));
    std::vector<GkPoint> crossings;
    auto collect = [&](const GkCurve* curve) {
        GkList* points = gk_list_new();
        gk_curve_intersect(probe.get(), curve, points);
        for (GkNode* n = gk_list_first(points); n; n = gk_node_next(n))
            crossings.push_back(static_cast<GkIntersection*>(gk_node_data(n))->point);
        // The points were copied out above, so the list can be freed together with its
        // intersection records.
        gk_list_free_with(points, gk_free);
    };
    collect(m_curve);
    for (int i = 0; i < data->GetBoundaryCount(); ++i)
        collect(data->GetBoundary(i)->GetCurve(1));
    // Without a pair of crossings the point stays invalid, and the next request tries again.
    if (crossings.size() < 2)
        return;
    std::sort(crossings.begin(), crossings.end(),
              [](const GkPoint& p, const GkPoint& q) { return p.x < q.x; });
    // From the left, the first crossing enters the outline and the second leaves it or meets a
    // hole. An outline from 0 to 10 with a hole from 3 to 7 gives 0, 3, 7, 10, and the point lands
    // at 1.5.
    data->SetInteriorPoint(
        CPointListPoint((crossings[0].x + crossings[1].x) / 2, (crossings[0].y + crossings[1].y) / 2, 1));
}

CPointListPoint CElement::GetRegionInteriorPoint()
{
    CRegionData* data = GetRegionData();
    if (!data)
        return CPointListPoint(0.0, 0.0, 1);
    if (!data->IsInteriorPointValid())
        UpdateRegionInteriorPoint();
    return data->GetInteriorPoint();
}

// With checkInside set, a point outside the region or in a hole is ignored and the stored one
// stays.
void CElement::SetRegionInteriorPoint(const CPointListPoint& p, bool checkInside)
{
    CRegionData* data = GetRegionData();
    if (!data || (checkInside && !IsInsideRegion(p)))
        return;
    data->SetInteriorPoint(p);
}

// Returns a hole index, or -1 for the outline; -1 also answers for an element that is not a
// region. The comparison is strict, so a tie goes to the outline, then to the earlier hole.
int CElement::FindNearestRegionBoundary(double x, double y)
{
    CRegionData* data = GetRegionData();
    if (!data)
        return -1;
    int nearest = -1;
    double best = CurveDistance(m_curve, x, y);
    for (int i = 0; i < data->GetBoundaryCount(); ++i) {
        const double d = CurveDistance(data->GetBoundary(i)->GetCurve(1), x, y);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

void CElement::SetRegionFillColor(uint16_t color)
{
    if (CRegionData* data = GetRegionData())
        data->fillColor = color;
}

uint16_t CElement::GetRegionFillColor() const
{
    const CRegionData* data = GetRegionData();
    return data ? data->fillColor : 0xFFFF;
}

void CElement::SetRegionTransparency(uint8_t percent)
{
    // Stored values stop at 100, so 130 becomes 100 and the getter's 255 can only mean that there
    // is no region.
    if (CRegionData* data = GetRegionData())
        data->transparency = std::min<uint8_t>(percent, 100);
}

uint8_t CElement::GetRegionTransparency() const
{
    const CRegionData* data = GetRegionData();
    return data ? data->transparency : 255;
}

void CElement::SetRegionHatch(int16_t style)
{
    if (CRegionData* data = GetRegionData())
        data->hatchStyle = style;
}

int16_t CElement::GetRegionHatch() const
{
    const CRegionData* data = GetRegionData();
    return data ? data->hatchStyle : int16_t(-1);
}

void CElement::SetRegionHatchScale(double scale)
{
    if (CRegionData* data = GetRegionData())
        data->hatchScale = scale;
}

double CElement::GetRegionHatchScale() const
{
    const CRegionData* data = GetRegionData();
    return data ? data->hatchScale : 1.0;
}

void CElement::SetRegionHatchAngle(double angle)
{
    if (CRegionData* data = GetRegionData())
        data->hatchAngle = angle;
}

double CElement::GetRegionHatchAngle() const
{
    const CRegionData* data = GetRegionData();
    return data ? data->hatchAngle : 1.0;
}

// Applies the rules for holes to the finished region, and also limits how often each loop may meet
// itself.
bool CElement::IsValidRegion()
{
    CRegionData* data = GetRegionData();
    if (!data || !m_curve || !gk_curve_is_closed(m_curve))
        return false;
    auto selfCrossings = [](const GkCurve* curve) {
        GkList* points = gk_list_new();
        const int32_t n = gk_curve_self_intersect(curve, points);
        gk_list_free_with(points, gk_free);
        return n;
    };
    // One reported self-crossing is tolerated, two or more fail the loop.
    if (selfCrossings(m_curve) > 1)
        return false;
    const int count = data->GetBoundaryCount();
    for (int i = 0; i < count; ++i) {
        const GkCurve* hole = data->GetBoundary(i)->GetCurve(1);
        if (!hole || selfCrossings(hole) > 1 || !CurveContainsCurve(m_curve, hole))
            return false;
        // Starting at i + 1 compares each pair once: three holes give 0-1, 0-2 and 1-2.
        for (int j = i + 1; j < count; ++j) {
            const GkCurve* other = data->GetBoundary(j)->GetCurve(1);
            if (CurveContainsCurve(hole, other) || CurveContainsCurve(other, hole) ||
                CurveIntersectionCount(hole, other) > 0)
                return false;
        }
    }
    return true;
}

// Leaves the outline counter-clockwise and the holes clockwise. An outline with area 12 is
// reversed and one with -12 is kept; for holes it is the other way round.
void CElement::OrientRegion()
{
    CRegionData* data = GetRegionData();
    if (!data || !m_curve)
        return;
    // CurveSignedArea is positive for a clockwise loop.
    if (CurveSignedArea(this, m_curve, false) > 0) {
        // The polyline reversal, with the region's kind put back after it.
        m_kind = ELEM_POLYLINE;
        ReverseDirection(0.0, 0.0);
        m_kind = ELEM_REGION;
    }
    for (int i = 0; i < data->GetBoundaryCount(); ++i) {
        CElement* hole = data->GetBoundary(i);
        if (CurveSignedArea(hole, hole->GetCurve(1), false) < 0)
            hole->ReverseDirection(0.0, 0.0);
    }
    FreeCachedGeometry();
}

// Hole indices obtained before sorting may name different holes afterwards.
void CElement::SortRegionBoundaries(bool descending)
{
    if (CRegionData* data = GetRegionData())
        data->SortBoundaries(descending);
}

// Segments are numbered through the outline and then the holes; k - first is the index within the
// loop found. With 4 outline segments and a hole of 3, k = 5 gives loop 0 and first 4, so local
// segment 1, while k = 7 is out of range.
bool CElement::FindRegionSegmentLoop(int k, int* loop, GkCurve** curve, int* first)
{
    CRegionData* data = GetRegionData();
    if (!data || k < 0)
        return false;
    int total = LoopSegmentCount(m_curve);
    if (k < total) {
        *loop = -1;
        *curve = m_curve;
        *first = 0;
        return true;
    }
    for (int i = 0; i < data->GetBoundaryCount(); ++i) {
        GkCurve* hole = data->GetBoundary(i)->GetCurve(1);
        const int start = total;
        total += LoopSegmentCount(hole);
        if (k < total) {
            *loop = i;
            *curve = hole;
            *first = start;
            return true;
        }
    }
    return false;
}

bool CElement::FindRegionVertexLoop(int k, int* loop, GkCurve** curve, int* first)
{
    CRegionData* data = GetRegionData();
    if (!data || k < 0)
        return false;
    int total = LoopSegmentCount(m_curve);
    // The bound is inclusive because a loop has one more vertex than segments. With 4 outline
    // segments and a hole of 3, k = 4 is the outline's closing vertex, and the hole answers to 5
    // through 7. Its starting vertex is reached as its closing copy, 7.
    if (k <= total) {
        *loop = -1;
        *curve = m_curve;
        *first = 0;
        return true;
    }
    for (int i = 0; i < data->GetBoundaryCount(); ++i) {
        GkCurve* hole = data->GetBoundary(i)->GetCurve(1);
        const int start = total;
        total += LoopSegmentCount(hole);
        if (k <= total) {
            *loop = i;
            *curve = hole;
            *first = start;
            return true;
        }
    }
    return false;
}

bool CElement::RemoveRegionVertex(int k, bool validate)
{
    int loop = -1, first = 0;
    GkCurve* curve = nullptr;
    if (!FindRegionVertexLoop(k, &loop, &curve, &first))
        return false;
    std::vector<GkVertex> v = LoopVertices(curve);
    const size_t i = size_t(k - first);
    // A closed loop keeps at least a triangle.
    if (i >= v.size() || v.size() <= 4)
        return false;
    // Both flags are taken before the erase, which shifts the positions they depend on.
    const bool wasFirst = i == 0;
    const bool wasLast = i + 1 == v.size();
    v.erase(v.begin() + std::ptrdiff_t(i));
    // Removing either end breaks the closure, so the other end is moved to match. A B C D A
    // without its first vertex becomes B C D B; without its last it becomes D B C D.
    if (wasFirst) {
        v.back().x = v.front().x;
        v.back().y = v.front().y;
    } else if (wasLast) {
        v.front().x = v.back().x;
        v.front().y = v.back().y;
    }
    // No segment starts at the final vertex, so it carries no arc.
    v.back().bulge = 0.0;
    CElement* owner = loop < 0 ? this : GetRegionBoundary(loop);
    ReplaceElementCurve(*owner, PolylineFromVertices(v));
    ClearGripCache();
    FreeCachedGeometry();
    // The check looks at the region after the edit. A false result does not put the vertex back.
    return validate ? IsValidRegion() : true;
}

bool CElement::InsertRegionVertex(double x, double y, int vertexIndex, int loop, bool validate)
{
    if (!GetRegionData())
        return false;
    // A loop index outside the holes, such as -1, selects the outline.
    CElement* owner = (loop >= 0 && loop < GetRegionBoundaryCount()) ? GetRegionBoundary(loop) : this;
    if (!owner->InsertVertex(x, y, vertexIndex, 0, owner->GetCurve(1)))
        return false;
    // The caches belong to the region, so they are dropped here even when the vertex went into a
    // hole.
    ClearGripCache();
    FreeCachedGeometry();
    return validate ? IsValidRegion() : true;
}
