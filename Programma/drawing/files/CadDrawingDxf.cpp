// DXF exchange of the CAD drawing: the import and the export through the
// reader and the writer the DXF library installs.
#include "core/FileChoiceService.h"
#include "core/MessageService.h"
#include "core/ProgramContext.h"
#include "core/ProgressService.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <atomic>
#include <cmath>

namespace {

constexpr int kDxfNotAvailable = 64992;
constexpr int kImportingDxf = 63915;
constexpr int kDxfFilter = 62875;

std::atomic<DxfListReader> g_dxfReader{nullptr};
std::atomic<DxfListWriter> g_dxfWriter{nullptr};

// ".dxf" (or any extension) replaced by ".mk1"; a name without one gets it.
std::string Mk1PathOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".mk1";
}

// The drawing's path with ".dxf" for its extension; "file.dxf" in its
// folder when it has no file name.
std::string ProposedDxfPath(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return folder + "file.dxf";
    const size_t dot = name.find_last_of('.');
    return folder + (dot == std::string::npos ? name : name.substr(0, dot)) + ".dxf";
}

} // namespace

DxfListReader SetDxfListReader(DxfListReader reader)
{
    return g_dxfReader.exchange(reader);
}

DxfListWriter SetDxfListWriter(DxfListWriter writer)
{
    return g_dxfWriter.exchange(writer);
}

DxfListWriter GetDxfListWriter()
{
    return g_dxfWriter.load();
}

bool CCadDrawing::ImportDxf(std::string& path, bool keepUnits, const CProgressCallbacks& callbacks)
{
    const DxfListReader reader = g_dxfReader.load();
    if (!reader) {
        AfxMessageBox(kDxfNotAvailable, MB_ICONINFORMATION);
        return false;
    }
    ResetOpenChain();
    // The new content is built beside the old one, which a failed read keeps.
    auto list = std::make_unique<CDDKCurves>();
    if (keepUnits && m_pCurves) {
        list->SetUnits(m_pCurves->unitName, m_pCurves->unitAbbreviation, m_pCurves->unitFactor);
    } else {
        const double factor = ProgramContext().CurrentUnitFactor;
        if (std::fabs(factor - 25.4) < 1e-7)
            list->SetUnits("inch", "in", factor);
        else
            list->SetUnits(list->unitName, list->unitAbbreviation, factor);
    }
    int32_t printArea = 0;
    list->FindPrintLayouts(&printArea, nullptr);

    // Without a caller's progress window the program's progress service
    // shows the import and its stop button cancels it.
    const bool ownProgress = !callbacks.progress && !callbacks.cancel;
    CProgressScope scope(ownProgress, kImportingDxf, 100, true);
    CProgressCallbacks fallback;
    fallback.progress = [&scope](int percent) { scope.Step(percent, 100); };
    fallback.cancel = [&scope] { return scope.IsCancelled(); };
    CWaitCursor wait;
    // The reader tells why it failed, or the user stopped it.
    if (!reader(path, *list, ownProgress ? fallback : callbacks))
        return false;

    if (CElement* area = list->FindById(printArea))
        area->BuildPrintLayoutFrame(list.get(), nullptr);
    list->RecalcExtents(false);
    m_rcView = list->GetExtents(false);
    m_rcLimits = m_rcView;
    m_pCurves = std::move(list);
    path = Mk1PathOf(path);
    m_strPathName = path;
    RefreshAfterLoad();
    m_pUndoState = std::make_unique<CUndoState>();
    m_pUndoState->baselineId = m_pCurves->GetLastId();
    m_pUndoState->firstState = 1;
    if (m_undo.GetUndoCount() == 0)
        SaveUndoState();
    m_nChangesSinceSave = 0;
    m_nChangesSinceBackup = 0;
    AdaptTolerances();
    return true;
}

bool CCadDrawing::ExportDxfFile(CDrawCanvas* canvas, CDxfSkipCounts* skipped)
{
    const DxfListWriter writer = g_dxfWriter.load();
    if (!writer) {
        AfxMessageBox(kDxfNotAvailable, MB_ICONINFORMATION);
        return false;
    }
    if (!m_pCurves)
        return false;
    std::string path = ProposedDxfPath(m_strPathName);
    if (!ChooseSaveFile(path, LoadString(kDxfFilter), "dxf"))
        return false;
    CWaitCursor wait;
    return writer(*m_pCurves, path, canvas, skipped) != 0;
}
