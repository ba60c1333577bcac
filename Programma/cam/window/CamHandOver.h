#pragma once

#include "cam/records/Tool.h"
#include "cam/window/CamViewRules.h"
#include "cam/window/ToolNumbers.h"

#include <functional>

class CBridgeList;
class CCamDrawing;
class CDDKCurves;
class CElement;

// The settings a parts-milling export hands over with each nesting sheet
// (millimetres, as its wizard keeps them).
struct CCamHandOverSettings {
    double widthMaterial = 600.0;    // "WidthMaterialMM"
    double heightMaterial = 400.0;   // "HeightMaterialMM"
    double thicknessMaterial = 10.0; // "ThicknessMaterialMM"
    int xOrigin = 0;
    int yOrigin = 0;
    int zOrigin = 0;             // 1: the top face
    double engravingDepth = 0.5; // "m_EngravingDepth"
    double safeClearance = 5.0;  // "ZSafeClearance_mm"
    double homeX = 0.0, homeY = 0.0, homeZ = 50.0;
    int applyBridges = 1;   // "APPLY_BRIDGES"
    int applyEngraving = 1; // "APPLY_ENGRAVING"
    CAutoBridgeSettings bridges;
    CTool cuttingTool;   // "ToolItem"
    CTool engravingTool; // "ToolItemEngr"
    // Toolpath names (string ids 64396, 64513, 64394 by default).
    std::string engravingName, entryName, partsName;
};

// Builds the project of one handed-over sheet into the drawing: the list
// (adopted) moved to the job origin and, in an inch program, scaled; the
// stock (addStock adds its element); texts turned into curves; curves
// refitted as the options ask; bridges on the part outlines; the engraving,
// entry and parts toolpaths.
void BuildHandOverProject(CCamDrawing& drawing, CDDKCurves* list, const CCamHandOverSettings& settings,
                          bool inches, const std::function<void()>& addStock);

// The tools the toolpaths of a handed-over sheet take, engraving first, as
// the settings give them (pointing into settings).
std::vector<SToolUse> HandOverToolUses(const CCamHandOverSettings& settings);

// Automatic bridges on one loop of a region: -1 for the outer curve, else
// the boundary's index. Returns how many were added.
int AddAutomaticBridges(CElement& loop, CBridgeList& bridges, const CAutoBridgeSettings& settings,
                        int boundaryIndex, double unitDivisor);
