// The wing slots cut out of a former: the band of each slot that spans the
// former's station, across the whole former.
#include "core/PointList.h"
#include "fuselage/former/ElementPoints.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/parts/WingSlot.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

using formergeometry::BoxOf;

namespace {

constexpr int kShapeFill = 40;

void FillAll(CDDKCurves& regions)
{
    for (CElement* e : regions)
        if (e->GetKind() == ELEM_REGION)
            e->SetRegionFillColor(kShapeFill);
}

// The farthest reach from the centre line of the regions a slot cuts.
double HalfSpan(std::initializer_list<CDDKCurves*> lists)
{
    double reach = 0;
    for (CDDKCurves* list : lists)
        for (CElement* e : *list) {
            const CDoubleRect box = BoxOf(*e);
            reach = std::max({reach, std::fabs(box.left), std::fabs(box.right)});
        }
    return reach;
}

} // namespace

int COrdinata::ApplyWingSlots(CFormerHost& project)
{
    // A former inserted between two others only carries their shape.
    if (m_bSubdivided)
        return 1;
    Computed().m_ShapeSlots.RemoveAll();
    Computed().m_SplitShapeSlots.RemoveAll();
    // The band spans every region it cuts, whole or split, whichever of the
    // two is computed yet: the split pieces are made only for output.
    const double w = HalfSpan({&Computed().m_ShapeHoles, &Computed().m_SplitShapeHoles}) + 10;
    CDDKCurves bands;
    if (CWingSlotList* wingSlots = project.GetWingSlots()) {
        for (const auto& slot : *wingSlots) {
            if (!slot->APPLY_TO_FORMERS || !slot->m_bValid)
                continue;
            const CDoubleRect box = BoxOf(slot->m_Outline);
            if (!(box.left + 1e-7 <= m_XMM && m_XMM <= box.right - 1e-7))
                continue;
            CElement station;
            station.MakeSegment(CPointListPoint(m_XMM, box.top + 100),
                                CPointListPoint(m_XMM, box.bottom - 100), ELEM_LINE);
            CPointList hits;
            slot->m_Outline.IntersectWith(&station, &hits, 0);
            if (hits.size() < 2)
                continue;
            auto byY = [](const auto& a, const auto& b) { return a->y < b->y; };
            const double y1 = (*std::min_element(hits.begin(), hits.end(), byY))->y;
            const double y2 = (*std::max_element(hits.begin(), hits.end(), byY))->y;
            CElement band;
            band.MakePolyline(w, y1);
            for (const auto& [x, y] :
                 {std::pair(-w, y1), std::pair(-w, y2), std::pair(w, y2), std::pair(w, y1)})
                band.AddVertex(x, y);
            if (!bands.AddNew()->MakeRegion(&band, false, false, nullptr))
                bands.RemoveLast();
        }
    }
    if (bands.empty()) {
        Computed().m_ShapeSlots.Append(&Computed().m_ShapeHoles, false, nullptr, -998, false);
        Computed().m_SplitShapeSlots.Append(&Computed().m_SplitShapeHoles, false, nullptr, -998, false);
        return 1;
    }
    const bool cut = Computed().m_ShapeSlots.SubtractRegions(&Computed().m_ShapeHoles, &bands) &&
                     Computed().m_SplitShapeSlots.SubtractRegions(&Computed().m_SplitShapeHoles, &bands);
    FillAll(Computed().m_ShapeSlots);
    FillAll(Computed().m_SplitShapeSlots);
    return cut ? 1 : 0;
}
