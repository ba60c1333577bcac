#pragma once

#include "core/PtrArray.h"
#include "fuselage/parts/Spar.h"

#include <vector>

class COrdinataList;
class CProgetto;
class CScene3D;
class CSettingsFile;

// The spars of a project: an owning list that points back to its project.
class CSparList : public COwningPtrArray<CSpar>
{
public:
    CSparList() = default;
    CSparList(const CSparList&) = delete;
    CSparList& operator=(const CSparList&) = delete;

    // Far more spars than a fuselage takes: a file holding more is read up
    // to this many.
    static constexpr int kMostStored = 1024;

    // Section "Spars", key "Num", then one section per spar: the sections
    // there that hold a key are read, whatever the count says, the first
    // kMostStored of a longer list. Saving, each spar's section goes with it
    // to its place (ReadNumbers.h).
    void Load(CSettingsFile& settings);
    void Save(CSettingsFile& settings) const;
    // Default settings and the largest Id + 1.
    CSpar* AddNew();
    // A deep copy with the largest Id + 1; its index.
    int AddCopy(const CSpar& spar);
    // Deep copies keeping their Ids, and the owner.
    void CopyFrom(const CSparList& other);
    int GetMaxId() const;
    // The id a new spar gets.
    int NextId() const;
    int FindById(int id) const;
    void DeleteLast();
    void ClearHighlights();
    int GetCount() const { return int(size()); }
    CSpar* GetAt(int index) const { return (*this)[size_t(index)].get(); }

    // --- over a former list (former/SparFormers.cpp) ---
    void ResolveFormerRanges(COrdinataList& formers);
    // --- as read from a file (former/SparStoredFormers.cpp) ---
    // Each spar's former indices from its former Ids in formers, read from
    // the sections numbered `sections` (ascending). A former Id that is not
    // there is told, and the former read from the first section at or after
    // the spar's stored index (the one that stood nearest) takes its place.
    void TieToStoredFormers(const COrdinataList& formers, const std::vector<int>& sections);
    // Spars sharing an Id: the first keeps it, each other gets a new one
    // and is told.
    void MakeIdsUnique();
    // Each spar keeps its stored values as the project opens with them.
    void KeepOpenedValues();
    // The project was changed before these spars were first computed: what
    // they compute to no longer tells whether they were edited, so they are
    // saved as computed.
    void ForgetOpenedValuesNotComputed();
    // Each spar whose stored values are what the first computation after
    // opening made of them takes the values it was opened with, the former
    // range given by its Ids among formers (as the save resolves it).
    void TakeOpenedWhereRecomputed(COrdinataList& formers);
    // The first upper (or lower) aligned spar centred on the side (position
    // 0.5) whose range holds formers n and n + 1.
    CSpar* FindCentredAlignedSpar(const COrdinataList& formers, int n, bool upper) const;
    // The first upper (or lower) aligned spar whose range holds the former.
    CSpar* FindAlignedSparAtFormer(const COrdinataList& formers, int index, bool upper) const;
    // Every spar computed over the formers, whose shapes start again from
    // their inner contours ("Applying spars....."); false when a spar failed.
    int ApplyAll(COrdinataList& formers, bool progress);
    // The spars' solids in the group "Spars", the phantom ones in a hidden group of their own.
    void Build3D(CScene3D& scene, int value);

    CProgetto* m_pOwner = nullptr;
};
