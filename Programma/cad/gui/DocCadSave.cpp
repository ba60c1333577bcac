// Saving a CAD document: Save, Save As and the question before closing.
#include "cad/gui/DocCad.h"

#include "cad/gui/View2D.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DocumentKind.h"
#include "ui/MainWindow.h"

#include <QFileDialog>
#include <QFileInfo>

#include <filesystem>

namespace {

enum : int { IDS_ASK_TO_SAVE = 61699, IDS_REPLACE_FILE = 64963 };

CDocCad::SaveFileChooser& SaveChooser()
{
    static CDocCad::SaveFileChooser chooser;
    return chooser;
}

// "Marlek Cad file MK1 (*.mk1)|*.mk1||" as the dialog's filters.
QString DialogFilters(int id)
{
    const QStringList parts = QString::fromStdString(LoadString(id)).split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty())
            filters << parts[i];
    return filters.join(QStringLiteral(";;"));
}

bool ChooseSaveFile(const std::string& proposed, std::string& chosen, int filterId, const char* suffix)
{
    if (SaveChooser())
        return SaveChooser()(proposed, chosen);
    QString start = QString::fromStdString(proposed);
    if (QFileInfo(start).isRelative())
        start = QString::fromStdString(g_strDocumentsFolder) + start;
    QFileDialog dialog(GetMainWindow(), QString(), start, DialogFilters(filterId));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromLatin1(suffix));
    dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    chosen = dialog.selectedFiles().first().toStdString();
    return true;
}

// The name chosen with the document's extension added where it names
// another kind of document: the dialog asked about replacing the name
// typed, so a file under the new name is replaced only when the user says so.
bool SavePathOfDocument(std::string& path, const char* extension)
{
    const std::string named = SavePathWithExtension(path, extension);
    if (named == path)
        return true;
    std::error_code error;
    if (std::filesystem::exists(named, error) &&
        AfxMessageBox(FormatC(LoadString(IDS_REPLACE_FILE).c_str(), named.c_str()),
                      MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return false;
    path = named;
    return true;
}

// The overlay stays off while a dialog may show.
class COverlayOff
{
public:
    COverlayOff() { g_nOverlaySwitch = 0; }
    ~COverlayOff() { g_nOverlaySwitch = 1; }
    COverlayOff(const COverlayOff&) = delete;
    COverlayOff& operator=(const COverlayOff&) = delete;
};

} // namespace

void CDocCad::SetSaveFileChooser(SaveFileChooser chooser)
{
    SaveChooser() = std::move(chooser);
}

std::string CDocCad::ProposedFileName() const
{
    const std::string title = m_strTitle;
    return title.substr(0, title.find_first_of(" #%;/\\")) + "." + FileExtension();
}

bool CDocCad::DoSave(const std::string& path, bool replace)
{
    std::string target = path;
    if (target.empty()) {
        std::string proposed = GetPathName();
        if (proposed.empty() && replace)
            proposed = ProposedFileName();
        if (!ChooseSaveFile(proposed, target, SaveFilterStringId(), FileExtension()) ||
            !SavePathOfDocument(target, FileExtension()))
            return false;
    }
    CWaitCursor wait;
    // The drawing is written through a temporary file renamed over the
    // target: a failed save leaves the file the dialog offered to replace
    // as it was, and SaveFile has reported the failure.
    if (!OnSaveDocument(target))
        return false;
    if (replace) {
        SetPathName(target);
        SetTitle(target);
        m_bPathFromImport = false;
    }
    return true;
}

bool CDocCad::OnFileSave()
{
    COverlayOff overlay;
    const std::string path = GetPathName();
    // An imported drawing's ".mk1" name may already belong to another
    // drawing: the first save then asks where to write, as Save As does.
    std::error_code error;
    if (m_bPathFromImport && std::filesystem::exists(path, error))
        return DoSave({}, true);
    return DoSave(path, true);
}

bool CDocCad::OnFileSaveAs()
{
    COverlayOff overlay;
    return DoSave({}, true);
}

bool CDocCad::SaveModified()
{
    SetModifiedFlag(GetDrawing()->m_nChangesSinceSave > 0);
    if (!CMyDocument::IsModified())
        return true;
    std::string question = LoadString(IDS_ASK_TO_SAVE);
    const size_t at = question.find("%1");
    if (at != std::string::npos)
        question.replace(at, 2, m_strTitle);
    switch (AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
        return OnFileSave();
    case IDNO:
        return true;
    default:
        return false;
    }
}
