#pragma once

// The kernel's own DXF R11/R12 file layer: opening ASCII or binary files,
// reading and writing single groups, locating sections, tables and blocks,
// and the writer's section frames.

#include "kernel/dxf/GkDxfStream.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Flags of gk_dxf_open, also kept in GkDxfFile::mode (reading adds the
// detected encoding).
inline constexpr uint32_t GK_DXF_ASCII = 0x1;
inline constexpr uint32_t GK_DXF_BINARY = 0x2;
inline constexpr uint32_t GK_DXF_READ = 0x4;
inline constexpr uint32_t GK_DXF_WRITE = 0x8;

// Status of the group readers at the end of the file or after a failed read.
inline constexpr int32_t GK_DXF_EOF = -1001;

// Section state bits of GkDxfFile::state. Writing: begun / ended; reading:
// the section's position is known (the first four only).
inline constexpr uint32_t GK_DXF_HEADER_BEGUN = 0x1;
inline constexpr uint32_t GK_DXF_TABLES_BEGUN = 0x2;
inline constexpr uint32_t GK_DXF_BLOCKS_BEGUN = 0x4;
inline constexpr uint32_t GK_DXF_ENTITIES_BEGUN = 0x8;
inline constexpr uint32_t GK_DXF_HEADER_ENDED = 0x10;
inline constexpr uint32_t GK_DXF_TABLES_ENDED = 0x20;
inline constexpr uint32_t GK_DXF_BLOCKS_ENDED = 0x40;
inline constexpr uint32_t GK_DXF_ENTITIES_ENDED = 0x80;
inline constexpr uint32_t GK_DXF_TABLE_OR_BLOCK_OPEN = 0x100; // owes ENDTAB or ENDBLK
inline constexpr uint32_t GK_DXF_SEQUENCE_OPEN = 0x1000;      // owes SEQEND

// Kinds of gk_dxf_seek.
inline constexpr int32_t GK_DXF_SEEK_ENTITIES = 0; // or the named block when a name is given
inline constexpr int32_t GK_DXF_SEEK_BLOCKS = 1;
inline constexpr int32_t GK_DXF_SEEK_TABLE = 2;
inline constexpr int32_t GK_DXF_SEEK_POSITION = 3;
inline constexpr int32_t GK_DXF_SEEK_HEADER = 4;

// The DXF version of the group templates: R11/R12.
inline constexpr int32_t GK_DXF_VERSION_R12 = 11;

// Longest string value kept; the rest of a longer value is read and dropped so
// that the groups stay in step.
inline constexpr size_t GK_DXF_MAX_STRING = 511;
// Longest line (or binary string) read: one that runs on past this is no
// group of a drawing exchange file, and reading stops there as at the end
// of the file (GkDxfStream::overlong tells it). No real file comes near.
inline constexpr size_t GK_DXF_LONGEST_LINE = size_t(1) << 20;

enum GkDxfValueKind : int32_t {
    GK_DXF_KIND_UNKNOWN = 0,
    GK_DXF_KIND_STRING = 1,
    GK_DXF_KIND_REAL = 2,
    GK_DXF_KIND_INTEGER = 3,
};

// One group value of any kind; the reader fills the member of the code's kind.
struct GkDxfValue {
    double real = 0.0;
    int32_t integer = 0;
    std::string text;
};

// A block definition found in BLOCKS: its name and the position just after
// its (0, "BLOCK") group.
struct GkDxfBlockRef {
    std::string name;
    int64_t position = 0;
};

struct GkDxfFile {
    GkDxfStream input;           // reading
    std::FILE* output = nullptr; // writing
    uint32_t mode = 0;
    int32_t version = GK_DXF_VERSION_R12;
    int64_t header_pos = 0;
    int64_t tables_pos = 0;
    int64_t blocks_pos = 0;
    int64_t entities_pos = 0;
    int64_t data_start = 0; // first group: 22 in a binary file, else 0
    int64_t file_length = 0;
    bool blocks_indexed = false;
    std::vector<GkDxfBlockRef> blocks;
    uint32_t state = 0;
    std::string layer; // layer of the last entity read; the writer's SEQEND uses it
    // Text line rules of an ASCII file: the bytes kept of a code line and of a
    // value line (the rest is read and dropped), and whether a CR alone ends a
    // line. The kernel's own reader keeps the defaults.
    size_t code_keep = GK_DXF_MAX_STRING;
    size_t value_keep = GK_DXF_MAX_STRING;
    bool cr_ends_line = false;
    size_t line_limit = GK_DXF_LONGEST_LINE;
    // Writing goes to a temporary file beside the target, renamed over it on close.
    std::string path;
    std::string temp_path;
};

// Opening and closing. Reading detects a binary file, unless GK_DXF_ASCII is
// given with GK_DXF_READ: every file is then read as text.
GkDxfFile* gk_dxf_open(const char* path, uint32_t flags);
bool gk_dxf_close(GkDxfFile* file);
// Drops a file opened for writing without touching the target (the temporary
// file is removed); closes a file opened for reading.
void gk_dxf_abandon(GkDxfFile* file);
int32_t gk_dxf_version(const GkDxfFile* file);

// Positions the file for the next entity read (kinds above). Kind 3 moves to
// `position`; the other kinds ignore it. False leaves the position unchanged.
bool gk_dxf_seek(GkDxfFile* file, const char* name, int32_t kind, int64_t position = 0);

// The text of a group value as a number: an optional sign after leading
// blanks, the digits up to the first other character; no digits give 0, an
// integer beyond 32 bits saturates. Reals are read with '.' whatever the
// locale.
int32_t gk_dxf_parse_int(std::string_view text);
double gk_dxf_parse_real(std::string_view text);

// Group reading.
GkDxfValueKind gk_dxf_value_kind(int32_t code);
int32_t gk_dxf_read_code(GkDxfFile* file);
bool gk_dxf_read_string(GkDxfFile* file, std::string* out);
bool gk_dxf_read_int(GkDxfFile* file, int32_t* out);
bool gk_dxf_read_real(GkDxfFile* file, double* out);
// Reads the value of the group whose code was just read into the target's
// member of the code's kind; skips it with no target or an unknown code.
bool gk_dxf_read_value(GkDxfFile* file, int32_t code, GkDxfValue* target);
bool gk_dxf_skip_value(GkDxfFile* file, int32_t code);
bool gk_dxf_find_group(GkDxfFile* file, int32_t code, const char* value, int64_t* position_out);
bool gk_dxf_find_pair(GkDxfFile* file, int32_t code1, const char* value1, int32_t code2, const char* value2,
                      int64_t* position_out);
int64_t gk_dxf_tell(const GkDxfFile* file);
bool gk_dxf_goto(GkDxfFile* file, int64_t position);

// Writing.
bool gk_dxf_write_group(GkDxfFile* file, int32_t code, const char* string);
bool gk_dxf_begin_header(GkDxfFile* file);
bool gk_dxf_end_header(GkDxfFile* file);
bool gk_dxf_begin_tables(GkDxfFile* file);
bool gk_dxf_end_table(GkDxfFile* file);
bool gk_dxf_end_tables(GkDxfFile* file);
bool gk_dxf_begin_blocks(GkDxfFile* file);
bool gk_dxf_end_block(GkDxfFile* file);
bool gk_dxf_end_blocks(GkDxfFile* file);
bool gk_dxf_begin_entities(GkDxfFile* file);
bool gk_dxf_end_entities(GkDxfFile* file);
bool gk_dxf_write_seqend(GkDxfFile* file);
