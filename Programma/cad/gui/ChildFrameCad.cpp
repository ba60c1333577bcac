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

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QSplitter>
#include <QStyle>

namespace {

enum : unsigned {
    ID_FILE_SAVE_CMD = 57603,
    ID_FILE_SAVE_AS_CMD = 57604,
    ID_ZOOM_IN = 32807,
    ID_ZOOM_OUT = 32808,
    ID_ZOOM_EXTENTS = 32817,
    ID_EXPORT_DXF = 33155,
    ID_ENLARGE_WORKING_AREA = 33198,
    ID_ZOOM_RASTER_RESOLUTION = 33202,
    ID_ZOOM_PREVIOUS = 33682,
    ID_SYNCHRONIZE_VIEWS = 33683,
    ID_CLOSE_WINDOW = 32859,
    ID_SNAP_BAR_PANE = 352,
};

CControlStatusBar* MainStatusBar(QWidget* from)
{
    QWidget* main = from->window();
    return main ? main->findChild<CControlStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

CSystemMetrics CChildFrameCad::GetSystemMetrics()
{
    CSystemMetrics metrics;
    if (const QStyle* style = QApplication::style()) {
        const int frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        if (frame > 0)
            metrics.cxFrame = metrics.cyFrame = frame;
        const int caption = style->pixelMetric(QStyle::PM_TitleBarHeight);
        if (caption > 0)
            metrics.cyCaption = caption;
    }
    return metrics;
}

CChildFrameCad::CChildFrameCad(CNewMultiDocTemplate* docTemplate, std::unique_ptr<CDocCad> document,
                               QWidget* parent)
    : CNewMDIChildWnd(docTemplate, parent), m_document(std::move(document))
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_splitter = new QSplitter(Qt::Vertical);
    m_splitter->setChildrenCollapsible(false);
    m_view = new CViewCad(m_document.get());
    m_panel = new CViewCad_EditPanel;
    m_view->SetCommandPanel(m_panel);
    m_panel->SetView(m_view);
    connect(m_view, &CViewCad::StatusText, this, [this](const QString& text) {
        if (CControlStatusBar* bar = MainStatusBar(this))
            bar->SetPaneText(0, text);
    });
    m_view->setMinimumHeight(10);
    m_panel->setMinimumHeight(1);
    m_splitter->addWidget(m_view);
    m_splitter->addWidget(m_panel);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    setWidget(m_splitter);
    // The shell's commands (printing) reach the document through the view,
    // not through the splitter that holds it.
    SetActiveView(m_view);
    m_document->m_onTitleChanged = [this](const std::string& title) { UpdateTitle(title); };
    UpdateTitle(m_document->GetTitle());
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                const bool active = now & Qt::WindowActive;
                if (active != bool(before & Qt::WindowActive))
                    OnMDIActivate(active);
            });
    InstallCommands();
}

CChildFrameCad::~CChildFrameCad()
{
    // The window's own destructor still reports a change of state.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    if (m_bActive)
        OnMDIActivate(false);
    m_document->m_onTitleChanged = nullptr;
    // The views go before the document they show.
    delete widget();
    m_view = nullptr;
    m_panel = nullptr;
}

void CChildFrameCad::UpdateTitle(const std::string& title)
{
    setWindowTitle(QString::fromStdString(title));
}

void CChildFrameCad::InstallCommands()
{
    CCommandMap& commands = Commands();
    CViewCad* view = m_view;
    auto guarded = [view](const char* label, std::function<void()> handler) {
        return [view, label, handler] { view->Guarded(label, handler); };
    };
    commands.SetHandler(ID_FILE_SAVE_CMD, [this] { m_document->OnFileSave(); });
    commands.SetHandler(ID_FILE_SAVE_AS_CMD, [this] { m_document->OnFileSaveAs(); });
    // Both close through the question whether to save a changed drawing.
    commands.SetHandler(ID_FILE_CLOSE, [this] { close(); });
    commands.SetHandler(ID_CLOSE_WINDOW, [this] { close(); });
    commands.SetHandler(ID_EXPORT_DXF,
                        guarded("CViewCad::OnFileEsportasudxf", [view] { view->OnExportDxf(); }));
    commands.SetHandler(ID_ZOOM_IN, guarded("CViewCad::OnZoomIn", [view] { view->OnZoomIn(); }));
    commands.SetHandler(ID_ZOOM_OUT, guarded("CViewCad::OnZoomOut", [view] { view->OnZoomOut(); }));
    commands.SetHandler(ID_ZOOM_EXTENTS,
                        guarded("CViewCad::OnZoomExtents", [view] { view->OnZoomExtents(); }));
    commands.SetHandler(ID_ENLARGE_WORKING_AREA,
                        guarded("CViewCad::OnEnlargeWorkingArea", [view] { view->OnEnlargeWorkingArea(); }));
    commands.SetHandler(ID_ZOOM_PREVIOUS,
                        guarded("CViewCad::OnZoomPrevious", [view] { view->OnZoomPrevious(); }));
    commands.SetHandler(ID_ZOOM_RASTER_RESOLUTION, guarded("CViewCad::OnZoomRasterResolution",
                                                           [view] { view->OnZoomRasterResolution(); }));
    commands.SetHandler(ID_SYNCHRONIZE_VIEWS, [view] { view->OnSynchronizeViews(); });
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
    if (index < 0) {
        delete snapBar;
        return;
    }
    CStatusPaneInfo pane;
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

void CChildFrameCad::ActivateFrame()
{
    showMaximized();
    if (mdiArea())
        mdiArea()->setActiveSubWindow(this);
}

void CChildFrameCad::resizeEvent(QResizeEvent* event)
{
    CNewMDIChildWnd::resizeEvent(event);
    // The view takes its ideal height; the command line the rest, as the
    // last row of a splitter does.
    const int height = m_splitter->height();
    const CFrameRows rows = FrameRowHeights(height, GetSystemMetrics());
    m_view->setMinimumHeight(rows.viewMin);
    const int view = std::max(rows.viewIdeal, rows.viewMin);
    m_splitter->setSizes({view, std::max(0, height - m_splitter->handleWidth() - view)});
}

void CChildFrameCad::moveEvent(QMoveEvent* event)
{
    CNewMDIChildWnd::moveEvent(event);
    // One full repaint at the view's next tick, not at once.
    m_view->m_bRepaintPending = 1;
}

void CChildFrameCad::closeEvent(QCloseEvent* event)
{
    if (!m_document->CanCloseFrame() || !m_document->SaveModified() || !m_document->OnCloseDocument()) {
        event->ignore();
        return;
    }
    CNewMDIChildWnd::closeEvent(event);
}

void CChildFrameCad::OnMDIActivate(bool activate)
{
    m_bActive = activate;
    CCadDrawing* drawing = m_document->GetDrawing();
    RemoveExtraStatusPanes(MainStatusBar(this));
    if (activate) {
        ShowSnapBar(MainStatusBar(this));
        m_panel->setFocus();
        PublishActiveDrawing(*drawing, drawing->m_settings.tolerance, m_document->GetPathName());
        g_strActiveCadPath = m_document->GetPathName();
        m_view->m_bActiveView = 1;
        m_view->viewport()->setCursor(MakeDotCursor());
        m_view->RefreshView(false);
        return;
    }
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
