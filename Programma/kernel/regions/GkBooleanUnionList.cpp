// Union of a region with a list of regions.
//
// The result is defined by a fold: each region of the list is united with
// the first region of the running result only. Folding every shape into one
// growing region costs the size of that region at each step, so the fold is
// only traced here: which shapes end up in which result region, and in what
// order, is decided from the shapes themselves (does a shape share area with
// one of the shapes the first region is made of?), and each result region is
// then built by uniting its shapes pairwise in a balanced cascade of
// neighbours, which touches every edge about log n times.

#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/intersect/GkIntersect.h"
#include "kernel/regions/GkBoolean.h"
#include "kernel/regions/GkBooleanCascade.h"
#include "kernel/regions/GkBooleanInternal.h"
#include "kernel/regions/GkClassify.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionIndex.h"
#include "kernel/regions/GkRegionInternal.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using gk::has_edges;
using gk::outer_loop;

// One argument shape with what the tracing asks of it, computed when first needed.
struct Shape {
    GkRegion* region = nullptr;
    bool owned = false;
    GkBox box{};      // of the outer loop
    double max_x = 0; // of the outer loop
    bool indexed = false;
    std::vector<const GkCurve*> curves; // every loop's edge curves
    std::vector<GkBox> boxes;           // theirs, grown by the near distance
    gk::BoxIndex index;
};

// Boundaries closer than this may be snapped together by a boolean.
double near_distance()
{
    return std::max(gk::delta(), 1000 * gk::eps());
}

void index_shape(Shape& s)
{
    if (s.indexed)
        return;
    s.indexed = true;
    const double near = near_distance();
    for (GkNode* ln = s.region->loops->head; ln; ln = ln->next) {
        for (GkNode* en = gk::loop_of(ln)->edges->head; en; en = en->next) {
            const GkCurve* c = gk::edge_of(en)->curve;
            if (!c || !c->data)
                continue;
            s.curves.push_back(c);
            GkBox b = c->box;
            gk_box_grow(&b, near);
            s.boxes.push_back(b);
        }
    }
    s.index.build(s.boxes);
}

double squared_distance(const GkPoint& a, const GkPoint& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// A crossing of two boundary curves far from both curves' ends and not
// nearly tangent: the two regions surely share area there.
bool clean_crossing(const GkIntersection* x, const GkCurve* c, const GkCurve* d, double near)
{
    if (x->kind != GK_ISECT_CROSSING || x->near_tangent)
        return false;
    GkPoint ends[4];
    if (!gk_curve_start_point(c, &ends[0]) || !gk_curve_end_point(c, &ends[1]) ||
        !gk_curve_start_point(d, &ends[2]) || !gk_curve_end_point(d, &ends[3]))
        return false;
    for (const GkPoint& e : ends)
        if (!(squared_distance(x->point, e) > near * near))
            return false;
    return true;
}

enum class Contact { Apart, Overlap, Unsure };

// The side of the start of a's outer loop against all of b's curves.
int32_t side_of_start(Shape& a, Shape& b)
{
    GkPoint p;
    if (!gk_loop_start_point(outer_loop(a.region), &p))
        return GK_POINT_ON;
    index_shape(b);
    const gk::CurveClassifier classifier(b.curves.data(), b.curves.size(), b.curves.size() >= 32);
    return classifier.classify(p);
}

// Whether two shapes share area, told without a boolean when their
// boundaries cross cleanly or keep well apart; unsure otherwise.
Contact contact(Shape& a, Shape& b, GkList* found)
{
    index_shape(a);
    index_shape(b);
    const double near = near_distance();
    bool close = false;
    std::vector<uint32_t> hits;
    for (const GkCurve* c : a.curves) {
        b.index.query_sorted(c->box, hits);
        for (uint32_t j : hits) {
            close = true;
            gk_curve_intersect(c, b.curves[j], found);
            bool overlap = false;
            for (GkNode* n = found->head; n && !overlap; n = n->next)
                overlap = clean_crossing(static_cast<const GkIntersection*>(n->item), c, b.curves[j], near);
            gk_list_for_each(found, gk_free);
            gk_list_clear(found);
            if (overlap)
                return Contact::Overlap;
        }
    }
    if (close)
        return Contact::Unsure;
    // The boundaries keep apart: one shape lies inside the other, or they are apart.
    const int32_t a_in_b = side_of_start(a, b);
    if (a_in_b == GK_POINT_INSIDE)
        return Contact::Overlap;
    const int32_t b_in_a = side_of_start(b, a);
    if (b_in_a == GK_POINT_INSIDE)
        return Contact::Overlap;
    return a_in_b == GK_POINT_ON || b_in_a == GK_POINT_ON ? Contact::Unsure : Contact::Apart;
}

void free_regions(GkList* regions)
{
    gk_list_free_with(regions, gk::free_region_item);
}

// Whether the union of the two shapes is one region, asked of the boolean
// itself (on copies). A failed union counts as one: the real one fails too.
bool united_by_boolean(const Shape& a, const Shape& b)
{
    GkRegion* x = gk_region_copy(a.region);
    GkRegion* y = gk_region_copy(b.region);
    GkList* united = x && y ? gk_region_union(x, y, nullptr) : nullptr;
    const bool one = !united || united->count == 1;
    free_regions(united);
    gk_region_free(x);
    gk_region_free(y);
    return one;
}

using gk::Part;

// The shapes of one result region of the fold, and the union of those
// already united.
struct Group {
    std::vector<uint32_t> pending;
    std::vector<Part> done;
    double max_x = 0;
};

// Unites the group's pending shapes into its done regions.
bool settle(Group& g, std::vector<Shape>& shapes)
{
    if (g.pending.empty())
        return true;
    std::vector<Part> parts;
    for (uint32_t i : g.pending) {
        parts.push_back(Part{shapes[i].region, shapes[i].owned});
        shapes[i].owned = false; // the part owns it now
    }
    g.pending.clear();
    gk::order_by_place(parts);
    std::vector<Part> united;
    if (!gk::unite_parts(parts, 0, parts.size(), united))
        return false;
    if (g.done.empty()) {
        g.done.swap(united);
        return true;
    }
    std::vector<Part> before;
    before.swap(g.done);
    if (gk::merge_parts(before, united, g.done))
        return true;
    gk::free_parts(before);
    gk::free_parts(united);
    return false;
}

// Several regions from one group (shapes that only touch) in the order a
// union gives them: the one reaching farthest right first.
void order_parts(std::vector<Part>& parts)
{
    if (parts.size() < 2)
        return;
    std::vector<std::pair<double, Part>> keyed;
    for (const Part& part : parts) {
        const GkLoop* outer = outer_loop(part.region);
        keyed.emplace_back(outer ? gk_loop_max_x(outer, nullptr) : -HUGE_VAL, part);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    for (size_t k = 0; k < parts.size(); ++k)
        parts[k] = keyed[k].second;
}

// The outer loop area of the group's union reaching farthest right,
// united on copies: the shapes stay as they are while the fold is traced.
double group_outer_area(const Group& g, const std::vector<Shape>& shapes, bool& ok)
{
    std::vector<Part> copies;
    for (uint32_t i : g.pending) {
        GkRegion* copy = gk_region_copy(shapes[i].region);
        ok = ok && copy;
        if (copy)
            copies.push_back(Part{copy, true});
    }
    if (!ok) {
        gk::free_parts(copies);
        return 0.0;
    }
    std::vector<Part> united;
    ok = gk::unite_parts(copies, 0, copies.size(), united);
    const GkLoop* best = nullptr;
    double best_x = -HUGE_VAL;
    for (const Part& part : united) {
        const GkLoop* outer = outer_loop(part.region);
        const double x = outer ? gk_loop_max_x(outer, nullptr) : -HUGE_VAL;
        if (outer && (!best || x > best_x)) {
            best = outer;
            best_x = x;
        }
    }
    const double area = best ? gk_loop_area(best) : 0.0;
    gk::free_parts(united);
    return area;
}

// Whether a shape apart from the first region comes before it in their union
// (the region reaching farther right first, then the larger outer loop).
bool shape_comes_first(const Shape& s, const Group& first, const std::vector<Shape>& shapes, bool& ok)
{
    const double delta = gk::delta();
    if (std::fabs(s.max_x - first.max_x) > delta)
        return s.max_x > first.max_x;
    const double area = gk_loop_area(outer_loop(s.region));
    const double other = group_outer_area(first, shapes, ok);
    if (std::fabs(std::fabs(area) - std::fabs(other)) > delta)
        return area > other;
    return true;
}

// A region as a boolean makes it: no copy chain, no tag, no joints.
void as_result(GkRegion* region)
{
    region->source = nullptr;
    region->tag = 0;
    for (GkNode* ln = region->loops->head; ln; ln = ln->next) {
        GkLoop* loop = gk::loop_of(ln);
        loop->source = nullptr;
        for (GkNode* en = loop->edges->head; en; en = en->next) {
            GkEdge* edge = gk::edge_of(en);
            edge->source = nullptr;
            edge->end_joint = GK_JOINT_NONE;
            edge->end_joint_data[0] = 0;
            edge->end_joint_data[1] = 0;
        }
    }
}

// Whether shape i shares area with a shape of the group, judged on the
// group's shapes whose boxes meet its own.
bool joins_group(size_t i, const std::vector<uint32_t>& group_of, uint32_t group, std::vector<Shape>& shapes,
                 const gk::BoxIndex& boxes, GkList* found)
{
    std::vector<uint32_t> near;
    GkBox q = shapes[i].box;
    gk_box_grow(&q, near_distance());
    boxes.query_sorted(q, near);
    std::vector<uint32_t> unsure;
    for (uint32_t j : near) {
        if (j >= i || group_of[j] != group)
            continue;
        const Contact c = contact(shapes[i], shapes[j], found);
        if (c == Contact::Overlap)
            return true;
        if (c == Contact::Unsure)
            unsure.push_back(j);
    }
    for (uint32_t j : unsure)
        if (united_by_boolean(shapes[i], shapes[j]))
            return true;
    return false;
}

void free_all(std::vector<Group>& groups, std::vector<Shape>& shapes)
{
    for (Group& g : groups)
        gk::free_parts(g.done);
    for (Shape& s : shapes)
        if (s.owned)
            gk_region_free(s.region);
}

} // namespace

GkList* gk_region_union_list(const GkRegion* a, GkList* list, GkList* result)
{
    GkList* out = result ? result : gk_list_new();
    if (!out || !a)
        return out;
    std::vector<Shape> shapes(1);
    shapes[0].region = gk_region_copy(a);
    shapes[0].owned = true;
    if (!shapes[0].region)
        return out;
    std::unordered_set<const GkRegion*> listed;
    for (GkNode* n = list ? list->head : nullptr; n && n->item; n = n->next) {
        shapes.emplace_back();
        GkRegion* region = static_cast<GkRegion*>(n->item);
        // A region listed again is united as a copy: a boolean takes two regions.
        if (listed.insert(region).second) {
            shapes.back().region = region;
        } else {
            shapes.back().region = gk_region_copy(region);
            shapes.back().owned = true;
            if (!shapes.back().region) {
                shapes.pop_back();
                break;
            }
        }
    }
    if (shapes.size() == 1) {
        if (!gk_list_append(out, shapes[0].region))
            gk_region_free(shapes[0].region);
        return out;
    }
    std::vector<GkBox> boxes(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
        const GkLoop* outer = outer_loop(shapes[i].region);
        if (outer) {
            shapes[i].box = outer->box;
            shapes[i].max_x = gk_loop_max_x(outer, nullptr);
            boxes[i] = outer->box;
        } else {
            const double nan = std::nan("");
            boxes[i] = GkBox{{nan, nan}, {nan, nan}}; // met by nothing
        }
    }
    const gk::BoxIndex index(boxes);

    // Trace the fold: order[k] is the group of the k-th running region, the
    // last entry being the first region, the one each shape is united with.
    // A shape without edges adds nothing to a union: it leaves the first
    // region as it is, and is left out of it.
    std::vector<uint8_t> blank(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i)
        blank[i] = has_edges(shapes[i].region) ? 0 : 1;
    std::vector<Group> groups(1);
    if (!blank[0]) {
        groups[0].pending.push_back(0);
        groups[0].max_x = shapes[0].max_x;
    }
    std::vector<uint32_t> group_of(shapes.size(), 0);
    std::vector<uint32_t> order{0};
    GkList* found = gk_list_new();
    bool ok = found != nullptr;
    for (size_t i = 1; i < shapes.size() && ok; ++i) {
        const uint32_t first = order.back();
        if (groups[first].pending.empty()) {
            // The first region has no edges yet: the union is the shape, or
            // nothing when the shape has none either, which ends the fold.
            if (blank[i])
                break;
            group_of[i] = first;
            groups[first].pending.push_back(static_cast<uint32_t>(i));
            groups[first].max_x = shapes[i].max_x;
            continue;
        }
        if (blank[i])
            continue;
        if (joins_group(i, group_of, first, shapes, index, found)) {
            group_of[i] = first;
            groups[first].pending.push_back(static_cast<uint32_t>(i));
            groups[first].max_x = std::max(groups[first].max_x, shapes[i].max_x);
            continue;
        }
        const uint32_t g = static_cast<uint32_t>(groups.size());
        groups.emplace_back();
        groups[g].pending.push_back(static_cast<uint32_t>(i));
        groups[g].max_x = shapes[i].max_x;
        group_of[i] = g;
        if (shape_comes_first(shapes[i], groups[first], shapes, ok)) {
            order.push_back(g);
        } else {
            order.back() = g;
            order.push_back(first);
        }
    }
    gk_list_free(found);

    for (size_t k = 0; k < groups.size() && ok; ++k)
        ok = settle(groups[k], shapes);
    if (!ok) {
        free_all(groups, shapes);
        if (!result)
            gk_list_free(out);
        return nullptr;
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        order_parts(groups[*it].done);
        for (Part& part : groups[*it].done) {
            GkRegion* region = part.owned ? part.region : gk_region_copy(part.region);
            part.owned = false;
            if (!region)
                continue;
            as_result(region);
            if (!gk_list_append(out, region))
                gk_region_free(region);
        }
    }
    free_all(groups, shapes);
    return out;
}
