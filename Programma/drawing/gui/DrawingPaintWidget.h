#pragma once

#include <QWidget>

class CCadDrawing;

// Paints a drawing's entity list fitted to the window, redrawn on every
// resize. A plain picture of the drawing: no commands, no zoom.
class CDrawingPaintWidget : public QWidget
{
public:
    explicit CDrawingPaintWidget(QWidget* parent = nullptr);
    // The drawing is not owned; null shows an empty window.
    void SetDrawing(CCadDrawing* drawing);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CCadDrawing* m_drawing = nullptr;
};
