#include "fuselage/export/LabelPlacer.h"

#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/geos/GeosContext.h"
#include "drawing/geos/GeosConvert.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>
#include <climits>
#include <cmath>

struct CLabelPlacer::Obstacle {
    CElement* element = nullptr;
    CDoubleRect box;
    GeosGeometryPtr shape; // null: the box stands for it (texts)
    bool part = false;     // neither a label nor a line (axes)
};

namespace {

// Plainly nearer its item: every other part a quarter further off at least.
constexpr double kNearer = 1.25;

bool IsText(const CElement& e)
{
    return e.GetKind() == ELEM_TEXT || e.GetKind() == ELEM_TEXT2;
}

CDoubleRect BoxOf(CElement& e)
{
    CDoubleRect box;
    e.GetBoundingRect(box);
    return box;
}

// Open boxes overlap: touching is apart.
bool Overlap(const CDoubleRect& a, const CDoubleRect& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// Distance between two boxes; 0 when they overlap.
double BoxDistance(const CDoubleRect& a, const CDoubleRect& b)
{
    const double dx = std::max({0.0, a.left - b.right, b.left - a.right});
    const double dy = std::max({0.0, a.bottom - b.top, b.bottom - a.top});
    return std::hypot(dx, dy);
}

GeosGeometryPtr Rectangle(const CDoubleRect& r)
{
    return GeosGeometryPtr(GEOSGeom_createRectangle_r(GeosHandle(), r.left, r.bottom, r.right, r.top));
}

// What a label must keep clear of: a closed outline as the area it bounds,
// its holes filled, so that no label lands inside another part (in a
// lightening hole it would read as that part's).
GeosGeometryPtr ShapeOf(CElement& e)
{
    if (e.GetKind() == ELEM_REGION || !e.IsClosed())
        return WithHolesFilled(GeosGeometryPtr(e.ToGeosGeometry(false)));
    CElement region;
    if (region.MakeRegion(&e, false, false, nullptr))
        if (GeosGeometryPtr area{region.ToGeosGeometry(false)})
            return WithHolesFilled(std::move(area));
    return GeosGeometryPtr(e.ToGeosGeometry(false));
}

// The box the text covers, laid out as given.
CDoubleRect TextRect(const CTextDescriptor& text)
{
    CElement label;
    label.MakeText(text);
    return BoxOf(label);
}

} // namespace

CLabelPlacer::CLabelPlacer(CDDKCurves& list) : m_list(list)
{
    for (CElement* e : list)
        if (e && !e->IsErased() && e->GetKind() != 0)
            AddObstacle(*e);
}

CLabelPlacer::~CLabelPlacer() = default;

void CLabelPlacer::AddObstacle(CElement& e)
{
    auto o = std::make_unique<Obstacle>();
    o->element = &e;
    o->box = BoxOf(e);
    const bool text = IsText(e);
    if (!text)
        o->shape = ShapeOf(e);
    o->part = !text && e.GetKind() != ELEM_LINE;
    m_extent.Include(o->box);
    m_obstacles.push_back(std::move(o));
}

void CLabelPlacer::LimitExtent(double width, double height)
{
    m_maxWidth = width;
    m_maxHeight = height;
}

int CLabelPlacer::Fit(const CDoubleRect& box, const std::vector<CElement*>& item, double clearance) const
{
    if (m_maxWidth > 0) {
        CDoubleRect all = m_extent;
        all.Include(box);
        if (all.Width() > std::max(m_maxWidth, m_extent.Width()) + 1e-9 ||
            all.Height() > std::max(m_maxHeight, m_extent.Height()) + 1e-9)
            return -1;
    }
    GEOSContextHandle_t h = GeosHandle();
    CDoubleRect grown = box;
    grown.Inflate(clearance, clearance);
    // Boxes first: most places are refused or passed without a shape.
    GeosGeometryPtr grownShape;
    for (const auto& o : m_obstacles) {
        if (!Overlap(o->box, grown))
            continue;
        if (!o->shape)
            return -1;
        if (!grownShape && !(grownShape = Rectangle(grown)))
            return -1;
        if (GEOSIntersects_r(h, grownShape.get(), o->shape.get()) != 0)
            return -1;
    }
    if (item.empty())
        return 0;
    const GeosGeometryPtr shape = Rectangle(box);
    if (!shape)
        return -1;
    const auto distance = [&](const Obstacle& o) {
        double d = 0;
        if (!o.shape || GEOSDistance_r(h, shape.get(), o.shape.get(), &d) != 1)
            d = BoxDistance(box, o.box);
        return d;
    };
    const auto mine = [&item](const Obstacle& o) {
        return std::find(item.begin(), item.end(), o.element) != item.end();
    };
    const CPointListPoint c = box.CenterPoint();
    const auto centreDistance = [&c](const CDoubleRect& r) {
        const CPointListPoint p = r.CenterPoint();
        return std::hypot(p.x - c.x, p.y - c.y);
    };
    double own = INFINITY;
    CDoubleRect itemBox;
    for (const auto& o : m_obstacles)
        if (mine(*o)) {
            own = std::min(own, distance(*o));
            itemBox.Include(o->box);
        }
    const double ownCentre = centreDistance(itemBox);
    bool edgeNearer = std::isfinite(own), centreNearer = true;
    for (const auto& o : m_obstacles) {
        if (!o->part || mine(*o))
            continue;
        if (edgeNearer && BoxDistance(box, o->box) < kNearer * own && distance(*o) < kNearer * own)
            edgeNearer = false;
        if (centreNearer && centreDistance(o->box) <= ownCentre)
            centreNearer = false;
        if (!edgeNearer && !centreNearer)
            break;
    }
    return edgeNearer ? 2 : centreNearer ? 1 : 0;
}

CElement* CLabelPlacer::PlaceBeside(const std::vector<CElement*>& item, CTextDescriptor& text)
{
    if (item.empty() || !(text.height > 0) || !std::isfinite(text.height))
        return nullptr;
    CDoubleRect itemBox;
    for (CElement* e : item)
        itemBox.Include(BoxOf(*e));
    if (itemBox.IsNull())
        return nullptr;
    // The box's offset from the insertion point, whatever the alignment.
    CTextDescriptor at = text;
    at.insertion = CPointListPoint(0, 0);
    const CDoubleRect shape = TextRect(at);
    const double w = shape.Width(), bh = shape.Height();
    if (!(w > 0) || !(bh > 0))
        return nullptr;
    const double gap = text.height / 4, step = text.height / 2;
    const int rings = 17; // out to eight heights
    const CPointListPoint centre = itemBox.CenterPoint();
    // Rings a better place may lie further out: one plainly nearer the item
    // than any other part beats one nearer by its centre only up to two
    // rings out, and that one beats a place merely clear up to four.
    constexpr int kDetour[] = {6, 2, 0};
    int bestScore = INT_MAX;
    CDoubleRect best;
    std::vector<std::pair<double, CDoubleRect>> ring;
    for (int r = 0; r < rings && r <= bestScore; ++r) {
        const double d = gap + r * step;
        ring.clear();
        // Boxes along the four sides of the item's box grown by d.
        const auto along = [&](double from, double to, auto&& boxAt) {
            const int n = int(std::min(std::ceil((to - from) / step), 128.0));
            for (int i = 0; i <= n; ++i) {
                const CDoubleRect b = boxAt(from + (to - from) * i / std::max(n, 1));
                const CPointListPoint c = b.CenterPoint();
                ring.emplace_back(std::hypot(c.x - centre.x, c.y - centre.y), b);
            }
        };
        const double x0 = itemBox.left - d - w, x1 = itemBox.right + d;
        const double y0 = itemBox.bottom - d - bh, y1 = itemBox.top + d;
        along(x0, x1,
              [&](double x) { return CDoubleRect(x, itemBox.bottom - d, x + w, itemBox.bottom - d - bh); });
        along(x0, x1, [&](double x) { return CDoubleRect(x, itemBox.top + d + bh, x + w, itemBox.top + d); });
        along(y0, y1,
              [&](double y) { return CDoubleRect(itemBox.left - d - w, y + bh, itemBox.left - d, y); });
        along(y0, y1,
              [&](double y) { return CDoubleRect(itemBox.right + d, y + bh, itemBox.right + d + w, y); });
        std::stable_sort(ring.begin(), ring.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [unused, box] : ring) {
            const int level = Fit(box, item, text.height / 5);
            if (level >= 0 && r + kDetour[level] < bestScore) {
                bestScore = r + kDetour[level];
                best = box;
                if (level == 2)
                    break;
            }
        }
    }
    if (bestScore == INT_MAX)
        return nullptr;
    text.insertion = CPointListPoint(best.left - shape.left, best.bottom - shape.bottom);
    CElement* label = m_list.AddNew();
    label->MakeText(text);
    AddObstacle(*label);
    return label;
}

CElement* CLabelPlacer::PlaceInFreeSpace(CTextDescriptor& text)
{
    if (!(m_maxWidth > 0) || !(text.height > 0) || !std::isfinite(text.height) || m_extent.IsNull())
        return nullptr;
    CTextDescriptor at = text;
    at.insertion = CPointListPoint(0, 0);
    const CDoubleRect shape = TextRect(at);
    const double w = shape.Width(), bh = shape.Height();
    // The drawing grows right and down from its top left corner, as laid out.
    const double right = m_extent.left + std::max(m_maxWidth, m_extent.Width());
    const double bottom = m_extent.top - std::max(m_maxHeight, m_extent.Height());
    // Half a height apart, or fewer places on a large paper.
    const double step =
        std::max(text.height / 2, std::max(right - m_extent.left, m_extent.top - bottom) / 256);
    const std::vector<CElement*> none;
    const double rows = std::floor((m_extent.top - bh - bottom) / step);
    const double columns = std::floor((right - w - m_extent.left) / step);
    for (int j = 0; j <= int(std::min(rows, 512.0)); ++j)
        for (int i = 0; i <= int(std::min(columns, 512.0)); ++i) {
            const double x = m_extent.left + i * step, y = bottom + j * step;
            const CDoubleRect box(x, y + bh, x + w, y);
            if (Fit(box, none, text.height / 5) < 0)
                continue;
            text.insertion = CPointListPoint(x - shape.left, y - shape.bottom);
            CElement* label = m_list.AddNew();
            label->MakeText(text);
            AddObstacle(*label);
            return label;
        }
    return nullptr;
}
