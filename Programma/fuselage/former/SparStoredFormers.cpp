// Spars as a project's file holds them: the formers they name by Id, their
// own Ids, and the values they were opened with.
#include "core/MessageService.h"
#include "core/NextRecordId.h"
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/SparList.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kFormerMissing =
    65031; // "Spar #%i ('%s') names the former Id %i, which ... former #%i (Id %i) ..."
constexpr int kIdRepeated =
    65032; // "Spar #%i ('%s') had the Id %i of an earlier spar: it now has the Id %i."

} // namespace

void CSparList::TieToStoredFormers(const COrdinataList& formers, const std::vector<int>& sections)
{
    const int count = formers.GetCount();
    if (count == 0)
        return;
    for (int i = 0; i < GetCount(); ++i) {
        CSpar& spar = *GetAt(i);
        for (auto [id, index] : {std::pair(&spar.IdOrdinataFrom, &spar.IndOrdinataFrom),
                                 std::pair(&spar.IdOrdinataTo, &spar.IndOrdinataTo)}) {
            const int found = formers.FindById(*id);
            if (found >= 0) {
                *index = found;
                continue;
            }
            // The stored index is that of the former's section: the former
            // read from the first section at or after it stood nearest.
            const auto at = std::lower_bound(sections.begin(), sections.end(), *index);
            const int taken = std::min(int(at - sections.begin()), count - 1);
            AfxMessageBox(FormatC(LoadString(kFormerMissing).c_str(), i + 1, spar.Nome.c_str(), *id,
                                  taken + 1, formers.GetAt(taken)->Id),
                          MB_ICONWARNING);
            *id = formers.GetAt(taken)->Id;
            *index = taken;
        }
    }
}

void CSparList::MakeIdsUnique()
{
    // The first spar with an Id keeps it, as the first former does.
    std::set<int> seen;
    std::vector<int> repeated;
    for (int i = 0; i < GetCount(); ++i)
        if (!seen.insert(GetAt(i)->GetId()).second)
            repeated.push_back(i);
    if (repeated.empty())
        return;
    CFreeRecordIds ids(std::vector<int>(seen.begin(), seen.end()), INT_MAX);
    for (int i : repeated) {
        CSpar& spar = *GetAt(i);
        const int old = spar.GetId();
        spar.SetId(ids.Next());
        AfxMessageBox(FormatC(LoadString(kIdRepeated).c_str(), i + 1, spar.Nome.c_str(), old, spar.GetId()),
                      MB_ICONWARNING);
    }
}

void CSparList::KeepOpenedValues()
{
    for (const auto& spar : *this) {
        spar->m_pOpened = spar->StoredCopy();
        spar->m_pFirstComputed.reset();
    }
}

void CSparList::ForgetOpenedValuesNotComputed()
{
    for (const auto& spar : *this)
        if (!spar->m_pFirstComputed)
            spar->m_pOpened.reset();
}

void CSparList::TakeOpenedWhereRecomputed(COrdinataList& formers)
{
    const auto resolved = [&formers](const CSpar& spar) {
        std::shared_ptr<CSpar> copy = spar.StoredCopy();
        copy->GetFormerIndexRange(formers);
        return copy;
    };
    for (const auto& spar : *this) {
        if (!spar->m_pOpened || !spar->m_pFirstComputed ||
            resolved(*spar)->StoredText() != resolved(*spar->m_pFirstComputed)->StoredText())
            continue;
        CSettingsFile memory(std::string(), 1);
        resolved(*spar->m_pOpened)->Save(memory, 0);
        spar->Load(memory, 0);
    }
}
