#include "app/MyView.h"

#include "ui/menu/NewFrame.h"

CMyView* GetDocumentView(const CNewMDIChildWnd* child)
{
    // A checked cast: a frame may hold any widget as its view.
    return child ? dynamic_cast<CMyView*>(child->GetActiveView()) : nullptr;
}

CMyDocument* GetActiveDocument(const CNewMDIFrameWnd* frame)
{
    CMyView* view = frame ? GetDocumentView(frame->GetActiveChild()) : nullptr;
    return view ? view->GetDocument() : nullptr;
}
