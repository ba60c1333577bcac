// Locating sections, tables and named blocks. Found positions are cached so
// that repeated seeks need no new pass over the file.

#include "kernel/dxf/GkDxfFile.h"

#include <cstring>

namespace {

// Both searches start at the file's current position, so a section that lies earlier is missed;
// LocateSection makes up for that with a second pass.
bool SearchSection(GkDxfFile* file, const char* name)
{
    // HEADER is found through any (2, "HEADER"); the others need (0, "SECTION") right before.
    if (std::strcmp(name, "HEADER") == 0)
        return gk_dxf_find_group(file, 2, name, nullptr);
    return gk_dxf_find_pair(file, 0, "SECTION", 2, name, nullptr);
}

// Returns true with the file at the section's recorded position, or false with the file sent back
// to where it was. The bit in file->state tells whether slot holds a position, so a caller must
// pass the bit and the field that belong together.
bool LocateSection(GkDxfFile* file, uint32_t bit, int64_t& slot, const char* name)
{
    const int64_t start = gk_dxf_tell(file);
    if (file->state & bit)
        return gk_dxf_goto(file, slot);
    bool found = SearchSection(file, name);
    if (!found && gk_dxf_goto(file, file->data_start))
        found = SearchSection(file, name); // it may lie before the start position
    if (!found) {
        gk_dxf_goto(file, start);
        return false;
    }
    slot = gk_dxf_tell(file);
    file->state |= bit;
    return true;
}

bool LocateBlocks(GkDxfFile* file)
{
    return LocateSection(file, GK_DXF_BLOCKS_BEGUN, file->blocks_pos, "BLOCKS");
}

// One pass over BLOCKS recording each block's name and where its groups begin.
bool BuildBlockIndex(GkDxfFile* file)
{
    if (!LocateBlocks(file))
        return false;
    std::string name;
    for (;;) {
        if (!gk_dxf_find_group(file, 0, nullptr, nullptr) || !gk_dxf_read_string(file, &name))
            return false;
        // SECTION ends the pass too, so a BLOCKS section that lacks its ENDSEC does not run on
        // into the next one. Running out of groups before either gives false.
        if (name == "ENDSEC" || name == "SECTION")
            return true;
        if (name != "BLOCK")
            continue;
        GkDxfBlockRef block;
        // Taken after the value BLOCK is read and before the name is looked for, so a later seek
        // lands ahead of the block's group 2.
        block.position = gk_dxf_tell(file);
        if (!gk_dxf_find_group(file, 2, nullptr, nullptr) || !gk_dxf_read_string(file, &block.name))
            return false;
        file->blocks.push_back(std::move(block));
    }
}

bool SeekBlock(GkDxfFile* file, const char* name)
{
    if (!file->blocks_indexed) {
        const int64_t start = gk_dxf_tell(file);
        const bool built = BuildBlockIndex(file);
        // Indexing moves the file. Restoring the position here means that a name not found below
        // leaves the caller where it was.
        gk_dxf_goto(file, start);
        if (!built) {
            // A pass that failed midway has already recorded some blocks, and a retry would append
            // them again.
            file->blocks.clear();
            return false;
        }
        file->blocks_indexed = true;
    }
    for (const GkDxfBlockRef& block : file->blocks) {
        if (block.name == name)
            return gk_dxf_goto(file, block.position);
    }
    return false;
}

// Success leaves the file at the first group 70 found after the table's name. A failed step
// returns to start, but a TABLES position found on the way stays cached.
bool SeekTable(GkDxfFile* file, const char* name)
{
    if (!name)
        return false;
    const int64_t start = gk_dxf_tell(file);
    if (LocateSection(file, GK_DXF_TABLES_BEGUN, file->tables_pos, "TABLES") &&
        gk_dxf_find_group(file, 2, name, nullptr) && gk_dxf_find_group(file, 70, nullptr, nullptr))
        return true;
    gk_dxf_goto(file, start);
    return false;
}

} // namespace

// For GK_DXF_SEEK_ENTITIES a name selects a block from the index, and null selects the ENTITIES
// section itself. GK_DXF_SEEK_POSITION accepts file_length as well, which is the end of the data.
bool gk_dxf_seek(GkDxfFile* file, const char* name, int32_t kind, int64_t position)
{
    if (!file || !(file->mode & GK_DXF_READ))
        return false;
    switch (kind) {
    case GK_DXF_SEEK_ENTITIES:
        if (name)
            return SeekBlock(file, name);
        return LocateSection(file, GK_DXF_ENTITIES_BEGUN, file->entities_pos, "ENTITIES");
    case GK_DXF_SEEK_BLOCKS:
        return LocateBlocks(file);
    case GK_DXF_SEEK_TABLE:
        return SeekTable(file, name);
    case GK_DXF_SEEK_POSITION:
        return position >= 0 && position <= file->file_length && gk_dxf_goto(file, position);
    case GK_DXF_SEEK_HEADER:
        return LocateSection(file, GK_DXF_HEADER_BEGUN, file->header_pos, "HEADER");
    default:
        return false;
    }
}
