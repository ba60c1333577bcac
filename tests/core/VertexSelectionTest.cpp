/*
 * Tests a selection of vertices held as pairs of element id and vertex index, sorted by id and
 * then by index, without duplicates. Insert and Find work on the same order: one returns the place
 * taken, the other the place found or where the pair would go. Positions are stored with the pairs
 * and serve to snap a point to a nearby vertex.
 */
#include "core/VertexSelection.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, int>> pairsOf(const CVertexSelection& selection)
{
    std::vector<std::pair<int, int>> pairs;
    for (const auto& node : selection)
        pairs.emplace_back(node->elementId, node->vertexIndex);
    return pairs;
}

} // namespace

TEST(VertexSelection, KeepsPairsSortedAndUnique)
{
    CVertexSelection selection;
    CPointListPoint at(2.5, -1);
    // Each of the three pairs sorts before those already there, so each insertion returns 0. A
    // pair already present returns -1 and changes nothing.
    EXPECT_EQ(selection.Insert(5, 2, at), 0);
    EXPECT_EQ(selection.Insert(5, 0, at), 0);
    EXPECT_EQ(selection.Insert(3, 7, at), 0);
    EXPECT_EQ(pairsOf(selection), (std::vector<std::pair<int, int>>{{3, 7}, {5, 0}, {5, 2}}));
    EXPECT_EQ(selection.Insert(5, 0, at), -1);
    EXPECT_EQ(selection.size(), 3u);
    EXPECT_EQ(selection[1]->position.x, 2.5);

    bool found = true;
    // (4, 1) would go between (3, 7) and (5, 0), hence 1; (9, 0) would go after the last, hence 3.
    EXPECT_EQ(selection.Find(4, 1, &found), 1);
    EXPECT_FALSE(found);
    EXPECT_EQ(selection.Find(5, 2, &found), 2);
    EXPECT_TRUE(found);
    EXPECT_EQ(selection.Find(9, 0, &found), 3);
    EXPECT_FALSE(found);
    EXPECT_EQ(CVertexSelection().Find(1, 1, &found), 0);

    selection.RemoveEntity(5);
    EXPECT_EQ(pairsOf(selection), (std::vector<std::pair<int, int>>{{3, 7}}));
}

TEST(VertexSelection, OrdersIdsThatASubtractionWouldOverflow)
{
    CVertexSelection selection;
    // INT_MAX minus INT_MIN does not fit in an int, so ids must be compared, not subtracted.
    const int ids[] = {INT_MAX, INT_MIN, 0, -5, INT_MAX - 1, INT_MIN + 1, 17};
    for (int id : ids)
        EXPECT_GE(selection.Insert(id, 0, CPointListPoint()), 0) << id;
    EXPECT_EQ(selection.Insert(INT_MIN, 0, CPointListPoint()), -1);
    // Four smaller ids precede 3. The vertex index is ordered across its full range as well.
    EXPECT_EQ(selection.Insert(3, INT_MIN, CPointListPoint()), 4);
    EXPECT_EQ(selection.Insert(3, INT_MAX, CPointListPoint()), 5);
    std::vector<std::pair<int, int>> expected = {{INT_MIN, 0}, {INT_MIN + 1, 0}, {-5, 0},
                                                 {0, 0},       {3, INT_MIN},     {3, INT_MAX},
                                                 {17, 0},      {INT_MAX - 1, 0}, {INT_MAX, 0}};
    EXPECT_EQ(pairsOf(selection), expected);
    selection.RemoveAt(0);
    EXPECT_EQ(selection[0]->elementId, INT_MIN + 1);
}

TEST(VertexSelection, SnapsThePointToTheLastVertexNearIt)
{
    CVertexSelection selection;
    selection.Insert(1, 0, CPointListPoint(0.0, 0.0, 1));
    selection.Insert(1, 1, CPointListPoint(0.8, 0.0, 1));
    selection.Insert(2, 0, CPointListPoint(3.0, 0.0, 1));
    // The nearer first vertex is passed over by a later one still near.
    CPointListPoint point(0.3, 0.1, 1);
    // The first vertex is 0.32 away and the second 0.51; both are within 1, so the later one wins.
    EXPECT_TRUE(selection.SnapPoint(&point, 1.0));
    EXPECT_EQ(point.x, 0.8);
    EXPECT_EQ(point.y, 0.0);
    // This point is 1.1 from both neighbours, too far to snap, and must stay unchanged.
    CPointListPoint away(1.9, 0.0, 1);
    EXPECT_FALSE(selection.SnapPoint(&away, 1.0));
    EXPECT_EQ(away.x, 1.9);
}
