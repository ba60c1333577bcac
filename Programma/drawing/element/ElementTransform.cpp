#include "drawing/element/ElementTransform.h"

#include "core/Transform2D.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"

bool TransformElement(CElement& element, const CTransform2D& transform, CDDKCurves*)
{
    bool ok = true;
    if (GkCurve* curve = element.GetCurve(1))
        ok = transform.TransformCurve(curve) != nullptr;
    element.FreeDisplayCurve();
    element.UpdateCurveBox();
    if (CElementPayload* payload = element.GetPayload())
        payload->Transform(element, transform);
    if (CAttributeData* a = element.GetAttributeData()) {
        transform.TransformPoint(&a->firstPoint);
        transform.TransformPoint(&a->origin);
        transform.TransformAngleAndLength(&a->angle, &a->length);
    }
    element.Invalidate();
    return ok;
}
