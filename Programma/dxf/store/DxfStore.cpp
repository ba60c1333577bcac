/*
 * Holds one DXF drawing in memory and does the adding, finding and walking of its tables, blocks
 * and entities. Table entries and blocks sit in vectors, with indexes from upper-cased names to
 * positions. Entities sit in streams, one for ENTITIES and one per block, where a header list and
 * a slot list run in step and each slot points into the chunks of the record's type. Adds check
 * references first, so line types go in before the layers that use them, and text styles before
 * dimension styles. The seek and add functions that take a handle test it for null and pass on to
 * the _in forms.
 */
#include "dxf/store/DxfStore.h"

#include <cstring>
#include <new>

void dxf_strncpy(std::string& target, const char* source, size_t size)
{
    // A null source leaves the target as it was rather than emptying it.
    if (!source)
        return;
    dxf_strncpy(target, std::string(source), size);
}

void dxf_strncpy(std::string& target, const std::string& source, size_t size)
{
    // The size counts bytes including a terminator, as for a C buffer, so size 1 gives an empty
    // string and size 0 has no room even for that; without this test size - 1 would wrap round to
    // a huge number.
    if (size == 0) {
        target.clear();
        return;
    }
    // With size 3 and the bytes 61 C3 A9, n starts at 2. The byte there, A9, continues a sequence,
    // so n drops to 1, where C3 starts one, and only 61 is kept.
    size_t n = std::min(source.size(), size - 1);
    // Back off to the start of a UTF-8 sequence.
    if (n < source.size())
        while (n > 0 && (static_cast<unsigned char>(source[n]) & 0xC0) == 0x80)
            --n;
    target.assign(source, 0, n);
}

// The optional part is copied into an object of its own, so changing the attributes of the copy
// doesn't touch the original.
DxfInsertData::DxfInsertData(const DxfInsertData& other)
    : insertion(other.insertion), scaleX(other.scaleX), scaleY(other.scaleY), scaleZ(other.scaleZ),
      rotation(other.rotation), blockId(other.blockId), blockName(other.blockName),
      more(other.more ? std::make_unique<DxfInsertMore>(*other.more) : nullptr)
{
}

DxfInsertData& DxfInsertData::operator=(const DxfInsertData& other)
{
    // Copies first and then moves the temporary in, so a failed allocation leaves this object
    // unchanged. The type must keep a move assignment: with the copy assignment alone, this line
    // would call itself without end.
    if (this != &other)
        *this = DxfInsertData(other);
    return *this;
}

DxfInsertMore& DxfInsertData::WithMore()
{
    // The optional part is made on the first request and reused from then on. Code that only reads
    // should use Attributes or More, or plain inserts would each gain an empty part.
    if (!more)
        more = std::make_unique<DxfInsertMore>();
    return *more;
}

const std::vector<DxfAttribData>& DxfInsertData::Attributes() const
{
    // One shared empty vector lets the function return a reference even when there is no optional
    // part.
    static const std::vector<DxfAttribData> kNone;
    return more ? more->attributes : kNone;
}

DxfDimVars DxfDefaultDimVars()
{
    DxfDimVars v;
    v.dimclrd = DXF_COLOUR_BYBLOCK;
    v.strings[DIMBLK] = v.strings[DIMBLK1] = v.strings[DIMBLK2] = "CLOSEDFILLED";
    // Both lists go by position: a value's place is the index under which the variable is read
    // elsewhere, and the writer uses the same index to pick its group code. A variable added in
    // the middle of an enumeration needs its default at the same place here.
    v.reals = {1.0, 2.0, 1.0, 5.0, 2.0, 0.0, 0.0, 0.0, 0.0, 5.0, 2.0, 25.4, 1.0, 2.0, 0.0, 1.0};
    // The '.' is held as its character code, 46.
    v.ints = {0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 2, 4, 4, 2, 4, 0, 2, '.', 0, 0, 0, 1, 0, -2, -2, 0};
    return v;
}

bool dxf_is_store_type(uint16_t type)
{
    // A type added here also needs a case in AlternativeOf, in Record and in dxf_entity_data_copy.
    switch (type) {
    case DXF_LINE:
    case DXF_POINT:
    case DXF_CIRCLE:
    case DXF_ELLIPSE:
    case DXF_SPLINE:
    case DXF_TEXT:
    case DXF_ARC:
    case DXF_SOLID:
    case DXF_INSERT:
    case DXF_POLYLINE:
    case DXF_DIMENSION:
    case DXF_MTEXT:
    case DXF_LEADER:
    case DXF_ATTDEF:
        return true;
    default:
        return false;
    }
}

namespace {

// The variant alternative each store type takes.
size_t AlternativeOf(uint16_t type)
{
    // The numbers are the positions in DxfEntityData, so reordering that variant means renumbering
    // here. TEXT and MTEXT share one record type and therefore one number.
    switch (type) {
    case DXF_LINE:
        return 0;
    case DXF_POINT:
        return 1;
    case DXF_CIRCLE:
        return 2;
    case DXF_ELLIPSE:
        return 3;
    case DXF_SPLINE:
        return 4;
    case DXF_TEXT:
    case DXF_MTEXT:
        return 5;
    case DXF_ARC:
        return 6;
    case DXF_SOLID:
        return 7;
    case DXF_INSERT:
        return 8;
    case DXF_POLYLINE:
        return 9;
    case DXF_DIMENSION:
        return 10;
    case DXF_LEADER:
        return 11;
    case DXF_ATTDEF:
        return 12;
    default:
        // A variant that holds a value never has this index, so an unknown type matches no data
        // and its add is refused.
        return std::variant_npos;
    }
}

// Declared without a body: an entry type that has no specialisation below fails when the program
// is built instead of reaching a wrong table.
template <class Entry> std::vector<Entry>& TableOf(DxfStore& store);
template <> std::vector<DxfLayerEntry>& TableOf(DxfStore& store)
{
    return store.layers;
}
template <> std::vector<DxfLineTypeEntry>& TableOf(DxfStore& store)
{
    return store.lineTypes;
}
template <> std::vector<DxfTextStyleEntry>& TableOf(DxfStore& store)
{
    return store.textStyles;
}
template <> std::vector<DxfDimStyleEntry>& TableOf(DxfStore& store)
{
    return store.dimStyles;
}

template <class Entry> const Entry* ById(const std::vector<Entry>& table, uint32_t id)
{
    // Id 0 means "no entry", as in a layer without a line type.
    if (id == 0)
        return nullptr;
    for (const Entry& e : table)
        if (e.id == id)
            return &e;
    return nullptr;
}

// Seek in one table; the entry buffer is of that table's record type.
template <class Entry> uint32_t SeekTable(DxfStore& store, int slot, uint32_t mode, void* buffer)
{
    std::vector<Entry>& table = TableOf<Entry>(store);
    auto& target = *static_cast<Entry*>(buffer);
    // The slot must be the number of Entry's own table, since the cursor is found by slot but the
    // table by type.
    uint32_t& cursor = store.cursors[slot];
    if (table.empty())
        return 0;
    // Each successful step moves the cursor and overwrites the caller's buffer; a step that fails
    // changes neither.
    auto take = [&](size_t i) {
        cursor = uint32_t(i);
        target = table[i];
        return target.id;
    };
    // The mode bits are tested in this order, and the first one set decides.
    if (mode & DXF_SEEK_FIRST)
        return take(0);
    if (mode & DXF_SEEK_LAST)
        return take(table.size() - 1);
    if (mode & DXF_SEEK_PREVIOUS)
        return cursor == 0 ? 0 : take(cursor - 1);
    // The cursor is the entry last read, not the next one. On a new store it is 0, so "next"
    // without a "first" before it starts at the second entry. With three entries, first, next,
    // next give places 0, 1 and 2, and one more next gives 0.
    if (mode & DXF_SEEK_NEXT)
        return cursor + 1 >= table.size() ? 0 : take(cursor + 1);
    // Find: the cursor stays.
    const std::string key = (mode & DXF_SEEK_BY_NAME) ? DxfNameIndex::Key(target.name) : std::string();
    // With both bits set, an entry that matches by either one is taken, and the earliest in the
    // table wins.
    for (const Entry& e : table) {
        bool match = false;
        if ((mode & DXF_SEEK_BY_ID) && e.id == target.id)
            match = true;
        if ((mode & DXF_SEEK_BY_NAME) && DxfNameIndex::Key(e.name) == key)
            match = true;
        if (match) {
            target = e;
            return e.id;
        }
    }
    return 0;
}

template <class Entry> uint32_t AddTableEntry(DxfStore& store, int slot, size_t capacity, const Entry& entry)
{
    std::vector<Entry>& table = TableOf<Entry>(store);
    // Refusals come before the counter is raised, so a refused entry uses up no id.
    if (store.tableNames[slot].Find(entry.name) >= 0 || table.size() >= capacity)
        return 0;
    // The id is set in the stored copy; the caller's entry keeps its own and learns the new one
    // from the return value.
    table.push_back(entry);
    table.back().id = ++store.idCounter;
    // The index holds positions, which stay right as long as entries are only appended. Removing
    // or sorting entries would mean rebuilding it.
    store.tableNames[slot].Add(entry.name, int(table.size() - 1));
    return table.back().id;
}

} // namespace

// --- entity streams ---

template <> DxfChunks<DxfLineData>& DxfEntityStream::Records()
{
    // These specialisations have to stand above Append, which instantiates Records for each record
    // type: the language wants a specialisation declared before its first such use.
    return m_lines;
}
template <> DxfChunks<DxfPointData>& DxfEntityStream::Records()
{
    return m_points;
}
template <> DxfChunks<DxfCircleData>& DxfEntityStream::Records()
{
    return m_circles;
}
template <> DxfChunks<DxfEllipseData>& DxfEntityStream::Records()
{
    return m_ellipses;
}
template <> DxfChunks<DxfSplineData>& DxfEntityStream::Records()
{
    return m_splines;
}
template <> DxfChunks<DxfTextData>& DxfEntityStream::Records()
{
    return m_texts;
}
template <> DxfChunks<DxfArcData>& DxfEntityStream::Records()
{
    return m_arcs;
}
template <> DxfChunks<DxfSolidData>& DxfEntityStream::Records()
{
    return m_solids;
}
template <> DxfChunks<DxfInsertData>& DxfEntityStream::Records()
{
    return m_inserts;
}
template <> DxfChunks<DxfPolylineData>& DxfEntityStream::Records()
{
    return m_polylines;
}
template <> DxfChunks<DxfDimensionData>& DxfEntityStream::Records()
{
    return m_dimensions;
}
template <> DxfChunks<DxfLeaderData>& DxfEntityStream::Records()
{
    return m_leaders;
}
template <> DxfChunks<DxfAttribData>& DxfEntityStream::Records()
{
    return m_attribs;
}

const void* DxfEntityStream::Record(uint16_t type, uint32_t slot) const
{
    // The slot counts within one type's records and means nothing for another type. The cases must
    // name the same chunks that Records gives Append, so TEXT and MTEXT both read m_texts.
    switch (type) {
    case DXF_LINE:
        return &m_lines[slot];
    case DXF_POINT:
        return &m_points[slot];
    case DXF_CIRCLE:
        return &m_circles[slot];
    case DXF_ELLIPSE:
        return &m_ellipses[slot];
    case DXF_SPLINE:
        return &m_splines[slot];
    case DXF_TEXT:
    case DXF_MTEXT:
        return &m_texts[slot];
    case DXF_ARC:
        return &m_arcs[slot];
    case DXF_SOLID:
        return &m_solids[slot];
    case DXF_INSERT:
        return &m_inserts[slot];
    case DXF_POLYLINE:
        return &m_polylines[slot];
    case DXF_DIMENSION:
        return &m_dimensions[slot];
    case DXF_LEADER:
        return &m_leaders[slot];
    case DXF_ATTDEF:
        return &m_attribs[slot];
    default:
        return nullptr;
    }
}

DxfEntityView DxfEntityStream::At(size_t index) const
{
    DxfEntityView view;
    // Past the end the view comes back with both pointers null, so callers test the header before
    // using the data.
    if (index >= m_headers.size())
        return view;
    view.header = &m_headers[index];
    view.data = Record(m_headers[index].type, m_slots[index]);
    return view;
}

void DxfEntityStream::ReleaseText(size_t index)
{
    if (index >= m_headers.size())
        return;
    const uint16_t type = m_headers[index].type;
    // Swapping with a temporary gives the memory back, which clear() need not do. Header, slot and
    // the rest of the record stay, so no position in the stream shifts.
    if (type == DXF_TEXT || type == DXF_MTEXT)
        std::string().swap(m_texts[m_slots[index]].text);
}

void DxfEntityStream::Append(const DxfEntityHeader& header, DxfEntityData&& data)
{
    uint32_t slot = 0;
    // The type held by the variant picks the chunks; the header's type isn't looked at here, so
    // the caller must have matched the two.
    std::visit(
        [&](auto&& record) {
            using T = std::decay_t<decltype(record)>;
            auto& records = Records<T>();
            // The size before the push is the new record's place. A LINE, a CIRCLE and another
            // LINE get the slots 0, 0 and 1.
            slot = uint32_t(records.size());
            records.push_back(std::move(record));
        },
        std::move(data));
    // Both lists grow together, because At reads them with the same index.
    m_headers.push_back(header);
    m_slots.push_back(slot);
}

// --- names ---

std::string DxfNameIndex::Key(const std::string& name)
{
    std::string key = name;
    // Only the letters a to z are folded, whatever the locale. Bytes of accented letters in UTF-8
    // stay as they are, so names that differ in the case of such a letter count as two.
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return key;
}

int DxfNameIndex::Find(const std::string& name) const
{
    auto it = m_map.find(Key(name));
    return it == m_map.end() ? -1 : it->second;
}

void DxfNameIndex::Add(const std::string& name, int index)
{
    // If the key is already there, emplace keeps the older index; callers look the name up first.
    m_map.emplace(Key(name), index);
}

// --- the drawing ---

DxfHandle dxf_create()
{
    // The nothrow form gives null instead of throwing when there is no memory for the store.
    return new (std::nothrow) DxfStore;
}

int dxf_free(DxfHandle handle)
{
    if (!handle)
        return 0;
    handle->view.content = 0;
    delete handle;
    return 1;
}

void dxf_get_view(DxfHandle handle, DxfView& out)
{
    // For a null handle the caller's view is left as it was.
    if (handle)
        out = handle->view;
}

int dxf_set_view(DxfHandle handle, const DxfView& view)
{
    if (!handle)
        return 0;
    DxfView& v = handle->view;
    v = view;
    // Window size divided by zoom times scale, plus the origin, gives the far corner: with left 0,
    // right 800, zoom 2, scale 1 and originX 100, cornerX is 800 / 2 + 100 = 500. When the product
    // is 0 the corner passed in is kept, as there is nothing to divide by.
    const double unit = v.zoom * v.scale;
    if (unit != 0.0) {
        v.cornerX = (v.right - v.left) / unit + v.originX;
        v.cornerY = (v.bottom - v.top) / unit + v.originY;
    }
    return 1;
}

// --- tables ---

uint32_t dxf_table_seek_in(DxfStore& store, uint32_t kind, uint32_t mode, void* entry)
{
    if (!entry)
        return 0;
    if (kind == DXF_TABLE_ALL) {
        // Each table has its own cursor and there is none across all four, so the stepping modes
        // have no meaning here.
        if (mode & (DXF_SEEK_FIRST | DXF_SEEK_LAST | DXF_SEEK_NEXT | DXF_SEEK_PREVIOUS))
            return 0;
        for (uint32_t k : {DXF_TABLE_DIMSTYLE, DXF_TABLE_LAYER, DXF_TABLE_LTYPE, DXF_TABLE_STYLE})
            if (uint32_t id = dxf_table_seek_in(store, k, mode, entry))
                return id;
        return 0;
    }
    // The numbers 0 to 3 index both cursors and tableNames. The adds and the lookups by name use
    // the same ones, so they can only be changed together.
    switch (kind) {
    case DXF_TABLE_LAYER:
        return SeekTable<DxfLayerEntry>(store, 0, mode, entry);
    case DXF_TABLE_LTYPE:
        return SeekTable<DxfLineTypeEntry>(store, 1, mode, entry);
    case DXF_TABLE_STYLE:
        return SeekTable<DxfTextStyleEntry>(store, 2, mode, entry);
    case DXF_TABLE_DIMSTYLE:
        return SeekTable<DxfDimStyleEntry>(store, 3, mode, entry);
    default:
        return 0;
    }
}

uint32_t dxf_table_seek(DxfHandle handle, uint32_t kind, uint32_t mode, void* entry)
{
    return handle ? dxf_table_seek_in(*handle, kind, mode, entry) : 0;
}

uint32_t dxf_table_add_in(DxfStore& store, uint32_t kind, const void* entry)
{
    if (!entry)
        return 0;
    switch (kind) {
    case DXF_TABLE_LAYER: {
        const auto& layer = *static_cast<const DxfLayerEntry*>(entry);
        // Id 0 is refused too, since the lookup gives null for it. A layer without a line type
        // comes only from dxf_layer_add_automatic.
        if (!dxf_ltype_by_id(store, layer.lineTypeId))
            return 0;
        return AddTableEntry(store, 0, DXF_MAX_LAYERS, layer);
    }
    case DXF_TABLE_LTYPE: {
        // Works on a copy, so the caller's entry keeps its count when the stored one is limited to
        // 0 up to DXF_MAX_LTYPE_ELEMENTS.
        DxfLineTypeEntry lineType = *static_cast<const DxfLineTypeEntry*>(entry);
        if (lineType.elementCount < 0)
            lineType.elementCount = 0;
        if (lineType.elementCount > int16_t(DXF_MAX_LTYPE_ELEMENTS))
            lineType.elementCount = int16_t(DXF_MAX_LTYPE_ELEMENTS);
        return AddTableEntry(store, 1, DXF_MAX_LTYPES, lineType);
    }
    case DXF_TABLE_STYLE:
        return AddTableEntry(store, 2, DXF_MAX_STYLES, *static_cast<const DxfTextStyleEntry*>(entry));
    case DXF_TABLE_DIMSTYLE: {
        const auto& style = *static_cast<const DxfDimStyleEntry*>(entry);
        // As with layers, the text style must already be in the store, and id 0 doesn't count as
        // one.
        if (!dxf_style_by_id(store, style.textStyleId))
            return 0;
        return AddTableEntry(store, 3, DXF_MAX_DIMSTYLES, style);
    }
    default:
        return 0;
    }
}

uint32_t dxf_table_add(DxfHandle handle, uint32_t kind, const void* entry)
{
    return handle ? dxf_table_add_in(*handle, kind, entry) : 0;
}

uint32_t dxf_layer_add_automatic(DxfStore& store, const std::string& name)
{
    // A full table and a name already present both give 0; a caller that needs the existing layer
    // looks it up by name.
    if (store.layers.size() >= DXF_MAX_LAYERS || store.tableNames[0].Find(name) >= 0)
        return 0;
    DxfLayerEntry layer;
    layer.name = name;
    layer.colour = 7;
    layer.on = 1;
    // Fills the table directly, because dxf_table_add_in would refuse a layer that has no line
    // type. Entry and name index must still be added together.
    layer.id = ++store.idCounter;
    store.layers.push_back(layer);
    store.tableNames[0].Add(name, int(store.layers.size() - 1));
    return layer.id;
}

const DxfLayerEntry* dxf_layer_by_id(const DxfStore& store, uint32_t id)
{
    // The pointers these lookups return lead into the table's vector, so an add to the same table
    // may leave them dangling.
    return ById(store.layers, id);
}
const DxfLineTypeEntry* dxf_ltype_by_id(const DxfStore& store, uint32_t id)
{
    return ById(store.lineTypes, id);
}
const DxfTextStyleEntry* dxf_style_by_id(const DxfStore& store, uint32_t id)
{
    return ById(store.textStyles, id);
}
const DxfDimStyleEntry* dxf_dimstyle_by_id(const DxfStore& store, uint32_t id)
{
    return ById(store.dimStyles, id);
}

const DxfLayerEntry* dxf_layer_by_name(const DxfStore& store, const std::string& name)
{
    const int i = store.tableNames[0].Find(name);
    return i < 0 ? nullptr : &store.layers[size_t(i)];
}
const DxfLineTypeEntry* dxf_ltype_by_name(const DxfStore& store, const std::string& name)
{
    const int i = store.tableNames[1].Find(name);
    return i < 0 ? nullptr : &store.lineTypes[size_t(i)];
}
const DxfTextStyleEntry* dxf_style_by_name(const DxfStore& store, const std::string& name)
{
    const int i = store.tableNames[2].Find(name);
    return i < 0 ? nullptr : &store.textStyles[size_t(i)];
}
const DxfDimStyleEntry* dxf_dimstyle_by_name(const DxfStore& store, const std::string& name)
{
    const int i = store.tableNames[3].Find(name);
    return i < 0 ? nullptr : &store.dimStyles[size_t(i)];
}

// --- blocks ---

int dxf_block_index_by_id(const DxfStore& store, uint32_t id)
{
    // A map rather than a scan, as this lookup runs for each entity added to a block.
    auto it = store.blockIndexById.find(id);
    return it == store.blockIndexById.end() ? -1 : int(it->second);
}

int dxf_block_index_by_name(const DxfStore& store, const std::string& name)
{
    return store.blockNames.Find(name);
}

uint32_t dxf_block_seek_in(DxfStore& store, uint32_t mode, DxfBlockEntry& entry)
{
    if (store.blocks.empty())
        return 0;
    // Only the block's entry is copied out; its entities are reached by dxf_stream_of or
    // dxf_entity_seek_in.
    auto take = [&](size_t i) {
        store.blockCursor = uint32_t(i);
        entry = store.blocks[i].entry;
        return entry.id;
    };
    if (mode & DXF_SEEK_FIRST)
        return take(0);
    if (mode & DXF_SEEK_LAST)
        return take(store.blocks.size() - 1);
    if (mode & DXF_SEEK_NEXT)
        return store.blockCursor + 1 >= store.blocks.size() ? 0 : take(store.blockCursor + 1);
    if (mode & DXF_SEEK_PREVIOUS)
        return store.blockCursor == 0 ? 0 : take(store.blockCursor - 1);
    // The name goes first, and the id is tried only when the name finds nothing. Unlike a find in
    // a table, a hit moves the cursor, so "next" carries on from the block found.
    int i = -1;
    if (mode & DXF_SEEK_BY_NAME)
        i = dxf_block_index_by_name(store, entry.name);
    if (i < 0 && (mode & DXF_SEEK_BY_ID))
        i = dxf_block_index_by_id(store, entry.id);
    return i < 0 ? 0 : take(size_t(i));
}

uint32_t dxf_block_seek(DxfHandle handle, uint32_t mode, DxfBlockEntry& entry)
{
    return handle ? dxf_block_seek_in(*handle, mode, entry) : 0;
}

uint32_t dxf_block_add_in(DxfStore& store, const DxfBlockEntry& entry)
{
    if (store.blocks.size() >= DXF_MAX_BLOCKS || store.blockNames.Find(entry.name) >= 0)
        return 0;
    // Growing the vector may move every block with its stream, so stream pointers obtained earlier
    // must be fetched again after this call.
    store.blocks.emplace_back();
    DxfBlock& block = store.blocks.back();
    block.entry = entry;
    block.entry.id = ++store.idCounter;
    const uint32_t index = uint32_t(store.blocks.size() - 1);
    // Both indexes must learn the position, or the block would be found by name and not by id, or
    // the other way round.
    store.blockNames.Add(entry.name, int(index));
    store.blockIndexById[block.entry.id] = index;
    return block.entry.id;
}

uint32_t dxf_block_add(DxfHandle handle, const DxfBlockEntry& entry)
{
    return handle ? dxf_block_add_in(*handle, entry) : 0;
}

// --- entities ---

DxfEntityStream* dxf_stream_of(DxfStore& store, uint32_t blockId)
{
    // Real ids start at 16, which leaves 0 free to mean ENTITIES.
    if (blockId == 0)
        return &store.entities;
    const int i = dxf_block_index_by_id(store, blockId);
    return i < 0 ? nullptr : &store.blocks[size_t(i)].stream;
}

const DxfEntityStream* dxf_stream_of(const DxfStore& store, uint32_t blockId)
{
    // The cast only lets both forms share one lookup: that lookup changes nothing, and the result
    // is const again.
    return dxf_stream_of(const_cast<DxfStore&>(store), blockId);
}

DxfEntityData dxf_entity_data_copy(const DxfEntityView& entity)
{
    // The view must hold an entity, as the header is read untested.
    switch (entity.header->type) {
    case DXF_LINE:
        return entity.As<DxfLineData>();
    case DXF_POINT:
        return entity.As<DxfPointData>();
    case DXF_CIRCLE:
        return entity.As<DxfCircleData>();
    case DXF_ELLIPSE:
        return entity.As<DxfEllipseData>();
    case DXF_SPLINE:
        return entity.As<DxfSplineData>();
    case DXF_TEXT:
    case DXF_MTEXT:
        return entity.As<DxfTextData>();
    case DXF_ARC:
        return entity.As<DxfArcData>();
    case DXF_SOLID:
        return entity.As<DxfSolidData>();
    case DXF_INSERT:
        return entity.As<DxfInsertData>();
    case DXF_POLYLINE:
        return entity.As<DxfPolylineData>();
    case DXF_DIMENSION:
        return entity.As<DxfDimensionData>();
    case DXF_ATTDEF:
        return entity.As<DxfAttribData>();
    default:
        // LEADER is the one store type without a case above, so this branch is its own.
        return entity.As<DxfLeaderData>();
    }
}

uint32_t dxf_entity_add_in(DxfStore& store, uint32_t blockId, DxfEntityHeader& header, DxfEntityData data)
{
    DxfEntityStream* stream = dxf_stream_of(store, blockId);
    // The match matters because Append files the record by the data's type while Record later
    // reads it by the header's type. It is checked before anything in the store changes.
    if (!stream || AlternativeOf(header.type) != data.index())
        return 0;
    if (header.type == DXF_DIMENSION) {
        auto& dimension = std::get<DxfDimensionData>(data);
        if (dimension.blockId == 0 && dxf_dimstyle_by_id(store, dimension.styleId)) {
            DxfBlockEntry block;
            // The counter is raised only once the block exists, so the first is "*D1". If the
            // block is refused, the dimension is still added, without one.
            block.name = "*D" + std::to_string(store.dimensionBlockCounter + 1);
            block.flags = 1;
            block.layerId = header.layerId;
            if (const uint32_t id = dxf_block_add_in(store, block)) {
                ++store.dimensionBlockCounter;
                dimension.blockId = id;
                dimension.blockName = block.name;
                // The new block may have moved the streams.
                stream = dxf_stream_of(store, blockId);
            }
        }
    }
    // Drawn after the dimension's block: in a new store the block gets 16 and the dimension 17.
    // The caller's header receives the id too.
    header.id = ++store.idCounter;
    header.erased = 0;
    stream->Append(header, std::move(data));
    return header.id;
}

uint32_t dxf_entity_add(DxfHandle handle, uint32_t blockId, DxfEntityHeader& header, DxfEntityData data)
{
    return handle ? dxf_entity_add_in(*handle, blockId, header, std::move(data)) : 0;
}

uint32_t dxf_entity_seek_in(DxfStore& store, const char* blockName, DxfEntityView& view, uint32_t mode,
                            uint32_t findId, size_t* index)
{
    DxfEntityStream* stream = &store.entities;
    if (blockName) {
        const int i = dxf_block_index_by_name(store, blockName);
        // An unknown name ends the search; only a null name stands for ENTITIES.
        if (i < 0)
            return 0;
        stream = &store.blocks[size_t(i)].stream;
    }
    if (stream->Empty())
        return 0;
    size_t at;
    // The stream's cursor is the next index to read, not the last one read as in the tables.
    // "Next" on a new stream therefore gives the first entity. Entities with the erased flag set
    // are returned like the others.
    if (mode & DXF_SEEK_BY_ID) {
        for (at = 0; at < stream->Count(); ++at)
            if (stream->At(at).header->id == findId)
                break;
        if (at == stream->Count()) {
            // After a miss the cursor stands at the end, so a following "next" gives 0 until a new
            // "first".
            stream->cursor = at;
            return 0;
        }
        // A walk with "next" goes on behind the entity found.
        stream->cursor = at + 1;
    } else if (mode & DXF_SEEK_FIRST) {
        at = 0;
        stream->cursor = 1;
    } else if (mode & DXF_SEEK_LAST) {
        at = stream->Count() - 1;
        stream->cursor = stream->Count();
    } else if (mode & DXF_SEEK_NEXT) {
        if (stream->cursor >= stream->Count())
            return 0;
        at = stream->cursor++;
    } else {
        return 0; // previous, and anything else
    }
    // The view and the index are written only on success.
    view = stream->At(at);
    if (index)
        *index = at;
    return view.header->id;
}

uint32_t dxf_entity_seek(DxfHandle handle, const char* blockName, DxfEntityView& view, uint32_t mode,
                         uint32_t findId)
{
    return handle ? dxf_entity_seek_in(*handle, blockName, view, mode, findId) : 0;
}
