// Which print area of a drawing is active, and the one every drawing has.
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

namespace {

bool IsActive(const CElement* e)
{
    return e->GetPayload() && e->GetPayload()->IsActivePrintArea();
}

void Activate(CElement* e, bool on)
{
    if (e->GetPayload())
        e->GetPayload()->SetActivePrintArea(on);
}

} // namespace

// Picks the area flagged active, else the first in list order, else creates one, so id is always
// written. The loop runs on after a hit: with areas 5 and 8 both flagged, id becomes 8.
void CDDKCurves::FindPrintLayouts(int32_t* id, CCadDrawing* drawing)
{
    CElement* first = nullptr;
    CElement* active = nullptr;
    for (CElement* e : *this) {
        if (e->GetKind() != ELEM_PRINT_AREA)
            continue;
        if (!first)
            first = e;
        if (IsActive(e))
            active = e;
    }
    if (first) {
        *id = (active ? active : first)->GetId();
        return;
    }
    CElement* e = AddNew();
    e->SetCurve(nullptr, false, ELEM_PRINT_AREA);
    e->SetPayload(MakeElementPayload(ELEM_PRINT_AREA));
    if (e->GetPayload())
        e->GetPayload()->InitPrintArea(*e, *this);
    *id = e->GetId();
    // Only the path that added an element gets here; finding an existing area leaves the undo
    // state alone.
    if (drawing)
        drawing->ResetUndoState();
}

// An id that matches no area switches them all off, and FindPrintLayouts then falls back to the
// first.
void CDDKCurves::SetActivePrintArea(int32_t id)
{
    for (CElement* e : *this)
        if (e->GetKind() == ELEM_PRINT_AREA)
            Activate(e, e->GetId() == id);
}

void CDDKCurves::NormalizePrintAreas(CDrawCanvas* canvas)
{
    CElement* first = nullptr;
    bool seenActive = false;
    for (CElement* e : *this) {
        if (e->GetKind() != ELEM_PRINT_AREA)
            continue;
        // The frame is built for each area, active or not, before its flag is looked at.
        if (e->GetPayload())
            e->GetPayload()->BuildPrintLayoutFrame(*e, this, canvas);
        if (!first)
            first = e;
        // The first flagged area keeps its flag and later ones lose theirs.
        if (IsActive(e)) {
            if (seenActive)
                Activate(e, false);
            seenActive = true;
        }
    }
    if (first && !seenActive)
        Activate(first, true);
}
