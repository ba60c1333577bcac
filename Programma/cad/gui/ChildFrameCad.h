#pragma once

#include "cad/gui/ChildFrame2D.h"

#include <memory>

class CDocCad;
class CMyDocument;
class CControlStatusBar;
class CViewCad;
class CViewCad_EditPanel;
class QSplitter;

// The MDI child window of a CAD drawing: the view above, the command line
// below. While it is the active window it publishes the drawing's palette,
// units and tolerance to the rest of the program. It owns its document.
class CChildFrameCad : public CChildFrame2D
{
    Q_OBJECT
public:
    CChildFrameCad(CNewMultiDocTemplate* docTemplate, std::unique_ptr<CDocCad> document,
                   QWidget* parent = nullptr);
    ~CChildFrameCad() override;

    CDocCad* GetDocument() const { return m_document.get(); }
    CViewCad* GetView() const { return m_view; }
    CViewCad_EditPanel* GetCommandPanel() const { return m_panel; }

    // The first update of view and command line.
    void InitialUpdateFrame();
    void OnMDIActivate(bool activate) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void InstallCommands();
    // The snap bar of the view in its own pane of the status bar, until the
    // next deactivation removes the pane.
    void ShowSnapBar(CControlStatusBar* bar);

    std::unique_ptr<CDocCad> m_document;
    QSplitter* m_splitter = nullptr;
    CViewCad* m_view = nullptr;
    CViewCad_EditPanel* m_panel = nullptr;
};

// Makes the document and opens its window in the frame (path empty: a new
// drawing). Null, and no window, when the drawing cannot be made or opened.
CMyDocument* OpenCadDocumentWindow(CNewMDIFrameWnd* frame, CNewMultiDocTemplate* docTemplate,
                                   const std::string& path);
