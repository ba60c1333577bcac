/*
 * Works out where the program's data and the user's files live and hands the paths to
 * SetProgramFolders. InitProgramFolders takes the given program folder or asks
 * DefaultProgramFolder, and uses it again in place of a user location that cannot be had.
 */
#include "app/ProgramFolders.h"

#include "core/ProgramGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

std::string DefaultProgramFolder()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    // cleanPath resolves the two dots: an executable in /opt/x/bin gives /opt/x/share/tavrofoam.
    const QString installed = QDir::cleanPath(exeDir + QStringLiteral("/../share/tavrofoam"));
    if (QFileInfo(installed).isDir())
        return installed.toStdString();
    return exeDir.toStdString();
}

void InitProgramFolders(const std::string& programFolder)
{
    const std::string program = programFolder.empty() ? DefaultProgramFolder() : programFolder;
    // An existing folder of the user's, or empty.
    auto location = [](QStandardPaths::StandardLocation which) {
        const QString path = QStandardPaths::writableLocation(which);
        if (path.isEmpty())
            return std::string();
        // A missing location is created with its parents. The isDir test then decides, so a failed
        // mkpath ends as an empty string and leads to the fallbacks below.
        QDir().mkpath(path);
        return QFileInfo(path).isDir() ? path.toStdString() : std::string();
    };
    // GenericDataLocation is the folder shared by every program of the user,
    // as the application-data folder is.
    const std::string appData = location(QStandardPaths::GenericDataLocation);
    const std::string documents = location(QStandardPaths::DocumentsLocation);
    SetProgramFolders(program, documents.empty() ? program : WithTrailingSlash(documents) + "TavroFoam/",
                      appData.empty() ? program : WithTrailingSlash(appData) + "TavroFoam/",
                      appData.empty() ? std::string() : WithTrailingSlash(appData) + "MarlekShared/");
    // An empty shared folder is the sign that there is none, so it is cleared once
    // SetProgramFolders has run.
    if (appData.empty())
        g_strSharedFolder.clear();
}
