#include "drawing/files/RasterCalibration.h"

#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"

#include <QFileInfo>
#include <QString>

#include <cmath>

CRasterCalibration::CRasterCalibration() : m_path(g_strProgramFolder + "Calibrazioni.ini") {}

double CRasterCalibration::GetPixelDimension(const std::string& section, double defaultValue) const
{
    if (!QFileInfo::exists(QString::fromStdString(m_path)))
        return defaultValue;
    CSettingsFile file(m_path, 0);
    const std::string text = file.GetString(section, "PixelDimension", "");
    if (text.empty())
        return defaultValue;
    const double value = AtofC(text);
    // A zero, negative or unreadable size would make the picture vanish or
    // mirror: it falls back to the picture's own.
    return std::isfinite(value) && value > 0 ? value : defaultValue;
}

double CRasterCalibration::DefaultPixelDimension(double dpi)
{
    return dpi > 0 ? 25.4 / dpi : 1.0;
}
