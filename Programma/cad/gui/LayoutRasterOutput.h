#pragma once

#include "cad/RasterPrint.h"

#include <cstdint>
#include <functional>
#include <string>

class CCadDrawing;
class CElement;

// The print layout a view prints through: the one whose id the view keeps,
// else the drawing's active (or first) layout, whose id is then kept. Null
// when the drawing has none with a payload.
CElement* FindCurrentPrintLayout(CCadDrawing& drawing, int32_t& layoutId);

// How a view prints a layout into a raster file.
struct SLayoutRasterOutput {
    CRasterPageContent content;
    // Confirms or changes the path for the type (tests answer); null: the
    // save dialog of the raster file types.
    std::function<bool(std::string& path, const std::string& type)> chooseFile;
    // The image could not be made: the view opens the layout sheet.
    std::function<void()> openLayout;
};

// The layout's printing area drawn at its resolution and written, in its
// colour mode and with its DPI, to the file the user confirms. Failures are
// reported to the user; true only when the file was written.
bool PrintLayoutToRasterFile(CCadDrawing& drawing, CElement& layout, const SLayoutRasterOutput& output);
