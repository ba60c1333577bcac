#pragma once

#include <cstdint>
#include <string>

// Tells the user that count elements of the file were left out: a
// coordinate beyond the drawing's limit, or geometry that cannot be built.
void ReportElementsLeftOut(const std::string& path, int32_t count);
