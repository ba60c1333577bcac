// The small constructors that turn an element into a fresh segment,
// polyline, rectangle, curve piece, spline or point.

#include "core/ProgramContext.h"
#include "drawing/element/CornerPath.h"
#include "drawing/element/Element.h"
#include "drawing/element/ShapePayloads.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Turns an element into a fresh shape by dropping its old geometry, setting kind, curve and any
// payload, and reporting the change. The three public spline setters share BuildSpline, which
// keeps the points in a CSplineData payload so that the curve can be built again from them.
// MakeFromDescriptor sits on top and picks a spline, a followed path or a straight piece;
// following a curve set needs a builder registered beforehand through SetCurveSetPieceBuilder.
// Points keep their symbol settings in a CPointData payload, which the getters at the end read
// with defaults for other kinds.
constexpr double kZero = 1e-7;

// The closed cubic B-spline with the points as its control points.
GkCurve* ClosedControlSpline(const std::vector<GkPoint>& points)
{
    const auto n = int32_t(points.size());
    // A closed periodic cubic overlaps itself by three control points, hence the extra slots. They
    // start as copies of the last point: with n = 4, slots 4 to 6 hold point 3.
    const int32_t count = n + 3;
    GkCurve* curve = gk_spline_new_knotted(count, 4, GK_KNOTS_UNIFORM_CLAMPED);
    if (!curve)
        return nullptr;
    auto* data = static_cast<GkSplineData*>(curve->data);
    for (int32_t i = 0; i < count; ++i) {
        const GkPoint& p = points[size_t(std::min(i, n - 1))];
        data->ctrl[i] = {p.x, p.y, 1.0};
    }
    // Nobody owns the curve yet, so a failed closing must free it here.
    if (!gk_spline_close_periodic(data)) {
        gk_curve_free(curve);
        return nullptr;
    }
    // Range and box depend on the final knots and control points, so they come after the closing.
    gk_spline_set_range(data, &curve->start, &curve->end);
    gk_curve_update_box(curve);
    return curve;
}

} // namespace

// Leaves a polyline of one vertex, to be continued with AddVertex or the append methods.
void CElement::MakePolyline(double x, double y)
{
    Clear(false, false);
    m_kind = ELEM_POLYLINE;
    AddVertex(x, y);
}

// Sizes the polyline for n vertices after the first and hands the curve out for filling. The
// element still owns it, so the caller must not free it; null means the kernel could not create
// it.
GkCurve* CElement::MakePolylineFromBuffer(double x, double y, int n)
{
    Clear(false, false);
    m_kind = ELEM_POLYLINE;
    GkPoint first{x, y};
    m_curve = gk_polyline_new(&first, std::max(1, n + 1));
    TouchGeometry();
    return m_curve;
}

// With adopt the element takes ownership of the curve, otherwise it keeps a copy and the caller's
// curve stays the caller's. Since the element is cleared first, its own curve must not be passed
// in. Null leaves a polyline element without a curve.
void CElement::SetPolylineCurve(GkCurve* curve, bool adopt)
{
    Clear(false, false);
    m_kind = ELEM_POLYLINE;
    m_curve = adopt ? curve : (curve ? gk_curve_copy(curve) : nullptr);
    TouchGeometry();
}

void CElement::MakeSegment(const CPointListPoint& p1, const CPointListPoint& p2, int16_t kind)
{
    Clear(false, false);
    // Points closer than 1e-7 give no direction for a line, so the element becomes a point at p1
    // and the requested kind is not used.
    if (std::hypot(p2.x - p1.x, p2.y - p1.y) >= kZero) {
        SetLine(p1.x, p1.y, p2.x, p2.y);
        // Must follow SetLine, which sets a kind of its own.
        m_kind = kind;
        return;
    }
    SetPoint(p1.x, p1.y, 0, 0, 5.0, std::string(), 0.0);
}

// Width and height may be negative and then extend left or down from the corner. A side shorter
// than the tolerance is refused, but by then the element has already been cleared.
bool CElement::MakeRectangle(const CPointListPoint& corner, double width, double height, double cutLeaving,
                             double cutArriving)
{
    Clear(false, false);
    const double tol = ProgramContext().GeometricTolerance;
    if (std::fabs(width) < tol || std::fabs(height) < tol)
        return false;
    const double x = corner.x, y = corner.y, w = width, h = height, a = cutLeaving, b = cutArriving;
    // Both cuts must reach the tolerance and fit together on each side. With sides 10 and 4, cuts
    // of 2 and 2 fit exactly, while 3 and 2 do not and give the plain rectangle.
    const bool cut = std::fabs(w) >= a + b && std::fabs(h) >= a + b && a >= tol && b >= tol;
    std::vector<std::pair<double, double>> v;
    if (!cut) {
        v = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
    } else {
        // Each corner is cut by a along the side leaving it and by b along
        // the side arriving at it; the signs keep the cuts inside.
        const double sx = w >= 0 ? 1 : -1, sy = h >= 0 ? 1 : -1;
        // From (0,0) with w = 10, h = 6, a = 2, b = 1 the ring is (2,0), (9,0), (10,2), (10,5),
        // (8,6), (1,6), (0,4), (0,1) and back to (2,0).
        v = {{x + sx * a, y},         {x + w - sx * b, y},     {x + w, y + sy * a},
             {x + w, y + h - sy * b}, {x + w - sx * a, y + h}, {x + sx * b, y + h},
             {x, y + h - sy * a},     {x, y + sy * b},         {x + sx * a, y}};
    }
    MakePolyline(v[0].first, v[0].second);
    // When the two cuts use up a whole side their points coincide, and AddVertex drops the
    // repeated one.
    for (size_t i = 1; i < v.size(); ++i)
        AddVertex(v[i].first, v[i].second);
    return true;
}

namespace {
// One builder shared by all elements. While it is null, pieces of a curve set come out straight.
CurveSetPieceBuilder g_curveSetPieceBuilder = nullptr;
}

void SetCurveSetPieceBuilder(CurveSetPieceBuilder builder)
{
    g_curveSetPieceBuilder = builder;
}

// Type 0 is a spline with tangents, type 1 a straight piece, and type 2 tries the corner path,
// then the curve set, then falls back to straight. An unknown type returns false with the element
// cleared.
bool CElement::MakeFromDescriptor(CurvePieceDescriptor d)
{
    Clear(false, false);
    switch (d.pieceType) {
    case 0: {
        const double a1 =
            std::atan2(d.startDirectionPoint.y - d.corner.y, d.startDirectionPoint.x - d.corner.x);
        const double a2 = std::atan2(d.endDirectionPoint.y - d.corner.y, d.endDirectionPoint.x - d.corner.x);
        CPointList points;
        points.AddCopy(d.start);
        points.AddCopy(d.end);
        // The start tangent is turned round by the factor -2, so it runs towards the corner, while
        // the end tangent runs away from it. With the corner at (0,0), direction points (-1,0) and
        // (0,1) and factors of 1, the tangents are (2,0) and (0,2).
        return SetSplineWithTangents(
            &points, std::cos(a1) * d.startTangentFactor * -2, std::sin(a1) * d.startTangentFactor * -2,
            std::cos(a2) * d.endTangentFactor * 2, std::sin(a2) * d.endTangentFactor * 2);
    }
    case 2:
        if (d.cornerPath && d.cornerPath->BuildPiece(*this, d.start, d.end))
            return true;
        // A builder that gave up may have left something half made, so the element is cleared
        // before the next attempt.
        Clear(false, false);
        if (d.curveSet && g_curveSetPieceBuilder && g_curveSetPieceBuilder(d.curveSet, *this, d.start, d.end))
            return true;
        // Without a set to follow the piece is straight.
        Clear(false, false);
        [[fallthrough]];
    case 1:
        MakePolyline(d.start.x, d.start.y);
        AddVertex(d.end.x, d.end.y);
        return true;
    default:
        return false;
    }
}

// Mode 0 passes through the points, mode 1 uses them as control points of a closed curve, and mode
// 2 passes through them with given end tangents. With null for points the spline is rebuilt from
// those the payload already holds.
bool CElement::BuildSpline(CPointList* points, int mode, double sx, double sy, double ex, double ey)
{
    FreeGeometry();
    CSplineData* data = GetSplineData();
    if (!data) {
        m_payload = std::make_unique<CSplineData>();
        // The kind has to be set before the next call, because GetSplineData answers null for any
        // other kind.
        m_kind = ELEM_SPLINE;
        data = GetSplineData();
    }
    const double tol = ProgramContext().GeometricTolerance;
    if (points) {
        // Thins the caller's own list, not a copy, so the caller sees the removed points too.
        points->RemoveClosePoints(tol);
        data->points.Copy(*points, false);
    }
    data->points.RemoveClosePoints(tol);
    const int n = int(data->points.size());
    // Fewer than two distinct points make no curve: the payload goes, the kind stays a spline, and
    // data must not be used after the reset.
    if (n < 2) {
        m_payload.reset();
        m_kind = ELEM_SPLINE;
        TouchGeometry();
        return false;
    }
    std::vector<GkPoint> kp;
    kp.reserve(n);
    for (const auto& p : data->points)
        kp.push_back({p->x, p->y});
    GkCurve* curve = nullptr;
    if (mode == 0) {
        curve = gk_spline_new_interp(kp.data(), n);
    } else if (mode == 1) {
        curve = ClosedControlSpline(kp);
    } else {
        GkPoint st{sx, sy}, et{ex, ey};
        curve = gk_spline_new_interp_tangents(kp.data(), n, GK_KNOTS_CENTRIPETAL, &st, GK_TANGENT_GIVEN, &et,
                                              GK_TANGENT_GIVEN);
    }
    // May be null when the kernel fails. Points and flags are stored all the same, and the result
    // reports the failure.
    m_curve = curve;
    m_kind = ELEM_SPLINE;
    data->withTangents = mode == 2;
    data->controlPoints = mode == 1;
    // Other modes leave earlier tangents in the payload; withTangents tells whether they count.
    if (mode == 2) {
        data->startTangent[0] = sx;
        data->startTangent[1] = sy;
        data->endTangent[0] = ex;
        data->endTangent[1] = ey;
    }
    TouchGeometry();
    return curve != nullptr;
}

bool CElement::SetSplineThroughPoints(CPointList* points)
{
    return BuildSpline(points, 0, 0, 0, 0, 0);
}

bool CElement::SetSplineControlPoints(CPointList* points)
{
    return BuildSpline(points, 1, 0, 0, 0, 0);
}

bool CElement::SetSplineWithTangents(CPointList* points, double sx, double sy, double ex, double ey)
{
    return BuildSpline(points, 2, sx, sy, ex, ey);
}

// Kind and payload type must both match. The payload stays owned by the element, so the pointer
// ends with the next reset or replacement.
CSplineData* CElement::GetSplineData() const
{
    return m_kind == ELEM_SPLINE ? dynamic_cast<CSplineData*>(m_payload.get()) : nullptr;
}

bool CElement::SetPoint(double x, double y, int32_t symbolMode, int32_t sizeInUnits, double size,
                        const std::string& symbolName, double angle)
{
    FreeGeometry();
    if (!dynamic_cast<CPointData*>(m_payload.get()))
        m_payload = std::make_unique<CPointData>();
    GkPoint c{x, y};
    // A circle of radius 0 gives the point a place in the kernel; what is drawn there is described
    // by the payload.
    m_curve = gk_circle_new(&c, 0.0);
    m_kind = ELEM_POINT;
    auto* data = static_cast<CPointData*>(m_payload.get());
    data->symbolMode = symbolMode;
    data->sizeInUnits = sizeInUnits;
    data->size = size;
    data->symbolName = symbolName;
    data->angle = angle;
    data->drawnSize = 0.0;
    data->x = x;
    data->y = y;
    TouchGeometry();
    return m_curve != nullptr;
}

// Changes the symbol but leaves position and angle alone; an element that is not a point is
// refused.
bool CElement::SetPointAttributes(int32_t symbolMode, int32_t sizeInUnits, double size,
                                  const std::string& symbolName)
{
    CPointData* data = GetPointData();
    if (!data)
        return false;
    data->symbolMode = symbolMode;
    data->sizeInUnits = sizeInUnits;
    data->size = size;
    data->symbolName = symbolName;
    TouchGeometry();
    return true;
}

CPointData* CElement::GetPointData() const
{
    return m_kind == ELEM_POINT ? dynamic_cast<CPointData*>(m_payload.get()) : nullptr;
}

int32_t CElement::GetPointSymbolMode() const
{
    return GetPointData() ? GetPointData()->symbolMode : 0;
}

void CElement::GetPointSymbolName(std::string& out) const
{
    out = GetPointData() ? GetPointData()->symbolName : std::string();
}

int32_t CElement::GetPointSizeInUnits() const
{
    return GetPointData() ? GetPointData()->sizeInUnits : 0;
}

// Other kinds answer 1.0 here, unlike the size unit and symbol mode, which default to 0.
double CElement::GetPointSize() const
{
    return GetPointData() ? GetPointData()->size : 1.0;
}
