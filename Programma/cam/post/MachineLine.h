#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class CPostVariableMap;

// The words of a line that place the machine: X, Y, Z, the arc centre
// relative to the start (I, J) or absolute (IA, JA), the arc radius.
enum class EMachineWord : uint8_t { none, x, y, z, i, j, ia, ja, radius };

// What one line of machining code tells a G-code controller, from its
// words: a letter and a number each, blanks allowed between and inside (as
// rs274 reads them), a decimal comma taken for a point, comments in
// parentheses or after ';' left unread. Only the words that move the
// machine or change how it moves are kept; a controller of another
// language gives none of them.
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
    // M6: the tool in the holder changes.
    bool toolChange = false;

    // The numbers the line gives, by EMachineWord (X, Y, Z, I, J, IA,
    // JA, R): literal ones, and the words whose number a variable writes,
    // with the word of that variable ("Y[X]" takes X's number for Y).
    static constexpr int kWords = 8;
    double literal[kWords] = {};
    uint8_t literals = 0;
    EMachineWord noted[kWords] = {};
    // Bit per word the line gives, either way.
    uint8_t given = 0;

    static int Index(EMachineWord word) { return int(word) - int(EMachineWord::x); }
};

// The machine lines of a template as the writer will expand it, read once:
// its own text with every variable's bracket as a slot whose number the
// variable notes when it is written. Where a variable writes what the slots
// cannot say (a number after an axis letter from a variable that is no
// machine word, such as "Z[SZ]"; a text outside comments; a prefix naming
// another axis), only the written text tells what the machine does.
struct STemplateLines {
    std::vector<SMachineLine> lines;
    bool readWrittenText = false;
    // Some line holds M6.
    bool toolChange = false;
};
STemplateLines ReadTemplateLines(std::string_view line, CPostVariableMap& variables);

// The machine lines of written text, split at its line ends.
void ReadWrittenLines(std::string_view text, std::vector<SMachineLine>& out);
