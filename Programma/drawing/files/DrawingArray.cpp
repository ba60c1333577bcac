/*
 * Keeps a set of owned drawings and works out the rectangle they cover together, first dropping
 * those whose extents cannot be had.
 */
#include "drawing/files/DrawingArray.h"

#include "drawing/files/CadDrawing.h"

CDrawingArray::CDrawingArray() = default;
CDrawingArray::~CDrawingArray() = default;

CCadDrawing* CDrawingArray::AddNew()
{
    push_back(std::make_unique<CCadDrawing>());
    return back().get();
}

void CDrawingArray::RemoveAt(int index)
{
    if (index >= 0 && index < int(size()))
        erase(begin() + index);
}

bool CDrawingArray::RemoveUnloadable()
{
    bool none = true;
    // Runs from the last index down, so an erase shifts only drawings already checked.
    for (int i = int(size()) - 1; i >= 0; --i) {
        if (!(*this)[size_t(i)]->EnsureExtents()) {
            RemoveAt(i);
            none = false;
        }
    }
    return none;
}

void CDrawingArray::GetExtents(CDoubleRect& out)
{
    RemoveUnloadable();
    out.SetNull();
    bool first = true;
    for (auto& drawing : *this) {
        CDoubleRect r;
        drawing->GetExtents(r);
        // The first rectangle replaces the null one rather than being joined to it; an empty array
        // leaves out null.
        if (first)
            out = r;
        else
            out.Union(out, r);
        first = false;
    }
}

void CDrawingArray::SnapshotLayers()
{
    for (auto& drawing : *this)
        drawing->SnapshotLayers();
}
