#pragma once

#include "cam/post/machine/MachineLine.h"
#include "cam/post/machine/PostRefusal.h"
#include "cam/records/Tool.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class CMaterialGuard;

// The machine as the written lines move it, so that the material guard
// follows the moves the file gives the machine: each line is read as a
// G-code controller reads it (its motion word, or the one in force, its
// distance mode, its reference moves, the tool it selects and changes to,
// the tool the operator loads at a stop because the lines named it there,
// an arc's centre from its I and J or R),
// its numbers as written: rounded to the post's decimals, in its units,
// left out where a template leaves them out. The numbers are those of the
// file; the frame of the drawing is the X, Y and Z variables' own scales,
// so a negative scale mirrors the machine and its arcs turn the other way.
// An axis no line has written, or one a reference move took, is unknown
// (NaN); an unknown place is taken to lie above the stock, and nothing may
// come down below its top from there but straight down onto a known X and
// Y. A line the program cannot follow as the machine runs it (a word it
// does not follow or cannot read, units other than the post's, a frame
// moved after the first move, the writer's numbers read as relative, a
// toolpath cut with another tool than its own), or one the controller
// refuses (words it does not take together, an arc whose radii differ more
// than it allows) is the refusal.
class CPostMachine
{
public:
    using Word = EMachineWord;

    // How the writer meant the line being written to move the machine: at
    // rapid feed (also every line outside the moves), in a straight feed,
    // or along an arc, which way; level: the writer's Z after the line
    // (NaN: not known). Where the line gives no motion word, the machine
    // moves as the writer meant; the arc's centre is always the line's.
    struct Motion {
        enum Kind : uint8_t { rapid, feed, arc } kind = rapid;
        bool clockwise = false;
        double level = kUnknownLevel;
    };
    static const double kUnknownLevel;
    // The number of the tool in the holder when no T word chose it.
    static constexpr int kUnchosen = -1;

    // Nothing written yet, no template read, no tool known.
    void Reset();
    // Document units to output units, the scales of X, Y and Z, and whether
    // the post writes inches (UNITS) and the drawing is in inches.
    void SetFrame(double unitFactor, double scaleX, double scaleY, double scaleZ, bool inchOutput,
                  bool inchDrawing);
    // A tool of the program, which a line may put in the holder by its
    // number; the last one told under a number is that number's.
    void KnowTool(const CTool& tool);
    // The program starts with the tool in the holder: the operator puts the
    // first toolpath's tool there, as nothing is known of what the machine
    // held before.
    void StartWith(const CTool& tool);
    // The tool of the lines that follow (the writer's): a toolpath's moves
    // must run with it in the holder.
    void SetTool(const CTool* tool) { m_pTool = tool; }
    // Whose lines follow, and the toolpath they are written for, for the
    // refusal. A tool the lines name is told for a stop among them alone.
    void SetWhere(SPostRefusal::Where where)
    {
        m_where = where;
        m_named = kUnchosen;
    }
    void SetToolpath(const std::string& name) { m_toolpath = name; }

    void BeginLine() { m_notedWords = 0; }
    // A number a variable with a machine word wrote, as a reader of its text
    // takes it. The file holds the text: the variable's scale plays no part.
    void Note(Word word, double written)
    {
        if (word == Word::none)
            return;
        const int k = SMachineLine::Index(word);
        m_note[k] = written;
        m_notedWords |= 1u << k;
    }

    // Where a plain move's number for X, Y and Z comes from: kNoPlace, the
    // line's literal (kLiteral), or the noted number of the word of that index.
    struct PlainPlaces {
        static constexpr int8_t kNoPlace = -1, kLiteral = -2;
        int8_t from[3];
    };
    // A template's machine lines, and which of them only move.
    struct Template {
        STemplateLines lines;
        // Bit k: line k is a plain move (PlainMove), its places places[k].
        uint64_t plain = 0;
        std::vector<PlainPlaces> places;
    };
    static Template Prepare(STemplateLines lines);

    // Follows the line the template was expanded into (text, its line end
    // left out) and hands the guard what it did. A way the program cannot
    // follow is kept as the refusal, as is the guard's first fault.
    void EndLine(const Template& lines, std::string_view text, const Motion& motion, CMaterialGuard& guard);

    // The place in output units; NaN on an axis not known.
    double X() const { return Output(0); }
    double Y() const { return Output(1); }
    double Z() const { return Output(2); }
    // The number of the tool in the holder; kUnchosen for one no T word chose.
    int HeldTool() const { return m_held; }

    const SPostRefusal& Refusal() const { return m_refusal; }
    // Without its shortcut (taken unless told) a line is followed the long
    // way, with the same outcome: only for tests that check the shortcut.
    void TakeShortcuts(bool take) { m_shortcuts = take; }
    // The lowest level a feed took the tool to since the last call (drawing
    // units; infinite for none), and forgotten.
    double TakeLowestFeed();

private:
    struct Place {
        double v[3];
    };
    // The numbers a line gives, by word, and which it gives (only those
    // are set: clearing them all cost more than following the line).
    struct LineValues {
        double value[SMachineLine::kWords];
        unsigned given = 0;
    };
    // The tools that may be in the holder: the first alone, or both. A
    // number no known tool has is held, but has no record (unknown).
    struct Holder {
        const CTool* tools[2] = {nullptr, nullptr};
        int count = 1;
        bool unknown = false;
    };
    // A template's line that only moves: a motion word (or the one in
    // force), places and an arc's words, words that change nothing
    // followed. Nothing in it changes how the machine reads the numbers,
    // the frame or the tool.
    static bool PlainMove(const SMachineLine& words);
    // Follows a plain move as Follow does, where the machine reads it as
    // absolute numbers with the tool the lines must run with: false, with
    // nothing changed, where not.
    bool FollowPlain(const SMachineLine& words, const PlainPlaces& places, const Motion& motion,
                     CMaterialGuard& guard);
    // How a line moves under the motion word (0 to 3, -1 none): the
    // writer's way where none is written.
    void WayOf(int word, const Motion& motion, Motion::Kind& kind, bool& clockwise) const
    {
        kind = motion.kind;
        clockwise = motion.clockwise;
        if (word >= 0) {
            kind = word == 0 ? Motion::rapid : word == 1 ? Motion::feed : Motion::arc;
            clockwise = (word == 2) != m_mirrored;
        }
    }
    bool Value(const SMachineLine& words, Word word, double& value) const;
    void Follow(const SMachineLine& words, bool fromTemplate, const Motion& motion, CMaterialGuard& guard);
    // The words that change how the machine reads the line's numbers, or
    // the frame they are in: false, with the refusal kept, for one the
    // program does not follow there.
    bool FollowModes(const SMachineLine& words, bool absoluteFromVariables);
    // A line's move, from start to target.
    void FollowMove(const SMachineLine& words, Motion::Kind kind, bool clockwise, const Motion& motion,
                    const LineValues& v, const Place& start, const Place& target, CMaterialGuard& guard,
                    const Holder& holder);
    // A move to a reference place, or in machine coordinates: the named
    // axes (bits X, Y, Z) end where the program cannot know.
    void FollowReference(const SMachineLine& words, unsigned named, const Place& start, const Place& target,
                         CMaterialGuard& guard, const Holder& holder);
    // Hands the guard the move from start to where the machine stands now;
    // an arc about (cx, cy), the file's numbers.
    void Judge(Motion::Kind kind, bool clockwise, double cx, double cy, const Place& start,
               CMaterialGuard& guard, const Holder& holder);
    bool Rapid(const Place& from, const Place& to, CMaterialGuard& guard, const Holder& holder);
    void Refuse(SPostRefusal::Kind kind, double z, std::string_view cause, const Holder& holder,
                const CTool* tool = nullptr);
    // The word of the line being followed the refusal names.
    void RefuseWord(SPostRefusal::Kind kind, std::string_view word, std::string_view cause = {});
    // The centre of the line's arc as the controller finds it, in the
    // file's numbers (clockwise as the file turns): false, with the refusal
    // kept, for an arc the controller refuses or the drawing cannot hold.
    bool ArcCentre(const LineValues& v, const Place& start, const Place& end, bool clockwise, double& cx,
                   double& cy);
    void RefuseArc(SPostRefusal::ArcFault fault, double radius1 = 0.0, double radius2 = 0.0);
    // A file number of the axis in drawing units; NaN for an axis whose scale is 0.
    double Drawing(int axis, double v) const { return v * m_toDrawing[axis]; }
    double Output(int axis) const;

    // The tools (PostMachineTools.cpp). The record of a tool number, null
    // for none.
    const CTool* ToolOf(int number) const;
    Holder Held() const;
    // The tool of the number goes into the holder where the machine stands
    // (the line's change word, or the operator at a stop): false, with the
    // refusal kept, when it stands in material there, or is of no known
    // size and below the stock top.
    bool TakeTool(int number, CMaterialGuard& guard);
    // The moves of a toolpath run with its own tool, and heights with the
    // length of the tool held: false, with the refusal kept, when not.
    bool CheckHeldTool(const SMachineLine& words);
    // A tool of no known size may not go below the stock top: false, with
    // the refusal kept, when it would (lowest: the move's lowest level in
    // drawing units, NaN for none known).
    bool CheckKnownBelow(const Holder& holder, double lowest, const CMaterialGuard& guard);
    // The line being followed put the tool in the holder.
    void NoteHeldCause();
    // The tool the line names for the operator (a T word, or a comment
    // naming its number), and what a stop on it does: the operator loads
    // the tool the lines at that stop named, or none; M1 changes nothing.
    void FollowStop(const SMachineLine& words, const LineValues& v, CMaterialGuard& guard);
    // Makes the tool the guard's, once.
    void UseTool(const CTool& tool, CMaterialGuard& guard)
    {
        if (&tool != m_guardTool)
            GiveGuardTool(tool, guard);
    }
    void GiveGuardTool(const CTool& tool, CMaterialGuard& guard);
    // The record of the tool in the holder (ToolOf), looked up once for each
    // tool put there.
    const CTool* HeldRecord()
    {
        if (!m_heldRecordKnown || m_heldRecordOf != m_held) {
            m_heldRecord = ToolOf(m_held);
            m_heldRecordOf = m_held;
            m_heldRecordKnown = true;
        }
        return m_heldRecord;
    }
    // Fills the refusal's held and own tools.
    void DescribeTools(SPostRefusal& refusal) const;

    // The place in the file's numbers; m_lost: unknown since a reference
    // move (m_cause), else since the start.
    double m_at[3];
    bool m_lost[3];
    std::string m_cause;
    int8_t m_motion = -1;
    bool m_incremental = false;
    // The line whose G91 is in force.
    std::string m_incrementalCause;
    // The work offset chosen (ten times its code), and whether any line has
    // moved the machine to a place of the program.
    uint16_t m_frame = 0;
    bool m_moved = false;
    double m_unitFactor = 1.0;
    double m_scale[3] = {1.0, 1.0, 1.0};
    double m_toDrawing[3] = {1.0, 1.0, 1.0};
    // X and Y scales of opposite signs: the arcs turn the other way.
    bool m_mirrored = false;
    bool m_shortcuts = true;
    bool m_inchOutput = false;
    bool m_inchDrawing = false;
    const CTool* m_pTool = nullptr;
    SPostRefusal::Where m_where = SPostRefusal::inMoves;
    std::string m_toolpath;

    // The tools of the program; the tool in the holder, the line that put
    // it there (none: the start) and whose lines those are; the one a T
    // word selected; the one whose length heights are measured with (none:
    // kNoLength) and the line of its G43.
    std::deque<CTool> m_tools;
    int m_held = kUnchosen;
    std::string m_heldCause;
    SPostRefusal::Where m_heldWhere = SPostRefusal::atStart;
    std::string m_heldToolpath;
    int m_selected = kUnchosen;
    // The tool the lines since SetWhere named; the last stop since the
    // held tool came that loaded none (for the refusal).
    int m_named = kUnchosen;
    std::string m_stopLine;
    bool m_stopOptional = false;
    SPostRefusal::Where m_stopWhere = SPostRefusal::inMoves;
    std::string m_stopToolpath;
    // Lines followed since the start: a tape mark is taken first or at the end.
    size_t m_linesFollowed = 0;
    static constexpr int kNoLength = -2;
    int m_length = kNoLength;
    std::string m_lengthCause;
    const CTool* m_guardTool = nullptr;
    const CTool* m_heldRecord = nullptr;
    int m_heldRecordOf = kUnchosen;
    bool m_heldRecordKnown = false;

    // The numbers the variables wrote on the line, by word.
    double m_note[SMachineLine::kWords];
    unsigned m_notedWords = 0;

    std::vector<SMachineLine> m_written;
    // The text being followed and which of its lines, for the refusal;
    // whether its template writes places from variables.
    std::string_view m_text;
    bool m_placesFromVariables = false;
    size_t m_lineIndex = 0;

    SPostRefusal m_refusal;
    double m_lowestFeed;
};
