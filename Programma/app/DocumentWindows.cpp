#include "app/DocumentWindows.h"

#include "drawing/files/CadDrawing.h"
#include "drawing/files/DocumentKind.h"
#include "drawing/gui/DrawingPaintWidget.h"
#include "ui/menu/NewFrame.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <map>

namespace {

std::map<int, DocumentWindowMaker>& Makers()
{
    static std::map<int, DocumentWindowMaker> makers;
    return makers;
}

// The path with links and "." or ".." resolved; a file that is not there
// has its absolute path, cleaned.
QString CanonicalPath(const std::string& path)
{
    const QFileInfo file(QString::fromStdString(path));
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
}

} // namespace

CNewMDIChildWnd* FindDocumentWindow(const CNewMDIFrameWnd* frame, const std::string& path)
{
    if (!frame || path.empty())
        return nullptr;
    const QString wanted = CanonicalPath(path);
    for (QMdiSubWindow* window : frame->GetMdiArea()->subWindowList()) {
        auto* child = qobject_cast<CNewMDIChildWnd*>(window);
        CMyView* view = GetDocumentView(child);
        const CMyDocument* document = view ? view->GetDocument() : nullptr;
        if (!document)
            continue;
        for (const std::string& shown : {document->GetPathName(), document->GetOpenedFile()})
            if (!shown.empty() && CanonicalPath(shown) == wanted)
                return child;
    }
    return nullptr;
}

void SetDocumentWindowMaker(int position, DocumentWindowMaker maker)
{
    Makers()[position] = std::move(maker);
}

CDocumentView::CDocumentView(QWidget* parent) : QWidget(parent), m_paint(new CDrawingPaintWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_paint);
}

CDocumentView::~CDocumentView() = default;

bool CDocumentView::OpenDrawing(const std::string& path)
{
    auto drawing = std::make_unique<CCadDrawing>();
    if (path.empty()) {
        drawing->Attach({}, nullptr);
    } else if (DocumentKindToOpen(path) == EDocumentKind::dxf) {
        std::string imported = path;
        if (!drawing->ImportDxf(imported, false))
            return false;
    } else {
        if (!drawing->OpenFile(path, true, 0))
            return false;
        drawing->m_colors.FlagUsedColors(drawing->GetCurves());
    }
    m_document.drawing = std::move(drawing);
    m_paint->SetDrawing(m_document.drawing.get());
    return true;
}

CNewMultiDocTemplate* GetDocTemplateAt(int position)
{
    const auto& templates = GetDocTemplates();
    if (position < 1 || size_t(position) > templates.size())
        return nullptr;
    return templates[size_t(position) - 1];
}

int TemplatePositionForFile(const std::string& path)
{
    switch (DocumentKindToOpen(path)) {
    case EDocumentKind::drawing:
    case EDocumentKind::dxf:
        return 1;
    case EDocumentKind::camDrawing:
        return 2;
    default:
        return 0;
    }
}

CMyDocument* OpenDocumentWindow(CNewMDIFrameWnd* frame, int position, const std::string& path)
{
    CNewMultiDocTemplate* docTemplate = GetDocTemplateAt(position);
    if (!frame || !docTemplate)
        return nullptr;
    if (auto maker = Makers().find(position); maker != Makers().end() && maker->second)
        return maker->second(frame, docTemplate, path);
    auto view = std::make_unique<CDocumentView>();
    if (position == 1 && !view->OpenDrawing(path))
        return nullptr;
    CMyDocument& document = *view->GetDocument();
    document.SetPathName(path);
    const QString title = path.empty()
                              ? (position == 1 ? QStringLiteral("Drawing%1") : QStringLiteral("Cam%1"))
                                    .arg(document.m_nDocNumber)
                              : QFileInfo(QString::fromStdString(path)).fileName();
    CNewMDIChildWnd* child = frame->CreateChild(docTemplate, view.release(), title);
    if (child)
        child->show();
    return &document;
}
