#include "cam/window/EditingHints.h"

#include <gtest/gtest.h>

// Steps with figures of their own show no hints.
TEST(EditingHints, StepsWithTheirOwnFiguresHideTheHints)
{
    EXPECT_TRUE(StepHidesEditingHints(429));
    EXPECT_FALSE(StepHidesEditingHints(208));
}
