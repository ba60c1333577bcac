#pragma once

#include "drawing/styles/TextStyle.h"

#include <cstdint>
#include <string>

class CDrawingArray;
class CProgetto;
class CSettingsFile;
class CSheetingPartList;

// What the parts-drawing export lays out and how (lengths in mm).
struct CPartsDrawingSettings {
    int32_t formers = 1; // formers without sheeting, in [formersFrom, formersTo]
    int32_t formersFrom = 0;
    int32_t formersTo = -1;
    int32_t fullFormers = 0; // sheeting and spars included
    int32_t fullFrom = 0;
    int32_t fullTo = -1;
    int32_t sides = 0;
    int32_t sheeting = 0; // the selected items of the sheeting list
    int32_t spars = 0;
    int32_t topSideViews = 0; // the project drawing with its formers, a drawing of its own
    int32_t sizeMode = 0;     // 0 one drawing of free size, 1 drawings of the paper size
    std::string paperName;
    double paperWidth = 0.0;
    double paperHeight = 0.0;
    int32_t paperRotated = 0;
    double spacing = 10.0;
    int32_t labels = 1;
    CTextStyle labelStyle;
    int32_t formerAxes = 1;
    int32_t colourFill = 1;
    int32_t newDrawingPerType = 0;
    int32_t inches = 0;
};

// The keys of the drawing-export page (section "Export"): spacing, labels
// and their style, axes, fill, a drawing per item type. Reading keeps what
// a damaged file could make unusable within bounds.
void ReadPartsDrawingKeys(CSettingsFile& file, CPartsDrawingSettings& settings);
void WritePartsDrawingKeys(CSettingsFile& file, const CPartsDrawingSettings& settings);

// The chosen items copied out of the project and laid out in rows, group
// after group (formers, full formers, sides, sheeting, spars), on one
// drawing of free size or on drawings of the paper size; every drawing
// starts at the origin. With the top and side views, a last drawing holds
// the project drawing with the formers drawn in, where the project has it.
// A label goes inside its part where it fits, else beside it; a drawing
// names in a note the parts it found no place for. The array is emptied
// first.
void BuildPartsDrawings(CProgetto& project, const CSheetingPartList* sheeting,
                        const CPartsDrawingSettings& settings, CDrawingArray& drawings);

class CDDKCurves;
// Copies of the source's line types, layers and not-erased elements, each
// element kept on its own layer, and the source's units: a drawing handed
// on as a list of its own.
void CopyKeepingLayers(CDDKCurves& target, CDDKCurves& source);
