/*
 * Shifts the drawing and the rectangles tied to its coordinates by (-x, -y) as one undo step. The
 * undo state is opened and given the shift first, the move runs under the drawing's lock, and the
 * state is saved after the lock's scope ends.
 */
#include "cad/DrawingOrigin.h"

#include "cad/SelectionTransforms.h"
#include "core/DoubleRect.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>

namespace {
enum : int { IDS_NEW_ORIGIN = 63733 };

void Shift(CDoubleRect& rect, double dx, double dy)
{
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
}
} // namespace

bool MoveDrawingOrigin(CCadDrawing& drawing, double x, double y,
                       std::initializer_list<CDoubleRect*> alsoMoved)
{
    CDDKCurves* curves = drawing.GetCurves();
    // Rejected before an undo state is opened, so a non-finite point reaches no coordinate.
    if (!curves || !std::isfinite(x) || !std::isfinite(y) || std::fabs(x) + std::fabs(y) < 1e-7)
        return false;
    drawing.SetUndoAction(UNDO_MOVE_ALL);
    CUndoState* undo = OpenUndoState(drawing);
    undo->value1 = -x;
    undo->value2 = -y;
    {
        CDrawingLock lock(&drawing);
        curves->MoveAll(-x, -y);
        Shift(drawing.m_rcView, -x, -y);
        // The drawing's view rectangle has already moved; a caller that lists it too must not
        // shift it twice.
        for (CDoubleRect* rect : alsoMoved)
            if (rect && rect != &drawing.m_rcView)
                Shift(*rect, -x, -y);
    }
    drawing.SaveUndoState();
    drawing.m_undo.SetUndoCaption(LoadString(IDS_NEW_ORIGIN));
    return true;
}
