/*
 * Maps one element, either through its own Transform or, for a curve piece of a block, by swapping
 * its curve for a copy of the placed one.
 */
#include "drawing/element/ElementTransform.h"

#include "core/Transform2D.h"
#include "drawing/element/Element.h"
#include "drawing/element/InsertWalk.h"
#include "drawing/element/PlacedCurve.h"

bool TransformElement(CElement& element, const CTransform2D& transform, CDDKCurves* splitInto)
{
    if (!IsCurveBlockPiece(element) || (splitInto && !transform.IsSimilarity())) {
        element.Transform(transform, splitInto, nullptr, -1);
        return true;
    }
    GkCurve* curve = element.GetCurve(1);
    if (!curve)
        return true;
    CPlacedCurve placer;
    const GkCurve* placed = placer.Place(curve, transform);
    GkCurve* copy = placed ? gk_curve_copy(placed) : nullptr;
    if (!copy)
        return false;
    // The old curve goes only once the copy exists, so a refused map leaves the element as it was.
    gk_curve_free(element.DetachCurve());
    element.SetCurve(copy, false, -1);
    element.FreeDisplayCurve();
    element.Invalidate();
    return true;
}
