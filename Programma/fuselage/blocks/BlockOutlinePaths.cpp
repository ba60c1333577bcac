/*
 * Builds the curve sets of a block's two faces from the formers' half outlines. Each half is
 * offset if needed, has its ends moved onto the centre line or a notch's side, and is cut at its
 * synchro points, so that curve i of one face belongs to curve i of the other. Centre-line notches
 * are added to the halves before they are mirrored; the remaining spar slots are cut in halves and
 * mirrors, and only then are the two joined into closed faces. The half-block builder shares the
 * first steps but gives out one side. Until the output is put together, a half runs from the top
 * of the centre line to its bottom.
 */
#include "fuselage/blocks/BlockOutlinePaths.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/PointList.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/blocks/BlockSections.h"
#include "fuselage/blocks/BlockSpars.h"
#include "fuselage/blocks/BlockSynchroPoints.h"
#include "fuselage/blocks/SectionJoins.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/Spar.h"
#include "fuselage/parts/SparList.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kSame = 1e-7;
constexpr double kPieceMin = 0.1;    // mm: shorter pieces become points
constexpr int kSparTooLarge = 64598; // "The %s spar '%s' is too large for Block #%i..."
constexpr int kUpper = 64170;
constexpr int kLower = 64171;

void AddPoint(CDDKCurves& set, const CPointListPoint& p)
{
    set.AddNew()->SetPoint(p.x, p.y, 0, 0, 5, std::string(), 0.0);
}

double Distance(const CPointListPoint& a, const CPointListPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

GkCurveParam At(const CDrawingParameter& p)
{
    return GkCurveParam{p.parameter, p.index};
}

// The notch width against the wire: a spar as wide as the wire gets the widening.
double NotchWidth(COrdinata& former, const CSpar& spar, double m, double widening, double* height)
{
    // The notch's corner lies at x = m - w / 2, so a spar exactly as wide as the wire's cut would
    // leave a notch of no width. With m 0.5, w 1 and a widening of 0.2 the corner moves from 0 to
    // -0.1.
    double h = 0, w = 0;
    former.GetSparSectionSize(spar, &h, &w);
    *height = h;
    return std::fabs(w - 2 * m) < kSame ? w + widening : w;
}

// The wire stays m short of the real floor because its cut reaches m further. A top at 40 with
// sheeting 2, height 5 and m 0.5 gives 33.5; a bottom at -30 gives -23.5.
double NotchFloorY(COrdinata& former, double height, double m, double sheeting, bool upper)
{
    return upper ? former.m_YUpperMM - sheeting - height + m : height + former.m_YLowerMM + sheeting - m;
}

// The pieces of the section between its synchro points, appended to set;
// false when a piece cannot be cut.
bool AddPieces(CElement& section, CDDKCurves& set)
{
    // k points give k + 1 curves: each piece adds exactly one curve, or one point when it is too
    // short, or the whole cut fails. Three points give start to 1, 1 to 2, 2 to 3 and 3 to end.
    // Faces with equal k therefore get equal counts.
    CDrawingParameters& points = section.EditDrawingParameters();
    const int k = int(points.size());
    if (k == 0) {
        set.AddCopy(section, -999);
        return true;
    }
    CPointListPoint start, end;
    if (!section.GetEndPointXY(0, &start) || !section.GetEndPointXY(1, &end))
        return false;
    // A piece that has no curve left after its cut fails at the ends and
    // becomes a point in the middle.
    const auto cut = [&](auto&& trim, const CPointListPoint& fallback, bool middle) {
        // Trimming a fresh copy leaves the section and its parameters intact for the pieces still
        // to be cut.
        CElement piece;
        piece.Copy(section);
        piece.EditDrawingParameters().clear();
        if (!trim(piece) || !piece.GetCurve(0)) {
            if (!middle)
                return false;
            AddPoint(set, fallback);
            return true;
        }
        set.AddCopy(piece, -999);
        return true;
    };
    const CDrawingParameter& first = *points[0];
    if (Distance(start, first.point) >= kPieceMin) {
        if (!cut([&](CElement& e) { return e.TrimEndTo(At(first)); }, first.point, false))
            return false;
    } else {
        // The point sits at the section's very start, as a short last piece's does at its end,
        // because AddCentreNotch takes the end to join from the set's first or last curve.
        AddPoint(set, start);
    }
    for (int i = 0; i + 1 < k; ++i) {
        const CDrawingParameter& a = *points[i];
        const CDrawingParameter& b = *points[i + 1];
        if (Distance(a.point, b.point) >= kPieceMin) {
            if (!cut([&](CElement& e) { return e.TrimToRange(At(a), At(b)); }, b.point, true))
                return false;
        } else {
            AddPoint(set, b.point);
        }
    }
    const CDrawingParameter& last = *points[k - 1];
    if (Distance(last.point, end) >= kPieceMin)
        return cut([&](CElement& e) { return e.TrimStartTo(At(last)); }, end, false);
    AddPoint(set, end);
    return true;
}

void AddSegment(CDDKCurves& set, int at, const CPointListPoint& a, const CPointListPoint& b)
{
    CElement segment;
    segment.MakeSegment(a, b, ELEM_LINE);
    if (at < 0)
        set.AddCopy(segment, -999);
    else
        set.InsertCopyAt(at, segment);
}

void ReportSparTooLarge(const CSpar& spar, bool upper, int block)
{
    const std::string text =
        FormatC(LoadString(kSparTooLarge).c_str(), LoadString(upper ? kUpper : kLower).c_str(),
                spar.Nome.c_str(), block + 1);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

// The centre-line spar's notch at the top (or bottom) of both half sets,
// or a message when it would cut through either section.
void AddCentreNotch(COrdinata* formers[2], CElement* sections[2], CDDKCurves* halves[2], const CSpar& spar,
                    bool upper, double sheeting, double m, double widening, int block)
{
    // Both faces are tested before either is changed, since a notch on one face only would add two
    // curves there and upset the pairing. After the message the block is still built, without this
    // notch.
    for (int face = 0; face < 2; ++face)
        if (SparNotchCrossesSection(*formers[face], *sections[face], spar, m, sheeting, widening, upper)) {
            ReportSparTooLarge(spar, upper, block);
            return;
        }
    for (int face = 0; face < 2; ++face) {
        CDDKCurves& set = *halves[face];
        double h = 0;
        const double w = NotchWidth(*formers[face], spar, m, widening, &h);
        const double y = NotchFloorY(*formers[face], h, m, sheeting, upper);
        const CPointListPoint corner(m - w / 2, y), centre(0, y);
        CPointListPoint end;
        if (set.GetCount() == 0 ||
            !set.GetAt(upper ? 0 : set.GetCount() - 1)->GetEndPointXY(upper ? 0 : 1, &end))
            continue;
        // Both go in at index 0, so the later one comes first. With m 0.5 and w 10 the path begins
        // (0, y), (-4.5, y) and then meets the section's end.
        if (upper) {
            AddSegment(set, 0, corner, end);
            AddSegment(set, 0, centre, corner);
        } else {
            AddSegment(set, -1, end, corner);
            AddSegment(set, -1, corner, centre);
        }
    }
}

// Index 0 is the front face (former n), index 1 the rear face (former n + 1).
struct HalfSets {
    CDDKCurves half[2];
};

// The half sets of both faces, from the top of the centre line to its
// bottom, cut at the synchro points and notched for the centre-line spars.
int BuildHalfSets(CFormerHost& host, int block, HalfSets& sets, double sheeting, double frontKerf,
                  double rearKerf, bool spars, int recompute, double widening, bool makeSections)
{
    COrdinataList* formers = host.GetWorkingFormers();
    if (!formers || block < 0 || block + 1 >= formers->GetCount())
        return 0;
    // Has to come before the outlines are copied below from the formers' computed shapes.
    if (recompute == 1)
        host.RecomputeFormerShapes();
    const double m = std::min(frontKerf, rearKerf);
    const CSpar* upper = nullptr;
    const CSpar* lower = nullptr;
    if (spars && host.GetSpars()) {
        upper = FindCentreSpar(*host.GetSpars(), *formers, block, true);
        lower = FindCentreSpar(*host.GetSpars(), *formers, block, false);
    }
    COrdinata* faces[2] = {formers->GetAt(block), formers->GetAt(block + 1)};
    const double kerfs[2] = {frontKerf, rearKerf};
    CElement outlines[2], sections[2];
    for (int face = 0; face < 2; ++face) {
        outlines[face].Copy(faces[face]->Computed().m_HalfOutline);
        // A former between two blocks holds a list for each: former 3 gives [1] to block 3, which
        // it begins, and [0] to block 2, which it ends.
        outlines[face].EditDrawingParameters().CopyFrom(faces[face]->m_BlockSynchroPoints[face == 0 ? 1 : 0]);
    }
    if (makeSections) {
        for (int face = 0; face < 2; ++face)
            if (!MakeBlockSectionCurve(*faces[face], outlines[face], sections[face], sheeting, kerfs[face], m,
                                       widening, upper, lower))
                return 0;
        if (!MatchSynchroPoints(sections[0], sections[1]))
            return 0;
    } else {
        for (int face = 0; face < 2; ++face)
            sections[face].Copy(outlines[face]);
    }
    for (CElement& section : sections)
        section.ResolveAllParameters();
    // Only equal numbers of points make AddPieces give both faces equal numbers of curves.
    if (sections[0].DrawingParameters().size() != sections[1].DrawingParameters().size())
        return 0;
    for (int face = 0; face < 2; ++face)
        if (!AddPieces(sections[face], sets.half[face]))
            return 0;
    CElement* sectionPointers[2] = {&sections[0], &sections[1]};
    CDDKCurves* halves[2] = {&sets.half[0], &sets.half[1]};
    if (upper) {
        AddCentreNotch(faces, sectionPointers, halves, *upper, true, sheeting, m, widening, block);
        for (CDDKCurves* set : halves)
            set->RenumberIds();
    }
    if (lower)
        AddCentreNotch(faces, sectionPointers, halves, *lower, false, sheeting, m, widening, block);
    return 1;
}

// The mirror line is the y axis, which is the centre line. Order is kept, so mirrored curve i
// still belongs to curve i of its source.
void MirrorSet(CDDKCurves& out, CDDKCurves& source)
{
    for (CElement* e : source)
        out.GetAt(out.AddCopy(*e, -999))->Mirror(CPointListPoint(0, 0), CPointListPoint(0, 1));
}

// The order and each curve's own direction are both turned, so the chain stays joined: A to B, B
// to C becomes C to B, B to A.
void AppendReversed(CDDKCurves& out, CDDKCurves& source)
{
    for (int i = source.GetCount() - 1; i >= 0; --i)
        ReverseCurve(*out.GetAt(out.AddCopy(*source.GetAt(i), -999)));
}

void Append(CDDKCurves& out, CDDKCurves& source)
{
    for (CElement* e : source)
        out.AddCopy(*e, -999);
}

} // namespace

int MakeBlockSectionCurve(COrdinata& former, CElement& halfOutline, CElement& out, double sheeting,
                          double ownKerf, double smallerKerf, double notchWidening, const CSpar* upperSpar,
                          const CSpar* lowerSpar)
{
    // Kerf and sheeting work against each other: a half kerf of 0.5 with sheeting 2 gives -1.5,
    // and equal values cancel, so the outline is copied as it is.
    const double d = ownKerf - sheeting;
    if (std::fabs(d) >= kSame) {
        CDDKCurves pieces;
        if (!halfOutline.Offset(&pieces, d, true) || pieces.GetCount() != 1)
            return 0;
        out.Copy(*pieces.GetAt(0));
    } else {
        out.Copy(halfOutline);
    }
    out.EditDrawingParameters().clear();
    CDoubleRect box;
    out.GetBoundingRect(box);
    const double yc = (box.top + box.bottom) / 2;
    // Moves an end to where the section meets a vertical line: the centre line, or with a spar the
    // x of the notch's corner, so that the notch's side comes out vertical. The probe runs from
    // mid height to 10 beyond the box, which keeps it to the upper or the lower half. Unless it
    // hits exactly once, the end stays put.
    const auto moveEnd = [&](const CSpar* spar, int which) {
        double x = 0, h = 0;
        if (spar)
            x = smallerKerf - NotchWidth(former, *spar, smallerKerf, notchWidening, &h) / 2;
        CElement probe;
        probe.MakeSegment(CPointListPoint(x, yc),
                          CPointListPoint(x, which == 0 ? box.top + 10 : box.bottom - 10), ELEM_LINE);
        CPointList hits;
        out.IntersectWith(&probe, &hits, 0);
        if (hits.size() == 1)
            out.MoveEndPoint(CPointListPoint(hits[0]->x, hits[0]->y), which);
    };
    moveEnd(upperSpar, 0);
    moveEnd(lowerSpar, 1);
    // Areas of opposite sign mean that the offset curve runs the other way round. It is turned
    // before the synchro points are carried onto it, so that they are placed on the final
    // direction.
    const double a = CurveSignedArea(&halfOutline, halfOutline.GetCurve(1), false);
    const double b = CurveSignedArea(&out, out.GetCurve(1), false);
    if ((a < 0 && b > 0) || (a > 0 && b < 0))
        ReverseCurve(out);
    return halfOutline.TransferParameters(&out, 1.5 * ownKerf) ? 1 : 0;
}

int SparNotchCrossesSection(COrdinata& former, CElement& section, const CSpar& spar, double smallerKerf,
                            double sheeting, double notchWidening, int upper)
{
    double h = 0;
    const double w = NotchWidth(former, spar, smallerKerf, notchWidening, &h);
    const double y = NotchFloorY(former, h, smallerKerf, sheeting, upper != 0);
    // Only the floor, from the centre line to the corner, is tested. Width and height come from
    // the helpers AddCentreNotch uses, so the test matches what it would cut.
    CElement floor;
    floor.MakeSegment(CPointListPoint(0, y), CPointListPoint(smallerKerf - w / 2, y), ELEM_LINE);
    CPointList hits;
    section.IntersectWith(&floor, &hits, 0);
    return hits.empty() ? 0 : 1;
}

int BuildBlockPathsByOutline(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear,
                             double sheeting, double frontKerf, double rearKerf, int reverse, int spars,
                             int nonInlineSpars, int recompute, double notchWidening)
{
    front.RemoveAll();
    rear.RemoveAll();
    const bool sparsOn = spars == 1;
    bool centreSpar = false;
    if (sparsOn && host.GetSpars() && host.GetWorkingFormers())
        centreSpar = FindCentreSpar(*host.GetSpars(), *host.GetWorkingFormers(), block, true) ||
                     FindCentreSpar(*host.GetSpars(), *host.GetWorkingFormers(), block, false);
    // When both half kerfs equal the sheeting the offsets are zero and the outlines serve
    // unchanged. A centre-line spar still calls for new sections, because their ends must move to
    // the notch's sides.
    const bool makeSections =
        std::fabs(frontKerf - sheeting) >= kSame || std::fabs(rearKerf - sheeting) >= kSame || centreSpar;
    HalfSets sets;
    if (!BuildHalfSets(host, block, sets, sheeting, frontKerf, rearKerf, sparsOn, recompute, notchWidening,
                       makeSections))
        return 0;
    CDDKCurves mirrors[2];
    for (int face = 0; face < 2; ++face)
        MirrorSet(mirrors[face], sets.half[face]);
    const double m = std::min(frontKerf, rearKerf);
    if (sparsOn &&
        !ApplyInlineSparsToBlock(host, block, &sets.half[0], &sets.half[1], &mirrors[0], &mirrors[1], m))
        return 0;
    if (nonInlineSpars == 1 && !ApplyNonInlineSparsToBlock(host, block, &sets.half[0], &sets.half[1],
                                                           &mirrors[0], &mirrors[1], m, 0))
        return 0;
    CDDKCurves* outputs[2] = {&front, &rear};
    for (int face = 0; face < 2; ++face) {
        // Halves and mirrors both run from top to bottom here, so one must be turned to close the
        // loop. Reverse 0 starts at the top, down the half and up the mirror; reverse 1 starts at
        // the bottom, up the half and down the mirror.
        if (reverse == 1) {
            AppendReversed(*outputs[face], sets.half[face]);
            Append(*outputs[face], mirrors[face]);
        } else {
            Append(*outputs[face], sets.half[face]);
            AppendReversed(*outputs[face], mirrors[face]);
        }
    }
    return 1;
}

int BuildHalfBlockPathsByOutline(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear,
                                 double sheeting, double frontKerf, double rearKerf, int reverse,
                                 int recompute)
{
    front.RemoveAll();
    rear.RemoveAll();
    const bool makeSections = std::fabs(frontKerf) >= kSame || std::fabs(rearKerf) >= kSame;
    HalfSets sets;
    if (!BuildHalfSets(host, block, sets, sheeting, frontKerf, rearKerf, true, recompute, 0.0, makeSections))
        return 0;
    CDDKCurves* outputs[2] = {&front, &rear};
    for (int face = 0; face < 2; ++face) {
        // There is nothing to join: reverse 1 climbs the half outline, otherwise the mirrored side
        // runs down from the top. The spar slots are cut after this, in the final sets, with null
        // for the mirrors.
        if (reverse == 1)
            AppendReversed(*outputs[face], sets.half[face]);
        else
            MirrorSet(*outputs[face], sets.half[face]);
    }
    const double m = std::min(frontKerf, rearKerf);
    ApplyInlineSparsToBlock(host, block, &front, &rear, nullptr, nullptr, m);
    ApplyNonInlineSparsToBlock(host, block, &front, &rear, nullptr, nullptr, m, reverse);
    return 1;
}
