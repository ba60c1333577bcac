// Tells the user that a program was refused: as its lines would run, the
// tool would meet the material at rapid feed, go below the stock top where
// the program cannot follow it, or cut with another tool than its own; or a
// line holds a word the program cannot follow, or one the machine refuses,
// or an arc it cannot cut.
#include "cam/moves/MoveContext.h"
#include "cam/post/machine/PostRefusal.h"
#include "cam/records/Toolpath.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"

#include <string>

namespace {

enum : int {
    kRapidIntoMaterial = 64982,
    kLineIntoMaterial = 64945,
    kUnplaced = 64923,
    kUnplacedAtStart = 64924,
    kUnplacedAfterLine = 64925,
    kNoHeight = 64926,
    kForToolpath = 64943,
    kAtStart = 64946,
    kAtToolChange = 64947,
    kAtEnd = 64948,
    kOtherTool = 64928,
    kHeldSinceLine = 64929,
    kHeldSinceStart = 64930,
    kToolNotInProgram = 64931,
    kToolUnchosen = 64932,
    kUnreadable = 64933,
    kNotFollowed = 64934,
    kFrameAfterMove = 64974,
    kOtherUnits = 64935,
    kRelative = 64936,
    kBlockDelete = 64937,
    kUnknownTool = 64938,
    kOtherLength = 64939,
    kDownFromUnknown = 64979,
    kStopNamesNoTool = 64769,
    kOptionalStop = 64770,
    kRejected = 64760,
    kArcNotCut = 64761,
    kArcRadiiDiffer = 64762,
    kArcNoCentre = 64763,
    kArcCentreAndRadius = 64764,
    kArcZeroRadius = 64765,
    kArcRadiusTooShort = 64766,
    kArcEndsAtStart = 64767,
    kEllipse = 64768,
};

// As fine as the guard judges (0.01 mm): in inches a fourth decimal.
std::string Places(int id, bool inches)
{
    std::string text = LoadString(id);
    if (inches)
        for (size_t at = text.find("%.3f"); at != std::string::npos; at = text.find("%.3f", at))
            text[at + 2] = '4';
    return text;
}

// Which lines of the program: "at the start of the program", "for the Toolpath 'A'" ...
std::string Where(SPostRefusal::Where where, const std::string& toolpath)
{
    switch (where) {
    case SPostRefusal::atStart:
        return LoadString(kAtStart);
    case SPostRefusal::atToolChange:
        return FormatC(LoadString(kAtToolChange).c_str(), toolpath.c_str());
    case SPostRefusal::atEnd:
        return LoadString(kAtEnd);
    case SPostRefusal::inMoves:
        break;
    }
    return FormatC(LoadString(kForToolpath).c_str(), toolpath.c_str());
}

// A tool as the message names it: "'6 mm flat' (T2)", "T2" without a
// description, or what the machine holds when no tool of the program has
// its number.
std::string ToolText(const std::string& description, int number, bool known)
{
    if (known)
        return description.empty() ? FormatC("T%d", number)
                                   : FormatC("'%s' (T%d)", description.c_str(), number);
    if (number < 0)
        return LoadString(kToolUnchosen);
    return FormatC(LoadString(kToolNotInProgram).c_str(), number);
}

std::string HeldText(const SPostRefusal& refusal)
{
    return ToolText(refusal.heldTool, refusal.heldNumber, refusal.heldKnown);
}

// Why a stop since the held tool came changed nothing; empty for none.
std::string StopText(const SPostRefusal& refusal)
{
    if (refusal.stopLine.empty())
        return {};
    return FormatC(LoadString(refusal.stopOptional ? kOptionalStop : kStopNamesNoTool).c_str(),
                   refusal.stopLine.c_str(), Where(refusal.stopWhere, refusal.stopToolpath).c_str());
}

// Why the arc of the line cannot be cut; its radii as the file's numbers.
std::string ArcText(const SPostRefusal& refusal)
{
    const std::string r1 = FormatC("%.4f", refusal.radius1), r2 = FormatC("%.4f", refusal.radius2);
    switch (refusal.arc) {
    case SPostRefusal::radiiDiffer:
        return FormatC(LoadString(kArcRadiiDiffer).c_str(), r1.c_str(), r2.c_str());
    case SPostRefusal::noCentre:
        return LoadString(kArcNoCentre);
    case SPostRefusal::centreAndRadius:
        return LoadString(kArcCentreAndRadius);
    case SPostRefusal::zeroRadius:
        return LoadString(kArcZeroRadius);
    case SPostRefusal::radiusTooShort:
        return FormatC(LoadString(kArcRadiusTooShort).c_str(), r1.c_str(), r2.c_str());
    case SPostRefusal::endsAtStart:
        break;
    }
    return LoadString(kArcEndsAtStart);
}

// The words of a line the program does not follow there, or cannot read.
std::string WordText(const SPostRefusal& refusal, const std::string& where)
{
    const char* line = refusal.line.c_str();
    const char* word = refusal.word.c_str();
    switch (refusal.kind) {
    case SPostRefusal::unreadable:
        return FormatC(LoadString(kUnreadable).c_str(), line, where.c_str(), word);
    case SPostRefusal::notFollowed:
        return FormatC(LoadString(kNotFollowed).c_str(), line, where.c_str(), word);
    case SPostRefusal::frameAfterMove:
        return FormatC(LoadString(kFrameAfterMove).c_str(), line, where.c_str(), word);
    case SPostRefusal::otherUnits:
        return FormatC(LoadString(kOtherUnits).c_str(), line, where.c_str(), word,
                       refusal.inchOutput ? "INCH" : "MM");
    case SPostRefusal::relative:
        return FormatC(LoadString(kRelative).c_str(), line, where.c_str(), word, refusal.cause.c_str());
    case SPostRefusal::blockDelete:
        return FormatC(LoadString(kBlockDelete).c_str(), line, where.c_str());
    case SPostRefusal::rejected:
        return FormatC(LoadString(kRejected).c_str(), line, where.c_str(), word);
    case SPostRefusal::arcNotCut:
        return FormatC(LoadString(kArcNotCut).c_str(), line, where.c_str(), ArcText(refusal).c_str());
    case SPostRefusal::ellipse:
        return FormatC(LoadString(kEllipse).c_str(), line, where.c_str(),
                       FormatC("%g", refusal.scaleX).c_str(), FormatC("%g", refusal.scaleY).c_str());
    default:
        return {};
    }
}

} // namespace

void ReportRefusedProgram(const CToolpath& toolpath, const SPostRefusal& refusal, bool inches)
{
    const std::string& name = toolpath.m_strName;
    const std::string where = Where(refusal.where, name);
    const std::string z = FormatC(inches ? "%.4f" : "%.3f", refusal.z);
    std::string text;
    switch (refusal.kind) {
    case SPostRefusal::intoMaterial:
        text = refusal.where == SPostRefusal::inMoves
                   ? FormatC(Places(kRapidIntoMaterial, inches).c_str(), name.c_str(), refusal.x, refusal.y,
                             refusal.z)
                   : FormatC(Places(kLineIntoMaterial, inches).c_str(), refusal.line.c_str(), where.c_str(),
                             refusal.tool.c_str(), refusal.x, refusal.y, refusal.z);
        break;
    case SPostRefusal::unplaced:
    case SPostRefusal::downFromUnknown: {
        const std::string cause =
            refusal.cause.empty() ? LoadString(kUnplacedAtStart)
                                  : FormatC(LoadString(kUnplacedAfterLine).c_str(), refusal.cause.c_str());
        text = refusal.kind == SPostRefusal::unplaced
                   ? FormatC(LoadString(kUnplaced).c_str(), refusal.line.c_str(), where.c_str(), z.c_str(),
                             cause.c_str())
                   : FormatC(LoadString(kDownFromUnknown).c_str(), refusal.line.c_str(), where.c_str(),
                             cause.c_str());
        break;
    }
    case SPostRefusal::noHeight:
        text = FormatC(LoadString(kNoHeight).c_str(), refusal.line.c_str(), where.c_str(), z.c_str());
        break;
    case SPostRefusal::otherTool: {
        const std::string held = refusal.cause.empty()
                                     ? LoadString(kHeldSinceStart)
                                     : FormatC(LoadString(kHeldSinceLine).c_str(), refusal.cause.c_str(),
                                               Where(refusal.causeWhere, refusal.causeToolpath).c_str());
        text = FormatC(LoadString(kOtherTool).c_str(), name.c_str(), HeldText(refusal).c_str(),
                       ToolText(refusal.ownTool, refusal.ownNumber, true).c_str(), held.c_str(),
                       StopText(refusal).c_str());
        break;
    }
    case SPostRefusal::unknownTool:
        text = FormatC(LoadString(kUnknownTool).c_str(), refusal.line.c_str(), where.c_str(), z.c_str(),
                       HeldText(refusal).c_str());
        break;
    case SPostRefusal::otherLength:
        text = FormatC(LoadString(kOtherLength).c_str(), refusal.line.c_str(), where.c_str(),
                       refusal.lengthNumber, refusal.word.c_str(), refusal.cause.c_str(),
                       HeldText(refusal).c_str());
        break;
    case SPostRefusal::unreadable:
    case SPostRefusal::notFollowed:
    case SPostRefusal::frameAfterMove:
    case SPostRefusal::otherUnits:
    case SPostRefusal::relative:
    case SPostRefusal::blockDelete:
    case SPostRefusal::rejected:
    case SPostRefusal::arcNotCut:
    case SPostRefusal::ellipse:
        text = WordText(refusal, where);
        break;
    case SPostRefusal::none:
        return;
    }
    AfxMessageBox(text, MB_ICONERROR);
}
