/*
 * Warns with a message box whose text comes from the string table, filled in with the path and
 * then the count.
 */
#include "drawing/files/ElementsLeftOut.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"

namespace {

constexpr int kElementsLeftOutMessage = 64988;

} // namespace

void ReportElementsLeftOut(const std::string& path, int32_t count)
{
    AfxMessageBox(FormatC(LoadString(kElementsLeftOutMessage).c_str(), path.c_str(), int(count)),
                  MB_ICONWARNING);
}
