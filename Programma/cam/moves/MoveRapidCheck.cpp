// Tells the user that a program was refused: as its lines would run, the
// tool would meet the material at rapid feed, or go below the stock top
// where the program cannot follow it.
#include "cam/moves/MoveContext.h"
#include "cam/post/PostRefusal.h"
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
std::string Where(const SPostRefusal& refusal, const std::string& toolpath)
{
    switch (refusal.where) {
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

} // namespace

void ReportRefusedProgram(const CToolpath& toolpath, const SPostRefusal& refusal, bool inches)
{
    const std::string& name = toolpath.m_strName;
    const std::string where = Where(refusal, name);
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
    case SPostRefusal::unplaced: {
        const std::string cause =
            refusal.cause.empty() ? LoadString(kUnplacedAtStart)
                                  : FormatC(LoadString(kUnplacedAfterLine).c_str(), refusal.cause.c_str());
        text = FormatC(LoadString(kUnplaced).c_str(), refusal.line.c_str(), where.c_str(), z.c_str(),
                       cause.c_str());
        break;
    }
    case SPostRefusal::noHeight:
        text = FormatC(LoadString(kNoHeight).c_str(), refusal.line.c_str(), where.c_str(), z.c_str());
        break;
    case SPostRefusal::none:
        return;
    }
    AfxMessageBox(text, MB_ICONERROR);
}
