#pragma once

#include "core/PointListPoint.h"

#include <cstdint>
#include <string>

class CDDKCurves;

// The file through which drawing windows (and running copies of the
// program) cut, copy and paste elements: "CMKV3" in the shared data folder.
// u32 byte length of the file's own path, the entity list body of the
// selected elements, the base offset (two f64) and i32 1 when written by a
// CAM window (its elements' attachments are dropped on a CAD paste).
std::string ClipboardFilePath();

// The file exists and its first word is the length of this path: a paste
// can be tried. Reads four bytes only; the menu asks on every update.
bool ClipboardFileHasData(const std::string& path);

// Replaces the file as a whole, so that a reader never sees half of it.
bool WriteClipboardFile(const std::string& path, CDDKCurves& list, const CPointListPoint& base,
                        int32_t attachments);

// False, paste list emptied, for a missing or damaged file or one written
// under another path (its first word is not the length of this path).
bool ReadClipboardFile(const std::string& path, CDDKCurves& paste, CPointListPoint* base,
                       int32_t* attachments);

// A paste list read from a drawing of other units is scaled about the base
// to the drawing's unit factor; a CAM file's attachments are dropped.
void FitPasteToDrawing(CDDKCurves& paste, double drawingUnitFactor, const CPointListPoint& base,
                       int32_t attachments);
