/*
 * Ties an MDI window to a document and one view of it. Attaching routes the title, status text,
 * activation and commands between them, and detaching cuts the links that could still fire while
 * the window is being destroyed. The command handlers hold the document and the view by plain
 * reference or pointer, so both must exist whenever a command runs. A close goes through the
 * document first and ends in deletion of the window.
 */
#include "cad/gui/ChildFrame2D.h"

#include "cad/gui/DocCad.h"
#include "cad/gui/View2D.h"
#include "ui/bars/ControlStatusBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QSplitter>
#include <QStyle>

#include <algorithm>
#include <functional>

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

} // namespace

CChildFrame2D::CChildFrame2D(CNewMultiDocTemplate* docTemplate, QWidget* parent)
    : CNewMDIChildWnd(docTemplate, parent)
{
    // An accepted close deletes the window and whatever a derived class owns; an ignored one
    // leaves everything alive.
    setAttribute(Qt::WA_DeleteOnClose);
}

CSystemMetrics CChildFrame2D::GetSystemMetrics()
{
    // A style that reports 0 or less leaves the value the struct was constructed with.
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

void CChildFrame2D::AttachDocument(CDocCad& document, CView2D& view, bool refitExtents)
{
    m_pAttached = &document;
    connect(&view, &CView2D::StatusText, this, [this](const QString& text) {
        if (CControlStatusBar* bar = MainStatusBar())
            bar->SetPaneText(0, text);
    });
    // The shell's commands (printing) reach the document through the view,
    // not through the splitter that holds it.
    SetActiveView(&view);
    // The callback holds a plain this, which is why DetachDocument clears it before the window
    // goes.
    document.m_onTitleChanged = [this](const std::string& title) {
        setWindowTitle(QString::fromStdString(title));
    };
    // The callback reports later changes only, so the title the document already has is set here.
    setWindowTitle(QString::fromStdString(document.GetTitle()));
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                // The signal also comes for maximising and minimising. Maximising an active window
                // has the active bit set before and after, so OnMDIActivate is not called.
                const bool active = now & Qt::WindowActive;
                if (active != bool(before & Qt::WindowActive))
                    OnMDIActivate(active);
            });

    CCommandMap& commands = Commands();
    CView2D* v = &view;
    auto guarded = [v](const char* handler, std::function<void()> run) {
        // The label is built once and kept inside the handler, so the pointer from c_str() stays
        // valid during the run.
        return [v, label = v->HandlerLabel(handler), run] { v->Guarded(label.c_str(), run); };
    };
    commands.SetHandler(ID_FILE_SAVE_CMD, [&document] { document.OnFileSave(); });
    commands.SetHandler(ID_FILE_SAVE_AS_CMD, [&document] { document.OnFileSaveAs(); });
    // Through the question whether to save a changed document.
    commands.SetHandler(ID_FILE_CLOSE, [this] { close(); });
    commands.SetHandler(ID_ZOOM_IN, guarded("OnZoomIn", [v] { v->OnZoomIn(); }));
    commands.SetHandler(ID_ZOOM_OUT, guarded("OnZoomOut", [v] { v->OnZoomOut(); }));
    commands.SetHandler(ID_ZOOM_EXTENTS, guarded("OnZoomExtents", [v, refitExtents] {
                            if (refitExtents)
                                v->m_zoom.extentsFitted = 0;
                            v->OnZoomExtents();
                        }));
    commands.SetHandler(ID_ENLARGE_WORKING_AREA,
                        guarded("OnEnlargeWorkingArea", [v] { v->OnEnlargeWorkingArea(); }));
    commands.SetHandler(ID_ZOOM_PREVIOUS, guarded("OnZoomPrevious", [v] { v->OnZoomPrevious(); }));
}

void CChildFrame2D::DetachDocument()
{
    // The window's own destructor still reports a change of state.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    // OnMDIActivate is pure virtual in this class, so this must run from the derived destructor,
    // while the derived part and its views still exist.
    if (m_bActive)
        OnMDIActivate(false);
    if (m_pAttached)
        m_pAttached->m_onTitleChanged = nullptr;
}

CControlStatusBar* CChildFrame2D::MainStatusBar() const
{
    QWidget* main = window();
    return main ? main->findChild<CControlStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void CChildFrame2D::ActivateFrame()
{
    showMaximized();
    if (mdiArea())
        mdiArea()->setActiveSubWindow(this);
}

void CChildFrame2D::SizeViewRow(QSplitter& splitter, QWidget& view)
{
    const int height = splitter.height();
    const CFrameRows rows = FrameRowHeights(height, GetSystemMetrics());
    view.setMinimumHeight(rows.viewMin);
    // The minimum wins over a smaller ideal. With a height of 500, a handle of 5 and a view of
    // 400, the lower row gets 95, and it never goes below 0.
    const int viewHeight = std::max(rows.viewIdeal, rows.viewMin);
    splitter.setSizes({viewHeight, std::max(0, height - splitter.handleWidth() - viewHeight)});
}

void CChildFrame2D::closeEvent(QCloseEvent* event)
{
    // Evaluation stops at the first refusal: the save question comes only if the frame may close,
    // and OnCloseDocument only after that question is settled.
    if (m_pAttached &&
        (!m_pAttached->CanCloseFrame() || !m_pAttached->SaveModified() || !m_pAttached->OnCloseDocument())) {
        event->ignore();
        return;
    }
    OnClosing();
    CNewMDIChildWnd::closeEvent(event);
}
