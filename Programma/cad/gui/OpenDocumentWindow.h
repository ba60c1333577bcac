#pragma once

#include "ui/menu/NewFrame.h"

#include <QMdiArea>

#include <memory>
#include <string>

// Makes a document of the kind and opens its child window in the frame (path
// empty: a new document). Null, and no window, when it cannot be made or
// opened.
template <class Document, class ChildFrame>
Document* OpenDocumentWindow(CNewMDIFrameWnd* frame, CNewMultiDocTemplate* docTemplate,
                             const std::string& path)
{
    if (!frame || !docTemplate)
        return nullptr;
    auto document = std::make_unique<Document>();
    std::string opened = path;
    if (!(path.empty() ? document->OnNewDocument() : document->OnOpenDocument(opened)))
        return nullptr;
    auto* child = new ChildFrame(docTemplate, std::move(document));
    frame->GetMdiArea()->addSubWindow(child);
    child->InitialUpdateFrame();
    child->ActivateFrame();
    return child->GetDocument();
}
