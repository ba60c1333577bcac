// The CAD drawing: construction, content, extents, the open chain and the
// undo wrappers.
#include "drawing/files/CadDrawing.h"

#include "core/MessageService.h"
#include "core/ProgramContext.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/LineTypeTable.h"
#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

constexpr const char* kProgramCaption = "Tavro Foam";
constexpr const char* kProgramVersion = "2.05a";

} // namespace

std::string CCadDrawing::ProgramSignature()
{
    // Appended in place: gcc 12 takes "string + literal" for an overflow in
    // some inlining contexts (-Warray-bounds).
    std::string signature = kProgramCaption;
    signature += ' ';
    signature += kProgramVersion;
    return signature;
}

// There is no entity list until Attach supplies one, which is why most methods test m_pCurves
// first. Created, saved and last backup times all start from the same clock reading.
CCadDrawing::CCadDrawing()
{
    m_strCreator = m_strSaver = ProgramSignature();
    m_tCreated = m_tSaved = int32_t(std::time(nullptr));
    m_tLastBackup = m_tCreated;
    m_pLayerSnapshot = std::make_unique<CLayerTable>();
    m_undo.SetMaxLevels(10);
    m_pUndoState = std::make_unique<CUndoState>();
    m_pUndoState->firstState = 1;
}

// The backup worker is waited for before anything is torn down. The undo steps go next, while the
// entity list still exists, since members are destroyed only after this body.
CCadDrawing::~CCadDrawing()
{
    WaitBackup();
    m_undo.ClearRedo();
    m_undo.ClearUndo();
    m_pUndoState.reset();
}

// Takes ownership of the list, which must therefore come from new and have no other owner; null
// gives an empty list. An empty path keeps the present name.
void CCadDrawing::Attach(const std::string& path, CDDKCurves* list)
{
    if (!path.empty())
        m_strPathName = path;
    if (list) {
        m_pCurves.reset(list);
        m_rcView = list->GetExtents(false);
    } else {
        m_pCurves = std::make_unique<CDDKCurves>();
        m_rcView = CDoubleRect(0, 297, 420, 0);
    }
    // The baseline is set before the first commit. That commit counts as a change, so both
    // counters are cleared after it and a freshly attached drawing is unmodified.
    m_pUndoState->baselineId = m_pCurves->GetLastId();
    SaveUndoState();
    m_nChangesSinceSave = 0;
    m_nChangesSinceBackup = 0;
}

// Live elements decide when there are any; otherwise the extents recorded in the file are used,
// read at most until the flag says they are there.
void CCadDrawing::GetExtents(CDoubleRect& out)
{
    if (m_pCurves && m_pCurves->CountValid() > 0) {
        out = m_pCurves->GetExtents(false);
        return;
    }
    if (!m_bFileExtentsRead)
        ReadFileExtents();
    out = m_rcFileExtents;
}

// Succeeds at once when a list is loaded or the file's extents are known. Otherwise the user may
// have to find the file, and the path chosen then replaces m_strPathName before it is read.
bool CCadDrawing::EnsureExtents()
{
    if (m_pCurves)
        return true;
    if (m_bFileExtentsRead)
        return true;
    int picked = 0;
    if (!BrowseForReferencedFile(m_strPathName, picked))
        return false;
    return ReadFileExtents();
}

// Drawing limits win over everything, then the elements' extents joined with the raster's, then
// the raster alone. On false the output is left unset.
bool CCadDrawing::GetZoomAllRect(CDoubleRect& out)
{
    if (m_bLimits) {
        out = m_rcLimits;
        return true;
    }
    if (!m_pCurves)
        return false;
    m_pCurves->RecalcExtents(false);
    CDoubleRect extents = m_pCurves->GetExtents(false);
    bool hasRaster = !m_strRasterFile.empty() || HasRaster();
    // Both sides must exceed 1: extents of 200 by 0.5 do not count, and the raster, if there is
    // one, decides.
    if (extents.Width() > 1 && extents.Height() > 1) {
        out = extents;
        if (hasRaster)
            out.Union(out, m_rcRaster);
        return true;
    }
    if (hasRaster) {
        out = m_rcRaster;
        return true;
    }
    return false;
}

CLayer* CCadDrawing::GetLayer(int index) const
{
    if (!m_pCurves || !m_pCurves->GetLayerTable())
        return nullptr;
    CLayerTable* table = m_pCurves->GetLayerTable();
    if (index >= table->GetCount())
        return nullptr;
    return table->GetAt(index);
}

// Without a list or a layer table the previous snapshot stays.
void CCadDrawing::SnapshotLayers()
{
    if (!m_pLayerSnapshot)
        m_pLayerSnapshot = std::make_unique<CLayerTable>();
    if (m_pCurves && m_pCurves->GetLayerTable())
        m_pLayerSnapshot->CopyFrom(*m_pCurves->GetLayerTable());
}

// Distance from the origin counts, not size: extents from 10000 to 10010 in x and 0 to 5 in y give
// 10010. Point-like extents, and results that are zero or not finite, give 1000.
double CCadDrawing::ToleranceLength(const CDoubleRect& extents)
{
    const double g = ProgramContext().GeometricTolerance;
    double l = 1000.0;
    if (extents.Width() > g || extents.Height() > g)
        l = std::max({std::fabs(extents.left), std::fabs(extents.right), std::fabs(extents.top),
                      std::fabs(extents.bottom)});
    return l > 0.0 && std::isfinite(l) ? l : 1000.0;
}

// Sets the kernel's tolerance factor and the matching zero tolerance, which shrinks as the length
// grows but never exceeds 1e-7. With g = 0.001, a length of 1000 gives 1e-8, while a length of 10
// would give 1e-6 and is held at 1e-7. With onlyRaise, a factor already as large leaves both
// values alone.
void CCadDrawing::AdaptTolerancesTo(const CDoubleRect& extents, bool onlyRaise)
{
    const double g = ProgramContext().GeometricTolerance;
    const double l = ToleranceLength(extents);
    if (onlyRaise && gk_get_tolerance_factor() >= l)
        return;
    gk_set_tolerance_factor(l);
    gk_set_zero_tolerance(std::min(1e-7, g * 0.01 / l));
}

// Passes false, so the factor may also drop when the drawing has become smaller.
void CCadDrawing::AdaptTolerances()
{
    if (m_pCurves)
        AdaptTolerancesTo(m_pCurves->GetExtents(false), false);
}

// --- undo wrappers ---

void CCadDrawing::SaveUndoState()
{
    if (!m_pCurves)
        return;
    // The pending step is handed over to the history, and the state that comes back is the pending
    // one for the next command. Its baseline is the highest id at this moment.
    m_pUndoState = m_undo.Commit(m_pCurves.get(), std::move(m_pUndoState));
    m_pUndoState->baselineId = m_pCurves->GetLastId();
    ++m_nChangesSinceSave;
    ++m_nChangesSinceBackup;
    AdaptTolerances();
}

namespace {

// The move of a whole drawing the step records; false for another step.
bool MovedAll(const CUndoState* state, double* dx, double* dy)
{
    // On false the outputs are not written, so callers preset them.
    if (!state || state->action != UNDO_MOVE_ALL)
        return false;
    *dx = state->value1;
    *dy = state->value2;
    return true;
}

} // namespace

void CCadDrawing::ShiftFrames(double dx, double dy)
{
    for (CDoubleRect* rect : {&m_rcView, &m_rcRaster, &m_rcRasterLoaded})
        if (!rect->IsNull())
            rect->Offset(dx, dy);
    // The raster transform is derived from m_rcRaster, so it must be fitted again after the loop
    // above has shifted that rectangle.
    if (!m_pRaster.isNull())
        m_xfRaster.FitRect(RECT{0, 0, m_pRaster.width(), m_pRaster.height()}, m_rcRaster, false, 0);
    if (m_pCurves && !m_pCurves->extraArea.IsNull())
        m_pCurves->extraArea.Offset(dx, dy);
}

void CCadDrawing::Undo()
{
    if (!m_pCurves)
        return;
    double dx = 0, dy = 0;
    // The step has to be looked at before Undo runs, because afterwards it is no longer the next
    // one to undo. A step that moved everything by (10, 5) then shifts the frames by (-10, -5),
    // and Redo shifts them by (10, 5) again.
    const bool movedAll = MovedAll(m_undo.PeekUndo(), &dx, &dy);
    m_undo.Undo(m_pCurves.get(), GetUndoToolpaths());
    if (movedAll)
        ShiftFrames(-dx, -dy);
    if (!m_pUndoState)
        m_pUndoState = std::make_unique<CUndoState>();
    m_pUndoState->baselineId = m_pCurves->GetLastId();
    --m_nChangesSinceSave;
    --m_nChangesSinceBackup;
    // Elements that came back may name a line type the table no longer holds.
    ValidateStyleIndices();
}

void CCadDrawing::Redo()
{
    if (!m_pCurves)
        return;
    double dx = 0, dy = 0;
    const bool movedAll = MovedAll(m_undo.PeekRedo(), &dx, &dy);
    m_undo.Redo(m_pCurves.get(), GetUndoToolpaths());
    if (movedAll)
        ShiftFrames(dx, dy);
    if (!m_pUndoState)
        m_pUndoState = std::make_unique<CUndoState>();
    m_pUndoState->baselineId = m_pCurves->GetLastId();
    ++m_nChangesSinceSave;
    ++m_nChangesSinceBackup;
    ValidateStyleIndices();
}

// Discards only the pending step; the steps already in the history stay.
void CCadDrawing::ResetUndoState()
{
    m_pUndoState = std::make_unique<CUndoState>();
    if (m_pCurves)
        m_pUndoState->baselineId = m_pCurves->GetLastId();
}

// Counts a change without recording an undo step.
void CCadDrawing::SetModified()
{
    ++m_nChangesSinceSave;
    ++m_nChangesSinceBackup;
}

// Labels the pending step. Repeating the code it already has changes nothing, so several erasures
// within one command keep one group and one baseline. Only the erasing and combined codes draw a
// new group number.
void CCadDrawing::SetUndoAction(int code)
{
    if (!m_pUndoState)
        m_pUndoState = std::make_unique<CUndoState>();
    if (m_pUndoState->action == code)
        return;
    m_pUndoState->action = code;
    if (m_pCurves)
        m_pUndoState->baselineId = m_pCurves->GetLastId();
    if (code == UNDO_ERASE || code == UNDO_BLOCK_ERASE || code == UNDO_COMBINED) {
        ++m_nUndoGroup;
        // Zero and negative marks mean live and restored: groups stay positive.
        if (m_nUndoGroup <= 0)
            m_nUndoGroup = 1;
        m_pUndoState->group = m_nUndoGroup;
    }
}

void CCadDrawing::ResetUndoHistory(int levels)
{
    m_pUndoState = std::make_unique<CUndoState>();
    if (m_pCurves)
        m_pUndoState->baselineId = m_pCurves->GetLastId();
    SetUndoLevels(levels);
}

void CCadDrawing::SetUndoLevels(int levels)
{
    // Going through a depth of 0 empties the history before the new depth is set.
    m_undo.SetMaxLevels(0);
    m_undo.SetMaxLevels(levels);
    if (!m_pUndoState)
        m_pUndoState = std::make_unique<CUndoState>();
    m_pUndoState->firstState = 1;
    // Commits the present state as the base of the new history. This also counts as a change, so
    // the counters are cleared after it.
    SaveUndoState();
    m_nChangesSinceSave = 0;
    m_nChangesSinceBackup = 0;
}

int CCadDrawing::EraseSelected(bool includePrintAreas)
{
    if (!m_pCurves)
        return 0;
    // Must come first: it makes sure that a pending step exists and that m_nUndoGroup is the group
    // of this erasure.
    SetUndoAction(UNDO_ERASE);
    return m_pCurves->EraseSelected(m_nUndoGroup, &m_pUndoState->reErasedIds, includePrintAreas);
}

void CCadDrawing::EraseAt(int index)
{
    if (!m_pCurves)
        return;
    // Only a step that is not yet an erasure is relabelled, so erasing elements one by one puts
    // them all in the same group.
    if (!m_pUndoState || m_pUndoState->action != UNDO_ERASE)
        SetUndoAction(UNDO_ERASE);
    m_pCurves->EraseAt(index, m_pUndoState->group, &m_pUndoState->reErasedIds);
}

void CCadDrawing::EraseById(int32_t id)
{
    if (!m_pCurves)
        return;
    int index = m_pCurves->FindIndex(id);
    if (index >= 0)
        EraseAt(index);
}

// Sets a line type index beyond the table, or one whose entry has no name, to -1; in a table of 5,
// index 7 is reset. Negative values are left as they are.
void CCadDrawing::ValidateStyleIndices()
{
    if (!m_pCurves || !m_pCurves->GetLineTypeTable())
        return;
    CLineTypeTable* lineTypes = m_pCurves->GetLineTypeTable();
    for (CElement* e : *m_pCurves) {
        int16_t lt = e->GetLineType();
        if (lt >= 0 && (lt >= lineTypes->GetCount() || lineTypes->GetName(lt).empty()))
            e->SetLineType(-1);
    }
}

// --- the crash-recovery lock ---

void CCadDrawing::Lock()
{
    std::unique_lock<std::mutex> lock(m_useLock);
    // Waits only while the busy flag is set. Users do not shut each other out: several may be
    // counted in at once, and each Lock needs its own Unlock.
    m_useDone.wait(lock, [this] { return !m_bBusy; });
    ++m_nUsers;
}

int CCadDrawing::GetUsers()
{
    std::lock_guard<std::mutex> lock(m_useLock);
    return m_nUsers;
}

void CCadDrawing::ResetUsers()
{
    {
        std::lock_guard<std::mutex> lock(m_useLock);
        m_nUsers = 0;
    }
    m_useDone.notify_all();
}

void CCadDrawing::Unlock()
{
    {
        std::lock_guard<std::mutex> lock(m_useLock);
        --m_nUsers;
    }
    // Notified after the mutex is released, so a woken thread can take it at once; waiters in Lock
    // test the busy flag again before going on.
    m_useDone.notify_all();
}
