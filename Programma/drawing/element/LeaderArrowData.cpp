// Where a leader's arrowhead sits, for the dimension accessors of the element.
#include "drawing/element/Element.h"
#include "drawing/element/LeaderPayload.h"

#include <cmath>
#include <numbers>

// Turns the tangent at end 0 by half a turn: a tangent of (1, 0) gives pi. On failure angle is not
// written.
bool CLeaderData::ArrowAngle(CElement& element, double* angle) const
{
    double dx = 0, dy = 0;
    GkCurve* curve = element.GetCurve(1);
    if (points.empty() || !curve || !element.GetEndTangent(0, &dx, &dy, curve))
        return false;
    *angle = std::atan2(dy, dx) + std::numbers::pi;
    return true;
}

// Fills slot 0 only; without an angle nothing is written. ArrowAngle has already made sure that
// points[0] exists.
void CLeaderData::GetDimArrowData(CElement& element, int types[2], double[2], CPointListPoint positions[2],
                                  double angles[2])
{
    double angle = 0;
    if (!ArrowAngle(element, &angle))
        return;
    types[0] = dimStyle.leaderArrow;
    positions[0] = *points[0];
    angles[0] = angle;
}
