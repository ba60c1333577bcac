#pragma once

#include "cad/gui/ChildFrame2D.h"

#include <functional>
#include <memory>
#include <string>

class CDocCam;
class CMyDocument;
class CStoredSplitterWnd;
class CViewCam;
class CViewCam_EditPanel;
class CViewCam_Tree;

// The MDI child window of a CAM project: the toolpath tree on the left, the
// view above the command line on the right. While it is the active window
// it publishes the project's palette, unit factor and tolerance to the rest
// of the program and hosts the CAM snap bar in the status bar. It owns its
// document.
class CChildFrameCam : public CChildFrame2D
{
    Q_OBJECT
public:
    // The status-bar pane that hosts the CAM snap bar.
    static constexpr unsigned kSnapBarPaneId = 503;

    CChildFrameCam(CNewMultiDocTemplate* docTemplate, std::unique_ptr<CDocCam> document,
                   QWidget* parent = nullptr);
    ~CChildFrameCam() override;

    CDocCam* GetDocument() const { return m_document.get(); }
    CViewCam* GetView() const { return m_pView; }
    CViewCam_EditPanel* GetEditPanel() const { return m_pEditPanel; }
    CViewCam_Tree* GetTreePane() const { return m_pTree; }
    CStoredSplitterWnd* GetOuterSplitter() const { return m_pOuterSplitter; }

    void InitialUpdateFrame();
    void OnMDIActivate(bool activate) override;

    // A replacement for the CAM snap bar (tests): a widget for the view,
    // placed over the status-bar pane kSnapBarPaneId at every activation
    // (the bar deletes it with the pane). Null: the CAM snap bar.
    using SnapBarMaker = std::function<QWidget*(CViewCam& view)>;
    static void SetSnapBarMaker(SnapBarMaker maker);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // The next window opens with this one's column widths.
    void OnClosing() override;

private:
    void HostSnapBar();
    // The CAM snap bar over this window's view.
    QWidget* MakeSnapBar(QWidget* parent);

    std::unique_ptr<CDocCam> m_document;
    CStoredSplitterWnd* m_pOuterSplitter = nullptr;
    CStoredSplitterWnd* m_pInnerSplitter = nullptr;
    CViewCam_Tree* m_pTree = nullptr;
    CViewCam_EditPanel* m_pEditPanel = nullptr;
    CViewCam* m_pView = nullptr;
    int m_bPanesCreated = 0;
};

// Makes the document and opens its window in the frame (path empty: a new
// project). Null, and no window, when the project is not made or opened.
CMyDocument* OpenCamDocumentWindow(CNewMDIFrameWnd* frame, CNewMultiDocTemplate* docTemplate,
                                   const std::string& path);
