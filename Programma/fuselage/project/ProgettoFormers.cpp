// The working formers: rebuilt from the stored ones, and what the later
// pages keep on them written back; the former messages.
#include "fuselage/project/Progetto.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"

#include <unordered_map>

namespace {

constexpr int kFormerNumber = 64135; // "Former #%i: "

// The settings the interpolation and lightening-holes pages edit on a
// working former, carried from one former to another.
void CopyWorkingSettings(COrdinata& to, const COrdinata& from)
{
    to.TipoAllegg = from.TipoAllegg;
    to.SpessoreAlleggMM = from.SpessoreAlleggMM;
    to.m_CustomAlleggs.CopyFrom(from.m_CustomAlleggs);
    to.TipoInterpolazione = from.TipoInterpolazione;
    to.SynchroPoints0.CopyFrom(from.SynchroPoints0);
    to.SynchroPoints1.CopyFrom(from.SynchroPoints1);
}

// The formers of a list by Id, the first where an Id repeats: what GetById
// finds, without a scan of the list for each former.
std::unordered_map<int, COrdinata*> FormersById(const COrdinataList& formers)
{
    std::unordered_map<int, COrdinata*> byId;
    byId.reserve(formers.size());
    for (const auto& former : formers)
        byId.try_emplace(former->Id, former.get());
    return byId;
}

// The text's first %i (or %d) replaced by the number; a translation that
// holds no such field keeps its text.
std::string WithNumber(std::string text, int number)
{
    for (const char* field : {"%i", "%d"}) {
        const size_t at = text.find(field);
        if (at != std::string::npos)
            return text.replace(at, 2, std::to_string(number));
    }
    return text;
}

} // namespace

void CProgetto::RestoreFormersForEditing(int withGhosts)
{
    COrdinataList kept;
    kept.CopyFrom(m_OrdinateWork);
    m_OrdinateWork.clear();
    const auto before = FormersById(kept);
    for (int i = 0; i < m_Ordinate.GetCount(); ++i) {
        const COrdinata& stored = *m_Ordinate.GetAt(i);
        if (!withGhosts && stored.GHOST)
            continue;
        m_OrdinateWork.push_back(std::make_unique<COrdinata>());
        COrdinata& working = *m_OrdinateWork.back();
        working.CopyFrom(stored);
        working.m_nSourceIndex = i;
        // The same former by its Id, wherever ghosts, insertions or
        // deletions have moved it.
        if (const auto it = before.find(stored.Id); it != before.end())
            CopyWorkingSettings(working, *it->second);
    }
    m_Spars.ResolveFormerRanges(m_OrdinateWork);
}

void CProgetto::WriteBackWorkingFormers()
{
    const auto stored = FormersById(m_Ordinate);
    for (const auto& working : m_OrdinateWork)
        if (const auto it = stored.find(working->Id); it != stored.end())
            CopyWorkingSettings(*it->second, *working);
}

void CProgetto::ClearFormerMessages()
{
    m_Messages.clear();
    for (const auto& former : m_OrdinateWork)
        former->m_strMessages.clear();
}

void CProgetto::AddFormerMessage(const std::string& text, int formerIndex)
{
    const bool valid = formerIndex >= 0 && formerIndex < m_OrdinateWork.GetCount();
    const std::string line = valid ? WithNumber(LoadString(kFormerNumber), formerIndex + 1) + text : text;
    if (valid && m_bLogFormerMessages)
        m_OrdinateWork.GetAt(formerIndex)->m_strMessages += " " + line;
    m_Messages.push_back(line);
}

void CProgetto::AddFormerMessageId(int stringId, int formerIndex)
{
    AddFormerMessage(LoadString(stringId), formerIndex);
}

void CProgetto::InvalidateFormerSteps(int step)
{
    for (const auto& former : m_OrdinateWork)
        former->InvalidateStepsFrom(step);
}
