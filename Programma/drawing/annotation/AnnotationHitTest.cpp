// What touching a text or a dimension means beyond its outline: a text only
// on its glyphs; a dimension also inside its text frame, on a drawn frame,
// and the round kinds at their centre; a leader also on its annotation.
#include "drawing/annotation/ArcLikeDimension.h"
#include "drawing/annotation/RadialDimension.h"
#include "drawing/element/Element.h"
#include "drawing/element/LeaderPayload.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DashPath.h"

#include <cmath>

namespace {

bool NearCentre(const DimPoint& centre, double x, double y, double tolerance)
{
    return std::fabs(x - centre.x) + std::fabs(y - centre.y) < tolerance;
}

} // namespace

bool CTextData::HitTest(CElement& element, double x, double y, double tolerance, bool)
{
    // The element has checked the grown box before this costly test.
    return element.HitTestTextPixels(x, y, tolerance);
}

bool CDimensionData::HitTest(CElement& element, double x, double y, double tolerance, bool curveHit)
{
    if (curveHit)
        return true;
    // The text frame exists once the pieces are built.
    if (textBox.empty())
        BuildPieces(element, nullptr);
    if (textBox.size() < 3)
        return false;
    const DimPoint p(x, y);
    if (PolygonContains(textBox, p))
        return true;
    if (!style.textFrame)
        return false;
    for (size_t i = 0; i < textBox.size(); ++i)
        if (DistanceToSegment(p, textBox[i], textBox[(i + 1) % textBox.size()]) <= tolerance)
            return true;
    return false;
}

bool CArcLikeDimData::HitTest(CElement& element, double x, double y, double tolerance, bool curveHit)
{
    return curveHit || NearCentre(centre, x, y, tolerance) ||
           CDimensionData::HitTest(element, x, y, tolerance, false);
}

bool CRadialDimData::HitTest(CElement& element, double x, double y, double tolerance, bool curveHit)
{
    return curveHit || NearCentre(centre, x, y, tolerance) ||
           CDimensionData::HitTest(element, x, y, tolerance, false);
}

bool CLeaderData::HitTest(CElement&, double x, double y, double reach, bool curveHit)
{
    if (curveHit)
        return true;
    // The generated texts and tolerance frame are current only while the
    // line's dash path is: both are built together and dropped on a change.
    if (!dashPath->pieces.empty()) {
        const CDoubleRect extents = generated->GetExtents(false);
        if (!extents.IsNull() && extents.ContainsPoint(x, y))
            return true;
    }
    const GkCurve* box = frameCurve;
    if (!box)
        return false;
    if (CElement::CurveContainsPoint(box, x, y))
        return true;
    if (settings.frameText == 0)
        return false;
    GkPoint q{x, y};
    return gk_curve_hit_test(box, &q, reach, nullptr, nullptr);
}
