/*
 * Finds a controller program through its remembered path, or through an open dialog, and starts it
 * with a G-code file. Both public functions pick a row of one table and pass it to the same
 * routine, which settles the path, stores it and launches. The started program is detached, so the
 * call returns without waiting for it to end.
 */
#include "hotwire/ControllerLaunch.h"

#include "core/FileChoiceService.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace {

constexpr const char* kSection = "FoamCuttingWizard";
constexpr int kCannotRun = 64545; // "Impossible to run the application\n%s\n..."

struct SController {
    const char* key;
    const char* initialName;
    const char* filter;
};

// Rows are picked by position: 0 and 1 by edition, 2 by kPlanetCnc. Keep the order when adding a
// controller.
const SController kControllers[] = {
    {"DroskFoam", "DroskFoam", "drosk Foam application (*)|*||"},
    {"DroskFoamLE", "DroskFoamLE", "drosk Foam LE application (*)|*||"},
    {"PlanetcncExe", "CNCUSBController", "CNCUSBController (*)|*||"},
};
constexpr int kPlanetCnc = 2;

bool IsFile(const std::string& path)
{
    return !path.empty() && QFileInfo(QString::fromStdString(path)).isFile();
}

bool Start(const std::string& program, const std::string& gcodeFile)
{
    // An argument vector: blanks in either path cannot split or start anything else.
    if (QProcess::startDetached(QString::fromStdString(program),
                                QStringList{QString::fromStdString(gcodeFile)}))
        return true;
    // The message text is itself the format string and takes the program path for its %s.
    AfxMessageBox(FormatC(LoadString(kCannotRun).c_str(), program.c_str()), MB_OK | MB_ICONERROR);
    return false;
}

bool Run(const SController& controller, const std::string& gcodeFile)
{
    CSettingsFile settings;
    std::string path = settings.GetString(kSection, controller.key, "");
    if (!IsFile(path)) {
        // A stored path that no longer names a file stays as the dialog's starting point; the
        // initial name is used only when nothing was stored.
        if (path.empty())
            path = controller.initialName;
        if (!ChooseOpenFile(path, controller.filter, "") || !IsFile(path))
            return false;
    }
    // Stored before the launch, so the choice survives a program that fails to start.
    settings.WriteString(kSection, controller.key, path);
    return Start(path, gcodeFile);
}

} // namespace

bool RunMachineControlProgram(const std::string& gcodeFile, int edition)
{
    // Any edition other than editionDroskFoamLE uses the first row.
    return Run(kControllers[edition == editionDroskFoamLE ? 1 : 0], gcodeFile);
}

bool RunPlanetCncController(const std::string& gcodeFile)
{
    return Run(kControllers[kPlanetCnc], gcodeFile);
}
