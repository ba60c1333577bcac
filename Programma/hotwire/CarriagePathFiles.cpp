/*
 * Turns one carriage path into coordinate text, plotter text or drawing entities, and saves it to
 * a file the user picks. The two text writers share one helper that checks the path, asks for the
 * name and only then formats, because the DAT title comes from the chosen name. The DXF writer
 * follows the same steps but fills a temporary entity list and hands it to the list's own export.
 * The flag of a point describes the move that ends there, which decides its pen or colour.
 */
#include "hotwire/CarriagePathFiles.h"

#include "core/FileChoiceService.h"
#include "core/NumberFormat.h"
#include "core/PointList.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"
#include "hotwire/CutTextFile.h"
#include "hotwire/HotwireUnits.h"

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>

namespace {

constexpr int16_t kPositioningColor = 3;
constexpr int16_t kCuttingColor = 1;
constexpr double kPlotterUnitsPerMillimetre = 40.0;
constexpr size_t kHpglRecordsPerLine = 10;

int16_t MoveColor(const CPointListPoint& point)
{
    return point.flag == 1 ? kPositioningColor : kCuttingColor;
}

// Millimetres in plotter units: plus a half, then truncated toward zero, as
// the plotter files have always been written (-1.2 mm gives -47, not -48);
// kept in the int range whatever the path held.
int PlotterUnits(double millimetres)
{
    // The result stays a double until its range is checked, since converting an out-of-range
    // double to int is undefined.
    const double units = std::trunc(millimetres * kPlotterUnitsPerMillimetre + 0.5);
    // The negated comparison is also true for NaN, which becomes 0; anything at or below the limit
    // becomes INT_MIN.
    if (!(units > double(INT_MIN)))
        return std::isnan(units) ? 0 : INT_MIN;
    if (!(units < double(INT_MAX)))
        return INT_MAX;
    return int(units);
}

// Asks for the file, then writes the text that format makes of the chosen
// path; the file-error report on failure.
bool WriteChosenFile(std::string& rememberedName, const CPointList& path, int filterId,
                     const std::string& defaultExtension,
                     const std::function<std::string(const std::string& fileName)>& format)
{
    if (path.size() < 2)
        return false;
    // The dialog works on a copy, so Cancel leaves the remembered name untouched.
    std::string fileName = rememberedName;
    if (!ChooseSaveFile(fileName, LoadString(filterId), defaultExtension))
        return false;
    // The choice is kept before writing, so it is offered again even when the write fails.
    rememberedName = fileName;
    return WriteCutTextFile(fileName, format(fileName));
}

} // namespace

std::string FormatCarriagePathDat(const std::string& title, const CPointList& path)
{
    std::string text = title + "\n\n";
    for (const auto& point : path)
        text += FormatC("%.7f\t%.7f\n", ToDisplayLength(point->x), ToDisplayLength(point->y));
    return text;
}

std::string FormatCarriagePathHpgl(const CPointList& path)
{
    std::string text = "IN;\n";
    for (size_t i = 0; i < path.size(); ++i) {
        const CPointListPoint& point = *path[i];
        // Only the first record lifts the pen; later positioning moves also go pen down but select
        // pen 3 instead of 2. A first point at 1 mm, 2 mm with flag 0 gives "SP2;PU40,80;".
        text += FormatC("SP%i;%s%i,%i;", point.flag == 1 ? 3 : 2, i == 0 ? "PU" : "PD", PlotterUnits(point.x),
                        PlotterUnits(point.y));
        // The break follows records 0, 10, 20 and so on, so the first record stands alone on its
        // line and the next ten share one.
        if (i % kHpglRecordsPerLine == 0)
            text += '\n';
    }
    return text;
}

bool WriteCarriagePathDat(std::string& rememberedName, const CPointList& path)
{
    return WriteChosenFile(rememberedName, path, 64511, "dat", [&](const std::string& fileName) {
        // The title is the chosen file's name without folder and last extension.
        return FormatCarriagePathDat(std::filesystem::path(fileName).stem().string(), path);
    });
}

bool WriteCarriagePathHpgl(std::string& rememberedName, const CPointList& path)
{
    return WriteChosenFile(rememberedName, path, 64512, "",
                           [&](const std::string&) { return FormatCarriagePathHpgl(path); });
}

void AddCarriagePathEntities(CDDKCurves& list, const CPointList& path, int renderType)
{
    // The polyline case reads path[0], so an empty path must leave here.
    if (path.empty())
        return;
    // Only the new entities are scaled to inches.
    const int first = list.GetCount();
    switch (renderType) {
    case kDxfRenderPolyline: {
        CElement* polyline = list.AddNew();
        // The first point goes in with the call, so the loop appends from index 1.
        polyline->MakePolylineFromBuffer(path[0]->x, path[0]->y, int(path.size()));
        for (size_t i = 1; i < path.size(); ++i)
            polyline->AddVertex(path[i]->x, path[i]->y);
        break;
    }
    case kDxfRenderPolylines:
        list.AddPolylinesFromPointList(path, kPositioningColor, kCuttingColor);
        break;
    case kDxfRenderLines:
        // Each line joins a point to the one before it and takes its colour from the move into its
        // end point, so n points give n - 1 lines.
        for (size_t i = 1; i < path.size(); ++i) {
            CElement* line = list.AddNew();
            line->MakeSegment(*path[i - 1], *path[i], 1);
            line->SetColor(MoveColor(*path[i]));
        }
        break;
    case kDxfRenderPoints:
        for (const auto& point : path) {
            CElement* mark = list.AddNew();
            mark->SetPoint(point->x, point->y, 0, 0, 5.0, std::string(), 0.0);
            mark->SetColor(MoveColor(*point));
        }
        break;
    default:
        return;
    }
    // Entities already in the list keep their size. The display length of 1 mm serves as the scale
    // factor, and scaling about the origin converts positions as well as sizes.
    if (IsInchMode()) {
        const CPointListPoint origin(0.0, 0.0);
        for (int i = first; i < list.GetCount(); ++i)
            list.GetAt(i)->Scale(origin, ToDisplayLength(1.0));
    }
}

bool WriteCarriagePathDxf(std::string& rememberedName, const CPointList& path, int renderType)
{
    if (path.size() < 2)
        return false;
    std::string fileName = rememberedName;
    if (!ChooseSaveFile(fileName, LoadString(62875), "dxf"))
        return false;
    rememberedName = fileName;
    // The busy cursor starts only after the dialog has closed.
    CWaitCursor wait;
    CDDKCurves list;
    AddCarriagePathEntities(list, path, renderType);
    CDrawCanvas canvas;
    return list.ExportDxf(fileName, &canvas) != 0;
}
