/*
 * Builds the front and rear curve sets for the hole through one block, the piece between two
 * neighbouring formers. Check first sorts out blocks that are invalid or have no hole to cut.
 * Centred free-shape holes are then built as lower and upper halves, mirrored across the centre
 * line and joined; if that fails, the formers' own shape contours are used. The two public path
 * builders share this course and differ in the join, the fallback and the message. A result counts
 * only when both faces have the same number of curves, and at least one.
 */
#include "fuselage/blocks/BlockFacePaths.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/blocks/SectionJoins.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"

#include <cmath>

namespace {

constexpr int kHoleNotCorrect = 64571; // "Block #%i: the internal ligntening hole ... will be ignored."
constexpr double kOnCentreLine = 0.02; // mm: a hole centred closer is cut from its halves

// One hole in the shape's first region, or none at all.
bool HasSingleHole(COrdinata& former)
{
    // The list must not be empty; Check tests that before calling. Only its first element is
    // looked at.
    CElement& region = *former.Computed().m_ShapeHoles.GetAt(0);
    return region.GetKind() == ELEM_REGION && region.GetRegionBoundaryCount() == 1;
}

bool CentredFreeHole(COrdinata& former)
{
    // The count is tested before GetAt(0) below, which needs exactly one custom entry. The centre
    // may then lie on either side of the line: x of 0.015 or -0.015 passes, 0.02 does not.
    if (former.TipoAllegg != 2 || former.m_CustomAlleggs.GetCount() != 1)
        return false;
    const CLighteningHole& hole = *former.m_CustomAlleggs.GetAt(0);
    return hole.TipoGeom == HOLE_FREE_SHAPE && hole.m_bValid && hole.HasRegions() &&
           std::fabs(hole.PcMM.x) < kOnCentreLine;
}

bool SameNonEmptyCount(CDDKCurves& front, CDDKCurves& rear)
{
    // Two empty sets are equal in count but are no result, hence the first test.
    return front.GetCount() > 0 && front.GetCount() == rear.GetCount();
}

// NothingToBuild is a success for the callers: they return 1 and leave front and rear as they
// were. Fail makes them return 0.
enum class Checked { Build, NothingToBuild, Fail };

Checked Check(COrdinataList* formers, int block)
{
    // Block i lies between formers i and i + 1, so 5 formers give blocks 0 to 3.
    if (!formers || block < 0 || block + 1 >= formers->GetCount())
        return Checked::Fail;
    COrdinata& first = *formers->GetAt(block);
    COrdinata& second = *formers->GetAt(block + 1);
    // Tested before the empty lists below, so that a former with TipoAllegg 0 means nothing to
    // build and not a failure.
    if (first.TipoAllegg == 0 || second.TipoAllegg == 0)
        return Checked::NothingToBuild;
    if (first.Computed().m_ShapeHoles.GetCount() == 0 || second.Computed().m_ShapeHoles.GetCount() == 0)
        return Checked::Fail;
    if (!HasSingleHole(first) || !HasSingleHole(second))
        return Checked::NothingToBuild;
    return Checked::Build;
}

// Both faces of a centred free-shape hole from its halves, joined by the
// given join; false when they cannot be built alike.
template <class Join>
bool FromHoleHalves(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear, double frontKerf,
                    double rearKerf, int reverse, Join join)
{
    // Relies on Check having returned Build: the list and both indices are not tested again.
    COrdinataList& formers = *host.GetWorkingFormers();
    if (!CentredFreeHole(*formers.GetAt(block)) || !CentredFreeHole(*formers.GetAt(block + 1)))
        return false;
    // Index 0 is the front face and 1 the rear. The halves are local, so a failure while building
    // them leaves the outputs untouched.
    CDDKCurves lower[2], upper[2];
    if (!BuildHoleHalfPair(host, block, lower[0], lower[1], frontKerf, rearKerf, 1) ||
        !BuildHoleHalfPair(host, block, upper[0], upper[1], frontKerf, rearKerf, 0))
        return false;
    CDDKCurves* outputs[2] = {&front, &rear};
    CElement noSide;
    bool joined = true;
    for (int face = 0; face < 2; ++face) {
        CDDKCurves mirroredLower, mirroredUpper;
        MirrorReversed(mirroredLower, lower[face]);
        MirrorReversed(mirroredUpper, upper[face]);
        // The join comes before "&& joined", so the second face is joined even when the first one
        // failed.
        joined = join(*outputs[face], mirroredUpper, upper[face], mirroredLower, lower[face], noSide, noSide,
                      reverse) &&
                 joined;
    }
    if (joined && SameNonEmptyCount(front, rear))
        return true;
    // Partly joined curves are removed, so the caller's fallback does not start with remains of
    // this attempt.
    front.RemoveAll();
    rear.RemoveAll();
    return false;
}

} // namespace

// The front comes from the former at block and the rear from the next one, each with its own kerf;
// a nonzero last argument picks the lower half. After a 0 the sets may hold curves from one
// former.
int BuildHoleHalfPair(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear, double frontKerf,
                      double rearKerf, int lower)
{
    COrdinataList* formers = host.GetWorkingFormers();
    if (!formers || block < 0 || block + 1 >= formers->GetCount())
        return 0;
    COrdinata& first = *formers->GetAt(block);
    COrdinata& second = *formers->GetAt(block + 1);
    const bool built =
        lower ? first.BuildLowerHoleCurves(front, frontKerf) && second.BuildLowerHoleCurves(rear, rearKerf)
              : first.BuildUpperHoleCurves(front, frontKerf) && second.BuildUpperHoleCurves(rear, rearKerf);
    // Two empty halves pass here; FromHoleHalves checks for an empty result after joining.
    return built && front.GetCount() == rear.GetCount() ? 1 : 0;
}

int BuildBlockFacePaths(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear, double frontKerf,
                        double rearKerf, int reverse)
{
    COrdinataList* formers = host.GetWorkingFormers();
    if (const Checked c = Check(formers, block); c != Checked::Build)
        return c == Checked::NothingToBuild ? 1 : 0;
    if (FromHoleHalves(host, block, front, rear, frontKerf, rearKerf, reverse, JoinSections))
        return 1;
    COrdinata& first = *formers->GetAt(block);
    COrdinata& second = *formers->GetAt(block + 1);
    // Reached for holes that are not centred free shapes, and also when joining the halves failed.
    if (first.BuildShapeContour(front, frontKerf, reverse) &&
        second.BuildShapeContour(rear, rearKerf, reverse) && SameNonEmptyCount(front, rear))
        return 1;
    // Blocks are numbered from 1 in the message: block 0 is shown as #1.
    AfxMessageBox(FormatC(LoadString(kHoleNotCorrect).c_str(), block + 1), MB_OK | MB_ICONERROR);
    return 0;
}

int BuildBlockFacePathsSingle(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear,
                              double frontKerf, double rearKerf, int reverse)
{
    COrdinataList* formers = host.GetWorkingFormers();
    if (const Checked c = Check(formers, block); c != Checked::Build)
        return c == Checked::NothingToBuild ? 1 : 0;
    if (FromHoleHalves(host, block, front, rear, frontKerf, rearKerf, reverse, JoinHalfSection))
        return 1;
    COrdinata& first = *formers->GetAt(block);
    COrdinata& second = *formers->GetAt(block + 1);
    // The result is kept and not returned at once, so reversing and mirroring run on whatever was
    // built; the last line then decides. A failure here gives 0 without a message.
    const bool built = first.BuildShapeHalfContour(front, frontKerf, reverse) &&
                       second.BuildShapeHalfContour(rear, rearKerf, reverse);
    // The order of the set is turned first, then each curve is mirrored on the line x = 0, which
    // takes a point (3, 5) to (-3, 5).
    ReverseSet(front);
    ReverseSet(rear);
    // The contour's half lies across the centre line from the half outline
    // the one-side builder gives for the same reverse: mirrored onto its side.
    for (CDDKCurves* set : {&front, &rear})
        for (CElement* e : *set)
            e->Mirror(CPointListPoint(0, 0), CPointListPoint(0, 1));
    return built && SameNonEmptyCount(front, rear) ? 1 : 0;
}
