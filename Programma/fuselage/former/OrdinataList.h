#pragma once

#include "core/PointList.h"
#include "core/PtrArray.h"
#include "fuselage/former/Ordinata.h"

class CFormerHost;
class CSettingsFile;

// The formers of a project in ascending station (PosPerc), each with an Id
// unique in the list; formers n and n + 1 bound block n. The list owns its
// formers and points back to its project, whose length it reads.
class COrdinataList : public COwningPtrArray<COrdinata>
{
public:
    COrdinataList() = default;
    COrdinataList(const COrdinataList&) = delete;
    COrdinataList& operator=(const COrdinataList&) = delete;

    // Copies of every former, Ids kept, and the source's owner.
    void CopyFrom(const COrdinataList& source);
    // Section "Ordinate", key "Num", then one section per former. A count
    // the file cannot hold (more than its sections) loads no former; Ids that
    // repeat in the file are made unique.
    void Load(CSettingsFile& settings);
    void Save(CSettingsFile& settings);
    int GetMaxId() const;
    // A default former with Id = the largest Id + 1, appended.
    COrdinata* AddNew();
    // A copy given a fresh Id, appended or inserted; its index.
    int AddCopy(const COrdinata& former);
    int InsertCopyAt(int index, const COrdinata& former);
    // A copy of a neighbour at the station (mm from the nose), in station
    // order; its index, -1 with fewer than two formers.
    int InsertAtPosition(double positionMM);
    int FindById(int id) const;
    COrdinata* GetById(int id) const;
    int CountGhost(int flag) const;
    // PosPerc of the neighbours (0 before the first, 1 after the last);
    // nothing for an index outside the list.
    void GetNeighbourPositions(int index, double* previous, double* next) const;
    void GetNeighbourRangeMM(int index, double* low, double* high) const;
    void GetRangeById(int id, double* low, double* high) const;
    void ClampIndexRange(int& first, int& second) const;
    bool CheckBlock(int n) const;
    bool CheckSynchroPointCounts(int n) const;
    bool CheckSectionPointCounts(int n) const;

    int GetCount() const { return int(size()); }
    COrdinata* GetAt(int index) const { return (*this)[size_t(index)].get(); }
    double GetLengthMM() const;

    CFormerHost* m_pOwner = nullptr;
    // The formers' drag handles on the formers layer (Id and handle code per point).
    CPointList m_Handles;

private:
    int InsertCopy(int index, const COrdinata& former);
    void MakeIdsUnique();
};
