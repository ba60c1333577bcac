// Normalised curves: their control points, storage, normalisation and the
// edits of the former editor.
#include "fuselage/parts/NormCurve.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/PointList.h"
#include "core/SettingsFile.h"
#include "core/StoredCount.h"
#include "drawing/element/Element.h"
#include "drawing/element/ShapePayloads.h"

#include <cmath>

namespace {

constexpr int kNotBetweenPoints = 64429; // "I cannot add a control point here ..."
constexpr int kTooNearAPoint = 64104;    // "Control point too near to an existing one"
// The keys of a stored control point, after its prefix.
constexpr const char* kPointKeys[] = {"PuntoNormX", "PuntoNormY", "TipoPunto", "Tang0XNorm",
                                      "Tang0YNorm", "Tang1XNorm", "Tang1YNorm"};

GkPoint Minus(const GkPoint& a, const GkPoint& b)
{
    return {a.x - b.x, a.y - b.y};
}

// A zero extent gives 0 instead of a division by zero: when both ends of a curve share an x or a
// y, Normalize then puts every point at 0 on that axis.
double Factor(double extent)
{
    return extent == 0.0 ? 0.0 : 1.0 / extent;
}

// The box grown by 10 % of its size on every side, as the editor tests clicks against it.
CDoubleRect GrownBox(const CDoubleRect& box)
{
    CDoubleRect grown = box;
    grown.InflatePercent(10);
    return grown;
}

} // namespace

// Fills the normalised values only. The real ones stay at zero until Denormalize places the curve,
// so calling Normalize before that would overwrite what was read with zeros.
void CNormCurve::Load(CSettingsFile& settings, const std::string& section, const std::string& name)
{
    RemoveAll();
    const std::string prefix = name + "RCP";
    // The points are appended in the order their numbers come, so a point's position in the list
    // need not equal the number in its key.
    for (int i : ReadStoredItems(settings, section, prefix + "Num",
                                 settings.NumberedKeys(section, prefix + "_#", "_PuntoNormX"))) {
        CNormCurvePoint* p = AddNew();
        const std::string base = prefix + FormatC("_#%i_", i);
        p->PuntoNorm.x = settings.GetDouble(section, base + "PuntoNormX", 0.0);
        p->PuntoNorm.y = settings.GetDouble(section, base + "PuntoNormY", 0.0);
        p->TipoPunto = settings.GetInt(section, base + "TipoPunto", 0);
        p->Tang0Norm.x = settings.GetDouble(section, base + "Tang0XNorm", 0.0);
        p->Tang0Norm.y = settings.GetDouble(section, base + "Tang0YNorm", 0.0);
        p->Tang1Norm.x = settings.GetDouble(section, base + "Tang1XNorm", 0.0);
        p->Tang1Norm.y = settings.GetDouble(section, base + "Tang1YNorm", 0.0);
    }
}

// Writes the normalised values as they stand, so an edit of the real points must have gone through
// Normalize first.
void CNormCurve::Save(CSettingsFile& settings, const std::string& section, const std::string& name) const
{
    const std::string prefix = name + "RCP";
    settings.WriteInt(section, prefix + "Num", GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        const CNormCurvePoint* p = GetAt(i);
        const std::string base = prefix + FormatC("_#%i_", i);
        settings.WriteDouble(section, base + "PuntoNormX", p->PuntoNorm.x);
        settings.WriteDouble(section, base + "PuntoNormY", p->PuntoNorm.y);
        settings.WriteInt(section, base + "TipoPunto", p->TipoPunto);
        settings.WriteDouble(section, base + "Tang0XNorm", p->Tang0Norm.x);
        settings.WriteDouble(section, base + "Tang0YNorm", p->Tang0Norm.y);
        settings.WriteDouble(section, base + "Tang1XNorm", p->Tang1Norm.x);
        settings.WriteDouble(section, base + "Tang1YNorm", p->Tang1Norm.y);
    }
    // A curve that was longer at an earlier save leaves keys numbered from the present count
    // upwards; they go here. A key added to the loop above needs its suffix in this list too.
    settings.RemoveStaleItems(section, prefix + "_#", GetCount(),
                              {"_PuntoNormX", "_PuntoNormY", "_TipoPunto", "_Tang0XNorm", "_Tang0YNorm",
                               "_Tang1XNorm", "_Tang1YNorm"});
}

void CNormCurve::CopyFrom(const CNormCurve& other)
{
    // Copying onto itself would empty the source at the clear below.
    if (this == &other)
        return;
    clear();
    for (const auto& p : other)
        push_back(std::make_unique<CNormCurvePoint>(*p));
    // Taken over last and directly: the points are pushed without AddNew, which would have reset
    // the flag.
    m_bNormalized = other.m_bNormalized;
}

// The list owns the point. The pointer stays good while other points are added, since the list
// holds pointers and not the points themselves, and ends with the point's removal.
CNormCurvePoint* CNormCurve::AddNew()
{
    push_back(std::make_unique<CNormCurvePoint>());
    m_bNormalized = 0;
    return back().get();
}

CNormCurvePoint* CNormCurve::InsertNewAt(int index)
{
    // An index equal to the count is refused too; InsertAfter turns to AddNew for that place.
    if (index < 0 || index >= GetCount())
        return nullptr;
    m_bNormalized = 0;
    return insert(begin() + index, std::make_unique<CNormCurvePoint>())->get();
}

void CNormCurve::RemoveAll()
{
    clear();
    m_bNormalized = 0;
}

void CNormCurve::RemoveAt(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    erase(begin() + index);
    m_bNormalized = 0;
}

// Sets the real position only, like the two methods below; the caller runs Normalize once all
// points are in.
int CNormCurve::AddSmoothPoint(const GkPoint& point)
{
    CNormCurvePoint* p = AddNew();
    p->TipoPunto = 2;
    p->m_Punto = point;
    return GetCount() - 1;
}

// On a curve that has points, the last one keeps its position and the given point serves only to
// measure the tangent: point (2, 3) with handle (5, 7) gives (3, 4). Called after AddEndPoint, it
// gives that corner its leaving tangent, so that the next piece starts there.
int CNormCurve::SetStartTangent(const GkPoint& point, const GkPoint& handle)
{
    const bool fresh = empty();
    CNormCurvePoint* p = fresh ? AddNew() : back().get();
    if (fresh)
        p->m_Punto = point;
    p->m_Tang0 = Minus(handle, point);
    p->TipoPunto = 1;
    return GetCount() - 1;
}

int CNormCurve::AddEndPoint(const GkPoint& point, const GkPoint& handle)
{
    CNormCurvePoint* p = AddNew();
    p->m_Punto = point;
    p->m_Tang1 = Minus(handle, point);
    p->TipoPunto = 1;
    return GetCount() - 1;
}

void CNormCurve::Normalize()
{
    if (GetCount() < 2) {
        RemoveAll();
        // Set after RemoveAll, which clears it: an emptied curve counts as normalised.
        m_bNormalized = 1;
        return;
    }
    const GkPoint first = front()->m_Punto, last = back()->m_Punto;
    // With ends (10, 20) and (30, 60) the factors are 0.05 and 0.025, so a point at (20, 50)
    // becomes (0.5, 0.75). An end lying left of or below the first point gives a negative factor
    // and still lands on 1.
    const double kx = Factor(last.x - first.x), ky = Factor(last.y - first.y);
    for (auto& p : *this) {
        p->PuntoNorm = {(p->m_Punto.x - first.x) * kx, (p->m_Punto.y - first.y) * ky};
        // Tangents are differences, so they are scaled without taking off the first point.
        p->Tang0Norm = {p->m_Tang0.x * kx, p->m_Tang0.y * ky};
        p->Tang1Norm = {p->m_Tang1.x * kx, p->m_Tang1.y * ky};
    }
    m_bNormalized = 1;
}

void CNormCurve::Denormalize(double x0, double y0, double x1, double y1)
{
    // Box (0, 10) to (4, 2) has dy = -8: the origin becomes (4, 2) with factors -4 and 8, so (0,
    // 0) lands on (4, 2) and (1, 1) on (0, 10). Both factors change sign together, which keeps the
    // two corners opposite.
    const double dx = x1 - x0, dy = y1 - y0;
    // A box given downwards is taken from its other corner, so the first
    // point always lands on the lower one.
    const bool up = dy >= 0;
    const GkPoint origin = up ? GkPoint{x0, y0} : GkPoint{x1, y1};
    const double fx = up ? dx : -dx, fy = up ? dy : -dy;
    for (auto& p : *this) {
        p->m_Punto = {origin.x + fx * p->PuntoNorm.x, origin.y + fy * p->PuntoNorm.y};
        p->m_Tang0 = {fx * p->Tang0Norm.x, fy * p->Tang0Norm.y};
        p->m_Tang1 = {fx * p->Tang1Norm.x, fy * p->Tang1Norm.y};
    }
}

// Spans the real control points only; tangents are left out, so the curve itself may bulge beyond
// it.
CDoubleRect CNormCurve::GetBox() const
{
    if (empty())
        return CDoubleRect();
    // Starting from the first point keeps the origin out of the box when no point lies there.
    CDoubleRect box(front()->m_Punto.x, front()->m_Punto.y, front()->m_Punto.x, front()->m_Punto.y);
    for (const auto& p : *this) {
        box.left = std::min(box.left, p->m_Punto.x);
        box.right = std::max(box.right, p->m_Punto.x);
        box.bottom = std::min(box.bottom, p->m_Punto.y);
        box.top = std::max(box.top, p->m_Punto.y);
    }
    return box;
}

CDoubleRect CNormCurve::GetSegmentBox(int i, int j) const
{
    if (i < 0 || j < 0 || i >= GetCount() || j >= GetCount())
        return CDoubleRect();
    CDoubleRect box;
    return box.Set(GetAt(i)->m_Punto.x, GetAt(i)->m_Punto.y, GetAt(j)->m_Punto.x, GetAt(j)->m_Punto.y);
}

int CNormCurve::FromElement(CElement& element, int n)
{
    // Emptied before the kind is looked at, so an element of another kind leaves no points behind.
    RemoveAll();
    if (element.GetKind() == ELEM_POLYLINE)
        return FromPolyline(element, n);
    if (element.GetKind() == ELEM_SPLINE)
        return FromSpline(element, n);
    return 0;
}

namespace {

// Start, end and end tangents of the curve, and its n inner points evenly
// spaced along it.
bool CurveEnds(CElement& e, GkPoint* s, GkPoint* end, CPointList* inner, int n)
{
    if (!e.GetEndPoint(0, &s->x, &s->y) || !e.GetEndPoint(1, &end->x, &end->y))
        return false;
    if (n > 0) {
        CPointList all;
        // Two more than wanted, because the first and last samples are the ends, which the caller
        // adds itself with their tangents.
        if (e.SampleEvenly(all, n + 2) != n + 2)
            return false;
        for (int i = 1; i <= n; ++i)
            inner->AddCopy(*all[size_t(i)]);
    }
    return true;
}

} // namespace

int CNormCurve::FromSpline(CElement& spline, int n)
{
    RemoveAll();
    GkPoint s, e, ts{0, 0}, te{0, 0};
    CPointList inner;
    if (spline.GetKind() != ELEM_SPLINE || !CurveEnds(spline, &s, &e, &inner, n))
        return 0;
    const CSplineData* data = spline.GetSplineData();
    if (data && data->withTangents) {
        ts = {data->startTangent[0], data->startTangent[1]};
        te = {data->endTangent[0], data->endTangent[1]};
    } else {
        spline.GetEndTangent(0, &ts.x, &ts.y, spline.GetCurve(1));
        spline.GetEndTangent(1, &te.x, &te.y, spline.GetCurve(1));
    }
    // The n inner points cut the curve into n + 1 pieces, and each end tangent is shortened to one
    // piece's share: with n = 3, a tangent (8, 4) becomes (2, 1). n must be 0 or more.
    const double k = 1.0 / (n + 1);
    // The order counts: SetStartTangent makes a new point only on an empty curve, and Normalize
    // needs the final first and last points. The tangent goes in as a handle, point plus tangent,
    // since the callee subtracts the point again.
    SetStartTangent(s, {s.x + ts.x * k, s.y + ts.y * k});
    for (const auto& p : inner)
        AddSmoothPoint({p->x, p->y});
    AddEndPoint(e, {e.x + te.x * k, e.y + te.y * k});
    Normalize();
    return 1;
}

int CNormCurve::FromPolyline(CElement& polyline, int n)
{
    RemoveAll();
    GkPoint s, e;
    CPointList inner;
    if (polyline.GetKind() != ELEM_POLYLINE || !CurveEnds(polyline, &s, &e, &inner, n))
        return 0;
    // Both ends get the chord's direction, not the polyline's own, with one piece's share of its
    // length: from (0, 0) to (12, 6) with n = 2 it is (4, 2).
    const GkPoint t{(e.x - s.x) / (n + 1), (e.y - s.y) / (n + 1)};
    SetStartTangent(s, {s.x + t.x, s.y + t.y});
    for (const auto& p : inner)
        AddSmoothPoint({p->x, p->y});
    AddEndPoint(e, {e.x + t.x, e.y + t.y});
    Normalize();
    return 1;
}

int CNormCurve::SetPoint(int index, const GkPoint& point)
{
    if (index < 0 || index >= GetCount())
        return 0;
    // The editor shows the curve on the left side of the former: x comes mirrored.
    GetAt(index)->m_Punto = {-point.x, point.y};
    // Moving the first or last point shifts the frame, so all points are normalised anew; the real
    // positions of the others stay.
    Normalize();
    return 1;
}

int CNormCurve::SetTangentIn(int index, const GkPoint& handle)
{
    if (index < 0 || index >= GetCount())
        return 0;
    // Point minus handle, the reverse of SetTangentOut: a point at (5, 5) with its handle at (3,
    // 4) gives (2, 1).
    GetAt(index)->m_Tang0 = Minus(GetAt(index)->m_Punto, handle);
    Normalize();
    return 1;
}

int CNormCurve::SetTangentOut(int index, const GkPoint& handle)
{
    if (index < 0 || index >= GetCount())
        return 0;
    GetAt(index)->m_Tang1 = Minus(handle, GetAt(index)->m_Punto);
    Normalize();
    return 1;
}

// The index must be -1 or more. After the last point InsertNewAt would return null, hence the
// append.
CNormCurvePoint* CNormCurve::InsertAfter(int index, int type)
{
    CNormCurvePoint* p = index + 1 < GetCount() ? InsertNewAt(index + 1) : AddNew();
    p->TipoPunto = type;
    return p;
}

// Needs current real values, as the click is compared with them. On failure FindSegmentAt has
// already told the user, so callers need no message of their own.
bool CNormCurve::InsertPointAt(const GkPoint& point)
{
    const int s = FindSegmentAt(point);
    if (s < 0)
        return false;
    InsertAfter(s, 2)->m_Punto = point;
    Normalize();
    return true;
}

bool CNormCurve::InsertTangentPointAt(const GkPoint& point)
{
    const int s = FindSegmentAt(point);
    if (s < 0)
        return false;
    // Taken before the insertion, after which s + 1 would be the new point. Between neighbours (0,
    // 0) and (10, 4) both tangents become (10, 4).
    const GkPoint along = Minus(GetAt(s + 1)->m_Punto, GetAt(s)->m_Punto);
    CNormCurvePoint* p = InsertAfter(s, 1);
    p->m_Punto = point;
    p->m_Tang0 = p->m_Tang1 = along;
    Normalize();
    return true;
}

// Steps a point down one stage per call: a corner point becomes smooth and loses its tangents, and
// a point of another type is removed.
bool CNormCurve::ChangePointTypeAt(const GkPoint& point, double tolerance)
{
    const int i = FindPointAt(point, tolerance);
    if (i < 0)
        return false;
    CNormCurvePoint* p = GetAt(i);
    if (p->TipoPunto == 1) {
        p->TipoPunto = 2;
        p->m_Tang0 = p->m_Tang1 = p->Tang0Norm = p->Tang1Norm = GkPoint{0, 0};
        Normalize();
    } else {
        // Only inner points get here, so the ends stay and the remaining normalised values still
        // hold without a new Normalize; the flag nevertheless drops to 0.
        RemoveAt(i);
    }
    return true;
}

// Gives the first point in list order within the tolerance, not the nearest. The distance must be
// strictly smaller, so a tolerance of 0 finds nothing.
int CNormCurve::FindPointAt(const GkPoint& point, double tolerance) const
{
    if (!GrownBox(GetBox()).ContainsPoint(point.x, point.y))
        return -1;
    // The ends are never found: they can be neither deleted nor changed.
    for (int i = 1; i + 1 < GetCount(); ++i)
        if (std::hypot(GetAt(i)->m_Punto.x - point.x, GetAt(i)->m_Punto.y - point.y) < tolerance)
            return i;
    return -1;
}

// Gives the index of the point before the click, or -1 after a message. A segment is judged by the
// box of its two points, not by the curve's course, and the first match wins.
int CNormCurve::FindSegmentAt(const GkPoint& point) const
{
    const CDoubleRect box = GrownBox(GetBox());
    if (!box.ContainsPoint(point.x, point.y)) {
        AfxMessageBox(kNotBetweenPoints, MB_ICONINFORMATION);
        return -1;
    }
    // Measured on the grown box: points spanning 100 by 50 give 120 by 60, so a click nearer than
    // 1.8 to a point is refused, the ends included.
    const double near = 0.01 * (box.Width() + box.Height());
    for (const auto& p : *this) {
        if (std::hypot(p->m_Punto.x - point.x, p->m_Punto.y - point.y) < near) {
            AfxMessageBox(kTooNearAPoint, MB_ICONINFORMATION);
            return -1;
        }
    }
    // The exact boxes go first, so a grown neighbour cannot take a click that lies inside a later
    // segment. The second pass helps flat segments: a level one 20 long has a box without height,
    // which grows by 1 on every side.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i + 1 < GetCount(); ++i) {
            CDoubleRect segment = GetSegmentBox(i, i + 1);
            if (pass == 1) {
                const double grow = 0.05 * (segment.Width() + segment.Height());
                segment.Inflate(grow, grow);
            }
            if (segment.ContainsPoint(point.x, point.y))
                return i;
        }
    }
    AfxMessageBox(kNotBetweenPoints, MB_ICONINFORMATION);
    return -1;
}

int CNormCurve::CountCornerPoints() const
{
    int count = 0;
    for (const auto& p : *this)
        count += p->TipoPunto == 1 ? 1 : 0;
    return count;
}

// The indexes come in rising order, with the ends among them when they are of type 1; they hold
// until a point is inserted or removed.
void CNormCurve::GetCornerPointIndexes(std::vector<int32_t>& out) const
{
    out.clear();
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i)->TipoPunto == 1)
            out.push_back(i);
}

// The copy has points of its own, so placing or editing it leaves this curve alone.
std::unique_ptr<CCornerPath> CNormCurve::ClonePath() const
{
    return std::make_unique<CNormCurve>(*this);
}

bool CNormCurve::BuildPiece(CElement& target, const CPointListPoint& start, const CPointListPoint& end)
{
    return BuildJoinedCurve(target, {start.x, start.y}, {end.x, end.y});
}

// Changes the real values only. The normalised ones stay, so the same path can be fitted into one
// corner after another without losing its shape.
void CNormCurve::FitInto(const CPointListPoint& a, const CPointListPoint& b)
{
    Denormalize(a.x, a.y, b.x, b.y);
}
