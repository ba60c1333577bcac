#pragma once

// The steps of dxf_load, shared by its files.

#include "dxf/store/DxfReader.h"

#include <string>

// One table entry as the reader parsed it; the names the conversion looks
// up are kept beside the record.
struct DxfTableEntry {
    uint32_t kind = 0;
    DxfLayerEntry layer;
    std::string lineTypeName; // a layer's line type
    DxfLineTypeEntry lineType;
    DxfTextStyleEntry textStyle;
    DxfDimStyleEntry dimStyle;
};

// Reads the groups of one item (entity, table entry, block header) up to the
// next code 0, which is given back.
template <class Take> void dxf_read_item_groups(DxfFile& file, Take&& take)
{
    DxfPair pair;
    for (;;) {
        dxf_save_position(file);
        if (!dxf_read_pair(file, pair))
            return;
        if (pair.code == 0) {
            dxf_restore_position(file);
            return;
        }
        take(pair);
    }
}

// One HEADER variable; false once the HEADER ends (a group with code 0).
bool dxf_read_header_var(DxfStore& store, DxfFile& file);
// The next entry of the table being read; false at the table's end.
bool dxf_next_table_entry(DxfFile& file, DxfTableEntry& entry);
// The next BLOCK header of BLOCKS (its layer by name); false when there is
// none. Sets the in-block flag when entities follow.
bool dxf_next_block(DxfFile& file, DxfBlockEntry& block, std::string& layerName);
