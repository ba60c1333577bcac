#pragma once

// DXF R11/R12 entities read through group templates, filtered by type, layer
// and colour, and turned into kernel curves.

#include "kernel/curves/GkList.h"
#include "kernel/dxf/GkDxfFile.h"

#include <cstdint>
#include <string>
#include <vector>

struct GkDxfTemplate;

// Entity type bits.
inline constexpr uint32_t GK_DXF_POINT = 0x1;
inline constexpr uint32_t GK_DXF_VERTEX = 0x2;
inline constexpr uint32_t GK_DXF_LINE = 0x4;
inline constexpr uint32_t GK_DXF_CIRCLE = 0x8;
inline constexpr uint32_t GK_DXF_ARC = 0x10;
inline constexpr uint32_t GK_DXF_TRACE = 0x20;
inline constexpr uint32_t GK_DXF_SOLID = 0x40;
inline constexpr uint32_t GK_DXF_POLYLINE = 0x80;
inline constexpr uint32_t GK_DXF_3DLINE = 0x100;
inline constexpr uint32_t GK_DXF_3DFACE = 0x200;
inline constexpr uint32_t GK_DXF_TEXT = 0x400;
inline constexpr uint32_t GK_DXF_SHAPE = 0x800;
inline constexpr uint32_t GK_DXF_INSERT = 0x1000;
inline constexpr uint32_t GK_DXF_ATTDEF = 0x2000;
inline constexpr uint32_t GK_DXF_ATTRIB = 0x4000;
inline constexpr uint32_t GK_DXF_DIMENSION = 0x8000;
inline constexpr uint32_t GK_DXF_VIEWPORT = 0x10000;
inline constexpr uint32_t GK_DXF_ALL_TYPES = 0x1FFFF;
inline constexpr uint32_t GK_DXF_CURVE_TYPES = 0x3FC; // LINE to 3DFACE

// Group 70 bits of a POLYLINE and of its VERTEX entities.
inline constexpr int32_t GK_DXF_POLYLINE_CLOSED = 1;
inline constexpr int32_t GK_DXF_VERTEX_SPLINE_FIT = 8; // a point fitted on the spline
inline constexpr int32_t GK_DXF_VERTEX_FRAME = 16;     // a spline frame control point
// Group 75 of a POLYLINE: the smoothing its vertices describe.
inline constexpr int32_t GK_DXF_SMOOTH_NONE = 0;
inline constexpr int32_t GK_DXF_SMOOTH_QUADRATIC = 5;
inline constexpr int32_t GK_DXF_SMOOTH_CUBIC = 6;

// A filter colour that accepts every colour.
inline constexpr int32_t GK_DXF_ANY_COLOR = 15;
// The colour slot of an entity without a colour group.
inline constexpr int32_t GK_DXF_COLOR_BY_LAYER = 256;

struct GkDxfEntity {
    int32_t reserved[2];
    uint32_t type;
    int32_t linetype_by_layer; // 1 when the entity had no group 6
    int32_t color_by_layer;    // 1 when the entity had no group 62
    const GkDxfTemplate* layout;
    std::vector<GkDxfValue> data; // one value per template slot, in template order
    GkList* entities;             // POLYLINE: its VERTEX entities; INSERT: its ATTRIB entities
    GkList* strings;              // VIEWPORT: its frozen layer names (char*)
};

struct GkDxfFilter {
    uint32_t type_mask;
    std::string layer; // empty: any layer
    int32_t color;     // GK_DXF_ANY_COLOR: any colour
};

uint32_t gk_dxf_type_from_name(const char* name);

GkDxfEntity* gk_dxf_entity_new(uint32_t type, const GkDxfFile* file);
void gk_dxf_entity_free(GkDxfEntity* entity);
const char* gk_dxf_entity_layer(const GkDxfEntity* entity);
// -1 when the entity had no colour group, else its colour number.
int32_t gk_dxf_entity_color(const GkDxfEntity* entity);
// The value of a group slot of the entity's template; occurrence counts the
// slots of a code that repeats. 0, 0.0 or null when the template has no such slot.
double gk_dxf_entity_real(const GkDxfEntity* entity, int32_t code, int32_t occurrence = 0);
int32_t gk_dxf_entity_int(const GkDxfEntity* entity, int32_t code, int32_t occurrence = 0);
const char* gk_dxf_entity_string(const GkDxfEntity* entity, int32_t code, int32_t occurrence = 0);

// Reads the groups of an entity whose group 0 was just read: 0 or 9 when the
// next entity or header variable begins (the file stays before it), 1001 when
// extended data begins, GK_DXF_EOF at the end of the file or on a failed read.
int32_t gk_dxf_read_groups(GkDxfFile* file, GkDxfEntity* entity);
// The next entity of the current section passing the filter (null: every
// entity), or null at the end of the section or on any failure. The caller
// owns the entity.
GkDxfEntity* gk_dxf_read_entity(GkDxfFile* file, const GkDxfFilter* filter);

GkDxfFilter* gk_dxf_filter_new(uint32_t type_mask, const char* layer, int32_t color);
void gk_dxf_filter_set_layer(GkDxfFilter* filter, const char* layer);
void gk_dxf_filter_free(GkDxfFilter* filter);

// A new curve from the entity's planar geometry (z and extrusion ignored), or
// null for types without a curve, degenerate input or values that are not
// finite (a value beyond a double's range, read as the largest one, included).
GkCurve* gk_dxf_entity_to_curve(const GkDxfEntity* entity);
// The next entity passing the filter that converts to a curve (null filter:
// the curve types, any layer, any colour), as a curve; null at the end.
GkCurve* gk_dxf_read_curve(GkDxfFile* file, const GkDxfFilter* filter);
// Appends every remaining curve to list (a new list when null); null when the
// list cannot be created or an append fails.
GkList* gk_dxf_read_curve_list(GkDxfFile* file, const GkDxfFilter* filter, GkList* list);
// The curves of the ENTITIES section (block_name null) or of a named block.
GkList* gk_dxf_read_file_curves(const char* path, const char* block_name, const GkDxfFilter* filter,
                                GkList* list);
