#pragma once

#include <cstdint>
#include <string>

class CSettingsFile;

// How the feed of a four-axis program is worked out from the cutting speed,
// whether it is limited, and the dwell written at sharp corners.
class CGCodeStrategy
{
public:
    // Feed computations: the speed held at one carriage, at the one with the
    // longer or shorter path, on their mean or their sum, or inverse time.
    enum {
        feedLeft = 0,
        feedRight = 1,
        feedLonger = 2,
        feedShorter = 3,
        feedMean = 4,
        feedSum = 5,
        feedInverseTime = 6,
    };
    // The least speed limit, millimetres per second.
    static constexpr double kMinSpeedLimit = 0.1;

    // The built-in values, then those of "GCodeStrategy_Default".
    CGCodeStrategy();
    virtual ~CGCodeStrategy() = default;
    CGCodeStrategy(const CGCodeStrategy&) = default;
    CGCodeStrategy& operator=(const CGCodeStrategy&) = default;

    // A key missing from the section leaves its member as it is; an empty
    // section name stands for GetSectionName().
    void Load(CSettingsFile& settings, const std::string& section);
    void Save(CSettingsFile& settings, const std::string& section) const;
    // Section "GCodeStrategy_Default" of the program's settings file.
    void LoadDefaults();
    void SaveDefaults() const;
    static const char* GetSectionName() { return "GCodeStrategy"; }
    static const char* GetDefaultSectionName() { return "GCodeStrategy_Default"; }

    int32_t m_bApplySpeedExtrapolation = 1; // the speed is that at the block faces
    int32_t m_nTipoCalcoloF = feedInverseTime;
    int32_t m_bApplySpeedLimit = 0;
    double m_dSpeedLimitMM_Sec = 10.0;
    int32_t m_bAddDwellCommandOnCorners = 0;
    std::string m_strDwellCommandOnCorners_Text = "G4 P2000";
};
