// The undo steps of CAM drawings: bridge changes and toolpath changes.
#include "cam/records/Toolpath.h"
#include "core/MioMemFile.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"

namespace {

// Every bridge of the stream goes back to the curve whose id it carries.
void DistributeBridges(CDDKCurves* list, CMioMemFile* file)
{
    CBridgeList stored;
    if (!file || !stored.Read(file))
        return;
    for (const auto& bridge : stored)
        if (CElement* element = list->FindById(bridge->m_nOwnerId))
            element->GetAttachment(true)->bridges.AddCopy(*bridge);
}

} // namespace

void CUndoState::SaveToolpaths(const CToolpathList& toolpaths)
{
    if (CMioMemFile* file = before.CreateFile(5000))
        toolpaths.Write(file);
}

void CUndoState::SwapBridges(CDDKCurves* list, bool undo)
{
    if (undo) {
        // The bridges as they are now, oldest curve first, for redo.
        CBridgeList current;
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
            CElement* element = list->FindById(*it);
            if (!element || !element->GetAttachment()) {
                Invalidate();
                return;
            }
            current.AppendFrom(element->GetAttachment()->bridges, *it);
        }
        if (CMioMemFile* file = after.CreateFile(uint32_t(ids.size()) * 1000 + 200))
            current.Write(file);
    }
    // The touched curves lose their bridges and the paths split at them.
    for (int32_t id : ids) {
        if (CElement* element = list->FindById(id); element && element->GetAttachment()) {
            element->GetAttachment()->bridges.clear();
            element->RemoveAttachmentItems2(-1);
            element->RemoveAttachmentItems3(-1);
        }
    }
    DistributeBridges(list, (undo ? before : after).OpenForRead());
}

void CUndoState::SwapToolpaths(CDDKCurves* list, CToolpathList* toolpaths, bool undo)
{
    if (!toolpaths)
        return;
    if (undo) {
        if (CMioMemFile* file = after.CreateFile(5000))
            toolpaths->Write(file);
    }
    if (CMioMemFile* file = (undo ? before : after).OpenForRead())
        toolpaths->Read(file);
    // The geometry cached for the changed toolpath is out of date.
    if (toolpathId > -1)
        list->RemoveAttachmentItems(toolpathId);
}
