#pragma once

#include <cstdint>

class CFile;

// The CAM drawing's settings record. valueC, valueD, valueE, intValue and
// the tolerance carry the stock: width, depth, thickness, Z origin (1: the
// top face) and the drawing's tolerance; valueA and valueB are kept as read.
class CCamDrawingSettings
{
public:
    CCamDrawingSettings();
    virtual ~CCamDrawingSettings() = default;
    // "v1.00", five doubles, int32, tolerance.
    bool Write(CFile* file) const;
    // False on a newer version (after message 64033).
    bool Read(CFile* file);

    double valueA = 0.0;
    double valueB = 0.0;
    uint8_t flag = 1;
    double valueC = 300.0;
    double valueD = 200.0;
    double valueE = 20.0;
    int32_t intValue = 0;
    double tolerance = 0.02;
};
