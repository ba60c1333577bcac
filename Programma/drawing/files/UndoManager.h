#pragma once

#include "drawing/files/UndoState.h"

#include <list>
#include <memory>
#include <string>

class CDDKCurves;
class CToolpathList;

// The undo and redo lists of a drawing. The tail of the undo list is the
// base state, never undone; at most maxLevels steps sit above it.
class CUndoManager
{
public:
    explicit CUndoManager(int maxLevels);
    virtual ~CUndoManager();
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    // A lower limit empties both lists.
    void SetMaxLevels(int levels);
    int GetMaxLevels() const { return m_maxLevels; }
    // Finishes and pushes the state (a new one when null); returns the next
    // open state.
    std::unique_ptr<CUndoState> Commit(CDDKCurves* list, std::unique_ptr<CUndoState> state);
    // A CAM drawing hands its toolpath list along with the entity list.
    void Undo(CDDKCurves* list, CToolpathList* toolpaths = nullptr);
    void Redo(CDDKCurves* list, CToolpathList* toolpaths = nullptr);
    bool CanUndo() const { return m_undo.size() > 1; }
    bool CanRedo() const { return !m_redo.empty(); }
    // The step the next undo or redo applies; null when there is none.
    const CUndoState* PeekUndo() const { return CanUndo() ? m_undo.front().get() : nullptr; }
    const CUndoState* PeekRedo() const { return CanRedo() ? m_redo.front().get() : nullptr; }
    void SetUndoCaption(const std::string& caption);
    void SetUndoCaptionId(int stringId);
    std::string GetUndoCaption() const;
    std::string GetRedoCaption() const;
    int GetUndoSerial() const;
    void AddUndo(std::unique_ptr<CUndoState> state);
    void ClearRedo() { m_redo.clear(); }
    void ClearUndo() { m_undo.clear(); }
    int GetUndoCount() const { return int(m_undo.size()); }
    int GetRedoCount() const { return int(m_redo.size()); }

private:
    int m_maxLevels = 0;
    std::list<std::unique_ptr<CUndoState>> m_undo; // head first
    std::list<std::unique_ptr<CUndoState>> m_redo;
};
