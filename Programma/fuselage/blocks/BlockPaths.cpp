/*
 * Builds the two faces of a block, whole or one side only, by trying two builders in turn. After
 * checking the formers, each entry point picks the synchro points and tries the builder that cuts
 * the half outlines at them. If any of that fails, the sets are emptied and the builder that works
 * by sections takes over, its result being the final one. The points have to be chosen first,
 * since the outline builder cuts by them.
 */
#include "fuselage/blocks/BlockPaths.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/blocks/BlockOutlinePaths.h"
#include "fuselage/blocks/BlockSections.h"
#include "fuselage/blocks/BlockSynchroPoints.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"

#include <cmath>

namespace {

constexpr int kSheetingTooThick = 64599; // "The Block #%i cannot be generated.\nProbably the Sheeting..."
constexpr int kBlockFailed = 64600;      // "The Block #%i cannot be generated."

// Blocks count from 0 in the code but from 1 in the message: block 0 is shown as #1.
void ReportBlock(int stringId, int block)
{
    AfxMessageBox(FormatC(LoadString(stringId).c_str(), block + 1), MB_OK | MB_ICONINFORMATION);
}

// The synchro points the builders use for the block: the stored ones when
// they can serve, else the standard pairing. False when neither is had.
bool ChooseSynchroPoints(CFormerHost& host, COrdinataList& formers, int block, bool forceAutomatic)
{
    // The automatic points are put to use only after BuildBlockSections has succeeded. If it
    // fails, the caller skips the outline builder.
    if (!formers.CheckSynchroPointCounts(block) || forceAutomatic) {
        if (!BuildBlockSections(host, block))
            return false;
        UseAutoSynchroPoints(formers, block);
        return true;
    }
    UseStoredSynchroPoints(formers, block);
    return true;
}

} // namespace

int BuildBlockPaths(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear, double sheeting,
                    double frontKerf, double rearKerf, int reverse, int spars, int nonInlineSpars,
                    int recompute, double notchWidening, int forceAutomatic)
{
    COrdinataList* formers = host.GetWorkingFormers();
    // Block n lies between formers n and n + 1, so five formers allow blocks 0 to 3.
    if (!formers || block < 0 || block + 1 >= formers->GetCount())
        return 0;
    COrdinata& first = *formers->GetAt(block);
    COrdinata& second = *formers->GetAt(block + 1);
    // An empty inner contour matters only with sheeting; at zero sheeting it is accepted.
    if (std::fabs(sheeting) > 1e-7 && (first.Computed().m_InnerContour.GetCount() == 0 ||
                                       second.Computed().m_InnerContour.GetCount() == 0)) {
        ReportBlock(kSheetingTooThick, block);
        return 0;
    }
    if (spars == 1) {
        first.m_SparsHere.RemoveAll();
        if (first.Computed().m_Shape.GetCount() == 0 || second.Computed().m_Shape.GetCount() == 0) {
            ReportBlock(kBlockFailed, block);
            return 0;
        }
    }
    // The conditions run in this order and stop at the first that fails, which leads to the
    // fallback without a message from here.
    if (ChooseSynchroPoints(host, *formers, block, forceAutomatic == 1) &&
        formers->CheckSectionPointCounts(block) &&
        BuildBlockPathsByOutline(host, block, front, rear, sheeting, frontKerf, rearKerf, reverse, spars,
                                 nonInlineSpars, recompute, notchWidening))
        return 1;
    // What the outline builder left is no part of the faces.
    front.RemoveAll();
    rear.RemoveAll();
    // Emptied again so that nothing the failed attempt may have entered reaches the sections
    // builder.
    first.m_SparsHere.RemoveAll();
    return BuildBlockPathsBySections(host, block, front, rear, sheeting, frontKerf, rearKerf, reverse, spars,
                                     recompute, notchWidening);
}

int BuildBlockPathsSingle(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear, double sheeting,
                          double frontKerf, double rearKerf, int reverse, int recompute)
{
    COrdinataList* formers = host.GetWorkingFormers();
    if (!formers || block < 0 || block + 1 >= formers->GetCount())
        return 0;
    COrdinata& first = *formers->GetAt(block);
    COrdinata& second = *formers->GetAt(block + 1);
    // Both formers need entries in m_ShapeHoles; otherwise the result is 0, without a message.
    if (first.Computed().m_ShapeHoles.GetCount() == 0 || second.Computed().m_ShapeHoles.GetCount() == 0)
        return 0;
    first.m_SparsHere.RemoveAll();
    // Automatic points are not forced here, so the stored ones are used whenever their counts pass
    // the check.
    if (ChooseSynchroPoints(host, *formers, block, false) && formers->CheckSectionPointCounts(block) &&
        BuildHalfBlockPathsByOutline(host, block, front, rear, sheeting, frontKerf, rearKerf, reverse,
                                     recompute))
        return 1;
    front.RemoveAll();
    rear.RemoveAll();
    first.m_SparsHere.RemoveAll();
    return BuildHalfBlockPathsBySections(host, block, front, rear, sheeting, frontKerf, rearKerf, reverse,
                                         recompute);
}
