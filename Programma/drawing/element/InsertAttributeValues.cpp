/*
 * Collects the attributes of a block insert into rows, has the service ask for their values,
 * writes the answers back and rebuilds the insert.
 */
#include "drawing/element/InsertAttributeValues.h"

#include "core/AttributeValuesService.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/list/DDKCurves.h"

bool AskInsertAttributeValues(CElement& insert)
{
    CBlockInsertData* data = insert.GetBlockInsertData();
    if (!data || !data->attributes)
        return false;
    std::vector<CAttributeData*> attributes;
    std::vector<CAttributeValueRow> rows;
    bool anyOpen = false;
    for (CElement* e : *data->attributes) {
        CAttributeData* a = e->IsErased() ? nullptr : e->GetAttributeData();
        if (!a)
            continue;
        const bool fixed = e->IsConstantAttribute();
        anyOpen = anyOpen || !fixed;
        // Both vectors grow together, so row i belongs to attribute i when the answers are written
        // back; the service must therefore keep the number and order of the rows. Fixed attributes
        // get a row too, marked as such.
        attributes.push_back(a);
        rows.push_back({a->prompt, a->value, a->valueType, a->maxLength, fixed});
    }
    if (!anyOpen || !GetAttributeValuesService()->AskAttributeValues(data->blockName, rows))
        return false;
    for (size_t i = 0; i < attributes.size(); ++i) {
        attributes[i]->value = rows[i].value;
        attributes[i]->confirmed = 1;
    }
    insert.BuildBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
    insert.SetChanged(true);
    insert.FreeCachedGeometry();
    return true;
}
