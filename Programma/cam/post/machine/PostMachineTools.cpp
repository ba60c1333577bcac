// The tool the machine holds as the written lines change it: the program's
// tools by number, the one in the holder, and the checks that the moves
// run with the tool the writer meant.
#include "cam/post/guard/MaterialGuard.h"
#include "cam/post/machine/PostMachine.h"

#include <cmath>

void CPostMachine::KnowTool(const CTool& tool)
{
    // The record looked up for the held number may be null or about to change, so HeldRecord must
    // look it up again.
    m_heldRecordKnown = false;
    for (CTool& known : m_tools)
        if (known.m_nNumber == tool.m_nNumber) {
            if (!known.IsEqual(tool)) {
                known = tool;
                // The new record keeps the old one's address, and UseTool compares addresses only:
                // without this the guard would go on judging with the former size.
                m_guardTool = nullptr;
            }
            return;
        }
    // Adding at the end of a deque leaves its other elements where they are, so the pointers kept
    // in m_guardTool and m_heldRecord stay good.
    m_tools.push_back(tool);
}

void CPostMachine::StartWith(const CTool& tool)
{
    KnowTool(tool);
    m_held = tool.m_nNumber;
    m_heldCause.clear();
    m_heldWhere = SPostRefusal::atStart;
    m_heldToolpath.clear();
    m_selected = kUnchosen;
    m_stopLine.clear();
}

const CTool* CPostMachine::ToolOf(int number) const
{
    // Asked before the search, so that a tool numbered -1 is not taken for the one no T word
    // chose.
    if (number == kUnchosen)
        return nullptr;
    for (const CTool& tool : m_tools)
        if (tool.m_nNumber == number)
            return &tool;
    return nullptr;
}

CPostMachine::Holder CPostMachine::Held() const
{
    // Only the first place is filled and count stays 1: this holder stands for a single tool, or
    // for one of no known record.
    Holder holder;
    holder.tools[0] = ToolOf(m_held);
    holder.unknown = !holder.tools[0];
    return holder;
}

void CPostMachine::GiveGuardTool(const CTool& tool, CMaterialGuard& guard)
{
    guard.SetTool(tool, m_inchDrawing);
    m_guardTool = &tool;
}

bool CPostMachine::TakeTool(int number, CMaterialGuard& guard)
{
    // The new tool is held before any check, so a refusal below names it and not the one it
    // replaces.
    m_held = number;
    m_stopLine.clear();
    const Holder holder = Held();
    const double x = Drawing(0, m_at[0]), y = Drawing(1, m_at[1]), z = Drawing(2, m_at[2]);
    // An unknown place lies above the stock.
    if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(z)))
        return true;
    if (holder.unknown)
        return CheckKnownBelow(holder, z, guard);
    // The tool is judged where it already stands, as a rapid down onto that very place.
    UseTool(*holder.tools[0], guard);
    if (guard.RapidDown(x, y, z))
        return true;
    const CMaterialGuard::Fault& at = guard.GetFault();
    Refuse(SPostRefusal::intoMaterial, at.z, {}, holder);
    m_refusal.x = at.x;
    m_refusal.y = at.y;
    return false;
}

bool CPostMachine::CheckKnownBelow(const Holder& holder, double lowest, const CMaterialGuard& guard)
{
    // Written as a negated "less than" so that NaN, no level known, passes. With the stock top at
    // 0 and a slack of 0.01, a level of -0.005 passes and -0.02 is refused.
    if (!holder.unknown || !(lowest < guard.StockTop() - guard.Slack()))
        return true;
    Refuse(SPostRefusal::unknownTool, lowest, {}, holder);
    return false;
}

bool CPostMachine::CheckHeldTool(const SMachineLine& words)
{
    // Tools are compared by number, and only in a toolpath's moves: the post's own lines may run
    // with whatever is held. This comes before the length check, so a wrong tool is the reason
    // given when both are wrong.
    if (m_where == SPostRefusal::inMoves && m_pTool && m_pTool->m_nNumber != m_held) {
        RefuseWord(SPostRefusal::otherTool, {}, m_heldCause);
        m_refusal.causeWhere = m_heldWhere;
        m_refusal.causeToolpath = m_heldToolpath;
        m_refusal.stopLine = m_stopLine;
        m_refusal.stopOptional = m_stopOptional;
        m_refusal.stopWhere = m_stopWhere;
        m_refusal.stopToolpath = m_stopToolpath;
        return false;
    }
    // A reference move or one in machine coordinates goes to a place not
    // known whatever the length.
    if (m_length != kNoLength && m_length != m_held && !words.reference && !words.machineCoordinates) {
        RefuseWord(SPostRefusal::otherLength, GWord(m_lengthCause, 430), m_lengthCause);
        m_refusal.lengthNumber = m_length;
        return false;
    }
    return true;
}

void CPostMachine::DescribeTools(SPostRefusal& refusal) const
{
    const CTool* held = ToolOf(m_held);
    refusal.heldNumber = m_held;
    refusal.heldKnown = held != nullptr;
    refusal.heldTool = held ? held->m_strDescription : std::string();
    refusal.ownTool = m_pTool ? m_pTool->m_strDescription : std::string();
    refusal.ownNumber = m_pTool ? m_pTool->m_nNumber : 0;
}
