#include "common/gui/SimStartup.h"

#include "common/gui/SimFrame.h"
#include "common/gui/SimMessageService.h"
#include "core/StringTable.h"

#include <QApplication>
#include <QSurfaceFormat>

#include <clocale>

void PrepareSimulatorGraphics()
{
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
}

void InitSimulator(const SimProgramInfo& info, const TfStringEntry* strings)
{
    // Qt switched to the user's locale: numbers in files and input always use '.'.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setOrganizationName("MarlekTeam software");
    QApplication::setApplicationName(info.name);
    SetBuiltInStrings(strings);
    // An Italian overlay that is missing leaves the English texts, silently.
    if (SimLanguageCode(info.name) == 0)
        LoadLanguageStrings((QApplication::applicationDirPath() + "/" + info.languageFile).toStdString());
    static CSimMessageService messages;
    SetMessageService(&messages);
}

int RunSimulator(QApplication& app, CSimFrame& frame)
{
    QStringList args = app.arguments();
    if (args.size() > 1)
        frame.OpenFile(args[1]);
    else
        frame.ReadHandOver();
    frame.ShowAtStart();
    return app.exec();
}
