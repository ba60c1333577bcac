#pragma once

// The DXF file reader: text DXF of any release into a DxfStore. It reads
// $LTSCALE and $DIMASZ, the LAYER, LTYPE, STYLE and DIMSTYLE tables, the
// blocks and fifteen kinds of entities, and passes over everything else.

#include "core/ProgressCallbacks.h"
#include "dxf/store/DxfFile.h"
#include "dxf/store/DxfStore.h"

#include <string>

// Reads the whole file into the store, the ENTITIES section into the block
// with blockId (0: ENTITIES). 1 on success (also for a file that ends
// before its last section: what was read stays); 0 when the file cannot be
// opened (message 63908) or the user answers No to a layer whose line type
// the file lacks (message 63910). Progress goes from 0 to 100; the cancel
// probe ends reading early, keeping what was read.
int dxf_load(DxfHandle handle, uint32_t blockId, const char* path, const CProgressCallbacks& callbacks);

// --- the parts of the reader, for its tests ---

// The groups every entity kind shares, as parsed.
struct DxfParsedHeader {
    uint16_t type = 0;
    std::string layerName;
    std::string lineTypeName;
    int16_t colour = 256;
    double thickness = 0.0;
    double lineTypeScale = 1.0;
    DxfPoint3 extrusion{0.0, 0.0, 1.0};
    int16_t lineWeight = -1;
    double constantWidth = 0.0;
    int32_t paperSpace = 0;
    // Names the conversion looks up: TEXT and MTEXT style, INSERT block,
    // DIMENSION block and style.
    std::string styleName;
    std::string blockName;
};

// The next entity of ENTITIES, or of BLOCKS while a block's entities are
// read, parsed into the header and the data; false at the end of the
// section or block (or of the file). Entities of other kinds are passed over.
bool dxf_parse_next_entity(DxfFile& file, DxfParsedHeader& header, DxfEntityData& data);

// A text value as the store keeps it: UTF-8 as it stands when valid, else
// read as Windows-1252; cut to at most size - 1 bytes.
std::string dxf_decode_text(const std::string& bytes, size_t size);
// A group value as a number; a value that is not finite, or lies beyond a
// double's range, reads as 0.
double dxf_real(const std::string& value);
int32_t dxf_int(const std::string& value);
int16_t dxf_int16(const std::string& value);

// Stores one DSTYLE override of a DIMENSION (its code and the value's text);
// codes the store does not keep are ignored.
void dxf_apply_dim_override(DxfDimensionData& dimension, int code, const std::string& value);
