// Verdicts on stitched offset loops: whole offsets are kept, scraps of the
// trimming dropped, and loops that mix offset with pieces inside it, or a
// closed outline's offset left open, reported as a failed offset.

#include "kernel/offset/GkOffsetVerdict.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkToleranceScope.h"
#include "kernel/offset/GkOffset.h"
#include "kernel/offset/GkOffsetDistance.h"
#include "kernel/regions/GkLoop.h"

#include "geomkit/Builders.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gk::OffsetVerdict;

TEST(GkOffsetVerdict, StitchedLoopsAgainstTheOffsetOfASquare)
{
    const GkToleranceScope tolerances(1e-6, 10000);
    GkLoop* square = geomkit::Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const gk::SourceDistance nearest(square);
    GkList* offset = gk_loop_offset(square, 1.0, nullptr, nullptr);
    ASSERT_TRUE(offset);
    ASSERT_EQ(offset->count, 1);
    EXPECT_EQ(gk::judge_offset_loop(nearest, 1.0, true, static_cast<GkLoop*>(offset->head->item)),
              OffsetVerdict::Keep);
    gk_list_free_with(offset, [](void* l) { gk_loop_free(static_cast<GkLoop*>(l)); });
    struct Case {
        const char* name;
        std::vector<GkPoint> points;
        bool closed;
        OffsetVerdict verdict;
    };
    const Case cases[] = {
        {"a scrap inside the offset", {{4, -0.5}, {6, -0.5}, {5, -0.2}}, true, OffsetVerdict::Drop},
        {"offset closed through a piece inside it",
         {{0, -1}, {10, -1}, {5, -0.5}},
         true,
         OffsetVerdict::Broken},
        {"a side of the offset left open", {{0, -1}, {10, -1}}, false, OffsetVerdict::Broken},
        {"an open crumb shorter than the distance", {{0, -1}, {0.5, -1}}, false, OffsetVerdict::Drop},
    };
    for (const Case& c : cases) {
        GkLoop* loop = c.closed ? geomkit::Polygon(c.points) : geomkit::Chain(c.points);
        EXPECT_EQ(gk::judge_offset_loop(nearest, 1.0, true, loop), c.verdict) << c.name;
        gk_loop_free(loop);
    }
    // The sides of the offset closed across its corners: every edge on the
    // offset, the gaps that stitching jumped inside it.
    GkLoop* cornerless =
        geomkit::LoopOf({geomkit::Line({0, -1}, {10, -1}), geomkit::Line({11, 0}, {11, 10}),
                         geomkit::Line({10, 11}, {0, 11}), geomkit::Line({-1, 10}, {-1, 0})});
    cornerless->closed = 1;
    EXPECT_EQ(gk::judge_offset_loop(nearest, 1.0, true, cornerless), OffsetVerdict::Broken);
    gk_loop_free(cornerless);
    gk_loop_free(square);
}

// Edges side by side in one array, as pooled edges lie: their addresses
// differ only in low bits, the case that crowds a hash's slots.
TEST(GkOffsetVerdict, ProbeSetHoldsExactlyItsEdges)
{
    std::vector<GkEdge> edges(3000);
    std::vector<const GkEdge*> probes;
    for (size_t k = 0; k < edges.size(); k += 3)
        probes.push_back(&edges[k]);
    probes.push_back(&edges[0]); // a repeat
    probes.push_back(nullptr);
    const gk::ProbeSet set(probes);
    for (size_t k = 0; k < edges.size(); ++k)
        ASSERT_EQ(set.contains(&edges[k]), k % 3 == 0) << k;
    EXPECT_FALSE(set.contains(nullptr));
    EXPECT_FALSE(gk::ProbeSet({}).contains(&edges[0]));
}

} // namespace
