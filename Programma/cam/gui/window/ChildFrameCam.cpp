#include "cam/gui/window/ChildFrameCam.h"

#include "cad/gui/SnapBar.h"

#include "app/MainFrame.h"
#include "cad/ViewLayout.h"
#include "cad/gui/ActiveDrawing.h"
#include "cad/gui/ChildFrameCad.h"
#include "cad/gui/OpenDocumentWindow.h"
#include "cam/gui/window/DocCam.h"
#include "cam/gui/window/ViewCam.h"
#include "cam/gui/window/ViewCamMenu.h"
#include "cam/gui/window/ViewCam_EditPanel.h"
#include "cam/gui/window/ViewCam_Tree.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "ui/StoredSplitterWnd.h"
#include "ui/bars/ControlStatusBar.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QTreeWidget>

namespace {

enum : unsigned {
    ID_FILE_SAVE_CMD = 57603,
    ID_FILE_SAVE_AS_CMD = 57604,
    ID_ZOOM_IN = 32807,
    ID_ZOOM_OUT = 32808,
    ID_ZOOM_EXTENTS = 32817,
    ID_ENLARGE_WORKING_AREA = 33198,
    ID_ZOOM_PREVIOUS = 33682,
};

CControlStatusBar* MainStatusBar(QWidget* from)
{
    QWidget* main = from->window();
    return main ? main->findChild<CControlStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

CChildFrameCam::SnapBarMaker& SnapBarMakerSlot()
{
    static CChildFrameCam::SnapBarMaker maker;
    return maker;
}

} // namespace

void CChildFrameCam::SetSnapBarMaker(SnapBarMaker maker)
{
    SnapBarMakerSlot() = std::move(maker);
}

CChildFrameCam::CChildFrameCam(CNewMultiDocTemplate* docTemplate, std::unique_ptr<CDocCam> document,
                               QWidget* parent)
    : CNewMDIChildWnd(docTemplate, parent), m_document(std::move(document))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The toolpath tree is filled by the toolpath commands; here it is the
    // left pane of the window.
    m_pTree = new CViewCam_Tree;
    m_pView = new CViewCam(m_document.get());
    m_pEditPanel = new CViewCam_EditPanel;
    m_pView->SetEditPanel(m_pEditPanel);
    m_pEditPanel->SetOwnerView(m_pView);
    m_pTree->SetView(m_pView);
    m_pView->m_rebuildTree = [this](int index) { m_pTree->Rebuild(index); };
    m_pView->m_selectedTreeIndex = [this] { return m_pTree->GetSelectedItemData(false); };
    connect(m_pTree, &QTreeWidget::currentItemChanged, m_pView, [this] { m_pView->RefreshView(false); });
    m_pTree->Rebuild(-1);
    connect(m_pView, &CViewCam::StatusText, this, [this](const QString& text) {
        if (CControlStatusBar* bar = MainStatusBar(this))
            bar->SetPaneText(0, text);
    });
    m_pOuterSplitter = new CStoredSplitterWnd(0);
    m_pOuterSplitter->setObjectName(QStringLiteral("CamSplitter"));
    m_pOuterSplitter->CreateSplit(m_pTree, nullptr, true);
    m_pInnerSplitter = m_pOuterSplitter->CreateNestedSplit(1, m_pView, m_pEditPanel, false);
    m_pView->setMinimumHeight(10);
    m_pEditPanel->setMinimumHeight(1);
    m_pOuterSplitter->setStretchFactor(0, 0);
    m_pOuterSplitter->setStretchFactor(1, 1);
    if (m_pOuterSplitter->HasStoredPanes())
        m_pOuterSplitter->LoadPaneSizes();
    else
        m_pOuterSplitter->setSizes({200, 800});
    m_bPanesCreated = 1;
    setWidget(m_pOuterSplitter);
    SetActiveView(m_pView);
    m_document->m_onTitleChanged = [this](const std::string& title) {
        setWindowTitle(QString::fromStdString(title));
    };
    setWindowTitle(QString::fromStdString(m_document->GetTitle()));
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                const bool active = now & Qt::WindowActive;
                if (active != bool(before & Qt::WindowActive))
                    OnMDIActivate(active);
            });
    InstallCommands();
}

CChildFrameCam::~CChildFrameCam()
{
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    if (m_bActive)
        OnMDIActivate(false);
    m_document->m_onTitleChanged = nullptr;
    // The splitters keep their sizes; the views go before their document.
    delete widget();
    m_pView = nullptr;
    m_pEditPanel = nullptr;
    m_pTree = nullptr;
}

void CChildFrameCam::InstallCommands()
{
    CCommandMap& commands = Commands();
    CViewCam* view = m_pView;
    auto guarded = [view](const char* label, std::function<void()> handler) {
        return [view, label, handler] { view->Guarded(label, handler); };
    };
    commands.SetHandler(ID_FILE_SAVE_CMD, [this] { m_document->OnFileSave(); });
    commands.SetHandler(ID_FILE_SAVE_AS_CMD, [this] { m_document->OnFileSaveAs(); });
    commands.SetHandler(ID_FILE_CLOSE, [this] { close(); });
    commands.SetHandler(ID_ZOOM_IN, guarded("CViewCam::OnZoomIn", [view] { view->OnZoomIn(); }));
    commands.SetHandler(ID_ZOOM_OUT, guarded("CViewCam::OnZoomOut", [view] { view->OnZoomOut(); }));
    commands.SetHandler(ID_ZOOM_EXTENTS, guarded("CViewCam::OnZoomExtents", [view] {
                            view->m_zoom.extentsFitted = 0;
                            view->OnZoomExtents();
                        }));
    commands.SetHandler(ID_ENLARGE_WORKING_AREA,
                        guarded("CViewCam::OnEnlargeWorkingArea", [view] { view->OnEnlargeWorkingArea(); }));
    commands.SetHandler(ID_ZOOM_PREVIOUS,
                        guarded("CViewCam::OnZoomPrevious", [view] { view->OnZoomPrevious(); }));
    InstallViewCamCommands(commands, *view);
}

void CChildFrameCam::InitialUpdateFrame()
{
    m_pView->OnInitialUpdate();
    m_pEditPanel->OnInitialUpdate();
}

void CChildFrameCam::ActivateFrame()
{
    showMaximized();
    if (mdiArea())
        mdiArea()->setActiveSubWindow(this);
}

void CChildFrameCam::resizeEvent(QResizeEvent* event)
{
    CNewMDIChildWnd::resizeEvent(event);
    if (!m_bPanesCreated)
        return;
    const int height = m_pInnerSplitter->height();
    const CFrameRows rows = FrameRowHeights(height, CChildFrameCad::GetSystemMetrics());
    m_pView->setMinimumHeight(rows.viewMin);
    const int view = std::max(rows.viewIdeal, rows.viewMin);
    m_pInnerSplitter->setSizes({view, std::max(0, height - m_pInnerSplitter->handleWidth() - view)});
}

void CChildFrameCam::moveEvent(QMoveEvent* event)
{
    CNewMDIChildWnd::moveEvent(event);
    if (m_bPanesCreated && m_pView)
        m_pView->m_bRedrawPending = 1;
}

void CChildFrameCam::closeEvent(QCloseEvent* event)
{
    if (!m_document->CanCloseFrame() || !m_document->SaveModified() || !m_document->OnCloseDocument()) {
        event->ignore();
        return;
    }
    // The next window opens with this one's column widths.
    m_pOuterSplitter->SavePaneSizes();
    CNewMDIChildWnd::closeEvent(event);
}

void CChildFrameCam::HostSnapBar()
{
    CControlStatusBar* bar = MainStatusBar(this);
    if (!bar || !bar->InsertPane(kSnapBarPaneId, 1))
        return;
    const int index = bar->CommandToIndex(kSnapBarPaneId);
    if (index < 0)
        return;
    QWidget* snapBar = SnapBarMakerSlot() ? SnapBarMakerSlot()(*m_pView) : MakeSnapBar(bar);
    CStatusPaneInfo info;
    if (bar->GetPaneInfoEx(index, info)) {
        info.width = snapBar ? snapBar->sizeHint().width() : 720;
        info.style = 0x100;
        bar->SetPaneInfoEx(index, info);
    }
    if (snapBar) {
        bar->AddPaneControl(snapBar, kSnapBarPaneId, true);
        snapBar->show();
    }
}

QWidget* CChildFrameCam::MakeSnapBar(QWidget* parent)
{
    auto* snapBar = new CSnapBarCam(parent);
    snapBar->SetView(m_pView);
    connect(m_pView, &CViewCam::SnapSwitchesChanged, snapBar, &CSnapBarBase::SyncButtons);
    return snapBar;
}

void CChildFrameCam::OnMDIActivate(bool activate)
{
    m_bActive = activate;
    CCamDrawing* drawing = m_document->GetCamDrawing();
    RemoveExtraStatusPanes(MainStatusBar(this));
    if (activate) {
        HostSnapBar();
        m_pEditPanel->setFocus();
        PublishActiveDrawing(*drawing, drawing->m_dTolerance, m_document->GetPathName());
        g_strLastCamPath = m_document->GetPathName();
        m_pView->m_bCursorSet = 1;
        m_pView->UpdateCursorShape(Qt::NoButton);
        m_pView->RefreshView(false);
        return;
    }
    WithdrawActiveDrawing(*drawing);
    m_pView->m_bCursorSet = 0;
    m_pView->UpdateCursorShape(Qt::NoButton);
    m_pView->viewport()->update();
}

CMyDocument* OpenCamDocumentWindow(CNewMDIFrameWnd* frame, CNewMultiDocTemplate* docTemplate,
                                   const std::string& path)
{
    return OpenDocumentWindow<CDocCam, CChildFrameCam>(frame, docTemplate, path);
}
