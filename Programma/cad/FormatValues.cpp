/*
 * Reads the format values shared by the selected elements and gives one attribute a new value
 * across the selection. Collecting folds each element into a running result, while applying notes
 * the new value once and each element's old value by id in the undo state. Both pass over
 * unselected elements and take fill values from regions alone.
 */
#include "cad/FormatValues.h"

#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"

namespace {

int FillColorOf(const CElement& element)
{
    // The narrowing to a signed 16-bit value matters: a stored 65535 comes back as -1, which is
    // ByBoundary.
    return int(int16_t(element.GetRegionFillColor()));
}

int ValueOf(const CElement& element, FormatAttribute attribute)
{
    switch (attribute) {
    case FormatAttribute::Layer:
        return element.GetLayer();
    case FormatAttribute::Color:
        return element.GetColor();
    case FormatAttribute::FillColor:
        return FillColorOf(element);
    case FormatAttribute::Transparency:
        return element.GetRegionTransparency();
    }
    return 0;
}

// Layers 3, 3, 5, 5 gather as 3, 3, -99, -99: once the value varies, a later ordinary value
// differs from the marker and sets it again.
void Merge(int& gathered, bool& first, int value)
{
    if (first)
        gathered = value;
    else if (gathered != value)
        gathered = kFormatVaries;
    first = false;
}

} // namespace

CFormatValues CollectSelectionFormat(const CDDKCurves& list, const CFormatValues& current)
{
    // With nothing suitable selected, the current values come back as they were; likewise the fill
    // values when no region is selected.
    CFormatValues values = current;
    bool firstAny = true, firstRegion = true, firstRegionTransparency = true;
    for (const CElement* element : list) {
        if (!element->IsSelected() || element->GetKind() == ELEM_PRINT_AREA)
            continue;
        // Merge clears the flag it is given. Layer works on a copy, so that colour still sees the
        // first element as the first.
        bool layerFirst = firstAny;
        Merge(values.layer, layerFirst, element->GetLayer());
        Merge(values.color, firstAny, element->GetColor());
        if (element->GetKind() == ELEM_REGION) {
            Merge(values.fillColor, firstRegion, FillColorOf(*element));
            Merge(values.transparency, firstRegionTransparency, element->GetRegionTransparency());
        }
    }
    return values;
}

CFormatChange ApplyFormatValue(CCadDrawing& drawing, FormatAttribute attribute, int value)
{
    CFormatChange result;
    CDDKCurves* list = drawing.GetCurves();
    if (!list)
        return result;
    drawing.SetUndoAction(UNDO_ATTRIBUTES);
    // An undo state that is already open is used again, so the change joins it.
    if (!drawing.GetUndoState())
        drawing.ResetUndoState();
    CUndoState* undo = drawing.GetUndoState();
    const bool regionsOnly =
        attribute == FormatAttribute::FillColor || attribute == FormatAttribute::Transparency;
    // The new value is stored once for the whole step; the old values differ by element and are
    // added in the loop.
    switch (attribute) {
    case FormatAttribute::Layer:
        undo->newAttributes.layer = int16_t(value);
        break;
    case FormatAttribute::Color:
        undo->newAttributes.color = int16_t(value);
        break;
    case FormatAttribute::FillColor:
        undo->newAttributes.fillColor = int16_t(value);
        break;
    case FormatAttribute::Transparency:
        undo->newAttributes.fillTransparency = int16_t(value);
        break;
    }
    drawing.Lock();
    for (CElement* element : *list) {
        if (!element->IsSelected() || (regionsOnly && element->GetKind() != ELEM_REGION))
            continue;
        const int before = ValueOf(*element, attribute);
        // An element that already has the value counts as neither changed nor skipped, and stays
        // selected even on a locked layer.
        if (before == value)
            continue;
        // For a layer change this is the layer the element is leaving, as SetLayer has not run
        // yet.
        const CLayer* layer = drawing.GetLayer(element->GetLayer());
        if (!layer || layer->Lock) {
            element->SetSelected(false, 1);
            ++result.skipped;
            continue;
        }
        const int32_t id = element->GetId();
        // Each case records the old value under the element's id before setting the new one. Only
        // elements that really change get an entry.
        switch (attribute) {
        case FormatAttribute::Layer:
            undo->attribChanges.AddLayerChange(id, int16_t(before));
            element->SetLayer(int16_t(value));
            break;
        case FormatAttribute::Color:
            undo->attribChanges.AddColorChange(id, int16_t(before));
            element->SetColor(int16_t(value));
            break;
        case FormatAttribute::FillColor:
            undo->attribChanges.AddFillColorChange(id, int16_t(before));
            element->SetRegionFillColor(uint16_t(value));
            break;
        case FormatAttribute::Transparency:
            undo->attribChanges.AddFillTransparencyChange(id, int16_t(before));
            element->SetRegionTransparency(uint8_t(value));
            break;
        }
        ++result.changed;
    }
    drawing.Unlock();
    return result;
}
