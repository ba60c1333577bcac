#include "app/LayoutPrintJob.h"

#include "cad/PrintTiling.h"
#include "core/PrintPageGrid.h"
#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

// The printer being printed on answers the layout's page query.
class CJobPrinter : public IPrintLayoutPrinters
{
public:
    explicit CJobPrinter(QPrinter& printer) : m_printer(printer) {}
    void DefaultSettings(uint8_t*) override {}
    bool QueryPage(const uint8_t*, double& width, double& height) override
    {
        const QRectF printable = m_printer.pageLayout().paintRect(QPageLayout::Millimeter);
        width = printable.width();
        height = printable.height();
        return width > 0.0 && height > 0.0;
    }

private:
    QPrinter& m_printer;
};

} // namespace

CLayoutPrintJob::CLayoutPrintJob(CCadDrawing& drawing, CElement& layout, QPrinter& printer)
    : m_drawing(drawing), m_layout(layout), m_printer(printer)
{
    BuildPages();
}

void CLayoutPrintJob::BuildPages()
{
    CJobPrinter answer(m_printer);
    IPrintLayoutPrinters* previous = SetPrintLayoutPrinters(&answer);
    m_layout.UpdatePrintLayout(m_drawing.GetCurves(), nullptr);
    m_layout.BuildPrintLayoutPages(nullptr);
    if (const CPrintLayoutData* layout = m_layout.GetPrintLayout()) {
        // The grid the pages were built from, for their order and crosses.
        const auto toDrawing = [layout](double paper) { return PrintLayoutPaperToDrawing(*layout, paper); };
        double width = 0.0, height = 0.0;
        bool landscape = false;
        PrintLayoutQueryPrinter(*layout, width, height, landscape);
        const CPrintPageGrid grid(layout->centre, toDrawing(layout->areaWidth), toDrawing(layout->areaHeight),
                                  toDrawing(width), toDrawing(height), landscape ? 1 : 0,
                                  toDrawing(layout->overlapX), toDrawing(layout->overlapY), layout->fanfold,
                                  layout->centred, -toDrawing(layout->leftMargin),
                                  -toDrawing(layout->bottomMargin));
        m_columns = grid.GetPagesX();
        m_rows = grid.GetPagesY();
        m_paperWidth = grid.GetPaperWidth();
        m_paperHeight = grid.GetPaperHeight();
        m_crossX = toDrawing(layout->overlapX / 2);
        m_crossY = toDrawing(layout->overlapY / 2);
    }
    SetPrintLayoutPrinters(previous);
}

int CLayoutPrintJob::GetMaxPage() const
{
    const CPrintLayoutData* layout = m_layout.GetPrintLayout();
    return layout ? layout->pages->GetCount() : 0;
}

QSize CLayoutPrintJob::PageSizeDots() const
{
    return m_printer.pageLayout().paintRectPixels(m_printer.resolution()).size();
}

int CLayoutPrintJob::PrinterDpi() const
{
    return m_printer.resolution();
}

void CLayoutPrintJob::DrawPage(int page, QPainter& painter)
{
    CPrintLayoutData* layout = m_layout.GetPrintLayout();
    CDDKCurves* curves = m_drawing.GetCurves();
    if (!layout || !curves || page < 1 || page > layout->pages->GetCount())
        return;
    // Pages are stored row by row from the bottom; page 1 may be the top-left one.
    int column = 0, row = 0;
    PrintPageCell(page, m_columns, m_rows, layout->firstCellTopLeft != 0, &column, &row);
    const int index = m_columns * m_rows == layout->pages->GetCount() ? row * m_columns + column : page - 1;
    CElement* sheet = layout->pages->GetAt(index);
    // What is printed shows unselected, and stays so.
    curves->SelectAll(false, 0);
    CDoubleRect cell;
    sheet->GetBoundingRect(cell);
    // Sheets of a turned layout are turned about its centre: draw the cell
    // unturned and turn the drawing the other way.
    const double angle = layout->rotation;
    const double dotsPerUnit = PrinterDpi() / 25.4 * PrintLayoutDrawingToPaper(*layout, 1.0);
    double left = cell.left, top = cell.top;
    if (std::fabs(angle) > 1e-7) {
        const double cx = (cell.left + cell.right) / 2, cy = (cell.top + cell.bottom) / 2;
        const double dx = cx - layout->centre.x, dy = cy - layout->centre.y;
        const double ux = layout->centre.x + dx * std::cos(-angle) - dy * std::sin(-angle);
        const double uy = layout->centre.y + dx * std::sin(-angle) + dy * std::cos(-angle);
        const double halfWidth =
            PrintLayoutPaperToDrawing(*layout, 1.0) * PageSizeDots().width() / (PrinterDpi() / 25.4) / 2;
        const double halfHeight =
            PrintLayoutPaperToDrawing(*layout, 1.0) * PageSizeDots().height() / (PrinterDpi() / 25.4) / 2;
        left = ux - halfWidth;
        top = uy + halfHeight;
    }
    CViewTransform view;
    view.scaleX = dotsPerUnit;
    view.scaleY = -dotsPerUnit;
    view.offsetX = left;
    view.offsetY = top;
    painter.save();
    if (std::fabs(angle) > 1e-7) {
        const double px = (layout->centre.x - left) * dotsPerUnit,
                     py = (top - layout->centre.y) * dotsPerUnit;
        painter.translate(px, py);
        painter.rotate(angle * 180.0 / 3.141592653589793);
        painter.translate(-px, -py);
    }
    const QRect printable(QPoint(0, 0), PageSizeDots());
    const CDoubleRect visible = view.DeviceRectToWorld(RECT{0, 0, printable.width(), printable.height()});
    CDrawCanvas canvas;
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.visibleRect = std::fabs(angle) > 1e-7 ? nullptr : &visible;
    canvas.paperOutput = 1;
    canvas.lineTypes = curves->GetLineTypeTable();
    canvas.hatchStyles = curves->GetHatchStyles();
    canvas.colorTable = &m_drawing.m_colors;
    canvas.lineWeights = &m_drawing.m_lineWeights;
    canvas.symbols = &m_drawing.m_symbols;
    canvas.lineTypeScale = curves->referenceScale;
    canvas.unitFactor = curves->unitFactor;
    canvas.unitScale = curves->scale;
    if (layout->forceBlack)
        canvas.forcedColor = int(kPrintForcedBlack);
    if (layout->clipToArea)
        painter.setClipRect(printable, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    canvas.BeginDraw();
    curves->Draw(canvas);
    if (m_drawOverlay)
        m_drawOverlay(canvas);
    canvas.EndDraw();
    painter.restore();

    if (layout->drawTileGuides && GetMaxPage() > 1) {
        const CDoubleRect tile(left, top, left + m_paperWidth, top - m_paperHeight);
        const double half = std::max(m_crossX, m_crossY);
        painter.save();
        painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
        for (const CPointListPoint& p :
             PrintCrossPoints(tile, column, row, m_columns, m_rows, m_crossX, m_crossY)) {
            painter.drawLine(QPointF(view.ToDeviceX(p.x - half), view.ToDeviceY(p.y)),
                             QPointF(view.ToDeviceX(p.x + half), view.ToDeviceY(p.y)));
            painter.drawLine(QPointF(view.ToDeviceX(p.x), view.ToDeviceY(p.y - half)),
                             QPointF(view.ToDeviceX(p.x), view.ToDeviceY(p.y + half)));
        }
        painter.restore();
    }
}

bool CLayoutPrintJob::PrintAll()
{
    QPainter painter;
    if (GetMaxPage() < 1 || !painter.begin(&m_printer))
        return false;
    for (int page = 1; page <= GetMaxPage(); ++page) {
        if (page > 1 && !m_printer.newPage())
            return false;
        DrawPage(page, painter);
    }
    return painter.end();
}

void CLayoutPrintJob::Print()
{
    PrintAll();
}
