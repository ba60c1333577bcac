#pragma once

// The state of one open DXF file, shared by the reader and the writer.

#include "dxf/store/DxfRecords.h"
#include "kernel/GeomKernel.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Section codes (bit values) and the reader's codes for other sections and
// tables.
inline constexpr uint32_t DXF_SECTION_NONE = 0;
inline constexpr uint32_t DXF_SECTION_HEADER = 1;
inline constexpr uint32_t DXF_SECTION_TABLES = 4;
inline constexpr uint32_t DXF_SECTION_BLOCKS = 8;
inline constexpr uint32_t DXF_SECTION_ENTITIES = 16;
inline constexpr uint32_t DXF_SECTION_OTHER = 64;
inline constexpr uint32_t DXF_TABLE_OTHER = 512;

// The bytes kept of a code line at a section or entry switch, and of any
// other line.
inline constexpr size_t DXF_SWITCH_CODE_KEEP = 31;
inline constexpr size_t DXF_LINE_KEEP = 2047;

struct DxfFile {
    static constexpr uint32_t kTag = 34884;
    uint32_t tag = kTag;
    bool writer = false;

    // Reading: the kernel's file layer (text lines, buffered, with a cheap
    // position save and restore), the single saved position and where the
    // reader is.
    GkDxfFile* input = nullptr;
    int64_t fileLength = 0;
    int64_t savedPosition = 0;
    uint32_t section = DXF_SECTION_NONE;
    uint32_t tableKind = 0;
    uint32_t inBlock = 0;
    bool atEnd = false; // the file ended (no ENDSEC or EOF needed)
    // The entities of kinds the reader does not read, passed over.
    DxfReadLeftOut* passedOver = nullptr;

    // Writing: a temporary file beside the target, renamed over it when all
    // went well.
    std::FILE* output = nullptr;
    std::string path;
    std::string tempPath;
    bool failed = false; // a group was not written
    std::string layer = "0";
    std::string lineType;
    std::string textStyle;
    int32_t colour = 256;
    int32_t lineWeight = -1; // by layer, which goes without a group
    std::string blockHandle; // of the open block, "" when it has none
    uint32_t sectionsDone = 0;
    uint32_t openSection = 0;
    uint32_t tablesDone = 0;
    uint32_t openTable = 0;
};

// "LAYER", "LTYPE", "STYLE", "DIMSTYLE" for the four table kinds, and the
// names of the four section codes; null for others.
const char* dxf_table_name(uint32_t kind);
const char* dxf_section_name(uint32_t section);

// One group as the reader reads it: the code and the value's text.
struct DxfPair {
    int32_t code = 0;
    std::string value;
};

// --- reading (DxfReadGroups.cpp) ---
// Opens a file for reading: every file is read as text lines. Null when it
// cannot be opened.
DxfFile* dxf_reader_open(const char* path);
// Closes and frees a reader or a writer; for a writer see dxf_writer_close.
bool dxf_file_close(DxfFile* file);
// One code line and one value line; false at the end of the file.
bool dxf_read_pair(DxfFile& file, DxfPair& pair);
// As dxf_read_pair with the code line kept to 31 bytes.
bool dxf_read_switch_pair(DxfFile& file, DxfPair& pair);
void dxf_save_position(DxfFile& file);
void dxf_restore_position(DxfFile& file);
// Reads pairs until one has this code and this value exactly: true. At the
// end of the file, or at a pair that ends the search (stopCode/stopValue,
// when given), goes back to where it started: false.
bool dxf_find_pair(DxfFile& file, int32_t code, const char* value, const char* stopValue = nullptr);
// The next section's code (the section field), 0 when there is none.
uint32_t dxf_reader_next_section(DxfFile& file);
// The next table's kind inside TABLES, 0 when there is none.
uint32_t dxf_next_table(DxfFile& file);
