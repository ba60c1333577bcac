#pragma once

#include "cad/ViewLayout.h"
#include "ui/menu/NewFrame.h"

class CControlStatusBar;
class CDocCad;
class CView2D;
class QSplitter;

// The MDI child window of a CAD drawing or a CAM project, as far as the two
// behave alike: always maximised, the document's title, the file and zoom
// commands, the view's status text, the view's row above the command line,
// and closing only when the document agrees. The derived window makes the
// view and command line, then calls AttachDocument; its destructor calls
// DetachDocument before the views go.
class CChildFrame2D : public CNewMDIChildWnd
{
    Q_OBJECT
public:
    // Always maximised, whatever the caller asks.
    void ActivateFrame();
    // What the window does when it becomes, or stops being, the active one.
    virtual void OnMDIActivate(bool activate) = 0;

    // The frame's sizing border and caption, which the layout formulas use.
    static CSystemMetrics GetSystemMetrics();

protected:
    explicit CChildFrame2D(CNewMultiDocTemplate* docTemplate, QWidget* parent = nullptr);

    // The title, activation, status text and commands of the window over the
    // document's view. The zoom to extents fits again when refitExtents.
    void AttachDocument(CDocCad& document, CView2D& view, bool refitExtents);
    void DetachDocument();
    // The main window's status bar.
    CControlStatusBar* MainStatusBar() const;
    // The view takes its ideal height, the command line the rest, as the
    // last row of a splitter does.
    void SizeViewRow(QSplitter& splitter, QWidget& view);
    // Before the window closes, once the document agreed.
    virtual void OnClosing() {}
    void closeEvent(QCloseEvent* event) override;

    bool m_bActive = false;

private:
    CDocCad* m_pAttached = nullptr;
};
