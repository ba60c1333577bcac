#pragma once

#include "core/PointListPoint.h"
#include "drawing/element/ElementPayload.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CDDKCurves;

// How a drawing is printed (kind 28): the printing area, the printer and its
// settings, margins, tiling over several sheets and printing to a raster
// file. The element's curve is the area's frame in drawing coordinates.
class CPrintLayoutData : public CElementPayload
{
public:
    // The record's size, and where it keeps its orientation (2: landscape).
    enum : size_t { kPrinterSettingsSize = 148, kSettingsOrientation = 44 };

    CPrintLayoutData();
    ~CPrintLayoutData() override;
    CPrintLayoutData(const CPrintLayoutData& other);
    CPrintLayoutData& operator=(const CPrintLayoutData& other);

    std::unique_ptr<CElementPayload> Clone() const override;
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    void FreeCachedGeometry() override;
    void Draw(CDrawCanvas& canvas, CElement& element) override;
    // The frame is built from the layout (or the drawing's extents) whenever
    // the layout is drawn or printed and has none: a stored frame the reader
    // refuses leaves the layout without one, it does not drop it.
    bool BuildsCurve(int16_t) const override { return true; }

    // --- the hooks of the geometry operations (PrintLayoutOps.cpp) ---
    // A frame that follows the drawing's extents stays where it is built;
    // else the position moves and the frame is built again.
    void Move(CElement& element, double dx, double dy) override;
    // The page frame corners, movable only when the frame is not built from
    // the extents; then, when the pages are not centred, the corners and side
    // middles of the tiling pages' extents.
    void GetGrips(CElement& element, CPointList& grips) override;
    // Corner drags: a named layout moves with the corner; an unnamed one keeps
    // the opposite corner and takes its new size in paper units. Dragging the
    // pages' extents shifts the pages by their offsets.
    void MoveGrip(CElement& element, const CGripDrag& drag, int index) override;
    // The frame's side middles and its centre, unless the frame is built
    // from the extents.
    void BuildSecondaryGrips(CElement& element, CDrawCanvas* canvas, CPointList& grips) override;
    // Sides: the opposite side stays and the paper size follows; the centre
    // moves the frame. A named layout moves as a whole.
    void MoveGrip2(CElement& element, const CGripDrag& drag, int index) override;
    // Whether the tiling pages' extents offer grips.
    bool HasExtentsGrips() const;

    std::string name;
    std::string description;
    uint8_t reserved = 1;
    uint8_t printFullDrawing = 1;
    uint8_t active = 0;
    std::string paperName;
    uint8_t paperRotated = 0;
    double areaWidth = 0.0;
    double areaHeight = 0.0;
    CPointListPoint centre;
    double rotation = 0.0;
    uint8_t clipToArea = 1;
    uint8_t centred = 0;
    double leftMargin = 0.0;
    double bottomMargin = 0.0;
    double scale = 1.0;
    double unitFactor = 1.0;
    double overlapX = 10.0;
    double overlapY = 10.0;
    uint8_t fanfold = 0;
    uint8_t drawTileGuides = 1;
    uint8_t firstCellTopLeft = 1;
    // The printer's settings record, kept byte for byte.
    std::array<uint8_t, kPrinterSettingsSize> printerSettings{};
    uint8_t printToRaster = 0;
    std::string rasterFileName;
    std::string rasterFileType = "tif";
    int16_t rasterColourMode = 3;
    int16_t rasterDpi = 150;
    double rasterMarginX = 10.0;
    double rasterMarginY = 10.0;
    uint8_t forceBlack = 0;
    // The page rectangles of the tiling grid; never stored.
    std::unique_ptr<CDDKCurves> pages;
};

// What the layout needs of the program's printers; the application installs
// it. Without one a layout gets zero settings and the printer query fails.
class IPrintLayoutPrinters
{
public:
    virtual ~IPrintLayoutPrinters() = default;
    // The default printer's settings record (zeros when there is none).
    virtual void DefaultSettings(uint8_t* settings) = 0;
    // Makes the settings' printer the program's printer (reporting when it
    // cannot) and gives its printable size in millimetres; false when no
    // printer can be used.
    virtual bool QueryPage(const uint8_t* settings, double& width, double& height) = 0;
};
IPrintLayoutPrinters* SetPrintLayoutPrinters(IPrintLayoutPrinters* printers);

double PrintLayoutPaperToDrawing(const CPrintLayoutData& layout, double length);
double PrintLayoutDrawingToPaper(const CPrintLayoutData& layout, double length);
// Nothing changes when the layout prints to a raster file. Without a
// printer: 100 x 100 mm, landscape, and "Print driver problem".
void PrintLayoutQueryPrinter(const CPrintLayoutData& layout, double& width, double& height, bool& landscape);
void PrintPageSizeInPixels(const CPrintLayoutData& layout, int32_t& width, int32_t& height, int32_t& marginX,
                           int32_t& marginY);
bool DrawPrintLayout(CElement& element, CDrawCanvas& canvas);
