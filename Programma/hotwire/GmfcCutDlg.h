#pragma once

#include <cstdint>
#include <string>

class CPointList;
class CSettingsFile;

// The GMFC ".cut" file of both carriage paths and its settings (section
// "CutFile"): foam and table name, the speeds of cutting and positioning
// moves (millimetres per second, whatever the unit setting) and the wire
// heat. Dialog 168 edits these settings through a window class of its own.
class CGmfcCutDlg
{
public:
    enum { IDD = 168 };
    // The least speed and the heat range the dialog accepts; loading keeps
    // them too.
    static constexpr double kMinSpeed = 0.01;
    static constexpr int kMaxHeat = 100;

    // Loads the settings of the program's settings file.
    CGmfcCutDlg();
    virtual ~CGmfcCutDlg() = default;

    void LoadSettings();
    void SaveSettings() const;
    void LoadSettings(CSettingsFile& settings);
    void SaveSettings(CSettingsFile& settings) const;
    static const char* GetSectionName() { return "CutFile"; }

    // One line per point pair with the time to reach it from the one
    // before, then message 64529 with the total time. False, writing
    // nothing, when the lists differ in count; false after the file-error
    // report when the file cannot be written.
    bool WriteGmfcCutFile(const std::string& fileName, const CPointList& left, const CPointList& right);
    // The file's text with "\n" line ends, and the total time in seconds.
    std::string FormatGmfcCut(const CPointList& left, const CPointList& right, double& totalSeconds) const;

    std::string m_strFoamName = "default";
    std::string m_strTableName = "default";
    double m_dCutSpeed = 2.0;
    double m_dFastSpeed = 4.0;
    int32_t m_nHeat = 50;
};

// The text of message 64529 for a total time in seconds: whole minutes and
// the whole seconds left.
std::string FormatCuttingTime(double totalSeconds);
