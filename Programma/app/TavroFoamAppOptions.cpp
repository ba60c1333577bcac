// The application object's options commands: the CAD or CAM "Options"
// sheet, by the kind of the active document window, and the notes editor.
#include "app/DocumentWindows.h"
#include "app/OpzioniCamPages.h"
#include "app/OpzioniPages.h"
#include "app/RtfEditorDlg.h"
#include "app/TavroFoamApp.h"
#include "ui/menu/NewFrame.h"

namespace {

enum : unsigned { ID_OPTIONS = 34061, ID_NOTES_EDITOR = 34990 };

// The note of a document window, until the drawing's own rich-text
// elements hand theirs to the editor: RTF bytes in a window property.
const char* const kNoteProperty = "tfNoteRtf";

// The registered view of the window, when its view follows the options.
IOptionsView* OptionsViewOf(QWidget* window)
{
    for (IOptionsView* view : GetOptionsViews()) {
        if (auto* widget = dynamic_cast<QWidget*>(view); widget && window && window->isAncestorOf(widget))
            return view;
    }
    return nullptr;
}

} // namespace

void CTavroFoamApp::InstallOptionsCommands(CNewMDIFrameWnd* frame)
{
    frame->Commands().SetHandler(ID_OPTIONS, [frame] {
        CNewMDIChildWnd* child = frame->GetActiveChild();
        const bool cam = child && child->GetTemplate() == GetDocTemplateAt(2);
        IOptionsView* view = OptionsViewOf(child);
        if (cam) {
            COpzioniCamSheet sheet(view);
            sheet.DoModal();
        } else {
            COpzioniSheet sheet(view);
            sheet.DoModal();
        }
    });
    frame->Commands().SetHandler(ID_NOTES_EDITOR, [frame] {
        CNewMDIChildWnd* child = frame->GetActiveChild();
        if (!child)
            return;
        const QVariant stored = child->property(kNoteProperty);
        CTextHandle note =
            stored.isValid() ? std::make_unique<std::string>(stored.toByteArray().toStdString()) : nullptr;
        CRtfEditorDlg editor(frame);
        editor.AttachText(note);
        editor.DoModal();
        editor.DetachText(note);
        child->setProperty(kNoteProperty, note ? QVariant(QByteArray::fromStdString(*note)) : QVariant());
    });
}
