// The recomputation steps after the sections: shapes, sheeting, lightening
// holes, splitting, wing slots and the sheeting strips, each over every former.
#include "core/ProgressService.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/OrdinataList.h"

#include <cmath>

namespace {

constexpr int kCreatingShapes = 64441;    // "Creating Former shapes...."
constexpr int kApplyingSheeting = 64440;  // "Applying sheeting....."
constexpr int kApplyingHoles = 64442;     // "Applying lightening holes....."
constexpr int kApplyingSplitting = 64443; // "Applying splitting....."
constexpr int kApplyingWingSlots = 64601; // "Applying wing slots....."
constexpr int kApplyingLofting = 64538;   // "Applying lofting to sheetings....."

// The routine on every former, failures included; the AND of the results.
template <class Routine> int EveryFormer(COrdinataList& formers, bool progress, int textId, Routine routine)
{
    CProgressScope window(progress, textId, formers.GetCount(), false);
    int result = 1;
    for (int i = 0; i < formers.GetCount(); ++i) {
        window.Step(i, formers.GetCount());
        if (!routine(*formers.GetAt(i), i))
            result = 0;
    }
    return result;
}

} // namespace

int COrdinataList::CreateShapes(bool progress)
{
    return EveryFormer(*this, progress, kCreatingShapes, [](COrdinata& f, int) { return f.CreateShape(); });
}

int COrdinataList::ApplySheeting(bool progress)
{
    if (!m_pOwner)
        return 0;
    CFormerHost& project = *m_pOwner;
    return EveryFormer(*this, progress, kApplyingSheeting,
                       [&project](COrdinata& f, int) { return f.ApplySheeting(project); });
}

int COrdinataList::ApplyLighteningHoles(bool progress)
{
    if (!m_pOwner)
        return 0;
    CFormerHost& project = *m_pOwner;
    return EveryFormer(*this, progress, kApplyingHoles,
                       [&project](COrdinata& f, int) { return f.ApplyLighteningHoles(project); });
}

int COrdinataList::ApplySplitting(bool progress)
{
    if (!m_pOwner)
        return 0;
    CFormerHost& project = *m_pOwner;
    // The wing slots cut the new pieces too: their cut ran before the split,
    // on the pieces of the previous split or on none.
    return EveryFormer(*this, progress, kApplyingSplitting, [&project](COrdinata& f, int) {
        const int split = f.ApplySplitting(project);
        const int slotsCut = f.ApplyWingSlots(project);
        return split && slotsCut;
    });
}

int COrdinataList::ApplyWingSlots(bool progress)
{
    if (!m_pOwner)
        return 0;
    CFormerHost& project = *m_pOwner;
    const int slotsReady = project.PrepareWingSlots(progress);
    const int cuts = EveryFormer(*this, progress, kApplyingWingSlots,
                                 [&project](COrdinata& f, int) { return f.ApplyWingSlots(project); });
    return slotsReady && cuts ? 1 : 0;
}

int COrdinataList::ApplySheetingLofting(int n, bool progress)
{
    if (!m_pOwner)
        return 0;
    CFormerHost& project = *m_pOwner;
    const int result = EveryFormer(*this, progress, kApplyingLofting, [&](COrdinata& f, int i) {
        return f.DevelopSheeting(project, *this, i, n);
    });
    // The strips between a stored former and the next were developed one
    // gap between subdivided formers at a time: each run becomes one strip.
    for (int a = 0; a + 1 < GetCount();) {
        int b = a + 1;
        while (b < GetCount() - 1 && GetAt(b)->m_bSubdivided)
            ++b;
        LoftSheetingStrips(a, b, 0);
        LoftSheetingStrips(a, b, 1);
        a = b;
    }
    return result;
}

void COrdinataList::BuildHalfOutlines()
{
    for (const auto& former : *this) {
        former->BuildHalfOutline();
        former->UpdateSynchroPoints();
    }
}

int COrdinataList::LoftSheetingStrips(int a, int b, int s)
{
    if (a < 0 || b >= GetCount() || a >= b || s < 0 || s > 1)
        return 0;
    COrdinata& first = *GetAt(a);
    COrdinata& last = *GetAt(b);
    // A former's front edge is that of the strip behind it, its rear edge
    // that of the strip in front of it.
    first.Computed().m_LoftEdgeA[s] = first.Computed().m_StripEdgeA[s];
    last.Computed().m_LoftEdgeB[s] = last.Computed().m_StripEdgeB[s];
    const size_t n = first.Computed().m_StripEdgeA[s].size();
    if (b - a < 2 || last.Computed().m_StripEdgeB[s].size() != n)
        return 0;
    for (int k = a + 1; k < b; ++k)
        if (GetAt(k)->Computed().m_StripEdgeA[s].size() != n ||
            GetAt(k)->Computed().m_StripEdgeB[s].size() != n)
            return 0;
    const int mid = (a + b) / 2;
    for (size_t j = 0; j < n; ++j) {
        // Backwards from the middle former, the gaps add up towards a...
        double dx = 0, dy = 0;
        for (int k = mid; k > a; --k) {
            COrdinata& f = *GetAt(k);
            const CPointListPoint& q = *f.Computed().m_StripEdgeA[s][j];
            const CPointListPoint& p = *f.Computed().m_StripEdgeB[s][j];
            const double share = k == mid ? 0.5 : 1.0;
            if (j == n - 1) {
                const CPointListPoint at = k == mid ? CPointListPoint((p.x + q.x) / 2, (p.y + q.y) / 2) : q;
                f.m_LoftEnds[s] = CPointListPoint(at.x + dx, at.y + dy);
            }
            dx += (q.x - p.x) * share;
            dy += (q.y - p.y) * share;
        }
        // ... and forwards towards b.
        double ex = 0, ey = 0;
        for (int k = mid; k < b; ++k) {
            COrdinata& f = *GetAt(k);
            const CPointListPoint& q = *f.Computed().m_StripEdgeA[s][j];
            const CPointListPoint& p = *f.Computed().m_StripEdgeB[s][j];
            const double share = k == mid ? 0.5 : 1.0;
            if (j == n - 1) {
                const CPointListPoint at = k == mid ? CPointListPoint((p.x + q.x) / 2, (p.y + q.y) / 2) : p;
                f.m_LoftEnds[s] = CPointListPoint(at.x - ex, at.y - ey);
            }
            ex += (q.x - p.x) * share;
            ey += (q.y - p.y) * share;
        }
        first.Computed().m_LoftEdgeA[s][j]->x += dx;
        first.Computed().m_LoftEdgeA[s][j]->y += dy;
        last.Computed().m_LoftEdgeB[s][j]->x -= ex;
        last.Computed().m_LoftEdgeB[s][j]->y -= ey;
    }
    return 1;
}
