#include "fuselage/blocks/BlockFacePaths.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"

namespace {

constexpr int kHoleNotCorrect = 64571; // "Block #%i: the internal ligntening hole ... will be ignored."

// One hole in the shape's first region, or none at all.
bool HasSingleHole(COrdinata& former)
{
    CElement& region = *former.m_ShapeHoles.GetAt(0);
    return region.GetKind() == ELEM_REGION && region.GetRegionBoundaryCount() == 1;
}

} // namespace

int BuildBlockFacePaths(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear, double frontKerf,
                        double rearKerf, int reverse)
{
    COrdinataList* formers = host.GetWorkingFormers();
    if (!formers || block < 0 || block + 1 >= formers->GetCount())
        return 0;
    COrdinata& first = *formers->GetAt(block);
    COrdinata& second = *formers->GetAt(block + 1);
    if (first.TipoAllegg == 0 || second.TipoAllegg == 0)
        return 1;
    if (first.m_ShapeHoles.GetCount() == 0 || second.m_ShapeHoles.GetCount() == 0)
        return 0;
    if (!HasSingleHole(first) || !HasSingleHole(second))
        return 1;
    if (first.BuildShapeContour(front, frontKerf, reverse) &&
        second.BuildShapeContour(rear, rearKerf, reverse) && front.GetCount() > 0 &&
        front.GetCount() == rear.GetCount())
        return 1;
    AfxMessageBox(FormatC(LoadString(kHoleNotCorrect).c_str(), block + 1), MB_OK | MB_ICONERROR);
    return 0;
}
