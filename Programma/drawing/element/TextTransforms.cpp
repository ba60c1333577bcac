// Moving, mirroring, turning and scaling texts. A line of text (13) maps its
// insertion point, angle and style and is boxed again; a text on a path (14)
// follows its path curve and is laid out again along it.
#include "core/ProgramContext.h"
#include "core/Transform2D.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/EntityOps.h"
#include "drawing/element/TextPayload.h"
#include "drawing/ops/ElementOps.h"
#include "kernel/GeomKernel.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

} // namespace

void TransformTextPlacement(const CTransform2D& t, CTextPlacement& p)
{
    const double oldAngle = p.angle, oldHeight = p.height, oldLength = p.length;
    t.TransformPoint(&p.position);
    double a = oldAngle;
    t.TransformAngle(&a);
    double bx = std::cos(oldAngle) * oldLength, by = std::sin(oldAngle) * oldLength;
    t.TransformVector(&bx, &by);
    const double length = std::hypot(bx, by);
    a = NormalizeAnglePi(a);
    if (a < -(kPi / 2 + 1e-7) || a > kPi / 2 + 1e-7) {
        p.backwards = !p.backwards;
        a = NormalizeAnglePi(a + kPi);
    }
    p.angle = a;
    double ux = -std::sin(oldAngle) * oldHeight, uy = std::cos(oldAngle) * oldHeight;
    t.TransformVector(&ux, &uy);
    const double up = std::atan2(uy, ux);
    p.height = std::fabs(std::cos(up - (a + kPi / 2))) * std::hypot(ux, uy);
    double s = oldAngle + kPi / 2 - p.oblique;
    t.TransformAngle(&s);
    double r = NormalizeAnglePi(s - a - kPi / 2);
    if (r < -kPi / 2 || r > kPi / 2) {
        p.upsideDown = !p.upsideDown;
        r = NormalizeAnglePi(r - kPi);
    }
    p.oblique = -r;
    // Glyph advances grow with the height, so the width factor is the ratio
    // of the mapped length to the length the text has at the new height
    // and a width factor of 1.
    const double natural =
        oldHeight > 0 && p.widthFactor != 0 ? oldLength / p.widthFactor * p.height / oldHeight : 0;
    if (natural > 1e-12)
        p.widthFactor = length / natural;
    p.length = length;
}

namespace {

CTextPlacement PlacementOf(const CTextData& data)
{
    return TextPlacementOf(data.insertion, data.angle, data.width, *data.style, data.alignment);
}

// A style the map leaves as it was stays shared.
void KeepStyle(CSharedTextStyle& held, const CTextStyle& style)
{
    if (!held.Holds(style))
        held = style;
}

void ApplyPlacement(CTextData& data, const CTextPlacement& p)
{
    data.insertion = p.position;
    data.angle = p.angle;
    data.width = p.length;
    CTextStyle style = *data.style;
    style.height = float(p.height);
    TakePlacedStyle(style, p);
    KeepStyle(data.style, style);
}

// Kind 14: the path curve takes the map (its arcs flattened first) and the
// text is laid out again along it at the new height.
void TransformPathText(CTextData& data, CElement& element, const CTransform2D& t, double height)
{
    data.style.Edit().height = float(height);
    TransformRegionLoop(&element, &element, t);
    element.UpdateKind14Text();
}

} // namespace

void CTextData::Move(CElement& element, double dx, double dy)
{
    // The element has moved its frame curve (or path) already, where made.
    // The box moves from the corners the fields give before they move.
    if (element.GetKind() == ELEM_TEXT && FrameHeld())
        MoveFrame(dx, dy);
    insertion.x += dx;
    insertion.y += dy;
    if (element.GetKind() == ELEM_TEXT) {
        drawOrigin.x += dx;
        drawOrigin.y += dy;
    }
}

bool CTextData::Mirror(CElement& element, const CPointListPoint& p1, const CPointListPoint& p2)
{
    if (element.GetKind() != ELEM_TEXT) {
        // The path is mirrored and reversed so that the text still runs
        // along its left side.
        element.MirrorCurve(p1, p2, element.GetCurve(1));
        element.MainCurveEdited();
        element.ReversePoints();
        element.UpdateKind14Text();
        return true;
    }
    CTextPlacement p = PlacementOf(*this);
    MirrorTextPlacement(p1, p2, ProgramContext().TextReversalOnMirror != 0, p);
    insertion = p.position;
    angle = p.angle;
    CTextStyle mirrored = *style;
    mirrored.backwards = uint8_t(p.backwards);
    mirrored.upsideDown = uint8_t(p.upsideDown);
    KeepStyle(style, mirrored);
    element.RecalcTextBox();
    return true;
}

bool CTextData::Rotate(CElement& element, const CPointListPoint& centre, double turn)
{
    if (element.GetKind() != ELEM_TEXT)
        return false; // the path turns; the layout follows it
    RotatePointAbout(centre, turn, insertion);
    angle += turn;
    element.RecalcTextBox();
    return true;
}

bool CTextData::ScaleXY(CElement& element, const CPointListPoint& base, double sx, double sy)
{
    CTransform2D t;
    t.ScaleAbout(base, sx, sy);
    if (element.GetKind() != ELEM_TEXT) {
        TransformPathText(*this, element, t, style->height * std::sqrt(std::fabs(sx * sy)));
        return true;
    }
    return Transform(element, t);
}

bool CTextData::Scale(CElement& element, const CPointListPoint& base, double factor)
{
    return ScaleXY(element, base, factor, factor);
}

bool CTextData::Transform(CElement& element, const CTransform2D& t)
{
    if (element.GetKind() != ELEM_TEXT) {
        double hx = style->height, hy = 0.0;
        t.TransformVector(&hx, &hy);
        TransformPathText(*this, element, t, std::hypot(hx, hy));
        return true;
    }
    CTextPlacement p = PlacementOf(*this);
    TransformTextPlacement(t, p);
    ApplyPlacement(*this, p);
    element.RecalcTextBox();
    return true;
}

bool CAttributeData::Transform(CElement& element, const CTransform2D& t)
{
    CTextPlacement p = AttributePlacementOf(*this);
    TransformTextPlacement(t, p);
    // The element keeps this payload: its fields are made again, the point
    // the text is written at with its box.
    PlaceAttribute(element, *this, p);
    return true;
}
