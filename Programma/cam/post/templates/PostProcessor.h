#pragma once

#include "cam/post/guard/MaterialGuard.h"
#include "cam/post/machine/PostMachine.h"
#include "cam/post/templates/PostMachineTemplates.h"
#include "cam/post/templates/PostVariableMap.h"
#include "cam/records/Tool.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Stands for "no value" in the writer's last and current values.
inline constexpr double kPostNoValue = 1e30;

// One post-processor file (".con"): how the machining code of the toolpaths
// is spelled for one controller. Keyword lines set texts, numbers and line
// templates whose [bracketed] variables the writer fills. Lives for one
// output command.
class CAtomicFile;

class CPostProcessor
{
public:
    // docInches: the CAM drawing is in inches.
    explicit CPostProcessor(int docInches);
    ~CPostProcessor();
    CPostProcessor(const CPostProcessor&) = delete;
    CPostProcessor& operator=(const CPostProcessor&) = delete;

    // Every setting back to its default, the writer's values to none, the
    // variables rebuilt, the unit factor recomputed.
    void Reset();
    // Reads a file over the defaults. False when it cannot be read (the
    // file-error box) or lacks DESCRIPTION, FILE_EXTENSION or
    // FEED_RATE_MOVE (message 64353 for the first missing one, 64961 for an
    // extension refused as none); what was read stays and the missing
    // templates still take their fallbacks.
    bool Load(const std::string& path);
    // Document units to output units: 25.4 for an inch drawing, divided by
    // 25.4 for inch output.
    void UpdateUnitFactor();
    // Replaces the code brackets [n] of a line by their characters: all
    // codes 1 to 255, or with onlyBrackets only [91] and [93]. Past 100
    // brackets the walk stops and the fault is noted.
    void ReplaceCharCodes(std::string& line, bool onlyBrackets, size_t start = 0, int depth = 0);
    // Shows the template faults noted since the last report, once each.
    void ReportTemplateErrors() { m_variables.Errors().Report(); }

    // --- the writer (PostWriter.cpp) ---
    // Lengths are in document units, angles in radians. The file is written
    // beside the target and put in its place by Close, so a failed run leaves
    // the previous file as it was.
    // False (message 64354) when the file cannot be created.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_pFile != nullptr; }
    void SetExtentVariables(double left, double top, double right, double bottom, double zLow, double zHigh);
    void SetToolpathVariables(double homeX, double homeY, double homeZ, double safeZ,
                              const std::string& name);
    void WriteStart(const CTool& tool);
    // TOOLCHANGE lines, unless the tool equals the current one.
    void ChangeTool(const CTool& tool);
    // The tools of the program, so that a line that puts one in the holder
    // by its number before its toolpath comes has it judged as that tool.
    void KnowTools(const std::vector<const CTool*>& tools);
    void RapidMoveXY(double x, double y, bool first);
    void FeedMoveXY(double x, double y, bool first);
    void RapidMoveZ(double z, bool first);
    void FeedMoveZ(double z, bool first);
    // direction < 0: clockwise. Without the arc's template, straight feed
    // moves within the tolerance.
    void ArcMove(double cx, double cy, double radius, double startAngle, double sweep, int direction,
                 double endX, double endY, double tolerance, bool first);
    void WriteEnd();
    // Ends the output run: the template faults are reported once, and the
    // file replaces the target only when every write and the close
    // succeeded (else message 64354 and false, the previous file kept).
    bool Close();
    // Drops the file being written; the target is untouched.
    void Abort();
    // What the program written since Open has taken out of the stock: every
    // line is followed as the machine will run it, with the numbers it
    // holds and the tool in the holder (the first toolpath's at the start,
    // as the operator loads it), and a rapid that would meet material is
    // kept as its fault.
    CMaterialGuard& MaterialGuard() { return m_guard; }
    // Why the program written since Open is not safe to run: the guard's
    // fault, a move below the stock top the lines do not let it follow, a
    // word it cannot follow, or a toolpath cut with another tool.
    // The caller then drops the file.
    SPostRefusal Refusal() const;
    bool Refused() const { return m_guard.HasFault() || m_machine.Refusal().kind != SPostRefusal::none; }
    // Writes without following the lines: only to measure what the guard
    // costs, and for tests that check a refusal against an independent
    // replay of the program. No user setting reaches it.
    void LeaveMaterialGuardOut() { m_bGuarded = false; }
    // Without the shortcuts of the follower and the guard (taken unless
    // told) the program is judged the long way, with the same outcome: only
    // for tests that check the shortcuts.
    void TakeShortcuts(bool take)
    {
        m_machine.TakeShortcuts(take);
        m_guard.TakeShortcuts(take);
    }
    // Where the lines written since Open put the machine.
    const CPostMachine& Machine() const { return m_machine; }
    // The lowest level (drawing units, the machine's Z) a feed of the lines
    // took the tool to since the last call; infinite for none, and while the
    // lines are not followed.
    double TakeLowestFeed() { return m_machine.TakeLowestFeed(); }
    // Whether the lines written are followed (the guard is not left out).
    bool FollowsLines() const { return m_bGuarded; }
    // A number a variable with a machine word wrote, as a reader of its
    // text takes it; the machine takes it as the file holds it, whatever the
    // scale.
    void NoteWritten(CPostMachine::Word word, double written) { m_machine.Note(word, written); }
    void WriteLines(const std::vector<std::string>& templates);
    // One expanded template and END_OF_LINE; N advances (and wraps) even
    // when nothing is open.
    void WriteLine(const std::string& line);
    void SetToolVariables(const CTool& tool);
    void SetFileVariables(const std::string& path);

    int m_bDocInches;
    double m_dUnitFactor = 1.0;

    // The writer's state: last written X, Y, Z (output units), the tool
    // position (document units) and the last written F.
    double m_dLastX = kPostNoValue;
    double m_dLastY = kPostNoValue;
    double m_dLastZ = kPostNoValue;
    double m_dCurX = kPostNoValue;
    double m_dCurY = kPostNoValue;
    double m_dCurZ = kPostNoValue;
    double m_dLastF = kPostNoValue;

    std::string m_strDescription;
    std::string m_strFileExtension;
    int m_nUnits = 0; // 0 millimetres, 1 inches
    double m_dLineNumStart = 10.0;
    double m_dLineNumIncrement = 2.0;
    double m_dLineNumMaximum = 999999.0;
    double m_dRapidFeedRate = -1.0;
    std::string m_strEndOfLine;
    std::vector<std::string> m_startLines;
    std::string m_strFeedRateMove;
    std::string m_strFirstFeedRateMove;
    std::string m_strRapidRateMove;
    std::string m_strFirstRapidRateMove;
    std::string m_strFirstPlungeRateMove;
    std::string m_strPlungeRateMove;
    std::string m_strRetractMove;
    std::string m_strCwArcMove;
    std::string m_strFirstCwArcMove;
    std::string m_strCcwArcMove;
    std::string m_strFirstCcwArcMove;
    std::string m_strFeedRateChange;
    std::vector<std::string> m_toolChangeLines;
    std::vector<std::string> m_endLines;
    // Read and kept, though the writer has no use for them.
    int m_nMaxSegmentLines = 1000000;
    double m_dMinArcLength = 0.01;
    std::vector<std::string> m_drillBankOnLines;
    std::vector<std::string> m_drillBankOffLines;
    std::vector<std::string> m_drillListLines;
    std::vector<std::string> m_drillChangeLines;
    std::vector<std::string> m_drillChangeXLines;
    std::vector<std::string> m_drillChangeYLines;
    std::vector<std::string> m_rotaryAIndexLines;
    std::string m_strCCompLeft;
    std::string m_strCCompRight;
    std::string m_strCCompOff;

    CPostVariableMap m_variables;
    CTool m_currentTool;

private:
    void Move(const CPostMachine::Motion& motion, const std::string& firstLine, const std::string& line,
              bool first);
    void MoveXY(const CPostMachine::Motion& motion, double x, double y, const char* rate,
                const std::string& firstLine, const std::string& line, bool first);
    void SetZMoveXY();
    // The lines of a template list, said to be the start's, a tool change's
    // or the end's.
    void WriteLinesOf(const std::vector<std::string>& templates, SPostRefusal::Where where);
    void SetMachineFrame();
    void Flush();

    void ParseLine(const std::string& line);
    void FillMissingTemplates();

    // The last FILE_EXTENSION value refused as no extension, for the load's message.
    std::string m_strRefusedExtension;
    std::string m_strBuffer;
    bool m_bWriteFailed = false;
    std::string m_strTargetPath;
    CMaterialGuard m_guard;
    bool m_bGuarded = true;
    // Where the written lines put the machine, and how the line being
    // written moves it.
    CPostMachine m_machine;
    CPostMachineTemplates m_machineTemplates;
    CPostMachine::Motion m_motion;
    std::unique_ptr<CAtomicFile> m_pFile;
};
