// The fuselage outline layers: default outlines, their end points, fitting,
// mirroring, copies and the crossings of vertical and slanted lines.
#include "drawing/list/DDKCurves.h"

#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "drawing/element/Element.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/list/LayerTable.h"

#include <cmath>
#include <numbers>

namespace {

const char* const kSideUpper = "SIDE_UPPER";
const char* const kSideLower = "SIDE_LOWER";
const char* const kTopRight = "TOP_RIGHT";
const char* const kTopLeft = "TOP_LEFT";

// One default outline: its two end points and the spline through four points.
struct DefaultOutline {
    const char* layer;
    // The first and last points also become the two end markers of the layer.
    GkPoint points[4];
    GkPoint startTangent;
    GkPoint endTangent;
};

// The functions below pick entries by index: 0 and 1 for the side, 2 for the top. TOP_LEFT has no
// entry because it is made by mirroring. The two side outlines meet at (0, 400) and (1000, 400).
const DefaultOutline kDefaultOutlines[] = {
    {kSideUpper, {{0, 400}, {200, 480}, {400, 480}, {1000, 400}}, {0, 80}, {100, -10}},
    {kSideLower, {{0, 400}, {200, 340}, {400, 340}, {1000, 400}}, {0, -60}, {100, 10}},
    {kTopRight, {{0, 0}, {200, 70}, {400, 70}, {1000, 0}}, {0, 70}, {100, -10}},
};

// Its two end points (markers of size 5) and its spline, on its layer.
void AddDefaultOutline(CDDKCurves& list, const DefaultOutline& d)
{
    // The index is not checked here; both callers make sure beforehand that the layer exists.
    const int16_t layer = int16_t(list.GetLayerTable()->Find(d.layer));
    for (const GkPoint& end : {d.points[0], d.points[3]}) {
        CElement* point = list.AddNew();
        point->SetPoint(end.x, end.y, 0, 0, 5.0, std::string(), 0.0);
        point->SetLayer(layer);
    }
    CPointList through;
    for (const GkPoint& p : d.points)
        through.AddPoint(p.x, p.y, 1);
    CElement* spline = list.AddNew();
    spline->SetSplineWithTangents(&through, d.startTangent.x, d.startTangent.y, d.endTangent.x,
                                  d.endTangent.y);
    spline->SetLayer(layer);
}

bool IsLive(const CElement* e, int layer, int kind)
{
    return !e->IsErased() && e->GetLayer() == layer && e->GetKind() == kind;
}

// The centre of a point element's circle.
bool PointElementCentre(CElement* e, CPointListPoint* out)
{
    // The element's curve is read as a circle, whose centre is the exact position whatever size
    // the marker has. On failure out stays as it was.
    GkPoint c;
    if (!gk_arc_get_data(e->GetCurve(1), &c, nullptr, nullptr, nullptr, nullptr))
        return false;
    *out = CPointListPoint(c.x, c.y, 1);
    return true;
}

} // namespace

void CDDKCurves::DeleteLayerElements(const std::string& layer)
{
    const int index = layers ? layers->Find(layer) : -1;
    if (index < 0)
        return;
    // Runs backwards, because RemoveAt moves the later elements down. Elements marked as erased
    // are removed as well.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (GetAt(i)->GetLayer() == index)
            RemoveAt(i);
    RecalcExtents(false);
}

void CDDKCurves::SelectLayerByName(const std::string& layer, bool on, int mode)
{
    // Without a layer table or without this layer the index is -1 and no element is touched.
    const int index = layers ? layers->Find(layer) : -1;
    for (CElement* e : *this)
        if (index >= 0 && !e->IsErased() && e->GetLayer() == index)
            e->SetSelected(on, mode);
}

void CDDKCurves::SelectLayerKindByName(const std::string& layer, int kind, bool on, int mode)
{
    const int index = layers ? layers->Find(layer) : -1;
    for (CElement* e : *this)
        if (index >= 0 && IsLive(e, index, kind))
            e->SetSelected(on, mode);
}

void CDDKCurves::DeselectPoints()
{
    // Covers points on every layer, including erased ones.
    for (CElement* e : *this)
        if (e->GetKind() == ELEM_POINT)
            e->SetSelected(false, 1);
}

void CDDKCurves::SelectFormers(bool layerOn, bool select)
{
    CLayer* formers = layers ? layers->FindLayer("FORMERS") : nullptr;
    if (!formers)
        return;
    // The two flags are independent: layerOn switches the whole layer, while select changes only
    // the texts on it.
    formers->On = layerOn ? 1 : 0;
    SelectLayerKindByName("FORMERS", ELEM_TEXT, select, 1);
}

// Returns true only if exactly two points and at least one spline were copied, since
// GetLayerEndPoints needs exactly two points. An incomplete outline is copied all the same.
bool CDDKCurves::CopyOutlineLayer(const std::string& layer, CDDKCurves* source)
{
    const int target = layers ? layers->Find(layer) : -1;
    const int from = source && source->layers ? source->layers->Find(layer) : -1;
    if (target < 0 || from < 0)
        return false;
    // The target layer is emptied before the copying starts, so source must be a different list.
    DeleteLayerElements(layer);
    int points = 0, splines = 0;
    for (CElement* e : *source) {
        const bool point = IsLive(e, from, ELEM_POINT), spline = IsLive(e, from, ELEM_SPLINE);
        if (!point && !spline)
            continue;
        AddCopy(*e, target);
        ++(point ? points : splines);
    }
    RecalcExtents(false);
    return points == 2 && splines > 0;
}

bool CDDKCurves::CreateDefaultSideOutlines()
{
    // Both layers are checked before anything is added, so a failure leaves no half-made pair.
    // They should hold no points yet: with four points on a layer GetLayerEndPoints returns false.
    if (!layers || layers->Find(kSideUpper) < 0 || layers->Find(kSideLower) < 0)
        return false;
    AddDefaultOutline(*this, kDefaultOutlines[0]);
    AddDefaultOutline(*this, kDefaultOutlines[1]);
    RecalcExtents(false);
    return true;
}

bool CDDKCurves::CreateDefaultTopOutlines()
{
    if (!layers || layers->Find(kTopRight) < 0 || layers->Find(kTopLeft) < 0)
        return false;
    AddDefaultOutline(*this, kDefaultOutlines[2]);
    // The mirror axis is fetched through GetSideOutlines, so the side outlines have to exist
    // before the top ones are created; otherwise TOP_LEFT gets nothing.
    MirrorTopOutline();
    RecalcExtents(false);
    return true;
}

bool CDDKCurves::MirrorTopOutline()
{
    CPointListPoint sideFront, sideRear, topFront, topRear;
    // This also proves that the layer table and all four outline layers exist, so the lookups
    // below need no checks. The end points are copies and outlive the deletion that follows.
    if (!GetSideOutlines(&sideFront, &sideRear, &topFront, &topRear))
        return false;
    const int right = layers->Find(kTopRight), left = layers->Find(kTopLeft);
    DeleteLayerElements(kTopLeft);
    // Taken after the deletion has shortened the list and before copies lengthen it.
    const int n = GetCount();
    for (int i = 0; i < n; ++i) {
        CElement* e = GetAt(i);
        const bool spline = IsLive(e, right, ELEM_SPLINE);
        if (!spline && !IsLive(e, right, ELEM_POINT))
            continue;
        CElement* copy = GetAt(AddCopy(*e, left));
        // The axis runs through the two end points of TOP_RIGHT. Its points lie on that axis and
        // are copied in place; only splines need reflecting.
        if (spline)
            copy->Mirror(topFront, topRear);
        copy->SetSelected(false, 1);
    }
    RecalcExtents(false);
    return true;
}

bool CDDKCurves::GetLayerEndPoints(const std::string& layer, CPointListPoint* front, CPointListPoint* rear)
{
    const int index = layers ? layers->Find(layer) : -1;
    if (index < 0)
        return false;
    CPointListPoint found[2];
    int count = 0;
    for (CElement* e : *this) {
        if (!IsLive(e, index, ELEM_POINT))
            continue;
        // Further points are counted but not stored, so that a layer with three or more is
        // recognised and refused at the end.
        if (count < 2)
            PointElementCentre(e, &found[count]);
        ++count;
    }
    // The stored order does not matter, as the smaller x becomes the front: points at x 1000 and 0
    // come back as front 0 and rear 1000.
    if (count >= 2 && found[1].x < found[0].x)
        std::swap(found[0], found[1]);
    if (count >= 1)
        *front = found[0];
    if (count >= 2)
        *rear = found[1];
    // False does not mean untouched outputs: a single point still fills front, and a third point
    // still leaves the first two in front and rear.
    return count == 2;
}

bool CDDKCurves::GetSideOutlines(CPointListPoint* sideFront, CPointListPoint* sideRear,
                                 CPointListPoint* topFront, CPointListPoint* topRear)
{
    CPointListPoint lowerFront, lowerRear;
    // All three results are fetched before they are combined, so each output is filled as far as
    // its own layer allows.
    const bool side = GetLayerEndPoints(kSideUpper, sideFront, sideRear);
    const bool lower = GetLayerEndPoints(kSideLower, &lowerFront, &lowerRear);
    const bool top = GetLayerEndPoints(kTopRight, topFront, topRear);
    // layers is followed only after the earlier terms were true, which they can be only with a
    // layer table.
    return side && lower && top && layers->Find(kTopLeft) >= 0;
}

CDoubleRect CDDKCurves::GetLayerExtents(const std::string& layer)
{
    CDoubleRect out;
    const int index = layers ? layers->Find(layer) : -1;
    bool any = false;
    for (CElement* e : *this) {
        if (index < 0 || (!IsLive(e, index, ELEM_POINT) && !IsLive(e, index, ELEM_SPLINE)))
            continue;
        CDoubleRect box;
        e->GetBoundingRect(box);
        // The first box replaces the default rectangle instead of being joined with it, so the
        // result covers the elements alone. Without a matching element the default rectangle is
        // returned.
        if (!any)
            out = box;
        else
            out.Union(out, box);
        any = true;
    }
    return out;
}

namespace {

// Scale factors and moves this close to 1 and 0 are rounding errors.
constexpr double kFittedScale = 1e-12;
constexpr double kFittedMove = 1e-9;

// Fits two outline layers between the given front and rear x: scale about
// the front end point, then move it onto (frontX, frontY).
bool FitOutlinePair(CDDKCurves& list, const char* first, const char* second, const CPointListPoint& front,
                    const CPointListPoint& rear, double frontX, double rearX, double frontY, double height,
                    bool proportional)
{
    // Both callers have been through GetSideOutlines, so the table is not null here.
    CLayerTable* layers = list.GetLayerTable();
    const int a = layers->Find(first), b = layers->Find(second);
    if (a < 0 || b < 0)
        return false;
    // The curves are measured flattened at the tolerance of the fit, not at
    // whatever tolerance their display was last flattened: outlines fitted
    // once then measure as they did when the fit left them.
    for (CElement* e : list)
        if (!e->IsErased() && e->GetKind() == ELEM_SPLINE && (e->GetLayer() == a || e->GetLayer() == b))
            e->FreeDisplayCurve();
    CDoubleRect box = list.GetLayerExtents(first);
    box.Union(box, list.GetLayerExtents(second));
    // The distance between the end points and the box height are divisors below, so outlines
    // without real length or height are refused.
    if (box.Width() < 1e-7 || box.Height() < 1e-7 || std::fabs(rear.x - front.x) < 1e-7)
        return false;
    // Outlines already in place stay exactly as they are: a fit repeated on
    // fitted outlines would otherwise move them by rounding errors each time.
    const auto scale = [](double factor) { return std::fabs(factor - 1) <= kFittedScale ? 1.0 : factor; };
    const auto shift = [](double move) { return std::fabs(move) <= kFittedMove ? 0.0 : move; };
    // With the ends at x 0 and 1000 and a target of 100 to 600, sx is 500 / 1000 = 0.5, dx is 100
    // and rearDx is -400. The rear end of a spline goes from 1000 to 500 by scaling and to 600 by
    // the move, and the rear marker goes straight from 1000 to 600.
    const double sx = scale((rearX - frontX) / (rear.x - front.x));
    // A proportional fit ignores height and uses the length factor for both directions.
    const double sy = proportional ? sx : scale(height / box.Height());
    const double dx = shift(frontX - front.x), dy = shift(frontY - front.y), rearDx = shift(rearX - rear.x);
    for (CElement* e : list) {
        if (e->IsErased() || (e->GetLayer() != a && e->GetLayer() != b))
            continue;
        if (e->GetKind() == ELEM_SPLINE) {
            // Scaling comes before the move, because front is the fixed centre only while the
            // spline is still in its old place.
            if (sx != 1 || sy != 1)
                e->ScaleXY(front, sx, sy, &list, nullptr, -1);
            if (dx != 0 || dy != 0)
                e->Move(dx, dy);
        } else if (e->GetKind() == ELEM_POINT) {
            CDoubleRect pointBox;
            e->GetBoundingRect(pointBox);
            // Markers are moved but not scaled, so they keep their size. One whose left edge is at
            // most 1 beyond the front x counts as the front marker; others take the rear shift.
            const double mx = pointBox.left <= front.x + 1 ? dx : rearDx;
            if (mx != 0 || dy != 0)
                e->Move(mx, dy);
        }
    }
    list.RecalcExtents(false);
    return true;
}

} // namespace

bool CDDKCurves::FitSideOutlines(double frontX, double rearX, double frontY, double height, bool proportional)
{
    // All four layers must be in order even though only the side pair is changed.
    CPointListPoint front, rear, topFront, topRear;
    if (!GetSideOutlines(&front, &rear, &topFront, &topRear))
        return false;
    return FitOutlinePair(*this, kSideUpper, kSideLower, front, rear, frontX, rearX, frontY, height,
                          proportional);
}

bool CDDKCurves::FitTopOutlines(double frontX, double rearX, double frontY, double height, bool proportional)
{
    // The order of the arguments matters: here the last two receive the top end points, which are
    // the ones used for the fit.
    CPointListPoint sideFront, sideRear, front, rear;
    if (!GetSideOutlines(&sideFront, &sideRear, &front, &rear))
        return false;
    return FitOutlinePair(*this, kTopRight, kTopLeft, front, rear, frontX, rearX, frontY, height,
                          proportional);
}

bool CDDKCurves::AddOutlineAxes(CDDKCurves* target)
{
    CPointListPoint sideFront, sideRear, topFront, topRear;
    if (!target || !GetSideOutlines(&sideFront, &sideRear, &topFront, &topRear))
        return false;
    // The axes join front to rear, first for the side and then for the top. The extents of target
    // are not recomputed here.
    for (auto [from, to] : {std::pair(sideFront, sideRear), std::pair(topFront, topRear)}) {
        CElement* axis = target->AddNew();
        axis->MakeSegment(from, to, ELEM_LINE);
        axis->SetColor(1);
    }
    return true;
}

void CDDKCurves::GetExtentsWithControlPoints(CDoubleRect& out)
{
    out = GetExtents(false);
    const int left = layers ? layers->Find(kTopLeft) : -1;
    for (CElement* e : *this) {
        const CSplineData* data = e->GetSplineData();
        // Only splines with tangents widen the result by their stored points. Those on TOP_LEFT
        // are passed over; without that layer left is -1 and the layer test excludes nothing.
        if (e->IsErased() || !data || !data->withTangents || (left >= 0 && e->GetLayer() == left))
            continue;
        for (const auto& p : data->points)
            out.Include(CDoubleRect(p->x, p->y, p->x, p->y));
    }
}

bool CDDKCurves::CopyLayerSplinesToOrigin(CDDKCurves* target, const std::string& layer)
{
    if (!target)
        return false;
    // Emptied before the end points are checked, so on a false result after this the target holds
    // no old splines.
    target->RemoveAll();
    CPointListPoint front, rear;
    if (!GetLayerEndPoints(layer, &front, &rear))
        return false;
    const int index = layers->Find(layer);
    for (CElement* e : *this) {
        if (!IsLive(e, index, ELEM_SPLINE))
            continue;
        CElement* copy = target->GetAt(target->AddCopy(*e, -998));
        // Shifts the front end point of the layer to (0, 0), which suits IntersectVertical, where
        // an x near 0 means the front end.
        copy->Move(-front.x, -front.y);
    }
    target->RecalcExtents(false);
    return !target->empty();
}

void CDDKCurves::RemoveByLinkKey(int32_t key)
{
    // Runs backwards so that a removal does not make the loop skip the next element.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (GetAt(i)->Extras().linkKey == key)
            RemoveAt(i);
    RecalcExtents(false);
}

bool CDDKCurves::IntersectVertical(double x, CPointListPoint* out)
{
    if (empty() || !out)
        return false;
    const double tolerance = ProgramContext().GeometricTolerance;
    // Near the ends no crossing is computed: the start of the first element or the end of the last
    // one is returned. This relies on a list that begins near x 0 and is ordered from front to
    // rear.
    if (x < tolerance)
        return front()->GetEndPointXY(0, out);
    if (x > GetExtents(false).right - tolerance)
        return back()->GetEndPointXY(1, out);
    CElement station;
    station.MakeSegment(CPointListPoint(x, -10), CPointListPoint(x, 10), ELEM_LINE);
    for (CElement* e : *this) {
        CDoubleRect box;
        e->GetBoundingRect(box);
        // Elements that do not reach this x are passed over before the costlier intersection.
        if (box.left > x + 1e-7 || box.right < x - 1e-7)
            continue;
        CPointList hits;
        e->IntersectWith(&station, &hits, 1);
        // The first hit in list order is the answer; other crossings at the same x are not looked
        // for.
        if (!hits.empty()) {
            *out = CPointListPoint(hits[0]->x, hits[0]->y, 1);
            return true;
        }
    }
    return false;
}

bool CDDKCurves::IntersectAtAngle(const CPointListPoint& point, CPointListPoint* out, double angle)
{
    // The angle is measured from the vertical in radians, so near zero this is the vertical case,
    // with its special treatment of the ends.
    if (std::fabs(angle) < 1e-7)
        return IntersectVertical(point.x, out);
    if (empty() || !out)
        return false;
    const CDoubleRect box = GetExtents(false);
    // Width plus height is at least the diagonal of the extents, so from a point inside them the
    // line reaches past the outline both ways. Extents of 1000 by 80 give 1080 to each side.
    const double length = box.Width() + box.Height();
    // Turns the angle from the vertical into one from the x axis: 0 would become a quarter turn,
    // pointing straight up.
    const double a = angle + std::numbers::pi / 2;
    CElement line;
    line.MakeSegment(CPointListPoint(point.x + length * std::cos(a), point.y + length * std::sin(a)),
                     CPointListPoint(point.x - length * std::cos(a), point.y - length * std::sin(a)),
                     ELEM_LINE);
    for (CElement* e : *this) {
        CPointList hits;
        e->IntersectWith(&line, &hits, 1);
        // As in the vertical case the first element with a hit decides, not the hit nearest to
        // point.
        if (!hits.empty()) {
            *out = CPointListPoint(hits[0]->x, hits[0]->y, 1);
            return true;
        }
    }
    return false;
}

void CDDKCurves::ScaleVector(double* dx, double* dy, double length)
{
    const double current = std::hypot(*dx, *dy);
    // A vector of almost no length has no usable direction and stays unchanged. Otherwise (3, 4)
    // with length 10 becomes (6, 8).
    if (current <= 1e-7)
        return;
    *dx *= length / current;
    *dy *= length / current;
}
