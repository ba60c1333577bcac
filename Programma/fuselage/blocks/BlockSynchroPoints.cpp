/*
 * Derives, selects and tidies the paired points along two neighbouring formers. BuildBlockSections
 * fills one list per face from the starts of the section curves, projects both and thins them
 * together; UseAutoSynchroPoints or UseStoredSynchroPoints then copies one source into
 * m_BlockSynchroPoints. MatchSynchroPoints works apart from these, on the lists held by two
 * elements. A pair is nothing more than an equal index in two lists, so a removal is always made
 * at the same index in both.
 */
#include "fuselage/blocks/BlockSynchroPoints.h"

#include "drawing/element/DrawingParameters.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"

#include <cmath>

namespace {

constexpr double kSame = 1e-7;
constexpr double kMergeDistance = 1.0; // mm

double Distance(const CDrawingParameter& a, const CDrawingParameter& b)
{
    return std::hypot(a.point.x - b.point.x, a.point.y - b.point.y);
}

// Appends the start of every curve of both sets in step; x negated for the
// lower sets. False when a start cannot be had.
bool AddStarts(CDDKCurves& front, CDDKCurves& rear, CDrawingParameters& a, CDrawingParameters& b, bool mirror)
{
    for (int i = 0; i < front.GetCount(); ++i) {
        CPointListPoint p, q;
        // The caller must have checked that both sets are equally long. Both starts are fetched
        // before either list grows, so a failure still leaves the lists in step.
        if (!front.GetAt(i)->GetEndPointXY(0, &p) || !rear.GetAt(i)->GetEndPointXY(0, &q))
            return false;
        CDrawingParameter* pa = a.AddNew();
        CDrawingParameter* pb = b.AddNew();
        pa->point = CPointListPoint(mirror ? -p.x : p.x, p.y, 1);
        pb->point = CPointListPoint(mirror ? -q.x : q.x, q.y, 1);
    }
    return true;
}

void RemoveAt(CDrawingParameters& list, int i)
{
    list.erase(list.begin() + i);
}

} // namespace

int BuildBlockSections(CFormerHost& host, int block, CDrawingParameters* front, CDrawingParameters* rear)
{
    COrdinataList* formers = host.GetWorkingFormers();
    // Block n lies between formers n and n + 1, so five formers give blocks 0 to 3.
    if (!formers || block < 0 || block + 1 >= formers->GetCount())
        return 0;
    COrdinata& f = *formers->GetAt(block);
    COrdinata& r = *formers->GetAt(block + 1);
    if (!f.m_bHalfOutlinePolyline || !r.m_bHalfOutlinePolyline)
        return 0;
    CDrawingParameters& a = front ? *front : f.m_AutoSynchroPoints[1];
    CDrawingParameters& b = rear ? *rear : r.m_AutoSynchroPoints[0];
    a.clear();
    b.clear();
    for (bool lower : {false, true}) {
        CDDKCurves fs, rs;
        const bool built = lower ? f.BuildLowerSectionCurves(fs, 0, 0, 0, nullptr, 0, 0) &&
                                       r.BuildLowerSectionCurves(rs, 0, 0, 0, nullptr, 0, 0)
                                 : f.BuildUpperSectionCurves(fs, 0, 0, 0, nullptr, 0, 0) &&
                                       r.BuildUpperSectionCurves(rs, 0, 0, 0, nullptr, 0, 0);
        // A half that fails to build, or whose curve counts differ between the faces, is skipped
        // and the other half still counts. Only a missing start ends the call, with the lists part
        // filled and not yet projected.
        if (built && fs.GetCount() == rs.GetCount() && !AddStarts(fs, rs, a, b, lower))
            return 0;
    }
    a.ProjectAllOnto(f.Computed().m_HalfOutline);
    b.ProjectAllOnto(r.Computed().m_HalfOutline);
    // i stays put after a removal, so the survivor is measured against its new neighbour: pairs at
    // 0, 0.6 and 1.4 mm on both faces shrink to the one at 1.4.
    for (int i = 0; i + 1 < int(a.size()) && i + 1 < int(b.size());) {
        if (Distance(*a[i], *a[i + 1]) < kMergeDistance && Distance(*b[i], *b[i + 1]) < kMergeDistance) {
            RemoveAt(a, i);
            RemoveAt(b, i);
        } else {
            ++i;
        }
    }
    return 1;
}

void UseAutoSynchroPoints(COrdinataList& formers, int block)
{
    if (block < 0 || block + 1 >= formers.GetCount())
        return;
    COrdinata& f = *formers.GetAt(block);
    COrdinata& r = *formers.GetAt(block + 1);
    f.m_BlockSynchroPoints[1].CopyFrom(f.m_AutoSynchroPoints[1]);
    r.m_BlockSynchroPoints[0].CopyFrom(r.m_AutoSynchroPoints[0]);
}

void UseStoredSynchroPoints(COrdinataList& formers, int block)
{
    if (block < 0 || block + 1 >= formers.GetCount())
        return;
    COrdinata& f = *formers.GetAt(block);
    COrdinata& r = *formers.GetAt(block + 1);
    f.m_BlockSynchroPoints[1].CopyFrom(f.SynchroPoints1);
    r.m_BlockSynchroPoints[0].CopyFrom(r.SynchroPoints0);
}

int MatchSynchroPoints(CElement& front, CElement& rear)
{
    CDrawingParameters& a = front.EditDrawingParameters();
    CDrawingParameters& b = rear.EditDrawingParameters();
    if (a.size() != b.size())
        return 0;
    for (int j = 0; j + 1 < int(a.size());) {
        const double da = a[j + 1]->parameter - a[j]->parameter;
        const double db = b[j + 1]->parameter - b[j]->parameter;
        // One face may stand still while the other advances: steps of 0.3 and 0 are kept, 0.3 and
        // -0.2 cross and give 0. When neither advances, the later pair goes and j is compared with
        // the next.
        if (da >= kSame || db >= kSame) {
            // Points within the tolerance of each other count as one place.
            if (da <= -kSame || db <= -kSame)
                return 0;
            ++j;
        } else {
            RemoveAt(a, j + 1);
            RemoveAt(b, j + 1);
        }
    }
    const double endA = front.GetSegmentCountAsDouble(), endB = rear.GetSegmentCountAsDouble();
    for (int j = 0; j < int(a.size());) {
        // Parameters run from 0 to the segment count. Both faces must be at their end: with counts
        // 4 and 6 the pair (4, 6) goes, but (4, 5.2) stays.
        const bool atStart = a[j]->parameter < kSame && b[j]->parameter < kSame;
        const bool atEnd =
            std::fabs(endA - a[j]->parameter) < kSame && std::fabs(endB - b[j]->parameter) < kSame;
        if (atStart || atEnd) {
            RemoveAt(a, j);
            RemoveAt(b, j);
        } else {
            ++j;
        }
    }
    return 1;
}
