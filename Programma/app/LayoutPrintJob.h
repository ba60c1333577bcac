#pragma once

#include "app/PrintPageSource.h"

#include <functional>

class CCadDrawing;
class CDrawCanvas;
class CElement;
class QPrinter;

// A drawing printed through one of its print layouts: the layout's tiling
// grid gives the sheets, each drawn at the layout's scale onto the printable
// area of the printer's page. The preview and the print command share it.
class CLayoutPrintJob : public IPrintPageSource
{
public:
    CLayoutPrintJob(CCadDrawing& drawing, CElement& layout, QPrinter& printer);

    int GetMaxPage() const override;
    // The printable area in printer dots.
    QSize PageSizeDots() const override;
    int PrinterDpi() const override;
    void DrawPage(int page, QPainter& painter) override;
    void Print() override;
    // Prints every page; false when the printer cannot be painted on.
    bool PrintAll();
    // Drawn on every page after the drawing's elements, on the same canvas
    // (a CAM window's toolpaths).
    std::function<void(CDrawCanvas& canvas)> m_drawOverlay;

private:
    void BuildPages();

    CCadDrawing& m_drawing;
    CElement& m_layout;
    QPrinter& m_printer;
    // The tiling grid: sheets across and down, a sheet's size and the
    // crosses' inset (half the overlaps), in drawing units.
    int m_columns = 1;
    int m_rows = 1;
    double m_paperWidth = 0.0;
    double m_paperHeight = 0.0;
    double m_crossX = 0.0;
    double m_crossY = 0.0;
};
