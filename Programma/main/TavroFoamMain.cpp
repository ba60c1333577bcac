#include "app/ArchivioDlg.h"
#include "app/MainFrame.h"
#include "app/TavroFoamApp.h"
#include "core/FileSizeSignal.h"
#include "hotwire/gui/CutSettingsDialogs.h"
#include "main/TavroFoamWindows.h"
#include "preview3d/gui/PreviewDlg.h"
#include "ui/SplashWnd.h"
#include "ui/menu/NewFrame.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <clocale>

int main(int argc, char** argv)
{
    // A save past the file-size limit fails and says so; the program goes on.
    IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    // Settings (toolbar layouts, window positions) under the company's key.
    QCoreApplication::setOrganizationName(QStringLiteral("MarlekTeam software"));
    QCoreApplication::setApplicationName(QStringLiteral("tavroFoam"));
    // Every window without an icon of its own (frame, document windows) shows the program's.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app_tavrofoam.svg")));
    // Qt switched to the user's locale: numbers in files and input always use '.'.
    std::setlocale(LC_NUMERIC, "C");
    // One instance per user, folders, services and tables; a second start
    // hands its file to the first and ends here.
    CTavroFoamApp theApp;
    if (!theApp.InitInstance(app.arguments().mid(1)))
        return 0;
    // The start-up picture stays until the main window is up (10 s at most).
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen();
    // Model code that shows a 3D scene (mould export, project preview) opens the 3D Preview.
    InstallScenePreviewDialog();
    // The cutting wizards' output commands show their format's settings first.
    InstallCutSettingsDialogs();

    std::unique_ptr<STavroFoamWindows> windows = CreateTavroFoamWindows(theApp);
    if (!windows)
        return 1;
    CSplashWnd::BringToFront();
    if (windows->layoutRestored)
        windows->frame->show();
    else
        windows->frame->showMaximized();
    CSplashWnd::CloseSplash();
    // The projects are the first thing the user sees once the frame is up.
    QTimer::singleShot(0, windows->frame.get(),
                       [frame = windows->frame.get()] { RunProjectsManager(frame); });
    const int result = app.exec();
    SaveFrameLayout(windows->frame.get());
    theApp.ExitInstance();
    windows.reset();
    return result;
}
