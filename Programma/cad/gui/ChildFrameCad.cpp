/*
 * Builds the window of a CAD drawing, a splitter holding a view and a command panel that know each
 * other, and makes its drawing the program's current one while the window is active. Activation
 * publishes the drawing and adds the snap bar to the status bar; deactivation withdraws both. The
 * window owns the document and the views point into it, so destruction runs in a fixed order:
 * detach, delete the views, then release the document.
 */
#include "cad/gui/ChildFrameCad.h"
#include "cad/gui/ActiveDrawing.h"
#include "cad/gui/OpenDocumentWindow.h"
#include "ui/DotCursor.h"

#include "app/MainFrame.h"
#include "cad/gui/DocCad.h"
#include "cad/gui/SnapBar.h"
#include "cad/gui/ViewCad.h"
#include "cad/gui/ViewCadMenu.h"
#include "cad/gui/ViewCad_EditPanel.h"
#include "core/ProgramGlobals.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "ui/bars/ControlStatusBar.h"

#include <QSplitter>

namespace {

enum : unsigned {
    ID_EXPORT_DXF = 33155,
    ID_ZOOM_RASTER_RESOLUTION = 33202,
    ID_SYNCHRONIZE_VIEWS = 33683,
    ID_CLOSE_WINDOW = 32859,
    ID_SNAP_BAR_PANE = 352,
};

} // namespace

CChildFrameCad::CChildFrameCad(CNewMultiDocTemplate* docTemplate, std::unique_ptr<CDocCad> document,
                               QWidget* parent)
    : CChildFrame2D(docTemplate, parent), m_document(std::move(document))
{
    m_splitter = new QSplitter(Qt::Vertical);
    m_splitter->setChildrenCollapsible(false);
    m_view = new CViewCad(m_document.get());
    m_panel = new CViewCad_EditPanel;
    m_view->SetCommandPanel(m_panel);
    m_panel->SetView(m_view);
    // Only a starting value: SizeViewRow sets the view's real minimum at each resize.
    m_view->setMinimumHeight(10);
    m_panel->setMinimumHeight(1);
    m_splitter->addWidget(m_view);
    m_splitter->addWidget(m_panel);
    // Extra height goes to the view; the command panel keeps its own.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    setWidget(m_splitter);
    // Needs the finished view, since the handlers capture its pointer. InstallCommands then adds
    // the CAD commands to the same map.
    AttachDocument(*m_document, *m_view, false);
    InstallCommands();
}

CChildFrameCad::~CChildFrameCad()
{
    DetachDocument();
    // The views go before the document they show.
    delete widget();
    // Deleting the splitter deleted both children, so the pointers are cleared. m_document is a
    // member and is destroyed only after this body ends.
    m_view = nullptr;
    m_panel = nullptr;
}

void CChildFrameCad::InstallCommands()
{
    CCommandMap& commands = Commands();
    CViewCad* view = m_view;
    // Like File > Close, through the question whether to save.
    commands.SetHandler(ID_CLOSE_WINDOW, [this] { close(); });
    commands.SetHandler(ID_EXPORT_DXF, [view] {
        view->Guarded("CViewCad::OnFileEsportasudxf", [view] { view->OnExportDxf(); });
    });
    commands.SetHandler(ID_ZOOM_RASTER_RESOLUTION, [view] {
        view->Guarded("CViewCad::OnZoomRasterResolution", [view] { view->OnZoomRasterResolution(); });
    });
    commands.SetHandler(ID_SYNCHRONIZE_VIEWS, [view] { view->OnSynchronizeViews(); });
    // The check mark is read from the drawing at each update, so it follows the flag whatever
    // changed it. Without a drawing it shows unchecked.
    commands.SetUpdater(ID_SYNCHRONIZE_VIEWS, [view](QAction* action) {
        action->setCheckable(true);
        action->setChecked(view->GetDrawing() && view->GetDrawing()->m_bSyncViews);
    });
    InstallViewCadCommands(commands, *view);
}

void CChildFrameCad::ShowSnapBar(CControlStatusBar* bar)
{
    if (!bar)
        return;
    auto* snapBar = new CSnapBarCad(bar);
    snapBar->SetView(m_view);
    connect(m_view, &CViewCad::SnapSwitchesChanged, snapBar, &CSnapBarBase::SyncButtons);
    bar->InsertPane(ID_SNAP_BAR_PANE, 1);
    const int index = bar->CommandToIndex(ID_SNAP_BAR_PANE);
    // A negative index means the status bar holds no such pane. Deleting the snap bar also ends
    // the connection made above.
    if (index < 0) {
        delete snapBar;
        return;
    }
    CStatusPaneInfo pane;
    // The pane's present settings are read first, so that only width and style change when they
    // are written back.
    bar->GetPaneInfoEx(index, pane);
    pane.width = snapBar->sizeHint().width();
    pane.style = SBPS_NOBORDERS;
    bar->SetPaneInfoEx(index, pane);
    bar->AddPaneControl(snapBar, ID_SNAP_BAR_PANE, true);
    snapBar->show();
}

void CChildFrameCad::InitialUpdateFrame()
{
    m_view->OnInitialUpdate();
    m_panel->OnInitialUpdate();
}

void CChildFrameCad::resizeEvent(QResizeEvent* event)
{
    CNewMDIChildWnd::resizeEvent(event);
    // Comes after the base handler because the rows are worked out from the splitter's height.
    SizeViewRow(*m_splitter, *m_view);
}

void CChildFrameCad::moveEvent(QMoveEvent* event)
{
    CNewMDIChildWnd::moveEvent(event);
    // One full repaint at the view's next tick, not at once.
    m_view->m_bRepaintPending = 1;
}

void CChildFrameCad::OnMDIActivate(bool activate)
{
    // DetachDocument reads this flag to decide whether a last deactivation is still due.
    m_bActive = activate;
    CCadDrawing* drawing = m_document->GetDrawing();
    // Done in both directions, so a repeated activation does not leave two snap bars behind.
    RemoveExtraStatusPanes(MainStatusBar());
    if (activate) {
        ShowSnapBar(MainStatusBar());
        m_panel->setFocus();
        PublishActiveDrawing(*drawing, drawing->m_settings.tolerance, m_document->GetPathName());
        g_strActiveCadPath = m_document->GetPathName();
        m_view->m_bActiveView = 1;
        m_view->viewport()->setCursor(MakeDotCursor());
        m_view->RefreshView(false);
        return;
    }
    // Uses the drawing itself, so the last deactivation has to come before the document is
    // destroyed.
    WithdrawActiveDrawing(*drawing);
    m_view->m_bActiveView = 0;
    m_view->viewport()->setCursor(Qt::ArrowCursor);
    m_view->viewport()->update();
}

CMyDocument* OpenCadDocumentWindow(CNewMDIFrameWnd* frame, CNewMultiDocTemplate* docTemplate,
                                   const std::string& path)
{
    return OpenDocumentWindow<CDocCad, CChildFrameCad>(frame, docTemplate, path);
}
