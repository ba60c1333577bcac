#pragma once

#include "app/MyDocument.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class CCadDrawing;
class CDrawingPaintWidget;
class CNewMDIFrameWnd;
class CNewMultiDocTemplate;

// The template at a 1-based position of the program's template list (1 CAD,
// 2 CAM), or null.
CNewMultiDocTemplate* GetDocTemplateAt(int position);

// The template position that opens a file: 1 for drawings (.mk1, .dxf), 2 for
// CAM files (.mk2), 0 for anything else. Extensions compared without case.
int TemplatePositionForFile(const std::string& path);

// The view of a document whose own view is not part of the program yet: a
// window that owns its document and, for a drawing, shows it fitted to the
// window.
class CDocumentView : public QWidget
{
public:
    explicit CDocumentView(QWidget* parent = nullptr);
    ~CDocumentView() override;
    CMyDocument& GetDocument() { return m_document; }
    // Reads the drawing file and shows it; false (the window stays empty)
    // when it cannot be read.
    bool LoadDrawing(const std::string& path);
    CCadDrawing* GetDrawing() const { return m_drawing.get(); }

private:
    CMyDocument m_document;
    std::unique_ptr<CCadDrawing> m_drawing;
    CDrawingPaintWidget* m_paint = nullptr;
};

// Opens a child window of the template in the frame for the document at path
// (empty: a new untitled one). The document, or null without a template or
// when the document could not be made or read (no window then).
CMyDocument* OpenDocumentWindow(CNewMDIFrameWnd* frame, int position, const std::string& path);

// The windows of a document type whose classes live above the shell (the
// CAD window): the program registers its maker at start-up; a type without
// one opens the plain window above.
using DocumentWindowMaker = std::function<CMyDocument*(
    CNewMDIFrameWnd* frame, CNewMultiDocTemplate* docTemplate, const std::string& path)>;
void SetDocumentWindowMaker(int position, DocumentWindowMaker maker);
