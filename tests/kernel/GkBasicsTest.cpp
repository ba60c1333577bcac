// Tolerances, lists, vector algebra and matrices.

#include "GkCurveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace gk_basics_test {

using namespace gktest;

// The distance tolerance is the zero tolerance times the factor: 1e-12 * 10 = 1e-11 at first, then
// 1e-6 * 10000 = 0.01.
TEST(GkTolerances, StartUpOrderGivesTheDesignProgramsValues)
{
    ToleranceScope scope(1e-12, 10);
    EXPECT_DOUBLE_EQ(gk_get_distance_tolerance(), 1e-11);
    gk_set_tolerance_factor(10000);
    gk_set_zero_tolerance(1e-6);
    EXPECT_DOUBLE_EQ(gk_get_zero_tolerance(), 1e-6);
    EXPECT_DOUBLE_EQ(gk_get_distance_tolerance(), 0.01);
    EXPECT_DOUBLE_EQ(gk_get_fine_tolerance(), 1e-8);
    EXPECT_NEAR(gk_get_tolerance_factor(), 10000, 1e-9);
}

TEST(GkTolerances, ZeroToleranceKeepsTheFactorAndNonsenseIsIgnored)
{
    ToleranceScope scope(1e-12, 10);
    gk_set_zero_tolerance(1e-6);
    // The factor of 10 survives the new zero tolerance, so the product moves along with it to
    // 1e-5.
    EXPECT_DOUBLE_EQ(gk_get_distance_tolerance(), 1e-5);
    // NaN and infinity are tried too because a plain test for values at or below zero lets both
    // through.
    for (double bad : {0.0, -1.0, double(NAN), double(INFINITY)}) {
        gk_set_zero_tolerance(bad);
        gk_set_tolerance_factor(bad);
    }
    EXPECT_DOUBLE_EQ(gk_get_zero_tolerance(), 1e-6);
    EXPECT_DOUBLE_EQ(gk_get_distance_tolerance(), 1e-5);
}

namespace {

// Lists hold pointers to these entries, so items are matched by address; the numbers make the
// order readable.
int g_items[6] = {0, 1, 2, 3, 4, 5};

// Collects the values from head to tail and then counts the nodes from the tail back, so a wrong
// prev link or count is noticed after each operation that is checked this way.
std::vector<int> Items(const GkList* list)
{
    std::vector<int> out;
    int count = 0;
    for (GkNode* node = gk_list_first(list); node; node = gk_node_next(node), ++count)
        out.push_back(*static_cast<int*>(gk_node_data(node)));
    EXPECT_EQ(count, list->count);
    // Walking back from the tail gives the same nodes.
    int back = 0;
    for (GkNode* node = list->tail; node; node = node->prev)
        ++back;
    EXPECT_EQ(back, list->count);
    return out;
}

} // namespace

TEST(GkList, BuildingAndRemovingKeepsHeadTailAndCount)
{
    GkList* list = gk_list_new();
    gk_list_append(list, &g_items[2]);
    gk_list_add(list, &g_items[0], true);
    gk_list_insert_after(list, gk_list_first(list), &g_items[1]);
    // With no node to insert before, the item goes to the end. The next call puts a second 2 in
    // front of that 3.
    gk_list_insert_before(list, nullptr, &g_items[3]);
    gk_list_insert_before(list, list->tail, &g_items[2]);
    EXPECT_EQ(Items(list), (std::vector<int>{0, 1, 2, 2, 3}));

    // Only the first node holding an item goes.
    EXPECT_TRUE(gk_list_remove_item(list, &g_items[2]));
    EXPECT_EQ(Items(list), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(gk_list_remove_item(list, &g_items[5]));

    gk_list_move_to_front(list, list->tail);
    EXPECT_EQ(Items(list), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(gk_list_last_item(list), &g_items[2]);

    gk_list_reverse(list);
    EXPECT_EQ(Items(list), (std::vector<int>{2, 1, 0, 3}));

    // From 2, 1, 0, 3 the two ends go first and then the 1, which leaves the 0 as both head and
    // tail. Removing that one must clear both pointers.
    gk_list_remove_first(list);
    gk_list_remove_last(list);
    gk_list_remove_node(list, gk_list_find(list, &g_items[1]));
    EXPECT_EQ(Items(list), (std::vector<int>{0}));
    gk_list_remove_node(list, list->head);
    EXPECT_EQ(list->head, nullptr);
    EXPECT_EQ(list->tail, nullptr);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(gk_list_last_item(list), nullptr);
    gk_list_free(list);
}

TEST(GkList, ConcatSortCopyAndFreeWith)
{
    GkList* a = gk_list_new();
    GkList* b = gk_list_new();
    for (int i : {4, 1, 3})
        gk_list_append(b, &g_items[i]);
    // The nodes move over and b is left empty, so no node belongs to two lists.
    gk_list_concat(a, b);
    EXPECT_EQ(Items(a), (std::vector<int>{4, 1, 3}));
    EXPECT_EQ(b->count, 0);
    gk_list_append(b, &g_items[5]); // b stays usable
    gk_list_concat(a, b);
    EXPECT_EQ(Items(a), (std::vector<int>{4, 1, 3, 5}));

    // A node moved on keeps both lists whole: from the middle, then the last one into an empty list.
    gk_list_move_to_tail(a, a->head->next, b);
    gk_list_move_to_tail(a, a->tail, b);
    EXPECT_EQ(Items(a), (std::vector<int>{4, 3}));
    EXPECT_EQ(Items(b), (std::vector<int>{1, 5}));
    EXPECT_EQ(a->count + b->count, 4);
    EXPECT_EQ(b->head->prev, nullptr);
    EXPECT_EQ(b->tail->prev, b->head);
    gk_list_concat(a, b);

    // The comparison answers whether x may stand before y, and equal values count as in order.
    gk_list_sort(a, [](void* x, void* y) { return *static_cast<int*>(x) <= *static_cast<int*>(y); });
    EXPECT_EQ(Items(a), (std::vector<int>{1, 3, 4, 5}));

    // Copies of plain records, freed in list order before the nodes go.
    GkList* copy = gk_list_copy(
        a, +[](const int* item) {
            // Allocated with the library's own allocator, because the release function below gives
            // each copy back through gk_free.
            int* out = static_cast<int*>(gk_mem_alloc(sizeof(int)));
            *out = *item * 10;
            return out;
        });
    EXPECT_EQ(Items(copy), (std::vector<int>{10, 30, 40, 50}));
    // Static because the release function is a plain function pointer, and a lambda that captures
    // a local variable cannot become one.
    static std::vector<int> freed;
    freed.clear();
    gk_list_free_with(
        copy, +[](int* item) {
            freed.push_back(*item);
            gk_free(item);
        });
    EXPECT_EQ(freed, (std::vector<int>{10, 30, 40, 50}));
    // The items of these lists live in the static array, so here the plain free is used, without a
    // release function.
    gk_list_free(a);
    gk_list_free(b);
    gk_list_free(nullptr);
}

TEST(GkVector, AngleOfDirections)
{
    // Sets the distance tolerance to 1e-11, on which the cases near zero depend: a dy of 0.5e-11
    // counts as zero and one of -2e-11 does not.
    ToleranceScope scope(1e-12, 10);
    struct Case {
        double dy, dx, expected;
    };
    const Case cases[] = {
        {0, -1, kPi},
        {-1, 0, 4.7123889803846915},
        {1, 0, 1.570796326794897},
        {0.5e-11, 5, 0},
        {-2e-11, 100, std::atan2(-2e-11, 100)}, // just below zero, kept negative
        {-1e-20, 1, 0},
        {-1, -1, 5 * kPi / 4},
        {0, 0, 0},
    };
    // The arguments come as dy, dx, like those of atan2. Results are brought to the range from 0
    // up to 2 pi, so straight down gives 3 pi / 2, except for the tiny negative angle noted in the
    // table.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(gk_vector_angle(c.dy, c.dx), c.expected) << c.dy << " " << c.dx;
}

TEST(GkVector, UnitVectorsAndLineCoordinates)
{
    // Squaring 1e300 overflows a double, so the length cannot be taken from a plain sum of
    // squares.
    const GkPoint huge{1e300, 1e300};
    GkPoint unit;
    ASSERT_TRUE(gk_vector_unit(&huge, &unit));
    EXPECT_DOUBLE_EQ(unit.x, std::sqrt(0.5));
    const GkPoint tiny{1e-13, 0};
    EXPECT_FALSE(gk_vector_unit(&tiny, &unit));

    const GkPoint a{1, 1};
    const GkPoint b{3, 1};
    const GkPoint p{2, 3};
    double u, v;
    // Both coordinates are in units of the length from a to b, which is 2 here. The point lies 1
    // along and 2 to the left, giving u = 0.5 and v = 1.
    gk_point_line_coords(&a, &b, &p, &u, &v);
    EXPECT_DOUBLE_EQ(u, 0.5);
    EXPECT_DOUBLE_EQ(v, 1.0); // left of a -> b
    const GkPoint dir{1, 0};
    // The side test has the opposite sign to v: left of the line is -1.
    EXPECT_EQ(gk_point_side_of_line(&p, &a, &dir), -1);
    GkPoint foot;
    EXPECT_DOUBLE_EQ(gk_point_project_line(&a, &b, &p, &foot), 0.5);
    EXPECT_DOUBLE_EQ(foot.y, 1.0);
}

TEST(GkMatrix, SimilarityAndOrientation)
{
    const double c = 3 * std::cos(kPi / 6);
    const double s = 3 * std::sin(kPi / 6);
    // Turns by 30 degrees, scales by 3 and moves by (4, 5); the third entry of each row is the
    // shift.
    const GkMatrix rotateScale{c, -s, 4, s, c, 5};
    const GkMatrix shear{1, 0.1, 0, 0, 1, 0};
    const GkMatrix mirror{-1, 0, 0, 0, 1, 0};
    EXPECT_TRUE(gk_matrix_is_similarity(&rotateScale));
    EXPECT_FALSE(gk_matrix_is_similarity(&shear));
    EXPECT_TRUE(gk_matrix_is_similarity(&mirror));
    // A mirror keeps shapes, so it passes as a similarity, but its determinant is negative and the
    // sense of rotation flips.
    EXPECT_FALSE(gk_matrix_keeps_orientation(&mirror));
    GkMatrix* identity = gk_matrix_new();
    // (2, 4) with weight 2 is the point (1, 2). Mapping first and dividing by the weight
    // afterwards must agree with mapping that point directly.
    const GkHPoint h{2, 4, 2};
    GkHPoint mapped;
    gk_matrix_apply_hpoint(&h, &rotateScale, &mapped);
    GkPoint point{1, 2};
    GkPoint expected;
    gk_matrix_apply_point(&point, &rotateScale, &expected);
    EXPECT_DOUBLE_EQ(mapped.x / mapped.w, expected.x);
    EXPECT_DOUBLE_EQ(mapped.y / mapped.w, expected.y);
    // Input and output are the same variable, so the call must read both coordinates before it
    // writes either.
    gk_matrix_apply_point(&point, identity, &point);
    EXPECT_EQ(point.x, 1);
    gk_free(identity);
}

} // namespace gk_basics_test
