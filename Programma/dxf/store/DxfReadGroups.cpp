// Groups, sections and tables of a DXF file read as text lines.

#include "dxf/store/DxfFile.h"

#include <new>

// Opens a text DXF file and walks it as pairs of group code and value, down to the section and
// table a caller wants. DxfFile holds the place reached: section, tableKind and inBlock tell what
// is being read, and atEnd that a read failed. Calls go from the outside in: open, next section,
// next table, then its entries, each going on where the last one stopped.
const char* dxf_table_name(uint32_t kind)
{
    switch (kind) {
    case 4:
        return "DIMSTYLE";
    case 8:
        return "LAYER";
    case 16:
        return "LTYPE";
    case 32:
        return "STYLE";
    default:
        return nullptr;
    }
}

const char* dxf_section_name(uint32_t section)
{
    switch (section) {
    case DXF_SECTION_HEADER:
        return "HEADER";
    case DXF_SECTION_TABLES:
        return "TABLES";
    case DXF_SECTION_BLOCKS:
        return "BLOCKS";
    case DXF_SECTION_ENTITIES:
        return "ENTITIES";
    default:
        return nullptr;
    }
}

DxfFile* dxf_reader_open(const char* path)
{
    if (!path)
        return nullptr;
    GkDxfFile* input = gk_dxf_open(path, GK_DXF_READ | GK_DXF_ASCII);
    if (!input)
        return nullptr;
    auto* file = new (std::nothrow) DxfFile;
    if (!file) {
        gk_dxf_close(input);
        return nullptr;
    }
    input->cr_ends_line = true;
    input->code_keep = DXF_LINE_KEEP;
    // A few bytes past what any value keeps, so that a text value cut at
    // its length is known to have been longer.
    input->value_keep = DXF_LINE_KEEP + 8;
    file->input = input;
    file->fileLength = input->file_length;
    return file;
}

bool dxf_read_pair(DxfFile& file, DxfPair& pair)
{
    const int32_t code = gk_dxf_read_code(file.input);
    // A code whose value cannot be read counts as the end too, so pair.code changes only when both
    // parts were read.
    if (code == GK_DXF_EOF || !gk_dxf_read_string(file.input, &pair.value)) {
        file.atEnd = true;
        return false;
    }
    pair.code = code;
    return true;
}

bool dxf_read_switch_pair(DxfFile& file, DxfPair& pair)
{
    file.input->code_keep = DXF_SWITCH_CODE_KEEP;
    const bool ok = dxf_read_pair(file, pair);
    // Put back after a failed read as well, since the limit belongs to the shared input and would
    // otherwise hold for later pairs.
    file.input->code_keep = DXF_LINE_KEEP;
    return ok;
}

// There is one saved place per file: a second save replaces the first, and dxf_read_item_groups
// saves before each pair it reads.
void dxf_save_position(DxfFile& file)
{
    file.savedPosition = gk_dxf_tell(file.input);
}

void dxf_restore_position(DxfFile& file)
{
    gk_dxf_goto(file.input, file.savedPosition);
    file.atEnd = false;
}

bool dxf_find_pair(DxfFile& file, int32_t code, const char* value, const char* stopValue)
{
    // Kept in a local so that a search leaves the caller's saved position alone. A match leaves
    // the file just behind the matching pair; a failure goes back here.
    const int64_t start = gk_dxf_tell(file.input);
    DxfPair pair;
    while (dxf_read_switch_pair(file, pair)) {
        if (pair.code == code && pair.value == value)
            return true;
        if (stopValue && pair.code == 0 && pair.value == stopValue)
            break;
    }
    gk_dxf_goto(file.input, start);
    file.atEnd = false;
    return false;
}

uint32_t dxf_reader_next_section(DxfFile& file)
{
    file.section = DXF_SECTION_NONE;
    file.tableKind = 0;
    file.inBlock = 0;
    if (!dxf_find_pair(file, 0, "SECTION"))
        return DXF_SECTION_NONE;
    DxfPair name;
    if (!dxf_read_switch_pair(file, name))
        return DXF_SECTION_NONE;
    // A section with another name is OTHER, not NONE, so the caller can tell it from the end of
    // the file.
    file.section = DXF_SECTION_OTHER;
    for (uint32_t section :
         {DXF_SECTION_HEADER, DXF_SECTION_TABLES, DXF_SECTION_BLOCKS, DXF_SECTION_ENTITIES})
        if (name.value == dxf_section_name(section))
            file.section = section;
    return file.section;
}

uint32_t dxf_next_table(DxfFile& file)
{
    file.tableKind = 0;
    DxfPair pair;
    while (dxf_read_switch_pair(file, pair)) {
        if (pair.code != 0)
            continue;
        if (pair.value == "ENDSEC")
            break;
        if (pair.value != "TABLE")
            continue;
        DxfPair name;
        if (!dxf_read_switch_pair(file, name))
            break;
        file.tableKind = DXF_TABLE_OTHER;
        // List only kinds that dxf_table_name knows: it returns null for others, and a string must
        // not be compared with null.
        for (uint32_t kind : {4u, 8u, 16u, 32u})
            if (name.value == dxf_table_name(kind))
                file.tableKind = kind;
        return file.tableKind;
    }
    file.section = DXF_SECTION_NONE;
    return 0;
}

bool dxf_file_close(DxfFile* file)
{
    if (!file)
        return true;
    bool ok = true;
    if (file->input)
        ok = gk_dxf_close(file->input);
    if (file->output) {
        // fclose stands before ok so that it runs even when closing the input failed.
        ok = std::fclose(file->output) == 0 && ok;
        std::remove(file->tempPath.c_str());
    }
    delete file;
    return ok;
}
