#pragma once

#include <cstdint>
#include <string>

class CSettingsFile;

// The linear map from carriage coordinates (millimetres) to the machine's
// coordinates of each carriage axis: display units times k plus o. Index 0
// is the left carriage, 1 the right one. The home switches and coordinates
// are only carried along with the record.
class CAdvancedPathSettings
{
public:
    // Reset, then the values of "AdvancedPathSettings_Default".
    CAdvancedPathSettings();
    virtual ~CAdvancedPathSettings() = default;
    CAdvancedPathSettings(const CAdvancedPathSettings&) = default;
    CAdvancedPathSettings& operator=(const CAdvancedPathSettings&) = default;

    // Switches and home coordinates 0, every k 1 and every o 0.
    void Reset();

    // A key missing from the section (or holding no finite number) leaves
    // its member as it is; an empty section name stands for GetSectionName().
    void Load(CSettingsFile& settings, const std::string& section);
    void Save(CSettingsFile& settings, const std::string& section) const;
    // Section "AdvancedPathSettings_Default" of the program's settings file.
    void LoadDefaults();
    void SaveDefaults() const;
    static const char* GetSectionName() { return "AdvancedPathSettings"; }
    static const char* GetDefaultSectionName() { return "AdvancedPathSettings_Default"; }

    // A carriage coordinate in millimetres as the machine's coordinate, in
    // display units.
    double MachineXLeft(double x) const;
    double MachineYLeft(double y) const;
    double MachineXRight(double x) const;
    double MachineYRight(double y) const;

    int32_t m_bApplyHomeIn = 0;
    int32_t m_bApplyHomeOut = 0;
    double m_dXHomeIn[2] = {0.0, 0.0};
    double m_dYHomeIn[2] = {0.0, 0.0};
    double m_dXHomeOut[2] = {0.0, 0.0};
    double m_dYHomeOut[2] = {0.0, 0.0};
    double m_dKx[2] = {1.0, 1.0};
    double m_dKy[2] = {1.0, 1.0};
    double m_dOx[2] = {0.0, 0.0};
    double m_dOy[2] = {0.0, 0.0};
};
