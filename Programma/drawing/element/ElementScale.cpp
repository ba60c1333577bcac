// Uniform scaling of one element about a base point: p' = b + (p - b)·f,
// lengths × f.
#include "core/Transform2D.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/ops/ElementOps.h"
#include "kernel/GeomKernel.h"

namespace {

// Written as f·p + (1 - f)·b, as the kernel scales curves: a factor of 1
// gives every coordinate back exactly.
double ScaleX(const CPointListPoint& b, double x, double f)
{
    return f * x + (1.0 - f) * b.x;
}

double ScaleY(const CPointListPoint& b, double y, double f)
{
    return f * y + (1.0 - f) * b.y;
}

void ScalePoint(CPointListPoint& p, const CPointListPoint& b, double f)
{
    p.x = ScaleX(b, p.x, f);
    p.y = ScaleY(b, p.y, f);
}

} // namespace

bool CElement::Scale(const CPointListPoint& base, double factor)
{
    const double f = factor;
    const GkPoint centre{base.x, base.y};
    if (m_payload && m_payload->Scale(*this, base, f)) {
        ScaleAttachment(base, f);
        Invalidate();
        SetChanged(true);
        return true;
    }
    switch (m_kind) {
    case ELEM_XLINE:
    case ELEM_RAY: {
        double x1, y1, x2, y2;
        if (!GetEndPoint(0, &x1, &y1, GetCurve(1)) || !GetEndPoint(1, &x2, &y2, GetCurve(1)))
            return false;
        const int16_t kind = m_kind;
        SetLine(ScaleX(base, x1, f), ScaleY(base, y1, f), ScaleX(base, x2, f), ScaleY(base, y2, f));
        m_kind = kind;
        break;
    }
    case ELEM_CIRCLE: {
        double v[6];
        GetCircleDefinition(v);
        SetArc(ScaleX(base, v[0], f), ScaleY(base, v[1], f), v[2] * f, v[3], v[4], int(v[5]));
        m_kind = ELEM_CIRCLE;
        break;
    }
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC: {
        double v[5] = {0, 0, 0, 0, 0};
        if (DefinitionKind() == ELEM_ELLIPSE) {
            std::copy(Definition(), Definition() + 5, v);
        } else if (m_curve) {
            GkPoint c{0, 0};
            gk_conic_get_ellipse(m_curve, &c, &v[2], &v[3], &v[4]);
            v[0] = c.x;
            v[1] = c.y;
        }
        const double cx = ScaleX(base, v[0], f), cy = ScaleY(base, v[1], f);
        if (m_kind == ELEM_ELLIPSE) {
            SetEllipse(cx, cy, v[2] * f, v[3] * f, v[4]);
        } else if (CEllipticalArcData* arc = GetEllipticalArcData()) {
            const double start = arc->start, end = arc->end;
            SetEllipticalArc(cx, cy, v[2] * f, v[3] * f, v[4], start, end, true, true);
        }
        break;
    }
    case ELEM_SPLINE:
    case ELEM_SMART_SHAPE:
        // Their uniform rule is the equal-factor case of the two-factor one
        // (control points and tangents, shape points and corner sizes); a
        // spline or a shape never splits.
        ScaleXY(base, f, f, nullptr, nullptr, 1);
        break;
    case ELEM_REGION:
        // Outline and holes; arcs stay arcs under a uniform factor.
        if (m_curve)
            gk_curve_scale(m_curve, &centre, f);
        for (int i = 0, n = ElementBoundaryCount(*this); i < n; ++i)
            if (CElement* hole = ElementBoundaryAt(*this, i))
                if (GkCurve* c = hole->GetCurve(1))
                    gk_curve_scale(c, &centre, f);
        break;
    case ELEM_PRINT_AREA:
        return true;
    case ELEM_ATTRIBUTE:
        if (CAttributeData* a = GetAttributeData()) {
            ScalePoint(a->firstPoint, base, f);
            ScalePoint(a->origin, base, f);
            a->length *= f;
            a->style.height = float(a->style.height * f);
        }
        // Its frame goes with the text; the payload is scaled already.
        if (m_curve)
            gk_curve_scale(m_curve, &centre, f);
        break;
    default:
        // Lines, arcs, polylines and the frames of the other kinds.
        if (m_curve)
            gk_curve_scale(m_curve, &centre, f);
        // Holes, picture placements and insert transforms go with the curve.
        if (m_payload) {
            CTransform2D t;
            t.ScaleAbout(base, f, f);
            m_payload->Transform(*this, t);
        }
        break;
    }
    ScaleAttachment(base, f);
    Invalidate();
    SetChanged(true);
    return true;
}
