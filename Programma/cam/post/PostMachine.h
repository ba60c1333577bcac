#pragma once

#include "cam/post/MachineLine.h"
#include "cam/post/PostRefusal.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CMaterialGuard;
class CPostVariableMap;
class CTool;

// The machine as the written lines move it, so that the material guard
// follows the moves the file gives the machine: each line is read as a
// G-code controller reads it (its motion word, or the one in force, its
// distance mode, its reference moves and tool change), its numbers as
// written: rounded to the post's decimals, in its units, left out where a
// template leaves them out. The numbers are those of the file; the frame of
// the drawing is the X, Y and Z variables' own scales, so a negative scale
// mirrors the machine and its arcs turn the other way. An axis no line has
// written, or one a reference move took, is unknown (NaN); an unknown place
// is taken to lie above the stock, and nothing may come down below its top
// from there but straight down onto a known X and Y.
class CPostMachine
{
public:
    using Word = EMachineWord;
    static Word WordOf(const std::string& name);

    // How the writer meant the line being written to move the machine: at
    // rapid feed (also every line outside the moves), in a straight feed,
    // or along an arc whose centre it meant to be (cx, cy), in document
    // units; level: the writer's Z after the line (NaN: not known).
    struct Motion {
        enum Kind : uint8_t { rapid, feed, arc } kind = rapid;
        bool clockwise = false;
        double cx = 0.0, cy = 0.0;
        double level = kUnknownLevel;
    };
    static const double kUnknownLevel;

    // The lines of a tool change: until the change word the old tool is in
    // the holder, after it the new one; on the line of the change word, or
    // where the lines hold none, either.
    struct ToolChange {
        const CTool* from = nullptr;
        const CTool* to = nullptr;
        bool inches = false;
        bool ordered = false;
        bool done = false;
        // The last line written, which names the change.
        std::string lastLine;
    };

    // Nothing written yet, no template read.
    void Reset();
    // Document units to output units, and the scales of X, Y and Z.
    void SetFrame(double unitFactor, double scaleX, double scaleY, double scaleZ);
    // The tool the guard judges with outside tool changes.
    void SetTool(const CTool* tool) { m_pTool = tool; }
    // Whose lines follow, for the refusal.
    void SetWhere(SPostRefusal::Where where) { m_where = where; }

    void BeginLine() { m_notedWords = 0; }
    // A number a variable with a machine word wrote, as a reader of its text
    // takes it. The file holds the text: the variable's scale plays no part.
    void Note(Word word, double written, double scale);
    // Follows the line the template was expanded into (text, its line end
    // left out) and hands the guard what it did. A way the program cannot
    // follow below the stock top is kept as the refusal, as is the guard's
    // first fault.
    void EndLine(const std::string& line, std::string_view text, const Motion& motion, CMaterialGuard& guard,
                 CPostVariableMap& variables, ToolChange* change);

    // Whether the template's lines hold a tool change word.
    bool HoldsToolChange(const std::string& line, CPostVariableMap& variables);
    // A tool put into the holder where the machine stands: false, kept as
    // the refusal naming the line (else the line being followed), when it
    // stands in material there.
    bool PlaceTool(const CTool& tool, bool inches, CMaterialGuard& guard, std::string_view line);

    // The place in output units; NaN on an axis not known.
    double X() const { return Output(0); }
    double Y() const { return Output(1); }
    double Z() const { return Output(2); }

    const SPostRefusal& Refusal() const { return m_refusal; }
    // The lowest level a feed took the tool to since the last call (drawing
    // units; infinite for none), and forgotten.
    double TakeLowestFeed();

private:
    struct Place {
        double v[3];
    };
    // The numbers a line gives, by word, and which it gives.
    struct LineValues {
        double value[SMachineLine::kWords] = {};
        unsigned given = 0;
    };
    // The tools that may be in the holder: the first alone, or both; a null
    // first is the guard's own.
    struct Holder {
        const CTool* tools[2] = {nullptr, nullptr};
        bool inches = false;
    };
    const STemplateLines& TemplateLines(const std::string& line, CPostVariableMap& variables);
    bool Value(const SMachineLine& words, Word word, bool fromTemplate, double& value) const;
    void Follow(const SMachineLine& words, bool fromTemplate, const Motion& motion, CMaterialGuard& guard,
                ToolChange* change);
    // A move to a reference place, or in machine coordinates: the named
    // axes (bits X, Y, Z) end where the program cannot know.
    void FollowReference(const SMachineLine& words, unsigned named, const Place& start, const Place& target,
                         CMaterialGuard& guard, const Holder& holder);
    // Hands the guard the move from start to where the machine stands now.
    void Judge(Motion::Kind kind, bool clockwise, const Motion& motion, const LineValues& v,
               const Place& start, CMaterialGuard& guard, const Holder& holder);
    bool Rapid(const Place& from, const Place& to, CMaterialGuard& guard, const Holder& holder);
    void Refuse(SPostRefusal::Kind kind, double z, std::string_view cause, const Holder& holder,
                const CTool* tool = nullptr);
    // The centre the line's arc words give, in the file's numbers, turning
    // as the file says; false for none, or a radius over no chord.
    bool ArcCentre(const LineValues& v, const Place& start, bool clockwise, double& cx, double& cy) const;
    // A file number of the axis in drawing units; NaN for an axis whose scale is 0.
    double Drawing(int axis, double v) const { return v * m_toDrawing[axis]; }
    double Output(int axis) const;

    // The place in the file's numbers; m_lost: unknown since a reference
    // move (m_cause), else since the start.
    double m_at[3];
    bool m_lost[3];
    std::string m_cause;
    int8_t m_motion = -1;
    bool m_incremental = false;
    double m_unitFactor = 1.0;
    double m_scale[3] = {1.0, 1.0, 1.0};
    double m_toDrawing[3] = {1.0, 1.0, 1.0};
    const CTool* m_pTool = nullptr;
    SPostRefusal::Where m_where = SPostRefusal::inMoves;

    // The numbers the variables wrote on the line, by word.
    double m_note[SMachineLine::kWords];
    unsigned m_notedWords = 0;

    struct CachedTemplate {
        const std::string* key;
        std::string text;
        STemplateLines lines;
    };
    std::vector<CachedTemplate> m_templates;
    size_t m_lastTemplate = SIZE_MAX;
    std::vector<SMachineLine> m_written;
    // The text being followed and which of its lines, for the refusal.
    std::string_view m_text;
    size_t m_lineIndex = 0;

    SPostRefusal m_refusal;
    double m_lowestFeed;
};
