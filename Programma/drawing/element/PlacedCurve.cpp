#include "drawing/element/PlacedCurve.h"

#include "core/Transform2D.h"
#include "drawing/element/PlacedFrames.h"

#include <algorithm>
#include <cmath>

namespace {

bool HasBulge(const GkCurve* curve)
{
    bool bulged = false;
    const auto* data = static_cast<const GkPolylineData*>(curve->data);
    for (int32_t k = 0; k < gk_polyline_chunk_count(data) && !bulged; ++k) {
        GkVertexChunk chunk{};
        if (gk_polyline_get_chunk(data, k, &chunk))
            for (int32_t i = 0; i + 1 < chunk.count && !bulged; ++i)
                bulged = chunk.vertices[i].bulge != 0.0;
    }
    return bulged;
}

// A whole polyline with arcs under a map that does not keep circles round:
// its rational quadratic spline (each arc a conic, each line a straight
// span, same parameters), whose control points the map takes exactly. A
// part of one goes as the kernel maps it.
GkCurve* PlacedBulgedPolyline(const GkCurve* curve, const GkMatrix& m)
{
    const auto* polyline = static_cast<const GkPolylineData*>(curve->data);
    const int32_t n = gk_polyline_vertex_count(curve);
    if (curve->start.t != 0.0 || curve->end.t != double(n - 1)) {
        GkCurve* copy = gk_curve_copy(curve);
        if (copy && gk_curve_transform(copy, &m))
            return copy;
        gk_curve_free(copy);
        return nullptr;
    }
    GkSplineData* data = gk_spline_from_polyline(polyline);
    GkCurve* placed = data ? gk_curve_alloc() : nullptr;
    if (!placed) {
        gk_spline_data_free(data);
        return nullptr;
    }
    for (int32_t i = 0; i < data->count; ++i)
        gk_matrix_apply_hpoint(&data->ctrl[i], &m, &data->ctrl[i]);
    placed->type = GK_TYPE_CONIC;
    placed->data = data;
    gk_spline_set_range(data, &placed->start, &placed->end);
    gk_curve_update_box(placed);
    return placed;
}

// A copy of the curve placed by m: a whole polyline with arcs under a map
// that does not keep circles round as its rational spline, any other curve
// as the kernel maps it. Null when the kernel cannot map it.
GkCurve* PlacedCopy(const GkCurve* curve, const GkMatrix& m)
{
    if (curve->type == GK_TYPE_POLYLINE && !gk_matrix_is_similarity(&m) && HasBulge(curve))
        return PlacedBulgedPolyline(curve, m);
    GkCurve* copy = gk_curve_copy(curve);
    if (copy && !gk_curve_transform(copy, &m)) {
        gk_curve_free(copy);
        return nullptr;
    }
    return copy;
}

// The box of the spline placed from source by m, from its extremes: the
// kernel's box of a spline is that of its control points, which a
// stretched arc's lie far outside of. The extremes of the curve placed by
// m's linear part are measured once and remembered.
void FitBox(const GkCurve* source, const GkMatrix& m, GkCurve* placed)
{
    CPlacedFrames& frames = CPlacedFrames::OfThisThread();
    GkBox box{};
    if (frames.Find(source, m, box)) {
        placed->box = box;
        return;
    }
    const GkMatrix linear{m.a, m.b, 0.0, m.d, m.e, 0.0};
    GkCurve* untranslated = PlacedCopy(source, linear);
    if (untranslated && gk_type_is_spline(untranslated->type) && gk_spline_extreme_box(untranslated, &box)) {
        placed->box = frames.Keep(source, m, box);
    } else if (gk_spline_extreme_box(placed, &box)) {
        placed->box = box;
    }
    gk_curve_free(untranslated);
}

} // namespace

CPlacedCurve::~CPlacedCurve()
{
    gk_curve_free(m_copy);
}

const GkCurve* CPlacedCurve::Place(const GkCurve* curve, const CTransform2D& t, bool withBox)
{
    gk_curve_free(m_copy);
    m_copy = nullptr;
    if (!curve || !curve->data)
        return nullptr;
    const GkMatrix m{t.m00, t.m01, t.m02, t.m10, t.m11, t.m12};
    const auto map = [&m](double x, double y) {
        const GkPoint p{x, y};
        GkPoint r;
        gk_matrix_apply_point(&p, &m, &r);
        return r;
    };
    // As the kernel's transform: a map that does not keep the orientation
    // turns every bulge.
    const bool flip = !(gk_matrix_determinant(&m) > 0);
    m_curve = *curve;
    switch (curve->type) {
    case GK_TYPE_LINE: {
        const auto* line = static_cast<const GkLineData*>(curve->data);
        m_line = {map(line->p0.x, line->p0.y), map(line->p1.x, line->p1.y)};
        m_curve.data = &m_line;
        if (withBox)
            gk_curve_update_box(&m_curve);
        return &m_curve;
    }
    case GK_TYPE_ARC:
        if (gk_matrix_is_similarity(&m)) {
            m_arc = *static_cast<const GkArcData*>(curve->data);
            m_arc.p0 = map(m_arc.p0.x, m_arc.p0.y);
            m_arc.p1 = map(m_arc.p1.x, m_arc.p1.y);
            if (flip)
                m_arc.bulge = -m_arc.bulge;
            m_curve.data = &m_arc;
            if (withBox)
                gk_curve_update_box(&m_curve);
            return &m_curve;
        }
        break;
    case GK_TYPE_POLYLINE: {
        const auto* data = static_cast<const GkPolylineData*>(curve->data);
        if (!gk_matrix_is_similarity(&m) && HasBulge(curve)) {
            m_copy = PlacedCopy(curve, m);
            if (!m_copy)
                return nullptr;
            break;
        }
        if (data->more || data->count < 0)
            break;
        m_vertices.resize(size_t(data->count));
        for (int32_t i = 0; i < data->count; ++i) {
            const GkVertex& v = data->vertices[i];
            const GkPoint p = map(v.x, v.y);
            m_vertices[size_t(i)] = {p.x, p.y, flip ? -v.bulge : v.bulge};
        }
        m_polyline = {m_vertices.data(), data->count, data->count, nullptr};
        m_curve.data = &m_polyline;
        if (withBox)
            gk_curve_update_box(&m_curve);
        return &m_curve;
    }
    default:
        break;
    }
    if (!m_copy)
        m_copy = PlacedCopy(curve, m);
    if (m_copy && withBox && gk_type_is_spline(m_copy->type))
        FitBox(curve, m, m_copy);
    return m_copy;
}
