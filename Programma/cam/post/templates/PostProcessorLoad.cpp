// Reading a post-processor file: keyword lines over the defaults.

#include "cam/post/templates/PostNumber.h"
#include "cam/post/templates/PostProcessor.h"

#include "core/FileException.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/TextFile.h"

#include <algorithm>
#include <strings.h>

namespace {

// How ParseLine stores a keyword's value. The kinds text, extension and endOfLine go through
// Keyword::text, list through Keyword::list and number through Keyword::number; the others write
// to fixed members or to the variables.
enum class Kind { text, extension, list, number, integer, units, endOfLine, format, rapidFeedRate };

// Post-processor files are a page of keyword lines: a larger file is no
// post-processor of ours and is refused unread.
constexpr uint64_t kMaxPostFileBytes = uint64_t(16) << 20;

constexpr int kNotAnExtension =
    64961; // "The FILE_EXTENSION '%s' in file '%s' is not a valid file extension ..."

// One keyword and the CPostProcessor member it fills. The pointer its kind uses must be set,
// because ParseLine follows it without a check; the other pointers stay null.
struct Keyword {
    const char* name;
    Kind kind;
    std::string CPostProcessor::*text = nullptr;
    std::vector<std::string> CPostProcessor::*list = nullptr;
    double CPostProcessor::*number = nullptr;
};

// MAX_SEGMENT_LINES has no member pointer: Kind::integer writes m_nMaxSegmentLines directly, so a
// second whole-number keyword would need its own handling in ParseLine.
const Keyword kKeywords[] = {
    {"DESCRIPTION", Kind::text, &CPostProcessor::m_strDescription},
    {"FILE_EXTENSION", Kind::extension, &CPostProcessor::m_strFileExtension},
    {"UNITS", Kind::units},
    {"LINE_NUM_START", Kind::number, nullptr, nullptr, &CPostProcessor::m_dLineNumStart},
    {"LINE_NUM_INCREMENT", Kind::number, nullptr, nullptr, &CPostProcessor::m_dLineNumIncrement},
    {"LINE_NUM_MAXIMUM", Kind::number, nullptr, nullptr, &CPostProcessor::m_dLineNumMaximum},
    {"RAPID_FEED_RATE", Kind::rapidFeedRate, nullptr, nullptr, &CPostProcessor::m_dRapidFeedRate},
    {"END_OF_LINE", Kind::endOfLine, &CPostProcessor::m_strEndOfLine},
    {"FORMAT", Kind::format},
    {"START", Kind::list, nullptr, &CPostProcessor::m_startLines},
    {"FEED_RATE_MOVE", Kind::text, &CPostProcessor::m_strFeedRateMove},
    {"FIRST_FEED_RATE_MOVE", Kind::text, &CPostProcessor::m_strFirstFeedRateMove},
    {"RAPID_RATE_MOVE", Kind::text, &CPostProcessor::m_strRapidRateMove},
    {"FIRST_RAPID_RATE_MOVE", Kind::text, &CPostProcessor::m_strFirstRapidRateMove},
    {"FIRST_PLUNGE_RATE_MOVE", Kind::text, &CPostProcessor::m_strFirstPlungeRateMove},
    {"PLUNGE_RATE_MOVE", Kind::text, &CPostProcessor::m_strPlungeRateMove},
    {"RETRACT_MOVE", Kind::text, &CPostProcessor::m_strRetractMove},
    {"CW_ARC_MOVE", Kind::text, &CPostProcessor::m_strCwArcMove},
    {"FIRST_CW_ARC_MOVE", Kind::text, &CPostProcessor::m_strFirstCwArcMove},
    {"CCW_ARC_MOVE", Kind::text, &CPostProcessor::m_strCcwArcMove},
    {"FIRST_CCW_ARC_MOVE", Kind::text, &CPostProcessor::m_strFirstCcwArcMove},
    {"FEED_RATE_CHANGE", Kind::text, &CPostProcessor::m_strFeedRateChange},
    {"TOOLCHANGE", Kind::list, nullptr, &CPostProcessor::m_toolChangeLines},
    {"END", Kind::list, nullptr, &CPostProcessor::m_endLines},
    {"MAX_SEGMENT_LINES", Kind::integer},
    {"MIN_ARC_LENGTH", Kind::number, nullptr, nullptr, &CPostProcessor::m_dMinArcLength},
    {"DRILLBANK_ON", Kind::list, nullptr, &CPostProcessor::m_drillBankOnLines},
    {"DRILLBANK_OFF", Kind::list, nullptr, &CPostProcessor::m_drillBankOffLines},
    {"DRILL_LIST", Kind::list, nullptr, &CPostProcessor::m_drillListLines},
    {"DRILLCHANGE", Kind::list, nullptr, &CPostProcessor::m_drillChangeLines},
    {"DRILLCHANGE_X", Kind::list, nullptr, &CPostProcessor::m_drillChangeXLines},
    {"DRILLCHANGE_Y", Kind::list, nullptr, &CPostProcessor::m_drillChangeYLines},
    {"ROTARY_A_INDEX", Kind::list, nullptr, &CPostProcessor::m_rotaryAIndexLines},
    {"CCOMP_LEFT", Kind::text, &CPostProcessor::m_strCCompLeft},
    {"CCOMP_RIGHT", Kind::text, &CPostProcessor::m_strCCompRight},
    {"CCOMP_OFF", Kind::text, &CPostProcessor::m_strCCompOff},
};

bool EqualsNoCase(std::string_view text, const char* word)
{
    const size_t length = std::char_traits<char>::length(word);
    // The sizes are compared first because a string_view need not end in a zero; it also keeps
    // "INCHES" from passing as "INCH".
    return text.size() == length && strncasecmp(text.data(), word, length) == 0;
}

// An extension alone, letters and digits: anything else ("tap/../x", an
// absolute path) would move the output file out of the folder it names.
bool IsPlainExtension(std::string_view text)
{
    // The ranges are spelled out so the locale has no say and accented letters are refused. A
    // leading point is refused too: "tap" passes, ".tap" does not.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The value of a line the keyword accepts: the keyword (any case), white
// space, "=", then the value without the blanks and double quotes around it.
// So no keyword takes the line of a longer one (END and END_OF_LINE).
bool KeywordValue(std::string_view line, const char* keyword, std::string& value)
{
    // The size test must come before strncasecmp, which would otherwise read past the end of a
    // line shorter than the keyword.
    const size_t length = std::char_traits<char>::length(keyword);
    if (line.size() < length || strncasecmp(line.data(), keyword, length) != 0)
        return false;
    // For END against "END_OF_LINE = x" the scan stops at '_', which is not '=', and the line is
    // left for the longer keyword.
    size_t i = length;
    while (i < line.size() && IsWhiteSpace(line[i]))
        ++i;
    if (i == line.size() || line[i] != '=')
        return false;
    std::string_view rest = line.substr(i + 1);
    const size_t first = rest.find_first_not_of(" \"");
    // Nothing but blanks and quotes after "=" is still a match, with an empty value: a text
    // keyword is then set to empty, and a list gains an empty line.
    if (first == std::string_view::npos) {
        value.clear();
        return true;
    }
    const size_t last = rest.find_last_not_of(" \"");
    // Only the outer blanks and quotes go: ' "G0 X[X]" ' gives G0 X[X], with the blank inside
    // kept.
    value.assign(rest.substr(first, last - first + 1));
    return true;
}

} // namespace

bool CPostProcessor::Load(const std::string& path)
{
    Reset();
    std::vector<std::string> lines;
    CFileException error;
    // On failure the object keeps the defaults of Reset, and the fallback templates are not filled
    // in.
    if (!ReadTextFileLines(path, lines, &error, kMaxPostFileBytes)) {
        ReportFileException(path, error);
        return false;
    }
    for (const std::string& line : lines)
        ParseLine(line);
    // Reset computed the factor for millimetre output; a UNITS line may have changed m_nUnits
    // since.
    UpdateUnitFactor();

    bool loaded = true;
    const std::pair<const char*, const std::string*> required[] = {
        {"DESCRIPTION", &m_strDescription},
        {"FILE_EXTENSION", &m_strFileExtension},
        {"FEED_RATE_MOVE", &m_strFeedRateMove},
    };
    // Stops at the first empty setting, so one load shows at most one of these messages, in the
    // order of the table.
    for (const auto& [keyword, value] : required) {
        // A refused extension was stored as empty, so it is told apart here from a missing one by
        // the text ParseLine kept.
        if (value == &m_strFileExtension && value->empty() && !m_strRefusedExtension.empty()) {
            AfxMessageBox(
                FormatC(LoadString(kNotAnExtension).c_str(), m_strRefusedExtension.c_str(), path.c_str()),
                MB_ICONERROR);
            loaded = false;
            break;
        }
        if (value->empty()) {
            AfxMessageBox(FormatC(LoadString(64353).c_str(), keyword, path.c_str()), MB_ICONERROR);
            loaded = false;
            break;
        }
    }
    // Done even when a required setting is missing, so the templates are as complete as the file
    // allows.
    FillMissingTemplates();
    // Only now, after the whole file is read, is LINE_NUM_START final; N starts from it.
    m_variables.SetNumber("N", m_dLineNumStart, false);
    // Reset already did this with the defaults; it is repeated once the unit factor and the
    // templates have their final values.
    SetMachineFrame();
    // Faults of the END_OF_LINE codes, once.
    ReportTemplateErrors();
    return loaded;
}

void CPostProcessor::FillMissingTemplates()
{
    // Each from a template already final at its step.
    const std::pair<std::string*, const std::string*> fallbacks[] = {
        {&m_strFirstFeedRateMove, &m_strFeedRateMove},
        {&m_strRapidRateMove, &m_strFeedRateMove},
        {&m_strFirstRapidRateMove, &m_strRapidRateMove},
        {&m_strFirstCwArcMove, &m_strCwArcMove},
        {&m_strFirstCcwArcMove, &m_strCcwArcMove},
        {&m_strPlungeRateMove, &m_strFeedRateMove},
        {&m_strFirstPlungeRateMove, &m_strFirstFeedRateMove},
        {&m_strRetractMove, &m_strFirstRapidRateMove},
    };
    // The order of the table matters: RAPID_RATE_MOVE must be filled before FIRST_RAPID_RATE_MOVE
    // copies it, and that one before RETRACT_MOVE does. A step moved ahead of its source would
    // copy an empty text.
    for (const auto& [target, source] : fallbacks) {
        if (target->empty())
            *target = *source;
    }
}

// Applies one line of the file. Blank lines, lines starting with ';' and lines no keyword accepts
// change nothing. When a keyword is repeated, the last text or number wins, while list keywords
// add one line each time, in file order.
void CPostProcessor::ParseLine(const std::string& text)
{
    std::string_view line(text);
    while (!line.empty() && IsWhiteSpace(line.front()))
        line.remove_prefix(1);
    if (line.empty() || line.front() == ';')
        return;
    std::string value;
    for (const Keyword& keyword : kKeywords) {
        if (!KeywordValue(line, keyword.name, value))
            continue;
        switch (keyword.kind) {
        case Kind::text:
            this->*keyword.text = value;
            break;
        case Kind::extension:
            // Not one: the default, and the load says what was refused.
            this->*keyword.text = IsPlainExtension(value) ? value : std::string();
            // Set on every FILE_EXTENSION line, so a later valid one clears an earlier refusal. An
            // empty value leaves this empty too, and Load then reports the extension as missing.
            m_strRefusedExtension = IsPlainExtension(value) ? std::string() : value;
            break;
        case Kind::list:
            (this->*keyword.list).push_back(value);
            break;
        case Kind::number:
            this->*keyword.number = ReadPostNumber(value);
            break;
        case Kind::integer:
            m_nMaxSegmentLines = ReadPostInteger(value);
            break;
        // Any other value leaves the units as they were: millimetres, unless an earlier UNITS line
        // said INCH.
        case Kind::units:
            if (EqualsNoCase(value, "MM"))
                m_nUnits = 0;
            else if (EqualsNoCase(value, "INCH"))
                m_nUnits = 1;
            break;
        case Kind::endOfLine:
            // Codes are turned into characters once, here, so "[13][10]" is kept as carriage
            // return and line feed. Faults found on the way wait for the report at the end of
            // Load.
            ReplaceCharCodes(value, false);
            this->*keyword.text = value;
            break;
        case Kind::format:
            m_variables.SetFormat(value);
            break;
        case Kind::rapidFeedRate:
            m_dRapidFeedRate = ReadPostNumber(value);
            // The variable FR gets the value as well, so templates can write it.
            m_variables.SetNumber("FR", m_dRapidFeedRate, false);
            break;
        }
        return;
    }
}
