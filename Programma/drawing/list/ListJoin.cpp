// Joining the open curves of a list whose ends touch into polylines.
#include "drawing/element/Element.h"
#include "drawing/element/EntityOps.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>
#include <vector>

namespace {

// Below this difference in x and in y, the last vertex counts as lying on the first when a loop is
// closed.
constexpr double kZero = 1e-7;

// What the end matching reads of an element, read once per join run: the
// scans over thousands of candidates then touch plain numbers only.
struct EndRecord {
    // While this is false the two points are only placeholders, and MatchEnds passes the record
    // over.
    bool candidate = false;
    GkPoint start{0, 0}, end{0, 0};
    CDoubleRect box;
};

// Tells whether an element has two free ends and a path that can go into a polyline. Closed curves
// and endless lines are left out.
bool IsJoinable(CElement* e)
{
    if (!e || !e->GetCurve(0) || e->IsErased())
        return false;
    const int kind = e->GetKind();
    if (kind == ELEM_XLINE || kind == ELEM_RAY || kind == ELEM_POINT || e->IsClosed())
        return false;
    // Only what a polyline can take in is matched, so that no curve is
    // removed without its path being joined.
    const GkCurve* curve = e->GetCurve(0);
    return kind == ELEM_LINE || curve->type == GK_TYPE_LINE || curve->type == GK_TYPE_POLYLINE;
}

EndRecord ReadEnds(CElement* e)
{
    EndRecord r;
    if (!IsJoinable(e))
        return r;
    double sx, sy, ex, ey;
    if (!e->GetEndPoint(0, &sx, &sy) || !e->GetEndPoint(1, &ex, &ey))
        return r;
    r.candidate = true;
    r.start = {sx, sy};
    r.end = {ex, ey};
    e->GetBoundingRect(r.box);
    return r;
}

double Distance(const GkPoint& a, const GkPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The matching rule over cached ends: first candidates in list order that
// meet both ends win, each end taking the strictly nearer within tolerance.
void MatchEnds(const std::vector<EndRecord>& ends, double tolerance, const CDoubleRect& search, int k,
               bool laterOnly, int* sm, int* sme, int* em, int* eme)
{
    *sm = *sme = *em = *eme = -1;
    // The comparison is strict, so a gap equal to the tolerance is no match and a tolerance of 0
    // matches nothing.
    double bestStart = tolerance, bestEnd = tolerance;
    const GkPoint s = ends[size_t(k)].start, e = ends[size_t(k)].end;
    for (int i = laterOnly ? k + 1 : 0; i < int(ends.size()); ++i) {
        const EndRecord& c = ends[size_t(i)];
        if (i == k || !c.candidate || !c.box.Intersects(search))
            continue;
        // The first two distances go to the start of curve k, the last two to its end. Within each
        // pair, 0 is the candidate's start and 1 its end, which is the value handed back as the
        // matched end.
        const double d[4] = {Distance(c.start, s), Distance(c.end, s), Distance(c.start, e),
                             Distance(c.end, e)};
        for (int which = 0; which < 2; ++which) {
            if (d[which] < bestStart) {
                bestStart = d[which];
                *sm = i;
                *sme = which;
            }
            if (d[2 + which] < bestEnd) {
                bestEnd = d[2 + which];
                *em = i;
                *eme = which;
            }
        }
        // The search stops once both ends have a partner. With a start match at index 4 and an end
        // match at index 7, a nearer curve at index 9 is not looked at; had the end found none, it
        // could still replace the start match.
        if (*sm >= 0 && *em >= 0)
            break;
    }
}

} // namespace

// Appends the other curve's vertices to the end of the polyline, whose last vertex takes the bulge
// of the first new segment. For a join at the start the polyline is turned round first and stays
// so. With reversed set, the other curve touches with its end and is run through backwards. The
// other element is left for the caller to remove.
void JoinCurve(CElement* polyline, CElement* other, bool atStart, bool reversed)
{
    if (!polyline || !other)
        return;
    GkCurve* target = polyline->GetCurve(1);
    std::vector<GkVertex> p;
    if (!PolylineVertices(target, p))
        return;
    if (atStart)
        ReverseCurve(polyline, target);
    // Read again, because the first reading has the vertex order from before the reversal.
    if (!PolylineVertices(target, p))
        return;
    std::vector<GkVertex> o;
    if (other->GetKind() == ELEM_LINE) {
        double x, y;
        // Only the far end is needed. The zero point stands in for the touching end: its bulge is
        // used, its coordinates are not.
        if (!other->GetEndPoint(reversed ? 0 : 1, &x, &y))
            return;
        o = {{0, 0, 0.0}, {x, y, 0.0}};
    } else if (other->GetCurve(0) && other->GetCurve(0)->type == GK_TYPE_POLYLINE) {
        // Arcs and polylines bring their own vertices, splines and elliptical
        // arcs the polyline they are drawn with.
        if (!PolylineVertices(other->GetCurve(0), o) || o.size() < 2)
            return;
        if (reversed) {
            std::vector<GkVertex> r(o.rbegin(), o.rend());
            // A bulge belongs to the segment that starts at its vertex, so turning round moves it
            // to the segment's other vertex and flips its sign. For three vertices, segment bulges
            // 0.5, -0.2 become 0.2, -0.5.
            for (size_t i = 0; i + 1 < r.size(); ++i)
                r[i].bulge = -o[o.size() - 2 - i].bulge;
            o.swap(r);
        }
    } else {
        return;
    }
    // The other's first vertex meets the polyline's end and is not repeated.
    p.back().bulge = o.front().bulge;
    p.insert(p.end(), o.begin() + 1, o.end());
    if (ReplacePolylineVertices(target, p))
        polyline->MainCurveEdited();
}

// Finds the curves that meet the two ends of one element without changing the list; outputs of -1
// mean no match. An index out of range gives -1 for all four.
void CDDKCurves::FindEndMatches(double tolerance, const CDoubleRect& search, int index, int* startMatch,
                                int* startMatchEnd, int* endMatch, int* endMatchEnd, bool laterOnly)
{
    std::vector<EndRecord> ends;
    ends.reserve(size());
    for (CElement* e : *this)
        ends.push_back(ReadEnds(e));
    if (index < 0 || index >= GetCount()) {
        *startMatch = *startMatchEnd = *endMatch = *endMatchEnd = -1;
        return;
    }
    double sx, sy, ex, ey;
    CElement* e = GetAt(index);
    // The element asked about need not be joinable itself: its ends are read even when ReadEnds
    // refused it.
    if (e && e->GetEndPoint(0, &sx, &sy) && e->GetEndPoint(1, &ex, &ey)) {
        ends[size_t(index)].start = {sx, sy};
        ends[size_t(index)].end = {ex, ey};
    }
    MatchEnds(ends, tolerance, search, index, laterOnly, startMatch, startMatchEnd, endMatch, endMatchEnd);
}

// Grows one curve at a time from the front of the list, joining only curves behind it. ends runs
// parallel to the list, so an element added or removed needs the same change there. After a join i
// does not advance: the grown curve is tried again or, if a new polyline took its place, the
// element that moved up to i.
void CDDKCurves::JoinTouchingCurves(double tolerance)
{
    std::vector<EndRecord> ends;
    ends.reserve(size());
    for (CElement* e : *this)
        ends.push_back(ReadEnds(e));
    auto removeAt = [&](int k) {
        RemoveAt(k);
        ends.erase(ends.begin() + k);
    };
    // Every join removes an element, so the walk ends.
    for (int i = 0; i < GetCount() - 1;) {
        CElement* element = GetAt(i);
        if (!ends[size_t(i)].candidate) {
            ++i;
            continue;
        }
        CDoubleRect search = ends[size_t(i)].box;
        search.InflatePercent(tolerance);
        int sm, sme, em, eme;
        MatchEnds(ends, tolerance, search, i, true, &sm, &sme, &em, &eme);
        bool closes = false;
        // One curve met both ends. If it did so with different ends, the pair forms a loop; either
        // way em is cleared, so that the curve is joined and removed once only.
        if (sm >= 0 && sm == em) {
            closes = sme != eme;
            em = eme = -1;
        }
        if (sm < 0 && em < 0) {
            ++i;
            continue;
        }
        CElement* grown = element;
        int32_t replacedId = -1;
        // Only a polyline can take vertices, so another kind is replaced by a new polyline with
        // its layer, colour and line type. The original stays until the joins are done.
        if (element->GetKind() != ELEM_POLYLINE) {
            GkCurve* source = element->GetCurve(0);
            CElement* made = AddNew();
            made->SetLayer(element->GetLayer());
            made->SetColor(element->GetColor());
            made->SetLineType(element->GetLineType());
            made->SetLineTypeScale(element->GetLineTypeScale());
            if (element->GetKind() == ELEM_LINE || source->type == GK_TYPE_LINE) {
                double sx, sy, ex, ey;
                element->GetEndPoint(0, &sx, &sy);
                element->GetEndPoint(1, &ex, &ey);
                made->MakePolyline(sx, sy);
                made->AddVertex(ex, ey);
            } else if (source->type == GK_TYPE_POLYLINE) {
                made->SetPolylineCurve(source, false);
            }
            made->SetLayer(element->GetLayer());
            made->SetColor(element->GetColor());
            made->SetLineType(element->GetLineType());
            made->SetLineTypeScale(element->GetLineTypeScale());
            // AddNew made the list one longer; this keeps ends in step until the record is read
            // below.
            ends.push_back(EndRecord());
            replacedId = element->GetId();
            grown = made;
        }
        // The end comes before the start: joining at the start turns the polyline round, and em
        // would then be added to the wrong end.
        if (em >= 0) {
            JoinCurve(grown, GetAt(em), false, eme == 1);
            removeAt(em);
            // Removing em moves the later elements down one: with em 5 and sm 8, the start match
            // is now at 7.
            if (sm > em)
                --sm;
        }
        if (sm >= 0) {
            JoinCurve(grown, GetAt(sm), true, sme == 1);
            removeAt(sm);
        }
        if (closes) {
            // The loop closes within the tolerance: the end lands exactly on the start.
            std::vector<GkVertex> v;
            if (PolylineVertices(grown->GetCurve(1), v) && v.size() >= 2) {
                // An end already on the start is set equal to it. With a larger gap, such as 0.05
                // under a tolerance of 0.1, a vertex equal to the first is added instead.
                if (std::fabs(v.back().x - v.front().x) < kZero &&
                    std::fabs(v.back().y - v.front().y) < kZero) {
                    v.back().x = v.front().x;
                    v.back().y = v.front().y;
                } else {
                    v.push_back({v.front().x, v.front().y, 0.0});
                }
                if (ReplacePolylineVertices(grown->GetCurve(1), v))
                    grown->MainCurveEdited();
            }
        }
        if (replacedId >= 0) {
            const int at = FindIndex(replacedId);
            if (at >= 0)
                removeAt(at);
        }
        // The grown curve is either still at i, since both matches lay behind it, or the last
        // element, where AddNew put it. Reading its ends again gives the next pass the new ends; a
        // curve now closed is no candidate, so the walk moves on.
        const int grownAt = grown == element ? i : GetCount() - 1;
        ends[size_t(grownAt)] = ReadEnds(grown);
    }
}
