#pragma once

#include "app/MyDocument.h"
#include "app/MyView.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class CCadDrawing;
class CDrawingPaintWidget;
class CNewMDIChildWnd;
class CNewMDIFrameWnd;
class CNewMultiDocTemplate;

// The template at a 1-based position of the program's template list (1 CAD,
// 2 CAM), or null.
CNewMultiDocTemplate* GetDocTemplateAt(int position);

// The template position that opens a file, by what the file holds
// (DocumentKindToOpen): 1 for drawings and DXF files, 2 for CAM files, 0 for
// anything else.
int TemplatePositionForFile(const std::string& path);

// The view of a document whose own view is not part of the program yet: a
// window that owns its document and, for a drawing, shows it fitted to the
// window.
class CDocumentView : public QWidget, public CMyView
{
public:
    explicit CDocumentView(QWidget* parent = nullptr);
    ~CDocumentView() override;
    CMyDocument* GetDocument() const override { return &m_document; }
    // A new empty drawing (empty path), a drawing file read or a DXF file
    // imported, then shown; false, with the reason told, when it cannot be had.
    bool OpenDrawing(const std::string& path);
    CCadDrawing* GetDrawing() const { return m_document.drawing.get(); }

private:
    class CDrawingDocument : public CMyDocument
    {
    public:
        CCadDrawing* GetPrintDrawing() override { return drawing.get(); }
        std::unique_ptr<CCadDrawing> drawing;
    };
    mutable CDrawingDocument m_document;
    CDrawingPaintWidget* m_paint = nullptr;
};

// Opens a child window of the template in the frame for the document at path
// (empty: a new untitled one). The document; null without a template or when
// the file cannot be opened (the reason told, no window left).
CMyDocument* OpenDocumentWindow(CNewMDIFrameWnd* frame, int position, const std::string& path);

// The frame's document window that shows the file at path, compared as
// canonical paths (links and "." or ".." resolved), or null: the file the
// document was read from or the one it was last saved to.
CNewMDIChildWnd* FindDocumentWindow(const CNewMDIFrameWnd* frame, const std::string& path);

// The windows of a document type whose classes live above the shell (the
// CAD window): the program registers its maker at start-up; a type without
// one opens the plain window above.
using DocumentWindowMaker = std::function<CMyDocument*(
    CNewMDIFrameWnd* frame, CNewMultiDocTemplate* docTemplate, const std::string& path)>;
void SetDocumentWindowMaker(int position, DocumentWindowMaker maker);
