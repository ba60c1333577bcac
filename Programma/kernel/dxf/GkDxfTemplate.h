#pragma once

// Group templates of the DXF entity types: the slots of an entity's data and
// how the groups of the file are matched to them.

#include "kernel/dxf/GkDxfFile.h"

#include <array>
#include <cstdint>
#include <vector>

// Template markers (negative entries); group codes are the entries from 0 up.
enum : int32_t {
    GK_DXF_T_END = -1002,          // end of the template
    GK_DXF_T_SUB_ENTITIES = -1003, // list of sub-entities (vertices, attributes)
    GK_DXF_T_ZERO = -1006,         // following groups default to 0, 0.0 or empty
    GK_DXF_T_ONE = -1007,          // following groups default to 1
    GK_DXF_T_ZERO_KEEP = -1008,    // as -1006; written even when empty
    GK_DXF_T_LAYER = -1009,        // the following group is the layer
    GK_DXF_T_STYLE = -1010,        // the following group is the text style
    GK_DXF_T_FILE_POS = -1011,     // a file position, not read
    GK_DXF_T_1012 = -1012,         // no slot, no effect on reading
    GK_DXF_T_1013 = -1013,         // no slot, no effect on reading
    GK_DXF_T_MINUS_ONE = -1014,    // following groups default to -1
    GK_DXF_T_REPEAT = -1015,       // first entries only: n, then n codes that repeat
    GK_DXF_T_STRING_LIST = -1016,  // following listed codes are appended to a string list
    GK_DXF_T_GAP = -1017,          // alignment, no group
};

// Codes with a slot lookup table; higher codes never match a slot.
inline constexpr int32_t GK_DXF_T_MAX_CODE = 1079;

struct GkDxfTemplate {
    static constexpr int16_t kNoSlot = -1;
    static constexpr int16_t kStringList = -2;

    uint32_t type = 0;
    std::vector<int32_t> entries;                            // as written, markers included
    std::vector<int32_t> slot_codes;                         // group code of each slot, in template order
    std::vector<GkDxfValue> defaults;                        // value of each slot at creation
    std::array<int16_t, GK_DXF_T_MAX_CODE + 1> first_slot{}; // per code: slot, kNoSlot or kStringList
    std::vector<int32_t> repeating;                 // codes whose k-th occurrence fills their k-th slot
    std::vector<std::vector<int16_t>> repeat_slots; // the slots of each repeating code, in order
    bool has_sub_entities = false;
    bool has_string_list = false;

    // The slot for the occurrence-th group of code (0 for codes that do not
    // repeat), kNoSlot or kStringList.
    int16_t slotFor(int32_t code, int32_t occurrence) const;
    // Index into `repeating`, or -1.
    int32_t repeatIndex(int32_t code) const;
};

// The template of a type bit for a file version; null for no template.
const GkDxfTemplate* gk_dxf_template(uint32_t type, int32_t version);
