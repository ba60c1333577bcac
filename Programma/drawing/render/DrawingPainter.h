#pragma once

#include "core/ColorRef.h"

#include <QRect>

class CCadDrawing;
class QPainter;

// Fills the rectangle with the background and draws the drawing's entity
// list (null: nothing) fitted into it with equal scales, through a canvas
// bound to the drawing's tables.
void PaintDrawingFitted(CCadDrawing* drawing, QPainter& painter, const QRect& target,
                        COLORREF background = 0xFFFFFF);
