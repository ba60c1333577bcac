// Loading a whole file: sections in turn, tables into the store's tables,
// blocks and entities into their streams.

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "dxf/store/DxfReadParts.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kCannotOpen = 63908;
constexpr int kLineTypeMissing = 63910;
constexpr int kLoadFailed = 62877; // "Error while loading the DXF file!"
constexpr int kEmptyFile = 65045;  // "The file '%s' is empty: it holds no drawing."
constexpr int kBinaryDxf = 65046; // "The file '%s' is a binary DXF file, which this program does not read..."
constexpr int kNoSection = 65047; // "The file '%s' is not a DXF file: it holds no section of one."
constexpr int kOverlongLine = 65048; // "The file '%s' is not a DXF file: a line of it runs on past %s bytes."

// The steps of one load: the store, the file and the progress.
struct Loader {
    Loader(DxfStore& s, DxfFile& f, const CProgressCallbacks& callbacks)
        : store(s), file(f), progress(callbacks)
    {
    }

    DxfStore& store;
    DxfFile& file;
    CPercentReporter progress;
    bool cancelled = false;
    // The last layer looked up by name: entities come in runs on one layer.
    std::string lastLayerName;
    uint32_t lastLayerId = 0;
    bool lastLayerValid = false;

    uint32_t LayerId(const std::string& name)
    {
        if (name.empty())
            return 0;
        if (lastLayerValid && name == lastLayerName)
            return lastLayerId;
        uint32_t id = 0;
        if (const DxfLayerEntry* layer = dxf_layer_by_name(store, name))
            id = layer->id;
        else
            id = dxf_layer_add_automatic(store, name);
        lastLayerName = name;
        lastLayerId = id;
        lastLayerValid = true;
        return id;
    }

    void Report()
    {
        if (file.fileLength <= 0)
            return;
        const int before = percent;
        percent = int(double(gk_dxf_tell(file.input)) * 100.0 / double(file.fileLength));
        if (percent > before) {
            progress.Report(percent);
            // The probe is asked as often as the progress moves.
            cancelled = cancelled || progress.IsCancelled();
        }
    }

    int percent = 0;
};

void Convert(Loader& loader, DxfParsedHeader& parsed, DxfEntityData& data, uint32_t blockId, uint32_t inBlock)
{
    DxfStore& store = loader.store;
    DxfEntityHeader header;
    header.type = parsed.type;
    header.colour = parsed.colour;
    header.thickness = parsed.thickness;
    header.lineTypeScale = parsed.lineTypeScale;
    header.extrusion = parsed.extrusion;
    header.lineWeight = parsed.lineWeight;
    header.constantWidth = parsed.constantWidth;
    header.paperSpace = parsed.paperSpace;
    header.inBlock = inBlock;
    header.layerId = loader.LayerId(parsed.layerName);
    if (!parsed.lineTypeName.empty())
        if (const DxfLineTypeEntry* lineType = dxf_ltype_by_name(store, parsed.lineTypeName))
            header.lineTypeId = lineType->id;
    const auto styleId = [&store](const std::string& name) {
        const DxfTextStyleEntry* style = dxf_style_by_name(store, name);
        return style ? style->id : 0;
    };
    switch (parsed.type) {
    case DXF_TEXT:
    case DXF_MTEXT:
        std::get<DxfTextData>(data).styleId = styleId(parsed.styleName);
        break;
    case DXF_ATTDEF:
        std::get<DxfAttribData>(data).text.styleId = styleId(parsed.styleName);
        break;
    case DXF_INSERT: {
        auto& insert = std::get<DxfInsertData>(data);
        const int block = dxf_block_index_by_name(store, parsed.blockName);
        insert.blockId = block < 0 ? DXF_BLOCK_NOT_FOUND : store.blocks[size_t(block)].entry.id;
        insert.blockName = parsed.blockName;
        if (!insert.More())
            break;
        // An ATTRIB without a layer of its own is on its INSERT's.
        for (DxfAttribData& a : insert.WithMore().attributes) {
            a.layerId = a.layerName.empty() ? header.layerId : loader.LayerId(a.layerName);
            a.text.styleId = styleId(a.styleName);
            a.layerName.clear();
            a.styleName.clear();
        }
        break;
    }
    case DXF_DIMENSION: {
        auto& dimension = std::get<DxfDimensionData>(data);
        // A block defined further on is found by its name when it is used.
        const int block = dxf_block_index_by_name(store, parsed.blockName);
        dimension.blockId = block < 0 ? DXF_BLOCK_NOT_FOUND : store.blocks[size_t(block)].entry.id;
        dimension.blockName = parsed.blockName;
        if (const DxfDimStyleEntry* style = dxf_dimstyle_by_name(store, parsed.styleName))
            dimension.styleId = style->id;
        dimension.styleName = parsed.styleName;
        const std::string& name = parsed.blockName;
        if (name.size() > 2 && name[0] == '*' && (name[1] == 'D' || name[1] == 'd')) {
            const int n = AtoiC(name.c_str() + 2);
            if (n > 0 && uint32_t(n) > store.dimensionBlockCounter)
                store.dimensionBlockCounter = uint32_t(n);
        }
        break;
    }
    default:
        break;
    }
    dxf_entity_add_in(store, blockId, header, std::move(data));
}

// An INSERT with a zero scale (or one that was not a number) would place
// its block as a point or a line: it draws nothing and is not kept, however
// many the file holds.
bool ScaledToNothing(const DxfParsedHeader& parsed, const DxfEntityData& data)
{
    if (parsed.type != DXF_INSERT)
        return false;
    const auto& insert = std::get<DxfInsertData>(data);
    return insert.scaleX == 0.0 || insert.scaleY == 0.0;
}

// Entities up to the end of the section or block; with keep false they are
// read and dropped.
void ReadEntities(Loader& loader, uint32_t blockId, uint32_t inBlock, bool keep)
{
    DxfParsedHeader parsed;
    DxfEntityData data;
    DxfReadLeftOut& leftOut = loader.store.leftOut;
    while (!loader.cancelled && dxf_parse_next_entity(loader.file, parsed, data)) {
        if (!keep)
            ++leftOut.refusedBlockEntities;
        else if (ScaledToNothing(parsed, data))
            ++leftOut.scaledToNothing;
        else
            Convert(loader, parsed, data, blockId, inBlock);
        loader.Report();
    }
}

// The tables: false when the user stops at a missing line type.
bool ReadTables(Loader& loader)
{
    DxfStore& store = loader.store;
    DxfFile& file = loader.file;
    DxfTableEntry entry;
    while (file.section == DXF_SECTION_TABLES) {
        const uint32_t kind = dxf_next_table(file);
        if (kind == 0)
            break;
        while (dxf_next_table_entry(file, entry)) {
            switch (kind) {
            case DXF_TABLE_LTYPE: {
                if (store.ltscale > 0.0) {
                    for (double& e : entry.lineType.elements)
                        e *= store.ltscale;
                    entry.lineType.patternLength *= store.ltscale;
                }
                dxf_table_add_in(store, kind, &entry.lineType);
                break;
            }
            case DXF_TABLE_LAYER: {
                if (store.lineTypes.empty()) {
                    DxfLineTypeEntry continuous;
                    continuous.name = "Continuous";
                    continuous.description = "Solid line";
                    dxf_table_add_in(store, DXF_TABLE_LTYPE, &continuous);
                }
                const DxfLineTypeEntry* lineType = dxf_ltype_by_name(store, entry.lineTypeName);
                if (!lineType && !entry.lineTypeName.empty()) {
                    const std::string text =
                        FormatC(LoadString(kLineTypeMissing).c_str(), entry.lineTypeName.c_str());
                    if (AfxMessageBox(text, MB_YESNO | MB_ICONERROR) != IDYES || store.lineTypes.empty())
                        return false;
                }
                // A layer without a line type group takes the first one too.
                if (!lineType && !store.lineTypes.empty())
                    lineType = &store.lineTypes.front();
                entry.layer.lineTypeId = lineType ? lineType->id : 0;
                dxf_table_add_in(store, kind, &entry.layer);
                break;
            }
            case DXF_TABLE_STYLE:
                dxf_table_add_in(store, kind, &entry.textStyle);
                break;
            case DXF_TABLE_DIMSTYLE: {
                const DxfTextStyleEntry* standard = dxf_style_by_name(store, "STANDARD");
                entry.dimStyle.textStyleId = standard ? standard->id : 0;
                dxf_table_add_in(store, kind, &entry.dimStyle);
                break;
            }
            default:
                break;
            }
        }
    }
    return true;
}

void ReadBlocks(Loader& loader)
{
    DxfStore& store = loader.store;
    DxfFile& file = loader.file;
    DxfBlockEntry block;
    std::string layerName;
    while (!loader.cancelled && file.section == DXF_SECTION_BLOCKS &&
           dxf_next_block(file, block, layerName)) {
        if (const DxfLayerEntry* layer = dxf_layer_by_name(store, layerName))
            block.layerId = layer->id;
        const uint32_t id = dxf_block_add_in(store, block);
        // The entities of a block the store refuses (a name already there,
        // the 257th block) are read and dropped.
        if (file.inBlock)
            ReadEntities(loader, id, 1, id != 0);
    }
}

bool IsBinaryDxf(const char* path)
{
    GkDxfFile* file = gk_dxf_open(path, GK_DXF_READ);
    const bool binary = file && (file->mode & GK_DXF_BINARY);
    gk_dxf_close(file);
    return binary;
}

// Why a file that opened gave no drawing, in the user's words.
void TellWhyNothingWasRead(const char* path, int64_t length, bool overlong)
{
    std::string text;
    if (overlong)
        text = FormatC(LoadString(kOverlongLine).c_str(), path, std::to_string(GK_DXF_LONGEST_LINE).c_str());
    else if (length == 0)
        text = FormatC(LoadString(kEmptyFile).c_str(), path);
    else if (IsBinaryDxf(path))
        text = FormatC(LoadString(kBinaryDxf).c_str(), path);
    else
        text = FormatC(LoadString(kNoSection).c_str(), path);
    AfxMessageBox(text, MB_ICONERROR);
}

} // namespace

int dxf_load(DxfHandle handle, uint32_t blockId, const char* path, const CProgressCallbacks& callbacks)
{
    if (!handle || !path || !dxf_stream_of(*handle, blockId))
        return 0;
    DxfFile* file = dxf_reader_open(path);
    if (!file) {
        AfxMessageBox(LoadString(kCannotOpen) + path + OpenFailureLine(path), MB_OK | MB_ICONERROR);
        return 0;
    }
    DxfStore& store = *handle;
    Loader loader(store, *file, callbacks);
    file->passedOver = &store.leftOut;
    loader.progress.Start();
    store.ltscale = 1.0;
    store.dimasz = 1.0;
    bool ok = true;
    // A file with no section at all is not a drawing exchange file: opening it
    // as an empty drawing would hide that from the user.
    bool sawSection = false;
    while (ok && !loader.cancelled && dxf_reader_next_section(*file) != DXF_SECTION_NONE) {
        sawSection = true;
        switch (file->section) {
        case DXF_SECTION_HEADER:
            while (dxf_read_header_var(store, *file)) {
            }
            break;
        case DXF_SECTION_TABLES:
            ok = ReadTables(loader);
            break;
        case DXF_SECTION_BLOCKS:
            ReadBlocks(loader);
            break;
        case DXF_SECTION_ENTITIES:
            ReadEntities(loader, blockId, 0, true);
            break;
        default:
            break;
        }
    }
    // A line without end is no part of a drawing: nothing of such a file is
    // taken, wherever it stands.
    const bool overlong = file->input->input.overlong();
    const int64_t length = file->fileLength;
    const bool closed = dxf_file_close(file);
    if (!ok || (loader.cancelled && !sawSection))
        return 0;
    if (!sawSection || overlong) {
        TellWhyNothingWasRead(path, length, overlong);
        return 0;
    }
    if (!closed) {
        AfxMessageBox(kLoadFailed, MB_ICONERROR);
        return 0;
    }
    loader.progress.Finish();
    return 1;
}
