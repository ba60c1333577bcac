#pragma once

#include <string>

class CDDKCurves;
class CPointList;

// Single carriage paths as DAT coordinate files, HPGL plotter files and
// drawing entities for a DXF file. A path is x, y in millimetres and the
// flag of the move into each point (1 positioning, else cut).

// Each asks for the file in a save dialog that starts at rememberedName and,
// when the user confirms, keeps the chosen path there for the next use.
// False without asking for a path of fewer than two points, on Cancel, and
// after the file-error report when the file cannot be written.
bool WriteCarriagePathDat(std::string& rememberedName, const CPointList& path);
bool WriteCarriagePathHpgl(std::string& rememberedName, const CPointList& path);

// The file contents with "\n" line ends (text files turn them into CR LF).
// DAT: the title, an empty line, then x and y in display units, seven
// decimals. HPGL: "IN;", then pen and pen-up or pen-down records in plotter
// units (40 a millimetre, whatever the unit setting), ten a line.
std::string FormatCarriagePathDat(const std::string& title, const CPointList& path);
std::string FormatCarriagePathHpgl(const CPointList& path);

// The DXF render types: one polyline, polylines by runs of equal flag,
// lines, points.
enum {
    kDxfRenderPolyline = 0,
    kDxfRenderPolylines = 1,
    kDxfRenderLines = 2,
    kDxfRenderPoints = 3,
};
// Appends the entities of the render type to the list, green (3) for
// positioning moves and red (1) for cuts where the type colours them, in
// display units (scaled about the origin in inch mode). An unknown type adds
// nothing. Writing the list as a DXF file is the DXF export's work.
void AddCarriagePathEntities(CDDKCurves& list, const CPointList& path, int renderType);
// Asks for the file as the writers above do (filter 62875, "dxf") and
// writes the path's entities of the render type through the DXF export.
// False for fewer than two points, on Cancel and when the file could not
// be written (the export has said why).
bool WriteCarriagePathDxf(std::string& rememberedName, const CPointList& path, int renderType);
