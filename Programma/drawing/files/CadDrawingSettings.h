#pragma once

#include <cstdint>

class CFile;

// The CAD drawing's settings record: kept as read, written back unchanged.
class CCadDrawingSettings
{
public:
    CCadDrawingSettings();
    virtual ~CCadDrawingSettings() = default;
    bool Write(CFile* file) const;
    // False on a newer version (after message 64033).
    bool Read(CFile* file);

    static constexpr const char* kVersion = "v1.01";

    double valueA = 0.0;
    double valueB = 0.0;
    uint8_t flag = 1;
    double tolerance = 0.02;
};
