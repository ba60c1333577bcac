#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

int CDDKCurves::ScaleAll(const CPointListPoint& base, double factor)
{
    for (CElement* e : *this)
        e->Scale(base, factor);
    return GetCount();
}
