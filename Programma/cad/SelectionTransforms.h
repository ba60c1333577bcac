#pragma once

#include "core/PointListPoint.h"

#include <functional>
#include <string>

class CCadDrawing;
class CElement;
class CUndoState;

// Counts a command in while the elements change, so that the crash-recovery
// backup never serialises a half-changed drawing.
class CDrawingLock
{
public:
    explicit CDrawingLock(CCadDrawing* drawing);
    ~CDrawingLock();
    CDrawingLock(const CDrawingLock&) = delete;
    CDrawingLock& operator=(const CDrawingLock&) = delete;

private:
    CCadDrawing* m_drawing;
};

// The drawing's open undo state, opened when there is none.
CUndoState* OpenUndoState(CCadDrawing& drawing);

// The edits of the selection that the CAD and CAM views share. Each
// transforms the selected elements in place as one undo step, or (copy)
// adds transformed, deselected copies behind them with the sources left
// selected and no undo action set. The result is the count of selected
// elements; *message receives the done message for the command line.
int MoveSelection(CCadDrawing& drawing, double dx, double dy, std::string* message);
int RotateSelection(CCadDrawing& drawing, const CPointListPoint& centre, double angle, bool copy,
                    std::string* message);
// A factor that is not finite or not above 1e-6 changes nothing (0).
int ScaleSelection(CCadDrawing& drawing, const CPointListPoint& base, double factor, bool copy,
                   std::string* message);
int MirrorSelection(CCadDrawing& drawing, const CPointListPoint& first, const CPointListPoint& second,
                    bool copy, std::string* message);

class CDDKCurves;
class CPointList;

// Selects by the closed polygon of the vertices (the last repeats the
// first; four at least): what lies wholly inside, or with crossing also
// what crosses its edges; selectable says which elements may be taken.
// With toggle a taken element flips its selection.
void SelectByPolygon(CDDKCurves& curves, const CPointList& vertices, bool crossing, bool toggle,
                     const std::function<bool(const CElement*)>& selectable);
