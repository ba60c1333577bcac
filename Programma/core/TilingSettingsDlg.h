#pragma once

#include <string>

// The program-wide settings for tiling one sheet over many printed pages:
// the overlaps of neighbouring sheets (millimetres) and the fanfold switch.
// Constructing it loads them; Save writes what the dialog accepted.
class CTilingSettingsDlg
{
public:
    CTilingSettingsDlg();
    virtual ~CTilingSettingsDlg() = default;

    void Load();
    void Save() const;

    int fanfold = 0;
    double overlapX = 10.0;
    double overlapY = 10.0;
    // "mm" or "inches", shown beside both overlaps.
    std::string unitName;
};
