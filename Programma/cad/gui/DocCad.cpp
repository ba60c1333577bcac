/*
 * Creates, loads, saves and closes the drawing behind a CAD window, keeping path, title and change
 * state in step with it. A new drawing starts from a list the application left pending or from an
 * empty one with default units, while an opened file is sent to the drawing reader or the DXF
 * import by its kind. Loading passes the final path back through its reference argument, because
 * an import renames the document. Views are listed but not owned, and a script lock holds off both
 * closing and backups.
 */
#include "cad/gui/DocCad.h"

#include "app/TavroFoamApp.h"
#include "cad/gui/ChildFrameCad.h"
#include "cad/gui/ViewCad.h"
#include "core/CrashReport.h"
#include "core/MessageService.h"
#include "core/Opzioni.h"
#include "core/ProgramContext.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DocumentKind.h"
#include "drawing/files/DrawingArray.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/ProgramHatchStyles.h"
#include "drawing/styles/ProgramStyles.h"

#include <algorithm>

namespace {

enum : int { IDS_UNTITLED = 61443, IDS_INVALID_FORMAT = 62634, IDS_SCRIPT_RUNNING = 63135 };

} // namespace

CDocCad::CDocCad() : CDocCad(std::make_unique<CCadDrawing>()) {}

CDocCad::CDocCad(std::unique_ptr<CCadDrawing> drawing)
    : m_pDrawing(std::move(drawing)), m_pDrawingArray(std::make_unique<CDrawingArray>())
{
    m_pDrawing->m_nDocSerial = m_nDocNumber;
    // Registered last, when the drawing exists, because the crash report may save through this
    // pointer.
    RegisterCrashDocument(this);
}

CDocCad::~CDocCad()
{
    UnregisterCrashDocument(this);
    // Explicit resets make the drawing go before the array; by member order the array would go
    // first.
    m_pDrawing.reset();
    m_pDrawingArray.reset();
}

void CDocCad::SetTitle(const std::string& title)
{
    m_strTitle = title;
    if (m_onTitleChanged)
        m_onTitleChanged(title);
}

void CDocCad::SetUnitsOfNewDrawing()
{
    CDDKCurves* curves = m_pDrawing->GetCurves();
    const bool inches = g_pUnitsDialog && g_pUnitsDialog->IsInches();
    if (inches) {
        curves->SetUnits("inch", "in", 25.4);
        // An A4 sheet lying on its side, in inches: 297 / 25.4 = 11.6929 wide and 210 / 25.4 =
        // 8.2677 high. The other branch holds the same sheet in millimetres.
        m_pDrawing->m_rcView = CDoubleRect(0, 8.267716535433072, 11.692913385826772, 0);
    } else {
        curves->SetUnits("millimeters", "mm", 1.0);
        m_pDrawing->m_rcView = CDoubleRect(0, 210.0, 297.0, 0);
    }
    curves->scale = 1.0;
}

void CDocCad::CopyProgramStyles()
{
    // Names the drawing already holds keep the drawing's own entries.
    CProgramStyles& styles = GetProgramStyles();
    CDDKCurves* curves = m_pDrawing->GetCurves();
    // Copies at most the first 70 entries, or fewer if the table is shorter, and skips null ones.
    for (int i = 0; i < std::min(70, styles.lineTypes.GetCount()); ++i)
        if (const CLineType* lineType = styles.lineTypes.GetAt(i))
            curves->GetLineTypeTable()->Add(*lineType);
    AddProgramHatchStyles(*curves);
    for (int i = 0; i < std::min(2, styles.textStyles.GetCount()); ++i)
        if (const CTextStyle* style = styles.textStyles.GetAt(i))
            curves->GetTextStyleTable()->Add(style);
}

bool CDocCad::OnNewDocument()
{
    CTavroFoamApp* app = GetTavroFoamApp();
    const bool inches = g_pUnitsDialog && g_pUnitsDialog->IsInches();
    if (app && app->m_pNewDocData) {
        // The application hands a prepared entity list to the next new drawing.
        auto* list = static_cast<CDDKCurves*>(app->m_pNewDocData);
        // Cleared so that the list serves one document; the next new drawing starts empty.
        app->m_pNewDocData = nullptr;
        SetTitle(app->m_strNewDocTitle);
        m_pDrawing->Attach(app->m_strNewDocTitle, list);
        // The handed-in list has not been saved by this document. IsModified looks only at
        // m_nChangesSinceSave, so the counter is set along with the flag.
        SetModifiedFlag(true);
        m_pDrawing->m_nChangesSinceSave = 1;
    } else {
        std::string title = LoadString(IDS_UNTITLED);
        // A first save proposes the title cut at a space: "New drawing" would shrink to "New",
        // while "New_drawing" stays whole.
        std::replace(title.begin(), title.end(), ' ', '_');
        SetTitle(title);
        m_pDrawing->Attach("", nullptr);
        // Follows Attach, since the units are written into the drawing's curves. A pending list
        // keeps the units it came with.
        SetUnitsOfNewDrawing();
    }
    CopyProgramStyles();
    int32_t layoutId = 0;
    m_pDrawing->GetCurves()->FindPrintLayouts(&layoutId, m_pDrawing.get());
    m_pDrawing->m_rcLimits = m_rcDoc;
    // The two values are close in size: 0.001 inch is 0.0254 mm.
    m_pDrawing->m_settings.tolerance = inches ? 0.001 : 0.02;
    return true;
}

bool CDocCad::LoadFile(std::string& path, int mode)
{
    SetPathName(path);
    SetTitle(path);
    // By what the file holds: a drawing saved under ".dxf" is a drawing.
    const EDocumentKind kind = DocumentKindToOpen(path);
    bool result = false;
    if (kind == EDocumentKind::drawing) {
        result = m_pDrawing->OpenFile(path, mode != 0, 0);
        if (result)
            m_pDrawing->RefreshAfterLoad();
    } else if (kind == EDocumentKind::dxf) {
        result = ImportDxfFile(path);
        // The import can rewrite path through its reference, so path and title are set a second
        // time.
        SetPathName(path);
        SetTitle(path);
        m_bPathFromImport = result;
    } else {
        AfxMessageBox(IDS_INVALID_FORMAT, MB_ICONERROR);
    }
    m_nDocFlag = result;
    return result;
}

bool CDocCad::OnOpenDocument(std::string& path)
{
    std::string opened = path;
    const bool result = LoadFile(opened, 1);
    g_strActiveCadPath = opened;
    if (result) {
        // The program-wide tolerances take the loaded drawing's value; after a failed load they
        // stay as they were.
        g_Opzioni.TollUnits = m_pDrawing->m_settings.tolerance;
        ProgramContext().GeometricTolerance = m_pDrawing->m_settings.tolerance;
    }
    // A DXF import changed the extension: the window takes the ".mk1" name.
    // The recent files keep the file opened, which exists; the ".mk1" joins
    // them when the drawing is saved under it.
    path = opened;
    return result;
}

bool CDocCad::OnSaveDocument(const std::string& path)
{
    // Cleared ahead of the write and set again if the write fails, so the changes still count as
    // unsaved.
    SetModifiedFlag(false);
    const bool result = m_pDrawing->SaveFile(path, ZipOnSave());
    m_nDocFlag = result;
    if (result) {
        SetPathName(path);
        // Backups follow the drawing to its new name.
        m_pDrawing->m_strPathName = path;
        // Called once both the document and the drawing carry the new path.
        CrashDocumentPathsChanged();
        if (CTavroFoamApp* app = GetTavroFoamApp())
            app->AddRecentFile(path);
    } else {
        SetModifiedFlag(true);
    }
    return result;
}

bool CDocCad::ZipOnSave() const
{
    return g_Opzioni.ZIPPA_CAD_FILE != 0;
}

bool CDocCad::IsModified() const
{
    return m_pDrawing && m_pDrawing->m_nChangesSinceSave > 0;
}

bool CDocCad::SaveCopyAs(const std::string& path)
{
    // The counter is put back whatever SaveFile does to it, so writing a copy does not make the
    // drawing pass for saved. The copy is not zipped, whatever the option says.
    const int32_t changes = m_pDrawing->m_nChangesSinceSave;
    const bool saved = m_pDrawing->SaveFile(path, false);
    m_pDrawing->m_nChangesSinceSave = changes;
    return saved;
}

bool CDocCad::OnCloseDocument()
{
    // A running backup finishes before anything of the drawing goes.
    m_pDrawing->WaitBackup();
    // One lock is enough to refuse, and closeEvent then ignores the close, so the window stays.
    if (m_nScriptLocks > 0) {
        AfxMessageBox(IDS_SCRIPT_RUNNING, MB_ICONINFORMATION);
        return false;
    }
    return true;
}

bool CDocCad::CanCloseFrame()
{
    return true;
}

void CDocCad::WriteBackupIfIdle()
{
    if (m_nScriptLocks > 0)
        return;
    m_pDrawing->WriteBackup();
}

void CDocCad::RefreshAllViews()
{
    for (CViewCad* view : m_views)
        view->RefreshView(true);
}

CViewCad* CDocCad::GetActiveCadView() const
{
    // Views stand in the order they were added. With A, B and C and none in the active window, the
    // result is C.
    CViewCad* last = nullptr;
    for (CViewCad* view : m_views) {
        if (view->IsInActiveFrame())
            return view;
        last = view;
    }
    return last;
}

void CDocCad::AddView(CViewCad* view)
{
    // Adding a view twice has no effect, so RefreshAllViews refreshes it once and one RemoveView
    // takes it out.
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CDocCad::RemoveView(CViewCad* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}
