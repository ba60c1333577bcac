// Point transforms, angle ranges and the snap candidate test shared by the
// element operations.
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/ops/ElementOps.h"

#include <cmath>
#include <numbers>

namespace {
// Value helpers without state: they fold angles into one turn, mirror and turn points through the
// gk functions, keep the nearest snap candidate and carry text values between attributes, styles
// and CTextPlacement. Results leave by return value or through reference parameters. An attribute
// is changed in three steps: AttributePlacementOf reads its values, the caller alters the
// placement, and PlaceAttribute writes it back through SetAttribute.
constexpr double kTwoPi = 2 * std::numbers::pi;
}

double NormalizeAngle2Pi(double a)
{
    if (!std::isfinite(a))
        return 0.0;
    a = std::fmod(a, kTwoPi);
    if (a < 0)
        a += kTwoPi;
    // A tiny negative angle plus 2π can round to exactly 2π, which the half-open range excludes,
    // so it becomes 0.
    return a < kTwoPi ? a : 0.0;
}

double NormalizeAnglePi(double a)
{
    if (!std::isfinite(a))
        return 0.0;
    a = std::fmod(a, kTwoPi);
    if (a > std::numbers::pi)
        a -= kTwoPi;
    else if (a < -std::numbers::pi)
        a += kTwoPi;
    return a;
}

void MirrorPointAbout(const CPointListPoint& p1, const CPointListPoint& p2, CPointListPoint& q)
{
    const double len = std::hypot(p2.x - p1.x, p2.y - p1.y);
    // Coinciding points give no direction for the normal; q then stays as it is. The negated test
    // also catches NaN.
    if (!(len > 0))
        return;
    GkPoint n{(p2.y - p1.y) / len, (p1.x - p2.x) / len}, a{p1.x, p1.y}, p{q.x, q.y}, out;
    gk_point_mirror(&p, &a, &n, &out);
    q.x = out.x;
    q.y = out.y;
}

void RotatePointAbout(const CPointListPoint& centre, double angle, CPointListPoint& point)
{
    GkPoint c{centre.x, centre.y}, p{point.x, point.y}, out;
    gk_point_rotate_about(&p, &c, angle, &out);
    point.x = out.x;
    point.y = out.y;
}

bool ConsiderSnapCandidate(double box, double cx, double cy, double x, double y, double& bestSq, double& outX,
                           double& outY)
{
    const double dx = cx - x, dy = cy - y;
    if (box > 0 && (std::fabs(dx) > box || std::fabs(dy) > box))
        return false;
    const double d = dx * dx + dy * dy;
    // Squared distances are compared, so bestSq must start as a squared limit. A tie keeps the
    // earlier candidate, and a NaN distance is refused.
    if (!(d < bestSq))
        return false;
    bestSq = d;
    outX = cx;
    outY = cy;
    return true;
}

bool AngleInArc(double s, double w, double x)
{
    s = NormalizeAngle2Pi(s);
    double e = s + w;
    if (w < 0) {
        e = s;
        s = s + w;
    }
    // The start is moved into positive range, so an angle needs testing only as x and x + 2π. From
    // 3π/2 over π the range is 3π/2 to 5π/2; π/4 matches as 9π/4.
    if (!(s > 0)) {
        s += kTwoPi;
        e += kTwoPi;
    }
    x = NormalizeAngle2Pi(x);
    return (s < x && x < e) || (s < x + kTwoPi && x + kTwoPi < e);
}

int ElementBoundaryCount(const CElement& element)
{
    return element.GetPayload() ? element.GetPayload()->BoundaryCount() : 0;
}

CElement* ElementBoundaryAt(const CElement& element, int index)
{
    return element.GetPayload() ? element.GetPayload()->BoundaryAt(index) : nullptr;
}

CAttributeDescriptor AttributeDescriptorOf(const CAttributeData& a)
{
    CAttributeDescriptor d;
    d.tag = a.tag;
    d.prompt = a.prompt;
    d.value = a.value;
    d.option1 = a.option1;
    d.constant = a.constant;
    d.option3 = a.option3;
    d.valueType = a.valueType;
    d.maxLength = a.maxLength;
    d.firstPoint = a.firstPoint;
    d.angle = a.angle;
    d.length = a.length;
    d.textHeight = a.style.height;
    d.alignment = a.alignment;
    d.style = &a.style;
    return d;
}

CTextPlacement TextPlacementOf(const CPointListPoint& position, double angle, double length,
                               const CTextStyle& style, int alignment)
{
    CTextPlacement p;
    p.position = position;
    p.angle = angle;
    p.length = length;
    p.height = style.height;
    p.widthFactor = style.widthFactor;
    p.oblique = style.slant;
    p.backwards = style.backwards;
    p.upsideDown = style.upsideDown;
    p.alignment = alignment;
    return p;
}

void TakePlacedStyle(CTextStyle& style, const CTextPlacement& placed)
{
    // Height is not taken over here; PlaceAttribute passes it separately as textHeight.
    style.widthFactor = float(placed.widthFactor);
    style.slant = float(placed.oblique);
    style.backwards = uint8_t(placed.backwards);
    style.upsideDown = uint8_t(placed.upsideDown);
}

CTextPlacement AttributePlacementOf(const CAttributeData& a)
{
    return TextPlacementOf(a.firstPoint, a.angle, a.length, a.style, a.alignment);
}

void PlaceAttribute(CElement& element, const CAttributeData& data, const CTextPlacement& placed)
{
    // The descriptor points at this local copy, which must live until SetAttribute returns; the
    // style inside data stays unchanged.
    CTextStyle style = data.style;
    TakePlacedStyle(style, placed);
    CAttributeDescriptor d = AttributeDescriptorOf(data);
    d.firstPoint = placed.position;
    d.angle = placed.angle;
    d.length = placed.length;
    d.textHeight = placed.height;
    d.style = &style;
    element.SetAttribute(d);
}
