/*
 * Moves the slot-cutting settings between their struct and one section of a settings file. Load
 * and Save use the same keys, so a key changed in one must change in the other; the section name
 * keeps the wizards' values apart.
 */
#include "hotwire/cut/SlotCutSettings.h"

#include "core/SettingsFile.h"
#include "hotwire/SettingsLimits.h"

#include <limits>

namespace {
// Stands for no upper limit where a range call needs one.
constexpr double kAny = std::numeric_limits<double>::max();
}

void CSlotCutSettings::Load(CSettingsFile& s, const char* section)
{
    // The member's present value goes in as the default, so Load is meant for a struct that still
    // holds its initial values.
    XOffsetMM = GetDoubleAtLeast(s, section, "XOffsetMM", XOffsetMM, 0.0);
    DistSafeMM = GetDoubleAtLeast(s, section, "DistSafeMM", DistSafeMM, 0.0);
    ADD_START_PATH = GetIntInRange(s, section, "ADD_START_PATH", ADD_START_PATH, 0, 1);
    ADD_FINISH_PATH = GetIntInRange(s, section, "ADD_FINISH_PATH", ADD_FINISH_PATH, 0, 1);
    // The lower bound of 0.01 keeps the speed above zero.
    SpeedMM_Sec = GetDoubleAtLeast(s, section, "SpeedMM_Sec", SpeedMM_Sec, kLeastSpeed);
    KerfMM = GetDoubleAtLeast(s, section, "KerfMM", KerfMM, 0.0);
    DistanzaCarrelli_MM = GetDoubleInRange(s, section, "DistanzaCarrelli_MM", DistanzaCarrelli_MM, 0.0, kAny);
    MaxXCarrello_MM = GetDoubleAtLeast(s, section, "MaxXCarrello_MM", MaxXCarrello_MM, 0.0);
    MaxYCarrello_MM = GetDoubleAtLeast(s, section, "MaxYCarrello_MM", MaxYCarrello_MM, 0.0);
    DxfType = GetIntInRange(s, section, "DxfType", DxfType, 0, 3);
}

void CSlotCutSettings::Save(CSettingsFile& s, const char* section) const
{
    // Values are written as they stand; limits are applied on loading only.
    s.WriteDouble(section, "XOffsetMM", XOffsetMM);
    s.WriteDouble(section, "DistSafeMM", DistSafeMM);
    s.WriteInt(section, "ADD_START_PATH", ADD_START_PATH);
    s.WriteInt(section, "ADD_FINISH_PATH", ADD_FINISH_PATH);
    s.WriteDouble(section, "SpeedMM_Sec", SpeedMM_Sec);
    s.WriteDouble(section, "KerfMM", KerfMM);
    s.WriteDouble(section, "DistanzaCarrelli_MM", DistanzaCarrelli_MM);
    s.WriteDouble(section, "MaxXCarrello_MM", MaxXCarrello_MM);
    s.WriteDouble(section, "MaxYCarrello_MM", MaxYCarrello_MM);
    s.WriteInt(section, "DxfType", DxfType);
}
