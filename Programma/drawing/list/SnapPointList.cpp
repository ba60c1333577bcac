/*
 * Collects snap points with an expiry time and keeps the construction lines and circles drawn
 * while tracking. AddPoint looks up a stored point through FindByType and either updates it, keeps
 * it because it lies nearer, or appends a new one; FindNearest then reads the list and
 * RemoveExpired thins it. Options and clock are program-wide statics, so a change to them affects
 * every list at once. Markers pass through one Add, which refuses a line or circle that is already
 * there and builds the element to draw.
 */
#include "drawing/list/SnapPointList.h"

#include "core/StringTable.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// A function-local static is built on first use, so setter and reader share one object whatever
// the order of static initialisation.
std::function<int64_t()>& ClockFunction()
{
    static std::function<int64_t()> clock;
    return clock;
}

// Whole seconds, the unit of expiry: 1999 ms gives 1.
int32_t NowSeconds()
{
    return int32_t(ObjectSnapMillis() / 1000);
}

// A NaN or overflowing distance counts as infinitely far. With a non-finite reference both sides
// of AddPoint's test are infinite, neither is less, and the new point replaces the old.
double DistanceOrInfinity(double ax, double ay, double bx, double by)
{
    const double d = std::hypot(ax - bx, ay - by);
    return std::isfinite(d) ? d : std::numeric_limits<double>::infinity();
}

// Types whose existing point stays while it lies nearer to the reference.
bool KeepsNearer(uint32_t type)
{
    switch (type) {
    case SNAP_END:
    case SNAP_MID:
    case SNAP_QUADRANT:
    case SNAP_INTERSECTION:
    case SNAP_TANGENT:
    case SNAP_NEAREST:
    case SNAP_NODE:
    case SNAP_INSERTION:
    case SNAP_VERTEX:
        return true;
    default:
        return false;
    }
}

} // namespace

// Compares the whole value, not single bits, so combined flags such as 0x3 give an empty string.
std::string GetSnapTypeName(uint32_t type)
{
    int id = 0;
    switch (type) {
    case SNAP_END:
        id = 63339;
        break;
    case SNAP_MID:
        id = 63340;
        break;
    case SNAP_CENTER:
        id = 63341;
        break;
    case SNAP_QUADRANT:
        id = 63342;
        break;
    case SNAP_INTERSECTION:
        id = 63343;
        break;
    case SNAP_PERPENDICULAR:
        id = 63344;
        break;
    case SNAP_TANGENT:
        id = 63345;
        break;
    case SNAP_NEAREST:
        id = 63346;
        break;
    case SNAP_EXT_INTERSECTION:
        id = 63347;
        break;
    case SNAP_EXT_SELF_INTERSECTION:
        id = 63348;
        break;
    case SNAP_NODE:
        id = 63349;
        break;
    case SNAP_INSERTION:
        id = 63350;
        break;
    case SNAP_VERTEX:
        id = 63351;
        break;
    case SNAP_EXTENSION:
        id = 63352;
        break;
    case SNAP_PARALLEL:
        id = 63353;
        break;
    case SNAP_DEFERRED_PERPENDICULAR:
        id = 64024;
        break;
    case SNAP_DEFERRED_TANGENT:
        id = 64023;
        break;
    default:
        return {};
    }
    return LoadString(id);
}

CObjectSnapOptions& ObjectSnapOptions()
{
    static CObjectSnapOptions options;
    return options;
}

void SetObjectSnapClock(std::function<int64_t()> millis)
{
    ClockFunction() = std::move(millis);
}

int64_t ObjectSnapMillis()
{
    if (ClockFunction())
        return ClockFunction()();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int CSnapPointList::AddPoint(double refX, double refY, double x, double y, uint32_t type, int32_t owner,
                             int32_t data1, int32_t data2, const double* context)
{
    // A NaN stored here would fail every later distance comparison, so it is refused before
    // anything is changed.
    if (!std::isfinite(x) || !std::isfinite(y))
        return -1;
    const CObjectSnapOptions& options = ObjectSnapOptions();
    const int32_t now = NowSeconds();
    // With the default lifetime 0 a point expires in the second it was found, as RemoveExpired
    // tests with <=. A centre found at second 100 with the default 2 goes at second 102.
    int32_t expiry = now + options.lifetime;
    if (type == SNAP_CENTER || type == SNAP_EXT_INTERSECTION || type == SNAP_EXT_SELF_INTERSECTION)
        expiry = now + options.extendedLifetime;
    const int i = FindByType(type, owner);
    CSnapPoint* p;
    if (i < 0) {
        auto point = std::make_unique<CSnapPoint>();
        p = point.get();
        push_back(std::move(point));
        // A new parallel point lasts an hour instead of the lifetime from the options.
        if (type == SNAP_PARALLEL)
            expiry = now + 3600;
        changed = 1;
    } else {
        p = (*this)[size_t(i)].get();
        // The types that a later find replaces keep the nearest of one
        // search: else a farther centre of the next element under the
        // cursor would push out the one the cursor sits on.
        const bool sameSearch = m_search != 0 && p->search == m_search;
        // Reference at (0,0), stored point at distance 2, new one at 5: the stored point stays and
        // its expiry is not renewed, because the return comes before the assignments. At equal
        // distances the new point wins.
        if ((KeepsNearer(type) || sameSearch) &&
            DistanceOrInfinity(p->x, p->y, refX, refY) < DistanceOrInfinity(x, y, refX, refY))
            return -1;
        // A point found again on the same spot gets its new expiry and data without raising the
        // changed flag.
        const double tol = 1e-7;
        if (std::fabs(p->x - x) > tol || std::fabs(p->y - y) > tol)
            changed = 1;
    }
    p->x = x;
    p->y = y;
    p->type = int32_t(type);
    p->owner = owner;
    p->expiry = expiry;
    p->data1 = data1;
    p->data2 = data2;
    p->search = m_search;
    for (int k = 0; k < 8; ++k)
        p->context[k] = context ? context[k] : 0.0;
    return i < 0 ? int(size()) - 1 : i;
}

// Without multiplePerType the owner is ignored, so AddPoint reuses one entry per type across all
// elements. With it, each owner has its own entry per type.
int CSnapPointList::FindByType(uint32_t type, int32_t owner) const
{
    const bool multiple = ObjectSnapOptions().multiplePerType != 0;
    for (size_t i = 0; i < size(); ++i) {
        const CSnapPoint& p = *(*this)[i];
        if (uint32_t(p.type) == type && (!multiple || p.owner == owner))
            return int(i);
    }
    return -1;
}

// point is both the query and the result. When nothing is closer than maxDistance it stays as it
// was, and so do type and owner, either of which may be null.
bool CSnapPointList::FindNearest(CPointListPoint& point, double maxDistance, uint32_t* type,
                                 int32_t* owner) const
{
    const CSnapPoint* best = nullptr;
    double bestDistance = maxDistance;
    for (const auto& p : *this) {
        if (uint32_t(p->type) == SNAP_PARALLEL)
            continue;
        const double d = std::hypot(p->x - point.x, p->y - point.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = p.get();
        }
    }
    if (!best)
        return false;
    point.x = best->x;
    point.y = best->y;
    if (type)
        *type = uint32_t(best->type);
    if (owner)
        *owner = best->owner;
    return true;
}

void CSnapPointList::RemoveExpired()
{
    const int32_t now = NowSeconds();
    // Runs backwards because RemoveAt shifts the later points down; going forwards would skip the
    // one after each removal.
    for (int i = int(size()) - 1; i >= 0; --i)
        if ((*this)[size_t(i)]->expiry <= now)
            RemoveAt(i);
}

// An index out of range is ignored, which lets RemoveParallel pass on the -1 of a failed search.
void CSnapPointList::RemoveAt(int index)
{
    if (index < 0 || index >= int(size()))
        return;
    erase(begin() + index);
    changed = 1;
}

void CSnapPointList::RemoveParallel()
{
    // Owner 1 stands for the element being drawn; it only matters to the search when
    // multiplePerType is set.
    RemoveAt(FindByType(SNAP_PARALLEL, 1));
}

void CSnapPointList::DeleteAll()
{
    changed = 1;
    clear();
}

std::string CSnapMarker::GetCaption() const
{
    static const int ids[] = {0, 63204, 63556, 63557, 63558, 63781};
    return caption >= 1 && caption <= 5 ? LoadString(ids[caption]) : std::string();
}

// Takes ownership; a marker refused as a duplicate is destroyed on return.
int CSnapMarkerList::Add(std::unique_ptr<CSnapMarker> m)
{
    const double eps = 1e-7;
    if (m->shape == 0) {
        // Ortho lines arrive unrotated and are turned about point1 here, before the duplicate
        // test, so that it compares final positions. |dx| + |dy| equals the length for a line
        // along an axis: with an ortho angle of π/2, an offset of (3,0) becomes (0,3).
        if (m->caption == 2 && std::fabs(ObjectSnapOptions().orthoAngle) >= eps) {
            const double dx = m->point2.x - m->point1.x, dy = m->point2.y - m->point1.y;
            const double d = std::fabs(dx) + std::fabs(dy);
            const double a = std::atan2(dy, dx) + ObjectSnapOptions().orthoAngle;
            m->point2.x = m->point1.x + d * std::cos(a);
            m->point2.y = m->point1.y + d * std::sin(a);
        }
        const double direction = std::atan2(m->point2.y - m->point1.y, m->point2.x - m->point1.x);
        for (const auto& other : *this) {
            if (other->shape != 0)
                continue;
            const double od =
                std::atan2(other->point2.y - other->point1.y, other->point2.x - other->point1.x);
            // Lines have no sense of direction, so angles are compared modulo π. A difference a
            // hair below π, such as 3.1415926, becomes about -5e-8 and counts as parallel.
            double diff = std::fmod(std::fabs(direction - od), std::numbers::pi);
            if (diff > std::numbers::pi - eps)
                diff -= std::numbers::pi;
            if (std::fabs(diff) >= eps)
                continue;
            // Parallel lines are the same only if point1 also lies on the other line, that is, if
            // its foot there is within eps of it.
            GkPoint q{m->point1.x, m->point1.y};
            GkPoint a{other->point1.x, other->point1.y}, b{other->point2.x, other->point2.y};
            GkPoint foot;
            gk_point_project_line(&a, &b, &q, &foot);
            if (std::hypot(foot.x - q.x, foot.y - q.y) < eps)
                return -1;
        }
    } else {
        for (const auto& other : *this)
            if (other->shape == 1 &&
                std::hypot(other->point1.x - m->point1.x, other->point1.y - m->point1.y) < eps &&
                std::fabs(other->radius - m->radius) < eps)
                return -1;
    }
    m->element.Clear(false, false);
    if (m->shape == 0)
        m->element.MakeSegment(m->point1, m->point2, ELEM_XLINE);
    else
        m->element.SetCircle(m->point1.x, m->point1.y, m->radius);
    push_back(std::move(m));
    // Goes over the whole list, so earlier markers get the selected state and colour again too.
    for (auto& marker : *this) {
        marker->element.SetSelected(true, 0);
        marker->element.SetColor(251);
    }
    return int(size()) - 1;
}

int CSnapMarkerList::AddLineMarker(CPointListPoint p1, CPointListPoint p2, int32_t context, int32_t caption)
{
    auto m = std::make_unique<CSnapMarker>();
    m->shape = 0;
    m->caption = caption;
    m->point1 = p1;
    m->point1.tag = context;
    m->point2 = p2;
    return Add(std::move(m));
}

// The angle is in radians. The second point only gives the direction, as Add builds an ELEM_XLINE
// from the pair; caption 2 would turn it further by the ortho angle.
int CSnapMarkerList::AddRayMarker(CPointListPoint base, int32_t context, double angle, int32_t caption)
{
    const double d = gk_get_tolerance_factor();
    return AddLineMarker(base, CPointListPoint(base.x + d * std::cos(angle), base.y + d * std::sin(angle), 1),
                         context, caption);
}

int CSnapMarkerList::AddCircleMarker(CPointListPoint centre, int32_t context, double radius)
{
    auto m = std::make_unique<CSnapMarker>();
    m->shape = 1;
    m->caption = 1;
    m->point1 = centre;
    m->point1.tag = context;
    m->radius = radius;
    return Add(std::move(m));
}
