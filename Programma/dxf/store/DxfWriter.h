#pragma once

// The DXF file writer: a DxfStore as DXF Release 12 text (an empty HEADER,
// the LTYPE, LAYER, STYLE and DIMSTYLE tables, the blocks, the entities),
// Windows-1252 text with CR LF line ends and "C"-locale numbers.

#include "core/ProgressCallbacks.h"
#include "dxf/store/DxfFile.h"
#include "dxf/store/DxfStore.h"

// Writes the whole store to a temporary file beside path and renames it over
// path. 1 when every group was written and the file replaced the old one;
// 0 otherwise, with the previous file left as it was (message 62928 when the
// file cannot be created). Progress goes from 0 to 100.
int dxf_save(DxfHandle handle, const char* path, const CProgressCallbacks& callbacks);

// --- the writer's steps, for dxf_save and its tests ---
DxfFile* dxf_writer_open(const char* path);
// Writes EOF, closes and renames over the target: true when all went well.
// A section still open: false and nothing happens. Frees the file.
bool dxf_writer_close(DxfFile* file);
// Drops the temporary file; the target is untouched. Frees the file.
void dxf_writer_abandon(DxfFile* file);
bool dxf_write_string(DxfFile& file, int code, const std::string& value);
bool dxf_write_int(DxfFile& file, int code, int value);
bool dxf_write_real(DxfFile& file, int code, double value);
// The shortest decimal that reads back as the same double: what the drawing
// computes before writing (text heights scaled by a factor of its own, the
// centre and angles of its arcs) comes back unchanged.
bool dxf_write_real_exact(DxfFile& file, int code, double value);
bool dxf_begin_section(DxfFile& file, uint32_t section);
bool dxf_end_section(DxfFile& file);
bool dxf_begin_table(DxfFile& file, uint32_t kind);
bool dxf_end_table(DxfFile& file);
bool dxf_write_ltype(DxfFile& file, const DxfLineTypeEntry& entry);
bool dxf_write_layer(DxfFile& file, const DxfLayerEntry& entry, const std::string& lineTypeName);
bool dxf_write_style(DxfFile& file, const DxfTextStyleEntry& entry);
bool dxf_write_dimstyle(DxfFile& file, const DxfDimStyleEntry& entry);
// A block with a handle (group 5) owns its polylines by it.
bool dxf_begin_block(DxfFile& file, const std::string& name, const std::string& layerName, double x, double y,
                     int flags, const std::string& handle = {});
bool dxf_end_block(DxfFile& file);
// Sets the current layer (and line type, "" for null); a null layer: false
// and nothing changes.
bool dxf_writer_set_layer(DxfFile& file, const char* layerName, const char* lineTypeName);
void dxf_writer_set_color(DxfFile& file, int colour);
void dxf_writer_set_text_style(DxfFile& file, const char* styleName);
// Sets the layer, line type and colour from the header and writes the
// entity by its store type (ELLIPSE, MTEXT and LEADER are not written).
bool dxf_write_entity(const DxfStore& store, DxfFile& file, const DxfEntityView& entity);
