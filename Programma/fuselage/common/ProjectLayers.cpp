/*
 * Keeps the project's named layers in a drawing list and redraws one of them in place. A redraw
 * notes the ids on the layer, empties it, then hands those ids out again as copies are added; a
 * list without the layer makes both steps do nothing.
 */
#include "fuselage/common/ProjectLayers.h"

#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"

void EnsureProjectLayers(CDDKCurves& list)
{
    CLayerTable* layers = list.GetLayerTable();
    if (!layers)
        return;
    for (const char* name : kProjectLayers)
        if (layers->Find(name) < 0)
            layers->Add(CLayer(name), false);
}

int FindProjectLayer(CDDKCurves& list, const char* name)
{
    return list.GetLayerTable() ? list.GetLayerTable()->Find(name) : -1;
}

CLayerRedraw::CLayerRedraw(CDDKCurves& list, const char* name)
    : m_list(list), m_layer(FindProjectLayer(list, name))
{
    if (m_layer < 0)
        return;
    // The ids must be gathered before the deletion below removes their elements.
    for (CElement* element : list)
        if (element->GetLayer() == m_layer)
            m_ids.push_back(element->GetId());
    list.DeleteLayerElements(name);
}

CElement* CLayerRedraw::AddCopy(const CElement& element)
{
    if (m_layer < 0)
        return nullptr;
    CElement* copy = m_list.GetAt(m_list.AddCopy(element, m_layer));
    // With three ids noted, a fourth copy keeps the id it got when added.
    if (m_next < m_ids.size())
        copy->SetId(m_ids[m_next++]);
    return copy;
}
