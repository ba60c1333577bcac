/*
 * Converts typed text into values handed back through pointers, the bool telling whether the text
 * was accepted. ParseAngle builds on ParseNumber, which uses the caller's evaluator or falls back
 * to EvaluatePlainNumber; the others work on the text alone.
 */
#include "cad/TypedValues.h"

#include "core/NumberFormat.h"

#include <cstdlib>

bool EvaluatePlainNumber(const std::string& text, double* value)
{
    double v = 0;
    if (!ParseDoubleC(text, v))
        return false;
    *value = v;
    return true;
}

bool ParseNumber(const std::string& text, double* value, double factor, const NumberEvaluator& evaluate)
{
    if (text.empty())
        return false;
    // An empty evaluator is allowed and means that plain numbers only are accepted.
    const bool result = evaluate ? evaluate(text, value) : EvaluatePlainNumber(text, value);
    *value *= factor;
    return result;
}

bool ParseAngle(const std::string& text, double* radians, const NumberEvaluator& evaluate)
{
    // The factor of 1 matters on failure too: ParseNumber multiplies regardless, and 1 leaves
    // *radians as it was.
    if (!ParseNumber(text, radians, 1.0, evaluate))
        return false;
    *radians *= 0.017453292519943295;
    return true;
}

bool ParseInt(const std::string& text, int* value)
{
    if (text.empty())
        return false;
    *value = AtoiC(text);
    return true;
}

bool ParseLong(const std::string& text, long* value)
{
    if (text.empty())
        return false;
    // Decimal integers do not depend on the locale; out of range saturates.
    *value = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

bool ParseText(const std::string& text, std::string* value)
{
    if (text.empty())
        return false;
    const size_t first = text.find_first_not_of(" \t");
    // A text of blanks only is an answer, namely the empty string, unlike an empty text.
    if (first == std::string::npos) {
        value->clear();
        return true;
    }
    const size_t last = text.find_last_not_of(" \t");
    *value = text.substr(first, last - first + 1);
    return true;
}

bool ParseOption(const std::string& text, const std::string& letters, int* index)
{
    if (text.empty())
        return true;
    // With letters "YN", the text "No" gives index 1.
    const size_t at = letters.find(text[0]);
    if (at == std::string::npos)
        return false;
    *index = int(at);
    return true;
}
