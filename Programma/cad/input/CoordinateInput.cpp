/*
 * Reads typed points, lengths and angles into drawing units and degrees. ParseCoordinate strips
 * leading blanks, notes a leading "@", and picks the direct distance, "x,y" or polar form by the
 * separators it finds. Its numbers go through ParseLength and ParseAngleDMS, which split off unit
 * signs and pass the bare expressions to Evaluate. HasPointForm looks at the form alone and
 * evaluates nothing.
 */
#include "cad/input/CoordinateInput.h"

#include <cmath>

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

std::string WithoutLeadingBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string WithoutTrailingQuotes(std::string text)
{
    while (!text.empty() && text.back() == '"')
        text.pop_back();
    return text;
}

// Without an evaluator in the context, the text is read by EvaluatePlainNumber.
bool Evaluate(const NumberEvaluator& evaluate, const std::string& text, double* value)
{
    return evaluate ? evaluate(text, value) : EvaluatePlainNumber(text, value);
}

} // namespace

bool ParseLength(const std::string& text, double* value, const CCoordinateContext& context)
{
    const double unit = context.unitFactor;
    double result = 0.0;
    bool ok = true;
    if (const size_t apostrophe = text.find('\''); apostrophe != std::string::npos) {
        const std::string feetText = text.substr(0, apostrophe);
        const std::string inchText = WithoutTrailingQuotes(text.substr(apostrophe + 1));
        double feet = 0.0, inches = 0.0;
        // An empty part counts as 0, so 3' needs no inches and '6 no feet.
        if (!feetText.empty())
            ok = Evaluate(context.evaluate, feetText, &feet);
        if (ok && !inchText.empty())
            ok = Evaluate(context.evaluate, inchText, &inches);
        // Through millimetres to drawing units: 1'6" is 304.8 + 152.4 = 457.2 mm, which is 18
        // units in an inch drawing (unit 25.4) and 457.2 in a millimetre one.
        result = (feet * 304.8 + inches * 25.4) / unit;
    } else if (text.find('"') != std::string::npos) {
        const std::string inchText = WithoutTrailingQuotes(text);
        double inches = 0.0;
        if (!inchText.empty())
            ok = Evaluate(context.evaluate, inchText, &inches);
        result = inches * 25.4 / unit;
    } else {
        // No unit sign means the number is already in drawing units and is not converted.
        ok = Evaluate(context.evaluate, text, &result);
    }
    if (ok)
        *value = result;
    return ok;
}

bool ParseAngleDMS(const std::string& text, double* degrees, const NumberEvaluator& evaluate)
{
    double d = 0.0, m = 0.0, s = 0.0;
    bool ok = true;
    std::string rest = text;
    const bool hasD = text.find('D') != std::string::npos;
    const bool hasMinutes = text.find('\'') != std::string::npos;
    const bool hasSeconds = text.find('"') != std::string::npos;
    // Each part up to its sign, evaluated when there is one and all before it succeeded.
    auto part = [&](char sign, double* value) {
        const size_t at = rest.find(sign);
        if (at == std::string::npos)
            return;
        const std::string before = rest.substr(0, at);
        // Cutting the text after each sign makes the order degrees, minutes, seconds matter.
        // 10D30'36" is read as 10, 30 and 36, giving 10 + 0.5 + 0.01 = 10.51.
        rest = rest.substr(at + 1);
        if (ok && !before.empty())
            ok = Evaluate(evaluate, before, value);
    };
    if (hasD)
        part('D', &d);
    if (hasMinutes)
        part('\'', &m);
    if (hasSeconds)
        part('"', &s);
    if (!hasD && !hasMinutes && !hasSeconds && !text.empty())
        ok = Evaluate(evaluate, text, &d);
    *degrees = ok ? d + m * (1.0 / 60.0) + s * (1.0 / 3600.0) : 0.0;
    return ok;
}

bool HasPointForm(const std::string& typed)
{
    const std::string text = WithoutLeadingBlanks(typed);
    if (text.empty())
        return false;
    const char first = text[0];
    // A lone "@" has nothing to add to the last point, so it is not a point here or in
    // ParseCoordinate.
    if (first == '@')
        return !WithoutLeadingBlanks(text.substr(1)).empty();
    if (!((first >= '0' && first <= '9') || first == '-' || first == '+' || first == ','))
        return false;
    // Reached only after the first character passed, so a word that merely contains a comma is not
    // taken for a point.
    return text.find_first_of(",<>") != std::string::npos;
}

bool ParseCoordinate(const std::string& typed, double* x, double* y, const CCoordinateContext& context)
{
    std::string text = WithoutLeadingBlanks(typed);
    if (text.empty())
        return false;
    const char first = text[0];
    if (!((first >= '0' && first <= '9') || first == '-' || first == '+' || first == ',' || first == '@'))
        return false;
    const bool relative = first == '@';
    if (relative) {
        text = WithoutLeadingBlanks(text.substr(1));
        if (text.empty())
            return false;
    }

    const size_t comma = text.find(',');
    const size_t polar = text.find_first_of("<>");
    if (comma == std::string::npos && polar == std::string::npos) {
        double d = 0.0;
        if (ParseLength(text, &d, context)) {
            // *x, *y still hold the reference point and give only the direction: from (0, 0)
            // towards (3, 4), a distance of 10 ends at (6, 8). When both points coincide, atan2(0,
            // 0) is 0 and the distance runs along +X.
            const double angle = std::atan2(*y - context.lastY, *x - context.lastX);
            *x = context.lastX + d * std::cos(angle);
            *y = context.lastY + d * std::sin(angle);
        }
        return true;
    }

    double dx = 0.0, dy = 0.0;
    bool hasX = false, hasY = false;
    // A comma wins over "<" or ">". The two parts are evaluated apart, so one can fail while the
    // other still counts.
    if (comma != std::string::npos) {
        hasX = ParseLength(text.substr(0, comma), &dx, context);
        hasY = ParseLength(WithoutLeadingBlanks(text.substr(comma + 1)), &dy, context);
    } else {
        double d = 0.0, a = 0.0;
        // Distance and angle must both evaluate, since neither axis can be had from one alone.
        // "@10<90" from (5, 5) gives (5, 15).
        if (ParseLength(text.substr(0, polar), &d, context) &&
            ParseAngleDMS(WithoutLeadingBlanks(text.substr(polar + 1)), &a, context.evaluate)) {
            dx = d * std::cos(a * kDegreesToRadians);
            dy = d * std::sin(a * kDegreesToRadians);
            hasX = hasY = true;
        }
    }
    if (relative) {
        *x = context.lastX + (hasX ? dx : 0.0);
        *y = context.lastY + (hasY ? dy : 0.0);
    } else {
        // An axis without a value keeps what the caller put in *x or *y, so these must be set
        // before the call.
        if (hasX)
            *x = dx;
        if (hasY)
            *y = dy;
    }
    return true;
}
