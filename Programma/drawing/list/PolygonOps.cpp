// Area operations on entity lists through GEOS, and the region subtraction
// through the curve kernel.
#include "drawing/list/DDKCurves.h"

#include "drawing/element/Element.h"
#include "drawing/element/ElementOpsInternal.h"
#include "drawing/geos/GeosConvert.h"
#include "drawing/geos/GeosGeometryArray.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The kind mask by which UnionOfRegions narrows what CollectGeos gathers.
constexpr uint32_t kRegionMask = 0x800;

// A null geometry counts as empty, and so does one for which GEOS reports an exception (2), so
// callers need a single test for "nothing usable".
bool IsEmptyGeometry(const GEOSGeometry* g)
{
    return !g || GEOSisEmpty_r(GeosHandle(), g) != 0;
}

// The kernel loops of a list's live regions, each region one GkRegion.
void CollectKernelRegions(CDDKCurves* list, GkList* out)
{
    for (int i = 0; list && i < list->GetCount(); ++i) {
        CElement* element = list->GetAt(i);
        if (element->IsErased() || element->GetKind() != ELEM_REGION)
            continue;
        GkCurveListPtr curves(gk_list_new());
        // The loop builder gets copies, so the element keeps its own curves. A copy belongs to the
        // list once appended; if appending fails it must be freed here.
        for (const GkCurve* curve : elementops::RegionCurves(*element)) {
            GkCurve* copy = gk_curve_copy(curve);
            if (copy && !gk_list_append(curves.get(), copy))
                gk_curve_free(copy);
        }
        GkList* made = gk_loops_build(curves.get(), nullptr, 1e-7, out);
        (void)made;
    }
}

} // namespace

// Splits multi-part geometry into one element per part. A part that cannot be converted does not
// stop the rest: the others stay in the list and the result is false.
bool CDDKCurves::AddGeosGeometry(const GEOSGeometry* geometry)
{
    GEOSContextHandle_t geos = GeosHandle();
    if (!geos || !geometry)
        return false;
    const int type = GEOSGeomTypeId_r(geos, geometry);
    if (type < 0 || type > GEOS_GEOMETRYCOLLECTION)
        return false;
    bool ok = true;
    auto addOne = [&](const GEOSGeometry* part) {
        // The element is added before it is filled, so a failed conversion has to take it off
        // again; it is still the last one at that point.
        CElement* element = AddNew();
        if (!part || !element->SetFromGeos(part)) {
            RemoveLast();
            ok = false;
        }
    };
    // GEOS numbers its simple types 0 to 3 and the multi-part ones from 4 (multipoint) to 7
    // (collection), so one comparison separates them.
    if (type >= GEOS_MULTIPOINT) {
        const int n = GEOSGetNumGeometries_r(geos, geometry);
        if (n < 0)
            return false;
        for (int i = 0; i < n; ++i) {
            const GEOSGeometry* part = GEOSGetGeometryN_r(geos, geometry, i);
            // A collection may nest further collections.
            if (part && GEOSGeomTypeId_r(geos, part) >= GEOS_MULTIPOINT)
                ok = AddGeosGeometry(part) && ok;
            else
                addOne(part);
        }
    } else {
        addOne(geometry);
    }
    return ok;
}

// The caller owns the returned list. Unlike AddGeosGeometry this is all or nothing: one failed
// part discards the list and gives nullptr.
CDDKCurves* CDDKCurves::NewFromGeosGeometry(const GEOSGeometry* geometry)
{
    auto list = std::make_unique<CDDKCurves>();
    if (!list->AddGeosGeometry(geometry))
        return nullptr;
    return list.release();
}

// Replaces the list's contents. The geometries are only read and stay with the array; null slots,
// such as MergeIntersecting leaves behind, are skipped.
void CDDKCurves::AddGeosArray(CGeosGeometryArray& geometries)
{
    RemoveAll();
    GEOSContextHandle_t geos = GeosHandle();
    for (GEOSGeometry* geometry : geometries) {
        if (!geometry)
            continue;
        // A simple geometry counts as one part and is its own part 0, so it takes this path
        // together with one-part collections. The part belongs to its parent and must not be
        // destroyed here.
        if (GEOSGetNumGeometries_r(geos, geometry) == 1) {
            std::unique_ptr<CElement> element(ElementFromGeos(GEOSGetGeometryN_r(geos, geometry, 0)));
            if (element)
                AddCopy(*element, -998);
            continue;
        }
        std::unique_ptr<CDDKCurves> parts(NewFromGeosGeometry(geometry));
        if (parts)
            Append(parts.get(), false, nullptr, -998, false);
    }
}

// A mask of 0 lets all kinds through.
void CDDKCurves::CollectGeos(CGeosGeometryArray& geometries, bool selectedOnly, uint32_t mask)
{
    geometries.RemoveAll();
    for (CElement* element : *this) {
        if (element->IsErased() || (selectedOnly && !element->IsSelected()))
            continue;
        if (mask && !element->MatchesKindMask(mask))
            continue;
        geometries.AddFromElement(element);
    }
}

void CDDKCurves::UnionOfRegions(CDDKCurves* source, bool selectedOnly)
{
    if (!source)
        return;
    // The geometries are gathered before MergeIntersecting empties this list, an order that
    // matters when source is this same list.
    CGeosGeometryArray geometries;
    source->CollectGeos(geometries, selectedOnly, kRegionMask);
    MergeIntersecting(geometries);
}

// Takes the array over as working storage: merged slots are replaced or set to null, so the caller
// must not expect its geometries unchanged.
void CDDKCurves::MergeIntersecting(CGeosGeometryArray& geometries)
{
    RemoveAll();
    if (geometries.empty())
        return;
    // The merging passes end with one geometry per group of geometries that
    // meet, directly or through others, at the group's first slot. The
    // groups are found here through an envelope tree and each is merged in
    // one cascaded union: the same result as merging pair by pair, without
    // the pair-by-pair growth that makes a thousand shapes take minutes.
    GEOSContextHandle_t geos = GeosHandle();
    const int n = geometries.GetCount();
    std::vector<int> parent(static_cast<size_t>(n));
    // Each geometry starts as a group of its own; parent links lead from a member to its group's
    // root, which is its own parent.
    for (int i = 0; i < n; ++i)
        parent[size_t(i)] = i;
    // Shortens the path while walking it. For the chain 3, 2, 1, 0, root(3) links 3 to 1 and
    // returns 0, so later lookups take fewer steps.
    auto root = [&](int i) {
        while (parent[size_t(i)] != i)
            i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        return i;
    };
    GEOSSTRtree* tree = GEOSSTRtree_create_r(geos, 10);
    if (!tree)
        return;
    // The tree keeps pointers into this vector, so it is sized once before the inserts and must
    // neither grow nor go away while the tree is in use.
    std::vector<int> index(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        index[size_t(i)] = i;
        // Null slots stay out of the tree, so the query callback never meets one.
        if (geometries[size_t(i)])
            GEOSSTRtree_insert_r(geos, tree, geometries[size_t(i)], &index[size_t(i)]);
    }
    struct Query {
        GEOSContextHandle_t geos;
        const GEOSPreparedGeometry* prepared;
        CGeosGeometryArray* geometries;
        std::vector<int>* hits;
        int self;
    };
    for (int i = 0; i < n; ++i) {
        GEOSGeometry* p = geometries[size_t(i)];
        if (!p)
            continue;
        const GEOSPreparedGeometry* prepared = GEOSPrepare_r(geos, p);
        if (!prepared)
            continue;
        std::vector<int> hits;
        Query query{geos, prepared, &geometries, &hits, i};
        GEOSSTRtree_query_r(
            geos, tree, p,
            [](void* item, void* data) {
                auto* q = static_cast<Query*>(data);
                const int j = *static_cast<int*>(item);
                // The tree offers whatever has an overlapping envelope, so the real intersection
                // is tested here. Asking for j > self leaves out the geometry itself and tests a
                // pair once. The comparison with 1 matters because GEOS answers 2 on an exception.
                if (j > q->self &&
                    GEOSPreparedIntersects_r(q->geos, q->prepared, (*q->geometries)[size_t(j)]) == 1)
                    q->hits->push_back(j);
            },
            &query);
        GEOSPreparedGeom_destroy_r(geos, prepared);
        // The lower root wins, which makes a group's root its lowest index. If 0 meets 3 and 1
        // meets 3, then 3 is linked to 0 and later 1 to 0, and all three end in slot 0.
        for (int j : hits) {
            const int a = root(i), b = root(j);
            if (a != b)
                parent[size_t(std::max(a, b))] = std::min(a, b);
        }
    }
    GEOSSTRtree_destroy_r(geos, tree);
    std::vector<std::vector<int>> groups(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (geometries[size_t(i)])
            groups[size_t(root(i))].push_back(i);
    for (int first = 0; first < n; ++first) {
        const std::vector<int>& group = groups[size_t(first)];
        // A geometry that meets no other, or a slot that is no group's root, needs no union.
        if (group.size() < 2)
            continue;
        std::vector<GEOSGeometry*> parts;
        // The collection takes ownership of its parts, so it gets clones; the originals must
        // survive in case the union fails.
        for (int k : group)
            parts.push_back(GEOSGeom_clone_r(geos, geometries[size_t(k)]));
        bool cloned = true;
        for (GEOSGeometry* part : parts)
            cloned = cloned && part;
        GEOSGeometry* collection = cloned ? GEOSGeom_createCollection_r(geos, GEOS_GEOMETRYCOLLECTION,
                                                                        parts.data(), unsigned(parts.size()))
                                          : nullptr;
        if (!cloned) {
            for (GEOSGeometry* part : parts)
                if (part)
                    GEOSGeom_destroy_r(geos, part);
            continue; // left unmerged, as a failed union leaves its pair
        }
        // The parts are the collection's from the call on, made or not.
        if (!collection)
            continue;
        GEOSGeometry* merged = GEOSUnaryUnion_r(geos, collection);
        GEOSGeom_destroy_r(geos, collection);
        if (IsEmptyGeometry(merged)) {
            if (merged)
                GEOSGeom_destroy_r(geos, merged);
            continue;
        }
        // The originals are destroyed only now that a usable union exists. Slot "first" is a
        // member too, so it is emptied here and then receives the result, which the array owns
        // from then on.
        for (int k : group) {
            GEOSGeom_destroy_r(geos, geometries[size_t(k)]);
            geometries[size_t(k)] = nullptr;
        }
        geometries[size_t(first)] = merged;
    }
    // Also turns a union that came out in several parts into several elements.
    AddGeosArray(geometries);
}

// Adds the common area to what the list already holds. Shapes that do not meet give an empty
// result, which adds nothing and returns false.
bool CDDKCurves::IntersectionOf(CElement* a, CElement* b)
{
    if (!a || !b)
        return false;
    GeosGeometryPtr ga(a->ToGeosGeometry(false));
    GeosGeometryPtr gb(b->ToGeosGeometry(false));
    if (IsEmptyGeometry(ga.get()) || IsEmptyGeometry(gb.get()))
        return false;
    GeosGeometryPtr result(GEOSIntersection_r(GeosHandle(), ga.get(), gb.get()));
    if (IsEmptyGeometry(result.get()))
        return false;
    return AddGeosGeometry(result.get());
}

// Appends a without b. When b covers a entirely nothing remains, and the answer is false as for a
// failed operation.
bool CDDKCurves::DifferenceOf(CElement* a, CElement* b)
{
    if (!a || !b)
        return false;
    GeosGeometryPtr ga(a->ToGeosGeometry(false));
    GeosGeometryPtr gb(b->ToGeosGeometry(false));
    if (IsEmptyGeometry(ga.get()) || IsEmptyGeometry(gb.get()))
        return false;
    GeosGeometryPtr result(GEOSDifference_r(GeosHandle(), ga.get(), gb.get()));
    if (IsEmptyGeometry(result.get()))
        return false;
    return AddGeosGeometry(result.get());
}

// source must be another list, since this one is emptied before source is read. quadrantSegments
// is the number of segments per quarter circle: with 8, the buffer of a point has 32 sides.
bool CDDKCurves::AddOffsets(CDDKCurves* source, double distance, int quadrantSegments, bool selectedOnly)
{
    RemoveAll();
    bool result = false;
    for (int i = 0; source && i < source->GetCount(); ++i) {
        CElement* element = source->GetAt(i);
        if (selectedOnly && !element->IsSelected())
            continue;
        GeosGeometryPtr g(element->ToGeosGeometry(false));
        if (!g)
            continue;
        GeosGeometryPtr buffer(GEOSBuffer_r(GeosHandle(), g.get(), distance, quadrantSegments));
        result = buffer && AddGeosGeometry(buffer.get());
    }
    return result;
}

// The element must not belong to this list, which is emptied before the element is converted.
bool CDDKCurves::BufferOf(CElement* element, double distance, int quadrantSegments)
{
    RemoveAll();
    if (!element)
        return false;
    GeosGeometryPtr g(element->ToGeosGeometry(false));
    if (!g)
        return false;
    GeosGeometryPtr buffer(GEOSBuffer_r(GeosHandle(), g.get(), distance, quadrantSegments));
    return buffer && AddGeosGeometry(buffer.get());
}

bool CDDKCurves::SubtractFromAll(CElement* cutter)
{
    if (!cutter)
        return false;
    // The count is fixed up front because DifferenceOf appends its results behind the originals.
    // With 3 elements the results start at index 3: on success the front 3 are removed, otherwise
    // the tail is cut back to 3.
    const int n = GetCount();
    bool all = true;
    for (int i = 0; i < n && all; ++i)
        all = DifferenceOf(GetAt(i), cutter);
    if (all) {
        for (int i = 0; i < n; ++i)
            RemoveAt(0);
    } else {
        while (GetCount() > n)
            RemoveLast();
    }
    return true;
}

// Each region of a is cut by all regions of b and the remains are appended here; a and b
// themselves keep their elements, as the kernel works on copies.
bool CDDKCurves::SubtractRegions(CDDKCurves* a, CDDKCurves* b)
{
    GkRegionListPtr regionsA(gk_list_new());
    GkRegionListPtr regionsB(gk_list_new());
    if (!regionsA || !regionsB)
        return false;
    CollectKernelRegions(a, regionsA.get());
    CollectKernelRegions(b, regionsB.get());
    for (GkNode* node = regionsA->head; node; node = node->next) {
        // The subtraction consumes its list: give it copies of B.
        GkRegionListPtr cutters(gk_list_new());
        for (GkNode* c = regionsB->head; c; c = c->next) {
            GkRegion* copy = gk_region_copy(static_cast<GkRegion*>(c->item));
            if (copy && !gk_list_append(cutters.get(), copy))
                gk_region_free(copy);
        }
        GkRegionListPtr result(gk_list_new());
        if (gk_region_subtract_list(static_cast<GkRegion*>(node->item), cutters.get(), result.get()))
            AddKernelRegions(result.get());
    }
    return true;
}

// Tries to add a region as one element holding all its loops, and falls back to one element per
// loop when it cannot be wrapped whole.
void CDDKCurves::AddKernelRegions(const GkList* regions)
{
    for (GkNode* node = regions ? regions->head : nullptr; node; node = node->next) {
        const GkRegion* region = static_cast<const GkRegion*>(node->item);
        // A scratch list for the loops, so that those which fail to convert never reach this list.
        CDDKCurves loops(this);
        for (GkNode* l = region->loops->head; l; l = l->next) {
            CElement* element = loops.AddNew();
            if (!CElement::SetFromLoop(static_cast<GkLoop*>(l->item), *element))
                loops.RemoveLast();
        }
        if (loops.empty())
            continue;
        CElement* made = AddNew();
        CElement* first = loops.GetAt(0);
        // The loops that became polylines are kept whole either way.
        if (first->IsClosed() && elementops::WrapKernelRegion(*made, region))
            continue;
        // Copy would bring the loop's layer along, so the layer given by AddNew is kept and put
        // back.
        const int16_t layer = made->GetLayer();
        made->Copy(*first);
        made->SetLayer(layer);
        // Starts at 1 because loop 0 is already in the element made above.
        for (int i = 1; i < loops.GetCount(); ++i)
            AddCopy(*loops.GetAt(i), -998);
    }
}
