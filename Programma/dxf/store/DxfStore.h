#pragma once

// One whole DXF drawing in memory: four tables, named blocks and the
// entities of ENTITIES and of every block. A drawing is addressed by the
// handle dxf_create returns and dxf_free releases; the _in forms take the
// drawing itself. Ids are handed out from 16 on, shared by table entries,
// blocks and entities, and never reused.

#include "dxf/store/DxfChunks.h"
#include "dxf/store/DxfRecords.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

// The data record of any store type, as an add takes it.
using DxfEntityData = std::variant<DxfLineData, DxfPointData, DxfCircleData, DxfEllipseData, DxfSplineData,
                                   DxfTextData, DxfArcData, DxfSolidData, DxfInsertData, DxfPolylineData,
                                   DxfDimensionData, DxfLeaderData, DxfAttribData>;

// One entity as a walk sees it. The pointers stay valid until the next add
// to the same stream; data points to the record of the header's store type.
struct DxfEntityView {
    const DxfEntityHeader* header = nullptr;
    const void* data = nullptr;

    template <class T> const T& As() const { return *static_cast<const T*>(data); }
};

// The entities of ENTITIES or of one block, in the order they were added,
// each data record kept in chunks of its type.
class DxfEntityStream
{
public:
    size_t Count() const { return m_headers.size(); }
    bool Empty() const { return m_headers.empty(); }
    DxfEntityView At(size_t index) const;
    void Append(const DxfEntityHeader& header, DxfEntityData&& data);
    // Frees the string of a TEXT or an MTEXT at index (it reads empty after),
    // for a reader done with it that drops the store afterwards.
    void ReleaseText(size_t index);

    // Index of the next entity a seek with "next" reads.
    size_t cursor = 0;

private:
    template <class T> DxfChunks<T>& Records();
    const void* Record(uint16_t type, uint32_t slot) const;

    DxfChunks<DxfEntityHeader> m_headers;
    DxfChunks<uint32_t> m_slots; // index into the records of the entity's type
    DxfChunks<DxfLineData> m_lines;
    DxfChunks<DxfPointData> m_points;
    DxfChunks<DxfCircleData> m_circles;
    DxfChunks<DxfEllipseData> m_ellipses;
    DxfChunks<DxfSplineData> m_splines;
    DxfChunks<DxfTextData> m_texts;
    DxfChunks<DxfArcData> m_arcs;
    DxfChunks<DxfSolidData> m_solids;
    DxfChunks<DxfInsertData> m_inserts;
    DxfChunks<DxfPolylineData> m_polylines;
    DxfChunks<DxfDimensionData> m_dimensions;
    DxfChunks<DxfLeaderData> m_leaders;
    DxfChunks<DxfAttribData> m_attribs;
};

struct DxfBlock {
    DxfBlockEntry entry;
    DxfEntityStream stream;
};

// Case-insensitive name index of a table or of the blocks.
class DxfNameIndex
{
public:
    int Find(const std::string& name) const;
    void Add(const std::string& name, int index);
    void Clear() { m_map.clear(); }
    static std::string Key(const std::string& name);

private:
    std::unordered_map<std::string, int> m_map;
};

class DxfStore
{
public:
    double ltscale = 0.0; // $LTSCALE
    double dimasz = 0.0;  // $DIMASZ
    std::vector<DxfLayerEntry> layers;
    std::vector<DxfLineTypeEntry> lineTypes;
    std::vector<DxfTextStyleEntry> textStyles;
    std::vector<DxfDimStyleEntry> dimStyles;
    // Cursors of LAYER, LTYPE, STYLE and DIMSTYLE.
    uint32_t cursors[4] = {0, 0, 0, 0};
    DxfEntityStream entities;
    std::vector<DxfBlock> blocks;
    uint32_t blockCursor = 0;
    uint32_t idCounter = 15;
    uint32_t dimensionBlockCounter = 0;
    DxfView view;
    // What the files read into the store left out.
    DxfReadLeftOut leftOut;

    // Indexes by name of the four tables (LAYER, LTYPE, STYLE, DIMSTYLE) and
    // of the blocks, and by id of the blocks.
    DxfNameIndex tableNames[4];
    DxfNameIndex blockNames;
    std::unordered_map<uint32_t, uint32_t> blockIndexById;
};

using DxfHandle = DxfStore*;

// A new empty drawing (content flag 1, id counter 15), or null.
DxfHandle dxf_create();
// Releases the drawing; 1, or 0 for a null handle.
int dxf_free(DxfHandle handle);

void dxf_get_view(DxfHandle handle, DxfView& out);
// Copies the view in and recomputes its world corner; 0 for a null handle.
int dxf_set_view(DxfHandle handle, const DxfView& view);

// Table entries by kind; the entry buffer is the record of that kind.
// Modes: first, last, previous, next (on the table's cursor), else find by
// name and/or id (kind 0 searches DIMSTYLE, LAYER, LTYPE, STYLE in turn).
// Returns the id found (the entry copied into the buffer), or 0.
uint32_t dxf_table_seek_in(DxfStore& store, uint32_t kind, uint32_t mode, void* entry);
uint32_t dxf_table_seek(DxfHandle handle, uint32_t kind, uint32_t mode, void* entry);
// A new entry (name unique without regard to case, table not full, a
// layer's line type and a dimension style's text style existing): its id,
// or 0 with the store unchanged.
uint32_t dxf_table_add_in(DxfStore& store, uint32_t kind, const void* entry);
uint32_t dxf_table_add(DxfHandle handle, uint32_t kind, const void* entry);
// Lookups of the reader, writer, renderer and import: the entry of an id or
// a name, or null.
const DxfLayerEntry* dxf_layer_by_id(const DxfStore& store, uint32_t id);
const DxfLineTypeEntry* dxf_ltype_by_id(const DxfStore& store, uint32_t id);
const DxfTextStyleEntry* dxf_style_by_id(const DxfStore& store, uint32_t id);
const DxfDimStyleEntry* dxf_dimstyle_by_id(const DxfStore& store, uint32_t id);
const DxfLayerEntry* dxf_layer_by_name(const DxfStore& store, const std::string& name);
const DxfLineTypeEntry* dxf_ltype_by_name(const DxfStore& store, const std::string& name);
const DxfTextStyleEntry* dxf_style_by_name(const DxfStore& store, const std::string& name);
const DxfDimStyleEntry* dxf_dimstyle_by_name(const DxfStore& store, const std::string& name);
// A layer the reader makes for an entity whose layer the table lacks: name,
// colour 7, on, no line type, the next id; none past the 128th layer.
uint32_t dxf_layer_add_automatic(DxfStore& store, const std::string& name);

// Blocks. Modes: first, last, next, previous, by the buffer's name, by its id.
uint32_t dxf_block_seek_in(DxfStore& store, uint32_t mode, DxfBlockEntry& entry);
uint32_t dxf_block_seek(DxfHandle handle, uint32_t mode, DxfBlockEntry& entry);
int dxf_block_index_by_id(const DxfStore& store, uint32_t id);
int dxf_block_index_by_name(const DxfStore& store, const std::string& name);
// A new empty block: its id, or 0 (the 257th block, a name already there).
uint32_t dxf_block_add_in(DxfStore& store, const DxfBlockEntry& entry);
uint32_t dxf_block_add(DxfHandle handle, const DxfBlockEntry& entry);

// Appends an entity to the block with that id (0: ENTITIES): its new id,
// or 0 when the store type is unknown, does not match the data or the block
// does not exist. The header gets its id and a cleared erased flag. A
// DIMENSION without a block whose style exists gets a new empty block
// "*D<n>".
uint32_t dxf_entity_add_in(DxfStore& store, uint32_t blockId, DxfEntityHeader& header, DxfEntityData data);
uint32_t dxf_entity_add(DxfHandle handle, uint32_t blockId, DxfEntityHeader& header, DxfEntityData data);

// Walks ENTITIES (null name) or a named block. Modes: first, last, next,
// find by the id in *found. Returns the entity's id with the view filled,
// or 0; *index (when given) receives its position in the stream.
uint32_t dxf_entity_seek_in(DxfStore& store, const char* blockName, DxfEntityView& view, uint32_t mode,
                            uint32_t findId = 0, size_t* index = nullptr);
uint32_t dxf_entity_seek(DxfHandle handle, const char* blockName, DxfEntityView& view, uint32_t mode,
                         uint32_t findId = 0);

// A copy of an entity's data record, as an add takes it.
DxfEntityData dxf_entity_data_copy(const DxfEntityView& entity);

// The stream of a block id (0: ENTITIES), or null.
DxfEntityStream* dxf_stream_of(DxfStore& store, uint32_t blockId);
const DxfEntityStream* dxf_stream_of(const DxfStore& store, uint32_t blockId);

// True for the fourteen store types.
bool dxf_is_store_type(uint16_t type);
