#include "main/TavroFoamWindows.h"

#include "app/DocumentWindows.h"
#include "app/FrameTitle.h"
#include "app/MainFrame.h"
#include "app/TavroFoamApp.h"
#include "cad/gui/AttributeValuesDlg.h"
#include "cad/gui/ChildFrameCad.h"
#include "cam/gui/CamDialogs.h"
#include "cam/gui/window/ChildFrameCam.h"
#include "ui/bars/ControlStatusBar.h"
#include "ui/mdi/MdiClientBackground.h"
#include "ui/mdi/MdiTabCtrl.h"
#include "ui/menu/NewFrame.h"

#include <QGuiApplication>
#include <QScreen>

std::unique_ptr<STavroFoamWindows> CreateTavroFoamWindows(CTavroFoamApp& app)
{
    auto windows = std::make_unique<STavroFoamWindows>();
    // The two document types; their menus take the icons of their toolbars.
    windows->cad = std::make_unique<CNewMultiDocTemplate>(278);
    for (int toolbar : {325, 294, 295})
        windows->cad->m_NewMenuShared.LoadToolBar(toolbar);
    // Drawings open in CAD windows.
    SetDocumentWindowMaker(1, OpenCadDocumentWindow);
    // Inserted blocks ask for their attribute values in dialog 463.
    static CAttributeValuesDialogService attributeValues;
    windows->cam = std::make_unique<CNewMultiDocTemplate>(469);
    windows->cam->LoadDocString(469);
    for (int toolbar : {134, 131, 130, 135})
        windows->cam->m_NewMenuShared.LoadToolBar(toolbar);
    // CAM projects open in CAM windows.
    SetDocumentWindowMaker(2, OpenCamDocumentWindow);
    CNewMenu::SetMenuDrawMode(2);

    windows->frame = std::make_unique<CNewMDIFrameWnd>();
    CNewMDIFrameWnd* frame = windows->frame.get();
    if (!frame->LoadFrame(128))
        return nullptr;
    // The title names the active document.
    new CFrameTitle(frame, frame->GetMdiArea(), QStringLiteral("TavroFoam"));
    frame->m_NewMenu.LoadToolBar(128);
    // The status bar starts with the message pane; child frames add theirs.
    auto* statusBar = new CControlStatusBar;
    statusBar->SetIndicators({0});
    statusBar->setMinimumHeight(28);
    frame->setStatusBar(statusBar);
    (new CMdiClientBackground(frame))->SubclassWindow(frame->GetMdiArea());
    // Tabs at the top, without icons, from the second document window on.
    (new CMdiTabCtrl(frame))->Create(frame, frame->GetMdiArea(), CMdiTabCtrl::kTop | CMdiTabCtrl::kMinTwo);
    CreateMainToolbars(frame);
    InstallToolbarIdleRule(frame);
    const QScreen* screen = QGuiApplication::primaryScreen();
    windows->layoutRestored = RestoreFrameLayout(frame, screen ? screen->size().height() : 768);
    // "Tool database" of the CAM menu; a CAM view may answer it first.
    frame->Commands().SetHandler(34114, [frame] { RunToolDatabaseDialog(frame); });
    app.AttachMainFrame(frame);
    return windows;
}
