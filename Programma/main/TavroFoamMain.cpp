#include "app/DocumentWindows.h"
#include "app/FrameTitle.h"
#include "app/MainFrame.h"
#include "app/TavroFoamApp.h"
#include "cad/gui/ChildFrameCad.h"
#include "preview3d/gui/PreviewDlg.h"
#include "ui/MainWindow.h"
#include "ui/SplashWnd.h"
#include "ui/bars/ControlStatusBar.h"
#include "ui/mdi/MdiClientBackground.h"
#include "ui/mdi/MdiTabCtrl.h"
#include "ui/menu/NewFrame.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

#include <clocale>
#include <memory>

int main(int argc, char** argv)
{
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

    // The two document types; their menus take the icons of their toolbars.
    auto cad = std::make_unique<CNewMultiDocTemplate>(278);
    for (int toolbar : {325, 294, 295})
        cad->m_NewMenuShared.LoadToolBar(toolbar);
    // Drawings open in CAD windows.
    SetDocumentWindowMaker(1, OpenCadDocumentWindow);
    auto cam = std::make_unique<CNewMultiDocTemplate>(469);
    cam->LoadDocString(469);
    for (int toolbar : {134, 131, 130, 135})
        cam->m_NewMenuShared.LoadToolBar(toolbar);
    CNewMenu::SetMenuDrawMode(2);

    auto frame = std::make_unique<CNewMDIFrameWnd>();
    if (!frame->LoadFrame(128))
        return 1;
    // The title names the active document.
    new CFrameTitle(frame.get(), frame->GetMdiArea(), QStringLiteral("TavroFoam"));
    frame->m_NewMenu.LoadToolBar(128);
    // The status bar starts with the message pane; child frames add theirs.
    auto* statusBar = new CControlStatusBar;
    statusBar->SetIndicators({0});
    statusBar->setMinimumHeight(28);
    frame->setStatusBar(statusBar);
    (new CMdiClientBackground(frame.get()))->SubclassWindow(frame->GetMdiArea());
    // Tabs at the top, without icons, from the second document window on.
    (new CMdiTabCtrl(frame.get()))
        ->Create(frame.get(), frame->GetMdiArea(), CMdiTabCtrl::kTop | CMdiTabCtrl::kMinTwo);
    CreateMainToolbars(frame.get());
    InstallToolbarIdleRule(frame.get());
    const QScreen* screen = QGuiApplication::primaryScreen();
    const bool restored = RestoreFrameLayout(frame.get(), screen ? screen->size().height() : 768);
    theApp.AttachMainFrame(frame.get());
    CSplashWnd::BringToFront();
    if (restored)
        frame->show();
    else
        frame->showMaximized();
    CSplashWnd::CloseSplash();
    const int result = app.exec();
    SaveFrameLayout(frame.get());
    theApp.ExitInstance();
    frame.reset();
    return result;
}
