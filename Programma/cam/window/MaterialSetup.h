#pragma once

#include "cam/window/NewCamProject.h"

class CCamDrawing;

// The stock block added as the project's next element (element 1 of a new
// project): a region over the stock rectangle, filled with the options'
// material colour and transparency, on no layer.
void AddStockElement(CCamDrawing& drawing);

// The material of an open CAM project as the setup dialog shows it: size,
// thickness, tolerance, Z origin, and the X and Y origin choices read back
// from where the stock element lies (0 low edge, 1 centre, 2 high edge).
CNewCamProjectValues ReadMaterialSetup(const CCamDrawing& drawing);

struct SMaterialSetupResult {
    bool moved = false; // the drawing moved to the new X/Y origin
    bool warnZ = false; // toolpaths exist and the Z origin or thickness changed
};
// Takes the dialog's Z origin, thickness and tolerance (width, depth and unit
// stay) and moves every element so that the stock lies at the new origin.
SMaterialSetupResult ApplyMaterialSetup(CCamDrawing& drawing, const CNewCamProjectValues& values);
