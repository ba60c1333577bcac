// Moving, mirroring, turning and scaling rich-text frames. The document is
// never mirrored or sheared on screen: a mirror turns the frame by half a
// turn, and a map that does not keep shapes goes into the frame's own
// transform while the frame keeps its size.
#include "core/Transform2D.h"
#include "drawing/element/Element.h"
#include "drawing/element/RichTextFrame.h"
#include "drawing/ops/ElementOps.h"

#include <cmath>
#include <numbers>

void CRichTextData::Move(CElement&, double dx, double dy)
{
    // The element has moved the frame already.
    position.x += dx;
    position.y += dy;
}

bool CRichTextData::Mirror(CElement& element, const CPointListPoint& p1, const CPointListPoint& p2)
{
    MirrorPointAbout(p1, p2, position);
    angle = NormalizeAngle2Pi(CElement::MirrorAngle(p1, p2, angle) + std::numbers::pi);
    element.RebuildRichTextFrame();
    return true;
}

bool CRichTextData::Rotate(CElement& element, const CPointListPoint& centre, double turn)
{
    RotatePointAbout(centre, turn, position);
    if (transform.IsIdentity())
        angle += turn;
    else
        transform.RotateAboutOrigin(turn);
    element.RebuildRichTextFrame();
    return true;
}

bool CRichTextData::ScaleXY(CElement& element, const CPointListPoint& base, double sx, double sy)
{
    double a = angle, b = angle + std::numbers::pi / 2;
    CElement::ScaleVectorXY(sx, sy, a, width);
    CElement::ScaleVectorXY(sx, sy, b, height);
    CElement::ScalePointXY(base, sx, sy, position);
    element.RebuildRichTextFrame();
    return true;
}

bool CRichTextData::Scale(CElement& element, const CPointListPoint& base, double factor)
{
    return ScaleXY(element, base, factor, factor);
}

bool CRichTextData::Transform(CElement& element, const CTransform2D& t)
{
    if (t.KeepsAxes()) {
        double a = angle, b = angle + std::numbers::pi / 2;
        t.TransformAngleAndLength(&a, &width);
        t.TransformAngleAndLength(&b, &height);
        t.TransformPoint(&position);
        element.RebuildRichTextFrame();
        return true;
    }
    CTransform2D linear = t;
    linear.SetElement(0, 2, 0.0);
    linear.SetElement(1, 2, 0.0);
    const double old = angle;
    if (transform.IsIdentity()) {
        t.TransformAngle(&angle);
        transform.RotateAboutOrigin(old - angle);
    } else {
        angle = 0.0;
        transform.RotateAboutOrigin(old);
    }
    t.TransformPoint(&position);
    transform.Concatenate(linear);
    element.RebuildRichTextFrame();
    return true;
}
