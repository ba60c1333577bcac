// The fuselage as a closed mesh for a mould: the formers' sections sampled
// alike and joined former to former, the sides lofted, the ends capped.
#include "core/Contour3D.h"
#include "core/PointList.h"
#include "core/ProgressService.h"
#include "drawing/element/Element.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/mould/MouldPoints.h"
#include "preview3d/StlMesh.h"
#include "preview3d/Tessellator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kApplyingTessellation = 64468; // "Applying tesselation...."
constexpr double kTiny = 1e-7;

// The station runs along the mesh's x, so a section's x and y land in y and z.
CPoint3D At(double station, const CPointListPoint& p)
{
    return CPoint3D(station, p.x, p.y);
}

void AppendSamples(CPointList& list, const CPointList& samples)
{
    for (const auto& p : samples)
        list.AddCopy(*p);
}

// A part without length adds nothing, where DivideIntoPoints would add n points in one spot.
void AppendDivided(CPointList& list, CElement& curve, int n)
{
    if (curve.GetLength() > kTiny)
        DivideIntoPoints(curve, list, n);
}

} // namespace

// Decides which ends are to be closed; the point lists come back empty for the caller to fill.
// PosPerc runs from 0 to 1, and an end is capped only if its former sits right at that limit and
// its outline has both width and height. The list must not be empty, which the callers ensure by
// testing the count first.
CMouldCaps WantedCaps(COrdinataList& formers)
{
    const auto hasSize = [](COrdinata& former) {
        CDoubleRect box;
        former.Computed().m_Outline.GetBoundingRect(box);
        return box.right - box.left > kTiny && box.top - box.bottom > kTiny;
    };
    CMouldCaps caps;
    COrdinata& first = *formers.GetAt(0);
    COrdinata& last = *formers.GetAt(formers.GetCount() - 1);
    caps.nose = first.PosPerc < kTiny && hasSize(first);
    caps.tail = last.PosPerc > 0.9999999 && hasSize(last);
    return caps;
}

// Gives a former a straight side where its lower and upper parts do not meet and the right part
// does not join them. With the lower part ending at (40, -10) and the upper starting at (40, 10),
// the right side becomes that vertical line and the left its mirror image. It alters the formers'
// computed parts, so it has to run before the sides are lofted or added to a cap.
void ReplaceMissingSides(COrdinataList& formers)
{
    const auto apart = [](const CPointListPoint& p, const CPointListPoint& q) {
        return std::fabs(p.x - q.x) + std::fabs(p.y - q.y) > 1e-6;
    };
    for (const auto& f : formers) {
        CPointListPoint lowerEnd, upperStart, a, b;
        // Nothing is needed if a part has no end point or if the two parts already touch.
        if (!f->Computed().m_PartLower.GetEndPointXY(1, &lowerEnd) ||
            !f->Computed().m_PartUpper.GetEndPointXY(0, &upperStart) || !apart(lowerEnd, upperStart))
            continue;
        // A side counts as joined only if it runs from the lower part to the upper; one drawn the
        // other way round is replaced too.
        const bool joins = f->Computed().m_PartRight.GetEndPointXY(0, &a) &&
                           f->Computed().m_PartRight.GetEndPointXY(1, &b) && !apart(a, lowerEnd) &&
                           !apart(b, upperStart);
        if (joins)
            continue;
        f->Computed().m_PartRight.MakeSegment(lowerEnd, upperStart, ELEM_LINE);
        f->Computed().m_PartLeft.MakeSegment(CPointListPoint(-lowerEnd.x, lowerEnd.y),
                                             CPointListPoint(-upperStart.x, upperStart.y), ELEM_LINE);
    }
}

// Formers are sampled one by one and then matched with their neighbours, since BuildSkin joins
// samples by index. The skin has to be built before the other section is sampled.
void COrdinataList::SampleLowerSections(int m)
{
    for (const auto& former : *this)
        former->SampleLowerSection(m);
    EqualiseSamples(50);
}

void COrdinataList::SampleUpperSections(int m)
{
    for (const auto& former : *this)
        former->SampleUpperSection(m);
    EqualiseSamples(50);
}

// Brings the samples from first to last to the target count by repeating or removing some at even
// intervals; a negative last means the end of the list. Ten samples with target 12 give a step of
// -3, so copies go in at 6 and then at 3. Copies lie exactly on their originals and leave the
// shape as it was. An empty list stays empty, as there is nothing to copy.
void COrdinataList::ResampleCount(CPointList& list, int target, int first, int last, int tag)
{
    if (last < 0)
        last = int(list.size()) - 1;
    const int span = last - first + 1;
    const int d = target - span;
    const int n = std::abs(d);
    const int step = -(span / (n + 1));
    // Working from the back keeps the positions still to be visited unaffected by earlier
    // insertions and removals.
    int i = last + step;
    for (int k = 0; k < n; ++k) {
        if (list.empty())
            return;
        const int at = std::clamp(i, 0, int(list.size()) - 1);
        if (d > 0) {
            // The copy gets the caller's tag, so it counts with its piece and is not taken for an
            // untagged sample.
            CPointListPoint copy = *list[at];
            copy.tag = tag;
            list.InsertCopyAt(at, copy);
        } else {
            list.RemoveAt(at);
        }
        i += step;
    }
}

// Divides the samples of a one-piece section among the pieces of its neighbour, so that corners of
// the neighbour are met at matching places. The tag holds the piece index, with -1 for samples not
// yet assigned. For each piece, the list with fewer samples is then filled up to the count of the
// other.
void COrdinataList::SpreadSamplesOverPieces(double t, CPointList& samples, CPointList& other,
                                            CDDKCurves& pieces)
{
    double total = 0;
    for (CElement* e : pieces)
        total += e->GetLength();
    if (total <= 0)
        return;
    for (int j = 0; j < pieces.GetCount(); ++j) {
        // k counts the neighbour's samples on piece j and f is the first of them; the resampling
        // below relies on them standing together in the list.
        int k = 0, f = -1;
        for (int i = 0; i < int(other.size()); ++i)
            if (other[i]->tag == j) {
                if (f < 0)
                    f = i;
                ++k;
            }
        int g = -1;
        for (int i = 0; i < int(samples.size()) && g < 0; ++i)
            if (samples[i]->tag == -1)
                g = i;
        if (g < 0)
            return;
        // A piece takes its share of t by length, and the last piece takes whatever is left. With
        // t 50 and pieces of 30 and 70, the first gets samples 0 to 15 and the second starts at
        // 16.
        const int e = j + 1 < pieces.GetCount() ? g + int(t * pieces.GetAt(j)->GetLength() / total)
                                                : int(samples.size()) - 1;
        const int last = std::min(e, int(samples.size()) - 1);
        for (int i = g; i <= last; ++i)
            samples[i]->tag = j;
        const int mine = last - g + 1;
        if (k == 0 || mine == k)
            continue;
        if (mine < k)
            ResampleCount(samples, k, g, last, j);
        else
            ResampleCount(other, mine, f, f + k - 1, j);
    }
}

// Matches the rear samples of each former with the front samples of the next. As each former keeps
// separate lists for its two sides, fitting one gap does not disturb the next. The first former's
// front list and the last one's rear list are not touched, and those are the lists the end caps
// use.
void COrdinataList::EqualiseSamples(double t)
{
    for (int i = 0; i + 1 < GetCount(); ++i) {
        COrdinata& p = *GetAt(i);
        COrdinata& q = *GetAt(i + 1);
        CPointList& r = p.Computed().m_MouldSamplesRear;
        CPointList& f = q.Computed().m_MouldSamplesFront;
        // Spreading by pieces applies only when one section is a single piece and the other has
        // several; otherwise only the totals are made equal.
        if (p.Computed().m_MouldPieces.GetCount() < 2 && q.Computed().m_MouldPieces.GetCount() > 1)
            SpreadSamplesOverPieces(t, r, f, q.Computed().m_MouldPieces);
        else if (q.Computed().m_MouldPieces.GetCount() < 2 && p.Computed().m_MouldPieces.GetCount() > 1)
            SpreadSamplesOverPieces(t, f, r, p.Computed().m_MouldPieces);
        // Spreading can leave the totals different, for instance where a piece had no samples, so
        // the full lengths are compared in any case.
        if (r.size() < f.size())
            ResampleCount(r, int(f.size()), 0, -1, 0);
        else if (f.size() < r.size())
            ResampleCount(f, int(r.size()), 0, -1, 0);
    }
}

// Splits the patch between two sample pairs into two triangles. Mirroring a section reverses its
// turning direction, so the mirrored half swaps two vertices to keep its faces on the same side of
// the skin.
void COrdinataList::AddSkinQuad(CStlMesh& mesh, double xp, double xq, const CPointListPoint& a0,
                                const CPointListPoint& a1, const CPointListPoint& b0,
                                const CPointListPoint& b1, int half)
{
    const CPoint3D pa0 = At(xp, a0), pa1 = At(xp, a1), pb0 = At(xq, b0), pb1 = At(xq, b1);
    if (half == 0) {
        mesh.triangles.AddNew()->SetVertices(pa0, pa1, pb0);
        mesh.triangles.AddNew()->SetVertices(pa1, pb1, pb0);
    } else {
        mesh.triangles.AddNew()->SetVertices(pa0, pb0, pa1);
        mesh.triangles.AddNew()->SetVertices(pa1, pb0, pb1);
    }
}

// Joins neighbouring formers sample by sample, using whatever section was sampled last. Lists of
// 40 samples give 39 patches, or 78 triangles, per gap and half.
void COrdinataList::BuildSkin(CStlMesh& mesh, bool firstHalf, bool mirroredHalf)
{
    CProgressScope window(true, kApplyingTessellation, GetCount() - 1, false);
    const auto mirrored = [](const CPointListPoint& p) { return CPointListPoint(-p.x, p.y); };
    for (int i = 0; i + 1 < GetCount(); ++i) {
        window.Step(i, GetCount() - 1);
        COrdinata& p = *GetAt(i);
        COrdinata& q = *GetAt(i + 1);
        const CPointList& r = p.Computed().m_MouldSamplesRear;
        const CPointList& f = q.Computed().m_MouldSamplesFront;
        // The shorter list sets the limit, so a former without samples leaves its gap open instead
        // of being read past its end.
        const int n = int(std::min(r.size(), f.size()));
        for (int j = 0; j + 1 < n; ++j) {
            if (firstHalf)
                AddSkinQuad(mesh, p.m_XMM, q.m_XMM, *r[j], *r[j + 1], *f[j], *f[j + 1], 0);
            if (mirroredHalf)
                AddSkinQuad(mesh, p.m_XMM, q.m_XMM, mirrored(*r[j]), mirrored(*r[j + 1]), mirrored(*f[j]),
                            mirrored(*f[j + 1]), 1);
        }
    }
}

// Joins two curves at equal shares of their lengths, so both must run in the same direction. Both
// get n points; with n below 2 there is no strip to build.
void COrdinataList::LoftCurvePair(CStlMesh& mesh, CElement& a, CElement& b, double xa, double xb, int n,
                                  int facing)
{
    CPointList pa, pb;
    DivideIntoPoints(a, pa, n);
    DivideIntoPoints(b, pb, n);
    if (pa.empty() || pa.size() != pb.size())
        return;
    for (size_t j = 0; j + 1 < pa.size(); ++j) {
        const CPoint3D a0 = At(xa, *pa[j]), a1 = At(xa, *pa[j + 1]), b0 = At(xb, *pb[j]),
                       b1 = At(xb, *pb[j + 1]);
        if (facing == 1) {
            mesh.triangles.AddNew()->SetVertices(a0, b0, a1);
            mesh.triangles.AddNew()->SetVertices(a1, b0, b1);
        } else {
            mesh.triangles.AddNew()->SetVertices(a0, a1, b0);
            mesh.triangles.AddNew()->SetVertices(a1, b1, b0);
        }
    }
}

void COrdinataList::LoftRightSides(CStlMesh& mesh, int n)
{
    for (int i = 0; i + 1 < GetCount(); ++i)
        LoftCurvePair(mesh, GetAt(i)->Computed().m_PartRight, GetAt(i + 1)->Computed().m_PartRight,
                      GetAt(i)->m_XMM, GetAt(i + 1)->m_XMM, n, 0);
}

// The left parts are the mirrored ones, so the opposite facing is passed to have the triangles
// look outwards like those on the right.
void COrdinataList::LoftLeftSides(CStlMesh& mesh, int n)
{
    for (int i = 0; i + 1 < GetCount(); ++i)
        LoftCurvePair(mesh, GetAt(i)->Computed().m_PartLeft, GetAt(i + 1)->Computed().m_PartLeft,
                      GetAt(i)->m_XMM, GetAt(i + 1)->m_XMM, n, 1);
}

void COrdinataList::OrientCapTriangle(CTriangle3D& triangle, bool nose)
{
    // A nose cap must face towards smaller x and a tail cap towards larger x. A nose triangle with
    // its normal along +x, or a tail triangle with it along -x, is turned by swapping two
    // vertices.
    if (nose == (triangle.GetNormal().x > 0))
        triangle.SetVertices(triangle.vertices[0], triangle.vertices[2], triangle.vertices[1]);
}

// Closes one end with a flat, triangulated face. The points are half an outline from bottom to
// top; near duplicates are removed from the caller's list itself. With full set the other half is
// mirrored from them, otherwise the outline returns straight to its first point.
void COrdinataList::BuildEndCap(CStlMesh& mesh, CPointList& points, double station, bool nose, bool full)
{
    points.RemoveClosePoints(kTiny);
    if (points.size() < 2)
        return;
    CPointList outline;
    outline.Copy(points, false);
    if (full) {
        // The walk back skips the topmost point, which lies on the centre line: (0, -10), (8, 0),
        // (0, 10) is continued by (-8, 0) and (0, -10).
        for (int i = int(points.size()) - 2; i >= 0; --i)
            outline.AddPoint(-points[i]->x, points[i]->y, 1);
    } else {
        outline.AddCopy(*points[0]);
    }
    CContour3D contour;
    for (const auto& p : outline)
        if (contour.empty() ||
            std::fabs(contour.back()->y - p->x) + std::fabs(contour.back()->z - p->y) > kTiny)
            contour.AddXYZ(station, p->x, p->y);
    // The contour is closed implicitly, so a last point equal to the first is dropped; fewer than
    // three remaining points enclose no area.
    if (contour.size() > 1 && std::fabs(contour.back()->y - contour.front()->y) +
                                      std::fabs(contour.back()->z - contour.front()->z) <=
                                  kTiny)
        contour.pop_back();
    if (contour.size() < 3)
        return;
    CTessScope scope;
    TessTriangulateContour(&contour, nullptr);
    for (const auto& t : TessResultTriangles) {
        CTriangle3D* cap = mesh.triangles.AddNew();
        cap->SetVertices(t->vertices[0], t->vertices[1], t->vertices[2]);
        // Each triangle is turned on its own, so the cap does not depend on the direction of the
        // outline.
        OrientCapTriangle(*cap, nose);
    }
}

// Builds both halves in one pass over the formers, in the order lower skin, upper skin with caps,
// then sides. It returns false with fewer than two formers, with the name already set.
bool COrdinataList::BuildMould(CStlMesh& mesh, int n)
{
    mesh.name = "Mold";
    if (GetCount() < 2)
        return false;
    const int ns = int(0.1 * n), m = int(0.4 * n);
    ReplaceMissingSides(*this);
    COrdinata& first = *GetAt(0);
    COrdinata& last = *GetAt(GetCount() - 1);
    CMouldCaps caps = WantedCaps(*this);
    SampleLowerSections(m);
    BuildSkin(mesh, true, true);
    // The lower samples go into the cap lists now, because sampling the upper sections replaces
    // them. Only the right side is added, as BuildEndCap mirrors the outline.
    if (caps.nose) {
        AppendSamples(caps.noseList, first.Computed().m_MouldSamplesFront);
        AppendDivided(caps.noseList, first.Computed().m_PartRight, ns);
    }
    if (caps.tail) {
        AppendSamples(caps.tailList, last.Computed().m_MouldSamplesRear);
        AppendDivided(caps.tailList, last.Computed().m_PartRight, ns);
    }
    SampleUpperSections(m);
    BuildSkin(mesh, true, true);
    if (caps.nose) {
        AppendSamples(caps.noseList, first.Computed().m_MouldSamplesFront);
        BuildEndCap(mesh, caps.noseList, first.m_XMM, true, true);
    }
    if (caps.tail) {
        AppendSamples(caps.tailList, last.Computed().m_MouldSamplesRear);
        BuildEndCap(mesh, caps.tailList, last.m_XMM, false, true);
    }
    LoftRightSides(mesh, ns);
    LoftLeftSides(mesh, ns);
    return true;
}
