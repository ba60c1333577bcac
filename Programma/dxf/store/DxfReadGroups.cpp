// Groups, sections and tables of a DXF file read as text lines.

#include "dxf/store/DxfFile.h"

#include <new>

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
    input->value_keep = DXF_LINE_KEEP;
    file->input = input;
    file->fileLength = input->file_length;
    return file;
}

bool dxf_read_pair(DxfFile& file, DxfPair& pair)
{
    const int32_t code = gk_dxf_read_code(file.input);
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
    file.input->code_keep = DXF_LINE_KEEP;
    return ok;
}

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
    if (name.value == "HEADER")
        file.section = DXF_SECTION_HEADER;
    else if (name.value == "TABLES")
        file.section = DXF_SECTION_TABLES;
    else if (name.value == "BLOCKS")
        file.section = DXF_SECTION_BLOCKS;
    else if (name.value == "ENTITIES")
        file.section = DXF_SECTION_ENTITIES;
    else
        file.section = DXF_SECTION_OTHER;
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
        if (name.value == "LAYER")
            file.tableKind = 8;
        else if (name.value == "LTYPE")
            file.tableKind = 16;
        else if (name.value == "STYLE")
            file.tableKind = 32;
        else if (name.value == "DIMSTYLE")
            file.tableKind = 4;
        else
            file.tableKind = DXF_TABLE_OTHER;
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
        ok = std::fclose(file->output) == 0 && ok;
        std::remove(file->tempPath.c_str());
    }
    delete file;
    return ok;
}
