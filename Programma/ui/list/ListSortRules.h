#pragma once

#include <functional>
#include <string>
#include <vector>

// How the report list orders two cell texts: both hexadecimal integers
// (hex digits with an optional "0x", no sign), else both decimal numbers (a
// final '%' allowed), else both dates, else byte-wise. Negative, zero or
// positive. A column mixing kinds is not ordered consistently by this.
int CompareListTexts(const std::string& a, const std::string& b);

bool ReadListHex(const std::string& text, unsigned long long& value);
bool ReadListDecimal(const std::string& text, double& value);
// Dates and times as typed in the US English locale: "12/31/2020",
// "2020-12-31", either followed by "10:30[:15] [AM|PM]", or a time alone.
// The value counts days from 30 December 1899 with the time as fraction.
bool ReadListDateTime(const std::string& text, double& value);

// Orders indexes[first..last] by compare (negative: left first). Safe for a
// comparison that is not a strict weak ordering: the scans never leave the
// range, every pass shrinks it, and the recursion depth stays logarithmic.
void SortListIndexes(std::vector<int>& indexes, int first, int last,
                     const std::function<int(int, int)>& compare);
