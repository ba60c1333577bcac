/*
 * Checks the triangle meshes made from outlines, both extruded plates and flat fills. Triangles()
 * reduces the mixed primitives to plain triangles with a consistent winding, and the plate test
 * then pairs up their directed edges to prove the mesh closed. The flat test looks at the objects
 * directly, for their level and normal.
 */
#include "EntityOpsTestSupport.h"

#include "preview3d/SceneObjects.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

using Corner = std::tuple<double, double, double>;

// The faces of every object as triangles; objects whose side flag is set
// face the other way.
std::vector<std::array<Corner, 3>> Triangles(const CPolyline3DList& list)
{
    std::vector<std::array<Corner, 3>> out;
    for (const auto& o : list) {
        std::vector<Corner> p;
        for (const auto& q : o->points)
            p.emplace_back(q->x, q->y, q->z);
        std::vector<std::array<Corner, 3>> t;
        // Kind 0 holds separate triples, kind 1 a strip, and the rest are read as fans around the
        // first point. In a strip the winding alternates, so odd triangles swap their first two
        // points: points 0 to 3 give (0, 1, 2) and (2, 1, 3).
        if (o->kind == 0)
            for (size_t i = 0; i + 2 < p.size(); i += 3)
                t.push_back({p[i], p[i + 1], p[i + 2]});
        else if (o->kind == 1)
            for (size_t i = 0; i + 2 < p.size(); ++i)
                t.push_back(i % 2 == 0 ? std::array<Corner, 3>{p[i], p[i + 1], p[i + 2]}
                                       : std::array<Corner, 3>{p[i + 1], p[i], p[i + 2]});
        else
            for (size_t i = 1; i + 1 < p.size(); ++i)
                t.push_back({p[0], p[i], p[i + 1]});
        for (auto& tri : t) {
            // Swapping two corners reverses the winding, so that neighbouring objects agree on
            // which side is outside.
            if (o->flip)
                std::swap(tri[1], tri[2]);
            out.push_back(tri);
        }
    }
    return out;
}

TEST(OutlineTessellation, OutlineWithTwoHolesExtrudesToAClosedMesh)
{
    CElement region;
    HolesPayload* holes = MakeSquareRegion(region, 100, 10, 30);
    auto second = std::make_unique<CElement>();
    // The second hole has an arc side, as formers' lightening holes do.
    SetPolyline(*second, {{60, 60, 0}, {80, 60, 0.4}, {80, 80, 0}, {60, 80, 0}, {60, 60, 0}});
    holes->holes.push_back(std::move(second));
    CPolyline3DList list;
    // The plate starts at level 5 and is 12 high. Caps carry the value 1 and walls the value 2,
    // which is how they are told apart below.
    ASSERT_TRUE(region.TessellateAndExtrude(&list, 5, 12, 0, 1, 2, true, true, "plate", 7));
    int walls = 0, caps = 0;
    for (const auto& o : list) {
        EXPECT_EQ(o->name, "plate");
        EXPECT_EQ(o->tag, 7);
        (o->value == 2 ? walls : caps)++;
    }
    // Each loop gives one wall: the outline and the two holes.
    EXPECT_EQ(walls, 3);
    EXPECT_GE(caps, 2);
    // Every directed edge is matched by its reverse exactly once.
    std::map<std::pair<Corner, Corner>, int> edges;
    // Corners are compared as exact doubles, so caps and walls must share bit-identical points. A
    // difference in the last digit would leave an edge without its partner.
    for (const auto& t : Triangles(list))
        for (int k = 0; k < 3; ++k)
            ++edges[{t[size_t(k)], t[size_t((k + 1) % 3)]}];
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1);
        auto back = edges.find({edge.second, edge.first});
        ASSERT_NE(back, edges.end());
        EXPECT_EQ(back->second, 1);
    }
}

TEST(OutlineTessellation, FlatFillsAndPlanes)
{
    CElement square, open;
    SetPolyline(square, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
    SetPolyline(open, {{0, 0, 0}, {10, 0, 0}});
    CPolyline3DList list;
    // An open line encloses no area, so there is nothing to fill.
    EXPECT_FALSE(open.TessellateAndExtrude(&list, 0, 0, 0, 1, 2, true, false, "", 0));
    ASSERT_TRUE(square.TessellateAndExtrude(&list, 40, 0, 3, 1, 2, true, false, "", 0));
    ASSERT_FALSE(list.empty());
    for (const auto& o : list) {
        EXPECT_EQ(o->value, 1); // no wall at height 0
        // In plane 3 the fill faces along x.
        EXPECT_EQ(o->normal.x, 1);
        for (const auto& p : o->points)
            EXPECT_EQ(p->x, 40); // plane 3: the level is x
    }
}

} // namespace
