#pragma once

#include "cam/records/Bridge.h"
#include "core/PointList.h"
#include "drawing/files/MemBlob.h"
#include "drawing/list/DDKCurves.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CElement;
class CMioMemFile;
class CToolpathList;

// Undo action codes.
enum : int32_t {
    UNDO_GENERIC = 0,
    UNDO_MOVE = 1,
    UNDO_GRIP = 2,
    UNDO_ERASE = 3,
    UNDO_MODIFY = 4,
    UNDO_SNAPSHOT = 5,
    UNDO_ATTRIBUTES = 6,
    UNDO_POINT_STYLE = 7,
    UNDO_ROTATE = 8,
    UNDO_SCALE = 9,
    UNDO_STRETCH = 10,
    UNDO_MIRROR = 11,
    UNDO_MOVE_ALL = 12,
    UNDO_BLOCK_ERASE = 13,
    UNDO_BLOCK_ADDED = 14,
    UNDO_BLOCK_MODIFIED = 15,
    UNDO_COMBINED = 16,
    UNDO_BLOCKS_SNAPSHOT = 17,
    UNDO_BRIDGES = 18,
    UNDO_TOOLPATHS = 19,
    UNDO_FORMERS = 20,
    UNDO_LAYERS = 21,
};

// The attribute values of one element before an attribute change; -10 in a
// slot means the slot did not change.
struct CAttribChange {
    int32_t id = -1;
    int16_t layer = -10;
    int16_t lineType = -10;
    int16_t lineWeight = -10;
    int16_t color = -10;
    int16_t fillColor = -10;
    int16_t fillTransparency = -10;
    int16_t fillHatch = -10;
};

// Newest first.
class CAttribChangeList : public std::list<CAttribChange>
{
public:
    void AddLayerChange(int32_t id, int16_t value);
    void AddColorChange(int32_t id, int16_t value);
    void AddFillColorChange(int32_t id, int16_t value);
    void AddFillTransparencyChange(int32_t id, int16_t value);
    void RemoveAll() { clear(); }
};

// The settings of a point element before (or, id -1, after) a point style
// change.
struct CPointStyleChange {
    int32_t id = -1;
    int32_t symbolMode = -10;
    int32_t sizeInUnits = -10;
    double size = 1.0;
    std::string symbolName;
};

class CPointStyleChangeList : public std::list<CPointStyleChange>
{
public:
    void RemoveAll() { clear(); }
};

// One undoable step: an operation with its parameters, serialised copies of
// the elements it touched, or a snapshot of the list or its block table.
class CUndoState
{
public:
    CUndoState();
    // Waits for the packing workers, then frees the blobs.
    virtual ~CUndoState();
    CUndoState(const CUndoState&) = delete;
    CUndoState& operator=(const CUndoState&) = delete;

    void AddEntityId(int32_t id) { ids.push_front(id); }
    // Appends the element's record to the before blob and notes its id. A
    // null element only makes sure the blob's file exists.
    CMioMemFile* SaveEntity(CElement* element, int expectedCount);
    void SaveSnapshot(CDDKCurves* list);
    void SaveBlocksSnapshot(CDDKCurves* list);
    // The toolpath list before a toolpath change (code 19).
    void SaveToolpaths(const CToolpathList& toolpaths);
    // The layer table before a layer change (code 21).
    void SaveLayers(const CDDKCurves* list);
    void SetCaption(const std::string& text) { caption = text; }
    void SetCaptionId(int stringId);
    const std::string& GetCaption() const { return caption; }
    bool HasSnapshot() const { return hasSnapshot != 0; }
    bool HasBlocksSnapshot() const { return hasBlocksSnapshot != 0; }

    void Finish(CDDKCurves* list);
    void Undo(CDDKCurves* list, int restore, CToolpathList* toolpaths = nullptr);
    void Redo(CDDKCurves* list, CToolpathList* toolpaths = nullptr);
    // Packs the blobs on worker threads.
    void Compress();

    int32_t serial;
    int32_t baselineId = 0;
    uint8_t firstState = 0;
    int32_t action = 0;
    std::list<int32_t> ids; // newest first
    CIdList reErasedIds;
    int32_t toolpathId = -1;
    std::list<std::string> reErasedBlocks;
    std::string blockName;
    std::vector<uint32_t> gripIds;
    std::vector<uint32_t> secondaryGripIds;
    std::vector<uint32_t> gripIndexes;
    std::vector<uint32_t> secondaryGripIndexes;
    double value1 = 0.0;
    double value2 = 0.0;
    CPointListPoint point1{0.0, 0.0, 1};
    CPointListPoint point2{0.0, 0.0, 1};
    int16_t group = 0;
    CAttribChangeList attribChanges;
    CAttribChange newAttributes;
    CPointStyleChangeList pointStyleChanges;
    CPointStyleChange newPointStyle;
    // Bridge changes (code 18): copies of the touched curves' bridges, each
    // carrying its curve's id as owner id (CBridgeList::AppendFrom).
    CBridgeList bridges;
    CMemBlob newElements;
    CMemBlob before;
    CMemBlob after;
    CMemBlob snapshot;
    CMemBlob blocksSnapshot;
    std::string caption;
    int32_t valid = 1;
    uint8_t hasSnapshot = 0;
    uint8_t hasBlocksSnapshot = 0;
    uint8_t hasNewElements = 0;

private:
    void CaptureNewElements(CDDKCurves* list);
    // Writes the current records of ids to the after blob; false (state made
    // invalid) when one is missing.
    bool SaveAfter(CDDKCurves* list);
    void ReadRecordsInto(CDDKCurves* list, CMemBlob& blob);
    void ApplyAttributes(CDDKCurves* list, bool undo);
    void UndoBlockAdded(CDDKCurves* list);
    void RedoBlockAdded(CDDKCurves* list);
    void SwapBlock(CDDKCurves* list, bool undo);
    void UndoTail(CDDKCurves* list, int restore);
    void RedoTail(CDDKCurves* list);
    void Invalidate();
    // The CAM steps (UndoCam.cpp): bridges and the toolpath list swapped
    // back (undo) or forth.
    void SwapBridges(CDDKCurves* list, bool undo);
    void SwapToolpaths(CDDKCurves* list, CToolpathList* toolpaths, bool undo);
    // Layer steps (UndoLayers.cpp): the table swapped back (undo) or forth.
    void SwapLayers(CDDKCurves* list, bool undo);
    // Operation steps (UndoOperations.cpp): the recorded parameters applied
    // inversely (undo) or again; false for codes that are not operations.
    bool ApplyOperation(CDDKCurves* list, bool undo);
    void ApplyGripMoves(CDDKCurves* list, const CPointListPoint& to);

    std::mutex m_lock;
};
