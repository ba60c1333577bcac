/*
 * Cuts spar slots into the section curves of a block by replacing one curve on each face with its
 * first part, a run of straight segments and its last part. A shared walk picks the spars with a
 * notch on both formers and hands each to one of two cutters. The inline pass has to run first: it
 * records the spars it managed on the front former, and the second pass skips those and tries the
 * rest. Each cutter works out both faces completely before changing a set, so a spar that fails
 * leaves the curves paired as they were.
 */
#include "fuselage/blocks/BlockSpars.h"

#include "core/NumberFormat.h"
#include "core/PointList.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/Spar.h"
#include "fuselage/parts/SparList.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kSparNotCut = 64637; // "Block #%i: the slot of the spar '%s' cannot be cut..."
constexpr double kDefaultStandOff = 5.0;

// The position is a computed fraction, so it is compared with a tolerance instead of for equality.
bool OnCentreLine(const CSpar& spar)
{
    return (spar.TipoPosizionamento == SPAR_UPPER || spar.TipoPosizionamento == SPAR_LOWER) &&
           std::fabs(spar.PosPerc - 0.5) < 1e-7;
}

// Null means the former has no element for this spar, which is how the callers tell that the spar
// does not reach it.
CElement* ByKey(CDDKCurves& set, int id)
{
    for (CElement* e : set)
        if (e->Extras().linkKey == id)
            return e;
    return nullptr;
}

// Holds two points at most, so a search may ask for one or two crossings and no more.
struct Crossing {
    int index = -1;
    CPointListPoint points[2];
};

// The first polyline of the set that the element crosses at exactly count points.
bool FindCrossings(CDDKCurves& set, CElement& element, size_t count, Crossing* out)
{
    // The count must match exactly: with 2 wanted, a curve merely touched once or crossed three
    // times is passed over. Other kinds than polylines are skipped, and so are the straight
    // segments put in for an earlier spar. The output is written only on a match.
    for (int i = 0; i < set.GetCount(); ++i) {
        CElement* curve = set.GetAt(i);
        if (curve->GetKind() != ELEM_POLYLINE)
            continue;
        CPointList hits;
        curve->IntersectWith(&element, &hits, 0);
        if (hits.size() != count)
            continue;
        out->index = i;
        for (size_t k = 0; k < count; ++k)
            out->points[k] = CPointListPoint(hits[k]->x, hits[k]->y);
        return true;
    }
    return false;
}

bool Position(CElement& curve, const CPointListPoint& p, GkCurveParam* at)
{
    return curve.ProjectPoint(&at->index, &at->t, p.x, p.y, nullptr);
}

// Orders two places along a curve by segment first and by the parameter within it second: segment
// 2 at 0.9 comes before segment 3 at 0.1.
bool Before(const GkCurveParam& a, const GkCurveParam& b)
{
    return a.index < b.index || (a.index == b.index && a.t < b.t);
}

// Curve i of the set replaced by before, the path and after.
void Replace(CDDKCurves& set, int i, CElement& before, const std::vector<CPointListPoint>& path,
             CElement& after)
{
    // The old curve goes first, so before and after must be separate elements and not curves of
    // this set; references to curve i are not to be used afterwards.
    set.RemoveAt(i);
    int at = i;
    set.InsertCopyAt(at++, before);
    // A path of n points gives n - 1 segments. The 4 points of an inline slot turn one curve into
    // 5, the 8 points of the other kind turn it into 9, and the curves behind move up by the same
    // number on both faces.
    for (size_t k = 0; k + 1 < path.size(); ++k) {
        CElement segment;
        segment.MakeSegment(path[k], path[k + 1], ELEM_LINE);
        set.InsertCopyAt(at++, segment);
    }
    set.InsertCopyAt(at, after);
    set.RenumberIds();
}

// Works on copies, so the curve stays whole when a trim fails. With end and start at the same
// place the two parts meet there and nothing is lost between them.
bool Split(CElement& curve, const GkCurveParam& end, const GkCurveParam& start, CElement& before,
           CElement& after)
{
    before.Copy(curve);
    after.Copy(curve);
    return before.TrimEndTo(end) && after.TrimStartTo(start);
}

// Only the first boundary of a region is read. A closed loop repeats its first vertex at the end,
// so a rectangle comes out as 5 points; the result is empty when no vertices can be had.
std::vector<CPointListPoint> Vertices(CElement& e)
{
    CElement* loop =
        e.GetKind() == ELEM_REGION && e.GetRegionBoundaryCount() > 0 ? e.GetRegionBoundary(0) : &e;
    CPointList points;
    std::vector<CPointListPoint> out;
    if (loop && loop->GetVertices(points))
        for (const auto& p : points)
            out.emplace_back(p->x, p->y);
    return out;
}

double Distance(const CPointListPoint& a, const CPointListPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

void ReportNotCut(CFormerHost& host, const CSpar& spar, int block)
{
    // Blocks count from 0 in the code and from 1 in the message, so block 0 is reported as #1.
    host.AddFormerMessage(FormatC(LoadString(kSparNotCut).c_str(), block + 1, spar.Nome.c_str()), -1);
}

// The inline slot of one spar; false when it cannot be cut.
bool CutInline(COrdinata* faces[2], CDDKCurves* (&sides)[2][2], const CSpar& spar, double m)
{
    // Neither is null here, since the walk over the spars passes on only those with a notch on
    // both formers.
    CElement* notches[2] = {ByKey(faces[0]->Computed().m_SparNotches, spar.GetId()),
                            ByKey(faces[1]->Computed().m_SparNotches, spar.GetId())};
    CElement shrunk[2];
    // The wire removes material on both sides of its path, so it has to run inside the notch: one
    // 10 wide with m 0.5 is followed along a path 9 wide.
    for (int face = 0; face < 2; ++face)
        if (!ShrinkNotchRegion(*notches[face], shrunk[face], m))
            return false;
    Crossing crossings[2];
    CDDKCurves* sets[2] = {nullptr, nullptr};
    // Both faces must be crossed twice in the sets of the same side. The first side where that
    // holds is taken, and the other is then not looked at.
    for (auto& side : sides) {
        if (side[0] && side[1] && FindCrossings(*side[0], shrunk[0], 2, &crossings[0]) &&
            FindCrossings(*side[1], shrunk[1], 2, &crossings[1])) {
            sets[0] = side[0];
            sets[1] = side[1];
            break;
        }
    }
    // Different indexes would put the slot into curves that do not belong together and break the
    // pairing from there on.
    if (!sets[0] || crossings[0].index != crossings[1].index)
        return false;
    const int i = crossings[0].index;
    CElement before[2], after[2];
    std::vector<CPointListPoint> paths[2];
    for (int face = 0; face < 2; ++face) {
        CElement& curve = *sets[face]->GetAt(i);
        CPointListPoint e = crossings[face].points[0], x = crossings[face].points[1];
        GkCurveParam pe{0, 0}, px{0, 0};
        if (!Position(curve, e, &pe) || !Position(curve, x, &px))
            return false;
        // The crossings come in no promised order. If the entry is at segment 3 and the exit at
        // segment 1, they change places, points and parameters together, so that the first part
        // ends where the slot begins.
        if (Before(px, pe)) {
            std::swap(pe, px);
            std::swap(e, x);
        }
        before[face].Copy(curve);
        after[face].Copy(curve);
        if (!before[face].TrimEndTo(pe) || !after[face].TrimStartTo(px))
            return false;
        std::vector<CPointListPoint> corners;
        const std::vector<CPointListPoint> vertices = Vertices(shrunk[face]);
        // The corners wanted are the two at the bottom of the slot, which lie inside the former's
        // outline. The last vertex is left out because it repeats the first and could be counted
        // as a second corner.
        for (size_t k = 0; k + 1 < vertices.size() && corners.size() < 2; ++k)
            if (faces[face]->Computed().m_OutlineRegion.ContainsPoint(vertices[k]))
                corners.push_back(vertices[k]);
        if (corners.size() < 2)
            return false;
        // The corner nearer the entry comes first; the other way round the two flanks of the slot
        // would cross.
        if (Distance(corners[1], e) < Distance(corners[0], e))
            std::swap(corners[0], corners[1]);
        paths[face] = {e, corners[0], corners[1], x};
    }
    // Nothing can fail from here on, so both sets change or neither does.
    for (int face = 0; face < 2; ++face)
        Replace(*sets[face], i, before[face], paths[face], after[face]);
    // This record keeps the second pass from cutting the spar again, and the preview from
    // subtracting its channel from the mesh.
    faces[0]->m_SparsHere.InsertUnique(spar.GetId());
    return true;
}

// The four corners of the rectangular notch shrunk by m: the nearest shrunk
// vertex to each of the notch's.
bool NotchCorners(CElement& notch, CElement& shrunk, CPointListPoint corners[4])
{
    // Four corners and the closing vertex make 5; a notch of another shape is refused. The results
    // keep the notch's own corner order. For a corner at (0, 0) of a 10 by 4 notch with m 0.5 the
    // nearest shrunk vertex is (0.5, 0.5).
    const std::vector<CPointListPoint> outer = Vertices(notch), inner = Vertices(shrunk);
    if (outer.size() != 5 || inner.size() < 2)
        return false;
    for (int k = 0; k < 4; ++k) {
        double best = 1e30;
        for (const CPointListPoint& v : inner)
            if (Distance(v, outer[k]) < best) {
                best = Distance(v, outer[k]);
                corners[k] = v;
            }
    }
    return true;
}

bool CutNonInline(COrdinata* faces[2], CDDKCurves* (&sides)[2][2], const CSpar& spar, double m, int direction)
{
    CElement* notches[2] = {ByKey(faces[0]->Computed().m_SparNotches, spar.GetId()),
                            ByKey(faces[1]->Computed().m_SparNotches, spar.GetId())};
    // Only the front former's line is used; the rear entry is derived from the front one further
    // down.
    CElement* centreLine = ByKey(faces[0]->Computed().m_SparNotchLines, spar.GetId());
    if (!centreLine)
        return false;
    Crossing entry;
    CDDKCurves* sets[2] = {nullptr, nullptr};
    for (auto& side : sides) {
        if (side[0] && side[1] && FindCrossings(*side[0], *centreLine, 1, &entry)) {
            sets[0] = side[0];
            sets[1] = side[1];
            break;
        }
    }
    // The rear curve is taken by index without a crossing test of its own, so the index must at
    // least exist there.
    if (!sets[0] || entry.index >= sets[1]->GetCount())
        return false;
    const int i = entry.index;
    CElement& front = *sets[0]->GetAt(i);
    CElement& rear = *sets[1]->GetAt(i);
    const CPointListPoint pf = entry.points[0];
    double x = 0, y = 0, angleF = 0, angleR = 0, t = 0;
    int index = 0;
    if (!front.NearestPointEx(pf.x, pf.y, &x, &y, &angleF, &index, &t))
        return false;
    const GkCurveParam atF{t, index};
    const double lengthF = front.GetLength(), lengthR = rear.GetLength();
    // The rear entry lies at the same fraction of its curve's length as the front one: a hit at 50
    // on a front curve 200 long gives 0.25, hence 40 on a rear curve 160 long. A front curve
    // without length has no fraction, so the middle is used.
    const double f = lengthF < 1e-7 ? 0.5 : front.LengthAtParameter(index, t) / lengthF;
    CPointListPoint pr;
    if (!rear.PointAndTangentAtDistance(f * lengthR, &pr.x, &pr.y, &angleR))
        return false;
    const double s = CSettingsFile().GetDouble("ApplicaSparNonInline", "SurfaceOffset", kDefaultStandOff);
    // Turns the curve's direction by a quarter circle, with the sign chosen by the side of the
    // centre line the front entry is on. Both faces use the same turn, so they stand off to the
    // same side. With a tangent angle of 0, an entry at x = 30 and an offset of 5, the stand-off
    // point lies 5 above the entry, or 5 below with direction 1.
    double turn = pf.x >= 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    if (direction == 1)
        turn = -turn;
    angleF += turn;
    angleR += turn;
    // A curve shrunk to a point has no usable direction, so its stand-off point is the entry
    // itself.
    const double sF = lengthF < 1e-7 ? 0 : s, sR = lengthR < 1e-7 ? 0 : s;
    const CPointListPoint standF(pf.x + sF * std::cos(angleF), pf.y + sF * std::sin(angleF));
    const CPointListPoint standR(pr.x + sR * std::cos(angleR), pr.y + sR * std::sin(angleR));
    GkCurveParam atR{0, 0};
    if (!Position(rear, pr, &atR))
        return false;
    CElement shrunk[2];
    for (int face = 0; face < 2; ++face)
        if (!ShrinkNotchRegion(*notches[face], shrunk[face], m))
            return false;
    CPointListPoint corners[2][4];
    for (int face = 0; face < 2; ++face)
        if (!NotchCorners(*notches[face], shrunk[face], corners[face]))
            return false;
    CElement before[2], after[2];
    // Each curve is parted at its entry point, where the wire leaves and later returns, so the
    // last part starts exactly where the path ends.
    if (!Split(front, atF, atF, before[0], after[0]) || !Split(rear, atR, atR, before[1], after[1]))
        return false;
    const CPointListPoint entries[2] = {pf, pr}, stands[2] = {standF, standR};
    // The stand-off point is passed on the way in and again on the way out. Both faces get the
    // same number of points, hence equal counts; front and rear refer to removed curves after
    // this.
    for (int face = 0; face < 2; ++face) {
        const CPointListPoint* c = corners[face];
        Replace(*sets[face], i, before[face],
                {entries[face], stands[face], c[0], c[1], c[2], c[3], stands[face], entries[face]},
                after[face]);
    }
    return true;
}

} // namespace

int ShrinkNotchRegion(CElement& notch, CElement& out, double m)
{
    CDDKCurves pieces;
    const bool made = notch.GetKind() == ELEM_REGION ? notch.OffsetRegionImpl(&pieces, -m, false, 0)
                                                     : notch.Offset(&pieces, -m, true);
    // Moving the sides in can leave nothing of a notch narrower than twice m, or split a waisted
    // one in two. Neither gives a single path to follow, and out is then left as it was.
    if (!made || pieces.GetCount() != 1)
        return 0;
    out.Copy(*pieces.GetAt(0));
    return 1;
}

// Every spar that passes block n (its notch on both formers) and is no
// centre-line spar, with the two formers and the block's sides; 0 for a bad
// block.
template <class Cut>
int ForEachSparThrough(CFormerHost& host, int block, CDDKCurves* frontA, CDDKCurves* rearA,
                       CDDKCurves* frontB, CDDKCurves* rearB, Cut cut)
{
    COrdinataList* formers = host.GetWorkingFormers();
    if (!formers || block < 0 || block + 1 >= formers->GetCount())
        return 0;
    // Having no spars is a success with nothing to cut.
    if (!host.GetSpars())
        return 1;
    COrdinata* faces[2] = {formers->GetAt(block), formers->GetAt(block + 1)};
    CDDKCurves* sides[2][2] = {{frontA, rearA}, {frontB, rearB}};
    // Spars are taken in list order, and each cut sees the sets as the earlier ones left them. The
    // cutter reports nothing back, so a result of 1 does not mean that every slot was made.
    for (const auto& spar : *host.GetSpars())
        if (!OnCentreLine(*spar) && ByKey(faces[0]->Computed().m_SparNotches, spar->GetId()) &&
            ByKey(faces[1]->Computed().m_SparNotches, spar->GetId()))
            cut(faces, sides, *spar);
    return 1;
}

// To be called before the pass of the other spars on the same block, which reads the list this one
// fills. A spar that cannot be cut here raises no message yet.
int ApplyInlineSparsToBlock(CFormerHost& host, int block, CDDKCurves* frontA, CDDKCurves* rearA,
                            CDDKCurves* frontB, CDDKCurves* rearB, double m)
{
    return ForEachSparThrough(host, block, frontA, rearA, frontB, rearB,
                              [m](COrdinata* faces[2], CDDKCurves*(&sides)[2][2], const CSpar& spar) {
                                  // One that fails is left to the pass of the other spars.
                                  if (spar.CUT_INLINE)
                                      CutInline(faces, sides, spar, m);
                              });
}

// Also takes the inline spars that the first pass could not cut, so a message appears only when
// neither way worked.
int ApplyNonInlineSparsToBlock(CFormerHost& host, int block, CDDKCurves* frontA, CDDKCurves* rearA,
                               CDDKCurves* frontB, CDDKCurves* rearB, double m, int direction)
{
    return ForEachSparThrough(host, block, frontA, rearA, frontB, rearB,
                              [&](COrdinata* faces[2], CDDKCurves*(&sides)[2][2], const CSpar& spar) {
                                  // The list is the front former's, the same one the inline pass
                                  // writes to.
                                  bool done = false;
                                  faces[0]->m_SparsHere.Find(spar.GetId(), done);
                                  if (!done && !CutNonInline(faces, sides, spar, m, direction))
                                      ReportNotCut(host, spar, block);
                              });
}
