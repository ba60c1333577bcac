// Entity records, their group reading and the filter.

#include "kernel/dxf/GkDxfEntity.h"

#include "kernel/dxf/GkDxfTemplate.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

struct NamedType {
    const char* name;
    uint32_t type;
};

// Names must match exactly, including case. A name missing here reads as type 0, which ReadBody
// takes for the end of a section or sequence, so an added entry also changes where reading stops.
// Its type needs a template as well, or gk_dxf_entity_new returns null and reading fails.
constexpr NamedType kTypes[] = {
    {"POINT", GK_DXF_POINT},         {"VERTEX", GK_DXF_VERTEX},     {"LINE", GK_DXF_LINE},
    {"CIRCLE", GK_DXF_CIRCLE},       {"ARC", GK_DXF_ARC},           {"TRACE", GK_DXF_TRACE},
    {"SOLID", GK_DXF_SOLID},         {"POLYLINE", GK_DXF_POLYLINE}, {"3DLINE", GK_DXF_3DLINE},
    {"3DFACE", GK_DXF_3DFACE},       {"TEXT", GK_DXF_TEXT},         {"SHAPE", GK_DXF_SHAPE},
    {"INSERT", GK_DXF_INSERT},       {"ATTDEF", GK_DXF_ATTDEF},     {"ATTRIB", GK_DXF_ATTRIB},
    {"DIMENSION", GK_DXF_DIMENSION}, {"VIEWPORT", GK_DXF_VIEWPORT},
};

// Lets the readers return early at any point: a half-read entity goes together with its
// sub-entities and strings.
struct EntityDeleter {
    void operator()(GkDxfEntity* entity) const { gk_dxf_entity_free(entity); }
};
using EntityPtr = std::unique_ptr<GkDxfEntity, EntityDeleter>;

void FreeString(char* text)
{
    gk_free(text);
}

bool AppendString(GkList*& list, const std::string& text)
{
    // The list is made only when the first string arrives and belongs to the entity from then on,
    // so a later failure here leaves it for gk_dxf_entity_free.
    if (!list && !(list = gk_list_new()))
        return false;
    auto* copy = static_cast<char*>(gk_mem_alloc(text.size() + 1));
    if (!copy)
        return false;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    if (gk_list_append(list, copy))
        return true;
    gk_free(copy);
    return false;
}

// The single way from a group code to its value: the layout gives the slot number, and the number
// indexes the entity's data. Null when the layout has no single slot for the code, which the
// public getters turn into 0 or null.
const GkDxfValue* Slot(const GkDxfEntity* entity, int32_t code, int32_t occurrence)
{
    if (!entity || !entity->layout)
        return nullptr;
    const int16_t slot = entity->layout->slotFor(code, occurrence);
    if (slot < 0 || static_cast<size_t>(slot) >= entity->data.size())
        return nullptr;
    return &entity->data[static_cast<size_t>(slot)];
}

GkDxfValue* MutableSlot(GkDxfEntity* entity, int32_t code)
{
    // The cast is sound because the entity itself was passed as non-const.
    return const_cast<GkDxfValue*>(Slot(entity, code, 0));
}

// Type, layer and colour must all match; an empty layer in the filter matches any layer.
bool Accepts(const GkDxfFilter* filter, const GkDxfEntity* entity)
{
    if (!filter)
        return true;
    if (!(entity->type & filter->type_mask))
        return false;
    if (!filter->layer.empty() && filter->layer != gk_dxf_entity_layer(entity))
        return false;
    // The stored colour is compared, so an entity without group 62 matches a filter asking for
    // GK_DXF_COLOR_BY_LAYER, the value gk_dxf_entity_new puts there. An entity type without a
    // colour slot passes only when any colour is wanted.
    const GkDxfValue* color = Slot(entity, 62, 0);
    return filter->color == GK_DXF_ANY_COLOR || (color && color->integer == filter->color);
}

bool IsTerminator(const std::string& name)
{
    return name == "SEQEND" || name == "ENDBLK" || name == "ENDSEC";
}

// Passes over extended data up to the next group 0, leaving the file before
// it; false at the end of the file or on a failed read.
bool SkipExtendedData(GkDxfFile* file)
{
    for (;;) {
        // Reading the code moves the file on, so the position is taken first; the next ReadBody
        // needs to find the group 0 again.
        const int64_t before = gk_dxf_tell(file);
        const int32_t code = gk_dxf_read_code(file);
        if (code == GK_DXF_EOF)
            return false;
        if (code == 0)
            return gk_dxf_goto(file, before);
        if (!gk_dxf_skip_value(file, code))
            return false;
    }
}

// ReadSequence needs the difference between a regular end and a failure; ReadEntity stops on both.
enum class Body { Entity, Terminator, Failed };

// Reads the next entity's name and groups. Terminators and names without a
// type end a section or a sequence; a body cut by the end of the file or by
// a header variable fails.
Body ReadBody(GkDxfFile* file, EntityPtr& out)
{
    std::string name;
    if (!gk_dxf_find_group(file, 0, nullptr, nullptr) || !gk_dxf_read_string(file, &name))
        return Body::Failed;
    if (IsTerminator(name))
        return Body::Terminator;
    const uint32_t type = gk_dxf_type_from_name(name.c_str());
    if (!type)
        return Body::Terminator;
    EntityPtr entity(gk_dxf_entity_new(type, file));
    if (!entity)
        return Body::Failed;
    const int32_t status = gk_dxf_read_groups(file, entity.get());
    if (status == GK_DXF_EOF || status == 9)
        return Body::Failed;
    // The entity's own groups are complete at its extended data.
    if (status == 1001 && !SkipExtendedData(file))
        return Body::Failed;
    // Done after the groups are read, so that a style named in the file wins and only one still
    // empty is filled in.
    if ((type & (GK_DXF_TEXT | GK_DXF_ATTDEF | GK_DXF_ATTRIB))) {
        GkDxfValue* style = MutableSlot(entity.get(), 7);
        if (style && style->text.empty())
            style->text = "STANDARD";
    }
    // Set only on success; on the other results the caller's pointer stays empty.
    out = std::move(entity);
    return Body::Entity;
}

// Reads the sub-entities of `type` that follow an entity up to their
// terminator; false when a foreign entity or a failure ends them.
bool ReadSequence(GkDxfFile* file, GkDxfEntity* owner, uint32_t type)
{
    for (;;) {
        EntityPtr sub;
        switch (ReadBody(file, sub)) {
        case Body::Terminator:
            return true;
        case Body::Failed:
            return false;
        case Body::Entity:
            break;
        }
        // The foreign entity has already been consumed and is dropped, so the owner cannot be
        // completed; ReadEntity then gives up instead of returning it with part of its vertices.
        if (sub->type != type)
            return false;
        if (!owner->entities && !(owner->entities = gk_list_new()))
            return false;
        // Appending comes before the release: if it fails, the smart pointer still owns the
        // sub-entity and frees it, and after success the list is the only owner.
        if (!gk_list_append(owner->entities, sub.get()))
            return false;
        sub.release();
    }
}

// True when the next group is (0, "ATTRIB"); the file stays where it was.
bool AttributesFollow(GkDxfFile* file)
{
    // The file decides, not a value stored in the insert. Without this look ahead, ReadSequence
    // would consume the entity after an insert that has no attributes.
    const int64_t before = gk_dxf_tell(file);
    std::string name;
    const bool follow = gk_dxf_read_code(file) == 0 && gk_dxf_read_string(file, &name) && name == "ATTRIB";
    gk_dxf_goto(file, before);
    return follow;
}

GkDxfEntity* ReadEntity(GkDxfFile* file, const GkDxfFilter* filter)
{
    for (;;) {
        EntityPtr entity;
        if (ReadBody(file, entity) != Body::Entity)
            return nullptr;
        // Sub-entities are read before the filter is asked. Otherwise the vertices of a rejected
        // polyline would come up as entities of their own in the next round.
        if (entity->type == GK_DXF_POLYLINE && !ReadSequence(file, entity.get(), GK_DXF_VERTEX))
            return nullptr;
        if (entity->type == GK_DXF_INSERT && AttributesFollow(file) &&
            !ReadSequence(file, entity.get(), GK_DXF_ATTRIB))
            return nullptr;
        if (Accepts(filter, entity.get())) {
            // The file remembers the layer of the last entity handed out; rejected ones leave it
            // unchanged and are freed as the round ends.
            file->layer = gk_dxf_entity_layer(entity.get());
            return entity.release();
        }
    }
}

} // namespace

uint32_t gk_dxf_type_from_name(const char* name)
{
    if (!name)
        return 0;
    for (const NamedType& named : kTypes) {
        if (std::strcmp(named.name, name) == 0)
            return named.type;
    }
    return 0;
}

GkDxfEntity* gk_dxf_entity_new(uint32_t type, const GkDxfFile* file)
{
    // The layout depends on both the type and the file's version, so the same type can have
    // different slots in files of different versions.
    const GkDxfTemplate* layout = type ? gk_dxf_template(type, gk_dxf_version(file)) : nullptr;
    if (!layout)
        return nullptr;
    auto* entity = new (std::nothrow) GkDxfEntity{{-1, -1}, type, 1, 1, layout, {}, nullptr, nullptr};
    if (!entity)
        return nullptr;
    try {
        // Each entity gets its own copy of the default values, sized by the layout, so a group
        // absent from the file still reads as its default. The copy may throw, hence the handler
        // that frees the record.
        entity->data = layout->defaults;
    } catch (const std::bad_alloc&) {
        delete entity;
        return nullptr;
    }
    if (GkDxfValue* color = MutableSlot(entity, 62))
        color->integer = GK_DXF_COLOR_BY_LAYER;
    return entity;
}

void gk_dxf_entity_free(GkDxfEntity* entity)
{
    if (!entity)
        return;
    // Sub-entities are freed by this same function, so nested ones go with their owner, whose
    // pointers to them must not be used afterwards.
    gk_list_free_with(entity->entities, gk_dxf_entity_free);
    gk_list_free_with(entity->strings, FreeString);
    delete entity;
}

const char* gk_dxf_entity_layer(const GkDxfEntity* entity)
{
    // The text belongs to the entity, so the returned pointer is good only while the entity lives
    // and its layer is unchanged.
    const char* layer = gk_dxf_entity_string(entity, 8);
    return layer ? layer : "";
}

int32_t gk_dxf_entity_color(const GkDxfEntity* entity)
{
    // Decided by the flag from gk_dxf_read_groups, not by the stored colour number; a null entity
    // gives -1 too.
    if (!entity || entity->color_by_layer)
        return -1;
    return gk_dxf_entity_int(entity, 62);
}

double gk_dxf_entity_real(const GkDxfEntity* entity, int32_t code, int32_t occurrence)
{
    const GkDxfValue* value = Slot(entity, code, occurrence);
    // A code the layout does not hold reads as 0, which a caller cannot tell from a stored 0.
    return value ? value->real : 0.0;
}

int32_t gk_dxf_entity_int(const GkDxfEntity* entity, int32_t code, int32_t occurrence)
{
    const GkDxfValue* value = Slot(entity, code, occurrence);
    return value ? value->integer : 0;
}

const char* gk_dxf_entity_string(const GkDxfEntity* entity, int32_t code, int32_t occurrence)
{
    const GkDxfValue* value = Slot(entity, code, occurrence);
    return value ? value->text.c_str() : nullptr;
}

// Fills the entity's slots group by group and returns what stopped it: 0, 9 or 1001 with the file
// set back before that group, so the caller can read it again, or GK_DXF_EOF at the end of the
// file or on a failure. Groups read before a failure stay in the entity.
int32_t gk_dxf_read_groups(GkDxfFile* file, GkDxfEntity* entity)
{
    if (!file || !entity || !entity->layout)
        return GK_DXF_EOF;
    const GkDxfTemplate& layout = *entity->layout;
    // One counter for each repeating code of the layout, telling which occurrence comes next.
    std::vector<int32_t> occurrences(layout.repeating.size(), 0);
    bool sawLinetype = false;
    bool sawColor = false;
    int extendedData = 0;
    int32_t status;
    for (;;) {
        const int64_t before = gk_dxf_tell(file);
        const int32_t code = gk_dxf_read_code(file);
        if (code == GK_DXF_EOF) {
            status = GK_DXF_EOF;
            break;
        }
        // The second 1001 (the first outside a viewport) begins the extended data.
        if (code == 1001 && ++extendedData == 2) {
            status = gk_dxf_goto(file, before) ? 1001 : GK_DXF_EOF;
            break;
        }
        sawLinetype = sawLinetype || code == 6;
        sawColor = sawColor || code == 62;
        if (code == 0 || code == 9) {
            status = gk_dxf_goto(file, before) ? code : GK_DXF_EOF;
            break;
        }
        const int32_t repeat = layout.repeatIndex(code);
        // The counter selects the slot: the third group of a repeating code is looked up as
        // occurrence 2. Other codes stay at occurrence 0, so a repeated group overwrites the
        // earlier value.
        const int32_t occurrence = repeat >= 0 ? occurrences[static_cast<size_t>(repeat)] : 0;
        const int16_t slot = layout.slotFor(code, occurrence);
        bool read;
        // Tested before the ordinary slots because this marker is no index into data; the texts
        // are collected in file order in the entity's string list.
        if (slot == GkDxfTemplate::kStringList) {
            std::string text;
            read = gk_dxf_read_string(file, &text);
            read = read && AppendString(entity->strings, text);
        } else if (slot >= 0) {
            if (repeat >= 0)
                ++occurrences[static_cast<size_t>(repeat)];
            read = gk_dxf_read_value(file, code, &entity->data[static_cast<size_t>(slot)]);
        } else if (code == 1001) {
            status = gk_dxf_goto(file, before) ? 1001 : GK_DXF_EOF;
            break;
        } else {
            // Groups the layout does not know must still be consumed, or the next read would take
            // their value for a group code.
            read = gk_dxf_skip_value(file, code);
        }
        if (!read) {
            status = GK_DXF_EOF;
            break;
        }
    }
    entity->linetype_by_layer = sawLinetype ? 0 : 1;
    // Records whether group 62 appeared at all, whatever its value. The flags are set on every way
    // out of the loop, a failure included.
    entity->color_by_layer = sawColor ? 0 : 1;
    return status;
}

GkDxfEntity* gk_dxf_read_entity(GkDxfFile* file, const GkDxfFilter* filter)
{
    if (!file || !(file->mode & GK_DXF_READ))
        return nullptr;
    // Strings, slots and counters may run out of memory while growing; unwinding frees the entity
    // in progress, and the caller sees null, as at the end of the entities.
    try {
        return ReadEntity(file, filter);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

GkDxfFilter* gk_dxf_filter_new(uint32_t type_mask, const char* layer, int32_t color)
{
    auto* filter = new (std::nothrow) GkDxfFilter{type_mask, {}, color};
    if (filter)
        gk_dxf_filter_set_layer(filter, layer);
    return filter;
}

void gk_dxf_filter_set_layer(GkDxfFilter* filter, const char* layer)
{
    if (filter)
        filter->layer = layer ? layer : "";
}

void gk_dxf_filter_free(GkDxfFilter* filter)
{
    delete filter;
}
