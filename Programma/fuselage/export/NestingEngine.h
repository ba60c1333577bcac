#pragma once

#include "fuselage/export/NestedPart.h"

#include <QImage>

#include <string>
#include <vector>

class CDDKCurves;
class CDrawingArray;
class CElement;
class CTextStyle;

// Lays parts out on rectangular sheets of material by rasters: a part fits
// where none of its occupied cells falls on an occupied cell of the sheet.
// Parts go largest first, each at the first free cell in the scan order of
// the disposition; a pass that places nothing closes the run. One engine per
// run: fill, Run, BuildSheetDrawings, delete.
class CNestingEngine
{
public:
    CNestingEngine(double spacing, double sheetWidth, double sheetHeight);
    virtual ~CNestingEngine() = default;
    CNestingEngine(const CNestingEngine&) = delete;
    CNestingEngine& operator=(const CNestingEngine&) = delete;

    void AddElementPart(CElement& element, double angle, int copies, const std::string& name);
    void AddListPart(CDDKCurves& list, double angle, int copies, const std::string& name);

    int Run();
    // One drawing per used sheet: the material rectangle, the parts on the
    // parts layer and, with labels on, their labels on the labels layer.
    int BuildSheetDrawings(CDrawingArray& drawings, const std::string& partsLayer,
                           const std::string& labelsLayer, bool labels, const CTextStyle* labelStyle);

    // After Run: the names of the parts no sheet could take (a part without
    // a name as "#n", n its one-based place in the order added).
    std::vector<std::string> GetUnplacedNames() const;
    int GetSheetCount() const { return m_sheets; }
    double GetCellSize() const { return m_cell; }
    int GetSheetColumns() const { return m_columns; }
    int GetSheetRows() const { return m_rows; }
    const CNestedPartArray& GetParts() const { return m_parts; }

    // Starting cell of a precision (0 Low ... 3 Very High), mm.
    static double StartingCell(int precision);

    double spacing;
    double sheetWidth;
    double sheetHeight;
    int precision = 1;
    int disposition = 0; // 0 bottom, 1 left, 2 top, 3 right
    int rotate180 = 0;

private:
    bool BuildSheetRaster(double startCell);
    void ClearSheetRaster();
    bool BuildPartRasters();
    bool Fits(const CNestedPart::Raster& raster, int x, int y, size_t& hint) const;
    void PlacePart(CNestedPart& part, int x, int y, bool turned, int sheet);
    bool TryPlace(CNestedPart& part, int sheet);

    CNestedPartArray m_parts;
    QImage m_sheet;
    double m_cell = 0.0;
    int m_columns = 0;
    int m_rows = 0;
    int m_sheets = 0;
};
