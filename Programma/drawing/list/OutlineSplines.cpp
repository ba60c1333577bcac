// The splines of the fuselage outline layers: their end vertices, splitting
// one in two and joining two neighbours, undoably.
#include "drawing/list/DDKCurves.h"

#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/list/LayerTable.h"

#include <cmath>

namespace {

const char* const kOutlineLayers[] = {"SIDE_UPPER", "SIDE_LOWER", "TOP_RIGHT", "TOP_LEFT"};

bool IsLiveSpline(const CElement* e, int layer)
{
    return !e->IsErased() && e->GetLayer() == layer && e->GetKind() == ELEM_SPLINE;
}

// The layer's live splines with index in [from, to) move to the end of the
// list: each is copied there and the original erased with the marker, so
// that the outline keeps its order after a change and the change can be undone.
void ReappendLayerSplines(CDDKCurves& list, int layer, int from, int to, int marker, CIdList* ids)
{
    for (int i = from; i < to; ++i) {
        if (!IsLiveSpline(list.GetAt(i), layer))
            continue;
        list.AddCopy(*list.GetAt(i), -999);
        list.EraseAt(i, marker, ids);
    }
}

// A spline through the points, with the given end tangents when asked.
bool BuildOutlineSpline(CElement& e, CPointList& points, bool withTangents, const double start[2],
                        const double end[2])
{
    if (withTangents)
        return e.SetSplineWithTangents(&points, start[0], start[1], end[0], end[1]);
    return e.SetSplineThroughPoints(&points);
}

// The position within its span (0 at the span's start point, 1 at its end)
// of a spline curve's parameter.
double SpanFraction(const GkCurve* curve, const GkCurveParam& p)
{
    if (!curve || curve->type != GK_TYPE_SPLINE)
        return p.t;
    const auto* data = static_cast<const GkSplineData*>(curve->data);
    if (p.index < 0 || p.index + 1 >= data->count + data->order)
        return p.t;
    const double a = data->knots[p.index], b = data->knots[p.index + 1];
    return b - a > 0 ? (p.t - a) / (b - a) : 0.0;
}

// The first vertex of each layer's first live spline and the last vertex
// of its last one; false when a layer or its splines are missing.
bool CollectEndVertices(CDDKCurves& list, const char* const* names, int count, std::vector<uint32_t>& ids,
                        std::vector<uint32_t>& vertices)
{
    CLayerTable* layers = list.GetLayerTable();
    for (int n = 0; n < count; ++n) {
        const int layer = layers ? layers->Find(names[n]) : -1;
        if (layer < 0)
            return false;
        CElement *first = nullptr, *last = nullptr;
        for (CElement* e : list) {
            if (!IsLiveSpline(e, layer))
                continue;
            if (!first)
                first = e;
            last = e;
        }
        if (!first)
            return false;
        ids.push_back(uint32_t(first->GetId()));
        vertices.push_back(0);
        ids.push_back(uint32_t(last->GetId()));
        vertices.push_back(uint32_t(std::max(0, last->GetSplinePointCount() - 1)));
    }
    return true;
}

bool HasPair(const std::vector<uint32_t>& ids, const std::vector<uint32_t>& vertices, int32_t id, int vertex)
{
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == uint32_t(id) && vertices[i] == uint32_t(vertex))
            return true;
    return false;
}

} // namespace

bool CDDKCurves::GetOutlineEndVertices(std::vector<uint32_t>& ids, std::vector<uint32_t>& vertices)
{
    return CollectEndVertices(*this, kOutlineLayers, 4, ids, vertices);
}

bool CDDKCurves::GetOutlineEndGrips(std::vector<uint32_t>& ids, std::vector<uint32_t>& grips)
{
    // The left top outline follows the right one: its grips are never edited.
    return CollectEndVertices(*this, kOutlineLayers, 3, ids, grips);
}

bool CDDKCurves::IsOutlineEndGrip(int32_t id, int grip)
{
    std::vector<uint32_t> ids, grips;
    GetOutlineEndGrips(ids, grips);
    return HasPair(ids, grips, id, grip);
}

bool CDDKCurves::IsOutlineEndVertex(int32_t id, int vertex)
{
    std::vector<uint32_t> ids, vertices;
    GetOutlineEndVertices(ids, vertices);
    return HasPair(ids, vertices, id, vertex);
}

bool CDDKCurves::SplitOutlineSpline(int32_t id, double x, double y, int undoMarker, CIdList* undoIds)
{
    const int index = FindIndex(id);
    CElement* spline = index >= 0 ? GetAt(index) : nullptr;
    const CSplineData* data = spline ? spline->GetSplineData() : nullptr;
    if (!data || data->controlPoints)
        return false;
    // The span of the spline's own curve: span s runs between its points
    // s - 3 and s - 2. A point that projects onto one of them splits nothing.
    int span = 0;
    double t = 0;
    CPointListPoint foot;
    spline->ProjectPoint(&span, &t, x, y, &foot, spline->GetCurve(1));
    const double within = SpanFraction(spline->GetCurve(1), GkCurveParam{t, span});
    if (within < 1e-7 || std::fabs(within - 1.0) < 1e-7)
        return false;
    CPointList first, second;
    for (int i = 0; i < int(data->points.size()); ++i)
        (i < span - 2 ? first : second).AddCopy(*data->points[size_t(i)]);
    first.AddPoint(x, y, 1);
    second.InsertCopyAt(0, CPointListPoint(x, y, 1));
    if (first.size() < 2 || second.size() < 2)
        return false;
    const double reach = GetExtents(false).Width() / 30;
    double joinEnd[2] = {first.back()->x - first[first.size() - 2]->x,
                         first.back()->y - first[first.size() - 2]->y};
    double joinStart[2] = {second[1]->x - second[0]->x, second[1]->y - second[0]->y};
    ScaleVector(&joinEnd[0], &joinEnd[1], reach);
    ScaleVector(&joinStart[0], &joinStart[1], reach);
    CElement halfA, halfB;
    const bool tangents = data->withTangents != 0;
    if (!BuildOutlineSpline(halfA, first, tangents, data->startTangent, joinEnd) ||
        !BuildOutlineSpline(halfB, second, tangents, joinStart, data->endTangent))
        return false;
    const int layer = spline->GetLayer();
    const int count = GetCount();
    ReappendLayerSplines(*this, layer, 0, index, undoMarker, undoIds);
    for (CElement* half : {&halfA, &halfB}) {
        half->SetLayer(int16_t(layer));
        AddCopy(*half, -999);
    }
    EraseAt(index, undoMarker, undoIds);
    ReappendLayerSplines(*this, layer, index + 1, count, undoMarker, undoIds);
    RecalcExtents(false);
    return true;
}

bool CDDKCurves::JoinOutlineSplines(int32_t id, int direction, int undoMarker, CIdList* undoIds)
{
    const int index = FindIndex(id);
    if (index < 0 || GetAt(index)->GetKind() != ELEM_SPLINE)
        return false;
    const int layer = GetAt(index)->GetLayer();
    int partner = -1;
    if (direction <= 0) {
        for (int i = index - 1; i >= 0 && partner < 0; --i)
            partner = IsLiveSpline(GetAt(i), layer) ? i : -1;
    } else {
        for (int i = index + 1; i < GetCount() && partner < 0; ++i)
            partner = IsLiveSpline(GetAt(i), layer) ? i : -1;
    }
    if (partner < 0)
        return false;
    const int firstIndex = std::min(index, partner), secondIndex = std::max(index, partner);
    const CSplineData* a = GetAt(firstIndex)->GetSplineData();
    const CSplineData* b = GetAt(secondIndex)->GetSplineData();
    if (!a || !b)
        return false;
    CPointList points(a->points);
    for (size_t i = 1; i < b->points.size(); ++i)
        points.AddCopy(*b->points[i]);
    CElement joined;
    if (!BuildOutlineSpline(joined, points, a->withTangents || b->withTangents, a->startTangent,
                            b->endTangent))
        return false;
    const int count = GetCount();
    ReappendLayerSplines(*this, layer, 0, firstIndex, undoMarker, undoIds);
    EraseAt(firstIndex, undoMarker, undoIds);
    EraseAt(secondIndex, undoMarker, undoIds);
    joined.SetLayer(int16_t(layer));
    AddCopy(joined, -999);
    ReappendLayerSplines(*this, layer, firstIndex + 1, count, undoMarker, undoIds);
    RecalcExtents(false);
    return true;
}

bool CDDKCurves::SmoothJunction(int32_t id, int grip, int undoMarker, CIdList* undoIds)
{
    const CElement* spline = FindById(id);
    if (!spline || spline->GetKind() != ELEM_SPLINE || spline->IsErased())
        return false;
    if (grip == 0)
        return JoinOutlineSplines(id, -1, undoMarker, undoIds);
    if (grip == spline->GetSplinePointCount() - 1)
        return JoinOutlineSplines(id, 1, undoMarker, undoIds);
    return false;
}
