/*
 * Writes the timed point list of a two-carriage cut as text and reports how long the cut takes.
 * WriteGmfcCutFile checks the lists, has FormatGmfcCut build the text and add up the time, stores
 * the text and then shows the total through FormatCuttingTime. The foam name, table name, heat and
 * speeds come from the settings loaded at construction.
 */
#include "hotwire/GmfcCutDlg.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/PointList.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "hotwire/CutTextFile.h"
#include "hotwire/SettingsLimits.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A point's time is never written shorter than this, seconds.
constexpr double kMinPointTime = 0.01;

} // namespace

CGmfcCutDlg::CGmfcCutDlg()
{
    LoadSettings();
}

void CGmfcCutDlg::LoadSettings()
{
    CSettingsFile settings(nullptr, CSettingsFile::kDocumentMode);
    settings.Load();
    LoadSettings(settings);
}

void CGmfcCutDlg::SaveSettings() const
{
    CSettingsFile settings;
    SaveSettings(settings);
}

// The lower bound on both speeds matters because FormatGmfcCut divides by them.
void CGmfcCutDlg::LoadSettings(CSettingsFile& settings)
{
    const std::string section = GetSectionName();
    m_strFoamName = settings.GetString(section, "FoamName", "default");
    m_strTableName = settings.GetString(section, "TableName", "default");
    m_dCutSpeed = GetDoubleAtLeast(settings, section, "CutSpeed", 2.0, kMinSpeed);
    m_dFastSpeed = GetDoubleAtLeast(settings, section, "FastSpeed", 4.0, kMinSpeed);
    m_nHeat = GetIntInRange(settings, section, "Heat", 50, 0, kMaxHeat);
}

void CGmfcCutDlg::SaveSettings(CSettingsFile& settings) const
{
    const std::string section = GetSectionName();
    settings.WriteString(section, "FoamName", m_strFoamName);
    settings.WriteString(section, "TableName", m_strTableName);
    settings.WriteDouble(section, "CutSpeed", m_dCutSpeed);
    settings.WriteDouble(section, "FastSpeed", m_dFastSpeed);
    settings.WriteInt(section, "Heat", m_nHeat);
}

// Stops at the end of the shorter list. The first pair has no predecessor and gets time 0.
std::string CGmfcCutDlg::FormatGmfcCut(const CPointList& left, const CPointList& right,
                                       double& totalSeconds) const
{
    std::string text = "F:" + m_strFoamName + "\nN:" + m_strTableName + "\n" + FormatC("Hw:%i\n", m_nHeat);
    totalSeconds = 0.0;
    for (size_t i = 0; i < left.size() && i < right.size(); ++i) {
        const CPointListPoint& l = *left[i];
        const CPointListPoint& r = *right[i];
        double seconds = 0.0;
        if (i > 0) {
            // The carriage with the longer way sets the time, so neither exceeds the chosen speed.
            // With ways of 10 and 8 mm, a cutting speed of 2 gives 5 s, a fast speed of 4 gives
            // 2.5 s. The flag of the left point alone picks the speed.
            const double distance = std::max(std::hypot(l.x - left[i - 1]->x, l.y - left[i - 1]->y),
                                             std::hypot(r.x - right[i - 1]->x, r.y - right[i - 1]->y));
            seconds = distance / (l.flag != 0 ? m_dFastSpeed : m_dCutSpeed);
            // Written as a negated comparison so that a time that is not a number also becomes the
            // minimum. Two equal points in a row get 0.01 s.
            if (!(seconds > kMinPointTime))
                seconds = kMinPointTime;
        }
        // Adds the time after the minimum is applied, so the reported total agrees with the times
        // in the file.
        totalSeconds += seconds;
        text += FormatC("T:%.6f XG:%.6f YG:%.6f XD:%.6f YD:%.6f \n", seconds, l.x, l.y, r.x, r.y);
    }
    return text;
}

bool CGmfcCutDlg::WriteGmfcCutFile(const std::string& fileName, const CPointList& left,
                                   const CPointList& right)
{
    if (left.size() != right.size())
        return false;
    double totalSeconds = 0.0;
    if (!WriteCutTextFile(fileName, FormatGmfcCut(left, right, totalSeconds)))
        return false;
    // Shown only once the file is written, so a failed write reports no cutting time.
    AfxMessageBox(FormatCuttingTime(totalSeconds), MB_ICONINFORMATION);
    return true;
}

// The fraction of a second is dropped: 125.9 gives 2 minutes and 5 seconds. A total that is
// infinite or not a number shows as 0 and 0.
std::string FormatCuttingTime(double totalSeconds)
{
    // Kept in the int range whatever the paths held.
    const double seconds = std::isfinite(totalSeconds) ? std::clamp(totalSeconds, 0.0, double(INT_MAX)) : 0.0;
    const int whole = int(seconds);
    return FormatC(LoadString(64529).c_str(), whole / 60, whole % 60);
}
