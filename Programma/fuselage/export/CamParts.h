#pragma once

#include <memory>

class CDDKCurves;
class CDrawingArray;
class CElement;
class CNestingEngine;
class COrdinata;
class CProgetto;
class CSheetingPartList;
struct CExportCamSettings;

// The reference axes of a former region, in its own coordinates: its
// crossings with y = 0 and x = 0, split around a single hole (lines of
// colour 1, tagged with the former's id).
void AddFormerAxisLines(CDDKCurves& list, CElement& region, int ownerId);
// The entry line from the top (or bottom) of a former region to its single
// hole along x = 0 (colour 7, tagged with the former's id); false when
// there is no such pair of crossings.
bool AddFormerEntryLine(CDDKCurves& list, CElement& region, int ownerId, bool upper);

// The chosen items of the project as nesting parts: formers with their axes
// and entry lines, the side parts and their mirror image, the selected
// sheeting parts and the shaped spars; each turned by the settings'
// rotation and copied as often as asked.
void AddCamParts(CProgetto& project, const CSheetingPartList* sheeting, const CExportCamSettings& settings,
                 CNestingEngine& engine);

// A new engine over the settings, fed, run and asked for its sheets
// ("Parts" and "Labels" layers); every label names its part by the curve
// tag, as the CAM document reads it. The drawings are emptied first.
std::unique_ptr<CNestingEngine> BuildCamSheets(CProgetto& project, const CSheetingPartList* sheeting,
                                               const CExportCamSettings& settings, CDrawingArray& drawings);

// The largest width and height among the chosen items (-1 with none).
void LargestCamItem(CProgetto& project, const CSheetingPartList* sheeting, const CExportCamSettings& settings,
                    double& width, double& height);
