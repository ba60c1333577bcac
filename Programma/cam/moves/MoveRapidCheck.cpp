// Tells the user that a program was refused: it would have driven the tool
// into the material at rapid feed.
#include "cam/moves/MoveContext.h"
#include "cam/records/Toolpath.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"

#include <string>

namespace {

constexpr int kRapidIntoMaterial = 64982;

} // namespace

void ReportRapidIntoMaterial(const CToolpath& toolpath, double x, double y, double z, bool inches)
{
    // As fine as the guard judges (0.01 mm): in inches a fourth decimal.
    std::string text = LoadString(kRapidIntoMaterial);
    if (inches)
        for (size_t at = text.find("%.3f"); at != std::string::npos; at = text.find("%.3f", at))
            text[at + 2] = '4';
    AfxMessageBox(FormatC(text.c_str(), toolpath.m_strName.c_str(), x, y, z), MB_ICONERROR);
}
