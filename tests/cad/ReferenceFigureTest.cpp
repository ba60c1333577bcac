#include "cad/ReferenceFigure.h"

#include <gtest/gtest.h>

#include <cmath>

// The reference lines of a drag from the base point, with s = 10.
TEST(ReferenceFigure, ReferenceLinesOfADrag)
{
    const CPointListPoint b(100, 50, 1);
    // Not longer than 0.1 s: nothing.
    EXPECT_FALSE(ComputeReferenceLines(b, CPointListPoint(100.5, 50.5, 1), 10).shown);

    // Horizontal: the dimension line only, below the drag.
    const SReferenceLines flat = ComputeReferenceLines(b, CPointListPoint(130, 50, 1), 10);
    ASSERT_TRUE(flat.shown);
    EXPECT_FALSE(flat.hasReference);
    EXPECT_FALSE(flat.hasArc);
    EXPECT_NEAR(flat.q1.y, 40, 1e-9);
    EXPECT_NEAR(flat.q2.x, 130, 1e-9);
    EXPECT_FALSE(flat.angleOnArc);

    // 30 degrees up: reference to R = B + (L, 0), arc from R, the angle on
    // the arc's middle, the dimension line to the upper left of the drag.
    const double l = 40;
    const CPointListPoint c(b.x + l * std::cos(M_PI / 6), b.y + l * std::sin(M_PI / 6), 1);
    const SReferenceLines up = ComputeReferenceLines(b, c, 10);
    EXPECT_TRUE(up.hasReference && up.hasArc && up.arcFromReference && up.angleOnArc);
    EXPECT_NEAR(up.reference.x, 140, 1e-9);
    EXPECT_NEAR(up.length, l, 1e-9);
    EXPECT_NEAR(up.angleLabel.x, b.x + l * std::cos(M_PI / 12), 1e-9);
    EXPECT_NEAR(std::hypot(up.q1.x - b.x, up.q1.y - b.y), 10, 1e-9);
    EXPECT_GT(up.q1.y, b.y);

    // 5 degrees down: the angle label beside R, above it; the arc from C.
    const CPointListPoint d(b.x + l * std::cos(-0.087), b.y + l * std::sin(-0.087), 1);
    const SReferenceLines down = ComputeReferenceLines(b, d, 9);
    EXPECT_FALSE(down.angleOnArc);
    EXPECT_FALSE(down.arcFromReference);
    EXPECT_NEAR(down.angleLabel.y, b.y + 3, 1e-9);
}
