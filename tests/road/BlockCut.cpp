/*
 * Takes a sheet through the calculation of one block, from choosing its sections to the paths of
 * both carriages. Each step uses what the one before left in the sheet, so the order is fixed.
 */
#include "BlockCut.h"

#include "core/DoubleRect.h"
#include "drawing/element/Element.h"
#include "hotwire/cut/CutBlockSheet.h"

#include <algorithm>
#include <cmath>

bool CutBlock(CCutBlockSheet& sheet, int block)
{
    sheet.m_nBlock = block;
    sheet.m_nListRow = block;
    sheet.SelectBlockSections();
    double lowest = -1e20;
    for (CElement* section : {&sheet.m_Record.sectionA, &sheet.m_Record.sectionB}) {
        if (section->GetKind() == ELEM_EMPTY)
            continue;
        CDoubleRect r;
        section->GetBoundingRect(r);
        // The section that reaches furthest decides: with bottoms at -12 and -30 this gives 30,
        // and the distance becomes 40.
        lowest = std::max(lowest, sheet.m_Settings.m_bInvertTopDown ? r.top : -r.bottom);
    }
    sheet.m_Settings.m_dBlockYDistance_MM = lowest + 10.0;
    // The first check gives the least height (no material yet: too low).
    sheet.CheckBlockPlacement();
    // Gives a multiple of 10 that is more than 5 and at most 15 above the minimum: 42 becomes 50,
    // 47 becomes 60.
    sheet.m_dMaterialHeight = 10.0 * std::trunc((sheet.m_dMinimalHeight + 5.0) * 0.1 + 1.0);
    if (sheet.CheckBlockPlacement() != CBlockCutSheet::placementOk)
        return false;
    sheet.ComputeKerfs();
    if (!sheet.BuildBlockCurves())
        return false;
    sheet.AssembleCutPaths();
    // The free width is shared equally: 1000 between the carriages and a block of 600 leave 200 on
    // each side.
    sheet.m_dL = sheet.m_dR = (sheet.m_Settings.m_dDistanzaCarrelli_MM - sheet.m_dBlockWidth) * 0.5;
    return sheet.SyncPaths() && sheet.ExtendToCarriages();
}
