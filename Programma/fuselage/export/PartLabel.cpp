#include "fuselage/export/PartLabel.h"

#include "drawing/element/Element.h"

CPointListPoint PartLabelPoint(CElement& part)
{
    if (part.GetKind() == ELEM_REGION)
        return part.GetRegionInteriorPoint();
    // A closed outline (a side panel) is labelled inside, not at the
    // origin of the sheet.
    CElement region;
    if (part.IsClosed() && region.MakeRegion(&part, false, false, nullptr))
        return region.GetRegionInteriorPoint();
    return CPointListPoint(0, 0);
}
