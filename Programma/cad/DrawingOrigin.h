#pragma once

#include <initializer_list>

class CCadDrawing;
class CDoubleRect;

// Moves the whole drawing so that (x, y) becomes its origin, as one undo
// step ("New origin point"): the elements, the drawing's view rectangle and
// the rectangles the caller keeps in the same coordinates (a view's world,
// the CAM stock) shift by (-x, -y). The origin itself changes nothing and
// records no step; false then.
bool MoveDrawingOrigin(CCadDrawing& drawing, double x, double y,
                       std::initializer_list<CDoubleRect*> alsoMoved);
