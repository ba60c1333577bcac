// The points and text boxes of the angular and arc dimensions that grips,
// snaps and the DXF export ask the element for.
#include "drawing/annotation/AngularDimension.h"
#include "drawing/annotation/ArcDimension.h"
#include "drawing/element/Element.h"

#include <algorithm>

namespace {

CPointListPoint Out(const DimPoint& p)
{
    return CPointListPoint(p.x, p.y);
}

// Returns a newly made curve, or null when there are no points; nothing here frees it, so it
// passes to the caller.
GkCurve* PolylineOf(const std::vector<DimPoint>& points)
{
    std::vector<GkPoint> p;
    for (const DimPoint& q : points)
        p.push_back({q.x, q.y});
    return p.empty() ? nullptr : gk_polyline_new_from_points(p.data(), int32_t(p.size()));
}

// The text box with the given sizes, or with the text measured now.
GkCurve* TextBoxOf(CArcLikeDimData& d, const double* widths, const double* heights)
{
    // Both arrays are needed, with nine entries each; if either is null the text is measured
    // instead. The sizes are stored in the dimension itself, so asking for a box changes its
    // widths and heights.
    if (widths && heights) {
        std::copy(widths, widths + 9, d.widths);
        std::copy(heights, heights + 9, d.heights);
    } else {
        // The value and the symbol are refreshed before measuring, as in Regenerate, so that the
        // sizes belong to the current text.
        d.RecomputeValue();
        d.SetKindTexts();
        d.MeasureText();
    }
    // Position and rotation are used as last laid out; only the sizes are new.
    return PolylineOf(d.MakeTextBox(d.textPosition, d.textRotation));
}

} // namespace

// Like the other point getters here, this returns (0, 0) when the element lacks the payload. That
// is also a valid point, so the caller has to know the kind beforehand.
CPointListPoint CElement::GetKind20Centre() const
{
    const CAngularDimData* d = GetKind20Payload();
    return d ? Out(d->centre) : CPointListPoint(0, 0);
}

CPointListPoint CElement::GetKind20ArcStart() const
{
    const CAngularDimData* d = GetKind20Payload();
    return d ? Out(d->ArcPoint(d->startAngle)) : CPointListPoint(0, 0);
}

CPointListPoint CElement::GetKind20ArcEnd() const
{
    const CAngularDimData* d = GetKind20Payload();
    return d ? Out(d->ArcPoint(d->endAngle)) : CPointListPoint(0, 0);
}

CPointListPoint CElement::GetKind20ArcGrip() const
{
    const CAngularDimData* d = GetKind20Payload();
    // The grip sits a third of the way along the sweep, at 0.5 for an arc from 0 to 1.5, and not
    // at the middle, where Regenerate may centre the text.
    return d ? Out(d->ArcPoint(d->startAngle + (d->endAngle - d->startAngle) * 0.3333333333333333))
             : CPointListPoint(0, 0);
}

CPointListPoint CElement::GetKind20ExtOrigin1() const
{
    const CAngularDimData* d = GetKind20Payload();
    return d ? Out(d->ExtensionOrigin(1)) : CPointListPoint(0, 0);
}

CPointListPoint CElement::GetKind20ExtOrigin2() const
{
    const CAngularDimData* d = GetKind20Payload();
    return d ? Out(d->ExtensionOrigin(2)) : CPointListPoint(0, 0);
}

CPointListPoint CElement::GetKind18MeasuredStart() const
{
    const CArcDimData* d = GetArcDimData();
    // Taken at measuredRadius, on the arc being measured; GetKind18ArcStart uses the same angle
    // but lies on the dimension arc.
    return d ? Out(d->Origin1()) : CPointListPoint(0, 0);
}

CPointListPoint CElement::GetKind18MeasuredEnd() const
{
    const CArcDimData* d = GetArcDimData();
    return d ? Out(d->Origin2()) : CPointListPoint(0, 0);
}

CPointListPoint CElement::GetKind18ArcStart() const
{
    const CArcDimData* d = GetArcDimData();
    return d ? Out(d->ArcPoint(d->startAngle)) : CPointListPoint(0, 0);
}

CPointListPoint CElement::GetKind18ArcEnd() const
{
    const CArcDimData* d = GetArcDimData();
    return d ? Out(d->ArcPoint(d->endAngle)) : CPointListPoint(0, 0);
}

CPointListPoint CElement::GetKind18ArcGrip() const
{
    const CArcDimData* d = GetArcDimData();
    return d ? Out(d->ArcPoint(d->startAngle + (d->endAngle - d->startAngle) * 0.3333333333333333))
             : CPointListPoint(0, 0);
}

GkCurve* CElement::GetKind20TextBox(const double* widths, const double* heights)
{
    CAngularDimData* d = GetKind20Payload();
    return d ? TextBoxOf(*d, widths, heights) : nullptr;
}

GkCurve* CElement::GetKind18TextBox(const double* widths, const double* heights)
{
    CArcDimData* d = GetArcDimData();
    return d ? TextBoxOf(*d, widths, heights) : nullptr;
}

// An element without the payload is left alone. Neither this nor ReverseKind20Line calls
// Invalidate itself, unlike PlaceKind18.
void CElement::SwapKind20Lines()
{
    if (CAngularDimData* d = GetKind20Payload())
        d->SwapLines();
}

void CElement::ReverseKind20Line(int line)
{
    if (CAngularDimData* d = GetKind20Payload())
        d->ReverseLine(line);
}
