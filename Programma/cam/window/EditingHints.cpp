/*
 * Looks the step number up in a fixed table; a number not listed gives false.
 */
#include "cam/window/EditingHints.h"

#include <algorithm>
#include <iterator>

bool StepHidesEditingHints(int step)
{
    static constexpr int kSteps[] = {167, 245, 331, 347, 354, 363, 368, 372, 376, 409, 416, 429};
    return std::find(std::begin(kSteps), std::end(kSteps), step) != std::end(kSteps);
}
