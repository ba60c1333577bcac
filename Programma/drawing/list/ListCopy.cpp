// Copying elements between entity lists: layers, line types, hatch styles
// and blocks carried over by name into the target's tables.
#include "drawing/list/DDKCurves.h"

#include "core/MessageService.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/LineTypeTable.h"

#include <algorithm>
#include <cstdio>

namespace {

// Nested blocks deeper than this are not imported.
constexpr int kMaxBlockDepth = 50;

// The format string must take two integers, the refused count first. Text beyond 511 characters is
// cut off.
void ShowRefused(int refused, int total)
{
    const std::string format = LoadString(63598);
    char text[512];
    std::snprintf(text, sizeof text, format.c_str(), refused, total);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

} // namespace

// Gives the index in this list's table for a line type of another list, adding it when the name is
// new. A type of the same name already here is used as it is, even if its definition differs.
// Without a type or a table the result is -1.
int CDDKCurves::MapLineType(const CLineType* lineType)
{
    if (!lineType || !lineTypes)
        return -1;
    const int index = lineTypes->Find(lineType->name);
    return index >= 0 ? index : lineTypes->Add(*lineType);
}

int CDDKCurves::MapHatchStyle(const CHatchStyle* style)
{
    if (!style || !hatchStyles)
        return -1;
    const int index = hatchStyles->Find(style->name);
    return index >= 0 ? index : hatchStyles->Add(*style);
}

// Finds the layer by name or adds a copy, and falls back to index 0 when there is no layer, no
// table or the copy is refused. A layer that exists here keeps its own settings.
int CDDKCurves::MapLayer(const CLayer* layer, const CLineTypeTable* sourceLineTypes)
{
    if (!layer || !layers)
        return 0;
    const int index = layers->Find(layer->name);
    if (index >= 0)
        return index;
    const int added = layers->Add(*layer, false);
    if (added < 0)
        return 0;
    // The copied line type index still counts in the source's table, so it is translated into this
    // list's table. Negative values do not index a table and stay.
    if (layer->lineType >= 0 && sourceLineTypes) {
        CLayer* made = layers->GetAt(added);
        made->lineType = int16_t(MapLineType(sourceLineTypes->GetAt(layer->lineType)));
    }
    return added;
}

// Copies elements to this list and returns how many. With a canvas they take its current line type
// and hatch style and this list's current layer; without one their own layer, line type and hatch
// are carried over by name. The source elements are not changed.
int CDDKCurves::Append(CDDKCurves* source, bool selectedOnly, CDrawCanvas* canvas, int /*layerCode*/,
                       bool skipClosedLayers)
{
    if (!source || source == this)
        return 0;
    int appended = 0, refused = 0;
    CLayerTable* sourceLayers = source->GetLayerTable();
    CLineTypeTable* sourceTypes = source->GetLineTypeTable();
    CHatchStyleLibrary* sourceHatches = source->GetHatchStyles();
    // A missing table counts as 0 entries, so the range tests below fail and the null pointer is
    // never used.
    const int sourceLayerCount = sourceLayers ? sourceLayers->GetCount() : 0;
    const int sourceTypeCount = sourceTypes ? sourceTypes->GetCount() : 0;
    const int sourceHatchCount = sourceHatches ? sourceHatches->GetCount() : 0;
    // Indexes are copied first, so walk a snapshot of the source.
    const std::vector<CElement*> elements(source->begin(), source->end());
    for (CElement* element : elements) {
        if (selectedOnly && !element->IsSelected())
            continue;
        if (skipClosedLayers) {
            // The layer asked is the one that governs the copy: this list's current layer when a
            // canvas is given, as the copies land there, else the element's own layer in the
            // source.
            CLayer* layer =
                canvas ? (layers ? layers->GetCurrent() : nullptr)
                       : (sourceLayers && element->GetLayer() >= 0 && element->GetLayer() < sourceLayerCount
                              ? sourceLayers->GetAt(element->GetLayer())
                              : nullptr);
            if (layer && !layer->Add) {
                ++refused;
                continue;
            }
        }
        CElement* copy = AddNew();
        // Copy takes over the whole element, so the id and layer AddNew gave are saved and put
        // back. Keeping the source's id could give two elements of this list the same one.
        const int16_t newLayer = copy->GetLayer();
        const int32_t id = copy->GetId();
        copy->Copy(*element);
        copy->SetId(id);
        copy->SetLayer(newLayer);
        CElementPayload* payload = copy->GetPayload();
        if (copy->GetKind() == ELEM_BLOCK_INSERT && payload) {
            // The definition is imported before BindToList, so that the insert is bound once the
            // block table has been filled.
            CNamedItemArray* sourceBlocks = source->GetNamedItems();
            if (CBlockDefinition* definition =
                    sourceBlocks ? sourceBlocks->Find(payload->GetBlockName()) : nullptr)
                ImportBlock(*definition, 0);
            payload->BindToList(*copy, this);
        }
        if (canvas) {
            copy->SetLineType(int16_t(MapLineType(canvas->currentLineType)));
            if (payload && canvas->currentHatchStyle)
                payload->SetHatchIndex(MapHatchStyle(canvas->currentHatchStyle));
            copy->SetLayer(int16_t(layers ? layers->GetCurrentIndex() : 0));
        } else {
            const int lineType = element->GetLineType();
            if (lineType >= 0 && lineType < sourceTypeCount)
                copy->SetLineType(int16_t(MapLineType(sourceTypes->GetAt(lineType))));
            const int hatch = payload ? payload->GetHatchIndex() : -1;
            if (hatch >= 0 && hatch < sourceHatchCount)
                payload->SetHatchIndex(MapHatchStyle(sourceHatches->GetAt(hatch)));
            // An index past the end is lowered to the last source layer: with 10 layers, 12
            // becomes 9. A negative index, or a source without layers, leads to layer 0.
            const int layer = std::min<int>(element->GetLayer(), sourceLayerCount - 1);
            if (layer >= 0 && layer < sourceLayerCount)
                copy->SetLayer(int16_t(MapLayer(sourceLayers->GetAt(layer), sourceTypes)));
            else
                copy->SetLayer(0);
        }
        ++appended;
    }
    if (refused > 0)
        ShowRefused(refused, refused + appended);
    return appended;
}

// Replaces the elements by mapped copies of the whole source, erased ones not filtered out here,
// and then takes over its scale and unit settings. CopyContentFrom instead skips erased elements
// and copies the layer table itself.
void CDDKCurves::Copy(CDDKCurves* source)
{
    if (!source || source == this)
        return;
    RemoveAll();
    Append(source, false, nullptr, -999, false);
    referenceScale = source->referenceScale;
    unitName = source->unitName;
    unitAbbreviation = source->unitAbbreviation;
    unitFactor = source->unitFactor;
    scale = source->scale;
}

void CDDKCurves::CopyContentFrom(CDDKCurves* source)
{
    if (!source || source == this)
        return;
    RemoveAll();
    // The tables come before the elements. Layers are copied slot for slot, emptied ones included,
    // so the layer indexes in the elements hold without mapping by name.
    if (lineTypes && source->lineTypes)
        lineTypes->CopyFrom(*source->lineTypes);
    if (layers && source->layers)
        layers->CopyFrom(*source->layers);
    for (CElement* element : *source) {
        if (element->IsErased())
            continue;
        // The derived display curve is rebuilt on demand, not copied.
        GkCurve* derived = element->TakeDerivedCurve();
        AddCopy(*element, -998);
        // Must follow each TakeDerivedCurve, or the source element would lose its curve.
        element->PutDerivedCurve(derived);
    }
    ResetLastId();
}

// Brings back the listed elements under their old ids; ids the source no longer has are passed
// over. Repeats are dropped only when adjacent, so equal ids must stand together: 5, 5, 9 restores
// two elements.
void CDDKCurves::RestoreFromList(CDDKCurves* source, const std::vector<int32_t>& records)
{
    if (!source)
        return;
    for (size_t i = 0; i < records.size(); ++i) {
        if (i > 0 && records[i] == records[i - 1])
            continue;
        CElement* element = source->FindById(records[i]);
        if (!element)
            continue;
        const int index = AddCopy(*element, -998);
        GetAt(index)->SetId(records[i]);
    }
    ResetLastId();
}

// Adds a block definition to this list and then, by recursion, those its inserts refer to. The
// copied content still carries indexes of the source's tables, so layers, line types and hatches
// are mapped one element at a time.
bool CDDKCurves::ImportBlock(const CBlockDefinition& definition, int depth)
{
    if (!blocks)
        return false;
    CBlockDefinition* made = blocks->AddSorted(this, definition.name);
    if (!made)
        return true; // the target's own definition stays as it is
    made->CopyFrom(definition);
    // A block factor of 1000 in a list with factor 10 gives 100; a list factor of 0 would divide
    // by zero and gives 1.
    made->unitRatio = unitFactor != 0 ? made->unitFactor / unitFactor : 1.0;
    // The outermost call comes in with 0 and counts as 1. The call that comes in with 50 reaches
    // 51, and the first insert in that block ends it with false.
    ++depth;
    CDDKCurves* from = definition.content;
    bool result = true;
    // The copies are in the order of the given content: map from there.
    for (int i = 0, k = 0; from && i < from->GetCount() && k < made->content->GetCount(); ++i, ++k) {
        CElement* source = from->GetAt(i);
        CElement* copy = made->content->GetAt(k);
        copy->SetLayer(int16_t(MapLayer(from->GetLayerByCode(source->GetLayer()), from->GetLineTypeTable())));
        if (source->GetLineType() >= 0 && from->GetLineTypeTable())
            copy->SetLineType(int16_t(MapLineType(from->GetLineTypeTable()->GetAt(source->GetLineType()))));
        CElementPayload* payload = copy->GetPayload();
        const int hatch = payload ? payload->GetHatchIndex() : -1;
        if (hatch >= 0 && from->GetHatchStyles())
            payload->SetHatchIndex(MapHatchStyle(from->GetHatchStyles()->GetAt(hatch)));
        if (copy->GetKind() != ELEM_BLOCK_INSERT)
            continue;
        if (depth > kMaxBlockDepth)
            return false;
        CNamedItemArray* fromBlocks = from->GetNamedItems();
        const CBlockDefinition* nested =
            fromBlocks && payload ? fromBlocks->Find(payload->GetBlockName()) : nullptr;
        if (!nested) {
            // An insert without a definition is dropped. Stepping k back offsets the loop's ++k:
            // after removing copy 2, k is 2 again while i goes on to 3, so both still name the
            // same element.
            made->content->RemoveAt(k--);
            continue;
        }
        result = ImportBlock(*nested, depth);
        // Bound to this list, whose block table received the nested definition, not to the content
        // list of the new block.
        payload->BindToList(*copy, this);
    }
    return result;
}
