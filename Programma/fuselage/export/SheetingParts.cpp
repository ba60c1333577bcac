/*
 * Develops the sheeting of a fuselage into flat parts from the strip edges held by the formers'
 * sections. The list's Build decides which runs of formers carry a sheet, per side; Rebuild then
 * subdivides and lofts a copy of the formers and has each part build itself from that copy. A part
 * walks along x from section to section, collects one half of its outline and closes it, mirrored
 * about the x axis, wherever the sheet has to be split. The list's Build must come first, because
 * Rebuild refreshes the geometry of existing parts and adds none.
 */
#include "fuselage/export/SheetingParts.h"

#include "core/NumberFormat.h"
#include "core/ProgramContext.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"
#include "drawing/element/Element.h"
#include "drawing/geos/GeosContext.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"

#include <algorithm>
#include <cmath>

namespace {

using Points = std::vector<CPointListPoint>;

// Points of the spline along the outer edge, per gap between sections.
constexpr int kEdgeSamples = 8;

constexpr int kUpperText = 64170;
constexpr int kLowerText = 64171;
constexpr int kUpperRunText = 64534;
constexpr int kLowerRunText = 64535;
constexpr int kUpperThinText = 64541;
constexpr int kLowerThinText = 64542;

// A section's edges of the strips on both sides of it: the plain developed
// edges, or their lofted copies, which a run of subdivided sections joins
// into one strip between two formers.
const CPointList& RearList(COrdinata& f, int side, bool lofted)
{
    return lofted ? f.Computed().m_LoftEdgeA[side] : f.Computed().m_StripEdgeA[side];
}

const CPointList& FrontList(COrdinata& f, int side, bool lofted)
{
    return lofted ? f.Computed().m_LoftEdgeB[side] : f.Computed().m_StripEdgeB[side];
}

double Distance(const CPointListPoint& a, const CPointListPoint& b)
{
    const double d = std::hypot(b.x - a.x, b.y - a.y);
    // A distance that is not a number counts as infinite, so such points are treated as far apart
    // in every comparison with a tolerance.
    return std::isnan(d) ? INFINITY : d;
}

// Between two sections' stations, along the side's outline.
double SectionDistance(COrdinata& a, COrdinata& b, int side)
{
    // Slanted length from station and height: stations 30 apart whose heights differ by 40 give
    // 50.
    const double dy = side == 0 ? b.m_YUpperMM - a.m_YUpperMM : b.m_YLowerMM - a.m_YLowerMM;
    return std::hypot(b.m_XMM - a.m_XMM, dy);
}

// The developed length from section a to section b, one gap at a time.
double RunDistance(COrdinataList& formers, int a, int b, int side)
{
    double d = 0.0;
    for (int k = a; k < b; ++k)
        d += SectionDistance(*formers.GetAt(k), *formers.GetAt(k + 1), side);
    return d;
}

// The lofting joined the run a..b: every section of it holds strip edges of
// one point count, and so its strip end points are set.
bool RunJoined(COrdinataList& formers, int a, int b, int side)
{
    // Of the end sections only the edge facing the run counts, of those between both edges.
    // Without a section between, b - a is below 2 and there is nothing to join.
    const size_t n = formers.GetAt(a)->Computed().m_StripEdgeA[side].size();
    if (b - a < 2 || n == 0 || formers.GetAt(b)->Computed().m_StripEdgeB[side].size() != n)
        return false;
    for (int k = a + 1; k < b; ++k)
        if (formers.GetAt(k)->Computed().m_StripEdgeA[side].size() != n ||
            formers.GetAt(k)->Computed().m_StripEdgeB[side].size() != n)
            return false;
    return true;
}

// Adds an edge shifted to its section's place x. Edges run from the centre line to the outer edge,
// so an outline takes the first edge forwards and the closing one reversed to go round without
// crossing over.
void Append(Points& out, const CPointList& list, double x, bool reversed)
{
    const int n = int(list.size());
    for (int k = 0; k < n; ++k) {
        const CPointListPoint& p = *list[size_t(reversed ? n - 1 - k : k)];
        out.emplace_back(x + p.x, p.y);
    }
}

// A closed region of the half outline and its mirror image about the x axis.
bool AddSymmetricRegion(CDDKCurves& target, Points outline)
{
    const double g = ProgramContext().GeometricTolerance;
    Points clean;
    for (const CPointListPoint& p : outline)
        if (clean.empty() || Distance(clean.back(), p) > 1e-9)
            clean.push_back(p);
    // The mirrored points follow in reverse order, so that the ring continues where the half
    // ended: points 1, 2, 3 are followed by the images of 3, 2, 1. The count is fixed before the
    // loop because the vector grows in it.
    const size_t half = clean.size();
    for (size_t k = half; k-- > 0;)
        clean.emplace_back(clean[k].x, -clean[k].y);
    if (clean.size() < 4)
        return false;
    GEOSContextHandle_t h = GeosHandle();
    // One place more than there are points, since a ring must end on its first point; the modulo
    // below supplies it.
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, unsigned(clean.size() + 1), 2);
    for (size_t k = 0; k <= clean.size(); ++k) {
        const CPointListPoint& p = clean[k % clean.size()];
        GEOSCoordSeq_setXY_r(h, seq, unsigned(k), p.x, p.y);
    }
    GEOSGeometry* ring = GEOSGeom_createLinearRing_r(h, seq);
    if (!ring)
        return false;
    // GEOS hands the coordinates over to the ring and the ring to the polygon, so releasing the
    // polygon releases all three.
    GeosGeometryPtr polygon(GEOSGeom_createPolygon_r(h, ring, nullptr, 0));
    // Loops where the outline crosses itself are cut out.
    GeosGeometryPtr valid(GEOSBuffer_r(h, polygon.get(), 0.0, 8));
    if (!valid || GEOSisEmpty_r(h, valid.get()))
        return false;
    GeosGeometryPtr simple(GEOSTopologyPreserveSimplify_r(h, valid.get(), g / 10));
    // The element is added first because the shape is set in place; if that fails it is taken off
    // again, while it is still the last one.
    CElement* region = target.AddNew();
    if (!simple || !region->SetFromGeos(simple.get())) {
        target.RemoveLast();
        return false;
    }
    region->SetRegionFillColor(4);
    region->SetRegionTransparency(50);
    return true;
}

} // namespace

// Reads former numbers as the user counts them, from 1, and keeps those strictly inside the part:
// with formers 0 to 9 the numbers 2 to 9 are taken as indexes 1 to 8. The end formers are left
// out, as the part ends there anyway. Everything but digits and commas is dropped, so a blank does
// not separate numbers.
void CSheetingPart::SetForceSplit(const std::string& text, COrdinataList& formers)
{
    splitIndexes.clear();
    splitIds.clear();
    std::string digits;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == ',')
            digits += c;
    size_t start = 0;
    while (start <= digits.size()) {
        const size_t comma = std::min(digits.find(',', start), digits.size());
        const std::string number = digits.substr(start, comma - start);
        start = comma + 1;
        // Nine digits at most, so that stol cannot overflow.
        if (number.empty() || number.size() > 9)
            continue;
        const long k = std::stol(number);
        if (fromIndex + 1 < k && k < toIndex + 1)
            splitIndexes.push_back(uint32_t(k - 1));
    }
    std::sort(splitIndexes.begin(), splitIndexes.end());
    splitIndexes.erase(std::unique(splitIndexes.begin(), splitIndexes.end()), splitIndexes.end());
    // Must precede the loop below, which fetches a former for each index.
    std::erase_if(splitIndexes, [&](uint32_t i) { return int(i) >= formers.GetCount(); });
    for (uint32_t i : splitIndexes)
        splitIds.push_back(formers.GetAt(int(i))->GetId());
    // Sorted for the binary search in BuildParts. After this the ids no longer stand in the order
    // of the indexes.
    std::sort(splitIds.begin(), splitIds.end());
}

// The reverse of SetForceSplit: indexes 2 and 6 are shown as 3 and 7.
std::string CSheetingPart::GetForceSplitText() const
{
    std::string text;
    for (uint32_t i : splitIndexes)
        text += (text.empty() ? "" : ", ") + std::to_string(i + 1);
    return text;
}

// Clears the old geometry first, so a part whose end formers are no longer found stays empty. The
// formers are looked up by id, because the subdivided sections inserted between them shift the
// indexes.
void CSheetingPart::Build(COrdinataList& formers)
{
    halfLines.RemoveAll();
    parts.RemoveAll();
    splitPositions.RemoveAll();
    int first = -1, last = -1;
    for (int i = 0; i < formers.GetCount(); ++i) {
        const COrdinata& f = *formers.GetAt(i);
        if (f.m_bSubdivided)
            continue;
        if (f.GetId() == fromId)
            first = i;
        if (f.GetId() == toId)
            last = i;
    }
    // Also guarantees at least two stops below, as both ends are formers and not subdivided
    // sections.
    if (first < 0 || last < 0 || first >= last || (type != 1 && type != 2) || (side != 0 && side != 1))
        return;
    // Joined, the outline runs from former to former over the subdivided
    // sections; otherwise every section is a step of its own.
    const bool joined = Joined();
    // With formers at 0, 4 and 8 and three sections in each gap, the joined stops are 0, 4, 8;
    // otherwise they are all nine.
    std::vector<int> stops;
    for (int i = first; i <= last; ++i)
        if (!joined || !formers.GetAt(i)->m_bSubdivided)
            stops.push_back(i);
    BuildHalfLines(formers, stops);
    BuildParts(formers, stops);
}

// Type 1 is joined in any case, the other type when slots are wanted near the formers only.
bool CSheetingPart::Joined() const
{
    return slotsNearFormersOnly || type == 1;
}

// Gives just the points between the two end points, which the callers add with the edges
// themselves. Empty when the run is not joined; the outer edge is then a straight line from a to
// b. x is the developed position of a.
std::vector<CPointListPoint> CSheetingPart::EdgeBetween(COrdinataList& formers, int a, int b, double x) const
{
    const bool joined = Joined();
    std::vector<CPointListPoint> edge;
    if (!joined || !RunJoined(formers, a, b, side))
        return edge;
    // Through the strip end points of the sections between, smoothed by a
    // spline from the edge point of a to that of b.
    CPointList through;
    const CPointListPoint& start = *RearList(*formers.GetAt(a), side, joined).back();
    through.AddPoint(x + start.x, start.y, 1);
    for (int k = a + 1; k < b; ++k) {
        // Each section's end point is relative to its own station, so x moves on before the point
        // is added.
        x += SectionDistance(*formers.GetAt(k - 1), *formers.GetAt(k), side);
        const CPointListPoint& p = formers.GetAt(k)->m_LoftEnds[side];
        through.AddPoint(x + p.x, p.y, 1);
    }
    x += SectionDistance(*formers.GetAt(b - 1), *formers.GetAt(b), side);
    const CPointListPoint& end = *FrontList(*formers.GetAt(b), side, joined).back();
    through.AddPoint(x + end.x, end.y, 1);
    const int gaps = int(through.size()) - 1;
    CPointList smooth;
    CElement spline;
    // Three sections between give five points and four gaps, so 33 samples, of which the 31 inner
    // ones are kept. If the spline cannot be made or sampled, the end points are joined straight.
    if (spline.SetSplineThroughPoints(&through) && spline.SampleEvenly(smooth, kEdgeSamples * gaps + 1) > 2)
        for (size_t k = 1; k + 1 < smooth.size(); ++k)
            edge.emplace_back(smooth[k]->x, smooth[k]->y);
    else
        for (size_t k = 1; k + 1 < through.size(); ++k)
            edge.emplace_back(through[k]->x, through[k]->y);
    return edge;
}

// Draws each strip between two stops as an open half outline: rear edge of a outwards, along the
// outer edge, front edge of b back inwards.
void CSheetingPart::BuildHalfLines(COrdinataList& formers, const std::vector<int>& stops)
{
    const bool joined = Joined();
    const int last = stops.back();
    double x = 0.0;
    for (size_t s = 0; s + 1 < stops.size(); ++s) {
        const int a = stops[s], b = stops[s + 1];
        const double distance = RunDistance(formers, a, b, side);
        const CPointList& rear = RearList(*formers.GetAt(a), side, joined);
        const CPointList& front = FrontList(*formers.GetAt(b), side, joined);
        // A gap without sheeting on either edge gives no line, but x still moves on, so later
        // strips keep their place.
        if (!rear.empty() && !front.empty()) {
            Points outline;
            Append(outline, rear, x, false);
            for (const CPointListPoint& p : EdgeBetween(formers, a, b, x))
                outline.push_back(p);
            Append(outline, front, x + distance, true);
            CElement* line = halfLines.AddNew();
            // Neighbouring strips alternate in colour. The count already includes the new line, so
            // the first gets 5.
            line->SetColor(halfLines.GetCount() % 2 == 1 ? 5 : 0);
            // Marks where each strip starts; the last one also marks its end, so three strips give
            // four positions.
            splitPositions.AddPoint(x, 0, 1);
            line->MakePolyline(outline[0].x, outline[0].y);
            for (size_t k = 1; k < outline.size(); ++k)
                line->AddVertex(outline[k].x, outline[k].y);
            if (b == last)
                splitPositions.AddPoint(x + distance, 0, 1);
        }
        x += distance;
    }
}

// Carries one half outline along the stops. At each stop the sheet either goes on, with a slot or
// an edge point added, or is split: the outline is closed with the front edge, turned into a
// region and emptied.
void CSheetingPart::BuildParts(COrdinataList& formers, const std::vector<int>& stops)
{
    const bool joined = Joined();
    const double t = slotTolerance;
    const double g = ProgramContext().GeometricTolerance;
    Points outline;
    double x = 0.0;
    for (size_t step = 0; step + 1 < stops.size(); ++step) {
        const int a = stops[step], b = stops[step + 1];
        COrdinata& s = *formers.GetAt(b);
        const double distance = RunDistance(formers, a, b, side);
        const CPointList& rearA = RearList(*formers.GetAt(a), side, joined);
        // Starts an outline at the beginning and after each split; while a sheet goes on, the
        // outline already holds its start.
        if (outline.empty() && !rearA.empty())
            Append(outline, rearA, x, false);
        if (!outline.empty())
            for (const CPointListPoint& p : EdgeBetween(formers, a, b, x))
                outline.push_back(p);
        x += distance;
        const CPointList& front = FrontList(s, side, joined);
        const CPointList& rear = RearList(s, side, joined);
        // Splits that need no measuring: the end of the part, no strip after this section, or a
        // split the user asked for at a former. The test for the last step must stand first, as it
        // keeps stops[step + 2] in range.
        bool split = step + 2 == stops.size() ||
                     FrontList(*formers.GetAt(stops[step + 2]), side, joined).empty() ||
                     (!s.m_bSubdivided && std::binary_search(splitIds.begin(), splitIds.end(), s.GetId()));
        bool slot = false, wrongOrder = false;
        if (!split && type == 2) {
            if (front.empty() || rear.empty())
                split = true;
            else {
                // The outer ends of the strip arriving at the section and of the one leaving it. A
                // positive dx is a gap between them, a negative one an overlap.
                const CPointListPoint& p = *front.back();
                const CPointListPoint& q = *rear.back();
                const double dx = q.x - p.x;
                const double d = Distance(p, q);
                wrongOrder = dx < 1e-7;
                // An overlap beyond the tolerance cannot be cut from one sheet. Edges of unequal
                // point counts cannot be compared point by point, which the slot below relies on.
                if (dx < -t || (t < g && d > g) || front.size() != rear.size())
                    split = true;
                else {
                    // Looks at the gap a tenth of the way out from the centre line, point 5 of 50.
                    // With a tolerance of 0.5, a gap of 0.2 there and 3 at the outer edge gives a
                    // slot; 0.8 there means the strips hardly touch, and the sheet is split.
                    const size_t m = size_t(0.1 * double(front.size()));
                    if (Distance(*front[m], *rear[m]) <= t)
                        slot = t < d;
                    else
                        split = true;
                }
            }
        }
        if (outline.empty())
            continue;
        if (!split) {
            if (slot) {
                // Cuts the slot: inwards along the front edge while the gap is at least the
                // tolerance, then outwards along the rear edge. With 50 points and the gap closing
                // at point 19, front points 49 to 20 are followed by rear points 19 to 49, so the
                // slot ends in a tip at rear point 19.
                size_t k = front.size();
                while (k > 0 && Distance(*front[k - 1], *rear[k - 1]) >= t &&
                       rear[k - 1]->x >= front[k - 1]->x + 1e-7) {
                    outline.emplace_back(x + front[k - 1]->x, front[k - 1]->y);
                    --k;
                }
                for (size_t j = k > 0 ? k - 1 : 0; j < rear.size(); ++j)
                    outline.emplace_back(x + rear[j]->x, rear[j]->y);
            } else if (type == 2) {
                // The section's edge: where the strip in front ends and the
                // one behind starts (one point when they overlap).
                if (!wrongOrder)
                    outline.emplace_back(x + front.back()->x, front.back()->y);
                outline.emplace_back(x + rear.back()->x, rear.back()->y);
            } else if (!front.empty() && !rear.empty()) {
                outline.emplace_back(x + front.back()->x, front.back()->y);
                outline.emplace_back(x + rear.back()->x, rear.back()->y);
            }
            continue;
        }
        // The front edge, taken from outside to the centre line, completes the half. An outline
        // that yields no region leaves no part.
        Append(outline, front, x, true);
        AddSymmetricRegion(parts, outline);
        outline.clear();
    }
}

CSheetingPart* CSheetingPartList::AddNew()
{
    emplace_back(std::make_unique<CSheetingPart>());
    return back().get();
}

void CSheetingPartList::Build(CFormerHost* project, double slotTolerance)
{
    clear();
    if (!project)
        return;
    COrdinataList* formers = project->GetWorkingFormers();
    const int n = formers ? formers->GetCount() : 0;
    // The returned pointer stays valid while more parts are added, since the list holds pointers
    // to the parts; the run below depends on that.
    auto add = [&](const std::string& name, int side, int type, double thickness, int from, int to) {
        CSheetingPart* part = AddNew();
        part->name = name;
        part->side = side;
        part->type = type;
        part->thickness = thickness;
        part->fromIndex = from;
        part->toIndex = to;
        part->slotTolerance = slotTolerance;
        return part;
    };
    if (project->TipoCopertura == 1 && n > 1) {
        add(LoadString(kUpperText), 0, 2, project->SpessoreCoperturaUniformeMM, 0, n - 1);
        add(LoadString(kLowerText), 1, 2, project->SpessoreCoperturaUniformeMM, 0, n - 1);
    } else if (project->TipoCopertura == 2) {
        for (int side = 0; side < 2; ++side) {
            // Runs are numbered per side, starting at 1 on each.
            int number = 0;
            CSheetingPart* run = nullptr;
            for (int i = 0; i + 1 < n; ++i) {
                COrdinata& f = *formers->GetAt(i);
                COrdinata& next = *formers->GetAt(i + 1);
                // The sheet goes on only if both formers have the same covering type and
                // thickness. If formers 0 to 3 match and 4 has none, the run opens at i = 0 and
                // closes at i = 3, covering 0 to 3.
                const bool continues =
                    f.TipoCoperturaParte[side] > 0 && f.SpessoreCoperturaParteMM[side] > 1e-7 &&
                    next.TipoCoperturaParte[side] == f.TipoCoperturaParte[side] &&
                    std::fabs(next.SpessoreCoperturaParteMM[side] - f.SpessoreCoperturaParteMM[side]) < 1e-7;
                if (continues && !run)
                    run =
                        add(FormatC(LoadString(side == 0 ? kUpperRunText : kLowerRunText).c_str(), ++number),
                            side, f.TipoCoperturaParte[side], f.SpessoreCoperturaParteMM[side], i, i);
                if (!continues && run) {
                    run->toIndex = i;
                    run = nullptr;
                }
            }
            // A run still open after the loop reaches to the last former.
            if (run)
                run->toIndex = n - 1;
        }
    }
    // Both sides also get a thin sheet over the full length, whatever the covering type. With no
    // former its end index is -1, and the clean-up below removes it.
    for (int side = 0; side < 2; ++side) {
        CSheetingPart* part =
            add(LoadString(side == 0 ? kUpperThinText : kLowerThinText), side, 2, 0.1, 0, n - 1);
        part->thin = 1;
    }
    std::erase_if(*this, [&](const std::unique_ptr<CSheetingPart>& part) {
        if (part->fromIndex < 0 || part->toIndex < 0 || part->fromIndex >= n || part->toIndex >= n)
            return true;
        // Ids are stored because Build finds the formers by them. A part that starts and ends at
        // the same former has no length and is dropped.
        part->fromId = formers->GetAt(part->fromIndex)->GetId();
        part->toId = formers->GetAt(part->toIndex)->GetId();
        return part->fromId < 0 || part->toId < 0 || part->fromId == part->toId;
    });
}

void CSheetingPartList::BuildAll(COrdinataList& formers)
{
    for (auto& part : *this)
        part->Build(formers);
}

// Two percent of the mean distance between sections, at most 1: a length of 1200 with 49 points
// along gives 0.48, with 5 points it would be 4 and is cut to 1.
double CSheetingPartList::SlotTolerance(double lengthMm, int pointsAlong)
{
    return std::min(1.0, 0.02 * lengthMm / (std::max(0, pointsAlong) + 1));
}

// Recomputes the sections and then every part. Returns 1 when the lofting was done, otherwise 0;
// the parts are built anew in both cases.
int CSheetingPartList::Rebuild(CFormerHost& project)
{
    pointsAlong = std::clamp(pointsAlong, 0, 100);
    pointsAround = std::clamp(pointsAround, 20, 200);
    int result = 0;
    if (COrdinataList* working = project.GetWorkingFormers()) {
        CWaitCursor wait;
        // Subdividing adds sections, so it is done on a copy and the project's own formers stay as
        // they are. The copies must keep their ids, or the parts would not find their ends.
        m_formers.CopyFrom(*working);
        m_formers.m_pOwner = &project;
        m_formers.Subdivide(pointsAlong > 0 ? 1.0 / pointsAlong : 0.0, true);
        // The lofting uses the computed sections and shapes, so it runs only when both steps
        // succeeded.
        if (m_formers.ComputeSections(-1) && m_formers.CreateShapes(false)) {
            m_formers.ApplySheetingLofting(pointsAround, true);
            result = 1;
        }
    } else
        m_formers.clear();
    const double tolerance = SlotTolerance(project.LunghezzaMM, pointsAlong);
    // Set before the parts are built, as BuildParts reads it to choose between slot and split.
    for (auto& part : *this)
        part->slotTolerance = tolerance;
    BuildAll(m_formers);
    return result;
}
