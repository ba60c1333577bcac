#include "app/ProgramFolders.h"

#include "core/ProgramGlobals.h"

#include <QCoreApplication>
#include <QStandardPaths>

void InitProgramFolders()
{
    auto location = [](QStandardPaths::StandardLocation which) {
        QString path = QStandardPaths::writableLocation(which);
        return path.isEmpty() ? QCoreApplication::applicationDirPath().toStdString()
                              : path.toStdString();
    };
    // GenericDataLocation is the folder shared by every program of the user,
    // as the application-data folder is.
    const std::string appData = WithTrailingSlash(location(QStandardPaths::GenericDataLocation));
    const std::string documents = WithTrailingSlash(location(QStandardPaths::DocumentsLocation));
    SetProgramFolders(QCoreApplication::applicationDirPath().toStdString(), documents + "TavroFoam/",
                      appData + "TavroFoam/", appData + "MarlekShared/");
}
