// Moving, mirroring, turning and scaling tolerance frames: the base point and
// the angle are mapped and the frame is laid out again from them, so that
// its cells keep reading left to right.
#include "core/Transform2D.h"
#include "drawing/element/Element.h"
#include "drawing/element/ToleranceFrame.h"
#include "drawing/ops/ElementOps.h"

#include <cmath>

namespace {

// Scalings also scale the frame's sizes by the map's mean factor.
void MapFrame(CToleranceData& data, CElement& element, const CTransform2D& t, bool scaleSizes)
{
    t.TransformPoint(&data.basePoint);
    t.TransformAngle(&data.angle);
    data.angle = NormalizeAngle2Pi(data.angle);
    if (scaleSizes)
        data.style.overallScale = float(data.style.overallScale * std::sqrt(std::fabs(t.Determinant())));
    data.RegenerateDimension(element);
}

} // namespace

void CToleranceData::Move(CElement& element, double dx, double dy)
{
    CTransform2D t;
    t.Translate(dx, dy);
    MapFrame(*this, element, t, false);
}

bool CToleranceData::Mirror(CElement& element, const CPointListPoint& p1, const CPointListPoint& p2)
{
    CTransform2D t;
    t.MirrorAbout(p1, p2);
    MapFrame(*this, element, t, false);
    return true;
}

bool CToleranceData::Rotate(CElement& element, const CPointListPoint& centre, double turn)
{
    CTransform2D t;
    t.Rotate(centre, turn);
    MapFrame(*this, element, t, false);
    return true;
}

bool CToleranceData::ScaleXY(CElement& element, const CPointListPoint& base, double sx, double sy)
{
    CTransform2D t;
    t.ScaleAbout(base, sx, sy);
    MapFrame(*this, element, t, true);
    return true;
}

bool CToleranceData::Scale(CElement& element, const CPointListPoint& base, double factor)
{
    return ScaleXY(element, base, factor, factor);
}

bool CToleranceData::Transform(CElement& element, const CTransform2D& t)
{
    MapFrame(*this, element, t, true);
    return true;
}
