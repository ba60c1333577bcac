/*
 * Keeps a project's spars as an owning list, moves them to and from the settings, and hands out
 * their Ids. Loading keeps the Ids found in the sections, while AddNew and AddCopy take a fresh
 * one from NextId. The section number remembered at loading lets Save bring each section to its
 * spar's present place.
 */
#include "fuselage/parts/SparList.h"

#include "core/NextRecordId.h"
#include "core/SettingsFile.h"
#include "core/StoredCount.h"
#include "fuselage/common/ReadNumbers.h"
#include "fuselage/parts/PartList.h"

void CSparList::Load(CSettingsFile& settings)
{
    clear();
    const std::vector<int> stored = ReadStoredItems(
        settings, "Spars", "Num", StoredSectionsWithKeys(settings, CSpar::kSectionPrefix), kMostStored);
    // Each spar reads its Id: none is given while the list grows.
    for (int i : stored) {
        push_back(std::make_unique<CSpar>());
        back()->Load(settings, i);
        back()->m_nReadNumber = i;
    }
}

void CSparList::Save(CSettingsFile& settings) const
{
    settings.WriteInt("Spars", "Num", GetCount());
    // Comes before the writes, so that each spar is written into the section it was read from, now
    // at its new index.
    settings.MoveSectionsWithItems(CSpar::kSectionPrefix, ReadNumbers(*this));
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i)->Save(settings, i);
    // After a deletion the file still holds sections from the new count upwards; these go last.
    settings.RemoveStaleSections(CSpar::kSectionPrefix, GetCount());
}

CSpar* CSparList::AddNew()
{
    auto spar = std::make_unique<CSpar>();
    spar->SetId(NextId());
    push_back(std::move(spar));
    return back().get();
}

int CSparList::AddCopy(const CSpar& source)
{
    auto spar = std::make_unique<CSpar>();
    spar->CopyFrom(source);
    // CopyFrom brought the source's Id, section number and opened values. They belong to the
    // source alone, so all are replaced or dropped.
    spar->SetId(NextId());
    spar->m_nReadNumber = -1;
    spar->m_pOpened.reset();
    spar->m_pFirstComputed.reset();
    push_back(std::move(spar));
    return GetCount() - 1;
}

void CSparList::CopyFrom(const CSparList& other)
{
    // Without this test clear would destroy the source before it is read.
    if (this == &other)
        return;
    clear();
    m_pOwner = other.m_pOwner;
    for (const auto& source : other) {
        auto spar = std::make_unique<CSpar>();
        spar->CopyFrom(*source);
        push_back(std::move(spar));
    }
}

int CSparList::GetMaxId() const
{
    // Starting from 0 makes an empty list, or one with negative Ids only, give 0.
    int max = 0;
    for (const auto& spar : *this)
        max = std::max(max, spar->GetId());
    return max;
}

int CSparList::NextId() const
{
    return NextRecordId(*this, GetMaxId(), [](const CSpar& spar) { return spar.GetId(); });
}

int CSparList::FindById(int id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i)->GetId() == id)
            return i;
    return -1;
}

void CSparList::DeleteLast()
{
    // On an empty list the index is -1, which PartListDeleteAt ignores.
    PartListDeleteAt(*this, GetCount() - 1);
}

void CSparList::ClearHighlights()
{
    for (const auto& spar : *this)
        spar->m_bHighlight = 0;
}
