// The box index against a plain look at every box: a query visits each box
// that overlaps it, whatever their sizes (a millionth to millions of
// millimetres) and places, far ones included.
#include "cam/post/guard/BoxIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

struct IndexedBox {
    double left, bottom, right, top;
    bool Overlaps(const IndexedBox& b) const
    {
        // The comparisons are closed, so boxes that merely share an edge or a corner count as
        // overlapping and the index has to visit them too.
        return left <= b.right && b.left <= right && bottom <= b.top && b.bottom <= top;
    }
};

TEST(BoxIndex, AQueryVisitsEveryBoxItOverlaps)
{
    std::mt19937 random(7);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    auto randomBox = [&] {
        // The exponents are drawn evenly, so tiny and huge boxes are equally common. Far from the
        // origin the size can vanish in rounding: near 1e10 neighbouring doubles lie about 2e-6
        // apart, so a box of 1e-6 may end up with no width.
        const double size = std::pow(10.0, uniform(-6, 6)), spread = std::pow(10.0, uniform(0, 10));
        const double x = uniform(-spread, spread), y = uniform(-spread, spread);
        return IndexedBox{x, y, x + size * uniform(0, 1), y + size * uniform(0, 1)};
    };
    std::vector<IndexedBox> boxes;
    CBoxIndex index;
    for (uint32_t id = 0; id < 3000; ++id) {
        boxes.push_back(randomBox());
        index.Insert(id, boxes.back().left, boxes.back().bottom, boxes.back().right, boxes.back().top);
    }
    int overlapping = 0;
    for (int q = 0; q < 2000; ++q) {
        // Around a box, or anywhere.
        IndexedBox query = randomBox();
        // Queries at random places could miss nearly everything. The even ones are centred on a
        // box's lower left corner, so each overlaps at least that box, even when grow is 0.
        if (q % 2 == 0) {
            const IndexedBox& near = boxes[size_t(q) % boxes.size()];
            const double grow = (near.right - near.left + near.top - near.bottom) * uniform(0, 2);
            query = {near.left - grow, near.bottom - grow, near.left + grow, near.bottom + grow};
        }
        std::vector<char> seen(boxes.size(), 0);
        index.Query(query.left, query.bottom, query.right, query.top, [&](uint32_t id) {
            seen[id] = 1;
            return true;
        });
        for (size_t id = 0; id < boxes.size(); ++id)
            if (boxes[id].Overlaps(query)) {
                ++overlapping;
                // Only a missed box fails; a visit to a box that does not overlap is accepted.
                ASSERT_TRUE(seen[id]) << "query " << q << " missed box " << id;
            }
    }
    EXPECT_GT(overlapping, 2000);
}

} // namespace
