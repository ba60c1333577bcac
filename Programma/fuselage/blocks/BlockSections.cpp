/*
 * Turns the half-section curves of a block's two formers into its front and rear faces. Both
 * builders follow one path: refresh the formers' shapes if asked, pick the centre-line spars to
 * notch, build the lower and upper half-sections in pairs, shift the side lines, mirror everything
 * across the centre line, then join the pieces of each face. The rule kept throughout is that both
 * faces have equal curve counts, because curves are paired by index alone. Results depend on what
 * the formers hold as computed, so the recompute has to come before any section is built.
 */
#include "fuselage/blocks/BlockSections.h"

#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/blocks/SectionJoins.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/Spar.h"
#include "fuselage/parts/SparList.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

// A block needs a former on each side, so there is one block fewer than formers: with 4 formers
// the valid blocks are 0, 1 and 2.
bool ValidBlock(COrdinataList& formers, int block)
{
    return block >= 0 && block + 1 < formers.GetCount();
}

// The two half-section pairs, the side lines and their mirrors of one block.
struct BlockFaces {
    // In each array index 0 is the front face and index 1 the rear.
    CDDKCurves upper[2], lower[2], mirroredUpper[2], mirroredLower[2], mirroredSide[2];
    CElement side[2];
    CElement empty;
    CElement& MirroredSide(int face)
    {
        // A side line without a mirrored curve yields the empty element, so the joiner gets a
        // valid reference and element 0 of an empty set is not read.
        return mirroredSide[face].GetCount() ? *mirroredSide[face].GetAt(0) : empty;
    }
};

// 1 when both half-section pairs were built.
int BuildFaces(CFormerHost& host, int block, BlockFaces& faces, double sheeting, double frontKerf,
               double rearKerf, bool spars, double notchWidening)
{
    COrdinataList& formers = *host.GetWorkingFormers();
    const CSpar* upperSpar = nullptr;
    const CSpar* lowerSpar = nullptr;
    // Without spars both pointers stay null and the sections are built with no notch.
    if (spars && host.GetSpars()) {
        upperSpar = FindCentreSpar(*host.GetSpars(), formers, block, true);
        lowerSpar = FindCentreSpar(*host.GetSpars(), formers, block, false);
    }
    const int lowerOk = BuildSectionPair(formers, block, faces.lower[0], faces.lower[1], sheeting, frontKerf,
                                         rearKerf, lowerSpar, true, notchWidening);
    const int upperOk = BuildSectionPair(formers, block, faces.upper[0], faces.upper[1], sheeting, frontKerf,
                                         rearKerf, upperSpar, false, notchWidening);
    // The result is not tested: two elliptical formers have no side lines, and the elements then
    // simply stay as constructed.
    MakeSideLines(formers, block, faces.side[0], faces.side[1], sheeting, frontKerf, rearKerf);
    if (!lowerOk || !upperOk)
        return 0;
    // Mirrored only once both pairs exist, since the mirrors are copies and would not follow later
    // changes to the halves.
    for (int face = 0; face < 2; ++face) {
        MirrorReversed(faces.mirroredUpper[face], faces.upper[face]);
        MirrorReversed(faces.mirroredLower[face], faces.lower[face]);
        MirrorReversedElement(faces.mirroredSide[face], faces.side[face]);
    }
    return 1;
}

bool SameNonEmptyCount(CDDKCurves& front, CDDKCurves& rear)
{
    return front.GetCount() > 0 && front.GetCount() == rear.GetCount();
}

} // namespace

// The former range includes both ends, so a spar from former 2 to former 5 is found for blocks 2,
// 3 and 4, but not for block 5, whose rear former is 6.
CSpar* FindCentreSpar(CSparList& spars, COrdinataList& formers, int block, bool upper)
{
    if (!ValidBlock(formers, block))
        return nullptr;
    for (int i = 0; i < spars.GetCount(); ++i) {
        CSpar* spar = spars.GetAt(i);
        if (spar->TipoPosizionamento == (upper ? SPAR_UPPER : SPAR_LOWER) &&
            std::fabs(spar->PosPerc - 0.5) < 1e-7 && spar->IndOrdinataFrom <= block &&
            block + 1 <= spar->IndOrdinataTo)
            return spar;
    }
    return nullptr;
}

int BuildSectionPair(COrdinataList& formers, int block, CDDKCurves& front, CDDKCurves& rear, double sheeting,
                     double frontKerf, double rearKerf, const CSpar* spar, bool lower, double notchWidening)
{
    if (!ValidBlock(formers, block))
        return 0;
    // Both formers get the same smaller kerf beside their own, so this value does not differ
    // between the faces.
    const double m = std::min(frontKerf, rearKerf);
    auto build = [&](COrdinata& f, CDDKCurves& set, double kerf, int retry) {
        return lower ? f.BuildLowerSectionCurves(set, sheeting, kerf, retry, spar, notchWidening, m)
                     : f.BuildUpperSectionCurves(set, sheeting, kerf, retry, spar, notchWidening, m);
    };
    COrdinata& a = *formers.GetAt(block);
    COrdinata& b = *formers.GetAt(block + 1);
    bool ok =
        build(a, front, frontKerf, 0) && build(b, rear, rearKerf, 0) && front.GetCount() == rear.GetCount();
    if (!ok) {
        // The first try may have filled one set or both; its curves must go, or they would be
        // counted with those of the second try. Anything the caller had in the sets goes too.
        front.RemoveAll();
        rear.RemoveAll();
        ok = build(a, front, frontKerf, 1) && build(b, rear, rearKerf, 1) &&
             front.GetCount() == rear.GetCount();
    }
    return ok ? 1 : 0;
}

int MakeSideLines(COrdinataList& formers, int block, CElement& frontSide, CElement& rearSide, double sheeting,
                  double frontKerf, double rearKerf)
{
    if (!ValidBlock(formers, block))
        return 0;
    COrdinata* faces[2] = {formers.GetAt(block), formers.GetAt(block + 1)};
    if (faces[0]->TipoOrdinata == FORMER_ELLIPTICAL && faces[1]->TipoOrdinata == FORMER_ELLIPTICAL)
        return 0;
    // All four end points are fetched before anything is written, so a failure leaves both side
    // elements untouched.
    CPointListPoint ends[2][2];
    for (int face = 0; face < 2; ++face)
        if (!faces[face]->Computed().m_PartRight.GetEndPointXY(0, &ends[face][0]) ||
            !faces[face]->Computed().m_PartRight.GetEndPointXY(1, &ends[face][1]))
            return 0;
    const double kerfs[2] = {frontKerf, rearKerf};
    CElement* sides[2] = {&frontSide, &rearSide};
    for (int face = 0; face < 2; ++face) {
        // Positive moves the line outwards at zero slant, negative inwards: a half kerf of 0.5
        // with sheeting 2 gives -1.5, so a line at x = 50 goes to 48.5. Both ends move alike,
        // which keeps its length and direction.
        const double shift = kerfs[face] - sheeting;
        const double angle = -faces[face]->SlantAngle * std::numbers::pi / 180;
        CPointListPoint p0 = ends[face][0], p1 = ends[face][1];
        p0.x += shift * std::cos(angle);
        p0.y += shift * std::sin(angle);
        p1.x += shift * std::cos(angle);
        p1.y += shift * std::sin(angle);
        if (std::hypot(p1.x - p0.x, p1.y - p0.y) > 1e-7) {
            sides[face]->MakePolyline(p0.x, p0.y);
            sides[face]->AddVertex(p1.x, p1.y);
            // A polyline whose far end cannot be read back is replaced by a point, so the face
            // still has a side element.
            CPointListPoint check;
            if (!sides[face]->GetEndPointXY(1, &check))
                sides[face]->SetPoint(p0.x, p0.y, 0, 0, 5, std::string(), 0.0);
        } else {
            sides[face]->SetPoint(p0.x, p0.y, 0, 0, 5, std::string(), 0.0);
        }
    }
    return 1;
}

int BuildBlockPathsBySections(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear,
                              double sheeting, double frontKerf, double rearKerf, int reverse, int spars,
                              int recompute, double notchWidening)
{
    if (!host.GetWorkingFormers())
        return 0;
    if (recompute == 1)
        host.RecomputeFormerShapes();
    BlockFaces faces;
    if (!BuildFaces(host, block, faces, sheeting, frontKerf, rearKerf, spars == 1, notchWidening))
        return 0;
    CDDKCurves* outputs[2] = {&front, &rear};
    // A failed join returns at once, so the front set may already be filled when the result is 0.
    for (int face = 0; face < 2; ++face)
        if (!JoinSections(*outputs[face], faces.mirroredUpper[face], faces.upper[face],
                          faces.mirroredLower[face], faces.lower[face], faces.side[face],
                          faces.MirroredSide(face), reverse))
            return 0;
    // Equal counts alone are not enough, as two empty sets would also agree.
    return SameNonEmptyCount(front, rear) ? 1 : 0;
}

// Differs from the full face in that centre-line spars are notched without a switch and with no
// widening, and one half is joined instead of both.
int BuildHalfBlockPathsBySections(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear,
                                  double sheeting, double frontKerf, double rearKerf, int reverse,
                                  int recompute)
{
    if (!host.GetWorkingFormers())
        return 0;
    if (recompute == 1)
        host.RecomputeFormerShapes();
    BlockFaces faces;
    if (!BuildFaces(host, block, faces, sheeting, frontKerf, rearKerf, true, 0.0))
        return 0;
    CDDKCurves* outputs[2] = {&front, &rear};
    // The join stands before && joined so that the rear face is still joined after the front one
    // has failed.
    bool joined = true;
    for (int face = 0; face < 2; ++face)
        joined = JoinHalfSection(*outputs[face], faces.mirroredUpper[face], faces.upper[face],
                                 faces.mirroredLower[face], faces.lower[face], faces.side[face],
                                 faces.MirroredSide(face), reverse) &&
                 joined;
    // Both sets are reversed alike, which keeps curve i of one facing curve i of the other.
    ReverseSet(front);
    ReverseSet(rear);
    return joined && SameNonEmptyCount(front, rear) ? 1 : 0;
}
