/*
 * Reads numeric settings and brings them within limits. The floating-point readers all go through
 * GetFiniteDouble first, because a value that is not a number would pass unchanged through the
 * clamp and maximum that follow.
 */
#include "hotwire/SettingsLimits.h"

#include "core/SettingsFile.h"

#include <algorithm>
#include <cmath>

double GetFiniteDouble(CSettingsFile& settings, const std::string& section, const std::string& key,
                       double defaultValue)
{
    const double value = settings.GetDouble(section, key, defaultValue);
    return std::isfinite(value) ? value : defaultValue;
}

// The default is clamped as well, so it cannot leave the range either. The minimum must not exceed
// the maximum.
double GetDoubleInRange(CSettingsFile& settings, const std::string& section, const std::string& key,
                        double defaultValue, double minimum, double maximum)
{
    return std::clamp(GetFiniteDouble(settings, section, key, defaultValue), minimum, maximum);
}

double GetDoubleAtLeast(CSettingsFile& settings, const std::string& section, const std::string& key,
                        double defaultValue, double minimum)
{
    return std::max(GetFiniteDouble(settings, section, key, defaultValue), minimum);
}

// Heat limits of 0 and 100, for example, turn a stored 150 into 100.
int GetIntInRange(CSettingsFile& settings, const std::string& section, const std::string& key,
                  int defaultValue, int minimum, int maximum)
{
    return std::clamp(settings.GetInt(section, key, defaultValue), minimum, maximum);
}
