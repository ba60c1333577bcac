#pragma once

#include "core/PointListPoint.h"
#include "core/PtrArray.h"
#include "drawing/element/Element.h"
#include "preview3d/StlMesh.h"

#include <cstdint>
#include <memory>
#include <string>

class CProgetto;
class CSettingsFile;

// An opening cut into the top of the fuselage, drawn in the side view (x the
// station from the nose, y up, millimetres): two lower corners with the
// angles of the edges that rise from them to the upper outline, filleted at
// the corners. Members stored under a key bear the key's name.
class CCanopySlot
{
public:
    CCanopySlot();
    virtual ~CCanopySlot();
    CCanopySlot(const CCanopySlot&) = delete;
    CCanopySlot& operator=(const CCanopySlot&) = delete;

    // Settings, computed curves and flag; the mesh stays this slot's own.
    void CopyFrom(const CCanopySlot& other);
    // Each record's own section: the prefix and its index.
    static constexpr const char* kSectionPrefix = "CanopySlot_#";
    static std::string GetSectionName(int index);
    // Section "CanopySlot_#<index>": a missing number keeps the member's
    // value, a missing name gives an empty one.
    void Load(CSettingsFile& settings, int index);
    void Save(CSettingsFile& settings, int index) const;

    // --- against the project (project/CanopySlotProject.cpp) ---
    // The outline anew; the valid flag, 1 on success.
    int Compute(CProgetto& project);
    int BuildOutline(CProgetto& project);
    // The profile closed above the formers and the mesh swept across the fuselage.
    int BuildMesh(CProgetto& project);
    void FreeMesh();

    std::string Nome;
    CPointListPoint PFrontMM{0.0, 0.0, 1}; // front lower corner
    CPointListPoint PRearMM{0.0, 0.0, 1};  // rear lower corner
    // Radians from the vertical; positive leans the edge forwards as it rises.
    double AngleFront = 0.7853981633974483;
    double AngleRear = -0.5235987755982988;
    double RaggioFrontMM = 8.0;
    double RaggioRearMM = 16.0;
    int32_t APPLY_THICKENSS = 0;
    double ThicknessMM = 1.5;
    int32_t APPLY_BORDER = 0;
    double BorderSizeMM = 5.0;
    // The number of the section it was read from, -1 for one made since:
    // a save moves that section to the record's place (ReadNumbers.h).
    int m_nReadNumber = -1;

    // Computed, not stored.
    int32_t m_bValid = 0;
    // The fillet radii the last outline used: the settings as far as the
    // edges and the base let them be.
    double m_FrontRadiusMM = 0.0;
    double m_RearRadiusMM = 0.0;
    CElement m_Outline{-1}; // from the upper outline down, along the base and up
    CElement m_Profile{-1};
    std::unique_ptr<CStlMesh> m_pMesh;
};

// The canopy slots of a project, stored as section "CanopySlots" (key
// "Num") and one section per slot.
class CCanopySlotList : public COwningPtrArray<CCanopySlot>
{
public:
    CCanopySlotList() = default;
    CCanopySlotList(const CCanopySlotList&) = delete;
    CCanopySlotList& operator=(const CCanopySlotList&) = delete;

    // Far more slots than a fuselage takes: a file holding more is read up
    // to this many.
    static constexpr int kMostStored = 1024;

    // The slots' sections there that hold a key are read, whatever their
    // count says, the first kMostStored of a longer list. Saving, each
    // slot's section goes with it to its place (ReadNumbers.h).
    void Load(CSettingsFile& settings);
    void Save(CSettingsFile& settings) const;
    CCanopySlot* AddNew();
    int AddCopy(const CCanopySlot& slot);
    // Every slot computed ("Applying canopy slots....."), and the outlines
    // up to the first failure drawn on layer "CANOPY_SLOTS" of the project
    // drawing at the side view's place (project/CanopySlotProject.cpp).
    int ComputeAll(CProgetto& project, bool progress);
    int BuildMeshes();
    void FreeMeshes();
    int GetCount() const { return int(size()); }
    CCanopySlot* GetAt(int index) const { return (*this)[size_t(index)].get(); }

    CProgetto* m_pOwner = nullptr;
};
