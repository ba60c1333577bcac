#pragma once

#include <array>
#include <string>

class CSimJob4;

// The seven lines of the foam block's size and placement report, in the order
// of the dialog's statics 1000, 1001, 1002, 1003, 1006, 1004, 1005.
std::array<std::string, 7> BlockReportLines(const CSimJob4& job);
