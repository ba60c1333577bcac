#pragma once

#include <cstdint>

// A rectangle in device units (pixels or printer dots), y down.
struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
