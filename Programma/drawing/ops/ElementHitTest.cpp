// Whether a point touches one element: the kernel's curve test first, then
// the kind's own rule (regions and pictures inside, texts on their glyphs,
// dimensions on their text frame, inserts on their content).
#include "drawing/element/Element.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/ops/ElementOps.h"

#include <cmath>

namespace {

// Quick refusal: the point lies farther than reach outside the curve's box.
bool OutsideBox(const GkCurve* curve, double x, double y, double reach)
{
    // The comparisons are strict, so a point exactly reach away still goes on to the curve test:
    // with max.x 10 and reach 2, x = 12 passes and x = 12.1 is refused.
    return x < curve->box.min.x - reach || x > curve->box.max.x + reach || y < curve->box.min.y - reach ||
           y > curve->box.max.y + reach;
}

bool CurveHit(const GkCurve* curve, double x, double y, double tolerance, GkCurveParam* position)
{
    // The box test spares the kernel call for far points. On this refusal position keeps the value
    // the caller gave it.
    if (OutsideBox(curve, x, y, tolerance))
        return false;
    GkPoint q{x, y};
    return gk_curve_hit_test(curve, &q, tolerance, position, nullptr);
}

// The curve test of the element: at the point, or probing the four points
// one tolerance away along the axes.
bool CurveOrProbeHit(const GkCurve* curve, double x, double y, double tolerance, bool probe,
                     GkCurveParam* position)
{
    if (!probe)
        return CurveHit(curve, x, y, tolerance, position);
    // The box is widened by twice the tolerance because each probe stands one tolerance away and
    // accepts the curve one tolerance further. With tolerance 3, a point 5 beyond the box can
    // still hit through the probe 2 away from it.
    if (OutsideBox(curve, x, y, 2 * tolerance))
        return false;
    const double d = tolerance;
    // Evaluation stops at the first probe that hits, so its position is the one reported.
    return CurveHit(curve, x + d, y, d, position) || CurveHit(curve, x - d, y, d, position) ||
           CurveHit(curve, x, y + d, d, position) || CurveHit(curve, x, y - d, d, position);
}

bool InGrownRect(CElement& element, double x, double y, double tolerance)
{
    CDoubleRect r;
    element.GetBoundingRect(r);
    // A null rectangle is refused before Inflate, so an element without extent is not grown into
    // one that can be hit.
    if (r.IsNull())
        return false;
    r.Inflate(tolerance, tolerance);
    return r.ContainsPoint(x, y);
}

} // namespace

bool CElement::CurveContainsPoint(const GkCurve* curve, double x, double y)
{
    if (!curve)
        return false;
    GkList* curves = gk_list_new();
    if (!curves)
        return false;
    gk_list_append(curves, const_cast<GkCurve*>(curve));
    GkPoint q{x, y};
    // Any answer other than GK_POINT_OUTSIDE counts as contained.
    const int32_t side = gk_curves_point_inside(curves, &q);
    gk_list_free(curves);
    return side != GK_POINT_OUTSIDE;
}

bool CElement::ContainsPoint(const CPointListPoint& p)
{
    GkCurve* outline = GetCurve(0);
    if (!outline)
        return false;
    GkList* curves = gk_list_new();
    if (!curves)
        return false;
    gk_list_append(curves, outline);
    // The boundaries join the outline in one list, so the kernel judges the point against all the
    // curves together. Boundaries without a curve are left out.
    for (int i = 0, n = ElementBoundaryCount(*this); i < n; ++i)
        if (CElement* b = ElementBoundaryAt(*this, i))
            if (GkCurve* c = b->GetCurve(0))
                gk_list_append(curves, c);
    GkPoint q{p.x, p.y};
    const int32_t side = gk_curves_point_inside(curves, &q);
    gk_list_free(curves);
    return side != GK_POINT_OUTSIDE;
}

bool CElement::HitTest(double x, double y, double tolerance, bool probe, int* segment, double* parameter)
{
    // Both outputs are optional and are reset first, so a miss, or a hit that belongs to no
    // segment, leaves -1 and 0.0.
    if (segment)
        *segment = -1;
    if (parameter)
        *parameter = 0.0;
    GkCurve* curve = GetCurve(0);
    if (!curve)
        return false;
    // A point is hit anywhere within its drawn size, so the larger of drawnSize and the given
    // tolerance applies.
    if (m_kind == ELEM_POINT)
        if (CPointData* point = GetPointData(); point && point->drawnSize >= tolerance)
            tolerance = point->drawnSize;
    // An index of -1 means no segment; the final step reports a segment only when the index is 0
    // or more.
    GkCurveParam position{0.0, -1};
    bool curveHit = false;
    // Texts and inserts ignore their frame curve.
    const bool frameIgnored = m_kind == ELEM_TEXT || m_kind == ELEM_TEXT2 || m_kind == ELEM_ATTRIBUTE ||
                              m_kind == ELEM_BLOCK_INSERT || m_kind == ELEM_XREF;
    if (!frameIgnored)
        curveHit = CurveOrProbeHit(curve, x, y, tolerance, probe, &position);
    int offset = 0;
    bool hit = curveHit;
    auto insideTest = [&] {
        return InGrownRect(*this, x, y, tolerance) && ContainsPoint(CPointListPoint(x, y, 1));
    };
    switch (m_kind) {
    case ELEM_REGION:
        if (!hit) {
            // Segment numbers run on from the outline through the boundaries. With 4 outline
            // segments and 3 in the first boundary, a hit on segment 1 of the second boundary is
            // reported as 4 + 3 + 1 = 8.
            offset = GetSegmentCount(curve);
            for (int i = 0, n = ElementBoundaryCount(*this); i < n && !hit; ++i) {
                CElement* b = ElementBoundaryAt(*this, i);
                GkCurve* bc = b ? b->GetCurve(0) : nullptr;
                if (!bc)
                    continue;
                if (CurveHit(bc, x, y, tolerance, &position))
                    hit = true;
                else
                    offset += b->GetSegmentCount(bc);
            }
            if (!hit) {
                // No edge was touched, so the running offset is dropped and a hit on the interior
                // carries no segment.
                offset = 0;
                position = GkCurveParam{0.0, -1};
                hit = insideTest();
            }
        }
        break;
    case ELEM_TEXT:
    case ELEM_ATTRIBUTE:
        // The cheap rectangle comes first, then the outline, then the payload. Without a payload,
        // lying inside the outline is enough.
        hit = InGrownRect(*this, x, y, tolerance) && ContainsPoint(CPointListPoint(x, y, 1)) &&
              (!m_payload || m_payload->HitTest(*this, x, y, tolerance, true));
        position = GkCurveParam{0.0, -1};
        break;
    case ELEM_TEXT2:
        hit = InGrownRect(*this, x, y, tolerance) &&
              (!m_payload || m_payload->HitTest(*this, x, y, tolerance, true));
        position = GkCurveParam{0.0, -1};
        break;
    case ELEM_METAFILE:
    case ELEM_IMAGE:
    case 22:
        if (!hit) {
            position = GkCurveParam{0.0, -1};
            hit = insideTest();
        }
        break;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 23:
        if (!hit && m_payload) {
            position = GkCurveParam{0.0, -1};
            hit = m_payload->HitTest(*this, x, y, tolerance, false);
        }
        break;
    case ELEM_BLOCK_INSERT:
    case ELEM_XREF:
        position = GkCurveParam{0.0, -1};
        // Unlike the texts, an insert without a payload cannot be hit at all.
        hit = InGrownRect(*this, x, y, tolerance) && m_payload &&
              m_payload->HitTest(*this, x, y, tolerance, false);
        break;
    default:
        break;
    }
    if (hit && position.index >= 0) {
        if (segment)
            *segment = position.index + offset;
        if (parameter)
            *parameter = position.t;
    }
    return hit;
}
