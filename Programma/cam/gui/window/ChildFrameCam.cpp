/*
 * Builds and runs the window of one CAM document: the toolpath tree on the left, with the drawing
 * view and edit panel in a nested splitter beside it. The frame owns the document and connects the
 * panes, so that a new tree selection refreshes the view and the view can rebuild the tree.
 * Activation publishes the drawing as the active one and puts a snap bar into the main status bar;
 * deactivation withdraws both.
 */
#include "cam/gui/window/ChildFrameCam.h"

#include "cad/gui/SnapBar.h"

#include "app/MainFrame.h"
#include "cad/gui/ActiveDrawing.h"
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

#include <QHeaderView>
#include <QTreeWidget>

namespace {

CChildFrameCam::SnapBarMaker& SnapBarMakerSlot()
{
    // One maker serves all CAM windows. As a local static it is built at first use, so it can be
    // set at any time during start-up.
    static CChildFrameCam::SnapBarMaker maker;
    return maker;
}

} // namespace

// Takes effect at the next activation of a window. An empty maker brings back the bar from
// MakeSnapBar.
void CChildFrameCam::SetSnapBarMaker(SnapBarMaker maker)
{
    SnapBarMakerSlot() = std::move(maker);
}

CChildFrameCam::CChildFrameCam(CNewMultiDocTemplate* docTemplate, std::unique_ptr<CDocCam> document,
                               QWidget* parent)
    : CChildFrame2D(docTemplate, parent), m_document(std::move(document))
{
    // The toolpath tree is filled by the toolpath commands; here it is the
    // left pane of the window.
    m_pTree = new CViewCam_Tree;
    m_pView = new CViewCam(m_document.get());
    m_pEditPanel = new CViewCam_EditPanel;
    m_pView->SetEditPanel(m_pEditPanel);
    m_pEditPanel->SetView(m_pView);
    m_pTree->SetView(m_pView);
    // The view reaches the tree through these two functions. Both capture the frame and use
    // m_pTree, so they must not be called once the tree is gone.
    m_pView->m_rebuildTree = [this](int index) { m_pTree->Rebuild(index); };
    m_pView->m_selectedTreeIndex = [this] { return m_pTree->GetSelectedItemData(false); };
    connect(m_pTree, &QTreeWidget::currentItemChanged, m_pView, [this] { m_pView->RefreshView(false); });
    m_pTree->Rebuild(-1);
    m_pOuterSplitter = new CStoredSplitterWnd(0);
    m_pOuterSplitter->setObjectName(QStringLiteral("CamSplitter"));
    m_pOuterSplitter->CreateSplit(m_pTree, nullptr, true);
    m_pInnerSplitter = m_pOuterSplitter->CreateNestedSplit(1, m_pView, m_pEditPanel, false);
    m_pView->setMinimumHeight(10);
    m_pEditPanel->setMinimumHeight(1);
    m_pOuterSplitter->setStretchFactor(0, 0);
    m_pOuterSplitter->setStretchFactor(1, 1);
    // The 200 to 800 split serves only until pane sizes have been stored.
    if (m_pOuterSplitter->HasStoredPanes())
        m_pOuterSplitter->LoadPaneSizes();
    else
        m_pOuterSplitter->setSizes({200, 800});
    // Resize and move events can arrive while the panes are still being built; their handlers
    // leave the panes alone until this is set.
    m_bPanesCreated = 1;
    setWidget(m_pOuterSplitter);
    AttachDocument(*m_document, *m_pView, true);
    InstallViewCamCommands(Commands(), *m_pView);
}

CChildFrameCam::~CChildFrameCam()
{
    DetachDocument();
    // The splitters keep their sizes; the views go before their document.
    delete widget();
    m_pView = nullptr;
    m_pEditPanel = nullptr;
    m_pTree = nullptr;
}

void CChildFrameCam::InitialUpdateFrame()
{
    m_pView->OnInitialUpdate();
    m_pEditPanel->OnInitialUpdate();
}

void CChildFrameCam::resizeEvent(QResizeEvent* event)
{
    CNewMDIChildWnd::resizeEvent(event);
    if (m_bPanesCreated)
        SizeViewRow(*m_pInnerSplitter, *m_pView);
}

void CChildFrameCam::moveEvent(QMoveEvent* event)
{
    CNewMDIChildWnd::moveEvent(event);
    if (m_bPanesCreated && m_pView)
        m_pView->m_bRedrawPending = 1;
}

void CChildFrameCam::OnClosing()
{
    m_pOuterSplitter->SavePaneSizes();
}

void CChildFrameCam::HostSnapBar()
{
    CControlStatusBar* bar = MainStatusBar();
    if (!bar || !bar->InsertPane(kSnapBarPaneId, 1))
        return;
    const int index = bar->CommandToIndex(kSnapBarPaneId);
    // The pane is looked up by its id, as the calls below need its index.
    if (index < 0)
        return;
    // An installed maker gets the view; otherwise the frame makes its own bar. If the maker
    // returns null, the pane remains, 720 wide and without a control.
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
    // Keeps the buttons in step when the snap switches change in the view.
    connect(m_pView, &CViewCam::SnapSwitchesChanged, snapBar, &CSnapBarBase::SyncButtons);
    return snapBar;
}

void CChildFrameCam::OnMDIActivate(bool activate)
{
    m_bActive = activate;
    CCamDrawing* drawing = m_document->GetCamDrawing();
    // Runs on both activation and deactivation, before a new bar is hosted, so that snap bar panes
    // do not pile up as the user moves between windows.
    RemoveExtraStatusPanes(MainStatusBar());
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
