// The canopy slot record and the list's storage.
#include "fuselage/parts/CanopySlot.h"

#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/StoredCount.h"
#include "fuselage/common/ReadNumbers.h"
#include "fuselage/common/SettingsFields.h"

namespace {

// A missing number keeps what the slot holds: a new slot's values.
template <class Slot> void CanopySlotFields(CSettingsFields& f, Slot& s)
{
    // Load passes a mutable slot and Save a const one through this same walk, so a field added
    // here is both read and written.
    f.Text("Nome", s.Nome, "");
    f.Double("PFrontMM.x", s.PFrontMM.x, s.PFrontMM.x, kStoredLengthMM);
    f.Double("PFrontMM.y", s.PFrontMM.y, s.PFrontMM.y, kStoredLengthMM);
    f.Double("PRearMM.x", s.PRearMM.x, s.PRearMM.x, kStoredLengthMM);
    f.Double("PRearMM.y", s.PRearMM.y, s.PRearMM.y, kStoredLengthMM);
    f.Double("AngleFront", s.AngleFront, s.AngleFront);
    f.Double("AngleRear", s.AngleRear, s.AngleRear);
    f.Double("RaggioFrontMM", s.RaggioFrontMM, s.RaggioFrontMM, kStoredLengthMM);
    f.Double("RaggioRearMM", s.RaggioRearMM, s.RaggioRearMM, kStoredLengthMM);
    // The key's spelling is part of the stored format: under another one, the value in existing
    // files would no longer be found.
    f.Int("APPLY_THICKENSS", s.APPLY_THICKENSS, s.APPLY_THICKENSS);
    f.Double("ThicknessMM", s.ThicknessMM, s.ThicknessMM, kStoredLengthMM);
    f.Int("APPLY_BORDER", s.APPLY_BORDER, s.APPLY_BORDER);
    f.Double("BorderSizeMM", s.BorderSizeMM, s.BorderSizeMM, kStoredLengthMM);
}

} // namespace

CCanopySlot::CCanopySlot() = default;

CCanopySlot::~CCanopySlot() = default;

void CCanopySlot::CopyFrom(const CCanopySlot& o)
{
    if (this == &o)
        return;
    // The copy goes member by member, so a member added to the class must be added here too, or
    // the target silently keeps its old value.
    m_nReadNumber = o.m_nReadNumber;
    Nome = o.Nome;
    PFrontMM = o.PFrontMM;
    PRearMM = o.PRearMM;
    AngleFront = o.AngleFront;
    AngleRear = o.AngleRear;
    RaggioFrontMM = o.RaggioFrontMM;
    RaggioRearMM = o.RaggioRearMM;
    APPLY_THICKENSS = o.APPLY_THICKENSS;
    ThicknessMM = o.ThicknessMM;
    APPLY_BORDER = o.APPLY_BORDER;
    BorderSizeMM = o.BorderSizeMM;
    m_bValid = o.m_bValid;
    m_FrontRadiusMM = o.m_FrontRadiusMM;
    m_RearRadiusMM = o.m_RearRadiusMM;
    m_Outline.Copy(o.m_Outline);
    m_Profile.Copy(o.m_Profile);
}

std::string CCanopySlot::GetSectionName(int index)
{
    return kSectionPrefix + std::to_string(index);
}

void CCanopySlot::Load(CSettingsFile& settings, int index)
{
    // Only the stored members change: the read number is left to the list's Load, and the outline,
    // valid flag and mesh stay as they were until computed again.
    CSettingsFields fields(settings, CSettingsFields::Reading, GetSectionName(index));
    CanopySlotFields(fields, *this);
}

void CCanopySlot::Save(CSettingsFile& settings, int index) const
{
    CSettingsFields fields(settings, CSettingsFields::Writing, GetSectionName(index));
    CanopySlotFields(fields, *this);
}

void CCanopySlot::FreeMesh()
{
    m_pMesh.reset();
}

void CCanopySlotList::Load(CSettingsFile& settings)
{
    clear();
    for (int i :
         ReadStoredItems(settings, "CanopySlots", "Num",
                         StoredSectionsWithKeys(settings, CCanopySlot::kSectionPrefix), kMostStored)) {
        // The index i is the section's number in the file, not the place in the list: sections 0
        // and 2 become slots 0 and 1, with read numbers 0 and 2.
        AddNew()->Load(settings, i);
        back()->m_nReadNumber = i;
    }
}

void CCanopySlotList::Save(CSettingsFile& settings) const
{
    settings.WriteInt("CanopySlots", "Num", GetCount());
    // The sections move before any slot is written; moving them afterwards would carry freshly
    // written values to the wrong places.
    settings.MoveSectionsWithItems(CCanopySlot::kSectionPrefix, ReadNumbers(*this));
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i)->Save(settings, i);
    // Clears what a longer list left behind: with three slots now, sections 3 and up go.
    settings.RemoveStaleSections(CCanopySlot::kSectionPrefix, GetCount());
}

// The list owns the slot; the pointer stays good while the list grows, as only the owning pointers
// move.
CCanopySlot* CCanopySlotList::AddNew()
{
    push_back(std::make_unique<CCanopySlot>());
    return back().get();
}

int CCanopySlotList::AddCopy(const CCanopySlot& slot)
{
    AddNew()->CopyFrom(slot);
    // CopyFrom brought the source's read number along; kept, it would make two slots claim the
    // same section in Save.
    back()->m_nReadNumber = -1;
    return GetCount() - 1;
}

// A failure does not stop the loop, so the other slots still get their meshes. Without an owner
// every slot fails, yet an empty list returns 1.
int CCanopySlotList::BuildMeshes()
{
    int result = 1;
    for (const auto& slot : *this)
        if (!m_pOwner || !slot->BuildMesh(*m_pOwner))
            result = 0;
    return result;
}

void CCanopySlotList::FreeMeshes()
{
    for (const auto& slot : *this)
        slot->FreeMesh();
}
