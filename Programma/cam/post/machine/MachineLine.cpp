#include "cam/post/machine/MachineLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

using Word = EMachineWord;

constexpr char kSlot = kTemplateSlot;

struct Slot {
    Word word = Word::none;
    bool text = false;
    // The letter the bracket's prefix writes, upper case: 0 for no prefix;
    // for a prefix that is more than one letter with blanks, kMixed.
    char prefix = 0;
};
constexpr char kMixed = '*';

char Upper(char c)
{
    return char(std::toupper(static_cast<unsigned char>(c)));
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Letters whose word changes nothing the program follows, whatever its
// plain number: feed, speed, line and program numbers, the parameters of
// dwells and path modes, the radius index of compensation (refused
// itself), the arc's third axis in the XY plane.
bool IsHarmlessLetter(char letter)
{
    switch (letter) {
    case 'F':
    case 'S':
    case 'N':
    case 'O':
    case 'P':
    case 'Q':
    case 'L':
    case 'D':
    case 'K':
        return true;
    default:
        return false;
    }
}

// The letter a machine word is written with.
char LetterOf(Word word)
{
    switch (word) {
    case Word::x:
        return 'X';
    case Word::y:
        return 'Y';
    case Word::z:
        return 'Z';
    case Word::i:
    case Word::ia:
        return 'I';
    case Word::j:
    case Word::ja:
        return 'J';
    case Word::radius:
        return 'R';
    case Word::tool:
        return 'T';
    case Word::length:
    case Word::none:
        break;
    }
    return 0;
}

bool IsPlace(Word word)
{
    return word == Word::x || word == Word::y || word == Word::z;
}

// The word a letter writes with a number after it: a place, a centre
// relative to the start, a radius, a tool or a tool's length.
Word WordOfLetter(char letter)
{
    switch (letter) {
    case 'X':
        return Word::x;
    case 'Y':
        return Word::y;
    case 'Z':
        return Word::z;
    case 'I':
        return Word::i;
    case 'J':
        return Word::j;
    case 'R':
        return Word::radius;
    case 'T':
        return Word::tool;
    case 'H':
        return Word::length;
    default:
        return Word::none;
    }
}

// A G word, ten times its code: what it does to the line, or false for a
// word the program does not follow. Followed: motions, reference moves,
// machine coordinates, distance, units, tool length, work offsets and the
// origin set where the machine stands. Known to change nothing followed:
// dwell, the XY plane, compensation off, path modes, feed per minute,
// spindle speed in turns, canned cycles' return level, relative arc
// centres, and the cancels of polar, mirror, macro and rotation modes.
bool TakeGWord(int code10, SMachineLine& out, bool& origin)
{
    switch (code10) {
    case 0:
    case 10:
    case 20:
    case 30:
        out.motion = int8_t(code10 / 10);
        return true;
    case 800:
        out.motion = SMachineLine::kCancelMotion;
        return true;
    case 280:
    case 300:
        out.reference = uint8_t(code10 / 10);
        return true;
    case 530:
        out.machineCoordinates = true;
        return true;
    case 900:
    case 910:
        out.distance = uint8_t(code10 / 10);
        return true;
    case 200:
    case 210:
        out.units = uint8_t(code10 / 10);
        return true;
    case 430:
        out.length = SMachineLine::lengthOn;
        return true;
    case 490:
        out.length = SMachineLine::lengthOff;
        return true;
    case 540:
    case 550:
    case 560:
    case 570:
    case 580:
    case 590:
    case 591:
    case 592:
    case 593:
        out.frame = uint16_t(code10);
        return true;
    case 920:
        origin = true;
        return true;
    case 40:
    case 150:
    case 170:
    case 400:
    case 501:
    case 610:
    case 611:
    case 640:
    case 670:
    case 690:
    case 911:
    case 940:
    case 970:
    case 980:
    case 990:
        return true;
    default:
        return false;
    }
}

// An M word: stops, the tool change, and the spindle, coolant, override,
// orientation and output words, which move nothing.
bool TakeMWord(int code, SMachineLine& out)
{
    switch (code) {
    case 0:
    case 1:
    case 60:
        out.stop = true;
        return true;
    case 6:
        out.toolChange = true;
        return true;
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 19:
    case 30:
    case 48:
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
    case 62:
    case 63:
    case 64:
    case 65:
        return true;
    default:
        return false;
    }
}

// A number T or H can give: whole, not below 0.
bool IsToolNumber(double value)
{
    return value == std::nearbyint(value) && value >= 0 && value <= 1e6;
}

// Ten times a G word's number, or -1 when that is not whole.
int Code10(double value)
{
    const double ten = value * 10;
    const double whole = std::nearbyint(ten);
    return whole >= 0 && whole < 100000 && std::fabs(ten - whole) < 1e-6 ? int(whole) : -1;
}

// A number as rs274 reads it: sign, digits and one point (or comma),
// blanks anywhere between. j moves past it. As long as the longest number a
// format writes: 309 whole digits, the point and 99 decimals.
bool ReadNumber(std::string_view text, size_t& j, double& value)
{
    char digits[420];
    size_t n = 0, k = j;
    bool any = false, point = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
        if (text[k] == '-')
            digits[n++] = '-';
        ++k;
    }
    for (; k < text.size(); ++k) {
        const char c = text[k];
        if (IsBlank(c))
            continue;
        if (c >= '0' && c <= '9') {
            any = true;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
        } else {
            break;
        }
        if (n == sizeof digits - 1)
            return false;
        digits[n++] = c == ',' ? '.' : c;
    }
    if (!any)
        return false;
    // Blanks after the number are the next word's.
    while (k > j && IsBlank(text[k - 1]))
        --k;
    value = 0;
    if (std::from_chars(digits, digits + n, value, std::chars_format::fixed).ec != std::errc())
        return false;
    j = k;
    return std::isfinite(value);
}

// Where a word that cannot be read ends: past a bracket's expression, else
// at the next blank.
size_t EndOfUnreadable(std::string_view text, size_t i)
{
    size_t k = i + 1;
    while (k < text.size() && IsBlank(text[k]))
        ++k;
    if (k < text.size() && text[k] == '[') {
        int depth = 0;
        for (; k < text.size(); ++k) {
            depth += text[k] == '[' ? 1 : text[k] == ']' ? -1 : 0;
            if (depth == 0)
                break;
        }
        ++k;
    }
    while (k < text.size() && !IsBlank(text[k]) && text[k] != '(' && text[k] != ';')
        ++k;
    return std::min(k, text.size());
}

// What the template's reading found beyond its lines.
struct TemplateFlags {
    bool readText = false;
    bool placesFromVariables = false;
};

// Reads one machine line's words; slots (null for written text) gives the
// variables of the template's slots, taken from next on. The first fault's
// word is kept as its place in the text.
class CWordReader
{
public:
    CWordReader(const std::vector<Slot>* slots, size_t& next, TemplateFlags& flags)
        : m_slots(slots), m_next(next), m_flags(flags)
    {
    }

    void Read(std::string_view text, SMachineLine& out)
    {
        bool first = true, origin = false;
        size_t originAt = 0, originEnd = 0;
        for (size_t i = 0; i < text.size();) {
            const char c = text[i];
            if (IsBlank(c)) {
                ++i;
                continue;
            }
            if (c == '(' || c == ';') {
                i = SkipComment(text, i);
                continue;
            }
            if (c == '/' && first) {
                out.blockDelete = true;
                first = false;
                ++i;
                continue;
            }
            first = false;
            if (c == kSlot) {
                if (const Slot* slot = TakeSlot())
                    BareSlot(*slot, out);
                ++i;
                continue;
            }
            // The tape's start and end mark.
            if (c == '%') {
                ++i;
                continue;
            }
            if (!IsLetter(c)) {
                Fault(SMachineLine::unreadable, text, i, i + 1, out);
                return;
            }
            const char letter = Upper(c);
            size_t j = i + 1;
            while (j < text.size() && IsBlank(text[j]))
                ++j;
            if (j < text.size() && text[j] == kSlot) {
                if (const Slot* slot = TakeSlot())
                    SlotWord(letter, *slot, out);
                i = j + 1;
                continue;
            }
            double value = 0;
            if (!ReadNumber(text, j, value) || ((letter == 'T' || letter == 'H') && !IsToolNumber(value))) {
                Fault(SMachineLine::unreadable, text, i, EndOfUnreadable(text, i), out);
                return;
            }
            const bool wasOrigin = origin;
            if (!LiteralWord(letter, value, out, origin)) {
                Fault(SMachineLine::notFollowed, text, i, j, out);
                return;
            }
            if (origin && !wasOrigin) {
                originAt = i;
                originEnd = j;
            }
            i = j;
        }
        if (origin && !TakeOrigin(out)) {
            out.fault = SMachineLine::notFollowed;
            m_faultAt = originAt;
            m_faultEnd = originEnd;
        }
    }

    size_t m_faultAt = 0, m_faultEnd = 0;

private:
    const Slot* TakeSlot()
    {
        if (!m_slots || m_next >= m_slots->size())
            return nullptr;
        return &(*m_slots)[m_next++];
    }

    // Past the comment at i; slots inside it write nothing the machine reads.
    size_t SkipComment(std::string_view text, size_t i)
    {
        const size_t end = text[i] == ';' ? text.size() : text.find(')', i);
        const size_t last = end == std::string_view::npos ? text.size() : end;
        for (size_t k = i; k < last; ++k)
            if (text[k] == kSlot)
                TakeSlot();
        return last + 1;
    }

    // Keeps the first fault and its word; the line's other slots are taken,
    // so that the template's next lines read theirs.
    void Fault(SMachineLine::Fault fault, std::string_view text, size_t from, size_t to, SMachineLine& out)
    {
        out.fault = fault;
        m_faultAt = from;
        m_faultEnd = to;
        for (size_t k = to; k < text.size(); ++k)
            if (text[k] == kSlot)
                TakeSlot();
    }

    static bool LiteralWord(char letter, double value, SMachineLine& out, bool& origin)
    {
        if (letter == 'G') {
            const int code = Code10(value);
            return code >= 0 && TakeGWord(code, out, origin);
        }
        if (letter == 'M') {
            const int code = Code10(value);
            return code >= 0 && code % 10 == 0 && TakeMWord(code / 10, out);
        }
        if (const Word word = WordOfLetter(letter); word != Word::none) {
            const int k = SMachineLine::Index(word);
            out.literal[k] = value;
            out.literals |= uint16_t(1u << k);
            return true;
        }
        return IsHarmlessLetter(letter);
    }

    // G92 sets the origin where the machine stands: followed only with
    // plain zeros for the places, which the machine then stands at.
    static bool TakeOrigin(SMachineLine& out)
    {
        bool zeros = (out.literals & SMachineLine::kPlaces) != 0;
        for (int k = 0; k < SMachineLine::kWords; ++k)
            if ((out.literals >> k & 1) && (k >= 3 || out.literal[k] != 0))
                zeros = false;
        for (const Word noted : out.noted)
            zeros = zeros && noted == Word::none;
        out.origin = zeros;
        return zeros;
    }

    // A variable's bracket with no letter before it: its prefix writes the
    // letter. Without one it writes a bare number, which the machine reads
    // with the number before it ("G1 7.000" is G17) or stops at: only the
    // written text tells which.
    void BareSlot(const Slot& slot, SMachineLine& out)
    {
        if (IsPlace(slot.word) ||
            (slot.prefix && std::string_view("XYZ").find(slot.prefix) != std::string_view::npos))
            m_flags.placesFromVariables = true;
        if (slot.text) {
            // Any word at all may stand in a text.
            m_flags.readText = true;
            return;
        }
        const char own = LetterOf(slot.word);
        if (slot.prefix) {
            if (own && slot.prefix == own)
                out.noted[SMachineLine::Index(slot.word)] = slot.word;
            else if (slot.prefix == kMixed || !IsHarmlessLetter(slot.prefix))
                m_flags.readText = true;
            return;
        }
        m_flags.readText = true;
    }

    // A variable's number after the letter.
    void SlotWord(char letter, const Slot& slot, SMachineLine& out)
    {
        const Word place = WordOfLetter(letter);
        if (IsPlace(place) || IsPlace(slot.word))
            m_flags.placesFromVariables = true;
        if (slot.text || slot.prefix) {
            // The text, or the prefix's letters, stand between the letter and a number.
            m_flags.readText = true;
            return;
        }
        if (IsPlace(place)) {
            if (IsPlace(slot.word))
                out.noted[SMachineLine::Index(place)] = slot.word;
            else
                m_flags.readText = true;
        } else if (letter == 'H') {
            // The length of the tool the variable numbers.
            if (slot.word == Word::tool)
                out.noted[SMachineLine::Index(Word::length)] = Word::tool;
            else
                m_flags.readText = true;
        } else if (place != Word::none) {
            // A centre word takes its variable's meaning (absolute or
            // relative); anything else there is read from the text.
            if (LetterOf(slot.word) == letter)
                out.noted[SMachineLine::Index(slot.word)] = slot.word;
            else
                m_flags.readText = true;
        } else if (!IsHarmlessLetter(letter)) {
            m_flags.readText = true;
        }
    }

    const std::vector<Slot>* m_slots;
    size_t& m_next;
    TemplateFlags& m_flags;
};

// Each line of text, split at CR and LF, read with the slots in order.
void ReadLines(std::string_view text, const std::vector<Slot>* slots, std::vector<SMachineLine>& out,
               TemplateFlags& flags)
{
    size_t next = 0;
    CWordReader reader(slots, next, flags);
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n')
            continue;
        if (i > start) {
            SMachineLine& line = out.emplace_back();
            reader.Read(text.substr(start, i - start), line);
            line.given = line.literals;
            for (int k = 0; k < SMachineLine::kWords; ++k)
                if (line.noted[k] != EMachineWord::none)
                    line.given |= uint16_t(1u << k);
        }
        start = i + 1;
    }
}

// The prefix's letter, kMixed for any other text than one letter with blanks.
char PrefixLetter(std::string_view prefix)
{
    char letter = 0;
    for (char c : prefix) {
        if (IsBlank(c))
            continue;
        if (letter || !IsLetter(c))
            return kMixed;
        letter = Upper(c);
    }
    return letter;
}

} // namespace

STemplateLines ReadTemplateLines(std::string_view text, const std::vector<STemplateSlot>& slots)
{
    std::vector<Slot> read;
    read.reserve(slots.size());
    for (const STemplateSlot& slot : slots)
        read.push_back({slot.word, slot.text, PrefixLetter(slot.prefix)});
    STemplateLines out;
    TemplateFlags flags;
    ReadLines(text, &read, out.lines, flags);
    out.readWrittenText = flags.readText;
    out.placesFromVariables = flags.placesFromVariables;
    return out;
}

void ReadWrittenLines(std::string_view text, std::vector<SMachineLine>& out)
{
    out.clear();
    TemplateFlags unused;
    ReadLines(text, nullptr, out, unused);
}

std::string_view FaultWord(std::string_view line)
{
    size_t next = 0;
    TemplateFlags unused;
    CWordReader reader(nullptr, next, unused);
    SMachineLine words;
    reader.Read(line, words);
    if (words.fault == SMachineLine::noFault || reader.m_faultEnd <= reader.m_faultAt)
        return line;
    return line.substr(reader.m_faultAt, reader.m_faultEnd - reader.m_faultAt);
}

std::string_view GWord(std::string_view line, int code10)
{
    // Each word of the line read alone, until the G word of the code.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '(' || line[i] == ';') {
            const size_t end = line[i] == ';' ? line.size() : line.find(')', i);
            if (end == std::string_view::npos)
                break;
            i = end;
            continue;
        }
        if (Upper(line[i]) != 'G')
            continue;
        size_t j = i + 1;
        while (j < line.size() && IsBlank(line[j]))
            ++j;
        double value = 0;
        if (ReadNumber(line, j, value) && Code10(value) == code10)
            return line.substr(i, j - i);
    }
    return line;
}
