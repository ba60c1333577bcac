#include "cam/post/MachineLine.h"

#include "cam/post/PostBracketWalk.h"
#include "cam/post/PostNumber.h"
#include "cam/post/PostVariableMap.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

using Word = EMachineWord;

// Stands for a variable's bracket in a template's text.
constexpr char kSlot = '\x01';

struct Slot {
    Word word = Word::none;
    bool text = false;
    // The last letter of the prefix the bracket writes, upper case; 0 for none.
    char prefix = 0;
};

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
// relative to the start, or a radius.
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
    default:
        return Word::none;
    }
}

// Reads one machine line's words; slots (null for written text) gives the
// variables of the template's slots, taken from next on.
class CWordReader
{
public:
    CWordReader(const std::vector<Slot>* slots, size_t& next, bool& readText)
        : m_slots(slots), m_next(next), m_readText(readText)
    {
    }

    void Read(std::string_view text, SMachineLine& out)
    {
        for (size_t i = 0; i < text.size();) {
            const char c = text[i];
            if (c == '(' || c == ';') {
                // Slots inside comments write nothing the machine reads.
                const size_t end = c == ';' ? text.size() : text.find(')', i);
                const size_t last = end == std::string_view::npos ? text.size() : end;
                for (size_t k = i; k < last; ++k)
                    if (text[k] == kSlot)
                        TakeSlot();
                i = last + 1;
                continue;
            }
            if (c == kSlot) {
                if (const Slot* slot = TakeSlot())
                    SlotWord(0, *slot, out);
                ++i;
                continue;
            }
            if (!IsLetter(c)) {
                ++i;
                continue;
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
            i = ReadNumber(text, j, value) ? j : i + 1;
            if (i == j)
                LiteralWord(letter, value, out);
        }
    }

private:
    const Slot* TakeSlot()
    {
        if (!m_slots || m_next >= m_slots->size())
            return nullptr;
        return &(*m_slots)[m_next++];
    }

    // A number as rs274 reads it: sign, digits and one point (or comma),
    // blanks anywhere between. j moves past it.
    static bool ReadNumber(std::string_view text, size_t& j, double& value)
    {
        char digits[64];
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

    static void LiteralWord(char letter, double value, SMachineLine& out)
    {
        const int whole = std::nearbyint(value) == value && std::fabs(value) < 1000 ? int(value) : -1;
        if (letter == 'G') {
            if (whole >= 0 && whole <= 3)
                out.motion = int8_t(whole);
            else if (whole == 80)
                out.motion = SMachineLine::kCancelMotion;
            else if (whole == 28 || whole == 30)
                out.reference = uint8_t(whole);
            else if (whole == 53)
                out.machineCoordinates = true;
            else if (whole == 90 || whole == 91)
                out.distance = uint8_t(whole);
        } else if (letter == 'M') {
            out.toolChange = out.toolChange || whole == 6;
        } else if (const Word word = WordOfLetter(letter); word != Word::none) {
            const int k = SMachineLine::Index(word);
            out.literal[k] = value;
            out.literals |= uint8_t(1u << k);
        }
    }

    // A variable's number after the letter (0: none before it).
    void SlotWord(char letter, const Slot& slot, SMachineLine& out)
    {
        if (slot.text) {
            // Any word at all may stand in a text.
            m_readText = true;
            return;
        }
        const char own = LetterOf(slot.word);
        if (!letter) {
            // Written with its prefix: read as its own word while the prefix
            // names no other.
            if (own && (!slot.prefix || slot.prefix == own))
                out.noted[SMachineLine::Index(slot.word)] = slot.word;
            else if (own || (slot.prefix &&
                             std::string_view("XYZIJRGM").find(slot.prefix) != std::string_view::npos))
                m_readText = true;
            return;
        }
        const Word place = WordOfLetter(letter);
        if (IsPlace(place)) {
            if (IsPlace(slot.word) && !slot.prefix)
                out.noted[SMachineLine::Index(place)] = slot.word;
            else
                m_readText = true;
        } else if (letter == 'I' || letter == 'J' || letter == 'R' || letter == 'G' || letter == 'M') {
            // A centre word takes its variable's meaning (absolute or
            // relative); anything else there is read from the text.
            if (own == letter && !slot.prefix)
                out.noted[SMachineLine::Index(slot.word)] = slot.word;
            else
                m_readText = true;
        }
    }

    const std::vector<Slot>* m_slots;
    size_t& m_next;
    bool& m_readText;
};

// Each line of text, split at CR and LF, read with the slots in order.
void ReadLines(std::string_view text, const std::vector<Slot>* slots, std::vector<SMachineLine>& out,
               bool& readText)
{
    size_t next = 0;
    CWordReader reader(slots, next, readText);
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
                    line.given |= uint8_t(1u << k);
        }
        start = i + 1;
    }
}

} // namespace

STemplateLines ReadTemplateLines(std::string_view line, CPostVariableMap& variables)
{
    // The template's own text as the expansion leaves it, with a slot for
    // each variable: codes become their characters, brackets naming no
    // variable stay as they are.
    std::string text;
    std::vector<Slot> slots;
    int brackets = 0;
    for (size_t i = 0; i < line.size();) {
        const size_t close = line[i] == '[' ? line.find(']', i + 1) : std::string_view::npos;
        if (close == std::string_view::npos || ++brackets > kPostMaxBrackets) {
            text += line[i] == kSlot ? '?' : line[i];
            ++i;
            continue;
        }
        const std::string_view bracket = line.substr(i, close - i + 1);
        i = close + 1;
        if (const int code = PostCharCode(bracket.substr(1, bracket.size() - 2))) {
            text += code == kSlot ? '?' : char(code);
            continue;
        }
        std::string name;
        const CPostVariable* variable =
            GetFormatField(bracket, 0, name) && !name.empty() ? variables.Get(name, false) : nullptr;
        if (!variable) {
            text += bracket;
            continue;
        }
        std::string prefix = variable->m_strPrefix;
        GetFormatField(bracket, 2, prefix);
        Slot slot{variable->m_eWord, variable->m_bText != 0, 0};
        for (char c : prefix)
            if (IsLetter(c))
                slot.prefix = Upper(c);
        slots.push_back(slot);
        text += kSlot;
    }
    STemplateLines out;
    ReadLines(text, &slots, out.lines, out.readWrittenText);
    for (const SMachineLine& l : out.lines)
        out.toolChange = out.toolChange || l.toolChange;
    return out;
}

void ReadWrittenLines(std::string_view text, std::vector<SMachineLine>& out)
{
    out.clear();
    bool unused = false;
    ReadLines(text, nullptr, out, unused);
}
