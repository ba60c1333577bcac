// Normalised curves placed into a box as spline pieces, sampled, and
// blended into one another.
#include "fuselage/parts/NormCurve.h"

#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/element/EntityOps.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>

namespace {

// Linear and not clamped: t = 0 gives p, t = 1 gives q, and a t outside that range runs on past
// them. From (0, 2) to (4, 6), t = 0.25 gives (1, 3).
GkPoint Blend(const GkPoint& p, const GkPoint& q, double t)
{
    return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
}

GkPoint Negated(const GkPoint& p)
{
    return {-p.x, -p.y};
}

bool SplineThrough(CElement& e, const std::vector<GkPoint>& points, const GkPoint& start, const GkPoint& end)
{
    CPointList through;
    for (const GkPoint& p : points)
        through.AddPoint(p.x, p.y, 1);
    return e.SetSplineWithTangents(&through, start.x, start.y, end.x, end.y);
}

} // namespace

int CNormCurve::BuildCurves(CDDKCurves& out, const GkPoint& p0, const GkPoint& p1)
{
    // Must come first: the loop below reads the placed points and tangents, not the normalised
    // ones.
    Denormalize(p0.x, p0.y, p1.x, p1.y);
    // Downwards the points are walked from the last, so that the pieces
    // still run from P0 to P1.
    const bool forward = p1.y - p0.y >= 0;
    std::vector<GkPoint> run;
    // Stays zero for a piece that begins with smooth points, before a corner has supplied a
    // tangent.
    GkPoint startTangent{0, 0};
    // Type 2 points collect in the run and a type 1 point, a corner, closes it as one spline.
    // Corner A, smooth B, corner C, corner D give two pieces, A-B-C and C-D. Other types are
    // skipped.
    for (int k = 0; k < GetCount(); ++k) {
        const CNormCurvePoint* p = GetAt(forward ? k : GetCount() - 1 - k);
        if (p->TipoPunto == 2) {
            run.push_back(p->m_Punto);
            continue;
        }
        if (p->TipoPunto != 1)
            continue;
        if (!run.empty()) {
            run.push_back(p->m_Punto);
            CElement* piece = out.AddNew();
            // Walked forwards, a corner's m_Tang1 ends the piece before it and its m_Tang0 starts
            // the one after. Walked backwards the two swap roles and change sign, since the
            // direction of travel is reversed.
            if (!SplineThrough(*piece, run, startTangent, forward ? p->m_Tang1 : Negated(p->m_Tang0)))
                piece->SetPoint(run.front().x, run.front().y, 0, 0, 5.0, std::string(), 0.0);
        }
        // The corner belongs to both pieces, so the next run starts with it and the pieces meet
        // without a gap.
        run.assign(1, p->m_Punto);
        startTangent = forward ? p->m_Tang0 : Negated(p->m_Tang1);
    }
    return 1;
}

// Builds the pieces as BuildCurves does and chains them into one element. False only when no
// spline is left, and out is then untouched.
bool CNormCurve::BuildJoinedCurve(CElement& out, const GkPoint& p0, const GkPoint& p1)
{
    CDDKCurves pieces;
    BuildCurves(pieces, p0, p1);
    // Failed pieces left points: they are dropped; the splines become polylines.
    for (int i = pieces.GetCount() - 1; i >= 0; --i)
        if (pieces.GetAt(i)->GetKind() != ELEM_SPLINE)
            pieces.RemoveAt(i);
    for (CElement* piece : pieces)
        piece->ExplodeToCurves(nullptr, nullptr, 0);
    if (pieces.empty())
        return false;
    out.Copy(*pieces.GetAt(0));
    for (int i = 1; i < pieces.GetCount(); ++i)
        JoinCurve(&out, pieces.GetAt(i), false, false);
    return true;
}

// Fills out with n points spread over the range, scaled so that the whole curve's ends lie at (0,
// 0) and (1, 1). Part of a curve is splined from its placed points as they stand; the full range
// goes through BuildJoinedCurve. On false, out may be empty or incomplete.
bool CNormCurve::SampleRange(int first, int last, CPointList& out, int n)
{
    out.RemoveAll();
    if (first < 0 || last >= GetCount() || first > last || n < 1)
        return false;
    CElement along;
    if (first != 0 || last != GetCount() - 1) {
        // From the first point through the smooth points after it to the next corner.
        std::vector<GkPoint> points{GetAt(first)->m_Punto};
        GkPoint endTangent = GetAt(first)->m_Tang1;
        for (int i = first + 1; i < GetCount(); ++i) {
            const CNormCurvePoint* p = GetAt(i);
            if (p->TipoPunto == 2) {
                points.push_back(p->m_Punto);
            } else if (p->TipoPunto == 1) {
                points.push_back(p->m_Punto);
                endTangent = p->m_Tang1;
                break;
            }
        }
        if (!SplineThrough(along, points, GetAt(first)->m_Tang0, endTangent))
            return false;
    } else if (!BuildJoinedCurve(along, GetAt(first)->m_Punto, GetAt(last)->m_Punto)) {
        return false;
    }
    CPointList samples;
    if (along.SampleEvenly(samples, n) != n)
        return false;
    // Normalised by the whole curve's ends.
    const GkPoint a = front()->m_Punto, b = back()->m_Punto;
    // An extent of zero gives the factor 0, so that coordinate becomes 0 instead of a division by
    // zero. With ends (10, 20) and (30, 60) the factors are 0.05 and 0.025, and (20, 30) becomes
    // (0.5, 0.25).
    const double kx = b.x - a.x == 0.0 ? 0.0 : 1.0 / (b.x - a.x);
    const double ky = b.y - a.y == 0.0 ? 0.0 : 1.0 / (b.y - a.y);
    for (const auto& p : samples)
        out.AddPoint((p->x - a.x) * kx, (p->y - a.y) * ky, 1);
    return int(out.size()) == n;
}

// Appends the blend of two ranges to this curve. Ranges of equal length are paired point by point;
// others are both sampled at the same number of places and the samples paired.
void CNormCurve::BlendRange(CNormCurve& a, int a0, int a1, CNormCurve& b, int b0, int b1, double t)
{
    if (a0 < 0 || b0 < 0 || a1 >= a.GetCount() || b1 >= b.GetCount() || a1 < a0 || b1 < b0)
        return;
    if (a1 - a0 == b1 - b0) {
        const int span = a1 - a0;
        for (int k = 0; k <= span; ++k) {
            const CNormCurvePoint* pa = a.GetAt(a0 + k);
            const CNormCurvePoint* pb = b.GetAt(b0 + k);
            // The first point of a range is the last of the one before it.
            CNormCurvePoint* p = k == 0 && !empty() ? back().get() : AddNew();
            p->TipoPunto = 2;
            p->PuntoNorm = Blend(pa->PuntoNorm, pb->PuntoNorm, t);
            if (pa->TipoPunto == 1 && pb->TipoPunto == 1) {
                p->TipoPunto = 1;
                // A shared corner is visited twice: as the last point of one range it gets
                // Tang1Norm, as the first of the next Tang0Norm. Each visit leaves the other
                // tangent alone.
                if (k < span)
                    p->Tang0Norm = Blend(pa->Tang0Norm, pb->Tang0Norm, t);
                if (k > 0)
                    p->Tang1Norm = Blend(pa->Tang1Norm, pb->Tang1Norm, t);
            }
        }
        m_bNormalized = 1;
        return;
    }
    // The spans differ here, so the larger is at least 1 and m at least 10. Spans of 2 and 5 give
    // 50 samples from each curve.
    const int m = 10 * std::max(a1 - a0, b1 - b0);
    CPointList sampleA, sampleB;
    if (a.SampleRange(a0, a1, sampleA, m) && b.SampleRange(b0, b1, sampleB, m)) {
        // Sample 0 repeats the point that ended the previous range, so it is added only to an
        // empty curve.
        for (int i = empty() ? 0 : 1; i < m; ++i) {
            CNormCurvePoint* p = AddNew();
            p->PuntoNorm = Blend({sampleA[size_t(i)]->x, sampleA[size_t(i)]->y},
                                 {sampleB[size_t(i)]->x, sampleB[size_t(i)]->y}, t);
            p->TipoPunto = i == 0 || i == m - 1 ? 1 : 2;
        }
    } else {
        // Without samples the nearer curve's points are taken as they are.
        CNormCurve& from = t < 0.5 ? a : b;
        const int first = t < 0.5 ? a0 : b0, last = t < 0.5 ? a1 : b1;
        for (int i = empty() ? first : first + 1; i <= last; ++i)
            *AddNew() = *from.GetAt(i);
    }
    m_bNormalized = 1;
}

void CNormCurve::InterpolateFrom(CNormCurve& a, CNormCurve& b, double t)
{
    // Neither a nor b may be this curve, as its points are gone from here on.
    RemoveAll();
    std::vector<int32_t> cornersA, cornersB;
    a.GetCornerPointIndexes(cornersA);
    b.GetCornerPointIndexes(cornersB);
    // With matching corners each stretch is blended with its counterpart, so corners stay corners:
    // three in each curve give two ranges. Otherwise the curves are blended whole.
    if (cornersA.size() == cornersB.size() && cornersA.size() > 2) {
        for (size_t k = 0; k + 1 < cornersA.size(); ++k)
            BlendRange(a, cornersA[k], cornersA[k + 1], b, cornersB[k], cornersB[k + 1], t);
        return;
    }
    // An empty curve gives the range 0 to -1, which BlendRange refuses, so the result stays empty.
    BlendRange(a, 0, a.GetCount() - 1, b, 0, b.GetCount() - 1, t);
}
