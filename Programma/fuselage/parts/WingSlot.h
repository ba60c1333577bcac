#pragma once

#include "core/PointList.h"
#include "core/PtrArray.h"
#include "drawing/element/Element.h"
#include "preview3d/StlMesh.h"

#include <cstdint>
#include <memory>
#include <string>

class CProgetto;
class CSettingsFile;

// Profiles of a wing slot.
enum : int32_t {
    WING_SLOT_PLATE = 0,
    WING_SLOT_TUBE = 1,
    WING_SLOT_AIRFOIL = 2,
};

// The opening through the fuselage's side view that takes a wing root or a
// wing tube: its settings and its outline in the side view (x the station
// from the nose, y the height, millimetres). Members stored under a key bear
// the key's name.
class CWingSlot
{
public:
    CWingSlot();
    virtual ~CWingSlot();
    CWingSlot(const CWingSlot&) = delete;
    CWingSlot& operator=(const CWingSlot&) = delete;

    // Deep: settings, computed outline and region; the mesh stays this slot's own.
    void CopyFrom(const CWingSlot& other);
    // Each record's own section: the prefix and its index.
    static constexpr const char* kSectionPrefix = "WingSlot_#";
    static std::string GetSectionName(int index);
    // Section "WingSlot_#<index>"; a missing key takes its stored default
    // (the nose at station 200 when "PosNasoMMx" is missing).
    void Load(CSettingsFile& settings, int index);
    void Save(CSettingsFile& settings, int index) const;

    // The outline and the region; the valid flag, 1 when both were made.
    int Compute();
    // The mesh that cuts the slot out of the 3D preview's blocks, across the
    // project's formers (project/WingSlotProject.cpp); always 1.
    int Build3D(CProgetto& project);
    void Free3D();

    std::string Nome;
    int32_t TipoProfilo = WING_SLOT_PLATE;
    double SpessRettMM = 8.0;               // plate thickness
    std::string NomeProfilo;                // where the airfoil points came from
    CPointList XYProfilo;                   // the airfoil, chord 1, in file order
    int32_t SMOOTH = 1;                     // a spline through the airfoil, and the region refitted
    double CordaMM = 200.0;                 // chord, also the plate's length
    CPointListPoint PosNasoMM{0.0, 0.0, 1}; // the leading edge: station, height
    double AngoloIncidenza = 0.0;           // radians
    double DiameterMM = 15.0;               // of the tube
    int32_t APPLY_TO_FORMERS = 0;
    int32_t APPLY_TO_LATERAL_SIDES = 1;
    int32_t APPLY_TO_SHAPED_SPARS = 1;
    int32_t APPLY_TO_DECKS = 1;
    // The number of the section it was read from, -1 for one made since:
    // a save moves that section to the record's place (ReadNumbers.h).
    int m_nReadNumber = -1;

    // Computed, not stored.
    int32_t m_bValid = 0;
    CPointList m_OutlinePoints;
    CElement m_Outline{-1};
    CElement m_Region{-1}; // fill colour 30, transparency 25
    std::unique_ptr<CStlMesh> m_pMesh;

private:
    int BuildOutline();
    int BuildRegion();
};

// The wing slots of a project, stored as section "WingSlots" (key "Num")
// and one section per slot.
class CWingSlotList : public COwningPtrArray<CWingSlot>
{
public:
    CWingSlotList() = default;
    CWingSlotList(const CWingSlotList&) = delete;
    CWingSlotList& operator=(const CWingSlotList&) = delete;

    // Far more slots than a fuselage takes: a file holding more is read up
    // to this many.
    static constexpr int kMostStored = 1024;

    // The slots' sections there that hold a key are read, whatever their
    // count says, the first kMostStored of a longer list. Saving, each
    // slot's section goes with it to its place (ReadNumbers.h).
    void Load(CSettingsFile& settings);
    void Save(CSettingsFile& settings) const;
    CWingSlot* AddNew();
    // A deep copy appended; its index.
    int AddCopy(const CWingSlot& slot);
    // Every slot computed ("Applying wing slots....."), and the regions of
    // the slots up to the first failure drawn on layer "WING_SLOTS" of the
    // project drawing at the side view's place (project/WingSlotProject.cpp).
    int ApplyAll(bool progress);
    int Build3D();
    void Free3D();
    int GetCount() const { return int(size()); }
    CWingSlot* GetAt(int index) const { return (*this)[size_t(index)].get(); }

    CProgetto* m_pOwner = nullptr;
};
