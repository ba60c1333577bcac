#pragma once

#include "cam/records/Tool.h"
#include "drawing/styles/TextStyle.h"

#include <cstdint>
#include <string>

class CSettingsFile;
struct CCamHandOverSettings;

// Every choice of the parts-milling export (section "ExportCam" of the
// program's settings), lengths in millimetres. The wizard fills it page by
// page; each new CAM document of a nested sheet reads it.
struct CExportCamSettings {
    int32_t finished = 0;

    // Items.
    int32_t formers = 1;
    int32_t firstFormer = 0;
    int32_t lastFormer = -1;
    int32_t sides = 0;
    int32_t sheeting = 0;
    int32_t spars = 0;
    int32_t copies = 1;

    // Material and labels.
    double unitFactor = 1.0;
    double width = 300.0;
    double height = 200.0;
    double thickness = 5.0;
    int32_t originIndex = 0; // zIndex * 9 + yFactor * 3 + xFactor
    int32_t rotation = 0;    // quarter turns
    double spacing = 10.0;
    int32_t labels = 1;
    CTextStyle labelStyle;
    int32_t formerAxes = 1;
    int32_t upperEntry = 0;
    int32_t lowerEntry = 1;

    // Cutting.
    CTool cuttingTool;
    CTool engravingTool;
    int32_t engraving = 0;
    double engravingDepth = 1.0;
    double safeZ = 15.0;
    double homeX = 0.0, homeY = 0.0, homeZ = 0.0;
    int32_t bridges = 0;
    int32_t bridgeMode = 0; // 0 a fixed count per contour, 1 one every distance
    int32_t bridgeCount = 8;
    int32_t bridgeMin = 4;
    int32_t bridgeMax = 20;
    double bridgeDistance = 40.0;
    double bridgeLength = 5.0;
    double bridgeHeight = 3.0;

    // Nesting.
    int32_t precision = 1;
    int32_t disposition = 0;
    int32_t rotate180 = 0;

    int XFactor() const { return originIndex % 3; }
    int YFactor() const { return (originIndex / 3) % 3; }
    int ZIndex() const { return originIndex / 9; }
    // Safe Z over the clearance above the top face, and back.
    double SafeZFromClearance(double clearance) const
    {
        return ZIndex() == 1 ? clearance : thickness + clearance;
    }
    double ClearanceFromSafeZ() const { return ZIndex() == 1 ? safeZ : safeZ - thickness; }

    // The smallest material for the largest item with the spacing all
    // round, the item turned by the rotation.
    void MinimumMaterial(double largestWidth, double largestHeight, double& minWidth,
                         double& minHeight) const;

    // The keys of the material page, the cutting page and the nesting
    // settings; reading clamps what a damaged file could make unusable.
    void ReadMaterialKeys(CSettingsFile& file);
    void WriteMaterialKeys(CSettingsFile& file) const;
    void ReadCuttingKeys(CSettingsFile& file);
    void WriteCuttingKeys(CSettingsFile& file) const;
    void ReadNestingKeys(CSettingsFile& file);
    void WriteNestingKeys(CSettingsFile& file) const;

    // What the CAM document of one sheet takes.
    CCamHandOverSettings ToHandOver() const;
};

// A settings value as a line gives it back: line breaks and tabs become
// spaces, spaces at either end go.
std::string OneLine(std::string text);

// A tool under "<prefix>." plus its field names.
void ReadToolKeys(CSettingsFile& file, const char* section, const std::string& prefix, CTool& tool);
void WriteToolKeys(CSettingsFile& file, const char* section, const std::string& prefix, const CTool& tool);
