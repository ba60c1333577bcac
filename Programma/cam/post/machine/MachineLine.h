#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The words of a line that place the machine: X, Y, Z, the arc centre
// relative to the start (I, J), the arc radius; and those that name a tool:
// the one T selects, the one whose length H applies. IA and JA are the
// numbers of the variables that hold the centre's own place: under the
// letters I and J a controller still reads them as offsets from the start.
enum class EMachineWord : uint8_t { none, x, y, z, i, j, ia, ja, radius, tool, length };

// What one line of machining code tells a G-code controller, from its
// words: a letter and a number each, blanks allowed between and inside (as
// rs274 reads them, so that digits after a number's blanks continue it), a
// decimal comma taken for a point, comments in parentheses or after ';'
// read only for a tool they name. The words that move the machine, name its
// tool or change how it reads the numbers are kept; words known to do
// neither pass; any other word, any number that is not a plain one, and
// words the controller refuses together are the line's fault.
struct SMachineLine {
    // The motion word: 0 to 3 for G0 to G3, kCancelMotion for G80, -1 none.
    static constexpr int8_t kCancelMotion = 80;
    int8_t motion = -1;
    // 28 or 30: a move to a reference place the machine's settings keep.
    uint8_t reference = 0;
    // G53: the line's numbers are machine coordinates.
    bool machineCoordinates = false;
    // 90 absolute, 91 incremental, 0 not given.
    uint8_t distance = 0;
    // M6: the tool selected goes into the holder.
    bool toolChange = false;
    // M0, M60: the machine waits for the operator, who may change the tool
    // by hand. M1 is none: with its switch off the machine runs on.
    bool stop = false;
    bool optionalStop = false;
    // A comment names a tool by its number ("T3", "T 3"): -1 for none; or
    // a variable writes into a comment, so that only the written text tells.
    int32_t commentTool = -1;
    bool commentVariable = false;
    // 20 inches, 21 millimetres, 0 not given.
    uint8_t units = 0;
    // G54 to G59.3 as 540 to 593 (ten times the code); 0 none.
    uint16_t frame = 0;
    // G92 with every number 0: the origin is where the machine stands.
    bool origin = false;
    // G43: heights measured with the tool length H names (the held tool's
    // without H); G49: with none.
    enum Length : uint8_t { lengthKept, lengthOn, lengthOff } length = lengthKept;
    // Begins with '/': the machine runs it or skips it by a switch of its own.
    bool blockDelete = false;
    // "%" alone: the tape's mark, which a controller takes only as the
    // program's first line or its end.
    bool tapeMark = false;
    // The first word the program cannot follow: one whose number is no
    // plain number, or text that is no word (unreadable); or one that moves
    // the machine, or changes where or how it reads the numbers, in a way
    // the program does not follow (notFollowed); or one the controller
    // refuses beside the line's other words (rejected): a letter given twice,
    // two words of one group, a word no other word of the line uses.
    enum Fault : uint8_t { noFault, unreadable, notFollowed, rejected } fault = noFault;

    // The numbers the line gives, by EMachineWord (X, Y, Z, I, J, IA, JA,
    // R, T, H): literal ones, and the words whose number a variable writes,
    // with the word of that variable ("Y[X]" takes X's number for Y).
    static constexpr int kWords = 10;
    double literal[kWords] = {};
    uint16_t literals = 0;
    EMachineWord noted[kWords] = {};
    // Bit per word the line gives, either way.
    uint16_t given = 0;

    static int Index(EMachineWord word) { return int(word) - int(EMachineWord::x); }
    static constexpr uint16_t kPlaces = 7;
    // I, J and R.
    static constexpr uint16_t kArcWords = 0x98;
    static constexpr uint16_t Bit(EMachineWord word) { return uint16_t(1u << (int(word) - 1)); }
    // Whether the machine does anything with the line (block delete matters).
    bool Acts() const
    {
        return motion >= 0 || reference || machineCoordinates || distance || toolChange || stop || units ||
               frame || origin || length != lengthKept || given || commentTool >= 0 || commentVariable;
    }
};

// A variable's bracket in a template, as a reader of what it writes takes
// it: the machine word of its number (none for a number of no such word),
// whether it writes text, and the text written in front of its number.
struct STemplateSlot {
    EMachineWord word = EMachineWord::none;
    bool text = false;
    std::string prefix;
};
// Stands for a variable's bracket in a template's text.
inline constexpr char kTemplateSlot = '\x01';

// The machine lines of a template as the writer will expand it, read once:
// its own text with a kTemplateSlot for every variable's bracket, whose
// number the variable notes when it is written (slots: the variables of the
// brackets in order). Where a variable writes what the slots cannot say (a
// number after a letter from a variable that is no word of that letter,
// such as "Z[SZ]"; a text outside comments; a prefix naming another letter;
// a bare number that continues the number before it), only the written
// text tells what the machine does.
struct STemplateLines {
    std::vector<SMachineLine> lines;
    bool readWrittenText = false;
    // A variable writes a place's number (X, Y, Z or one read as them): the
    // writer's absolute numbers.
    bool placesFromVariables = false;
};
STemplateLines ReadTemplateLines(std::string_view text, const std::vector<STemplateSlot>& slots);

// The machine lines of written text, split at its line ends.
void ReadWrittenLines(std::string_view text, std::vector<SMachineLine>& out);

// The word of a written line that makes its fault (as ReadWrittenLines
// finds it), or the first G word of the code (ten times it: 920 for G92)
// or of the kind: units (20, 21), frames (540 to 593), distance (91), or
// the first word of the letter.
std::string_view FaultWord(std::string_view line);
std::string_view GWord(std::string_view line, int code10);
std::string_view LetterWord(std::string_view line, char letter);
// The tool number the comments of a written line name ("T3" in one), -1 for none.
int32_t CommentTool(std::string_view line);
