/*
 * Opens DXF files for reading or writing, closes them, and lays down the writer's section frames.
 * Opening for reading detects the encoding and leaves the stream at the first group. Writing goes
 * to a temporary file, and bits in GkDxfFile::state keep its sections in the order HEADER, TABLES,
 * BLOCKS, ENTITIES: a begin function first supplies the earlier frames still lacking, and refuses
 * when its own section or a later one was already begun. Closing adds the remaining frames and
 * EOF, then renames the temporary file over the target; abandoning removes it instead.
 */
#include "kernel/dxf/GkDxfFile.h"

#include <cstring>
#include <filesystem>
#include <new>

namespace {

// All 22 bytes are compared and written, the closing 0x1A and 0 included; the first group follows
// directly.
constexpr char kBinarySentinel[22] = {'A', 'u', 't', 'o', 'C', 'A', 'D', ' ',  'B',  'i',  'n',
                                      'a', 'r', 'y', ' ', 'D', 'X', 'F', '\r', '\n', 0x1A, 0};

// Null counts as not writing, so the frame functions test this first and can then use file->state.
bool IsWriting(const GkDxfFile* file)
{
    return file && (file->mode & GK_DXF_WRITE) && file->output;
}

bool OpenForReading(GkDxfFile* file, const char* path, bool textOnly)
{
    // Only regular files: opening a FIFO would block until a writer came.
    std::error_code error;
    // The error_code overload turns a failed lookup into false instead of an exception.
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::FILE* handle = std::fopen(path, "rb");
    if (!handle)
        return false;
    // Stays -1 when the seek to the end fails, so the test below covers both a failed seek and a
    // failed ftell.
    long length = -1;
    if (std::fseek(handle, 0, SEEK_END) == 0)
        length = std::ftell(handle);
    if (length < 0 || std::fseek(handle, 0, SEEK_SET) != 0) {
        std::fclose(handle);
        return false;
    }
    file->file_length = length;
    file->input.attach(handle);

    char head[sizeof kBinarySentinel];
    // A file shorter than the sentinel fails this read and is taken as text; the rewind below
    // gives back the bytes consumed here.
    if (!textOnly && file->input.read(head, sizeof head) &&
        std::memcmp(head, kBinarySentinel, sizeof head) == 0) {
        file->mode = GK_DXF_READ | GK_DXF_BINARY;
        file->data_start = sizeof kBinarySentinel;
        return true;
    }
    file->mode = GK_DXF_READ | GK_DXF_ASCII;
    file->data_start = 0;
    return file->input.rewind();
}

bool OpenForWriting(GkDxfFile* file, const char* path, uint32_t flags)
{
    // ASCII wins when both encodings are given: flags 0xB (ASCII, BINARY and WRITE) open a text
    // file.
    const bool binary = !(flags & GK_DXF_ASCII);
    file->path = path;
    // The name only gains a suffix, so the temporary file lies in the target's directory and the
    // rename on close need not cross file systems.
    file->temp_path = file->path + ".gkdxf~";
    // Lines end with CR LF whatever the platform, so the file is written in binary mode.
    file->output = std::fopen(file->temp_path.c_str(), "wb");
    if (!file->output)
        return false;
    file->mode = GK_DXF_WRITE | (binary ? GK_DXF_BINARY : GK_DXF_ASCII);
    if (binary &&
        std::fwrite(kBinarySentinel, 1, sizeof kBinarySentinel, file->output) != sizeof kBinarySentinel) {
        std::fclose(file->output);
        file->output = nullptr;
        std::remove(file->temp_path.c_str());
        return false;
    }
    return true;
}

// Writes what a file opened for writing still lacks: the four sections and EOF.
bool CompleteWrittenFile(GkDxfFile* file)
{
    struct Step {
        uint32_t bit;
        bool (*run)(GkDxfFile*);
    };
    // Kept in file order, because a frame function refuses to run once a later section's bit is
    // set. With state 0x13 (HEADER begun and ended, TABLES begun) the first three steps are
    // skipped and work starts at gk_dxf_end_tables.
    static const Step steps[] = {
        {GK_DXF_HEADER_BEGUN, gk_dxf_begin_header},     {GK_DXF_HEADER_ENDED, gk_dxf_end_header},
        {GK_DXF_TABLES_BEGUN, gk_dxf_begin_tables},     {GK_DXF_TABLES_ENDED, gk_dxf_end_tables},
        {GK_DXF_BLOCKS_BEGUN, gk_dxf_begin_blocks},     {GK_DXF_BLOCKS_ENDED, gk_dxf_end_blocks},
        {GK_DXF_ENTITIES_BEGUN, gk_dxf_begin_entities}, {GK_DXF_ENTITIES_ENDED, gk_dxf_end_entities},
    };
    for (const Step& step : steps) {
        if (!(file->state & step.bit) && !step.run(file))
            return false;
    }
    return gk_dxf_write_group(file, 0, "EOF");
}

// A section frame: its state bit is set before its groups are written, so a
// failed write leaves the section counted.
bool WriteFrame(GkDxfFile* file, uint32_t bit, const char* section)
{
    file->state |= bit;
    if (section)
        return gk_dxf_write_group(file, 0, "SECTION") && gk_dxf_write_group(file, 2, section);
    return gk_dxf_write_group(file, 0, "ENDSEC");
}

} // namespace

GkDxfFile* gk_dxf_open(const char* path, uint32_t flags)
{
    if (!path)
        return nullptr;
    // READ wins when both directions are given. Writing also needs an encoding named, while
    // reading finds its own.
    const bool reading = flags & GK_DXF_READ;
    if (!reading && !((flags & GK_DXF_WRITE) && (flags & (GK_DXF_ASCII | GK_DXF_BINARY))))
        return nullptr;
    auto* file = new (std::nothrow) GkDxfFile;
    if (!file)
        return nullptr;
    const bool opened =
        reading ? OpenForReading(file, path, flags & GK_DXF_ASCII) : OpenForWriting(file, path, flags);
    if (!opened) {
        delete file;
        return nullptr;
    }
    return file;
}

bool gk_dxf_close(GkDxfFile* file)
{
    if (!file)
        return true;
    if (!(file->mode & GK_DXF_WRITE)) {
        const bool closed = file->input.close();
        delete file;
        return closed;
    }
    if (!CompleteWrittenFile(file))
        return false;
    // The flush and ferror bring out write errors that buffering held back. Below, fclose stands
    // to the left of && so that it runs even when ok is already false.
    bool ok = std::fflush(file->output) == 0 && !std::ferror(file->output);
    ok = std::fclose(file->output) == 0 && ok;
    file->output = nullptr;
    // The previous file is replaced only by a completely written one.
    ok = ok && std::rename(file->temp_path.c_str(), file->path.c_str()) == 0;
    if (!ok)
        std::remove(file->temp_path.c_str());
    delete file;
    return ok;
}

void gk_dxf_abandon(GkDxfFile* file)
{
    if (!file)
        return;
    // Only a file opened for writing has an output, so reading never removes anything here.
    if (file->output) {
        std::fclose(file->output);
        std::remove(file->temp_path.c_str());
    }
    file->input.close();
    delete file;
}

int32_t gk_dxf_version(const GkDxfFile* file)
{
    return file ? file->version : GK_DXF_VERSION_R12;
}

bool gk_dxf_begin_header(GkDxfFile* file)
{
    // 0xFF covers the begun and ended bits of the four sections, so HEADER can only be the first
    // frame.
    if (!IsWriting(file) || (file->state & 0xFF))
        return false;
    return WriteFrame(file, GK_DXF_HEADER_BEGUN, "HEADER");
}

bool gk_dxf_end_header(GkDxfFile* file)
{
    // 0xFE is the same set without HEADER_BEGUN: the header can end only once, and before any
    // other section begins.
    if (!IsWriting(file) || !(file->state & GK_DXF_HEADER_BEGUN) || (file->state & 0xFE))
        return false;
    return WriteFrame(file, GK_DXF_HEADER_ENDED, nullptr);
}

bool gk_dxf_begin_tables(GkDxfFile* file)
{
    if (!IsWriting(file))
        return false;
    // On a new file these two steps write an empty HEADER section, so the state reaches 0x11
    // before TABLES is begun.
    if (!(file->state & GK_DXF_HEADER_BEGUN) && !gk_dxf_begin_header(file))
        return false;
    if (!(file->state & GK_DXF_HEADER_ENDED) && !gk_dxf_end_header(file))
        return false;
    if (file->state & (GK_DXF_TABLES_BEGUN | GK_DXF_BLOCKS_BEGUN | GK_DXF_ENTITIES_BEGUN |
                       GK_DXF_TABLES_ENDED | GK_DXF_BLOCKS_ENDED | GK_DXF_ENTITIES_ENDED))
        return false;
    return WriteFrame(file, GK_DXF_TABLES_BEGUN, "TABLES");
}

namespace {
// Any of these bits shows that TABLES has ended or a later section has started, so no table may be
// closed any more.
constexpr uint32_t kAfterTables = GK_DXF_BLOCKS_BEGUN | GK_DXF_ENTITIES_BEGUN | GK_DXF_TABLES_ENDED |
                                  GK_DXF_BLOCKS_ENDED | GK_DXF_ENTITIES_ENDED;
constexpr uint32_t kAfterBlocks = GK_DXF_ENTITIES_BEGUN | GK_DXF_BLOCKS_ENDED | GK_DXF_ENTITIES_ENDED;
} // namespace

bool gk_dxf_end_table(GkDxfFile* file)
{
    if (!IsWriting(file) || !(file->state & GK_DXF_TABLES_BEGUN) || (file->state & kAfterTables) ||
        !(file->state & GK_DXF_TABLE_OR_BLOCK_OPEN))
        return false;
    // Cleared before the write, as WriteFrame sets its bit early, so ENDTAB is not owed a second
    // time after a failed write.
    file->state &= ~GK_DXF_TABLE_OR_BLOCK_OPEN;
    return gk_dxf_write_group(file, 0, "ENDTAB");
}

bool gk_dxf_end_tables(GkDxfFile* file)
{
    if (!IsWriting(file) || !(file->state & GK_DXF_TABLES_BEGUN) || (file->state & kAfterTables))
        return false;
    if ((file->state & GK_DXF_TABLE_OR_BLOCK_OPEN) && !gk_dxf_end_table(file))
        return false;
    return WriteFrame(file, GK_DXF_TABLES_ENDED, nullptr);
}

bool gk_dxf_begin_blocks(GkDxfFile* file)
{
    if (!IsWriting(file))
        return false;
    if (!(file->state & GK_DXF_TABLES_BEGUN) && !gk_dxf_begin_tables(file))
        return false;
    if (!(file->state & GK_DXF_TABLES_ENDED) && !gk_dxf_end_tables(file))
        return false;
    if (file->state &
        (GK_DXF_BLOCKS_BEGUN | GK_DXF_ENTITIES_BEGUN | GK_DXF_BLOCKS_ENDED | GK_DXF_ENTITIES_ENDED))
        return false;
    return WriteFrame(file, GK_DXF_BLOCKS_BEGUN, "BLOCKS");
}

bool gk_dxf_end_block(GkDxfFile* file)
{
    if (!IsWriting(file) || !(file->state & GK_DXF_BLOCKS_BEGUN) || (file->state & kAfterBlocks))
        return false;
    // An open sequence belongs to an entity inside the block, so its SEQEND has to come before
    // ENDBLK.
    if ((file->state & GK_DXF_SEQUENCE_OPEN) && !gk_dxf_write_seqend(file))
        return false;
    file->state &= ~GK_DXF_TABLE_OR_BLOCK_OPEN;
    return gk_dxf_write_group(file, 0, "ENDBLK");
}

bool gk_dxf_end_blocks(GkDxfFile* file)
{
    if (!IsWriting(file) || !(file->state & GK_DXF_BLOCKS_BEGUN) || (file->state & kAfterBlocks))
        return false;
    if ((file->state & GK_DXF_TABLE_OR_BLOCK_OPEN) && !gk_dxf_end_block(file))
        return false;
    return WriteFrame(file, GK_DXF_BLOCKS_ENDED, nullptr);
}

// Called on a new file, this goes back through gk_dxf_begin_blocks and gk_dxf_begin_tables to the
// header, then writes forward. The state grows 0x1, 0x11, 0x13, 0x33, 0x37, 0x77 and ends at 0x7F,
// with three empty sections ahead of ENTITIES.
bool gk_dxf_begin_entities(GkDxfFile* file)
{
    if (!IsWriting(file))
        return false;
    if (!(file->state & GK_DXF_BLOCKS_BEGUN) && !gk_dxf_begin_blocks(file))
        return false;
    if (!(file->state & GK_DXF_BLOCKS_ENDED) && !gk_dxf_end_blocks(file))
        return false;
    if (file->state & (GK_DXF_ENTITIES_BEGUN | GK_DXF_ENTITIES_ENDED))
        return false;
    return WriteFrame(file, GK_DXF_ENTITIES_BEGUN, "ENTITIES");
}

bool gk_dxf_end_entities(GkDxfFile* file)
{
    if (!IsWriting(file) || !(file->state & GK_DXF_ENTITIES_BEGUN) || (file->state & GK_DXF_ENTITIES_ENDED))
        return false;
    if ((file->state & GK_DXF_SEQUENCE_OPEN) && !gk_dxf_write_seqend(file))
        return false;
    return WriteFrame(file, GK_DXF_ENTITIES_ENDED, nullptr);
}

// SEQEND is written with a layer group of its own, taken from file->layer, or "0" when that is
// empty.
bool gk_dxf_write_seqend(GkDxfFile* file)
{
    if (!IsWriting(file))
        return false;
    file->state &= ~GK_DXF_SEQUENCE_OPEN;
    return gk_dxf_write_group(file, 0, "SEQEND") &&
           gk_dxf_write_group(file, 8, file->layer.empty() ? "0" : file->layer.c_str());
}
