/*
 * Keeps the steps of a drawing in two lists with the newest at the head and moves states between
 * them by ownership. Commit finishes the open state, pushes it and empties the redo list; Undo and
 * Redo move one head across and let the state change the drawing.
 */
#include "drawing/files/UndoManager.h"

#include "core/StringTable.h"

CUndoManager::CUndoManager(int maxLevels)
{
    SetMaxLevels(maxLevels);
}

CUndoManager::~CUndoManager()
{
    ClearRedo();
    ClearUndo();
}

void CUndoManager::SetMaxLevels(int levels)
{
    if (levels < m_maxLevels) {
        ClearRedo();
        ClearUndo();
    }
    m_maxLevels = levels;
}

std::unique_ptr<CUndoState> CUndoManager::Commit(CDDKCurves* list, std::unique_ptr<CUndoState> state)
{
    if (m_undo.size() > 1 && m_maxLevels > 1)
        m_undo.front()->Compress();
    if (!state)
        state = std::make_unique<CUndoState>();
    // Finish clears the caption, so captions are set after Commit, on the new head.
    state->Finish(list);
    AddUndo(std::move(state));
    ClearRedo();
    return std::make_unique<CUndoState>();
}

void CUndoManager::AddUndo(std::unique_ptr<CUndoState> state)
{
    // With a limit of 2 the list grows to three states; the fourth push drops the tail, and the
    // next oldest becomes the base.
    if (int(m_undo.size()) > m_maxLevels && !m_undo.empty())
        m_undo.pop_back();
    m_undo.push_front(std::move(state));
}

void CUndoManager::Undo(CDDKCurves* list, CToolpathList* toolpaths)
{
    if (!CanUndo())
        return;
    m_redo.push_front(std::move(m_undo.front()));
    m_undo.pop_front();
    CUndoState* p = m_redo.front().get();
    CUndoState* q = m_undo.front().get();
    // A snapshot is taken at commit and shows the drawing after its step. Going back therefore
    // means reading the snapshot of the state beneath, q, not that of the undone step.
    if ((q->HasSnapshot() && p->HasSnapshot()) || (q->HasBlocksSnapshot() && p->HasBlocksSnapshot()))
        q->Undo(list, 1, toolpaths);
    else
        p->Undo(list, 0, toolpaths);
}

void CUndoManager::Redo(CDDKCurves* list, CToolpathList* toolpaths)
{
    if (!CanRedo())
        return;
    std::unique_ptr<CUndoState> state = std::move(m_redo.front());
    m_redo.pop_front();
    // The state stays at the same address when its unique_ptr moves, so raw remains valid after
    // AddUndo.
    CUndoState* raw = state.get();
    AddUndo(std::move(state));
    raw->Redo(list, toolpaths);
}

void CUndoManager::SetUndoCaption(const std::string& caption)
{
    if (CanUndo())
        m_undo.front()->SetCaption(caption);
}

void CUndoManager::SetUndoCaptionId(int stringId)
{
    SetUndoCaption(LoadString(stringId));
}

std::string CUndoManager::GetUndoCaption() const
{
    return CanUndo() ? m_undo.front()->GetCaption() : std::string();
}

std::string CUndoManager::GetRedoCaption() const
{
    return CanRedo() ? m_redo.front()->GetCaption() : std::string();
}

int CUndoManager::GetUndoSerial() const
{
    return CanUndo() ? m_undo.front()->serial : -1;
}
