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
    // A useful first size when the window is opened before its frame has one.
    QSize sizeHint() const override { return QSize(640, 420); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CCadDrawing* m_drawing = nullptr;
};
