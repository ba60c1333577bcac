/*
 * Builds the table of group templates once and answers which data slot a group of an entity
 * belongs to. Each template starts as a flat list of group codes mixed with negative markers;
 * Make() joins the optional prefix, the common head and the type's body, and Build() turns the
 * list into slots, defaults and lookup tables. A code from 0 up takes the next slot number, while
 * a marker takes none and only changes how the entries after it are treated. gk_dxf_template()
 * hands out the finished template, and slotFor() then maps a code and its occurrence to a slot.
 */
#include "kernel/dxf/GkDxfTemplate.h"

#include "kernel/dxf/GkDxfEntity.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int32_t END = GK_DXF_T_END;
constexpr int32_t SUB = GK_DXF_T_SUB_ENTITIES;
constexpr int32_t ZERO = GK_DXF_T_ZERO;
constexpr int32_t ONE = GK_DXF_T_ONE;
constexpr int32_t KEEP = GK_DXF_T_ZERO_KEEP;
constexpr int32_t LAYER = GK_DXF_T_LAYER;
constexpr int32_t STYLE = GK_DXF_T_STYLE;
constexpr int32_t FPOS = GK_DXF_T_FILE_POS;
constexpr int32_t M1012 = GK_DXF_T_1012;
constexpr int32_t M1013 = GK_DXF_T_1013;
constexpr int32_t MINUS = GK_DXF_T_MINUS_ONE;
constexpr int32_t REPEAT = GK_DXF_T_REPEAT;
constexpr int32_t LIST = GK_DXF_T_STRING_LIST;
constexpr int32_t GAP = GK_DXF_T_GAP;

// Every entity begins with layer, handle, line type, thickness, colour, paper
// space flag and extrusion direction.
const std::initializer_list<int32_t> kHead = {LAYER, 8, 5, ZERO, 6, 39, 62, 67, 210, 220, 230};

struct TemplateSource {
    uint32_t type;
    std::initializer_list<int32_t> prefix; // before the head
    std::initializer_list<int32_t> body;
};

std::vector<int32_t> Repeated(int32_t code, int count)
{
    return std::vector<int32_t>(static_cast<size_t>(count), code);
}

// The order of the repeated codes is what tells equal codes apart. 1040 has 14 slots in two runs
// of 7, so occurrence 7, counted from 0, is the first one after the run of eight 1070 codes.
std::vector<int32_t> ViewportBody()
{
    std::vector<int32_t> body = {KEEP, 10,   20,  30,   40,   41,   69,   68,   1001, 1000,
                                 1002, 1070, GAP, 1010, 1020, 1030, 1010, 1020, 1030};
    for (const auto& part : {Repeated(1040, 7), Repeated(1070, 8), Repeated(1040, 7)})
        body.insert(body.end(), part.begin(), part.end());
    body.insert(body.end(), {1070, 1002, LIST, 1003, KEEP, 1002, 1002});
    return body;
}

bool IsMarker(int32_t entry)
{
    return entry < 0;
}

// Lays out the slots and the matching tables from the entries.
void Build(GkDxfTemplate& t)
{
    // Expects a template with nothing but its type and entries filled in, since the lists below
    // are only appended to.
    t.first_slot.fill(GkDxfTemplate::kNoSlot);
    size_t i = 0;
    // The repeat prefix must be stepped over, or its count and codes would become slots. For the
    // viewport n is 6, so the slots are laid out from entry 8, the first entry of the head.
    if (!t.entries.empty() && t.entries[0] == REPEAT) {
        const auto n = static_cast<size_t>(t.entries[1]);
        for (size_t k = 0; k < n; ++k)
            t.repeating.push_back(t.entries[2 + k]);
        t.repeat_slots.resize(n);
        i = 2 + n;
    }
    int32_t mode = 0; // default value of the following slots
    bool inList = false;
    for (; i < t.entries.size() && t.entries[i] != END; ++i) {
        const int32_t entry = t.entries[i];
        if (IsMarker(entry)) {
            // Any marker other than LIST closes an open string list. In the viewport body, KEEP
            // after 1003 makes the two 1002 codes behind it slots again.
            inList = entry == LIST;
            switch (entry) {
            case ZERO:
            case KEEP:
                mode = 0;
                break;
            case ONE:
                mode = 1;
                break;
            case MINUS:
                mode = -1;
                break;
            case SUB:
                t.has_sub_entities = true;
                break;
            case LIST:
                t.has_string_list = true;
                break;
            // The remaining markers leave the default value in force, so a GAP between two codes
            // does not reset it.
            default:
                break;
            }
            continue;
        }
        if (inList) {
            // Listed codes get no slot and no default; the lookup yields kStringList for them,
            // unless the code already has a slot.
            if (entry <= GK_DXF_T_MAX_CODE && t.first_slot[entry] == GkDxfTemplate::kNoSlot)
                t.first_slot[entry] = GkDxfTemplate::kStringList;
            continue;
        }
        // slot_codes and defaults grow together, so one slot number indexes both. The nine codes
        // of the head take slots 0 to 8 in every template, and the body begins at 9: in a line, 10
        // is slot 9 and 11 is slot 12.
        const auto slot = static_cast<int16_t>(t.slot_codes.size());
        t.slot_codes.push_back(entry);
        GkDxfValue value;
        // Both members are set, as the group code is not examined here to learn which of them the
        // slot uses.
        value.real = mode;
        value.integer = mode;
        t.defaults.push_back(value);
        // The first slot of a code wins here. The later slots of a repeating code are reached only
        // through repeat_slots.
        if (entry <= GK_DXF_T_MAX_CODE && t.first_slot[entry] == GkDxfTemplate::kNoSlot)
            t.first_slot[entry] = slot;
        const int32_t r = t.repeatIndex(entry);
        if (r >= 0)
            t.repeat_slots[static_cast<size_t>(r)].push_back(slot);
    }
}

GkDxfTemplate Make(uint32_t type, std::initializer_list<int32_t> prefix, const std::vector<int32_t>& body)
{
    GkDxfTemplate t;
    t.type = type;
    t.entries.assign(prefix);
    t.entries.insert(t.entries.end(), kHead);
    t.entries.insert(t.entries.end(), body.begin(), body.end());
    t.entries.push_back(END);
    Build(t);
    return t;
}

std::vector<GkDxfTemplate> MakeTemplates()
{
    const std::vector<int32_t> corners = {KEEP, 10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33};
    std::vector<int32_t> face = corners;
    face.insert(face.end(), {ZERO, 70});
    const std::vector<int32_t> attrib = {KEEP, 10,   20, 30,    40, 1,  2,  70, ZERO, 73, 50, ONE,
                                         41,   ZERO, 51, STYLE, 7,  71, 72, 74, GAP,  11, 21, 31};
    std::vector<int32_t> attdef = attrib;
    // Index 6 counts the leading KEEP marker, so 3 lands between 1 and 2 and the order becomes 40,
    // 1, 3, 2, 70. A change at the start of attrib would shift this place.
    attdef.insert(attdef.begin() + 6, 3); // the prompt, before the tag
    std::vector<GkDxfTemplate> all;
    all.push_back(Make(GK_DXF_POINT, {}, {KEEP, 10, 20, 30, ZERO, 50}));
    all.push_back(Make(GK_DXF_VERTEX, {},
                       {KEEP, 10, 20, 30, M1013, MINUS, 40, 41, ZERO, 42, 70, GAP, 71, 72, 73, 74, 50}));
    all.push_back(Make(GK_DXF_LINE, {}, {KEEP, 10, 20, 30, 11, 21, 31}));
    all.push_back(Make(GK_DXF_CIRCLE, {}, {KEEP, 10, 20, 30, 40}));
    all.push_back(Make(GK_DXF_ARC, {}, {KEEP, 10, 20, 30, 40, 50, 51}));
    all.push_back(Make(GK_DXF_TRACE, {}, corners));
    all.push_back(Make(GK_DXF_SOLID, {}, corners));
    // Of two markers in a row that set a default, the later one holds. Here 40 and 41 default to
    // -1 and 42-style neighbours play no part: 71 to 75 follow ZERO and default to 0.
    all.push_back(
        Make(GK_DXF_POLYLINE, {}, {KEEP, ZERO, 66,   GAP,   KEEP, 10, 20, 30, 70, GAP,  M1013, MINUS,
                                   40,   41,   ZERO, M1012, 71,   72, 73, 74, 75, FPOS, SUB}));
    all.push_back(Make(GK_DXF_3DLINE, {}, {KEEP, 10, 20, 30, 11, 21, 31}));
    all.push_back(Make(GK_DXF_3DFACE, {}, face));
    all.push_back(Make(GK_DXF_TEXT, {}, {KEEP,  10, 20,   30, 40, 1,  ZERO, 50,   ONE, 41, ZERO, 51,
                                         STYLE, 7,  ZERO, 71, 72, 73, GAP,  KEEP, 11,  21, 31}));
    all.push_back(Make(GK_DXF_SHAPE, {}, {KEEP, 10, 20, 30, 40, 2, ZERO, 50, ONE, 41, ZERO, 51}));
    all.push_back(Make(GK_DXF_INSERT, {}, {KEEP, ZERO, 66, KEEP, 2,  GAP, 10,   20, 30, ONE,  41, 42,
                                           43,   ZERO, 50, ONE,  70, 71,  ZERO, 44, 45, FPOS, SUB}));
    all.push_back(Make(GK_DXF_ATTDEF, {}, attdef));
    all.push_back(Make(GK_DXF_ATTRIB, {}, attrib));
    all.push_back(Make(GK_DXF_DIMENSION, {},
                       {KEEP, 2,  ZERO, 3,  KEEP, 10, 20, 30, 11, 21, 31, 12, 22, 32, ZERO, 70, 1, GAP,
                        13,   23, 33,   14, 24,   34, 15, 25, 35, 16, 26, 36, 40, 50, 51,   52, 53}));
    // REPEAT is recognised only as the very first entry, which is why it goes in as the prefix,
    // ahead of the head.
    all.push_back(Make(GK_DXF_VIEWPORT, {REPEAT, 6, 1002, 1010, 1020, 1030, 1040, 1070}, ViewportBody()));
    return all;
}

} // namespace

int32_t GkDxfTemplate::repeatIndex(int32_t code) const
{
    for (size_t r = 0; r < repeating.size(); ++r) {
        if (repeating[r] == code)
            return static_cast<int32_t>(r);
    }
    return -1;
}

int16_t GkDxfTemplate::slotFor(int32_t code, int32_t occurrence) const
{
    if (code < 0 || code > GK_DXF_T_MAX_CODE)
        return kNoSlot;
    // Repeating codes must be checked first, because first_slot knows only their first slot. In
    // the viewport, 1010 gives slot 20 for occurrence 0, slot 23 for occurrence 1 and kNoSlot from
    // 2 on. For other codes the occurrence is ignored, so a second group of the same code maps to
    // the same slot.
    const int32_t r = repeatIndex(code);
    if (r < 0)
        return first_slot[static_cast<size_t>(code)];
    const auto& repeats = repeat_slots[static_cast<size_t>(r)];
    if (occurrence < 0 || static_cast<size_t>(occurrence) >= repeats.size())
        return kNoSlot;
    return repeats[static_cast<size_t>(occurrence)];
}

const GkDxfTemplate* gk_dxf_template(uint32_t type, int32_t version)
{
    if (version != GK_DXF_VERSION_R12)
        return nullptr;
    // Built on the first call that gets this far and not changed afterwards, so the returned
    // pointers stay valid until the program ends and callers must not free them.
    static const std::vector<GkDxfTemplate> templates = MakeTemplates();
    const auto found = std::find_if(templates.begin(), templates.end(),
                                    [type](const GkDxfTemplate& t) { return t.type == type; });
    return found == templates.end() ? nullptr : &*found;
}
