#pragma once

class CSettingsFile;

// The settings of a slot-cutting wizard, lengths in millimetres. The canopy
// and the wing slot wizard keep the same keys in sections of their own.
struct CSlotCutSettings {
    double XOffsetMM = 10.0; // machine X of the first block's front former
    double DistSafeMM = 10.0;
    int ADD_START_PATH = 1;
    int ADD_FINISH_PATH = 1;
    double SpeedMM_Sec = 2.0;
    double KerfMM = 3.0;
    double DistanzaCarrelli_MM = 200.0;
    double MaxXCarrello_MM = 600.0;
    double MaxYCarrello_MM = 200.0;
    int DxfType = 1;

    static constexpr double kLeastSpeed = 0.01;

    // A value that is not a finite number keeps the default; the others are
    // kept within what the pages accept.
    void Load(CSettingsFile& settings, const char* section);
    void Save(CSettingsFile& settings, const char* section) const;
};
