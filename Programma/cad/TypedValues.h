#pragma once

#include <functional>
#include <string>

// The values a command reads from what the user typed. Every parser but
// ParseOption returns false for an empty text and leaves the value as it was.

// Evaluates a typed expression; false (after its own report) when the text
// is not a valid one, the value then unchanged.
using NumberEvaluator = std::function<bool(const std::string& text, double* value)>;

// Until the expression evaluator takes over: the text must be one plain
// number ('.' decimals), else false.
bool EvaluatePlainNumber(const std::string& text, double* value);

// The evaluator's result; the value is multiplied by the factor whatever
// the result.
bool ParseNumber(const std::string& text, double* value, double factor, const NumberEvaluator& evaluate);
// A number of degrees, as radians.
bool ParseAngle(const std::string& text, double* radians, const NumberEvaluator& evaluate);
// The leading decimal integer (leading blanks and a sign allowed, stops at
// the first other character, 0 without digits); true for any text that is
// not empty.
bool ParseInt(const std::string& text, int* value);
bool ParseLong(const std::string& text, long* value);
// The text without blanks at either end.
bool ParseText(const std::string& text, std::string* value);
// The position of the text's first character in letters (case-sensitive):
// "YES" and "Y" are the same answer. An empty text keeps the index (the
// default option) and returns true; a letter not offered returns false.
bool ParseOption(const std::string& text, const std::string& letters, int* index);
