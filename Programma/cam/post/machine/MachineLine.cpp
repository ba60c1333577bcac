#include "cam/post/machine/MachineLine.h"

#include <algorithm>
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
// dwells and path modes (P and Q only beside G4 or G64, the line number
// only first: the controller refuses them elsewhere).
bool IsHarmlessLetter(char letter)
{
    switch (letter) {
    case 'F':
    case 'S':
    case 'N':
    case 'O':
    case 'P':
    case 'Q':
        return true;
    default:
        return false;
    }
}

// Letters the controller takes only beside words the program does not
// follow (the repeats of L, compensation's D, the third axis K of other
// arcs and cycles): on any line it follows, it refuses them.
bool IsRefusedLetter(char letter)
{
    return letter == 'L' || letter == 'D' || letter == 'K';
}

// The group of a G word the program reads (ten times its code), in which a
// controller takes one word per line; the cancels other controllers know
// each in a group of their own.
int GGroup(int code10)
{
    switch (code10) {
    case 0:
    case 10:
    case 20:
    case 30:
    case 800:
        return 1;
    case 40:
    case 280:
    case 300:
    case 530:
    case 920:
        return 0;
    case 170:
        return 2;
    case 900:
    case 910:
        return 3;
    case 911:
        return 4;
    case 940:
        return 5;
    case 200:
    case 210:
        return 6;
    case 400:
        return 7;
    case 430:
    case 490:
        return 8;
    case 980:
    case 990:
        return 10;
    case 610:
    case 611:
    case 640:
        return 13;
    case 970:
        return 14;
    case 150:
        return 16;
    case 501:
        return 17;
    case 670:
        return 18;
    case 690:
        return 19;
    default:
        return code10 >= 540 && code10 <= 593 ? 12 : 20;
    }
}

// The group of an M word the program reads: stops and ends, the tool
// change, the spindle, coolant, overrides, outputs.
int MGroup(int code)
{
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 30:
    case 60:
        return 4;
    case 6:
        return 6;
    case 3:
    case 4:
    case 5:
    case 19:
        return 7;
    case 7:
    case 8:
    case 9:
        return 8;
    default:
        return code >= 62 && code <= 65 ? 5 : 9;
    }
}

// A controller takes no more M words on one line.
constexpr int kMostMWords = 4;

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

// The words of an arc's centre: I, J and R.
bool IsCentre(Word word)
{
    return word == Word::i || word == Word::j || word == Word::radius;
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

// An M word: stops, the tool change, and the optional stop, spindle,
// coolant, override, orientation and output words, which move nothing.
bool TakeMWord(int code, SMachineLine& out)
{
    switch (code) {
    case 0:
    case 60:
        out.stop = true;
        return true;
    case 6:
        out.toolChange = true;
        return true;
    case 1:
        out.optionalStop = true;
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

// A number as rs274 reads it: sign, digits and one point (or comma, which
// a digit must follow), blanks anywhere between. j moves past it. As long
// as the longest number a format writes: 309 whole digits, the point and
// 99 decimals.
bool ReadNumber(std::string_view text, size_t& j, double& value)
{
    char digits[420];
    size_t n = 0, k = j;
    bool any = false, point = false, comma = false, afterComma = false;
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
            afterComma = comma;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
            comma = c == ',';
        } else {
            break;
        }
        if (n == sizeof digits - 1)
            return false;
        digits[n++] = c == ',' ? '.' : c;
    }
    // A decimal comma with no digit after it ends no number: "60," may be
    // a list's separator.
    if (!any || (comma && !afterComma))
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

// A tool number a comment names: "T" (either case, not within a word; a
// T the post's format writes before its number too, "TT3"), blanks, then
// whole digits; -1 for none.
int32_t ToolInComment(std::string_view comment)
{
    auto digit = [&](size_t k) { return k < comment.size() && comment[k] >= '0' && comment[k] <= '9'; };
    for (size_t k = 0; k < comment.size(); ++k) {
        if (Upper(comment[k]) != 'T' || (k > 0 && (IsLetter(comment[k - 1]) || digit(k - 1))))
            continue;
        size_t d = k + 1;
        while (d < comment.size() && (Upper(comment[d]) == 'T' || IsBlank(comment[d])))
            ++d;
        int64_t number = 0;
        size_t end = d;
        while (digit(end) && number <= 1000000)
            number = number * 10 + (comment[end++] - '0');
        const bool fraction =
            end + 1 < comment.size() && (comment[end] == '.' || comment[end] == ',') && digit(end + 1);
        if (end > d && !digit(end) && !fraction)
            return int32_t(number);
    }
    return -1;
}

// Where each letter's first word stands on a line, and the groups of its G
// and M words: what a controller checks before it runs the line.
struct LineWords {
    uint32_t letters = 0;
    size_t at[26] = {}, end[26] = {};
    uint32_t gGroups = 0, mGroups = 0;
    int mWords = 0;
    bool any = false;
    // The motion word and the word of a reference move or origin, which
    // both take the line's axes.
    size_t motionAt = 0, motionEnd = 0, axesAt = 0, axesEnd = 0;
    bool dwellOrPath = false, pathMode = false;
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
        bool first = true, origin = false, tapeMark = false;
        size_t originAt = 0, originEnd = 0;
        m_words = LineWords();
        for (size_t i = 0; i < text.size();) {
            const char c = text[i];
            if (IsBlank(c)) {
                ++i;
                continue;
            }
            if (c == '(' || c == ';') {
                i = SkipComment(text, i, out);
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
                if (const Slot* slot = TakeSlot(); slot && !BareSlot(*slot, text, i, out))
                    return;
                ++i;
                continue;
            }
            // The tape's start and end mark: alone on its line.
            if (c == '%') {
                tapeMark = true;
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
                if (!Letter(letter, text, i, j + 1, out))
                    return;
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
            if (!Letter(letter, text, i, j, out) || !Grouped(letter, value, text, i, j, out))
                return;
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
            return;
        }
        if (tapeMark && m_words.any) {
            Fault(SMachineLine::rejected, text, text.find('%'), text.find('%') + 1, out);
            return;
        }
        out.tapeMark = tapeMark;
        CheckUses(text, out);
    }

    size_t m_faultAt = 0, m_faultEnd = 0;

private:
    const Slot* TakeSlot()
    {
        if (!m_slots || m_next >= m_slots->size())
            return nullptr;
        return &(*m_slots)[m_next++];
    }

    // Past the comment at i; slots inside it write nothing the machine
    // reads, but may name a tool. A comment in parentheses may name the tool
    // to load (the controller shows it); one after ';' is left unread.
    size_t SkipComment(std::string_view text, size_t i, SMachineLine& out)
    {
        const size_t end = text[i] == ';' ? text.size() : text.find(')', i);
        const size_t last = end == std::string_view::npos ? text.size() : end;
        bool slots = false;
        for (size_t k = i; k < last; ++k)
            if (text[k] == kSlot) {
                TakeSlot();
                slots = true;
            }
        if (text[i] == '(') {
            if (slots)
                out.commentVariable = true;
            else if (out.commentTool < 0)
                out.commentTool = ToolInComment(text.substr(i + 1, last - i - 1));
        }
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

    // A word of the letter at [from, to): each letter once, the line
    // number first, and no letter the controller refuses here.
    bool Letter(char letter, std::string_view text, size_t from, size_t to, SMachineLine& out)
    {
        const bool any = m_words.any;
        m_words.any = true;
        if (letter == 'G' || letter == 'M')
            return true;
        const uint32_t bit = 1u << (letter - 'A');
        if ((m_words.letters & bit) || (letter == 'N' && any) || IsRefusedLetter(letter)) {
            Fault(SMachineLine::rejected, text, from, to, out);
            return false;
        }
        m_words.letters |= bit;
        m_words.at[letter - 'A'] = from;
        m_words.end[letter - 'A'] = to;
        return true;
    }

    // A G or M word at [from, to): one of each group, no more M words than
    // a controller takes.
    bool Grouped(char letter, double value, std::string_view text, size_t from, size_t to, SMachineLine& out)
    {
        if (letter != 'G' && letter != 'M')
            return true;
        const int code10 = Code10(value);
        const uint32_t group = 1u << (letter == 'G' ? GGroup(code10) : MGroup(code10 / 10));
        uint32_t& seen = letter == 'G' ? m_words.gGroups : m_words.mGroups;
        if ((seen & group) || (letter == 'M' && ++m_words.mWords > kMostMWords)) {
            Fault(SMachineLine::rejected, text, from, to, out);
            return false;
        }
        seen |= group;
        if (letter == 'G') {
            if (code10 <= 30 || code10 == 800) {
                m_words.motionAt = from;
                m_words.motionEnd = to;
            } else if (code10 == 280 || code10 == 300 || code10 == 920) {
                m_words.axesAt = from;
                m_words.axesEnd = to;
            }
            m_words.dwellOrPath = m_words.dwellOrPath || code10 == 40 || code10 == 640;
            m_words.pathMode = m_words.pathMode || code10 == 640;
        } else if (code10 >= 620 && code10 <= 650) {
            // The outputs take their number from P.
            m_words.dwellOrPath = true;
        }
        return true;
    }

    // The words the controller takes only beside others: P with a dwell, a
    // path mode or an output, Q with a path mode, H with G43; a reference move or origin
    // and a motion both take the axes; G80 takes none.
    void CheckUses(std::string_view text, SMachineLine& out)
    {
        auto has = [&](char letter) { return (m_words.letters >> (letter - 'A') & 1) != 0; };
        auto refuse = [&](size_t from, size_t to) { Fault(SMachineLine::rejected, text, from, to, out); };
        auto refuseLetter = [&](char letter) { refuse(m_words.at[letter - 'A'], m_words.end[letter - 'A']); };
        if (has('P') && !m_words.dwellOrPath)
            refuseLetter('P');
        else if (has('Q') && !m_words.pathMode)
            refuseLetter('Q');
        else if (has('H') && out.length != SMachineLine::lengthOn)
            refuseLetter('H');
        else if (m_words.axesEnd && out.motion >= 0)
            refuse(m_words.motionAt, m_words.motionEnd);
        else if (out.motion == SMachineLine::kCancelMotion && (has('X') || has('Y') || has('Z')) &&
                 !m_words.axesEnd)
            refuse(m_words.motionAt, m_words.motionEnd);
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
        return IsHarmlessLetter(letter) || IsRefusedLetter(letter);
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
    bool BareSlot(const Slot& slot, std::string_view text, size_t at, SMachineLine& out)
    {
        if (IsPlace(slot.word) ||
            (slot.prefix && std::string_view("XYZ").find(slot.prefix) != std::string_view::npos))
            m_flags.placesFromVariables = true;
        if (slot.text) {
            // Any word at all may stand in a text.
            m_flags.readText = true;
            return true;
        }
        if (!slot.prefix || slot.prefix == kMixed) {
            m_flags.readText = true;
            return true;
        }
        if (!Letter(slot.prefix, text, at, at + 1, out))
            return false;
        const Word word = WordOfLetter(slot.prefix);
        if (slot.word != Word::none && word != Word::none &&
            (word == WordOfLetter(LetterOf(slot.word)) || IsCentre(word)))
            out.noted[SMachineLine::Index(word)] = slot.word;
        else if (!IsHarmlessLetter(slot.prefix))
            m_flags.readText = true;
        return true;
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
        } else if (IsCentre(place)) {
            // Under I, J or R the controller reads the number the variable
            // writes, whatever the variable means: the centre's own place
            // (IA, JA) is read as an offset from the start.
            if (slot.word != Word::none && slot.word != Word::tool)
                out.noted[SMachineLine::Index(place)] = slot.word;
            else
                m_flags.readText = true;
        } else if (place == Word::tool) {
            if (slot.word == Word::tool)
                out.noted[SMachineLine::Index(place)] = slot.word;
            else
                m_flags.readText = true;
        } else if (!IsHarmlessLetter(letter)) {
            m_flags.readText = true;
        }
    }

    const std::vector<Slot>* m_slots;
    size_t& m_next;
    TemplateFlags& m_flags;
    LineWords m_words;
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

namespace {

// The first word outside comments whose letter is the one given and whose
// number is accepted; the whole line for none.
template <class Accept> std::string_view FirstWord(std::string_view line, char letter, Accept accept)
{
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '(' || line[i] == ';') {
            const size_t end = line[i] == ';' ? line.size() : line.find(')', i);
            if (end == std::string_view::npos)
                break;
            i = end;
            continue;
        }
        if (Upper(line[i]) != letter)
            continue;
        size_t j = i + 1;
        while (j < line.size() && IsBlank(line[j]))
            ++j;
        double value = 0;
        if (ReadNumber(line, j, value) && accept(value))
            return line.substr(i, j - i);
    }
    return line;
}

} // namespace

std::string_view GWord(std::string_view line, int code10)
{
    return FirstWord(line, 'G', [code10](double value) { return Code10(value) == code10; });
}

std::string_view LetterWord(std::string_view line, char letter)
{
    return FirstWord(line, Upper(letter), [](double) { return true; });
}

int32_t CommentTool(std::string_view line)
{
    // As the lines are read: a comment in parentheses, none after ';'.
    for (size_t i = 0; i < line.size() && line[i] != ';'; ++i) {
        if (line[i] != '(')
            continue;
        const size_t end = std::min(line.find(')', i), line.size());
        if (const int32_t tool = ToolInComment(line.substr(i + 1, end - i - 1)); tool >= 0)
            return tool;
        i = end;
    }
    return -1;
}
