/*
 * Turns the stored value of a block attribute into the text to show, and makes the element that
 * carries such a text. BlockAttributeDisplayText picks tag or value and sends dates through
 * FormatAttributeDate. MakeBlockAttributeText hands the work to the maker set by
 * SetBlockTextMaker, or falls back to a copy of the attribute.
 */
#include "drawing/element/BlockAttributeText.h"

#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"

#include <atomic>
#include <cstdio>

namespace {

constexpr int kFirstMonthNameId = 64901;

std::atomic<BlockTextMaker> g_textMaker{nullptr};

} // namespace

std::string FormatAttributeDate(const std::string& usDate, const std::string& format)
{
    int month = 0, day = 0, year = 0;
    char tail = 0;
    // The %c after the year catches trailing text: "3/14/2024x" converts four fields instead of
    // three and comes back unchanged.
    if (std::sscanf(usDate.c_str(), "%d/%d/%d%c", &month, &day, &year, &tail) != 3 || month < 1 ||
        month > 12 || day < 1 || day > 31 || year < 0 || year > 9999)
        return usDate;
    const std::string& pattern = format.empty() ? std::string("%B %d, %Y ") : format;
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A percent sign at the very end has no letter after it and is copied as it stands.
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        char buffer[8];
        switch (pattern[++i]) {
        case 'B':
            // The month names have consecutive ids, so March is 64901 + 3 - 1 = 64903.
            out += LoadString(kFirstMonthNameId + month - 1);
            break;
        case 'd':
            std::snprintf(buffer, sizeof buffer, "%02d", day);
            out += buffer;
            break;
        case 'Y':
            std::snprintf(buffer, sizeof buffer, "%d", year);
            out += buffer;
            break;
        default:
            // An unknown code keeps its percent sign, so "%H" comes out as "%H".
            out += '%';
            out += pattern[i];
            break;
        }
    }
    return out;
}

std::string BlockAttributeDisplayText(const CAttributeData& attribute)
{
    if (!attribute.confirmed)
        return attribute.tag;
    std::string text = attribute.value;
    if (attribute.valueType == 2) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
    } else if (attribute.valueType == 3) {
        text = FormatAttributeDate(text, g_strDateFormat);
    }
    return text;
}

void SetBlockTextMaker(BlockTextMaker maker)
{
    g_textMaker = maker;
}

void MakeBlockAttributeText(CElement& out, const CElement& attribute, const std::string& text)
{
    // Loaded once, so the pointer tested is the pointer called even if another thread sets a new
    // maker in between.
    if (BlockTextMaker maker = g_textMaker.load()) {
        maker(out, attribute, text);
        return;
    }
    out.Copy(attribute);
    if (CAttributeData* data = out.GetAttributeData()) {
        data->value = text;
        // Confirmed with type 0 makes BlockAttributeDisplayText return the text as it is, without
        // the tag, number or date handling.
        data->confirmed = 1;
        data->valueType = 0;
    }
}
