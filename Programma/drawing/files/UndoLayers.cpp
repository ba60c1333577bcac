// The undo step of a layer table change (the layers manager).
#include "core/File.h"
#include "core/MioMemFile.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"

void CUndoState::SaveLayers(const CDDKCurves* list)
{
    if (!list || !list->GetLayerTable())
        return;
    if (CMioMemFile* file = before.CreateFile(2000))
        list->GetLayerTable()->Write(file);
}

void CUndoState::SwapLayers(CDDKCurves* list, bool undo)
{
    CLayerTable* layers = list->GetLayerTable();
    if (!layers)
        return;
    if (undo) {
        CMioMemFile* file = after.CreateFile(2000);
        if (!file)
            return;
        layers->Write(file);
    }
    CMioMemFile* file = (undo ? before : after).OpenForRead();
    if (!file)
        return;
    try {
        layers->Read(file);
    } catch (const CFileException&) {
        // A damaged in-memory copy leaves a live current layer at least.
        layers->EnsureLiveCurrent();
    }
    layers->RebuildIndex();
    list->RefreshAll();
}
