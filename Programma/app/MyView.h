#pragma once

class CDrawCanvas;
class CMyDocument;
class CNewMDIChildWnd;
class CNewMDIFrameWnd;
class QWidget;

// The base of a document window's view, as the shell sees it: the document
// it shows. A view derives from its widget class and from this one, and is
// the child frame's active view (CNewMDIChildWnd::GetActiveView).
class CMyView
{
public:
    virtual ~CMyView() = default;
    virtual CMyDocument* GetDocument() const = 0;
    // Prints the document's current print layout into its raster file; false
    // when nothing was written (or the view cannot).
    virtual bool PrintToRasterFile() { return false; }
    // What a printed page shows after the drawing's elements.
    virtual void DrawPrintOverlay(CDrawCanvas& canvas) { (void)canvas; }
};

// The child frame's active view when it is a document view, else null.
CMyView* GetDocumentView(const CNewMDIChildWnd* child);
// The document of the frame's active child window, or null.
CMyDocument* GetActiveDocument(const CNewMDIFrameWnd* frame);
