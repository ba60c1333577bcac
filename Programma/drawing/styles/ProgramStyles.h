#pragma once

#include "drawing/styles/DimStyleTable.h"
#include "drawing/styles/FontSizeTable.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/SymbolLibrary.h"
#include "drawing/styles/TextStyleTable.h"

#include <string>

// The program-wide style tables that new drawings copy from and the canvas
// falls back on.
struct CProgramStyles {
    CLineTypeTable lineTypes;
    CHatchStyleLibrary hatchStyles;
    CTextStyleTable textStyles;
    CDimStyleTable dimStyles;
    CSymbolLibrary symbols;
    CFontSizeTable fontSizes;
};

CProgramStyles& GetProgramStyles();

// Start-up: each style folder of the documents folder is made from the
// program folder's seed folder of the same name when it does not exist
// (existing files kept), then loaded; the font size factors come from
// "FontsSizeK.txt" of the user data folder and "Arial" is always measured.
void LoadProgramStyles(CProgramStyles& styles);
