// The writer half of the post-processor: machining-code lines expanded from
// the file's templates.
#include "cam/post/templates/PostProcessor.h"
#include "core/AtomicFile.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace {

// Tolerance for comparing heights, positions and line numbers that have been through arithmetic.
constexpr double kEps = 1e-7;
// Writes go to the file in blocks of about this size.
constexpr size_t kFlushBytes = 1 << 16;

// Unset positions are marked by a huge number. NaN fails the comparison too and counts as unset.
bool HasValue(double v)
{
    return v < 1e29;
}

std::string Upper(std::string text)
{
    // toupper is undefined for negative values other than EOF, which a plain char above 127 can
    // be; hence the cast.
    for (char& ch : text)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

} // namespace

CPostProcessor::~CPostProcessor()
{
    // Output that was not closed is discarded.
    Abort();
}

// For "/nc/part.tap" this sets FILENAME to "part.tap", FILEDIRECTORY to "/nc/" and FILEEXTENSION
// to ".tap", dot included. Each name also gets a partner ending in U with the upper-case text,
// such as FILENAMEU.
void CPostProcessor::SetFileVariables(const std::string& path)
{
    const std::filesystem::path p(path);
    std::string folder = p.parent_path().string();
    // A bare file name has no folder and leaves the text empty; a root folder already ends in its
    // slash.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const std::pair<const char*, std::string> values[] = {{"PATHNAME", path},
                                                          {"FILENAME", p.filename().string()},
                                                          {"FILEDIRECTORY", folder},
                                                          {"FILEEXTENSION", p.extension().string()}};
    for (const auto& [name, value] : values) {
        m_variables.SetText(name, value);
        m_variables.SetText(std::string(name) + "U", Upper(value));
    }
}

bool CPostProcessor::Open(const std::string& path)
{
    // An output still open is discarded, not committed. The file variables are set before the open
    // is tried, so they change even when it fails.
    Abort();
    SetFileVariables(path);
    auto file = std::make_unique<CAtomicFile>();
    if (!file->Open(path)) {
        AfxMessageBox(FormatC(LoadString(64354).c_str(), path.c_str()), MB_ICONERROR);
        return false;
    }
    // The file is taken over once it is open; after a failure m_pFile stays null, and lines are
    // expanded but not stored.
    m_pFile = std::move(file);
    m_strTargetPath = path;
    // A tool within 0.01 mm of taken ground stands in it.
    m_guard.Clear(m_bDocInches ? 0.01 / 25.4 : 0.01);
    m_machine.Reset();
    m_machineTemplates.Clear();
    m_strBuffer.clear();
    m_bWriteFailed = false;
    return true;
}

void CPostProcessor::Flush()
{
    if (!m_pFile || m_strBuffer.empty())
        return;
    // After one failed write nothing more goes to the file. The buffer is still emptied, so it
    // does not grow, and Close tells the user.
    if (!m_bWriteFailed) {
        try {
            m_pFile->Write(m_strBuffer.data(), uint32_t(m_strBuffer.size()));
        } catch (const CFileException&) {
            m_bWriteFailed = true;
        }
    }
    m_strBuffer.clear();
}

// Ends the output: true means the file was committed. Template faults are reported first, even
// when no file is open. After any failed write the file is discarded, so a partial program does
// not take the target's place.
bool CPostProcessor::Close()
{
    ReportTemplateErrors();
    if (!m_pFile)
        return false;
    Flush();
    bool ok = !m_bWriteFailed;
    if (ok)
        ok = m_pFile->Commit();
    else
        m_pFile->Discard();
    m_pFile.reset();
    if (!ok)
        AfxMessageBox(FormatC(LoadString(64354).c_str(), m_strTargetPath.c_str()), MB_ICONERROR);
    return ok;
}

void CPostProcessor::Abort()
{
    if (m_pFile)
        m_pFile->Discard();
    m_pFile.reset();
    m_strBuffer.clear();
}

// Each output line passes through here: expansion, character codes, the machine follower if
// guarded, then the buffer. Without an open file the line is still followed and numbered.
void CPostProcessor::WriteLine(const std::string& line)
{
    // An empty template writes no blank line and uses up no line number.
    if (line.empty())
        return;
    std::string text = line;
    // Must come before Expand, because variables report the numbers they write to the follower
    // while they are being expanded.
    if (m_bGuarded)
        m_machine.BeginLine();
    m_variables.Expand(text);
    // Comes after Expand so that a bracket made from its character code is not taken for the start
    // of a variable.
    ReplaceCharCodes(text, true);
    if (m_bGuarded) {
        // Outside the moves the writer stays where it was.
        CPostMachine::Motion motion = m_motion;
        // A motion without a height of its own, as in moves in X and Y, runs at the current height
        // when that is known.
        if (std::isnan(motion.level) && HasValue(m_dCurZ))
            motion.level = m_dCurZ;
        m_machine.EndLine(m_machineTemplates.Of(line, m_variables), text, motion, m_guard);
    }
    text += m_strEndOfLine;
    if (m_pFile) {
        m_strBuffer += text;
        if (m_strBuffer.size() >= kFlushBytes)
            Flush();
    }
    // N is advanced after the line, so a line shows the value set before it. With an increment of
    // 10 and a maximum of 9999, 9990 is followed by the start number. The tolerance keeps a sum
    // that is a rounding error above the maximum from wrapping early.
    CPostVariable* n = m_variables.Get("N", true);
    n->m_dValue += m_dLineNumIncrement;
    if (n->m_dValue > m_dLineNumMaximum + kEps)
        n->m_dValue = m_dLineNumStart;
}

void CPostProcessor::WriteLines(const std::vector<std::string>& templates)
{
    for (const std::string& line : templates)
        WriteLine(line);
}

void CPostProcessor::WriteLinesOf(const std::vector<std::string>& templates, SPostRefusal::Where where)
{
    m_machine.SetWhere(where);
    WriteLines(templates);
    // Set back at once, so that lines written later are put down to the moves.
    m_machine.SetWhere(SPostRefusal::inMoves);
}

void CPostProcessor::SetMachineFrame()
{
    // The follower gets the scales held by X, Y and Z at this moment; a FORMAT applied afterwards
    // does not reach it until the next call.
    m_machine.SetFrame(m_dUnitFactor, m_variables.Get("X", true)->m_dScale,
                       m_variables.Get("Y", true)->m_dScale, m_variables.Get("Z", true)->m_dScale,
                       m_nUnits == 1, m_bDocInches != 0);
}

void CPostProcessor::KnowTools(const std::vector<const CTool*>& tools)
{
    for (const CTool* tool : tools)
        m_machine.KnowTool(*tool);
}

SPostRefusal CPostProcessor::Refusal() const
{
    SPostRefusal refusal = m_machine.Refusal();
    // A refusal by the machine follower goes first; the material guard's fault is reported when
    // there is none.
    if (refusal.kind == SPostRefusal::none && m_guard.HasFault()) {
        const CMaterialGuard::Fault& at = m_guard.GetFault();
        refusal.kind = SPostRefusal::intoMaterial;
        refusal.x = at.x;
        refusal.y = at.y;
        refusal.z = at.z;
    }
    return refusal;
}

void CPostProcessor::SetExtentVariables(double left, double top, double right, double bottom, double zLow,
                                        double zHigh)
{
    m_variables.SetNumber("XMIN", left, true);
    m_variables.SetNumber("XMAX", right, true);
    m_variables.SetNumber("YMIN", bottom, true);
    m_variables.SetNumber("YMAX", top, true);
    m_variables.SetNumber("ZMIN", zLow, true);
    m_variables.SetNumber("ZMAX", zHigh, true);
    // Sizes are taken in document units and converted as differences, so the order of the
    // arguments matters: right, top and zHigh are the larger ones.
    m_variables.SetNumber("XSIZE", right - left, true);
    m_variables.SetNumber("YSIZE", top - bottom, true);
    m_variables.SetNumber("ZSIZE", zHigh - zLow, true);
    m_variables.SetNumber("ZMATERIAL", zHigh - zLow, true);
}

void CPostProcessor::SetToolpathVariables(double homeX, double homeY, double homeZ, double safeZ,
                                          const std::string& name)
{
    // The home position has variables of its own, but XH, YH and ZH share their last-written
    // values with X, Y and Z. WriteStart falls back on XH and YH, so this has to run before it.
    m_variables.SetNumber("XH", homeX, true);
    m_variables.SetNumber("YH", homeY, true);
    m_variables.SetNumber("ZH", homeZ, true);
    m_variables.SetNumber("SZ", safeZ, true);
    m_variables.SetText("TOOLPATHNAME", name);
    m_variables.SetText("TOOLPATHNAMEU", Upper(name));
    m_machine.SetToolpath(name);
}

void CPostProcessor::SetToolVariables(const CTool& tool)
{
    // Tool rates are mm/s; the code wants units per minute.
    const double k = m_nUnits == 1 ? 60.0 / 25.4 : 60.0;
    m_variables.SetNumber("FP", k * tool.m_dPlungeRate, false);
    m_variables.SetNumber("FC", k * tool.m_dFeedRate, false);
    m_variables.SetNumber("S", tool.m_dSpindleSpeed, false);
    m_variables.SetNumber("T", tool.m_nNumber, false);
    m_variables.SetText("TOOLDESC", tool.m_strDescription);
    m_variables.SetText("TOOLDESCU", Upper(tool.m_strDescription));
}

// Writes the START lines and works out where the moves begin. The tool's variables and the machine
// frame are set first because the lines may use them.
void CPostProcessor::WriteStart(const CTool& tool)
{
    SetToolVariables(tool);
    m_currentTool = tool;
    SetMachineFrame();
    m_machine.StartWith(tool);
    // The follower is given the member, not the argument, so the pointer outlasts this call.
    m_machine.SetTool(&m_currentTool);
    WriteLinesOf(m_startLines, SPostRefusal::atStart);
    // Last-written and home values are in output units, while the current position is kept in
    // document units, hence the division. With a unit factor of 25.4, a last X of 50.8 gives 2.
    // Home counts where START wrote no such number.
    auto start = [this](double last, const char* home) {
        const CPostVariable* h = m_variables.Get(home, true);
        return (HasValue(last) ? last : h->m_dValue) / m_dUnitFactor;
    };
    m_dCurX = start(m_dLastX, "XH");
    m_dCurY = start(m_dLastY, "YH");
    // The height the machine starts at is not known unless START wrote it:
    // the first Z move is then written as a retract, Z alone.
    m_dCurZ = HasValue(m_dLastZ) ? m_dLastZ / m_dUnitFactor : kPostNoValue;
}

void CPostProcessor::ChangeTool(const CTool& tool)
{
    // Going on with an equal tool writes no lines and leaves TP as it was.
    if (tool.IsEqual(m_currentTool))
        return;
    // The lines of the change put the tool in the holder by its number, or
    // stop for the operator to load the one they name; until then the old
    // one is there.
    m_currentTool = tool;
    m_machine.KnowTool(tool);
    m_machine.SetTool(&m_currentTool);
    // TP must take the old number before SetToolVariables replaces it: going from tool 1 to tool
    // 3, the change lines see TP as 1 and T as 3.
    m_variables.CopyValue("TP", "T");
    SetToolVariables(tool);
    WriteLinesOf(m_toolChangeLines, SPostRefusal::atToolChange);
}

// Writes one move. The first of a run is led by the feed rate change line and has a template of
// its own; m_motion tells WriteLine what the machine is doing for just these lines.
void CPostProcessor::Move(const CPostMachine::Motion& motion, const std::string& firstLine,
                          const std::string& line, bool first)
{
    m_motion = motion;
    if (first) {
        WriteLine(m_strFeedRateChange);
        WriteLine(firstLine);
    } else {
        WriteLine(line);
    }
    // Lines outside the moves count as rapids.
    m_motion = {};
}

void CPostProcessor::MoveXY(const CPostMachine::Motion& motion, double x, double y, const char* rate,
                            const std::string& firstLine, const std::string& line, bool first)
{
    // The variables have to be set before the lines are expanded, and the current position moves
    // on after them, because the follower may need where the move began.
    m_variables.SetNumber("X", x, true);
    m_variables.SetNumber("Y", y, true);
    m_variables.CopyValue("F", rate);
    Move(motion, firstLine, line, first);
    m_dCurX = x;
    m_dCurY = y;
}

void CPostProcessor::RapidMoveXY(double x, double y, bool first)
{
    MoveXY({}, x, y, "FR", m_strFirstRapidRateMove, m_strRapidRateMove, first);
}

void CPostProcessor::FeedMoveXY(double x, double y, bool first)
{
    MoveXY({CPostMachine::Motion::feed}, x, y, "FC", m_strFirstFeedRateMove, m_strFeedRateMove, first);
}

// A move in Z alone puts the current X and Y back into their variables, which an arc or a template
// may have left otherwise. Numbers not marked to be written each time then stay out of the line if
// they are unchanged.
void CPostProcessor::SetZMoveXY()
{
    if (HasValue(m_dCurX))
        m_variables.SetNumber("X", m_dCurX, true);
    if (HasValue(m_dCurY))
        m_variables.SetNumber("Y", m_dCurY, true);
}

void CPostProcessor::RapidMoveZ(double z, bool first)
{
    SetZMoveXY();
    m_variables.SetNumber("Z", z, true);
    m_variables.CopyValue("F", "FR");
    // Within 1e-7 is level: unit conversions leave such differences.
    const bool up = !HasValue(m_dCurZ) || z > m_dCurZ + kEps;
    Move({CPostMachine::Motion::rapid, false, z}, up ? m_strRetractMove : m_strFirstRapidRateMove,
         m_strRapidRateMove, first);
    m_dCurZ = z;
}

void CPostProcessor::FeedMoveZ(double z, bool first)
{
    SetZMoveXY();
    m_variables.SetNumber("Z", z, true);
    m_variables.CopyValue("F", "FP");
    // From a height of 5, going to 2 uses the plunge templates and going to 7 the feed templates;
    // both run at the plunge rate FP. An unknown height counts as downwards.
    const bool down = !HasValue(m_dCurZ) || z < m_dCurZ - kEps;
    const CPostMachine::Motion feed{CPostMachine::Motion::feed, false, z};
    if (down)
        Move(feed, m_strFirstPlungeRateMove, m_strPlungeRateMove, first);
    else
        Move(feed, m_strFirstFeedRateMove, m_strFeedRateMove, first);
    m_dCurZ = z;
}

// Writes an arc by the template of its direction, or as chords when the file has none for it. The
// sign of direction chooses the template, while sweep carries its own sign for the angles.
void CPostProcessor::ArcMove(double cx, double cy, double radius, double startAngle, double sweep,
                             int direction, double endX, double endY, double tolerance, bool first)
{
    // An arc shorter than 0.01 mm is written as a straight move to its end. Radius times sweep is
    // its length, brought from inches to mm where needed.
    if ((m_bDocInches ? 25.4 : 1.0) * std::fabs(radius * sweep) < 0.01) {
        FeedMoveXY(endX, endY, true);
        return;
    }
    const bool cw = direction < 0;
    const std::string& line = cw ? m_strCwArcMove : m_strCcwArcMove;
    if (line.empty()) {
        // Chords within the tolerance: r (1 - cos(theta / 2)) <= tolerance.
        const double chord = tolerance > kEps ? tolerance : (m_bDocInches ? 0.01 / 25.4 : 0.01);
        long pieces = 1;
        // With a radius no larger than the tolerance one chord will do, and the acos argument
        // stays between 0 and 1.
        if (radius > chord) {
            // A radius of 10 with a tolerance of 0.01 allows about 0.0894 rad for each chord, so a
            // quarter turn of 1.5708 takes 18 pieces.
            const double theta = 2 * std::acos(1 - chord / radius);
            pieces = std::clamp(long(std::ceil(std::fabs(sweep) / theta)), 1L, 100000L);
        }
        double lastX = HasValue(m_dCurX) ? m_dCurX : cx + radius * std::cos(startAngle);
        double lastY = HasValue(m_dCurY) ? m_dCurY : cy + radius * std::sin(startAngle);
        bool firstSegment = first;
        for (long i = 1; i <= pieces; ++i) {
            const double a = startAngle + sweep * double(i) / double(pieces);
            // The last chord ends on the given end point, not on the computed one, so rounding
            // leaves no gap before the next move.
            const double x = i == pieces ? endX : cx + radius * std::cos(a);
            const double y = i == pieces ? endY : cy + radius * std::sin(a);
            // Measured from the last point written, so skipped steps add up until they are worth a
            // move. A skipped first step leaves the next one to be the first.
            if (std::fabs(x - lastX) + std::fabs(y - lastY) < kEps)
                continue;
            FeedMoveXY(x, y, firstSegment);
            firstSegment = false;
            lastX = x;
            lastY = y;
        }
        // Needed when the last chord was skipped: the next move still starts from the true end.
        m_dCurX = endX;
        m_dCurY = endY;
        return;
    }
    const double a = startAngle + sweep / 2;
    m_variables.SetNumber("IA", cx, true);
    m_variables.SetNumber("JA", cy, true);
    m_variables.SetNumber("I", cx - m_dCurX, true);
    m_variables.SetNumber("J", cy - m_dCurY, true);
    m_variables.SetNumber("Radius", radius, true);
    m_variables.SetNumber("X", endX, true);
    m_variables.SetNumber("Y", endY, true);
    m_variables.SetNumber("ArcStartX", m_dCurX, true);
    m_variables.SetNumber("ArcStartY", m_dCurY, true);
    m_variables.SetNumber("ArcMidX", cx + radius * std::cos(a), true);
    m_variables.SetNumber("ArcMidY", cy + radius * std::sin(a), true);
    m_variables.CopyValue("F", "FC");
    Move({CPostMachine::Motion::arc, cw}, cw ? m_strFirstCwArcMove : m_strFirstCcwArcMove, line, first);
    m_dCurX = endX;
    m_dCurY = endY;
}

void CPostProcessor::WriteEnd()
{
    // Writes the lines but leaves the file open; Close has to follow for the output to be kept.
    WriteLinesOf(m_endLines, SPostRefusal::atEnd);
}
