// What the geometry operations ask of a picture's payload: its placement
// follows moves, mirrors, turns and scaling.
#include "drawing/element/RasterPayload.h"

#include "drawing/element/Element.h"
#include "drawing/ops/ElementOps.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The angle in [0, 2π).
double NormalizedTurn(double angle)
{
    // fmod keeps the sign of its first argument, so a negative remainder needs one more full turn:
    // -π/2 becomes 3π/2, while 5π/2 comes out as π/2.
    angle = std::fmod(angle, kTwoPi);
    return angle < 0 ? angle + kTwoPi : angle;
}

} // namespace

bool CImageData::GetInsertionPoint(double* x, double* y) const
{
    if (x)
        *x = position.x;
    if (y)
        *y = position.y;
    return true;
}

bool CImageData::RebuildFrame(CElement& element)
{
    return element.RebuildImageFrame();
}

void CImageData::Move(CElement&, double dx, double dy)
{
    position.x += dx;
    position.y += dy;
}

bool CImageData::Mirror(CElement& element, const CPointListPoint& p1, const CPointListPoint& p2)
{
    // The anchor and the angle mirror; the bitmap keeps its orientation.
    MirrorPointAbout(p1, p2, position);
    angle = NormalizedTurn(CElement::MirrorAngle(p1, p2, angle));
    element.RebuildImageFrame();
    return true;
}

bool CImageData::Rotate(CElement& element, const CPointListPoint& centre, double turn)
{
    // The frame is built by turning it through the angle first and applying the transform
    // afterwards. The angle can therefore take up the turn only while the transform is the
    // identity; otherwise the turn has to follow the transform.
    if (transform.IsIdentity())
        angle += turn;
    else
        transform.RotateAboutOrigin(turn);
    RotatePointAbout(centre, turn, position);
    element.RebuildImageFrame();
    return true;
}

bool CImageData::ScaleXY(CElement& element, const CPointListPoint& base, double sx, double sy)
{
    // The two sides are scaled as separate vectors, a quarter turn apart. The angle field itself
    // is not updated.
    double widthAngle = angle, heightAngle = angle + std::numbers::pi / 2;
    double w = width, h = height;
    CElement::ScaleVectorXY(sx, sy, widthAngle, w);
    CElement::ScaleVectorXY(sx, sy, heightAngle, h);
    width = w;
    height = h;
    CElement::ScalePointXY(base, sx, sy, position);
    // From here on KeepsProportions answers false, even when sx equals sy.
    reserved = 0;
    element.RebuildImageFrame();
    return true;
}
