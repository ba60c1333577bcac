#include "drawing/element/Element.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

namespace {

bool IsLivePrintArea(const CElement* element)
{
    return element->GetKind() == ELEM_PRINT_AREA && !element->IsErased() && element->GetPrintLayout();
}

} // namespace

void CDDKCurves::FindPrintLayouts(int32_t* id, CCadDrawing* drawing)
{
    int32_t first = 0, lastActive = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const CElement* element = GetAt(i);
        if (!IsLivePrintArea(element))
            continue;
        if (first == 0)
            first = element->GetId();
        if (element->IsActivePrintLayout())
            lastActive = element->GetId();
    }
    if (first != 0) {
        *id = lastActive != 0 ? lastActive : first;
        return;
    }
    CElement* area = AddNew();
    area->MakeDefaultPrintLayout(this);
    *id = area->GetId();
    if (drawing)
        drawing->ResetUndoState();
}

void CDDKCurves::SetActivePrintArea(int32_t id)
{
    for (int i = 0; i < GetCount(); ++i) {
        CElement* element = GetAt(i);
        element->SetPrintLayoutFlag(element->GetId() == id ? 1 : 0);
    }
}

void CDDKCurves::NormalizePrintAreas(CDrawCanvas* canvas)
{
    CElement* firstArea = nullptr;
    bool haveActive = false;
    for (int i = 0; i < GetCount(); ++i) {
        CElement* element = GetAt(i);
        if (!IsLivePrintArea(element))
            continue;
        element->BuildPrintLayoutFrame(this, canvas);
        if (!firstArea)
            firstArea = element;
        if (element->IsActivePrintLayout()) {
            if (haveActive)
                element->SetPrintLayoutFlag(0);
            haveActive = true;
        }
    }
    if (firstArea && !haveActive)
        firstArea->SetPrintLayoutFlag(1);
}
