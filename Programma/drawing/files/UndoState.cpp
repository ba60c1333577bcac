// What an undo state records at commit and how it takes its step back and
// forth again.
#include "drawing/files/UndoState.h"

#include "core/CrashReport.h"
#include "core/MioMemFile.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"
#include "drawing/element/Element.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/NamedItemArray.h"

#include <atomic>

namespace {

// Counting from 1 keeps the serials apart from the -1 that GetUndoSerial returns when there is no
// step.
std::atomic<int32_t> g_nextSerial{1};

// Works out the size handed to CreateFile in 64 bits, so that a large count cannot wrap. Ten
// elements at 200 bytes with a margin of 2000 give 4000; a negative total falls back to the
// margin, and the upper bound is 256 MB.
uint32_t GrowStep(int64_t count, int64_t perItem, int64_t margin)
{
    int64_t bytes = count * perItem + margin;
    return uint32_t(bytes < 0 ? margin : (bytes > 0x10000000 ? 0x10000000 : bytes));
}

} // namespace

// Only the changed slot is filled; the others keep -10 and are skipped by ApplyAttributes. Records
// go to the front, so undo ends with the oldest value: for a layer changed from 1 to 2 to 3 the
// list holds 2, 1, and the element finishes on 1.
void CAttribChangeList::AddLayerChange(int32_t id, int16_t value)
{
    CAttribChange c;
    c.id = id;
    c.layer = value;
    push_front(c);
}

void CAttribChangeList::AddColorChange(int32_t id, int16_t value)
{
    CAttribChange c;
    c.id = id;
    c.color = value;
    push_front(c);
}

void CAttribChangeList::AddFillColorChange(int32_t id, int16_t value)
{
    CAttribChange c;
    c.id = id;
    c.fillColor = value;
    push_front(c);
}

void CAttribChangeList::AddFillTransparencyChange(int32_t id, int16_t value)
{
    CAttribChange c;
    c.id = id;
    c.fillTransparency = value;
    push_front(c);
}

CUndoState::CUndoState() : serial(g_nextSerial++)
{
    // The five blobs share this state's one mutex with their packing workers.
    for (CMemBlob* blob : {&newElements, &before, &after, &snapshot, &blocksSnapshot})
        blob->SetLock(&m_lock);
}

CUndoState::~CUndoState()
{
    // Each blob waits for its own packing worker, which needs m_lock: clear
    // them without holding it.
    for (CMemBlob* blob : {&newElements, &before, &after, &snapshot, &blocksSnapshot})
        blob->Clear();
}

void CUndoState::SetCaptionId(int stringId)
{
    caption = LoadString(stringId);
}

CMioMemFile* CUndoState::SaveEntity(CElement* element, int expectedCount)
{
    // The file is created on the first call only; later elements of the same step are appended to
    // it.
    CMioMemFile* file = before.GetFile();
    if (!file)
        file = before.CreateFile(GrowStep(expectedCount, 200, 2000));
    if (!file || !element)
        return file;
    // Appending needs the position at the end, wherever earlier use left it.
    file->SeekToEnd();
    element->Write(file);
    // Ids go to the front while records go to the end, so walking ids backwards gives the order of
    // the records. ReadRecordsInto depends on this.
    AddEntityId(element->GetId());
    // The element is about to change: its toolpath geometry is computed again.
    element->RemoveAttachmentItems1(-1);
    element->RemoveAttachmentItems2(-1);
    element->RemoveAttachmentItems3(-1);
    return file;
}

void CUndoState::SaveSnapshot(CDDKCurves* list)
{
    // The first snapshot of a state stays; a later call does not replace it.
    if (hasSnapshot || !list)
        return;
    CMioMemFile* file = snapshot.CreateFile(GrowStep(list->GetCount() + 1, 200, 0));
    if (!file)
        return;
    list->Write(file, false, false);
    hasSnapshot = 1;
}

void CUndoState::SaveBlocksSnapshot(CDDKCurves* list)
{
    if (hasBlocksSnapshot || !list || !list->GetNamedItems())
        return;
    CMioMemFile* file = blocksSnapshot.CreateFile(GrowStep(list->GetNamedItems()->GetCount(), 2000, 200));
    if (!file)
        return;
    list->GetNamedItems()->Write(file, true);
    hasBlocksSnapshot = 1;
}

void CUndoState::CaptureNewElements(CDDKCurves* list)
{
    int32_t last = list->GetLastId();
    // No id above the baseline means that the step added nothing, and hasNewElements is left as it
    // was.
    if (last <= baselineId || last <= 0)
        return;
    // The id difference is an upper estimate of the new elements: baseline 40 and last id 43 give
    // 3 * 200 + 200 = 800 bytes.
    CMioMemFile* file = newElements.CreateFile(GrowStep(int64_t(last) - baselineId, 200, 200));
    if (!file)
        return;
    list->WriteFrom(file, baselineId);
    hasNewElements = 1;
}

void CUndoState::Finish(CDDKCurves* list)
{
    caption.clear();
    // The first state has no step of its own to record, and without a list there is nothing to
    // record from.
    if (firstState || !list)
        return;
    switch (action) {
    case UNDO_ERASE:
    case UNDO_COMBINED:
        CaptureNewElements(list);
        break;
    case UNDO_SNAPSHOT:
        SaveSnapshot(list);
        break;
    case UNDO_BLOCKS_SNAPSHOT:
        SaveBlocksSnapshot(list);
        break;
    case UNDO_BRIDGES:
        // SwapBridges reads the old bridges from the before blob on undo, so the collected copies
        // have to be serialised here.
        if (CMioMemFile* file = before.CreateFile(GrowStep(int64_t(ids.size()), 1000, 0)))
            bridges.Write(file);
        break;
    case UNDO_TOOLPATHS:
        // The CAM drawing saved the toolpaths when it set the code.
        break;
    case UNDO_FORMERS:
        // The former list lives with its document.
        break;
    case UNDO_LAYERS:
        // The caller saved the table when it set the code.
        break;
    default:
        // The remaining codes up to 20 already carry what they need, as parameters or as records
        // saved while the step ran.
        if (action >= 1 && action <= 20)
            break;
        // A generic or unknown code stores the added elements if there are any, which is less than
        // the whole list; otherwise the step may have changed anything, so a full snapshot is
        // taken.
        CaptureNewElements(list);
        if (!hasNewElements)
            SaveSnapshot(list);
        break;
    }
}

void CUndoState::Invalidate()
{
    // Undo and Redo return at once while valid is 0, so a step that cannot be taken back fully is
    // not attempted again.
    valid = 0;
    ids.clear();
}

bool CUndoState::SaveAfter(CDDKCurves* list)
{
    CMioMemFile* file = after.CreateFile(GrowStep(int64_t(ids.size()), 200, 200));
    if (!file)
        return false;
    // Backwards through ids, the same order as SaveEntity, so that ReadRecordsInto can read the
    // before and after blobs alike.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        CElement* e = list->FindById(*it);
        // A skipped record would shift all later ones against their ids, so one missing element
        // gives up the whole state.
        if (!e) {
            Invalidate();
            return false;
        }
        e->Write(file);
    }
    return true;
}

void CUndoState::ReadRecordsInto(CDDKCurves* list, CMemBlob& blob)
{
    CMioMemFile* file = blob.OpenForRead();
    if (!file)
        return;
    // Records were written oldest first, so an element saved twice ends as
    // its last copy.
    try {
        for (auto it = ids.rbegin(); it != ids.rend() && file->GetRemaining() > 0; ++it) {
            CElement* e = list->FindById(*it);
            // Only the element itself can read its record. Without it the start of the next record
            // is unknown, so the loop has to stop here.
            if (!e)
                break;
            if (!e->Read(file, list, 0))
                break;
            e->Invalidate();
            e->SetChanged(true);
        }
    } catch (const CFileException&) {
        // A damaged in-memory copy restores what it can.
    }
}

void CUndoState::ApplyAttributes(CDDKCurves* list, bool undo)
{
    for (const CAttribChange& record : attribChanges) {
        CElement* e = list->FindById(record.id);
        if (!e)
            continue;
        // Undo restores the values kept for each element; redo applies the one set of new values
        // to every recorded element.
        const CAttribChange& v = undo ? record : newAttributes;
        if (v.layer != -10)
            e->SetLayer(v.layer);
        if (v.lineType != -10) {
            e->SetLineType(v.lineType);
            e->Invalidate();
        }
        if (v.lineWeight != -10)
            e->SetLineWeight(v.lineWeight);
        if (v.color != -10)
            e->SetColor(v.color);
        // Fill colour and transparency belong to the region kind.
        if (e->GetKind() == ELEM_REGION) {
            if (v.fillColor != -10)
                e->SetRegionFillColor(uint16_t(v.fillColor));
            if (v.fillTransparency != -10)
                e->SetRegionTransparency(uint8_t(v.fillTransparency));
        }
    }
}

void CUndoState::UndoBlockAdded(CDDKCurves* list)
{
    CNamedItemArray* blocks = list->GetNamedItems();
    if (!blocks)
        return;
    if (CBlockDefinition* d = blocks->Find(blockName); d && d->content) {
        // The definition is stored as it is now, just before its removal, because RedoBlockAdded
        // rebuilds the block from this blob.
        if (CMioMemFile* file = newElements.CreateFile(GrowStep(d->content->GetCount(), 200, 200)))
            d->Write(file);
    }
    blocks->RemoveByName(blockName);
}

void CUndoState::RedoBlockAdded(CDDKCurves* list)
{
    CNamedItemArray* blocks = list->GetNamedItems();
    CMioMemFile* file = newElements.OpenForRead();
    if (!blocks || !file || file->GetLength() == 0)
        return;
    try {
        // The first read goes into a temporary definition, only to learn the name; the table is
        // not touched if the record is unreadable or the name is taken.
        CBlockDefinition probe(list);
        if (!probe.Read(file))
            return;
        if (blocks->Find(probe.name))
            return;
        CBlockDefinition* d = blocks->AddSorted(list, probe.name);
        // The probe has consumed the record, so the real definition has to read it again from the
        // start.
        file->SeekToBegin();
        if (d)
            d->Read(file);
    } catch (const CFileException&) {
    }
}

void CUndoState::SwapBlock(CDDKCurves* list, bool undo)
{
    CNamedItemArray* blocks = list->GetNamedItems();
    CBlockDefinition* d = blocks ? blocks->Find(blockName) : nullptr;
    if (!d || !d->content)
        return;
    CMemBlob* source = &after;
    if (undo) {
        CMioMemFile* file = after.CreateFile(GrowStep(d->content->GetCount(), 200, 2000));
        // Without a place for the current content redo could not bring it back, so the block is
        // left unchanged.
        if (!file)
            return;
        d->Write(file);
        // Undo reads the old content from before; redo keeps source on after, which the preceding
        // undo filled.
        source = &before;
    }
    if (CMioMemFile* file = source->OpenForRead()) {
        try {
            d->Read(file);
        } catch (const CFileException&) {
        }
    }
    list->RefreshAll();
}

void CUndoState::UndoTail(CDDKCurves* list, int restore)
{
    if (hasNewElements) {
        // Captured again before the removal, so that redo brings the elements back as they are at
        // this moment, not as they were at commit.
        CaptureNewElements(list);
        if (!restore) {
            // Everything after the baseline was made by this step, even when
            // the step itself removed its first new element.
            bool found = false;
            int index = list->FindIndexById(baselineId + 1, &found);
            if (index < list->GetCount()) {
                // Removing from the end down to index relies on the list being ordered by
                // ascending id.
                while (list->GetCount() > index)
                    list->RemoveLast();
            }
            return;
        }
    }
    // CUndoManager::Undo passes 1 only for the state beneath the undone step. That state's
    // snapshot holds the drawing as it was before the step, and reading it takes the step back.
    if (!restore)
        return;
    if (hasSnapshot) {
        CWaitCursor wait;
        if (CMioMemFile* file = snapshot.OpenForRead())
            list->Read(file, false, true, false, 0);
    }
    if (hasBlocksSnapshot && list->GetNamedItems()) {
        CWaitCursor wait;
        if (CMioMemFile* file = blocksSnapshot.OpenForRead()) {
            try {
                list->GetNamedItems()->Read(file, list);
            } catch (const CFileException&) {
            }
        }
        list->RefreshAll();
    }
}

void CUndoState::RedoTail(CDDKCurves* list)
{
    if (hasNewElements) {
        CWaitCursor wait;
        if (CMioMemFile* file = newElements.OpenForRead())
            list->Read(file, false, false, false, 0);
    }
    // Finish takes the snapshot after the step was made, so redo reads the state's own snapshot,
    // where undo reads the one beneath.
    if (hasSnapshot) {
        CWaitCursor wait;
        if (CMioMemFile* file = snapshot.OpenForRead())
            list->Read(file, false, true, false, 0);
    }
    if (hasBlocksSnapshot && list->GetNamedItems()) {
        CWaitCursor wait;
        if (CMioMemFile* file = blocksSnapshot.OpenForRead()) {
            try {
                list->GetNamedItems()->Read(file, list);
            } catch (const CFileException&) {
            }
        }
        list->RefreshAll();
    }
}

// Steps that recorded their elements whole (a modify, and the transforms,
// whose inverse cannot give back every kind exactly) swap the records.
static bool RecordsWhole(const CUndoState& s)
{
    switch (s.action) {
    case UNDO_MODIFY:
    case UNDO_COMBINED:
        return true;
    case UNDO_MOVE:
    case UNDO_ROTATE:
    case UNDO_SCALE:
    case UNDO_MIRROR:
    case UNDO_STRETCH:
    case UNDO_GRIP:
    case UNDO_POINT_STYLE:
        // A transform counts as recorded whole only if elements were saved for it; otherwise its
        // parameters are applied through ApplyOperation.
        return !s.ids.empty() && s.before.HasData();
    default:
        return false;
    }
}

void CUndoState::Undo(CDDKCurves* list, int restore, CToolpathList* toolpaths)
{
    if (!valid || !list)
        return;
    switch (action) {
    case UNDO_BRIDGES:
        SwapBridges(list, true);
        break;
    case UNDO_TOOLPATHS:
        SwapToolpaths(list, toolpaths, true);
        break;
    case UNDO_ERASE:
        list->UndoErase(group, &reErasedIds);
        break;
    case UNDO_COMBINED:
        // Has to run before the record swap: SaveAfter looks up each id and invalidates the state
        // if an element is missing.
        list->UndoErase(group, &reErasedIds);
        [[fallthrough]];
    default:
        if (RecordsWhole(*this)) {
            // The current records must be saved before the old ones overwrite them, since redo has
            // no other source. If that fails, nothing is read back and the tail is skipped.
            if (!SaveAfter(list))
                return;
            ReadRecordsInto(list, before);
        } else {
            ApplyOperation(list, true);
        }
        break;
    case UNDO_ATTRIBUTES:
        ApplyAttributes(list, true);
        break;
    case UNDO_BLOCK_ERASE:
        if (list->GetNamedItems())
            list->GetNamedItems()->UndoErase(group, reErasedBlocks);
        // Block and layer steps are complete here and return, so the element tail does not run for
        // them.
        return;
    case UNDO_BLOCK_ADDED:
        UndoBlockAdded(list);
        return;
    case UNDO_BLOCK_MODIFIED:
        SwapBlock(list, true);
        return;
    case UNDO_LAYERS:
        SwapLayers(list, true);
        return;
    }
    UndoTail(list, restore);
}

void CUndoState::Redo(CDDKCurves* list, CToolpathList* toolpaths)
{
    if (!valid || !list)
        return;
    switch (action) {
    case UNDO_BRIDGES:
        SwapBridges(list, false);
        break;
    case UNDO_TOOLPATHS:
        SwapToolpaths(list, toolpaths, false);
        break;
    case UNDO_ERASE:
        // The negated group number asks for the opposite direction of the call in Undo.
        list->UndoErase(-group, &reErasedIds);
        break;
    case UNDO_COMBINED:
        list->UndoErase(-group, &reErasedIds);
        [[fallthrough]];
    default:
        // The after blob is filled by SaveAfter during Undo, so redo has records to read only once
        // the step has been undone.
        if (RecordsWhole(*this))
            ReadRecordsInto(list, after);
        else
            ApplyOperation(list, false);
        break;
    case UNDO_ATTRIBUTES:
        ApplyAttributes(list, false);
        break;
    case UNDO_BLOCK_ERASE:
        // Negation promotes the 16-bit group to int, hence the cast back.
        if (list->GetNamedItems())
            list->GetNamedItems()->UndoErase(int16_t(-group), reErasedBlocks);
        return;
    case UNDO_BLOCK_ADDED:
        RedoBlockAdded(list);
        return;
    case UNDO_BLOCK_MODIFIED:
        SwapBlock(list, false);
        return;
    case UNDO_LAYERS:
        SwapLayers(list, false);
        return;
    }
    RedoTail(list);
}

void CUndoState::Compress()
{
    // Through the log's own function, which keeps its line cap.
    CrashLogAddLine("COMPRIMI_UNDO");
    // Empty blobs get no worker. Packing may still be running when this returns; the destructor
    // waits for it through Clear.
    for (CMemBlob* blob : {&newElements, &before, &after, &snapshot, &blocksSnapshot})
        if (blob->HasData())
            blob->StartCompression();
}
