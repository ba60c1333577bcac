#include "drawing/element/PlacedCurve.h"

#include "core/Transform2D.h"

#include <algorithm>
#include <cmath>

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
    m_copy = gk_curve_copy(curve);
    if (m_copy && !t.TransformCurve(m_copy)) {
        gk_curve_free(m_copy);
        m_copy = nullptr;
    }
    return m_copy;
}
