#pragma once

#include "core/Contour3D.h"
#include "core/PtrArray.h"
#include "core/Shape3D.h"

class CTriangleList;

// An owning set of closed planar contours.
class CContourSet : public COwningPtrArray<CContour3D>, public CShape3D
{
public:
    CContourSet() = default;

    CContour3D* AddNew();
    // Appends a new contour holding copies of the list's points.
    CContour3D* AddCopyOf(const CPoint3DList& points);
    void RemoveAt(int index) { erase(begin() + index); }
    // Deletes the last contour, if any.
    void RemoveLast();

    // By |area|, with the exchange sort of the geometry lists.
    void SortByArea(bool ascending);
    // Deletes every contour with a normal whose dot product with a non-null
    // direction is below 1e-7; contours without a normal stay.
    void RemoveFacingAway(CPoint3D direction);
    // Moves to out every contour that neither lies inside a larger one kept
    // here nor holds a smaller one; what stays are the outer boundaries with
    // their holes. The set ends sorted by |area|, largest first.
    void ExtractSimpleContours(CContourSet* out);
    // Fans every contour that can be fanned into out and splits the others
    // at reflex vertices until their pieces can be; the pieces that have no
    // reflex vertex stay in the set. False when a contour has no normal or a
    // split fails.
    bool SplitIntoFanPieces(CTriangleList* out);
};
