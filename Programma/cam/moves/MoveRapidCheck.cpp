// Tells the user that a program was refused: it would have driven the tool
// into the material at rapid feed.
#include "cam/moves/MoveContext.h"
#include "cam/records/Toolpath.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"

namespace {

constexpr int kRapidIntoMaterial = 64982;

} // namespace

void ReportRapidIntoMaterial(const CToolpath& toolpath, double x, double y, double z)
{
    AfxMessageBox(FormatC(LoadString(kRapidIntoMaterial).c_str(), toolpath.m_strName.c_str(), x, y, z),
                  MB_ICONERROR);
}
