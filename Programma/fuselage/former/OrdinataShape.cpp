// A former's outline and its four parts, and its custom rounding paths.
#include "fuselage/former/Ordinata.h"

#include "core/ProgramContext.h"
#include "drawing/element/EntityOps.h"
#include "drawing/element/ShapePayloads.h"
#include "fuselage/common/ToleranceScope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// The shape class of a former's smart shape.
constexpr int32_t kFormerShapeClass = 2;

// The arc of the ellipse centred on (0, cy) with semi-axes a and b from
// parameter t0 to t1 (counter-clockwise) as a polyline whose chords keep
// within the program's geometric tolerance of the ellipse.
bool EllipseArcPolyline(CElement& target, double cy, double a, double b, double t0, double t1)
{
    if (!(a > 0) || !(b > 0))
        return false;
    // Sagitta of a chord of length l on curvature k: k l^2 / 8.
    const double curvature = std::max(a / (b * b), b / (a * a));
    const double speed = std::max(a, b);
    const double tolerance = std::max(ProgramContext().GeometricTolerance, 1e-9);
    const double step = std::sqrt(8 * tolerance / curvature) / speed;
    const int n = int(std::clamp(std::ceil((t1 - t0) / step), 8.0, 100000.0));
    auto at = [&](double t) { return CPointListPoint(a * std::cos(t), cy + b * std::sin(t)); };
    // The ends exactly where the parts meet: on the axes.
    auto onAxis = [&](double t) {
        const double quarters = std::round(t / (kPi / 2));
        const int q = ((int(quarters) % 4) + 4) % 4;
        const double x[4] = {a, 0, -a, 0}, y[4] = {0, b, 0, -b};
        return CPointListPoint(x[q], cy + y[q]);
    };
    const CPointListPoint start = onAxis(t0), end = onAxis(t1);
    target.MakePolyline(start.x, start.y);
    for (int i = 1; i < n; ++i) {
        const CPointListPoint p = at(t0 + (t1 - t0) * i / n);
        target.AppendVertexFast(p.x, p.y);
    }
    target.AddVertex(end.x, end.y);
    return target.GetKind() == ELEM_POLYLINE;
}

void StraightPolyline(CElement& target, double x0, double y0, double x1, double y1)
{
    target.MakePolyline(x0, y0);
    target.AddVertex(x1, y1);
}

} // namespace

int COrdinata::CreateShape()
{
    for (CElement* e : {&Computed().m_Outline, &Computed().m_PartUpper, &Computed().m_PartRight,
                        &Computed().m_PartLeft, &Computed().m_PartLower, &Computed().m_OutlineRegion,
                        &Computed().m_SheetingRing, &Computed().m_SheetUpper, &Computed().m_SheetSide,
                        &Computed().m_SheetSideMirror, &Computed().m_SheetLower})
        e->Clear(false, false);
    if (TipoOrdinata == FORMER_ROUNDED)
        CreateRoundedShape();
    else if (TipoOrdinata == FORMER_ELLIPTICAL)
        CreateEllipticalShape();
    return 1;
}

void COrdinata::CreateRoundedShape()
{
    BuildShapeFromParameters(Computed().m_Outline);
    Computed().m_Outline.SplitSmartShape(Computed().m_PartUpper, Computed().m_PartRight,
                                         Computed().m_PartLeft, Computed().m_PartLower);
    // The paths as the shape placed them, real values included.
    if (const CSmartShapeData* shape = Computed().m_Outline.GetSmartShapeData()) {
        if (const auto* upper = dynamic_cast<const CNormCurve*>(shape->curveSetB.get()))
            m_CustomPath[0].CopyFrom(*upper);
        if (const auto* lower = dynamic_cast<const CNormCurve*>(shape->curveSetA.get()))
            m_CustomPath[1].CopyFrom(*lower);
    }
}

void COrdinata::CreateEllipticalShape()
{
    // The ellipses are made into polylines at a finer tolerance than the program's.
    CToleranceScope tolerance;
    tolerance.SetGeometryTolerance(0.001);
    const double a = m_SemiAxisXMM, y = m_YWidestMM;
    if (m_SemiAxisUpperMM > 1e-7)
        EllipseArcPolyline(Computed().m_PartUpper, y, a, m_SemiAxisUpperMM, 0.0, kPi);
    else
        StraightPolyline(Computed().m_PartUpper, a, y, -a, y);
    if (m_SemiAxisLowerMM > 1e-7)
        EllipseArcPolyline(Computed().m_PartLower, y, a, m_SemiAxisLowerMM, kPi, 2 * kPi);
    else
        StraightPolyline(Computed().m_PartLower, -a, y, a, y);
    Computed().m_Outline.Copy(Computed().m_PartUpper);
    JoinCurve(&Computed().m_Outline, &Computed().m_PartLower, false, false);
    Computed().m_PartRight.SetPoint(m_HalfWidthMM, y, 0, 0, 5.0, std::string(), 0.0);
    Computed().m_PartLeft.SetPoint(-m_HalfWidthMM, y, 0, 0, 5.0, std::string(), 0.0);
}

void COrdinata::BuildShapeFromParameters(CElement& target) const
{
    if (m_Section.size() != 4) {
        target.Clear(false, false);
        return;
    }
    CSmartShapeData shape;
    shape.Copy(m_Section, false);
    shape.shapeCode = kFormerShapeClass;
    // Corners 0 and 1 are the lower ones, 2 and 3 the upper ones.
    for (int i = 0; i < 4; ++i) {
        const bool upper = i >= 2;
        shape.radiusX[i] = m_FilletMM[upper ? 0 : 2];
        shape.radiusY[i] = m_FilletMM[upper ? 1 : 3];
    }
    shape.pieceTypeB = TipoRound[0];
    shape.pieceTypeA = TipoRound[1];
    shape.curveSetB = m_CustomPath[0].ClonePath();
    shape.curveSetA = m_CustomPath[1].ClonePath();
    target.SetSmartShape(shape);
}

int COrdinata::MakeUpperCustomPath(int n)
{
    return MakeCustomPath(0, n);
}

int COrdinata::MakeLowerCustomPath(int n)
{
    return MakeCustomPath(1, n);
}

int COrdinata::MakeCustomPath(int part, int n)
{
    CElement curve;
    if (TipoOrdinata == FORMER_ELLIPTICAL) {
        // The quarter from the side to the top, or from the bottom to the side.
        const double a = m_SemiAxisXMM, y = m_YWidestMM;
        const double b = part == 0 ? m_SemiAxisUpperMM : m_SemiAxisLowerMM;
        CToleranceScope tolerance;
        tolerance.SetGeometryTolerance(0.001);
        if (b > 1e-7)
            EllipseArcPolyline(curve, y, a, b, part == 0 ? 0.0 : 1.5 * kPi, part == 0 ? 0.5 * kPi : 2 * kPi);
        else if (part == 0)
            StraightPolyline(curve, a, y, 0, y);
        else
            StraightPolyline(curve, 0, y, a, y);
    } else if (TipoOrdinata == FORMER_ROUNDED) {
        CElement shape;
        BuildShapeFromParameters(shape);
        // The upper fillet is corner 2's piece, the lower one corner 1's.
        if (!shape.GetSmartShapeCornerPiece(part == 0 ? 2 : 1, curve))
            return 0;
        double x0, y0, x1, y1;
        if (!curve.GetEndPoint(0, &x0, &y0) || !curve.GetEndPoint(1, &x1, &y1) || std::fabs(x1 - x0) < 1e-7 ||
            std::fabs(y1 - y0) < 1e-7)
            StraightPolyline(curve, 0, 0, 1, 1);
    } else {
        return 0;
    }
    return m_CustomPath[part].FromElement(curve, std::max(0, n));
}

void COrdinata::InterpolateCustomPaths(const COrdinata& previous, const COrdinata& next)
{
    InterpolateCustomPath(0, previous, next);
    InterpolateCustomPath(1, previous, next);
}

void COrdinata::InterpolateCustomPath(int part, const COrdinata& previous, const COrdinata& next)
{
    auto hasPath = [part](const COrdinata& o) {
        return o.TipoOrdinata == FORMER_ROUNDED && o.TipoRound[part] == 2;
    };
    const bool fromPrevious = hasPath(previous), fromNext = hasPath(next);
    if (!fromPrevious && !fromNext)
        return;
    TipoRound[part] = 2;
    const double t = GetStationFraction(previous.PosPerc, next.PosPerc);
    CNormCurve a(previous.m_CustomPath[part]), b(next.m_CustomPath[part]);
    if (!fromPrevious || !fromNext) {
        // The neighbour without a path lends its rounding, sampled with as
        // many control points as the other path has.
        const COrdinata& plain = fromPrevious ? next : previous;
        const CNormCurve& path = fromPrevious ? a : b;
        COrdinata lender;
        lender.CopyFrom(plain);
        lender.MakeCustomPath(part, path.GetCount() - 2);
        (fromPrevious ? b : a).CopyFrom(lender.m_CustomPath[part]);
    }
    // Sampled in one box, so that both curves are measured alike.
    a.Denormalize(0, 0, 1, 1);
    b.Denormalize(0, 0, 1, 1);
    m_CustomPath[part].InterpolateFrom(a, b, t);
}
