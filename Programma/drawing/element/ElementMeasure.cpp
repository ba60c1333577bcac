// Length, area and orientation of elements, and lengthening open curves.

#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Measures the length, area and turning direction of elements and makes open ones longer or
// shorter at a chosen end. Area is summed from the chords of a polyline's segments and corrected
// for each arc, and its sign gives the direction. Lengthen works out the target length and then
// rebuilds the element through the makers, so it reads what it needs from the old geometry first.
// Lines, arcs and polylines are solved directly; elliptical arcs are approached by repeated
// correction, with a saved copy to return to.
constexpr double kZero = 1e-7;
constexpr double kPi = std::numbers::pi;
// An elliptical arc that has not reached its length after this many
// corrections is given up.
constexpr int kMaxLengthenRounds = 50;

// Answers 0 for null, for another curve type and for a failed query, so that length and area of
// such a circle come out as 0.
double CircleRadius(GkCurve* curve)
{
    double r = 0;
    if (!curve || curve->type != GK_TYPE_ARC ||
        !gk_arc_get_data(curve, nullptr, &r, nullptr, nullptr, nullptr))
        return 0;
    return r;
}

// Twice the signed area of a closed ring, positive clockwise (y up); the
// points are taken relative to (ox, oy) so that the products stay small.
double RingTerm(double ox, double oy, double sx, double sy, double ex, double ey)
{
    // The clockwise unit square (0,0), (0,1), (1,1), (1,0) gives 0 + 1 + 1 + 0 = 2, twice its
    // area.
    return (sy - oy) * (ex - ox) - (sx - ox) * (ey - oy);
}

} // namespace

// Positive for a clockwise curve and negative for a counter-clockwise one, unless absolute is set.
// A curve that is not a polyline has area 0, so other shapes must be passed as their polyline.
double CurveSignedArea(CElement* element, GkCurve* curve, bool absolute)
{
    if (!element || !curve || curve->type != GK_TYPE_POLYLINE)
        return 0;
    CSegmentList segments;
    if (!element->GetSegments(segments, true, curve) || segments.empty())
        return 0;
    const CSegment& first = *segments.front();
    const CSegment& last = *segments.back();
    // Far from the origin the products lose precision: work relative to the start.
    double ox = 0, oy = 0;
    if (first.startX > 10000 || first.startY > 10000) {
        ox = first.startX;
        oy = first.startY;
    }
    double s = 0;
    for (const auto& seg : segments)
        s += RingTerm(ox, oy, seg->startX, seg->startY, seg->endX, seg->endY);
    // An open curve is closed by a straight line from its end to its start, for the purpose of the
    // area alone.
    if (!gk_curve_is_closed(curve))
        s += RingTerm(ox, oy, last.endX, last.endY, first.startX, first.startY);
    double a = s / 2;
    bool clockwise = a > 0;
    a = std::fabs(a);
    if (a < kZero) {
        // The chords enclose nothing (two half circles): take the direction
        // from the arcs' midpoints.
        std::vector<std::pair<double, double>> ring{{first.startX, first.startY}};
        bool anyArc = false;
        for (const auto& seg : segments) {
            if (seg->isArc) {
                anyArc = true;
                ring.push_back({seg->midX, seg->midY});
            }
            ring.push_back({seg->endX, seg->endY});
        }
        if (anyArc) {
            double t = 0;
            // The half circles from (-1,0) over (0,1) to (1,0) and back over (0,-1) have chords
            // that cancel, but the ring through the midpoints sums to 4, so they run clockwise.
            for (size_t i = 0; i < ring.size(); ++i) {
                const auto& p = ring[i];
                const auto& q = ring[(i + 1) % ring.size()];
                t += RingTerm(ox, oy, p.first, p.second, q.first, q.second);
            }
            clockwise = t > 0;
        }
    }
    double result = a;
    for (const auto& seg : segments) {
        if (!seg->isArc)
            continue;
        const double r = seg->radius, th = std::fabs(seg->sweep);
        const double d = seg->sweep < 0 ? -1 : 1;
        double m = 0;
        if (th < kPi) {
            // The area between an arc and its chord: radius 2 and a quarter turn give 2 · (π/2 -
            // 1), about 1.14.
            m = r * r / 2 * (th - std::sin(th));
        } else {
            const double phi = 2 * kPi - th;
            // From half a turn on, the piece is the full circle less the small piece left over.
            m = kPi * r * r - r * r / 2 * (phi - std::sin(phi));
        }
        // An arc that turns the same way as the ring bulges outwards and adds its piece; one that
        // turns the other way cuts into the ring and is subtracted. Two clockwise half circles of
        // radius 1 add π/2 each, giving π.
        result += clockwise ? -d * m : d * m;
    }
    if (absolute)
        return std::fabs(result);
    return clockwise ? result : -result;
}

// Null and curves that are not polylines count as clockwise; a polyline with area 0 does not.
bool CElement::IsClockwise(GkCurve* curve)
{
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return true;
    return CurveSignedArea(this, curve, false) > 0;
}

// Circles are measured from their radius, other plain curves by the kernel. Construction lines,
// rays and points have no length, nor do kinds outside 1 to 28.
double CElement::GetLength()
{
    switch (m_kind) {
    case ELEM_XLINE:
    case ELEM_RAY:
    case ELEM_POINT:
    case 24:
    case ELEM_PRINT_AREA:
        return 0;
    case ELEM_CIRCLE:
        return 2 * kPi * CircleRadius(GetCurve(1));
    default:
        break;
    }
    if (m_kind < 1 || m_kind > 28)
        return 0;
    // Texts, dimensions and attributes measure what their payload keeps.
    if ((m_kind >= ELEM_TEXT && m_kind <= ELEM_TEXT2) || (m_kind >= ELEM_DIM_FIRST && m_kind <= 22) ||
        m_kind == ELEM_ATTRIBUTE)
        return m_payload ? m_payload->MeasuredLength() : 0;
    GkCurve* curve = GetCurve(0);
    return curve ? gk_curve_length(curve) : 0;
}

// An open curve is measured as if closed by a straight line. Circles use their radius, regions ask
// their payload, and kinds not listed have no area.
double CElement::GetArea()
{
    switch (m_kind) {
    case ELEM_ARC:
    case ELEM_POLYLINE:
    case ELEM_SPLINE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
    case ELEM_SMART_SHAPE:
        return CurveSignedArea(this, GetCurve(0), true);
    case ELEM_CIRCLE: {
        const double r = CircleRadius(GetCurve(1));
        return kPi * r * r;
    }
    case ELEM_REGION:
        return m_payload ? m_payload->MeasuredArea(*this) : 0;
    default:
        return 0;
    }
}

namespace {

// Rebuilds the element's polyline from its pieces.
void RebuildPolyline(CElement& element, const CSegmentList& segments)
{
    // The list must not be empty, and it must hold copies, because MakePolyline clears the element
    // the pieces came from.
    const CSegment& first = *segments.front();
    element.MakePolyline(first.startX, first.startY);
    for (const auto& seg : segments)
        element.AppendSegmentRecord(*seg);
}

// Centre and radius are the fixed part; ends, sense and midpoint are derived anew so that the
// record stays consistent.
void SetArcSweep(CSegment& seg, double startAngle, double sweep)
{
    seg.startAngle = startAngle;
    seg.sweep = sweep;
    seg.sense = sweep < 0 ? -1 : 1;
    seg.startX = seg.centreX + seg.radius * std::cos(startAngle);
    seg.startY = seg.centreY + seg.radius * std::sin(startAngle);
    seg.endX = seg.centreX + seg.radius * std::cos(startAngle + sweep);
    seg.endY = seg.centreY + seg.radius * std::sin(startAngle + sweep);
    seg.UpdateMidpoint();
}

// Keeps the part of the piece between distances from and to along it.
void TrimSegment(CSegment& seg, double from, double to)
{
    // The division below needs a piece with length. Lengthen ensures it by trimming only pieces of
    // which more than 1e-7 remains.
    const double e = seg.GetLength();
    if (seg.isArc) {
        // Distance along an arc is proportional to angle: keeping from e/4 to e/2 starts a quarter
        // into the sweep and keeps a quarter of it.
        const double a = seg.startAngle + seg.sweep * from / e;
        SetArcSweep(seg, a, seg.sweep * (to - from) / e);
        return;
    }
    const double dx = seg.endX - seg.startX, dy = seg.endY - seg.startY;
    // The old start is saved because the end is computed from it after the start has been
    // overwritten.
    const double sx = seg.startX, sy = seg.startY;
    seg.startX = sx + dx * from / e;
    seg.startY = sy + dy * from / e;
    seg.endX = sx + dx * to / e;
    seg.endY = sy + dy * to / e;
    seg.UpdateMidpoint();
}

} // namespace

// A negative delta shortens. The end named by atEnd moves and the other stays in place.
bool CElement::Lengthen(double delta, bool atEnd)
{
    if (!CanBeLengthened())
        return false;
    const double length = GetLength();
    const double tol = ProgramContext().GeometricTolerance;
    // What remains must be at least as long as the geometric tolerance, so shortening cannot use
    // up the whole curve.
    if (length < kZero || length + delta < tol)
        return false;
    const double target = length + delta;
    switch (m_kind) {
    case ELEM_LINE: {
        CPointListPoint p0, p1;
        if (!GetEndPointXY(0, &p0) || !GetEndPointXY(1, &p1))
            return false;
        const CPointListPoint& fixed = atEnd ? p0 : p1;
        const CPointListPoint& moving = atEnd ? p1 : p0;
        // Scales the line about its fixed end: length 10 and delta 5 give 1.5, so an end at (10,0)
        // moves to (15,0) when the other is at the origin.
        const double f = target / length;
        const CPointListPoint moved{fixed.x + f * (moving.x - fixed.x), fixed.y + f * (moving.y - fixed.y),
                                    1};
        if (atEnd)
            MakeSegment(fixed, moved, ELEM_LINE);
        else
            MakeSegment(moved, fixed, ELEM_LINE);
        break;
    }
    case ELEM_ARC: {
        CSegment seg;
        // An arc cannot grow beyond the full circle of its radius.
        if (!GetSegment(seg, 0, true, m_curve) || !seg.isArc || 2 * kPi * seg.radius < target)
            return false;
        // Carries the sign of the sweep, so it extends the arc in its own direction. Length 10,
        // sweep π/2 and delta 5 give π/4. At the start the first angle moves back by that much,
        // and the larger sweep then ends where it did before.
        const double grow = delta / length * seg.sweep;
        double a = seg.startAngle;
        if (!atEnd)
            a -= grow;
        const double sx = seg.centreX + seg.radius * std::cos(a), sy = seg.centreY + seg.radius * std::sin(a);
        if (!SetArcStartCenterSweep(sx, sy, seg.centreX, seg.centreY, seg.sweep + grow, nullptr, nullptr,
                                    nullptr))
            return false;
        break;
    }
    case ELEM_POLYLINE: {
        CSegmentList segments;
        if (!GetSegments(segments, true, m_curve) || segments.empty())
            return false;
        if (delta <= 0) {
            // Keep the part between from and to along the curve.
            const double from = atEnd ? 0 : -delta, to = atEnd ? target : length;
            CSegmentList kept;
            double at = 0;
            for (const auto& seg : segments) {
                const double e = seg->GetLength();
                // The part of this piece inside the kept range. With pieces of 4 and 6 and delta
                // -5 at the end, the first stays whole and the second keeps its first unit; at the
                // start, the first goes and the second loses one unit.
                const double a = std::max(from, at), b = std::min(to, at + e);
                if (b - a > kZero) {
                    CSegment piece = *seg;
                    TrimSegment(piece, a - at, b - at);
                    kept.AddCopy(piece);
                }
                // Advances for dropped pieces too, since the distances count along the original
                // curve.
                at += e;
            }
            if (kept.empty())
                return false;
            RebuildPolyline(*this, kept);
            break;
        }
        // Growth changes just the outermost piece. It is a reference into the list, so the rebuild
        // below picks up the change.
        CSegment& seg = atEnd ? *segments.back() : *segments.front();
        const double e = seg.GetLength();
        if (e < kZero)
            return false;
        if (seg.isArc) {
            // The limit applies to this piece alone: it may not pass a full turn, however long the
            // rest is.
            if (delta + e > 2 * kPi * seg.radius)
                return false;
            const double grow = delta / e * seg.sweep;
            SetArcSweep(seg, atEnd ? seg.startAngle : seg.startAngle - grow, seg.sweep + grow);
        } else {
            const double f = (delta + e) / e;
            if (atEnd) {
                seg.endX = seg.startX + f * (seg.endX - seg.startX);
                seg.endY = seg.startY + f * (seg.endY - seg.startY);
            } else {
                seg.startX = seg.endX + f * (seg.startX - seg.endX);
                seg.startY = seg.endY + f * (seg.startY - seg.endY);
            }
            seg.UpdateMidpoint();
        }
        RebuildPolyline(*this, segments);
        break;
    }
    case ELEM_ELLIPTICAL_ARC:
        if (!LengthenEllipticalArc(delta, atEnd, length))
            return false;
        break;
    default:
        return false;
    }
    SetChanged(true);
    return true;
}

// The length of an elliptical arc is not proportional to its parameter, so the moving end is
// corrected step by step: build the arc, measure it, and turn the missing length into the next
// step.
bool CElement::LengthenEllipticalArc(double delta, bool atEnd, double length)
{
    CEllipticalArcData* data = GetEllipticalArcData();
    GkPoint c;
    double a = 0, b = 0, rot = 0;
    if (!data || !EllipseShape(c, a, b, rot))
        return false;
    const double target = length + delta;
    {
        CElement full;
        full.SetEllipse(c.x, c.y, a, b, rot);
        // No arc of this ellipse can be longer than its whole circumference.
        if (full.GetLength() < target)
            return false;
    }
    // Restored when the iteration diverges or does not settle.
    CElement saved;
    saved.Copy(*this);
    auto restore = [&] {
        Copy(saved);
        return false;
    };
    double t0 = data->start, t1 = data->end;
    // The first guess treats length as proportional to parameter: length 10 over a range of 2 with
    // delta 1 gives 0.2.
    double step = (t1 - t0) * delta / length;
    const double stop = 0.1 * ProgramContext().GeometricTolerance;
    for (int round = 0;; ++round) {
        // Scales the step by half the mean radius to compare it with a tenth of the tolerance. The
        // test comes before the step is applied, so a negligible one is left out.
        if (std::fabs(step) * (a + b) / 4 <= stop)
            return true;
        if (round >= kMaxLengthenRounds || !std::isfinite(step))
            return restore();
        if (atEnd)
            t1 += step;
        else
            t0 -= step;
        if (!SetEllipticalArc(c.x, c.y, a, b, rot, t0, t1, true, true))
            return restore();
        const double l = GetLength();
        if (l < kZero)
            return restore();
        // Becomes negative when the last step went too far, which moves the end back.
        const double next = (target - l) / l * (t1 - t0);
        // A correction larger than the one before means the steps are not closing in, so the
        // original arc is put back.
        if (std::fabs(next) > std::fabs(step))
            return restore();
        step = next;
    }
}
