// The cutter's side outline and its cutting width at a height.
#include "cam/records/Tool.h"
#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>

namespace {

// Draws a cutter's side outline into a list of curves and measures from it how wide the cutter is
// at a height. BuildProfile has BuildRightHalf draw the half right of the axis, case by case for
// the tool type, and then adds a mirrored copy of each element. CHalfProfile is the pen for that
// half: it appends to one current polyline that lives in the caller's list. GetRadiusAtHeight
// draws the outline into a list of its own and crosses it with a horizontal line.
constexpr double kDegree = M_PI / 180.0;

// Builds the right half of the outline from the tip (0, 0), in degrees as
// the shapes are given.
class CHalfProfile
{
public:
    explicit CHalfProfile(CDDKCurves& list) : m_list(list) {}

    // Must come before LineTo, Arc or End, which use the current polyline unchecked. A second call
    // begins a separate polyline, and the earlier one stays in the list.
    CElement& Start(double x = 0.0, double y = 0.0)
    {
        m_current = m_list.AddNew();
        m_current->MakePolyline(x, y);
        return *m_current;
    }
    void LineTo(double x, double y) { m_current->AddVertex(x, y); }
    // A positive sweep runs counter-clockwise. Callers choose centre and start angle so that the
    // arc begins at the current end: centre (0, 3), radius 3, from -90 by 90 runs from (0, 0) to
    // (3, 3).
    void Arc(double cx, double cy, double r, double startDegrees, double sweepDegrees)
    {
        m_current->AppendArcCenter(cx, cy, r, startDegrees * kDegree, sweepDegrees * kDegree, 1, false);
    }
    bool End(CPointListPoint* out) const { return m_current->GetEndPointXY(1, out); }
    // Where the flank leaving from at the angle (degrees from horizontal),
    // 100 long, meets the vertical x = D / 2 between heights 0 and 100.
    static bool FlankMeetsSide(const CPointListPoint& from, double angleDegrees, double halfD,
                               CPointListPoint* meet)
    {
        const double dx = 100 * std::cos(angleDegrees * kDegree), dy = 100 * std::sin(angleDegrees * kDegree);
        // An upright flank never reaches another vertical, and the division below would be by
        // zero.
        if (std::fabs(dx) < 1e-12)
            return false;
        // The fraction of the flank used up at the side: from (1, 0) at 60 degrees with halfD 3,
        // dx is 50, t is 0.04 and y about 3.46.
        const double t = (halfD - from.x) / dx;
        if (t < 0 || t > 1)
            return false;
        const double y = from.y + t * dy;
        if (y < 0 || y > 100)
            return false;
        *meet = CPointListPoint(halfD, y, 1);
        return true;
    }
    // The flank from the current end at the angle to the side, then up.
    bool FlankToSide(double angleDegrees, double halfD, double d)
    {
        CPointListPoint from, meet;
        if (!End(&from) || !FlankMeetsSide(from, angleDegrees, halfD, &meet))
            return false;
        LineTo(meet.x, meet.y);
        LineTo(meet.x, meet.y + d / 2);
        return true;
    }

private:
    CDDKCurves& m_list;
    CElement* m_current = nullptr;
};

// The right half of the outline, or false (and nothing kept) when the type's
// size condition fails.
bool BuildRightHalf(const CTool& tool, CDDKCurves& list)
{
    const double D = tool.m_dDiameter, R = tool.m_dTipRadius, A = tool.m_dAngle, F = tool.m_dFlatRadius;
    const double d = tool.m_dInnerDiameter, s = tool.m_dStep, H = tool.m_dHeight2, h = tool.m_dMinorHeight;
    // Lets sizes that fit exactly pass despite rounding. The conditions are written as !(a >= b)
    // so that a NaN size fails too.
    const double eps = 1e-7;
    CHalfProfile p(list);
    switch (tool.m_nType) {
    case TOOL_BALL_NOSE:
        p.Start();
        p.Arc(0, D / 2, D / 2, -90, 90);
        p.LineTo(D / 2, D);
        return true;
    case TOOL_SLOT_DRILL:
        p.Start();
        p.LineTo(D / 2, 0);
        p.LineTo(D / 2, D);
        return true;
    case TOOL_RADIUSED_SLOT_DRILL:
        if (!(D + eps >= 2 * R))
            return false;
        p.Start();
        p.LineTo(D / 2 - R, 0);
        p.Arc(D / 2 - R, R, R, -90, 90);
        p.LineTo(D / 2, D / 2 + R);
        return true;
    case TOOL_V_BIT: {
        // A is the full tip angle here, so each side leans A / 2 from the axis: A = 90 and D = 10
        // give c = 5.
        const double c = std::tan((90 - A / 2) * kDegree) * D / 2;
        p.Start();
        p.LineTo(D / 2, c);
        p.LineTo(D / 2, D / 2 + c);
        return true;
    }
    case TOOL_RADIUSED_ENGRAVING:
        if (!(D + eps >= 2 * R))
            return false;
        p.Start();
        // Here A is one side's lean from the axis. Sweeping 90 - A ends the arc where its tangent
        // has the flank's angle, so the two join smoothly.
        p.Arc(0, R, R, -90, 90 - A);
        return p.FlankToSide(90 - A, D / 2, D);
    case TOOL_FLAT_ENGRAVING:
        if (!(D + eps >= 2 * F))
            return false;
        p.Start();
        p.LineTo(F, 0);
        return p.FlankToSide(90 - A, D / 2, D);
    case TOOL_RADIUSED_FLAT_ENGRAVING:
        if (!(D + eps >= 2 * (R + F)))
            return false;
        p.Start();
        p.LineTo(F, 0);
        p.Arc(F, R, R, -90, 90 - A);
        return p.FlankToSide(90 - A, D / 2, D);
    case TOOL_OGEE:
        if (!(D + eps >= 4 * R + d))
            return false;
        p.Start();
        p.LineTo(d / 2, 0);
        p.Arc(d / 2, R, R, -90, 90);
        p.Arc(d / 2 + 2 * R, R, R, 180, -90);
        p.LineTo(D / 2, 2 * R + D / 2);
        return true;
    case TOOL_ROMAN_OGEE:
        // The step s counts only in this condition; the ledge drawn at height 2 * R takes all the
        // width left, which is at least s.
        if (!(D + eps >= d + 2 * s + 4 * R))
            return false;
        p.Start();
        p.LineTo(d / 2, 0);
        p.Arc(d / 2 + R, 0, R, 180, -90);
        p.Arc(d / 2 + R, 2 * R, R, -90, 90);
        p.LineTo(D / 2, 2 * R);
        p.LineTo(D / 2, 2 * R + D / 2);
        return true;
    case TOOL_ROUNDOVER:
        if (!(D + eps >= 2 * R + d))
            return false;
        p.Start();
        p.LineTo(d / 2, 0);
        p.Arc(d / 2 + R, 0, R, 180, -90);
        p.LineTo(D / 2, D / 2 + R);
        return true;
    case TOOL_RAISED_PANEL_OGEE: {
        if (H < eps || std::fabs(H - h) < eps) {
            p.Start();
            p.LineTo(D / 2, 0);
            p.LineTo(D / 2, D / 2);
            return true;
        }
        // The width taken by the upper flank, h high and leaning A from the vertical.
        const double J = h * std::tan(A * kDegree);
        if (!(D + eps >= 2 * J + d && D >= d))
            return false;
        // Two arcs of width u and height v fill what the flat and the flank leave: D = 40, d = 10,
        // J = 3, H = 13, h = 5 give u = 6 and v = 4.
        const double u = (D - d - 2 * J) / 4, v = (H - h) / 2;
        if (u >= v) {
            CElement& first = p.Start();
            p.LineTo(d / 2, 0);
            p.Arc(d / 2, u, u, -90, 90);
            p.Arc(D / 2 - J, u, u, 180, -90);
            // The arcs were drawn as circles 2 * u high and are squashed about the tip to H - h,
            // in the example from 12 to 8. The rest goes into a new polyline so that the scaling
            // doesn't touch it. The test avoids dividing by zero.
            if (u > 0)
                first.ScaleXY(CPointListPoint(0, 0, 1), 1.0, v / u, &list, nullptr, 0);
            p.Start(D / 2 - J, H - h);
            p.LineTo(D / 2, H);
            p.LineTo(D / 2, D / 2 + H);
            return true;
        }
        p.Start();
        p.LineTo(d / 2, 0);
        p.Arc(d / 2, u, u, -90, 90);
        // With more height than width the arcs stay circular, and this upright line, at x = d / 2
        // + u, takes up the difference.
        p.LineTo(D / 2 - u - J, H - h - u);
        p.Arc(D / 2 - J, H - h - u, u, 180, -90);
        p.LineTo(D / 2, H);
        p.LineTo(D / 2, D / 2 + H);
        return true;
    }
    case TOOL_RAISED_PANEL_COVE: {
        // The vertical x = D / 2 must meet the quarter circle from (d / 2, 0)
        // to (d / 2 + R, R) about (d / 2, R).
        const double reach = D / 2 - d / 2;
        if (!(R > eps && reach >= -eps && reach <= R + eps))
            return false;
        // The arc stops where it reaches x = D / 2: R = 10 and reach = 5 give 90 - 60 = 30
        // degrees. The clamp keeps acos in its domain when the tolerance let reach slightly
        // outside 0 to R.
        const double sweep = 90 - std::acos(std::clamp(reach / R, -1.0, 1.0)) / kDegree;
        p.Start();
        p.LineTo(d / 2, 0);
        p.Arc(d / 2, R, R, -90, sweep);
        p.LineTo(D / 2, R + D / 6);
        return true;
    }
    case TOOL_RAISED_PANEL_STRAIGHT: {
        const double J = h * std::tan(A * kDegree);
        if (!(D + eps >= 2 * J + d && D >= d))
            return false;
        p.Start();
        p.LineTo(d / 2, 0);
        p.LineTo(D / 2 - J, H - h);
        p.LineTo(D / 2, H);
        p.LineTo(D / 2, D / 2 + H);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

void CTool::BuildProfile(CDDKCurves& drawing) const
{
    if (m_dDiameter < 1e-7)
        return;
    // The drawing may already hold elements; only those from this index on are removed or
    // mirrored.
    const int first = drawing.GetCount();
    if (!BuildRightHalf(*this, drawing)) {
        // A type can fail after its polyline was started, as when a flank misses the side, so the
        // partial outline is taken out again.
        while (drawing.GetCount() > first)
            drawing.RemoveLast();
        return;
    }
    // The left half: each element copied and mirrored about the vertical axis.
    const int last = drawing.GetCount();
    // The end was fixed before copying, so the copies are not mirrored in turn.
    for (int i = first; i < last; ++i) {
        CElement* copy = drawing.GetAt(drawing.AddCopy(*drawing.GetAt(i), -999));
        copy->Mirror(CPointListPoint(0, 0, 1), CPointListPoint(0, 1, 1));
    }
    drawing.RecalcExtents(false);
}

// Gives the full width, twice the largest x, rather than the radius. The right side is enough
// because the outline is symmetric.
double CTool::GetRadiusAtHeight(double height, bool inches) const
{
    CDDKCurves profile;
    BuildProfile(profile);
    CElement segment(-1);
    segment.SetLine(-10000, height, 10000, height);
    double largest = 0.0;
    for (CElement* element : profile) {
        CPointList points;
        element->IntersectWith(&segment, &points, 0);
        for (const auto& p : points)
            largest = std::max(largest, p->x);
    }
    double width = 2 * largest;
    // A line that misses the outline, or meets it only on the axis, yields the whole outline's
    // width instead, or zero when nothing was drawn.
    if (largest < 1e-7) {
        profile.RecalcExtents(false);
        width = profile.GetCount() ? profile.GetExtents(false).Width() : 0.0;
    }
    // Sizes are in millimetres; the factor is 1 / 25.4.
    return inches ? width * 0.03937007874015748 : width;
}
