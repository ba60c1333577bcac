// The writer's file, groups, sections and tables, and dxf_save.

#include "dxf/store/DxfWriter.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/TextEncoding.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Shown for each way a save can fail: the temporary file cannot be created, a group is not
// written, or the finish goes wrong. The path is appended to the message text.
constexpr int kCannotWrite = 62928;
constexpr const char* kContinuous = "CONTINUOUS";

// Every group in the file passes through here as two lines, code then value: WriteLines(file, 0,
// "EOF") puts out "0", CR LF, "EOF", CR LF. The value must already be in the file's encoding and
// hold no line break, since an extra line would put all later code and value pairs out of step.
bool WriteLines(DxfFile& file, int code, const std::string& value)
{
    if (!file.output)
        return false;
    const std::string line = std::to_string(code) + "\r\n" + value + "\r\n";
    // A short write is remembered in the file, so dxf_writer_close refuses to replace the target
    // even when a caller dropped the false result.
    if (std::fwrite(line.data(), 1, line.size(), file.output) != line.size()) {
        file.failed = true;
        return false;
    }
    return true;
}

// Guard of the four table entry writers: an entry is accepted only while its own kind of table is
// open. The section is compared for equality, so the combined value of an open block does not
// match either.
bool InTable(const DxfFile& file, uint32_t kind)
{
    return file.openSection == DXF_SECTION_TABLES && file.openTable == kind;
}

} // namespace

// Output goes to a temporary name beside the target, which is not touched before dxf_writer_close.
// The caller owns the result and must end with dxf_writer_close or dxf_writer_abandon. Null means
// there is nothing to free.
DxfFile* dxf_writer_open(const char* path)
{
    if (!path)
        return nullptr;
    auto* file = new (std::nothrow) DxfFile;
    if (!file)
        return nullptr;
    file->writer = true;
    file->path = path;
    file->tempPath = file->path + ".tf-temp";
    // Binary mode, because WriteLines puts the CR itself; text mode on Windows would turn CR LF
    // into CR CR LF.
    file->output = std::fopen(file->tempPath.c_str(), "wb");
    if (!file->output) {
        AfxMessageBox(LoadString(kCannotWrite) + path, MB_OK | MB_ICONERROR);
        delete file;
        return nullptr;
    }
    return file;
}

bool dxf_writer_close(DxfFile* file)
{
    if (!file)
        return false;
    // The file is not freed on this path: the caller still owns it and can end the section or
    // abandon the file.
    if (file->openSection)
        return false;
    bool ok = WriteLines(*file, 0, "EOF") && !file->failed;
    // The call stands before "&& ok" here and in the next step, so flush and close run even after
    // an earlier failure. Flushing brings out errors of buffered data, such as a full disk, that
    // fwrite did not report.
    ok = std::fflush(file->output) == 0 && !std::ferror(file->output) && ok;
    ok = std::fclose(file->output) == 0 && ok;
    file->output = nullptr;
    // Here ok stands first, so the rename is tried only for a complete and closed file. It has to
    // follow fclose, as Windows does not rename a file that is open this way.
    ok = ok && std::rename(file->tempPath.c_str(), file->path.c_str()) == 0;
    if (!ok) {
        std::remove(file->tempPath.c_str());
        AfxMessageBox(LoadString(kCannotWrite) + file->path, MB_OK | MB_ICONERROR);
    }
    delete file;
    return ok;
}

void dxf_writer_abandon(DxfFile* file)
{
    if (!file)
        return;
    // The temporary file is closed before it is removed, for the same reason as in
    // dxf_writer_close.
    if (file->output) {
        std::fclose(file->output);
        std::remove(file->tempPath.c_str());
    }
    delete file;
}

// Text from the store goes through here, to be converted from UTF-8. The direct WriteLines calls
// pass plain ASCII, which is the same in both encodings.
bool dxf_write_string(DxfFile& file, int code, const std::string& value)
{
    return WriteLines(file, code, Utf8ToCp1252(value));
}

bool dxf_write_int(DxfFile& file, int code, int value)
{
    return WriteLines(file, code, std::to_string(value));
}

// Six decimals: 0.1234567 is written as 0.123457 and 0.0000001 as 0.000000. Values that must
// survive a round trip need dxf_write_real_exact.
bool dxf_write_real(DxfFile& file, int code, double value)
{
    return WriteLines(file, code, FormatC("%f", value));
}

bool dxf_write_real_exact(DxfFile& file, int code, double value)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    // The shortest form of a double takes far fewer than 64 characters, so the fallback is only a
    // guard.
    if (error != std::errc())
        return dxf_write_real(file, code, value);
    std::string out(text, end);
    // Marks whole numbers as reals: 3 comes out of to_chars as "3" and is written as "3.0", while
    // 2.5 and 1e+30 stay as they are. The "n" in the set keeps "inf" and "nan" from getting a
    // ".0".
    if (out.find_first_of(".en") == std::string::npos)
        out += ".0";
    return WriteLines(file, code, out);
}

bool dxf_begin_section(DxfFile& file, uint32_t section)
{
    const char* name = dxf_section_name(section);
    // Sections do not nest, and each can be written once: sectionsDone collects a bit for every
    // section that was ended.
    if (!name || file.openSection || (file.sectionsDone & section))
        return false;
    // The state changes before the lines are written, so after a failed write the section still
    // counts as open and dxf_end_section still matches it.
    file.openSection = section;
    const bool a = WriteLines(file, 0, "SECTION");
    const bool b = WriteLines(file, 2, name);
    return a && b;
}

bool dxf_end_section(DxfFile& file)
{
    // An open table must be ended first, or its ENDTAB would land outside the section.
    if (!file.openSection || file.openTable)
        return false;
    file.sectionsDone |= file.openSection & 0xFF;
    file.openSection = 0;
    return WriteLines(file, 0, "ENDSEC");
}

bool dxf_begin_table(DxfFile& file, uint32_t kind)
{
    const char* name = dxf_table_name(kind);
    // Tables follow the rules of sections, one at a time and once each, and exist only inside the
    // TABLES section.
    if (!name || file.openSection != DXF_SECTION_TABLES || file.openTable || (file.tablesDone & kind))
        return false;
    file.openTable = kind;
    const bool a = WriteLines(file, 0, "TABLE");
    const bool b = WriteLines(file, 2, name);
    return a && b;
}

bool dxf_end_table(DxfFile& file)
{
    if (!file.openTable)
        return false;
    file.tablesDone |= file.openTable;
    file.openTable = 0;
    return WriteLines(file, 0, "ENDTAB");
}

bool dxf_write_ltype(DxfFile& file, const DxfLineTypeEntry& e)
{
    if (!InTable(file, DXF_TABLE_LTYPE))
        return false;
    // "&=" does not short-circuit: later groups are still attempted after a failure, and one false
    // result stays to the end. The other entry writers and dxf_save work the same way.
    bool ok = dxf_write_string(file, 0, "LTYPE");
    ok &= dxf_write_string(file, 2, e.name);
    ok &= dxf_write_int(file, 70, e.flags);
    ok &= dxf_write_string(file, 3, e.description);
    ok &= dxf_write_int(file, 72, 65);
    // The count in group 73 and the number of 49 groups come from the same clamped value, so they
    // agree: an elementCount of -1 gives 73 with 0 and no 49 group.
    const int count = std::clamp<int>(e.elementCount, 0, int(DXF_MAX_LTYPE_ELEMENTS));
    ok &= dxf_write_int(file, 73, count);
    ok &= dxf_write_real(file, 40, e.patternLength);
    for (int i = 0; i < count; ++i)
        ok &= dxf_write_real(file, 49, e.elements[size_t(i)]);
    return ok;
}

// The entry holds only the id of its line type, so the caller looks up the name. For an off layer
// the absolute value is taken before negating: a stored 7 or -7 both give -7.
bool dxf_write_layer(DxfFile& file, const DxfLayerEntry& e, const std::string& lineTypeName)
{
    if (!InTable(file, DXF_TABLE_LAYER))
        return false;
    bool ok = dxf_write_string(file, 0, "LAYER");
    ok &= dxf_write_string(file, 2, e.name);
    ok &= dxf_write_int(file, 70, 0);
    // An off layer has a negative colour number.
    ok &= dxf_write_int(file, 62, e.on ? e.colour : -std::abs(int(e.colour)));
    ok &= dxf_write_string(file, 6, lineTypeName);
    ok &= dxf_write_int(file, 370, e.lineWeight);
    return ok;
}

// The two heights are written exactly, because they may be scaled by the drawing and must read
// back unchanged; the width factor and the oblique angle get six decimals.
bool dxf_write_style(DxfFile& file, const DxfTextStyleEntry& e)
{
    if (!InTable(file, DXF_TABLE_STYLE))
        return false;
    bool ok = dxf_write_string(file, 0, "STYLE");
    ok &= dxf_write_string(file, 2, e.name);
    ok &= dxf_write_string(file, 3, e.fontFile);
    ok &= dxf_write_int(file, 70, e.flags);
    ok &= dxf_write_int(file, 71, e.generationFlags);
    ok &= dxf_write_real_exact(file, 40, e.fixedHeight);
    ok &= dxf_write_real(file, 41, e.widthFactor);
    ok &= dxf_write_real_exact(file, 42, e.lastHeight);
    ok &= dxf_write_real(file, 50, e.oblique);
    return ok;
}

// Values come from the entry's dimension variables; groups with a literal value here are the same
// for every style and do not reflect the entry.
bool dxf_write_dimstyle(DxfFile& file, const DxfDimStyleEntry& e)
{
    if (!InTable(file, DXF_TABLE_DIMSTYLE))
        return false;
    const DxfDimVars& v = e.vars;
    bool ok = dxf_write_string(file, 0, "DIMSTYLE");
    ok &= dxf_write_string(file, 2, e.name);
    ok &= dxf_write_int(file, 70, 0);
    ok &= dxf_write_string(file, 3, v.strings[DIMPOST]);
    ok &= dxf_write_string(file, 4, v.strings[DIMAPOST]);
    ok &= dxf_write_string(file, 5, "");
    ok &= dxf_write_string(file, 6, v.strings[DIMBLK1]);
    ok &= dxf_write_string(file, 7, v.strings[DIMBLK2]);
    // Needs the enumerators from DIMSCALE to DIMCEN to be consecutive, and kDxfDimRealCodes to be
    // in the same order as the reals.
    for (int i = DIMSCALE; i <= DIMCEN; ++i)
        ok &= dxf_write_real(file, kDxfDimRealCodes[size_t(i)], v.reals[size_t(i)]);
    ok &= dxf_write_real(file, 142, 0.0);
    ok &= dxf_write_real(file, 143, v.reals[DIMALTF]);
    ok &= dxf_write_real(file, 144, v.reals[DIMLFAC]);
    ok &= dxf_write_real(file, 145, 0.0);
    ok &= dxf_write_real(file, 146, v.reals[DIMTFAC]);
    ok &= dxf_write_real(file, 147, v.reals[DIMGAP]);
    const auto in = [&](DxfDimInt i) { return v.ints[size_t(i)]; };
    // Group code and value pairs, written in the order listed.
    const std::pair<int, int> ints[] = {
        {71, in(DIMTOL)},
        {72, 0},
        {73, in(DIMTIH)},
        {74, 1},
        {75, in(DIMSE1)},
        {76, in(DIMSE2)},
        {77, in(DIMTAD)},
        {78, in(DIMZIN)},
        {170, in(DIMALT)},
        {171, in(DIMALTD)},
        {172, in(DIMTOFL)},
        {173, 1},
        {174, 0},
        {175, in(DIMSOXD)},
        {176, 0},
        {177, in(DIMCLRE)},
        {178, in(DIMCLRT)},
        {271, in(DIMDEC)},
        {272, in(DIMTDEC)},
        {273, in(DIMALTU)},
        {274, in(DIMALTTD)},
        {275, in(DIMAUNIT)},
        {280, in(DIMJUST)},
        {281, in(DIMSD1)},
        {282, in(DIMSD2)},
        {283, in(DIMTOLJ)},
        {288, in(DIMUPT)},
    };
    for (const auto& [code, value] : ints)
        ok &= dxf_write_int(file, code, value);
    return ok;
}

bool dxf_begin_block(DxfFile& file, const std::string& name, const std::string& layerName, double x, double y,
                     int flags, const std::string& handle)
{
    // Also refuses a block inside a block, since an open block changes openSection to the combined
    // value set next.
    if (file.openSection != DXF_SECTION_BLOCKS)
        return false;
    // The combined value marks an open block. dxf_end_block looks for exactly this value and sets
    // it back to BLOCKS, so the next block can begin.
    file.openSection = DXF_SECTION_BLOCKS | DXF_SECTION_ENTITIES;
    // Kept until dxf_end_block, so that polylines written in between can name their owner.
    file.blockHandle = handle;
    bool ok = dxf_write_string(file, 0, "BLOCK");
    if (!handle.empty())
        ok &= dxf_write_string(file, 5, handle);
    ok &= dxf_write_string(file, 8, layerName);
    ok &= dxf_write_string(file, 2, name);
    ok &= dxf_write_int(file, 70, flags);
    ok &= dxf_write_real(file, 10, x);
    ok &= dxf_write_real(file, 20, y);
    ok &= dxf_write_string(file, 3, name);
    return ok;
}

bool dxf_end_block(DxfFile& file)
{
    if (file.openSection != (DXF_SECTION_BLOCKS | DXF_SECTION_ENTITIES))
        return false;
    file.openSection = DXF_SECTION_BLOCKS;
    file.blockHandle.clear();
    return dxf_write_string(file, 0, "ENDBLK");
}

bool dxf_writer_set_layer(DxfFile& file, const char* layerName, const char* lineTypeName)
{
    if (!layerName)
        return false;
    file.layer = layerName;
    file.lineType = lineTypeName ? lineTypeName : "";
    return true;
}

void dxf_writer_set_color(DxfFile& file, int colour)
{
    file.colour = colour;
}

void dxf_writer_set_text_style(DxfFile& file, const char* styleName)
{
    if (styleName)
        file.textStyle = styleName;
}

namespace {

// Writes one stream's entities, one progress step each.
bool WriteStream(const DxfStore& store, DxfFile& file, const DxfEntityStream& stream,
                 CPercentReporter& progress, size_t& written, size_t total)
{
    bool ok = true;
    for (size_t i = 0; i < stream.Count(); ++i) {
        const DxfEntityView entity = stream.At(i);
        // Erased entities are not written but still count as a step, because the total includes
        // them; otherwise progress would stop short of 100.
        if (!entity.header->erased)
            ok &= dxf_write_entity(store, file, entity);
        ++written;
        // The total is at least 1 here, as it counts the entity just handled. With 50 of 200 done
        // this reports 25.
        progress.Report(int(double(written) * 100.0 / double(total)));
    }
    return ok;
}

} // namespace

int dxf_save(DxfHandle handle, const char* path, const CProgressCallbacks& callbacks)
{
    if (!handle || !path)
        return 0;
    const DxfStore& store = *handle;
    CPercentReporter progress(callbacks);
    progress.Start();
    size_t total = store.entities.Count();
    for (const DxfBlock& block : store.blocks)
        total += block.stream.Count();
    size_t written = 0;

    // dxf_writer_open has already shown the message when it returns null.
    DxfFile* opened = dxf_writer_open(path);
    if (!opened)
        return 0;
    DxfFile& file = *opened;
    // Blocks carry the handles 1 to n for their polylines to name as owner:
    // readers that make a polyline's SEQEND the moment they meet the
    // polyline give it that owner. A reader numbers the rest from $HANDSEED.
    const auto handleOf = [](size_t index) { return FormatC("%zX", index + 1); };
    bool ok = dxf_begin_section(file, DXF_SECTION_HEADER);
    if (!store.blocks.empty()) {
        // The seed is the first handle no block uses: 15 blocks take 1 to F, and handleOf(15)
        // gives 10 in hexadecimal.
        ok &= dxf_write_string(file, 9, "$HANDSEED");
        ok &= dxf_write_string(file, 5, handleOf(store.blocks.size()));
    }
    ok &= dxf_end_section(file);

    ok &= dxf_begin_section(file, DXF_SECTION_TABLES);
    // A layer without a line type (one the reader made for an entity) is
    // written as continuous, and the table then holds that line type.
    bool continuousMissing = false;
    for (const DxfLayerEntry& e : store.layers)
        continuousMissing = continuousMissing || !dxf_ltype_by_id(store, e.lineTypeId);
    // When the store has this line type, layers refer to it by the store's own spelling of the
    // name.
    const DxfLineTypeEntry* continuous = dxf_ltype_by_name(store, kContinuous);
    const std::string continuousName = continuous ? continuous->name : kContinuous;
    // The extra entry is needed only when some layer lacks a line type and the store has no
    // continuous one; adding it otherwise would give an unused or a double entry.
    continuousMissing = continuousMissing && !continuous;
    ok &= dxf_begin_table(file, DXF_TABLE_LTYPE);
    if (continuousMissing) {
        DxfLineTypeEntry solid;
        solid.name = kContinuous;
        solid.description = "Solid line";
        ok &= dxf_write_ltype(file, solid);
    }
    for (const DxfLineTypeEntry& e : store.lineTypes)
        ok &= dxf_write_ltype(file, e);
    ok &= dxf_end_table(file);
    ok &= dxf_begin_table(file, DXF_TABLE_LAYER);
    for (const DxfLayerEntry& e : store.layers) {
        const DxfLineTypeEntry* lineType = dxf_ltype_by_id(store, e.lineTypeId);
        ok &= dxf_write_layer(file, e, lineType ? lineType->name : continuousName);
    }
    ok &= dxf_end_table(file);
    ok &= dxf_begin_table(file, DXF_TABLE_STYLE);
    for (const DxfTextStyleEntry& e : store.textStyles)
        ok &= dxf_write_style(file, e);
    ok &= dxf_end_table(file);
    ok &= dxf_begin_table(file, DXF_TABLE_DIMSTYLE);
    for (const DxfDimStyleEntry& e : store.dimStyles)
        ok &= dxf_write_dimstyle(file, e);
    ok &= dxf_end_table(file);
    ok &= dxf_end_section(file);

    ok &= dxf_begin_section(file, DXF_SECTION_BLOCKS);
    for (size_t i = 0; i < store.blocks.size(); ++i) {
        const DxfBlock& block = store.blocks[i];
        // A block whose layer id is not found goes on layer "0".
        const DxfLayerEntry* layer = dxf_layer_by_id(store, block.entry.layerId);
        ok &= dxf_begin_block(file, block.entry.name, layer ? layer->name : "0", block.entry.base.x,
                              block.entry.base.y, block.entry.flags, handleOf(i));
        // The written counter is shared by all streams, so progress runs on from block to block
        // and into the entities.
        ok &= WriteStream(store, file, block.stream, progress, written, total);
        ok &= dxf_end_block(file);
    }
    ok &= dxf_end_section(file);

    ok &= dxf_begin_section(file, DXF_SECTION_ENTITIES);
    ok &= WriteStream(store, file, store.entities, progress, written, total);
    ok &= dxf_end_section(file);

    // A failed group anywhere ends here, with the temporary file dropped and one message for the
    // whole save.
    if (!ok) {
        dxf_writer_abandon(opened);
        AfxMessageBox(LoadString(kCannotWrite) + path, MB_OK | MB_ICONERROR);
        return 0;
    }
    progress.Finish();
    // dxf_writer_close shows its own message and frees the file. No section is open at this point,
    // so its early return cannot apply.
    return dxf_writer_close(opened) ? 1 : 0;
}
