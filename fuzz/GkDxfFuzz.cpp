// Feeds arbitrary bytes to the kernel's DXF reader as a file: every section
// and block seek, every entity read and converted to a curve. Any crash, leak,
// hang or sanitizer report is a fault of the reader.

#include "FuzzFiles.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/dxf/GkDxf.h"

#include <string>

namespace {

// The reader takes a path: each input is written to a file of this process.
const std::string& InputPath()
{
    static const std::string path = MakeFuzzFolder("tf_dxf_fuzz") + "in.dxf";
    return path;
}

void ReadAllEntities(GkDxfFile* file)
{
    // Bounded by the input: every entity read consumes at least one group.
    while (GkDxfEntity* entity = gk_dxf_read_entity(file, nullptr)) {
        gk_curve_free(gk_dxf_entity_to_curve(entity));
        gk_dxf_entity_free(entity);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzFile(InputPath(), data, size);
    GkDxfFile* file = gk_dxf_open(InputPath().c_str(), GK_DXF_READ);
    if (!file)
        return 0;
    if (gk_dxf_seek(file, nullptr, GK_DXF_SEEK_ENTITIES))
        ReadAllEntities(file);
    if (gk_dxf_seek(file, "MARK", GK_DXF_SEEK_ENTITIES))
        ReadAllEntities(file);
    gk_dxf_seek(file, "CROSS", GK_DXF_SEEK_ENTITIES);
    gk_dxf_seek(file, "LAYER", GK_DXF_SEEK_TABLE);
    gk_dxf_seek(file, nullptr, GK_DXF_SEEK_HEADER);
    if (gk_dxf_seek(file, nullptr, GK_DXF_SEEK_POSITION, static_cast<int64_t>(size / 2)))
        ReadAllEntities(file);
    gk_dxf_close(file);

    GkDxfFilter* filter = gk_dxf_filter_new(GK_DXF_ALL_TYPES, "0", GK_DXF_ANY_COLOR);
    GkList* curves = gk_dxf_read_file_curves(InputPath().c_str(), nullptr, filter, nullptr);
    gk_list_free_with(curves, gk_curve_free);
    gk_dxf_filter_free(filter);
    return 0;
}
