// The CAM view's prompt variants and the readers of typed answers: lengths
// and angles through the view's expression evaluator, whole numbers, words
// and option letters. Every reader returns false for an empty or invalid
// text and then leaves its value alone.
#include "cad/TypedValues.h"
#include "cad/calc/VCalcParser.h"
#include "cam/gui/window/ViewCam.h"
#include "cam/gui/window/ViewCam_EditPanel.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"

#include <cmath>
#include <memory>

bool CViewCam::SetPromptFormatted(int step, int formatId, double value, bool noPoint)
{
    return SetPromptText(step, FormatC(LoadString(formatId).c_str(), value), noPoint);
}

bool CViewCam::SetPromptTwoPoint(int step, int formatId, const std::string& argument)
{
    return SetPromptText(step, FormatC(LoadString(formatId).c_str(), argument.c_str()), false);
}

bool CViewCam::EvaluateTyped(const std::string& text, double* value)
{
    if (!m_cmd.calculator)
        m_cmd.calculator = std::make_unique<CVCalcParser>();
    return m_cmd.calculator->EvaluateOrReport(text, value);
}

bool CViewCam::ParseLength(const std::string& text, double* value, double factor)
{
    double read = *value;
    if (!::ParseNumber(text, &read, factor,
                       [this](const std::string& t, double* v) { return EvaluateTyped(t, v); }) ||
        !std::isfinite(read))
        return false;
    *value = read;
    return true;
}

bool CViewCam::ParseAngle(const std::string& text, double* radians)
{
    double read = *radians;
    if (!::ParseAngle(text, &read, [this](const std::string& t, double* v) { return EvaluateTyped(t, v); }) ||
        !std::isfinite(read))
        return false;
    *radians = read;
    return true;
}

bool CViewCam::ParseInt(const std::string& text, int* value)
{
    return ::ParseInt(text, value);
}

bool CViewCam::ParseLong(const std::string& text, long* value)
{
    return ::ParseLong(text, value);
}

bool CViewCam::ParseWord(const std::string& text, std::string* value)
{
    return ::ParseText(text, value);
}

bool CViewCam::ParseOptionLetter(const std::string& text, const std::string& letters, int* index)
{
    return !text.empty() && ::ParseOption(text, letters, index);
}
