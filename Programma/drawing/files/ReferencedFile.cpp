/*
 * Checks that a referenced file exists and can be read, and asks the user for another one until
 * that holds or the user gives up. Picking goes through a replaceable callback kept in one shared
 * variable, whose default declines, so the loop also ends when no chooser has been installed.
 */
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"

#include <unistd.h>

namespace {

constexpr int kNotFound = 63825;
constexpr int kAccessDenied = 63826;

// Without a window nobody picks a file.
bool NoChooser(const std::string&, std::string&)
{
    return false;
}

ReferencedFileChooser g_chooser = NoChooser;

} // namespace

ReferencedFileChooser SetReferencedFileChooser(ReferencedFileChooser chooser)
{
    ReferencedFileChooser previous = g_chooser;
    // A null chooser brings back the declining default, so the loop can call g_chooser without a
    // test.
    g_chooser = chooser ? chooser : NoChooser;
    return previous;
}

bool BrowseForReferencedFile(std::string& path, int& picked)
{
    picked = 0;
    // Choices go into a copy, so path keeps its old value when the user gives up.
    std::string copy = path;
    bool exists = access(copy.c_str(), F_OK) == 0;
    bool readable = exists && access(copy.c_str(), R_OK) == 0;
    bool gaveUp = false;
    while (!(exists && readable)) {
        int text = exists ? kAccessDenied : kNotFound;
        if (AfxMessageBox(FormatC(LoadString(text).c_str(), copy.c_str()), MB_ICONERROR | MB_YESNO) !=
            IDYES) {
            gaveUp = true;
            break;
        }
        std::string chosen;
        if (!g_chooser(copy, chosen)) {
            gaveUp = true;
            break;
        }
        picked = 1;
        copy = chosen;
        exists = access(copy.c_str(), F_OK) == 0;
        readable = exists && access(copy.c_str(), R_OK) == 0;
    }
    if (exists && readable && !gaveUp)
        path = copy;
    return exists;
}
