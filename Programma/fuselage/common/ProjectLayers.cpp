#include "fuselage/common/ProjectLayers.h"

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
