/*
 * Draws the stored drawing fitted to the widget's rectangle on each paint; setting another drawing
 * just requests a repaint.
 */
#include "drawing/gui/DrawingPaintWidget.h"

#include "drawing/render/DrawingPainter.h"

#include <QPainter>

CDrawingPaintWidget::CDrawingPaintWidget(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background first, so painting has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CDrawingPaintWidget::SetDrawing(CCadDrawing* drawing)
{
    m_drawing = drawing;
    update();
}

void CDrawingPaintWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintDrawingFitted(m_drawing, painter, rect());
}
