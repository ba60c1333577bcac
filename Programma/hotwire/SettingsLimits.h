#pragma once

#include <string>

class CSettingsFile;

// Reads of typed settings that keep the limits their editing pages enforce,
// so that a damaged or hand-edited file cannot feed a computation a zero
// speed, a zero tolerance or a value that is no number. A value that is not
// a finite number gives the default; a finite one is brought into the range.
double GetDoubleAtLeast(CSettingsFile& settings, const std::string& section, const std::string& key,
                        double defaultValue, double minimum);
double GetDoubleInRange(CSettingsFile& settings, const std::string& section, const std::string& key,
                        double defaultValue, double minimum, double maximum);
// Any finite value; the default otherwise.
double GetFiniteDouble(CSettingsFile& settings, const std::string& section, const std::string& key,
                       double defaultValue);
int GetIntInRange(CSettingsFile& settings, const std::string& section, const std::string& key,
                  int defaultValue, int minimum, int maximum);
