// What texts and dimensions draw beyond their curve, for the element's
// bounding rectangle: the extents, culling and picking all start from it.
#include "drawing/annotation/DimensionData.h"
#include "drawing/element/Element.h"
#include "drawing/element/LeaderPayload.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DashPath.h"

void CTextData::GrowBoundingRect(CElement& element, CDoubleRect& rect)
{
    // A text along a path stands up to its height beside the path.
    if (element.GetKind() == ELEM_TEXT2)
        rect.Inflate(double(style->height), double(style->height));
}

void CDimensionData::GrowBoundingRect(CElement& element, CDoubleRect& rect)
{
    // Pieces built here only for their box are dropped again, as if never built.
    const bool built = !textBox.empty();
    if (!built && !BuildPieces(element, nullptr))
        return;
    CDoubleRect generated;
    if (!textBox.empty()) {
        CDoubleRect box(textBox[0].x, textBox[0].y, textBox[0].x, textBox[0].y);
        for (const DimPoint& p : textBox)
            box.Union(box, CDoubleRect(p.x, p.y, p.x, p.y));
        generated.Include(box);
    }
    generated.Include(texts->GetExtents(false));
    generated.Include(dimLinePieces.GetBounds());
    generated.Include(extLinePieces.GetBounds());
    if (!built)
        FreeCachedGeometry();
    rect.Include(generated);
}

void CLeaderData::GrowBoundingRect(CElement&, CDoubleRect& rect)
{
    // The box around the text is rebuilt with the leader's curve.
    if (frameCurve)
        rect.Include(CDoubleRect(frameCurve->box.min.x, frameCurve->box.max.y, frameCurve->box.max.x,
                                 frameCurve->box.min.y));
    // The generated texts and frame count while they are current (built
    // with the line's dash path, dropped with it).
    if (!dashPath->pieces.empty())
        rect.Include(generated->GetExtents(false));
}
