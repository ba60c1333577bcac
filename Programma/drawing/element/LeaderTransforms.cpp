// Moving, mirroring, turning and scaling leaders: the points and the text
// angle are mapped and the leader rebuilt, so that its arrow, text and frame
// follow the new points.
#include "core/Transform2D.h"
#include "drawing/element/Element.h"
#include "drawing/element/LeaderPayload.h"
#include "drawing/ops/ElementOps.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Scalings also scale the leader's sizes by the map's mean factor.
void MapLeader(CLeaderData& data, CElement& element, const CTransform2D& t, bool scaleSizes)
{
    for (auto& p : data.points)
        t.TransformPoint(p.get());
    t.TransformAngle(&data.textAngle);
    if (!t.KeepsOrientation()) {
        // A mirrored text stays readable: its angle is kept within a quarter turn.
        data.textAngle = NormalizeAnglePi(data.textAngle);
        if (data.textAngle > kPi / 2)
            data.textAngle -= kPi;
        else if (data.textAngle < -kPi / 2)
            data.textAngle += kPi;
    }
    if (scaleSizes)
        data.dimStyle.overallScale =
            float(data.dimStyle.overallScale * std::sqrt(std::fabs(t.Determinant())));
    element.RebuildKind23();
}

} // namespace

void CLeaderData::Move(CElement& element, double dx, double dy)
{
    CTransform2D t;
    t.Translate(dx, dy);
    MapLeader(*this, element, t, false);
}

bool CLeaderData::Mirror(CElement& element, const CPointListPoint& p1, const CPointListPoint& p2)
{
    CTransform2D t;
    t.MirrorAbout(p1, p2);
    MapLeader(*this, element, t, false);
    return true;
}

bool CLeaderData::Rotate(CElement& element, const CPointListPoint& centre, double angle)
{
    CTransform2D t;
    t.Rotate(centre, angle);
    MapLeader(*this, element, t, false);
    return true;
}

bool CLeaderData::ScaleXY(CElement& element, const CPointListPoint& base, double sx, double sy)
{
    CTransform2D t;
    t.ScaleAbout(base, sx, sy);
    MapLeader(*this, element, t, true);
    return true;
}

bool CLeaderData::Scale(CElement& element, const CPointListPoint& base, double factor)
{
    return ScaleXY(element, base, factor, factor);
}

bool CLeaderData::Transform(CElement& element, const CTransform2D& t)
{
    MapLeader(*this, element, t, true);
    return true;
}
