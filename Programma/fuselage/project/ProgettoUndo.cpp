// The stored former list's undo: whole copies of the list, taken before each
// change by the dialogs that edit the formers.
#include "fuselage/project/Progetto.h"

namespace {

std::unique_ptr<COrdinataList> Snapshot(const COrdinataList& formers)
{
    auto copy = std::make_unique<COrdinataList>();
    copy->CopyFrom(formers);
    return copy;
}

} // namespace

void CProgetto::PushUndoState()
{
    m_FormerUndo.push_back(Snapshot(m_Ordinate));
    if (int(m_FormerUndo.size()) > m_nFormerUndoLevels)
        m_FormerUndo.erase(m_FormerUndo.begin());
    m_FormerRedo.clear();
}

void CProgetto::Undo()
{
    if (m_FormerUndo.empty())
        return;
    m_FormerRedo.push_back(Snapshot(m_Ordinate));
    m_Ordinate.CopyFrom(*m_FormerUndo.back());
    m_FormerUndo.pop_back();
}

void CProgetto::Redo()
{
    if (m_FormerRedo.empty())
        return;
    m_FormerUndo.push_back(Snapshot(m_Ordinate));
    m_Ordinate.CopyFrom(*m_FormerRedo.back());
    m_FormerRedo.pop_back();
}

void CProgetto::ResetUndo(int levels)
{
    m_FormerUndo.clear();
    m_FormerRedo.clear();
    m_nFormerUndoLevels = levels > 0 ? levels : 1;
}
