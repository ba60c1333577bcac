#pragma once

#include <QSize>

class QPainter;

// What the print preview and printing ask of a view that prints: its page
// range, the printer's physical page and the drawing of one page.
class IPrintPageSource
{
public:
    virtual ~IPrintPageSource() = default;
    virtual int GetMinPage() const { return 1; }
    // 65535 when the last page is not known.
    virtual int GetMaxPage() const = 0;
    // The physical page in printer dots, and the dots per inch.
    virtual QSize PageSizeDots() const = 0;
    virtual int PrinterDpi() const = 0;
    // Draws page (from GetMinPage on) in printer dots.
    virtual void DrawPage(int page, QPainter& painter) = 0;
    // Prints from the preview.
    virtual void Print() {}
};
