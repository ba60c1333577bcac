// A former's half-sections sampled for the moulds: the same number of
// points on every former, so that neighbours join point by point.
#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/blocks/SectionJoins.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/mould/MouldPoints.h"

#include <cmath>
#include <string>

namespace {

// An end whose x is closer to 0 than this counts as on the centre line, so rounding does not call
// for a closing line.
constexpr double kOnCentre = 1e-7;
// Other tags are indices into a list of pieces, so -1 can never be mistaken for one.
constexpr int kPlainTag = -1;

const CPointListPoint kCentreA(0, 10), kCentreB(0, -10);

void AddTagged(CPointList& out, const CPointListPoint& p, int tag)
{
    CPointListPoint q(p.x, p.y, 1);
    q.tag = tag;
    out.AddCopy(q);
}

// The path's pieces between its first and its last control point, where it
// was last placed.
bool BuildPathPieces(CNormCurve& path, CDDKCurves& out)
{
    if (path.GetCount() < 2)
        return false;
    const GkPoint first = path.GetAt(0)->m_Punto, last = path.GetAt(path.GetCount() - 1)->m_Punto;
    path.BuildCurves(out, first, last);
    return out.GetCount() > 0;
}

// Each curve divided into its share of n points, tagged with its index.
void SampleShared(CDDKCurves& curves, int count, int n, CPointList& out)
{
    for (int i = 0; i < count; ++i) {
        // The last curve takes the remainder so that the shares add up to n: 10 points over 3
        // curves give 3, 3 and 4. A share of two or more includes both ends of its curve, so the
        // joint between two such curves appears twice, once under each tag.
        const int share = i + 1 < count ? n / count : n - (count - 1) * (n / count);
        CPointList points;
        DivideIntoPoints(*curves.GetAt(i), points, share);
        for (const auto& p : points)
            AddTagged(out, *p, i);
    }
}

} // namespace

// A custom path of three or more control points is sampled piece by piece; any other section is
// cut from an even division of m_PartUpper. The lists are emptied first, so a call that returns 0
// leaves no samples, while m_MouldTopEnd keeps its earlier value.
int COrdinata::SampleUpperSection(int n)
{
    Computed().m_MouldSamplesFront.RemoveAll();
    Computed().m_MouldSamplesRear.RemoveAll();
    Computed().m_MouldPieces.RemoveAll();
    if (n < 2)
        return 0;
    CNormCurve& path = m_CustomPath[0];
    if (TipoOrdinata != FORMER_ROUNDED || TipoRound[0] != 2 || path.GetCount() < 3) {
        CPointList points;
        // With 2n - 1 points, index n - 1 falls at half the length: for n = 5 nine points are made
        // and 0 to 4 kept.
        DivideIntoPoints(Computed().m_PartUpper, points, 2 * n - 1);
        if (int(points.size()) < n)
            return 0;
        for (int i = 0; i < n; ++i)
            AddTagged(Computed().m_MouldSamplesFront, *points[i], kPlainTag);
        // Half the length meets the centre only up to rounding; an exact 0 puts the point on the
        // mirror axis.
        Computed().m_MouldSamplesFront[n - 1]->x = 0;
    } else {
        if (!BuildPathPieces(path, Computed().m_MouldPieces))
            return 0;
        for (CElement* e : Computed().m_MouldPieces)
            e->Mirror(kCentreA, kCentreB);
        const int curves = Computed().m_MouldPieces.GetCount();
        CPointListPoint end;
        int reserved = 0;
        // A path that stops short of the centre gets a horizontal line to it as an extra piece.
        // One point is held back for its end, so the total stays n: for n = 10 the path gets 9 and
        // the tenth lies on the centre.
        if (Computed().m_MouldPieces.GetAt(curves - 1)->GetEndPointXY(1, &end) &&
            std::fabs(end.x) > kOnCentre) {
            Computed().m_MouldPieces.AddNew()->MakeSegment(end, CPointListPoint(0, end.y), ELEM_LINE);
            reserved = 1;
        }
        SampleShared(Computed().m_MouldPieces, curves, n - reserved, Computed().m_MouldSamplesFront);
        if (reserved)
            AddTagged(Computed().m_MouldSamplesFront, CPointListPoint(0, end.y), curves);
    }
    Computed().m_MouldSamplesRear.Copy(Computed().m_MouldSamplesFront, false);
    if (!Computed().m_MouldSamplesFront.empty())
        m_MouldTopEnd = *Computed().m_MouldSamplesFront.back();
    return 1;
}

int COrdinata::SampleLowerSection(int n)
{
    Computed().m_MouldSamplesFront.RemoveAll();
    Computed().m_MouldSamplesRear.RemoveAll();
    Computed().m_MouldPieces.RemoveAll();
    if (n < 2)
        return 0;
    CNormCurve& path = m_CustomPath[1];
    if (TipoOrdinata != FORMER_ROUNDED || TipoRound[1] != 2 || path.GetCount() < 3) {
        CPointList points;
        DivideIntoPoints(Computed().m_PartLower, points, 2 * n - 1);
        if (int(points.size()) < n)
            return 0;
        // The last n points run from the centre outwards: for n = 5, indices 4 to 8. The centre
        // point thus comes first here, but last in the upper section.
        for (int i = int(points.size()) - n; i < int(points.size()); ++i)
            AddTagged(Computed().m_MouldSamplesFront, *points[i], kPlainTag);
        Computed().m_MouldSamplesFront[0]->x = 0;
    } else {
        // Built aside, because a closing line from the centre has to stand before the path's
        // pieces in m_MouldPieces.
        CDDKCurves pieces;
        if (!BuildPathPieces(path, pieces))
            return 0;
        CPointListPoint start;
        pieces.GetAt(0)->GetEndPointXY(0, &start);
        const bool reserved = std::fabs(start.x) > kOnCentre;
        if (reserved) {
            Computed().m_MouldPieces.AddNew()->MakeSegment(CPointListPoint(0, start.y), start, ELEM_LINE);
            AddTagged(Computed().m_MouldSamplesFront, CPointListPoint(0, start.y), 0);
        }
        const int first = Computed().m_MouldPieces.GetCount();
        for (CElement* e : pieces)
            Computed().m_MouldPieces.AddCopy(*e, -999);
        // Holds the path's pieces without the closing line, so SampleShared tags them from 0;
        // adding first turns each tag back into an index into m_MouldPieces.
        CDDKCurves curves;
        for (int i = first; i < Computed().m_MouldPieces.GetCount(); ++i)
            curves.AddCopy(*Computed().m_MouldPieces.GetAt(i), -999);
        CPointList samples;
        SampleShared(curves, curves.GetCount(), n, samples);
        for (const auto& p : samples)
            AddTagged(Computed().m_MouldSamplesFront, *p, p->tag + first);
    }
    Computed().m_MouldSamplesRear.Copy(Computed().m_MouldSamplesFront, false);
    if (!Computed().m_MouldSamplesFront.empty())
        m_MouldBottomEnd = *Computed().m_MouldSamplesFront.front();
    return 1;
}

// When the pieces cannot be built, target is left untouched. Otherwise it gains one closing
// element and each piece twice, once per side: three pieces add seven elements.
int COrdinata::BuildUpperCustomSection(CDDKCurves& target)
{
    CDDKCurves work;
    if (!BuildPathPieces(m_CustomPath[0], work))
        return 0;
    const GkPoint last = m_CustomPath[0].GetAt(m_CustomPath[0].GetCount() - 1)->m_Punto;
    const int first = target.GetCount();
    CElement* segment = target.AddNew();
    // An end on the centre would give a line without length; a point element stands in, so the
    // number of added elements does not change.
    if (2 * std::fabs(last.x) < kOnCentre)
        segment->SetPoint(last.x, last.y, 0, 0, 5, std::string(), 0.0);
    else
        segment->MakeSegment(CPointListPoint(last.x, last.y), CPointListPoint(-last.x, last.y), ELEM_LINE);
    for (CElement* e : work)
        target.AddCopy(*e, -999);
    // Starting at first spares what target held before the call.
    for (int i = first; i < target.GetCount(); ++i)
        target.GetAt(i)->Mirror(kCentreA, kCentreB);
    for (CElement* e : work)
        if (e->GetKind() == ELEM_SPLINE)
            ReverseCurve(*e);
    for (CElement* e : work)
        target.AddCopy(*e, -999);
    return 1;
}

int COrdinata::BuildLowerCustomSection(CDDKCurves& target)
{
    CDDKCurves work;
    if (!BuildPathPieces(m_CustomPath[1], work))
        return 0;
    const GkPoint first = m_CustomPath[1].GetAt(0)->m_Punto;
    CElement* segment = target.AddNew();
    if (2 * std::fabs(first.x) < kOnCentre)
        segment->SetPoint(first.x, first.y, 0, 0, 5, std::string(), 0.0);
    else
        segment->MakeSegment(CPointListPoint(-first.x, first.y), CPointListPoint(first.x, first.y),
                             ELEM_LINE);
    for (CElement* e : work)
        target.AddCopy(*e, -999);
    // The first side is already copied into target, so work can be turned into the other side in
    // place.
    for (CElement* e : work) {
        ReverseCurve(*e);
        e->Mirror(kCentreA, kCentreB);
    }
    for (CElement* e : work)
        target.AddCopy(*e, -999);
    return 1;
}
