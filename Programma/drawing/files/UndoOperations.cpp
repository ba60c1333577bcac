// Steps recorded as an operation with its parameters: undo applies the
// inverse, redo the operation again.
#include "drawing/element/Element.h"
#include "drawing/files/UndoState.h"

#include <cmath>

// Grip moves are absolute: undo sends each grip to point1 and redo to point2, so no sign is
// involved.
void CUndoState::ApplyGripMoves(CDDKCurves* list, const CPointListPoint& to)
{
    auto move = [&](uint32_t id, int index1, int index2) {
        CElement* e = list->FindById(int32_t(id));
        if (!e)
            return;
        e->MoveGrip(to.x, to.y, index1, index2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        e->SetSelected(true, 1);
    };
    // Ids and indexes are parallel vectors; the shorter one ends the loop. Primary grips pass
    // their index first and -1 second, secondary grips the other way round.
    for (size_t i = 0; i < gripIds.size() && i < gripIndexes.size(); ++i)
        move(gripIds[i], int(gripIndexes[i]), -1);
    for (size_t j = 0; j < secondaryGripIds.size() && j < secondaryGripIndexes.size(); ++j)
        move(secondaryGripIds[j], -1, int(secondaryGripIndexes[j]));
}

bool CUndoState::ApplyOperation(CDDKCurves* list, bool undo)
{
    const double sign = undo ? -1.0 : 1.0;
    auto eachId = [&](auto&& fn) {
        for (int32_t id : ids)
            if (CElement* e = list->FindById(id))
                fn(*e);
    };
    switch (action) {
    case UNDO_MOVE:
    case UNDO_STRETCH:
        // A move by (5, -2) is undone as a move by (-5, 2).
        eachId([&](CElement& e) { e.Move(sign * value1, sign * value2); });
        return true;
    case UNDO_GRIP:
        ApplyGripMoves(list, undo ? point1 : point2);
        return true;
    case UNDO_POINT_STYLE:
        for (const CPointStyleChange& r : pointStyleChanges)
            if (CElement* e = list->FindById(r.id)) {
                // Undo takes each element's own old settings, while redo gives them all the one
                // new style.
                const CPointStyleChange& s = undo ? r : newPointStyle;
                e->SetPointAttributes(s.symbolMode, s.sizeInUnits, s.size, s.symbolName);
            }
        return true;
    case UNDO_ROTATE:
        eachId([&](CElement& e) { e.Rotate(point1, sign * value1); });
        return true;
    case UNDO_SCALE:
        // A scale by 4 is undone by 0.25 about the same point. A factor within 1e-7 of zero has no
        // usable reciprocal, so undo then leaves the elements alone.
        if (!undo)
            eachId([&](CElement& e) { e.Scale(point1, value1); });
        else if (std::fabs(value1) > 1e-7)
            eachId([&](CElement& e) { e.Scale(point1, 1.0 / value1); });
        return true;
    case UNDO_MIRROR:
        // Mirroring twice at the same axis gives the start again, so undo and redo are the same
        // call.
        eachId([&](CElement& e) { e.Mirror(point1, point2); });
        return true;
    case UNDO_MOVE_ALL:
        list->MoveAll(sign * value1, sign * value2);
        return true;
    default:
        return false;
    }
}
