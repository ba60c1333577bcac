/*
 * Exercises the in-memory DXF store through its add and seek functions, then the chunked container
 * on its own. An add returns the new id, or 0 when it is refused, so the tests read 0 as failure
 * and anything else as an id that later adds can refer to. Each test of the store starts from a
 * fresh one, because ids come from one running counter and the expected numbers depend on the
 * order of the adds. Line types come before the layers that name them, and text styles before
 * dimension styles.
 */
#include "DxfTestSupport.h"

#include "dxf/store/DxfChunks.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Sets only the name and leaves the other fields at their defaults. The result is 0 when the store
// refuses the entry, for instance for a name it already holds.
uint32_t AddLineType(DxfStore& store, const std::string& name)
{
    DxfLineTypeEntry entry;
    entry.name = name;
    return dxf_table_add_in(store, DXF_TABLE_LTYPE, &entry);
}

uint32_t AddStyle(DxfStore& store, const std::string& name)
{
    DxfTextStyleEntry entry;
    entry.name = name;
    return dxf_table_add_in(store, DXF_TABLE_STYLE, &entry);
}

// Block 0 puts the line among the store's main entities; any other value is the id of the block
// that receives it. No layer or line type is set, and the store accepts that for an entity.
uint32_t AddLine(DxfStore& store, uint32_t block = 0)
{
    DxfEntityHeader header;
    header.type = DXF_LINE;
    return dxf_entity_add_in(store, block, header, DxfLineData{});
}

} // namespace

TEST(DxfStore, IdsCountFromSixteenAcrossTablesBlocksAndEntities)
{
    DxfStorePtr store(dxf_create());
    DxfEntityView view;
    DxfLayerEntry layer;
    // With nothing stored, seeking the first item gives 0, which cannot be mistaken for an id
    // since those start at 16.
    EXPECT_EQ(dxf_entity_seek_in(*store, nullptr, view, DXF_SEEK_FIRST), 0u);
    EXPECT_EQ(dxf_table_seek_in(*store, DXF_TABLE_LAYER, DXF_SEEK_FIRST, &layer), 0u);

    EXPECT_EQ(AddLineType(*store, "Continuous"), 16u);
    DxfBlockEntry block;
    block.name = "B";
    EXPECT_EQ(dxf_block_add_in(*store, block), 17u);
    EXPECT_EQ(AddLine(*store), 18u);
    EXPECT_EQ(AddLine(*store, 17), 19u);
    EXPECT_EQ(AddLine(*store), 20u);

    // Walking: first, next, and after the last nothing; previous never.
    EXPECT_EQ(dxf_entity_seek_in(*store, nullptr, view, DXF_SEEK_FIRST), 18u);
    EXPECT_EQ(dxf_entity_seek_in(*store, nullptr, view, DXF_SEEK_NEXT), 20u);
    EXPECT_EQ(dxf_entity_seek_in(*store, nullptr, view, DXF_SEEK_NEXT), 0u);
    EXPECT_EQ(dxf_entity_seek_in(*store, nullptr, view, DXF_SEEK_LAST), 20u);
    EXPECT_EQ(dxf_entity_seek_in(*store, nullptr, view, DXF_SEEK_NEXT), 0u);
    EXPECT_EQ(dxf_entity_seek_in(*store, nullptr, view, DXF_SEEK_PREVIOUS), 0u);
    // Entities inside a block are reached by the block's name, and "b" finds "B" because case does
    // not count.
    EXPECT_EQ(dxf_entity_seek_in(*store, "b", view, DXF_SEEK_FIRST), 19u);
    EXPECT_EQ(dxf_entity_seek_in(*store, nullptr, view, DXF_SEEK_BY_ID, 20), 20u);
}

TEST(DxfStore, RefusedAddsLeaveTheStoreAsItWas)
{
    DxfStorePtr store(dxf_create());
    const uint32_t continuous = AddLineType(*store, "Continuous");
    AddStyle(*store, "Standard");
    DxfLayerEntry layer;
    layer.name = "Walls";
    layer.lineTypeId = continuous;
    ASSERT_NE(dxf_table_add_in(*store, DXF_TABLE_LAYER, &layer), 0u);

    // The add is kept as a callable, so that the id counter can be read before it runs.
    struct Case {
        const char* what;
        std::function<uint32_t()> add;
    };
    const Case cases[] = {
        {"a name differing only in case", [&] { return AddLineType(*store, "CONTINUOUS"); }},
        {"a layer without a line type",
         [&] {
             DxfLayerEntry l;
             l.name = "NoType";
             return dxf_table_add_in(*store, DXF_TABLE_LAYER, &l);
         }},
        {"a layer naming no line type",
         [&] {
             DxfLayerEntry l;
             l.name = "Unknown";
             // Only three ids have been handed out by now, so 999 belongs to no line type.
             l.lineTypeId = 999;
             return dxf_table_add_in(*store, DXF_TABLE_LAYER, &l);
         }},
        {"a dimension style without a text style",
         [&] {
             DxfDimStyleEntry d;
             d.name = "ISO";
             return dxf_table_add_in(*store, DXF_TABLE_DIMSTYLE, &d);
         }},
        {"a table kind the store has not", [&] { return dxf_table_add_in(*store, 64, &layer); }},
        {"an entity of store type 4",
         [&] {
             DxfEntityHeader h;
             h.type = 4;
             return dxf_entity_add_in(*store, 0, h, DxfLineData{});
         }},
        {"an entity whose data is of another type",
         [&] {
             DxfEntityHeader h;
             // The header's type has to agree with the type of the data passed beside it; here a
             // circle's header comes with a line's data.
             h.type = DXF_CIRCLE;
             return dxf_entity_add_in(*store, 0, h, DxfLineData{});
         }},
        {"an entity into a block that does not exist", [&] { return AddLine(*store, 12345); }},
    };
    for (const Case& c : cases) {
        // A refused add must not use up an id, so the counter is compared around each call and not
        // just the returned 0.
        const uint32_t counter = store->idCounter;
        EXPECT_EQ(c.add(), 0u) << c.what;
        EXPECT_EQ(store->idCounter, counter) << c.what;
    }
    // Three of the cases tried to add an entity, and none may have reached the main stream.
    EXPECT_EQ(store->entities.Count(), 0u);
}

TEST(DxfStore, TablesAndBlocksStopAtTheirSizes)
{
    DxfStorePtr store(dxf_create());
    const uint32_t lineType = AddLineType(*store, "Continuous");
    const uint32_t style = AddStyle(*store, "Standard");
    // Counting starts at 1 because "Continuous" and "Standard" already hold a place each: 1 + 127
    // makes the 128 both tables take, and the next add gives 0.
    for (int i = 1; i < 128; ++i) {
        AddLineType(*store, "T" + std::to_string(i));
        AddStyle(*store, "S" + std::to_string(i));
    }
    EXPECT_EQ(AddLineType(*store, "One too many"), 0u);
    EXPECT_EQ(AddStyle(*store, "One too many"), 0u);
    // No layer exists yet, so this loop runs from 0: L0 to L127 fill the table and L128 is
    // refused.
    for (int i = 0; i < 128; ++i) {
        DxfLayerEntry layer;
        layer.name = "L" + std::to_string(i);
        layer.lineTypeId = lineType;
        ASSERT_NE(dxf_table_add_in(*store, DXF_TABLE_LAYER, &layer), 0u);
    }
    DxfLayerEntry layer;
    layer.name = "L128";
    layer.lineTypeId = lineType;
    EXPECT_EQ(dxf_table_add_in(*store, DXF_TABLE_LAYER, &layer), 0u);
    for (int i = 0; i < 64; ++i) {
        DxfDimStyleEntry d;
        d.name = "D" + std::to_string(i);
        d.textStyleId = style;
        ASSERT_NE(dxf_table_add_in(*store, DXF_TABLE_DIMSTYLE, &d), 0u);
    }
    DxfDimStyleEntry dim;
    dim.name = "D64";
    dim.textStyleId = style;
    EXPECT_EQ(dxf_table_add_in(*store, DXF_TABLE_DIMSTYLE, &dim), 0u);

    DxfBlockEntry block;
    for (int i = 0; i < 256; ++i) {
        block.name = "B" + std::to_string(i);
        ASSERT_NE(dxf_block_add_in(*store, block), 0u);
    }
    block.name = "B256";
    EXPECT_EQ(dxf_block_add_in(*store, block), 0u);
    block.name = "b0";
    EXPECT_EQ(dxf_block_add_in(*store, block), 0u);
}

TEST(DxfStore, DimensionsWithAStyleGetTheirOwnBlock)
{
    DxfStorePtr store(dxf_create());
    DxfDimStyleEntry style;
    style.name = "Standard";
    style.textStyleId = AddStyle(*store, "Standard");
    const uint32_t styleId = dxf_table_add_in(*store, DXF_TABLE_DIMSTYLE, &style);
    // The store sets the block id in its own record, so it is read back from the last entity and
    // not from the local data.
    auto addDimension = [&](uint32_t dimStyle) {
        DxfEntityHeader h;
        h.type = DXF_DIMENSION;
        DxfDimensionData d;
        d.styleId = dimStyle;
        dxf_entity_add_in(*store, 0, h, d);
        return store->entities.At(store->entities.Count() - 1).As<DxfDimensionData>().blockId;
    };
    const uint32_t first = addDimension(styleId);
    const uint32_t second = addDimension(styleId);
    ASSERT_EQ(store->blocks.size(), 2u);
    EXPECT_EQ(store->blocks[0].entry.name, "*D1");
    EXPECT_EQ(store->blocks[1].entry.name, "*D2");
    EXPECT_EQ(first, store->blocks[0].entry.id);
    EXPECT_EQ(second, store->blocks[1].entry.id);
    EXPECT_EQ(store->blocks[0].entry.flags, 1);
    // No style has id 999, so no block is made. A refused add would leave the second dimension
    // last and return its block id; the 0 therefore also shows that this dimension was stored.
    EXPECT_EQ(addDimension(999), 0u);
    EXPECT_EQ(store->blocks.size(), 2u);
}

// Items across the boundaries of the doubling chunks come back where they
// were put, and an append moves none of them.
TEST(DxfStore, ChunkedRecordsKeepTheirPlaces)
{
    DxfChunks<std::string> chunks;
    chunks.push_back(std::string("first"));
    // The address is kept across 4999 appends. A std::vector would move its items when it grows
    // and leave this pointer dangling.
    const std::string* first = &chunks[0];
    for (int i = 1; i < 5000; ++i)
        chunks.push_back(std::to_string(i));
    ASSERT_EQ(chunks.size(), 5000u);
    EXPECT_EQ(&chunks[0], first);
    EXPECT_EQ(*first, "first");
    // The indices sit on both sides of chunk borders: chunks of 16, 32, 64 and so on end after 16,
    // 48 and, with the eighth, 4080 items.
    for (size_t i : {size_t(1), size_t(15), size_t(16), size_t(47), size_t(48), size_t(4079), size_t(4080),
                     size_t(4999)})
        EXPECT_EQ(chunks[i], std::to_string(i));
}
