/*
 * Keeps the settings of a print layout, stores them in a file, and turns them into a frame curve
 * and a grid of page rectangles for drawing. BuildPrintLayoutFrame makes the frame and empties the
 * page list; DrawPrintLayout refills that list through BuildPrintLayoutPages when pages are to be
 * shown and none are cached. Settings hold paper lengths while curves hold drawing lengths, and
 * scale and unitFactor convert between them. A file-wide printer interface supplies default
 * settings and page sizes, so it has to be set before layouts are created or tiled for a real
 * printer to be used.
 */
#include "drawing/element/PrintLayout.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/FileException.h"
#include "core/LengthPrefixedString.h"
#include "core/MessageService.h"
#include "core/PrintPageGrid.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"
#include "kernel/GeomKernel.h"

#include <cmath>

namespace {

// A plain pointer that is never deleted here, so whoever sets it must keep the object alive. While
// it is null, new layouts get no printer defaults and page queries take the fallback size.
IPrintLayoutPrinters* g_printers = nullptr;

// A null source gives an empty list rather than null, because the layout's methods use pages
// without checking it.
std::unique_ptr<CDDKCurves> CopyPages(const CDDKCurves* source)
{
    auto pages = std::make_unique<CDDKCurves>();
    if (source)
        for (int i = 0; i < source->GetCount(); ++i)
            pages->AddCopy(*source->GetAt(i), -998);
    return pages;
}

// The five vertices of a closed rectangle, the first repeated.
GkCurve* RectangleCurve(double left, double top, double right, double bottom)
{
    const GkPoint corners[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    return gk_polyline_new_from_points(corners, 5);
}

// Draws a connected line: the pen is moved for segment 0 and later segments continue from the
// previous end. A rectangle of five vertices takes one MoveTo and four LineTo calls.
void StrokeCurve(CDrawCanvas& canvas, const GkCurve* curve)
{
    const auto* data = static_cast<const GkPolylineData*>(curve->data);
    const int32_t count = gk_polyline_vertex_count(curve);
    for (int32_t i = 0; i + 1 < count; ++i) {
        GkPoint start{}, end{};
        if (!gk_polyline_segment_points(data, i, &start, &end, nullptr))
            continue;
        if (i == 0)
            canvas.MoveTo(canvas.ToDevice(start.x, start.y));
        canvas.LineTo(canvas.ToDevice(end.x, end.y));
    }
}

} // namespace

// Returns the previous interface so that a caller can put it back later.
IPrintLayoutPrinters* SetPrintLayoutPrinters(IPrintLayoutPrinters* printers)
{
    IPrintLayoutPrinters* previous = g_printers;
    g_printers = printers;
    return previous;
}

CPrintLayoutData::CPrintLayoutData() : pages(std::make_unique<CDDKCurves>())
{
    if (g_printers)
        g_printers->DefaultSettings(printerSettings.data());
}

CPrintLayoutData::~CPrintLayoutData() = default;

CPrintLayoutData::CPrintLayoutData(const CPrintLayoutData& other) : CElementPayload(other)
{
    *this = other;
}

// Fields are copied one by one, so a new setting has to be added here as well as in Write and
// Read. The page list is copied in depth, which leaves each layout with its own elements.
CPrintLayoutData& CPrintLayoutData::operator=(const CPrintLayoutData& other)
{
    if (this == &other)
        return *this;
    name = other.name;
    description = other.description;
    reserved = other.reserved;
    printFullDrawing = other.printFullDrawing;
    active = other.active;
    paperName = other.paperName;
    paperRotated = other.paperRotated;
    areaWidth = other.areaWidth;
    areaHeight = other.areaHeight;
    centre = other.centre;
    rotation = other.rotation;
    clipToArea = other.clipToArea;
    centred = other.centred;
    leftMargin = other.leftMargin;
    bottomMargin = other.bottomMargin;
    scale = other.scale;
    unitFactor = other.unitFactor;
    overlapX = other.overlapX;
    overlapY = other.overlapY;
    fanfold = other.fanfold;
    drawTileGuides = other.drawTileGuides;
    firstCellTopLeft = other.firstCellTopLeft;
    printerSettings = other.printerSettings;
    printToRaster = other.printToRaster;
    rasterFileName = other.rasterFileName;
    rasterFileType = other.rasterFileType;
    rasterColourMode = other.rasterColourMode;
    rasterDpi = other.rasterDpi;
    rasterMarginX = other.rasterMarginX;
    rasterMarginY = other.rasterMarginY;
    forceBlack = other.forceBlack;
    pages = CopyPages(other.pages.get());
    return *this;
}

std::unique_ptr<CElementPayload> CPrintLayoutData::Clone() const
{
    return std::make_unique<CPrintLayoutData>(*this);
}

// The order and width of these writes are the file format, and Read must follow them exactly.
// Pages are left out because they can be rebuilt from the settings.
void CPrintLayoutData::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, name);
    WriteLengthPrefixedString(file, description);
    WriteByte(file, reserved);
    WriteByte(file, printFullDrawing);
    WriteByte(file, active);
    WriteLengthPrefixedString(file, paperName);
    WriteByte(file, paperRotated);
    for (double value : {areaWidth, areaHeight, centre.x, centre.y, rotation})
        WriteDoubleLE(file, value);
    WriteByte(file, clipToArea);
    WriteByte(file, centred);
    for (double value : {leftMargin, bottomMargin, scale, unitFactor, overlapX, overlapY})
        WriteDoubleLE(file, value);
    WriteByte(file, fanfold);
    WriteByte(file, drawTileGuides);
    WriteByte(file, firstCellTopLeft);
    // The settings record goes out as raw bytes with no length before it, so changing the array's
    // size would shift everything after it for existing files.
    file->Write(printerSettings.data(), uint32_t(printerSettings.size()));
    WriteByte(file, printToRaster);
    WriteLengthPrefixedString(file, rasterFileName);
    WriteLengthPrefixedString(file, rasterFileType);
    WriteInt16LE(file, rasterColourMode);
    WriteInt16LE(file, rasterDpi);
    WriteDoubleLE(file, rasterMarginX);
    WriteDoubleLE(file, rasterMarginY);
    WriteByte(file, forceBlack);
}

// Mirrors Write field by field. Values go straight into the members, so a false return leaves the
// layout partly overwritten.
bool CPrintLayoutData::Read(CFile* file)
{
    name = ReadLengthPrefixedString(file);
    description = ReadLengthPrefixedString(file);
    reserved = ReadByte(file);
    printFullDrawing = ReadByte(file);
    active = ReadByte(file);
    paperName = ReadLengthPrefixedString(file);
    paperRotated = ReadByte(file);
    for (double* value : {&areaWidth, &areaHeight, &centre.x, &centre.y, &rotation})
        *value = ReadDoubleLE(file);
    clipToArea = ReadByte(file);
    centred = ReadByte(file);
    for (double* value : {&leftMargin, &bottomMargin, &scale, &unitFactor, &overlapX, &overlapY})
        *value = ReadDoubleLE(file);
    fanfold = ReadByte(file);
    drawTileGuides = ReadByte(file);
    firstCellTopLeft = ReadByte(file);
    RequireRemaining(file, 1, printerSettings.size());
    if (file->Read(printerSettings.data(), uint32_t(printerSettings.size())) != printerSettings.size())
        return false;
    printToRaster = ReadByte(file);
    rasterFileName = ReadLengthPrefixedString(file);
    rasterFileType = ReadLengthPrefixedString(file);
    rasterColourMode = ReadInt16LE(file);
    rasterDpi = ReadInt16LE(file);
    rasterMarginX = ReadDoubleLE(file);
    rasterMarginY = ReadDoubleLE(file);
    forceBlack = ReadByte(file);
    // Cached pages belong to the settings held before the read; emptying the list makes the next
    // drawing of pages rebuild them.
    pages->RemoveAll();
    return true;
}

void CPrintLayoutData::FreeCachedGeometry()
{
    pages->RemoveAll();
}

void CPrintLayoutData::Draw(CDrawCanvas& canvas, CElement& element)
{
    DrawPrintLayout(element, canvas);
}

// With scale 100 and unitFactor 1000, a paper length of 210 becomes 210 * 100 / 1000 = 21 drawing
// units. unitFactor must not be zero.
double PrintLayoutPaperToDrawing(const CPrintLayoutData& layout, double length)
{
    return length * layout.scale / layout.unitFactor;
}

// The inverse of PrintLayoutPaperToDrawing: 21 drawing units give 21 * 1000 / 100 = 210 on paper.
// Here scale is the divisor and must not be zero.
double PrintLayoutDrawingToPaper(const CPrintLayoutData& layout, double length)
{
    return length * layout.unitFactor / layout.scale;
}

// For raster output the three results are left untouched, so the caller must initialise them and
// supply the page size itself. If no printer answers, the page becomes 100 by 100 landscape and an
// error box appears; as page building calls this, that can happen in the middle of drawing.
void PrintLayoutQueryPrinter(const CPrintLayoutData& layout, double& width, double& height, bool& landscape)
{
    if (layout.printToRaster)
        return;
    if (g_printers && g_printers->QueryPage(layout.printerSettings.data(), width, height)) {
        // The orientation field of the settings record: 2 is landscape.
        const size_t at = CPrintLayoutData::kSettingsOrientation;
        // The field is two bytes, low byte first: 2 and 0 combine to 2 | (0 << 8) = 2.
        const int orientation = layout.printerSettings[at] | (layout.printerSettings[at + 1] << 8);
        landscape = orientation == 2;
        return;
    }
    width = height = 100.0;
    landscape = true;
    AfxMessageBox(63890, MB_ICONERROR);
}

void PrintPageSizeInPixels(const CPrintLayoutData& layout, int32_t& width, int32_t& height, int32_t& marginX,
                           int32_t& marginY)
{
    // The factor is 1 / 25.4, turning dots per inch into dots per millimetre. At 300 dpi a width
    // of 210 gives 2480.3, and adding 0.5 before the cast rounds it to 2480.
    const double dotsPerMm = layout.rasterDpi * 0.03937007874015748;
    width = int32_t(dotsPerMm * layout.areaWidth + 0.5);
    height = int32_t(dotsPerMm * layout.areaHeight + 0.5);
    marginX = int32_t(dotsPerMm * layout.rasterMarginX + 0.5);
    marginY = int32_t(dotsPerMm * layout.rasterMarginY + 0.5);
}

// Both the kind and the payload's type must match, otherwise the result is null. The element keeps
// ownership of the payload.
CPrintLayoutData* CElement::GetPrintLayout() const
{
    return m_kind == ELEM_PRINT_AREA ? dynamic_cast<CPrintLayoutData*>(m_payload.get()) : nullptr;
}

bool CElement::IsActivePrintLayout() const
{
    const CPrintLayoutData* layout = GetPrintLayout();
    return layout && layout->active == 1;
}

// Any nonzero flag is stored as 1, the value IsActivePrintLayout compares with. Elements without a
// layout are left unchanged.
void CElement::SetPrintLayoutFlag(int flag)
{
    if (CPrintLayoutData* layout = GetPrintLayout())
        layout->active = flag != 0 ? 1 : 0;
}

void CElement::MakeDefaultPrintLayout(CDDKCurves* list)
{
    FreeGeometry();
    // Tests the payload directly, since GetPrintLayout also demands the kind, which is set further
    // down. An existing layout is reused, so settings not assigned below, such as overlaps and
    // printer settings, keep their values.
    if (!dynamic_cast<CPrintLayoutData*>(m_payload.get()))
        m_payload = std::make_unique<CPrintLayoutData>();
    auto* layout = static_cast<CPrintLayoutData*>(m_payload.get());
    m_layer = -1;
    layout->name = LoadString(63266);
    layout->description = LoadString(63923);
    layout->reserved = 1;
    layout->printFullDrawing = 1;
    layout->active = 1;
    layout->paperName.clear();
    layout->paperRotated = 0;
    layout->areaWidth = layout->areaHeight = 0.0;
    layout->rotation = 0.0;
    layout->centred = 1;
    layout->leftMargin = layout->bottomMargin = 0.0;
    layout->scale = 1.0;
    if (list)
        layout->unitFactor = list->unitFactor;
    // Must come before the frame is built: BuildPrintLayoutFrame gets its layout through
    // GetPrintLayout and would return at once for another kind.
    m_kind = ELEM_PRINT_AREA;
    BuildPrintLayoutFrame(list, nullptr);
    SetChanged(true);
    FreeCachedGeometry();
}

// A full-drawing layout is rebuilt on each call because its area follows the drawing's extents. A
// fixed area is built only while it has no frame curve.
void CElement::UpdatePrintLayout(CDDKCurves* list, CDrawCanvas* canvas)
{
    const CPrintLayoutData* layout = GetPrintLayout();
    if (layout && (layout->printFullDrawing || !GetCurve(1)))
        BuildPrintLayoutFrame(list, canvas);
}

// Works in two directions. For a full drawing, the centre and paper size are derived from the
// extents; for a fixed area, the frame is derived from the stored centre and paper size. A null
// list or canvas just contributes nothing to the area.
void CElement::BuildPrintLayoutFrame(CDDKCurves* list, CDrawCanvas* canvas)
{
    CPrintLayoutData* layout = GetPrintLayout();
    if (!layout)
        return;
    FreeGeometry();
    m_layer = -1;
    // Pages were laid out for the old area, so they are dropped along with the old frame.
    layout->pages->RemoveAll();
    if (list)
        layout->unitFactor = list->unitFactor;
    GkCurve* frame = nullptr;
    if (layout->printFullDrawing) {
        CDoubleRect area;
        area.SetNull();
        if (list)
            area = list->GetExtents(false);
        // Empty means that both sides are below 1e-7, so a drawing of one horizontal line can
        // still count. Writing it as a negated >= also makes NaN sizes empty.
        const bool areaEmpty = !(area.Width() >= 1e-7 || area.Height() >= 1e-7) || area.IsEmpty();
        // The canvas rectangle widens the drawing's extents, but replaces them when they are empty
        // so that a null rectangle does not enter the union.
        if (canvas && (canvas->layoutRect.Width() > 1e-7 || canvas->layoutRect.Height() > 1e-7)) {
            if (areaEmpty)
                area = canvas->layoutRect;
            else
                area.Union(area, canvas->layoutRect);
        }
        if (area.IsEmpty() || !(area.Width() >= 1e-7 || area.Height() >= 1e-7)) {
            // Nothing to enclose: a 10 by 10 square at the origin keeps the frame from having zero
            // size. Top is greater than bottom because y grows upwards.
            area.left = 0.0;
            area.top = 10.0;
            area.right = 10.0;
            area.bottom = 0.0;
        }
        // A negative scale falls back to the list's own.
        if (layout->scale < 0.0 && list)
            layout->scale = list->scale;
        layout->centre.x = (area.left + area.right) / 2.0;
        layout->centre.y = (area.top + area.bottom) / 2.0;
        // Extents are in drawing units and the stored area in paper units: a width of 50 with
        // unitFactor 1000 and scale 100 is stored as 500. The scale fallback above has to run
        // first, as scale is the divisor.
        layout->areaWidth = area.Width() * layout->unitFactor / layout->scale;
        layout->areaHeight = area.Height() * layout->unitFactor / layout->scale;
        layout->paperName.clear();
        frame = RectangleCurve(area.left, area.top, area.right, area.bottom);
    } else {
        // Half sizes in drawing units: areaWidth 200 at scale 100 and unitFactor 1000 spans 20
        // units, so the frame reaches 10 to either side of the centre.
        const double hw = PrintLayoutPaperToDrawing(*layout, layout->areaWidth) / 2.0;
        const double hh = PrintLayoutPaperToDrawing(*layout, layout->areaHeight) / 2.0;
        const double cx = layout->centre.x, cy = layout->centre.y;
        frame = RectangleCurve(cx - hw, cy + hh, cx + hw, cy - hh);
        if (std::fabs(layout->rotation) > 1e-7) {
            const GkPoint centre{cx, cy};
            gk_curve_rotate(frame, &centre, layout->rotation);
        }
    }
    SetCurve(frame, false, ELEM_PRINT_AREA);
    // Needed after the curve is set, so that the box matches the new and perhaps rotated frame.
    UpdateCurveBox();
}

// Replaces the cached pages with one rectangle for each cell of the page grid, stored row by row.
// It reads the area from the layout, so the frame should be built first when the area follows the
// drawing.
void CElement::BuildPrintLayoutPages(CDrawCanvas* /*canvas*/)
{
    CPrintLayoutData* layout = GetPrintLayout();
    if (!layout)
        return;
    const auto toDrawing = [&](double paper) { return PrintLayoutPaperToDrawing(*layout, paper); };
    // The zeros and false matter: for raster output the query returns without writing to these.
    double pageWidth = 0.0, pageHeight = 0.0;
    bool landscape = false;
    PrintLayoutQueryPrinter(*layout, pageWidth, pageHeight, landscape);
    if (layout->printToRaster) {
        // A raster file is one page of the whole area.
        pageWidth = layout->areaWidth;
        pageHeight = layout->areaHeight;
    }
    // The grid is laid out in drawing coordinates, so page size, overlaps and margins are all
    // converted from paper first. The two margins are passed with their sign reversed.
    const CPrintPageGrid grid(
        layout->centre, toDrawing(layout->areaWidth), toDrawing(layout->areaHeight), toDrawing(pageWidth),
        toDrawing(pageHeight), landscape ? 1 : 0, toDrawing(layout->overlapX), toDrawing(layout->overlapY),
        layout->fanfold, layout->centred, -toDrawing(layout->leftMargin), -toDrawing(layout->bottomMargin));
    CDoubleRect area;
    grid.GetArea(area);
    CDDKCurves& pages = *layout->pages;
    pages.RemoveAll();
    const GkPoint centre{layout->centre.x, layout->centre.y};
    for (int j = 0; j < grid.GetPagesY(); ++j)
        for (int i = 0; i < grid.GetPagesX(); ++i) {
            CElement* page = pages.AddNew();
            // Cells are counted from the area's left and bottom edges. With left 0, grid margin 1
            // and step 20, column 2 starts at 0 + 1 + 2 * 20 = 41.
            const CPointListPoint corner(area.left + grid.GetMarginX() + i * grid.GetStepX(),
                                         area.bottom + grid.GetMarginY() + j * grid.GetStepY());
            page->MakeRectangle(corner, grid.GetPaperWidth(), grid.GetPaperHeight(), 0.0, 0.0);
            page->SetColor(1);
            page->SetSelected(true, 0);
            // Pages turn about the layout's centre, not their own, so the grid rotates as one
            // piece and neighbours stay aligned.
            if (std::fabs(layout->rotation) > 1e-7 && page->GetCurve(1)) {
                gk_curve_rotate(page->GetCurve(1), &centre, layout->rotation);
                page->UpdateCurveBox();
            }
        }
    pages.RecalcExtents(false);
}

// Returns true only when the print area was drawn. With drawing switched off, it instead uses the
// pass over the elements to leave one layout active, sharing canvas.printAreaId between calls.
bool DrawPrintLayout(CElement& element, CDrawCanvas& canvas)
{
    element.SetVisibleFlag(false);
    // Has to be read before the selection is cleared on the next line, because the reselection
    // further down depends on it.
    const bool wasSelected = element.IsSelected();
    element.SetSelected(false, 0);
    CPrintLayoutData* layout = element.GetPrintLayout();
    if (!layout)
        return false;
    if (canvas.drawPrintArea) {
        if (canvas.drawPrintPages) {
            // Pages are built on first use and kept for later draws. Turning page display off
            // empties the list, so turning it on again lays them out afresh.
            if (layout->pages->GetCount() == 0)
                element.BuildPrintLayoutPages(&canvas);
            for (int i = 0; i < layout->pages->GetCount(); ++i)
                if (const GkCurve* page = layout->pages->GetAt(i)->GetCurve(1)) {
                    canvas.SetPen(PS_SOLID, 0, RGB(0, 0, 255));
                    StrokeCurve(canvas, page);
                }
        } else
            layout->pages->RemoveAll();
        if (const GkCurve* frame = element.GetCurve(1)) {
            // The frame is stroked twice: a white dotted line over a wide red one, so the order of
            // the two passes matters.
            canvas.SetPen(PS_SOLID, 4, RGB(255, 0, 0));
            StrokeCurve(canvas, frame);
            canvas.SetPen(PS_DOT, 0, RGB(255, 255, 255));
            StrokeCurve(canvas, frame);
        }
        element.SetVisibleFlag(true);
        if (canvas.reselectPrintArea && wasSelected)
            element.SetSelected(true, 0);
        return true;
    }
    // Hidden layouts settle which one is active: the first active one drawn.
    if (canvas.printAreaId == 0) {
        // An id of 0 means that no layout has claimed the canvas yet. If layouts 7 and 9 are both
        // active and 7 is drawn first, it stores 7, and 9 then loses its active flag. Drawing 7
        // again changes nothing, as the ids match.
        if (layout->active)
            canvas.printAreaId = element.GetId();
        else
            layout->active = 0;
    } else if (layout->active && canvas.printAreaId != element.GetId())
        layout->active = 0;
    return false;
}
