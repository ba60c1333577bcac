/*
 * Packs parts onto equal sheets by comparing cells, then copies the result into drawings. Run
 * sorts the parts, settles one cell size for sheet and parts, and fills sheet after sheet through
 * TryPlace, Fits and PlacePart. A single raster serves for each sheet in turn, 255 marking a free
 * cell and 0 a taken one. BuildSheetDrawings works from the offset, sheet number and turn that Run
 * leaves in each placed part, so Run has to come first.
 */
#include "fuselage/export/NestingEngine.h"

#include "core/NumberFormat.h"
#include "core/ProgressService.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/TextStyle.h"
#include "fuselage/export/PartLabel.h"

#include <cmath>

namespace {

constexpr int kNestingProgressText = 64479;
// Sheet rasters larger than this count as not allocatable.
constexpr int64_t kMaxSheetPixels = int64_t(1) << 26;
// Bounds the cell's shrinking and growing on absurd sheet sizes.
constexpr int kMaxCellSteps = 400;
constexpr double kPi = 3.14159265358979323846;

} // namespace

CNestingEngine::CNestingEngine(double spacingMm, double width, double height)
    : spacing(spacingMm), sheetWidth(width), sheetHeight(height)
{
}

// Precision 1 and values outside 0 to 3 get 3 mm. This is just a starting size, which
// BuildSheetRaster and Run may change.
double CNestingEngine::StartingCell(int prec)
{
    switch (prec) {
    case 0:
        return 4.0;
    case 2:
        return 2.0;
    case 3:
        return 1.0;
    default:
        return 3.0;
    }
}

void CNestingEngine::AddElementPart(CElement& element, double angle, int copies, const std::string& name)
{
    for (int i = 0; i < copies; ++i) {
        CNestedPart* part = m_parts.AddNew();
        part->order = int(m_parts.size());
        // Each part carries half the spacing, so two neighbours together keep the whole of it. The
        // margin has to be set before SetFromElement, which positions the elements by it.
        part->margin = spacing / 2;
        part->SetFromElement(element, angle, name);
    }
}

void CNestingEngine::AddListPart(CDDKCurves& list, double angle, int copies, const std::string& name)
{
    for (int i = 0; i < copies; ++i) {
        CNestedPart* part = m_parts.AddNew();
        part->order = int(m_parts.size());
        part->margin = spacing / 2;
        part->SetFromList(list, angle, name);
    }
}

bool CNestingEngine::BuildSheetRaster(double cell)
{
    m_sheet = QImage();
    m_columns = m_rows = 0;
    if (!(sheetWidth > 0.0) || !(sheetHeight > 0.0) || !std::isfinite(sheetWidth) ||
        !std::isfinite(sheetHeight))
        return false;
    // Below 50 columns or rows the cell shrinks; above the pixel limit, or when allocation fails,
    // it grows. For a 100 x 3000 sheet, 3 mm gives 34 columns, 2.4 gives 42, and 1.92 gives 53
    // columns and 1563 rows, which is accepted.
    for (int step = 0; step < kMaxCellSteps && cell > 0.0; ++step) {
        const double columns = std::trunc(sheetWidth / cell) + 1;
        const double rows = std::trunc(sheetHeight / cell) + 1;
        if (columns < 50 || rows < 50) {
            cell *= 0.8;
            continue;
        }
        if (columns * rows <= double(kMaxSheetPixels)) {
            m_sheet = QImage(int(columns), int(rows), QImage::Format_Grayscale8);
            if (!m_sheet.isNull()) {
                m_cell = cell;
                m_columns = int(columns);
                m_rows = int(rows);
                ClearSheetRaster();
                return true;
            }
        }
        cell *= 1.5;
    }
    return false;
}

void CNestingEngine::ClearSheetRaster()
{
    m_sheet.fill(255);
}

// Goes on after a failure so that the other parts still get rasters at this cell size, as Run may
// have to settle for it. A missing turned raster is no failure: TryPlace then tries the part
// upright.
bool CNestingEngine::BuildPartRasters()
{
    bool all = true;
    for (auto& part : m_parts) {
        part->FreeRasters();
        if (!part->BuildRaster(m_cell, m_columns, m_rows))
            all = false;
        else if (rotate180)
            part->BuildRotatedRaster(m_cell, m_columns, m_rows);
    }
    return all;
}

// The hint is an index into this raster's own cell list, so each raster needs a separate one. Only
// the upper bounds are checked; x and y must not be negative.
bool CNestingEngine::Fits(const CNestedPart::Raster& raster, int x, int y, size_t& hint) const
{
    if (x + raster.columns > m_columns || y + raster.rows > m_rows)
        return false;
    // The cell that blocked the last position often blocks this one too.
    const size_t n = raster.xs.size();
    if (hint < n && m_sheet.constScanLine(y + raster.ys[hint])[x + raster.xs[hint]] != 255)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (m_sheet.constScanLine(y + raster.ys[i])[x + raster.xs[i]] != 255) {
            hint = i;
            return false;
        }
    return true;
}

// Expects a position that Fits has accepted, since the cells are written without a bounds check.
// The offset is turned from cells into mm: x = 10 at 3 mm cells becomes 30.
void CNestingEngine::PlacePart(CNestedPart& part, int x, int y, bool turn, int sheet)
{
    part.x = x * m_cell;
    part.y = y * m_cell;
    part.placed = 1;
    part.sheet = sheet;
    part.rotated = turn ? 1 : 0;
    if (turn)
        for (double& a : part.labelAngles)
            a += kPi;
    const CNestedPart::Raster& raster = turn ? part.turned : part.normal;
    for (size_t i = 0; i < raster.xs.size(); ++i)
        m_sheet.scanLine(y + raster.ys[i])[x + raster.xs[i]] = 0;
}

bool CNestingEngine::TryPlace(CNestedPart& part, int sheet)
{
    const CNestedPart::Raster& normal = part.normal;
    const CNestedPart::Raster& turned = part.turned;
    const bool tryTurned = rotate180 && turned.IsReady();
    // The loops stop short of nx, which keeps the upright part out of the last column, as that
    // runs past the sheet's edge. A 300 mm sheet at 3 mm has 101 columns; a part of 27 gives nx =
    // 74, so it starts at 73 at most and ends with column 99, at 300 mm.
    const int nx = m_columns - normal.columns;
    const int ny = m_rows - normal.rows;
    size_t hintNormal = 0, hintTurned = 0;
    // Both orientations are tried at one cell before the scan moves on, so an early turned fit
    // beats a later upright one.
    auto at = [&](int x, int y) {
        if (Fits(normal, x, y, hintNormal)) {
            PlacePart(part, x, y, false, sheet);
            return true;
        }
        if (tryTurned && Fits(turned, x, y, hintTurned)) {
            PlacePart(part, x, y, true, sheet);
            return true;
        }
        return false;
    };
    // The outer loop starts at the edge the parts gather on and the inner one runs along it; row 0
    // is the bottom.
    switch (disposition) {
    case 1:
        for (int x = 0; x < nx; ++x)
            for (int y = 0; y < ny; ++y)
                if (at(x, y))
                    return true;
        break;
    case 2:
        for (int y = ny - 1; y >= 0; --y)
            for (int x = 0; x < nx; ++x)
                if (at(x, y))
                    return true;
        break;
    case 3:
        for (int x = nx - 1; x >= 0; --x)
            for (int y = 0; y < ny; ++y)
                if (at(x, y))
                    return true;
        break;
    default:
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x)
                if (at(x, y))
                    return true;
        break;
    }
    return false;
}

int CNestingEngine::Run()
{
    const int64_t n = int64_t(m_parts.size());
    CProgressScope progress(true, kNestingProgressText, n + 1, false);
    m_parts.SortByArea();
    m_sheets = 0;
    // A part raster that cannot be had makes the cells coarser, as a sheet
    // raster does; a part still without one after that is left out.
    double cell = StartingCell(precision);
    bool haveSheet = false;
    for (int step = 0; step < 8; ++step) {
        haveSheet = BuildSheetRaster(cell);
        if (!haveSheet || BuildPartRasters())
            break;
        // Grows from m_cell, not from cell, because BuildSheetRaster may have settled on another
        // size than it was given.
        cell = m_cell * 1.5;
    }
    progress.Step(1, n + 1);
    if (haveSheet) {
        int64_t total = 0;
        // One pass per sheet is enough: cells only fill up during it, so a part refused once could
        // not fit later on the same sheet. Each pass starts empty, so one that places nothing
        // proves that no remaining part can be placed. Passes placing 3, 2 and 0 parts leave
        // m_sheets at 2.
        for (int s = 0;; ++s) {
            int placedOnThisSheet = 0;
            for (auto& part : m_parts) {
                progress.Step(total, n + 1);
                if (part->placed || !part->normal.IsReady())
                    continue;
                if (TryPlace(*part, s)) {
                    ++placedOnThisSheet;
                    ++total;
                }
            }
            ClearSheetRaster();
            if (placedOnThisSheet == 0)
                break;
            m_sheets = s + 1;
        }
    }
    for (auto& part : m_parts)
        part->FreeRasters();
    m_sheet = QImage();
    // The result is the same without a sheet raster; GetSheetCount and GetUnplacedNames tell the
    // outcome.
    return 1;
}

std::vector<std::string> CNestingEngine::GetUnplacedNames() const
{
    std::vector<const CNestedPart*> left;
    for (const auto& part : m_parts)
        if (!part->placed)
            left.push_back(part.get());
    // Run left the parts sorted by area; this restores the order they were added in.
    std::sort(left.begin(), left.end(),
              [](const CNestedPart* a, const CNestedPart* b) { return a->order < b->order; });
    std::vector<std::string> names;
    for (const CNestedPart* part : left)
        names.push_back(part->name.empty() ? FormatC("#%i", part->order) : part->name);
    return names;
}

int CNestingEngine::BuildSheetDrawings(CDrawingArray& drawings, const std::string& partsLayer,
                                       const std::string& labelsLayer, bool labels,
                                       const CTextStyle* labelStyle)
{
    for (int s = 0; s < m_sheets; ++s) {
        CDDKCurves* list = nullptr;
        int partsIndex = 0, labelsIndex = 0;
        for (auto& part : m_parts) {
            if (!part->placed || part->sheet != s)
                continue;
            if (!list) {
                CCadDrawing* drawing = drawings.AddNew();
                drawing->Attach(std::string(), nullptr);
                list = drawing->GetCurves();
                CLayerTable* table = list->GetLayerTable();
                table->Add(CLayer(partsLayer), false);
                // Read back right after Add, taking the new layer to be the last entry of the
                // table.
                partsIndex = int(table->size()) - 1;
                if (labels) {
                    table->Add(CLayer(labelsLayer), false);
                    labelsIndex = int(table->size()) - 1;
                }
                list->AddNew()->MakeRectangle(CPointListPoint(0, 0), sheetWidth, sheetHeight, 0, 0);
            }
            const CPointListPoint centre = part->GetCentre();
            for (int i = 0; i < part->curves.GetCount(); ++i) {
                CElement* element = list->GetAt(list->AddCopy(*part->curves.GetAt(i), -999));
                // The turn comes before the move because the centre is in the part's own
                // coordinates: about (52, 27) the point (2, 2) goes to (102, 52), and an offset of
                // 30 in x then takes it to (132, 52).
                if (part->rotated)
                    element->Rotate(centre, kPi);
                element->Move(part->x, part->y);
                element->SetLayer(int16_t(partsIndex));
                const std::string& label = part->labels[size_t(i)];
                if (!labels || label.empty())
                    continue;
                // No insertion point is set, as FitPartLabel finds one inside the element, which
                // must therefore be in its final place by now. It may also shrink the text to
                // about 0.35 of its height, so 5.0 can become 1.74.
                CTextDescriptor text;
                text.text = label;
                text.angle = part->labelAngles[size_t(i)];
                text.height = labelStyle ? labelStyle->height : 5.0;
                text.style = labelStyle;
                text.alignment = 2;
                // The label is engraved: one that leaves its part would cut
                // across the outline, into the next part or off the sheet.
                if (!FitPartLabel(*element, text))
                    continue;
                const int32_t owner = element->GetId();
                CElement* textElement = list->AddNew();
                textElement->MakeText(text);
                textElement->SetLayer(int16_t(labelsIndex));
                textElement->EditExtras().ownerIndex = owner;
            }
        }
        if (list)
            list->RecalcExtents(false);
    }
    return 1;
}
