// The entity parsers of the reader: one per kind, each reading the groups
// of its entity up to the next code 0, which it gives back.

#include "core/TextEncoding.h"
#include "dxf/store/DxfArcSpan.h"
#include "dxf/store/DxfReadParts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

// Pure ASCII is copied as it stands. One byte of 0x80 or more sends the whole value through the
// UTF-8 check, and only what fails it is decoded as a legacy code page. The size limit is applied
// to the converted text, not to the file's bytes.
std::string dxf_decode_text(const std::string& bytes, size_t size)
{
    std::string out;
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        dxf_strncpy(out, bytes, size);
    else
        dxf_strncpy(out, IsValidUtf8(bytes) ? bytes : DecodeLegacyText(bytes), size);
    return out;
}

// Gives 0.0 for whatever the kernel's parse cannot return as a usable number, so the parsers store
// no infinity or NaN. A caller that must tell a bad number from a true zero has to test the text
// itself, as NoNumber does.
double dxf_real(const std::string& value)
{
    // Beyond a double's range the kernel's parse gives the largest double:
    // no number the file meant either.
    const double v = gk_dxf_parse_real(value);
    return std::isfinite(v) && std::fabs(v) < std::numeric_limits<double>::max() ? v : 0.0;
}

int32_t dxf_int(const std::string& value)
{
    return gk_dxf_parse_int(value);
}

// Clamps instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536.
int16_t dxf_int16(const std::string& value)
{
    const int32_t v = gk_dxf_parse_int(value);
    return int16_t(
        std::clamp<int32_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// Looks the code up as the dimension line colour, then among the strings, the reals and the
// integers, and stops at the first match. The value goes into overrides and its place in present
// is set, which is what tells an override of 0 from none at all. An unknown code changes nothing.
void dxf_apply_dim_override(DxfDimensionData& dimension, int code, const std::string& value)
{
    DxfDimVars& vars = dimension.overrides;
    if (code == kDxfDimClrdCode) {
        vars.dimclrd = dxf_int16(value);
        dimension.present[0] = 1;
        return;
    }
    for (int i = 0; i < DXF_DIM_STRINGS; ++i)
        if (kDxfDimStringCodes[size_t(i)] == code) {
            vars.strings[size_t(i)] = dxf_decode_text(value, DXF_NAME_MAX + 1);
            dimension.present[size_t(DxfDimPresentString(i))] = 1;
            return;
        }
    for (int i = 0; i < DXF_DIM_REALS; ++i)
        if (kDxfDimRealCodes[size_t(i)] == code) {
            vars.reals[size_t(i)] = dxf_real(value);
            dimension.present[size_t(DxfDimPresentReal(i))] = 1;
            return;
        }
    for (int i = 0; i < DXF_DIM_INTS; ++i) {
        // DIMDSEP is left out on purpose of the match: its code stores no value and sets no
        // present mark.
        if (kDxfDimIntCodes[size_t(i)] != code || i == DIMDSEP)
            continue;
        int32_t v = dxf_int(value);
        switch (i) {
        case DIMSE1:
        case DIMSE2:
        case DIMALT:
        case DIMTOFL:
        case DIMSOXD:
        case DIMSD1:
        case DIMSD2:
        case DIMUPT:
            // These variables are switches, so they are stored as 0 or 1 only: 5 becomes 1, and -1
            // becomes 0.
            v = v > 0 ? 1 : 0;
            break;
        default:
            break;
        }
        vars.ints[size_t(i)] = v;
        dimension.present[size_t(DxfDimPresentInt(i))] = 1;
        return;
    }
}

namespace {

// Which of the optional common groups a kind reads.
enum : unsigned { kThickness = 1, kLineTypeScale = 2, kLineWeight = 4, kExtrusion = 8, kWidth = 16 };

// The groups every parser takes, and those of the kind's mask.
bool TakeCommon(DxfParsedHeader& h, const DxfPair& p, unsigned mask)
{
    // True means the group is used up, so callers chain takers with || and the first one that
    // knows the code gets it. A code whose bit is missing from the mask is refused, which leaves
    // it free for the entity's own meaning.
    switch (p.code) {
    case 8:
        h.layerName = dxf_decode_text(p.value, DXF_NAME_MAX + 1);
        return true;
    case 6:
        h.lineTypeName = dxf_decode_text(p.value, DXF_NAME_MAX + 1);
        return true;
    case 62:
        h.colour = dxf_int16(p.value);
        return true;
    case 67:
        h.paperSpace = dxf_int(p.value);
        return true;
    case 39:
        if (!(mask & kThickness))
            return false;
        h.thickness = dxf_real(p.value);
        return true;
    case 48:
        if (!(mask & kLineTypeScale))
            return false;
        h.lineTypeScale = dxf_real(p.value);
        return true;
    case 370:
        if (!(mask & kLineWeight))
            return false;
        h.lineWeight = dxf_int16(p.value);
        return true;
    case 43:
        // Group 43 is a constant width only for the polylines. INSERT reads it as its Z scale and
        // SPLINE as a tolerance, so adding kWidth to their masks would take it away from them.
        if (!(mask & kWidth))
            return false;
        h.constantWidth = dxf_real(p.value);
        return true;
    case 210:
    case 220:
    case 230:
        if (!(mask & kExtrusion))
            return false;
        (p.code == 210 ? h.extrusion.x : p.code == 220 ? h.extrusion.y : h.extrusion.z) = dxf_real(p.value);
        return true;
    default:
        return false;
    }
}

// x, y or z of a point by the group code's place (10-19 x, 20-29 y, 30-39 z).
bool TakePoint(DxfPoint3& p, int base, const DxfPair& pair)
{
    // Base 11 takes the codes 11, 21 and 31, so points with different bases from 10 to 19 can be
    // tried one after another without taking each other's groups.
    if (pair.code == base)
        p.x = dxf_real(pair.value);
    else if (pair.code == base + 10)
        p.y = dxf_real(pair.value);
    else if (pair.code == base + 20)
        p.z = dxf_real(pair.value);
    else
        return false;
    return true;
}

// Mirrors an angle in degrees across the y axis: 30 becomes 150. fmod keeps the sign of its first
// argument, so 270 gives -90 first and the added 360 brings it back to 270.
double Mirror180(double angle)
{
    double a = std::fmod(180.0 - angle, 360.0);
    if (a < 0.0)
        a += 360.0;
    return a;
}

void ParseLine(DxfFile& file, DxfParsedHeader& h, DxfEntityData& data)
{
    DxfLineData d;
    dxf_read_item_groups(file, [&](const DxfPair& p) {
        TakeCommon(h, p, kThickness | kLineTypeScale | kLineWeight | kExtrusion) ||
            TakePoint(d.start, 10, p) || TakePoint(d.end, 11, p);
    });
    // A LINE's end points are world coordinates in DXF, so they are not mirrored as a CIRCLE's
    // centre is; only the direction is turned upward.
    if (h.extrusion.z < -1e-7)
        h.extrusion.z = 1.0;
    data = d;
}

// Extrusion is not in the mask, so groups 210 to 230 are ignored and the header keeps its default
// direction.
void ParsePoint(DxfFile& file, DxfParsedHeader& h, DxfEntityData& data)
{
    DxfPointData d;
    dxf_read_item_groups(file, [&](const DxfPair& p) {
        TakeCommon(h, p, kThickness | kLineTypeScale | kLineWeight) || TakePoint(d.position, 10, p);
    });
    data = d;
}

void ParseCircle(DxfFile& file, DxfParsedHeader& h, DxfEntityData& data)
{
    DxfCircleData d;
    dxf_read_item_groups(file, [&](const DxfPair& p) {
        if (TakeCommon(h, p, kThickness | kLineTypeScale | kLineWeight | kExtrusion) ||
            TakePoint(d.centre, 10, p))
            return;
        if (p.code == 40)
            d.radius = dxf_real(p.value);
    });
    if (h.extrusion.z < 1e-7) {
        // The centre is given in the entity's own frame, whose x runs the other way when seen from
        // below: with z at -1 a centre x of 5 becomes -5. Setting z to 1 afterwards marks the
        // mirroring as done, so it must not be applied again later.
        d.centre.x *= h.extrusion.z;
        h.extrusion.z = 1.0;
    }
    data = d;
}

void ParseEllipse(DxfFile& file, DxfParsedHeader& h, DxfEntityData& data)
{
    DxfEllipseData d;
    dxf_read_item_groups(file, [&](const DxfPair& p) {
        if (TakeCommon(h, p, kThickness | kLineTypeScale | kLineWeight | kExtrusion) ||
            TakePoint(d.centre, 10, p) || TakePoint(d.majorAxis, 11, p))
            return;
        if (p.code == 40)
            d.ratio = dxf_real(p.value);
        else if (p.code == 41)
            d.startParameter = dxf_real(p.value);
        else if (p.code == 42)
            d.endParameter = dxf_real(p.value);
    });
    // Its centre and axis are the world's, but seen from below its minor
    // axis and parameters turn the other way: the same arc runs from the
    // end's mirror to the start's.
    if (h.extrusion.z < 0.0) {
        // Kept aside because startParameter is overwritten before the new end is worked out. An
        // arc from 0 to pi/2 becomes one from 3pi/2 to 2pi.
        const double start = d.startParameter;
        d.startParameter = 2 * M_PI - d.endParameter;
        d.endParameter = 2 * M_PI - start;
        h.extrusion.z = 1.0;
    }
    data = d;
}

// The groups of a TEXT, an ATTDEF or an ATTRIB, which give their vertical
// alignment in group 73 (TEXT) or 74; the alignment word is made once all
// are read (FinishText).
// A text value cut to DXF_TEXT_MAX bytes, cut set when it was longer.
std::string DecodeValue(const std::string& bytes, uint8_t& cut)
{
    // Room for a whole UTF-8 sequence past the limit, so that a longer
    // value still shows as longer after the cut backs off to a sequence.
    // A line cut by the reader may end inside a character: the whole
    // would not be UTF-8 then and would be taken for a legacy code page.
    size_t whole = bytes.size();
    if (whole > DXF_TEXT_MAX + 4) {
        // Steps back over the continuation bytes and then the lead byte, so even a complete last
        // character goes. In valid UTF-8 that is four bytes at the most, which leaves at least
        // DXF_TEXT_MAX + 1 of them: the value still counts as too long below.
        while (whole > 0 && (static_cast<unsigned char>(bytes[whole - 1]) & 0xC0) == 0x80)
            --whole;
        if (whole > 0 && static_cast<unsigned char>(bytes[whole - 1]) >= 0xC0)
            --whole;
    }
    std::string value = dxf_decode_text(bytes.substr(0, whole), DXF_TEXT_MAX + 8);
    if (value.size() > DXF_TEXT_MAX) {
        cut = 1;
        // The source is a copy because the call writes into value while reading from it.
        dxf_strncpy(value, std::string(value), DXF_TEXT_MAX + 1);
    }
    return value;
}

// A place, height or rotation of an attribute that reads as no number.
bool NoNumber(const DxfPair& p)
{
    // Parses the raw text again, since dxf_real has no way to report that its 0.0 stands for a bad
    // number. The test for a usable number is the same as there; codes outside this list, such as
    // 30 or 41, do not count.
    switch (p.code) {
    case 10:
    case 20:
    case 11:
    case 21:
    case 40:
    case 50: {
        const double v = gk_dxf_parse_real(p.value);
        return !(std::isfinite(v) && std::fabs(v) < std::numeric_limits<double>::max());
    }
    default:
        return false;
    }
}

// Gathers the text groups that TEXT, ATTDEF and ATTRIB have in common. It writes straight into the
// caller's DxfTextData through a reference, so that object has to outlive it and must not be moved
// from before Finish. The two alignments are kept apart until then, because their groups may come
// in either order.
struct TextGroups {
    DxfTextData& d;
    // Attributes are built with 74 here, because 73 is their field length.
    int verticalCode = 73;
    int horizontal = 0;
    int vertical = 0;

    // The style name is a parameter since its home differs: TEXT and ATTDEF keep it in the header,
    // an ATTRIB in its own record. False leaves the group to the next taker.
    bool Take(const DxfPair& p, std::string& styleName)
    {
        if (TakePoint(d.insertion, 10, p) || TakePoint(d.alignment, 11, p))
            return true;
        switch (p.code) {
        case 40:
            d.height = dxf_real(p.value);
            return true;
        case 41:
            d.widthFactor = dxf_real(p.value);
            // The own bits record that the group was in the file, whatever its value, so a width
            // of 1 that was written differs from one left at its default.
            d.own |= kTextOwnWidth;
            return true;
        case 50:
            d.rotation = dxf_real(p.value);
            return true;
        case 51:
            d.oblique = dxf_real(p.value);
            d.own |= kTextOwnOblique;
            return true;
        case 71:
            // Only the bits 2 (backward) and 4 (upside down) are kept: 7 is stored as 6.
            d.generationFlags = uint8_t(dxf_int(p.value) & 6);
            d.own |= kTextOwnFlags;
            return true;
        case 72:
            // Cut to one byte so that an odd value, such as -1 read as 255, cannot spill into the
            // vertical part of the justification word.
            horizontal = dxf_int(p.value) & 0xFF;
            return true;
        case 7:
            styleName = dxf_decode_text(p.value, DXF_NAME_MAX + 1);
            return true;
        case 1:
            d.text = DecodeValue(p.value, d.cut);
            return true;
        default:
            // The code is a member and no constant, so it cannot be a case label. For an attribute
            // a 73 arrives here, differs from 74 and is refused, and TakeAttributeGroup then takes
            // it.
            if (p.code != verticalCode)
                return false;
            vertical = dxf_int(p.value) & 0xFF;
            return true;
        }
    }
    // To be called once, after the last group, since the extrusion may come after the points it
    // mirrors; a second call would build the same word and find z already at 1. Horizontal 1 with
    // vertical 3 makes 0x301, the vertical part in the high byte.
    void Finish(DxfPoint3& extrusion)
    {
        d.justification = int16_t(horizontal | (vertical << 8));
        if (extrusion.z < 1e-7) {
            d.insertion.x *= extrusion.z;
            d.alignment.x *= extrusion.z;
            extrusion.z = 1.0;
        }
    }
};

void ParseText(DxfFile& file, DxfParsedHeader& h, DxfEntityData& data)
{
    DxfTextData d;
    TextGroups text{d};
    dxf_read_item_groups(file, [&](const DxfPair& p) {
        TakeCommon(h, p, kThickness | kLineTypeScale | kLineWeight | kExtrusion) || text.Take(p, h.styleName);
    });
    // Finish works on d through the reference, so it has to come before the move.
    text.Finish(h.extrusion);
    data = std::move(d);
}

// The groups of an ATTDEF or ATTRIB that are not its text's, into a.
bool TakeAttributeGroup(DxfAttribData& a, const DxfPair& p)
{
    // Asked last in the chain, after TakeCommon and the text groups, so it sees only what both
    // have refused.
    switch (p.code) {
    case 2:
        a.tag = dxf_decode_text(p.value, DXF_NAME_MAX + 1);
        return true;
    case 3:
        a.prompt = dxf_decode_text(p.value, DXF_TEXT_MAX + 1);
        return true;
    case 70:
        a.flags = dxf_int16(p.value);
        return true;
    case 73:
        a.fieldLength = dxf_int16(p.value);
        return true;
    default:
        return false;
    }
}

void ParseAttdef(DxfFile& file, DxfParsedHeader& h, DxfEntityData& data)
{
    DxfAttribData a;
    TextGroups text{a.text, 74};
    dxf_read_item_groups(file, [&](const DxfPair& p) {
        // NoNumber only looks at the group and does not use it up. One bad place, height or
        // rotation marks the whole attribute, while the takers below still store 0.0 for it.
        if (NoNumber(p))
            a.replaced = 1;
        TakeCommon(h, p, kThickness | kLineTypeScale | kLineWeight | kExtrusion) ||
            text.Take(p, h.styleName) || TakeAttributeGroup(a, p);
    });
    text.Finish(h.extrusion);
    data = std::move(a);
}

// The ATTRIBs after an INSERT, up to their SEQEND; anything else that
// follows is given back.
void ParseAttributes(DxfFile& file, std::vector<DxfAttribData>& out)
{
    DxfPair pair;
    for (;;) {
        // The position is saved before each pair, because whether the pair belongs to the INSERT
        // is known only once it is read. At the end of the file the attributes gathered so far are
        // kept.
        dxf_save_position(file);
        if (!dxf_read_pair(file, pair))
            return;
        if (pair.code == 0 && pair.value == "SEQEND") {
            // The SEQEND has groups of its own, such as its layer; they are read and dropped so
            // that the file stands at the next code 0.
            dxf_read_item_groups(file, [](const DxfPair&) {});
            return;
        }
        if (pair.code != 0 || pair.value != "ATTRIB") {
            dxf_restore_position(file);
            return;
        }
        DxfAttribData a;
        // Each ATTRIB gets a header of its own, so its layer, colour and extrusion do not
        // overwrite the INSERT's. Only layer and colour are carried into the record; the extrusion
        // serves Finish, and the other common groups are dropped.
        DxfParsedHeader own;
        TextGroups text{a.text, 74};
        dxf_read_item_groups(file, [&](const DxfPair& p) {
            if (NoNumber(p))
                a.replaced = 1;
            TakeCommon(own, p, kThickness | kLineTypeScale | kLineWeight | kExtrusion) ||
                text.Take(p, a.styleName) || TakeAttributeGroup(a, p);
        });
        text.Finish(own.extrusion);
        a.layerName = std::move(own.layerName);
        a.colour = own.colour;
        out.push_back(std::move(a));
    }
}

void ParseMText(DxfFile& file, DxfParsedHeader& h, DxfEntityData& data)
{
    // Turns the attachment 1 to 9, row by row from the top left, into the word TextGroups builds:
    // 5 picks the fifth entry, 0x201, middle (2) and centre (1). Any other number gives 0.
    static const int16_t kAttachment[9] = {0x300, 0x301, 0x302, 0x200, 0x201, 0x202, 0x100, 0x101, 0x102};
    DxfTextData d;
    std::string raw;
    bool rotated = false;
    dxf_read_item_groups(file, [&](const DxfPair& p) {
        if (TakeCommon(h, p, kThickness | kLineTypeScale | kLineWeight | kExtrusion) ||
            TakePoint(d.insertion, 10, p))
            return;
        switch (p.code) {
        case 11:
        case 21:
            (p.code == 11 ? d.alignment.x : d.alignment.y) = dxf_real(p.value);
            break;
        case 31:
            d.alignment.z = dxf_real(p.value);
            break;
        case 40:
            d.height = dxf_real(p.value);
            break;
        case 41:
            d.widthFactor = dxf_real(p.value);
            break;
        case 44:
            // For an MTEXT oblique holds the line spacing factor, which dxf_mtext_lines reads from
            // it. Code that handles both kinds of text must not take it for a slant.
            d.oblique = dxf_real(p.value);
            break;
        case 50:
            d.rotation = dxf_real(p.value);
            rotated = true;
            break;
        case 71: {
            const int32_t a = dxf_int(p.value);
            d.justification = a >= 1 && a <= 9 ? kAttachment[a - 1] : 0;
            break;
        }
        case 7:
            h.styleName = dxf_decode_text(p.value, DXF_NAME_MAX + 1);
            break;
        case 1:
        case 3:
            // The pieces are joined in file order and decoded only when complete, since a
            // character may be split between two groups. Gathering stops at DXF_TEXT_MAX + 8
            // bytes: this bounds the memory, yet keeps enough for DecodeValue to see that the text
            // was too long and set cut.
            if (raw.size() < DXF_TEXT_MAX + 8)
                raw.append(p.value, 0, DXF_TEXT_MAX + 8 - raw.size());
            break;
        default:
            break;
        }
    });
    d.text = DecodeValue(raw, d.cut);
    // Its place and direction are the world's, but seen from below its
    // lines stack the other way and its glyphs are mirrored across them
    // (upside down); a rotation, given in its own frame, turns the other way
    // from the world's -x axis.
    if (h.extrusion.z < 0.0) {
        d.generationFlags |= 4;
        // A rotation is turned only when the file gave one and no direction vector overrules it:
        // 30 becomes 150. Without a group 50 the 0 stays, as the lines then follow the world's x
        // axis.
        if (rotated && d.alignment.x == 0.0 && d.alignment.y == 0.0)
            d.rotation = 180.0 - d.rotation;
        h.extrusion.z = 1.0;
    }
    data = std::move(d);
}

void ParseArc(DxfFile& file, DxfParsedHeader& h, DxfEntityData& data)
{
    DxfArcData d;
    dxf_read_item_groups(file, [&](const DxfPair& p) {
        if (TakeCommon(h, p, kThickness | kLineTypeScale | kLineWeight | kExtrusion) ||
            TakePoint(d.centre, 10, p))
            return;
        if (p.code == 40)
            d.radius = dxf_real(p.value);
        else if (p.code == 50)
            d.startAngle = dxf_real(p.value);
        else if (p.code == 51)
            d.endAngle = dxf_real(p.value);
    });
    if (h.extrusion.z < -1e-7) {
        d.centre.x *= h.extrusion.z;
        // Mirrored, the arc runs from its end's mirror by the same span: a
        // whole turn stays one.
        const double span = dxf_arc_span(d.startAngle, d.endAngle);
        // The span has to be taken before this line overwrites the start. An arc from 30 to 90
        // spans 60: its end mirrors to 90, so it now runs from 90 to 150. The new end may pass
        // 360, so it must not be reduced without care for whole turns.
        d.startAngle = Mirror180(d.endAngle);
        d.endAngle = d.startAngle + span;
        h.extrusion.z = 1.0;
    }
    data = d;
}

void ParseSolid(DxfFile& file, DxfParsedHeader& h, DxfEntityData& data)
{
    DxfSolidData d;
    dxf_read_item_groups(file, [&](const DxfPair& p) {
        if (TakeCommon(h, p, kThickness | kLineTypeScale | kLineWeight | kExtrusion))
            return;
        // Corner i takes the codes 10 + i, 20 + i and 30 + i, so 12, 22 and 32 fill corners[2]. A
        // corner the file leaves out keeps its default.
        for (int i = 0; i < 4; ++i)
            if (TakePoint(d.corners[size_t(i)], 10 + i, p))
                return;
    });
    if (h.extrusion.z < 1e-7) {
        for (DxfPoint3& c : d.corners)
            c.x *= h.extrusion.z;
        h.extrusion.z = 1.0;
    }
    data = d;
}

void ParseInsert(DxfFile& file, DxfParsedHeader& h, DxfEntityData& data)
{
    DxfInsertData d;
    bool attributesFollow = false;
    dxf_read_item_groups(file, [&](const DxfPair& p) {
        // The mask holds extrusion only, which leaves group 43 to the Z scale below.
        if (TakeCommon(h, p, kExtrusion) || TakePoint(d.insertion, 10, p))
            return;
        switch (p.code) {
        case 66:
            attributesFollow = dxf_int(p.value) == 1;
            break;
        case 2:
            h.blockName = dxf_decode_text(p.value, DXF_NAME_MAX + 1);
            break;
        case 41:
            d.scaleX = dxf_real(p.value);
            break;
        case 42:
            d.scaleY = dxf_real(p.value);
            break;
        case 43:
            d.scaleZ = dxf_real(p.value);
            break;
        case 50:
            d.rotation = dxf_real(p.value);
            break;
        case 70:
            // A count of 0 or less still stands for one column, so the array is never empty; the
            // rows follow the same rule.
            d.WithMore().columns = std::max<int16_t>(1, dxf_int16(p.value));
            break;
        case 71:
            d.WithMore().rows = std::max<int16_t>(1, dxf_int16(p.value));
            break;
        case 44:
            d.WithMore().columnSpacing = dxf_real(p.value);
            break;
        case 45:
            d.WithMore().rowSpacing = dxf_real(p.value);
            break;
        default:
            break;
        }
    });
    if (h.extrusion.z < 0.0) {
        // Mirroring x after a turn by 30 is the same as turning by -30 after mirroring x. So the
        // insertion's x, the X scale and the column spacing change sign and the rotation is
        // negated, while Y scale and row spacing stay as they are.
        d.insertion.x *= h.extrusion.z;
        d.scaleX *= h.extrusion.z;
        // More() is asked first, so an INSERT without array groups is not given that extra part
        // just to flip a spacing.
        if (d.More())
            d.WithMore().columnSpacing *= h.extrusion.z;
        d.rotation = -d.rotation;
        h.extrusion.z = 1.0;
    }
    // Its ATTRIBs follow when it says so; the next entity is not looked at
    // for every INSERT.
    if (attributesFollow) {
        std::vector<DxfAttribData> attributes;
        ParseAttributes(file, attributes);
        // An INSERT that announces attributes but is followed by none stays without the extra
        // part.
        if (!attributes.empty())
            d.WithMore().attributes = std::move(attributes);
    }
    data = std::move(d);
}

// The vertices of a POLYLINE: every VERTEX entity after its header.
void ParseVertices(DxfFile& file, double mirror, DxfPolylineData& d)
{
    DxfPair pair;
    DxfVertex last;
    for (;;) {
        dxf_save_position(file);
        if (!dxf_read_pair(file, pair))
            return;
        if (pair.code != 0 || pair.value != "VERTEX") {
            // The SEQEND is given back as well; dxf_parse_next_entity passes over it, as it has no
            // parser.
            dxf_restore_position(file);
            return;
        }
        // A VERTEX starts from the one before, so a coordinate it leaves out keeps the previous
        // value: without a group 30 it stays at the same z. The bulge belongs to one segment only
        // and starts again at 0.
        DxfVertex v = last;
        v.bulge = 0.0;
        int32_t flags = 0;
        dxf_read_item_groups(file, [&](const DxfPair& p) {
            switch (p.code) {
            case 10:
                v.x = dxf_real(p.value) * mirror;
                break;
            case 20:
                v.y = dxf_real(p.value);
                break;
            case 30:
                v.z = dxf_real(p.value);
                break;
            case 42:
                // A mirrored arc turns the other way.
                v.bulge = mirror < 0.0 ? -dxf_real(p.value) : dxf_real(p.value);
                break;
            case 70:
                flags = dxf_int(p.value);
                break;
            default:
                break;
            }
        });
        // Remembered before the flag test, so a vertex that is not stored still hands its
        // coordinates on to the next.
        last = v;
        // In DXF 16 marks a control point of a spline frame and 128 a face record of a polyface
        // mesh, neither a point of the outline. The comparison is exact: a mesh's corner with 192
        // (128 + 64) is kept.
        if (flags != 16 && flags != 128)
            d.vertices.push_back(v);
    }
}

void ParsePolyline(DxfFile& file, DxfParsedHeader& h, DxfEntityData& data)
{
    DxfPolylineData d;
    dxf_read_item_groups(file, [&](const DxfPair& p) {
        if (TakeCommon(h, p, kThickness | kLineTypeScale | kLineWeight | kExtrusion | kWidth))
            return;
        // Of the header's own point only z is used, as the elevation; its groups 10 and 20 are
        // ignored.
        if (p.code == 30)
            d.elevation = dxf_real(p.value);
        else if (p.code == 70)
            d.flags = dxf_int16(p.value);
    });
    // The extrusion stands in the POLYLINE's header and the vertices come after it, so the factor
    // is settled here and applied to each vertex as it is read.
    double mirror = 1.0;
    if (h.extrusion.z < 0.0) {
        mirror = h.extrusion.z;
        h.extrusion.z = 1.0;
    }
    ParseVertices(file, mirror, d);
    // The vertices are stored last first, and reversed says so. Bulges keep the sign they have in
    // the file's order, so whoever walks the list must start from its back or allow for the change
    // of direction.
    std::reverse(d.vertices.begin(), d.vertices.end());
    d.reversed = true;
    data = std::move(d);
}

// LWPOLYLINE (corner groups 10) and 3DFACE (corner groups 10 to 13).
void ParseVertexEntity(DxfFile& file, DxfParsedHeader& h, DxfEntityData& data, bool face)
{
    DxfPolylineData d;
    int32_t flags = 0;
    dxf_read_item_groups(file, [&](const DxfPair& p) {
        if (TakeCommon(h, p, kThickness | kLineTypeScale | kLineWeight | kExtrusion | kWidth))
            return;
        // The ranges are 10 to 13, 20 to 23 and 30 to 33 for a face, and the single codes 10, 20
        // and 30 for an LWPOLYLINE.
        const int last = face ? 13 : 10;
        if (p.code >= 10 && p.code <= last) {
            DxfVertex v;
            v.x = dxf_real(p.value);
            // Each x group opens a new vertex, and the y, z and bulge that follow go to the newest
            // one. They are dropped when no x has come yet, which also keeps back() from being
            // called on an empty list.
            d.vertices.push_back(v);
        } else if (p.code >= 20 && p.code <= last + 10) {
            if (!d.vertices.empty()) {
                d.vertices.back().y = dxf_real(p.value);
                d.vertices.back().z = 0.0;
            }
        } else if (p.code >= 30 && p.code <= last + 20) {
            if (!d.vertices.empty())
                d.vertices.back().z = dxf_real(p.value);
        } else if (p.code == 42) {
            if (!d.vertices.empty())
                d.vertices.back().bulge = dxf_real(p.value);
        } else if (p.code == 70) {
            flags = dxf_int(p.value);
        }
    });
    if (face) {
        // An open outline of the corners; with invisible edges the corner
        // read last is left out.
        if (flags != 0 && !d.vertices.empty())
            d.vertices.pop_back();
    } else {
        // Only an LWPOLYLINE stores group 70; for a face the same group tells of hidden edges and
        // would be misread as polyline flags.
        d.flags = int16_t(flags);
    }
    if (h.extrusion.z < -1e-7) {
        for (DxfVertex& v : d.vertices) {
            v.x *= h.extrusion.z;
            // Mirroring turns an arc the other way: a half circle with bulge 1 gets -1.
            v.bulge = -v.bulge;
        }
        h.extrusion.z = 1.0;
    }
    std::reverse(d.vertices.begin(), d.vertices.end());
    d.reversed = true;
    data = std::move(d);
}

void ParseSpline(DxfFile& file, DxfParsedHeader& h, DxfEntityData& data)
{
    DxfSplineData d;
    dxf_read_item_groups(file, [&](const DxfPair& p) {
        // The tangents use the codes 12 and 13 with their y and z, which do not meet the 10 and 11
        // of the point lists. The extrusion is left in the header as read, with no mirroring.
        if (TakeCommon(h, p, kThickness | kLineTypeScale | kLineWeight | kExtrusion) ||
            TakePoint(d.startTangent, 12, p) || TakePoint(d.endTangent, 13, p))
            return;
        switch (p.code) {
        case 10:
        case 11: {
            DxfPoint3 point;
            point.x = dxf_real(p.value);
            (p.code == 10 ? d.controlPoints : d.fitPoints).push_back(point);
            break;
        }
        case 20:
        case 21: {
            auto& points = p.code == 20 ? d.controlPoints : d.fitPoints;
            if (!points.empty()) {
                points.back().y = dxf_real(p.value);
                points.back().z = 0.0;
            }
            break;
        }
        case 30:
        case 31: {
            auto& points = p.code == 30 ? d.controlPoints : d.fitPoints;
            if (!points.empty())
                points.back().z = dxf_real(p.value);
            break;
        }
        case 40:
            d.knots.push_back(dxf_real(p.value));
            break;
        case 41:
            d.weights.push_back(dxf_real(p.value));
            break;
        case 42:
            d.knotTolerance = dxf_real(p.value);
            break;
        case 43:
            d.controlTolerance = dxf_real(p.value);
            break;
        case 44:
            d.fitTolerance = dxf_real(p.value);
            break;
        case 70:
            d.flags = dxf_int16(p.value);
            break;
        case 71:
            d.degree = dxf_int16(p.value);
            break;
        default:
            break;
        }
    });
    // All four lists are turned together, so a weight still has the index of its control point.
    // The knots now fall instead of rise: 0, 0, 1, 1 is stored as 1, 1, 0, 0. Code that needs them
    // rising has to read from the back when reversed is set.
    std::reverse(d.controlPoints.begin(), d.controlPoints.end());
    std::reverse(d.fitPoints.begin(), d.fitPoints.end());
    std::reverse(d.knots.begin(), d.knots.end());
    std::reverse(d.weights.begin(), d.weights.end());
    d.reversed = true;
    data = std::move(d);
}

void ParseLeader(DxfFile& file, DxfParsedHeader& h, DxfEntityData& data)
{
    DxfLeaderData d;
    dxf_read_item_groups(file, [&](const DxfPair& p) {
        // Neither extrusion nor width is in the mask; a LEADER's vertices are stored just as the
        // file gives them.
        if (TakeCommon(h, p, kThickness | kLineTypeScale | kLineWeight))
            return;
        switch (p.code) {
        case 10: {
            DxfVertex v;
            v.x = dxf_real(p.value);
            d.vertices.push_back(v);
            break;
        }
        case 20:
            // A y or z before the first x has no vertex to go to and is dropped.
            if (!d.vertices.empty()) {
                d.vertices.back().y = dxf_real(p.value);
                d.vertices.back().z = 0.0;
            }
            break;
        case 30:
            if (!d.vertices.empty())
                d.vertices.back().z = dxf_real(p.value);
            break;
        case 72:
            d.pathType = dxf_int(p.value);
            break;
        case 1040:
            d.arrowSize = dxf_real(p.value);
            break;
        default:
            break;
        }
    });
    std::reverse(d.vertices.begin(), d.vertices.end());
    d.reversed = true;
    data = std::move(d);
}

// The lengths are compared first, so the loop can index both strings. The casts matter: toupper is
// undefined for a negative char, which a byte of 0x80 or more may be.
bool EqualsNoCase(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void ParseDimension(DxfFile& file, DxfParsedHeader& h, DxfEntityData& data)
{
    DxfDimensionData d;
    bool overridesOpen = false;
    // The override code that still waits for its value; -1 means none is waiting.
    int pendingCode = -1;
    dxf_read_item_groups(file, [&](const DxfPair& p) {
        if (TakeCommon(h, p, kThickness | kLineTypeScale) || TakePoint(d.definition1, 10, p) ||
            TakePoint(d.textMiddle, 11, p) || TakePoint(d.blockInsertion, 12, p) ||
            TakePoint(d.definition2, 13, p) || TakePoint(d.definition3, 14, p) ||
            TakePoint(d.definition4, 15, p) || TakePoint(d.arcPoint, 16, p))
            return;
        switch (p.code) {
        case 2:
            h.blockName = dxf_decode_text(p.value, DXF_NAME_MAX + 1);
            break;
        case 3:
            h.styleName = dxf_decode_text(p.value, DXF_NAME_MAX + 1);
            break;
        case 1:
            d.text = dxf_decode_text(p.value, DXF_DIMTEXT_MAX + 1);
            break;
        case 70:
            d.dimensionType = dxf_int(p.value);
            break;
        case 50:
            d.rotation = dxf_real(p.value);
            break;
        case 53:
            d.textRotation = dxf_real(p.value);
            break;
        case 1000:
        case 1040:
        case 1070:
            // The overrides are pairs in the extended data after the string DSTYLE: a 1070 with
            // the code, then a group with the value. So 1070 "40" followed by 1040 "2.5" applies
            // 2.5 to code 40.
            if (!overridesOpen) {
                overridesOpen = p.code == 1000 && EqualsNoCase(p.value, "DSTYLE");
            } else if (pendingCode >= 0) {
                dxf_apply_dim_override(d, pendingCode, p.value);
                pendingCode = -1;
            } else if (p.code == 1070) {
                pendingCode = dxf_int(p.value);
            }
            break;
        default:
            break;
        }
    });
    data = std::move(d);
}

// Ties an entity's name in the file to the type tag put in the header and to the function that
// reads it. That function must fill data with the alternative that belongs to the tag.
struct Parser {
    const char* name;
    uint16_t type;
    void (*parse)(DxfFile&, DxfParsedHeader&, DxfEntityData&);
};

// The table's function pointers take three arguments, so this and Parse3dFace each fix the face
// argument.
void ParseLwPolyline(DxfFile& file, DxfParsedHeader& h, DxfEntityData& data)
{
    ParseVertexEntity(file, h, data, false);
}

void Parse3dFace(DxfFile& file, DxfParsedHeader& h, DxfEntityData& data)
{
    ParseVertexEntity(file, h, data, true);
}

// Three names share DXF_POLYLINE, so the type alone does not tell which of them the file held.
// ATTRIB and VERTEX are missing because ParseAttributes and ParseVertices read them with their
// owners; a new kind is read once it has a row here.
const Parser kParsers[] = {
    {"LINE", DXF_LINE, ParseLine},
    {"POINT", DXF_POINT, ParsePoint},
    {"CIRCLE", DXF_CIRCLE, ParseCircle},
    {"ELLIPSE", DXF_ELLIPSE, ParseEllipse},
    {"TEXT", DXF_TEXT, ParseText},
    {"MTEXT", DXF_MTEXT, ParseMText},
    {"ARC", DXF_ARC, ParseArc},
    {"SOLID", DXF_SOLID, ParseSolid},
    {"INSERT", DXF_INSERT, ParseInsert},
    {"POLYLINE", DXF_POLYLINE, ParsePolyline},
    {"LWPOLYLINE", DXF_POLYLINE, ParseLwPolyline},
    {"3DFACE", DXF_POLYLINE, Parse3dFace},
    {"SPLINE", DXF_SPLINE, ParseSpline},
    {"LEADER", DXF_LEADER, ParseLeader},
    {"ATTDEF", DXF_ATTDEF, ParseAttdef},
    {"DIMENSION", DXF_DIMENSION, ParseDimension},
};

// The match is exact, upper case included. The pointer leads into the static table, so nobody has
// to free it; null means the kind has no parser.
const Parser* FindParser(const std::string& name)
{
    for (const Parser& parser : kParsers)
        if (name == parser.name)
            return &parser;
    return nullptr;
}

// An entity of a kind the reader does not read, told of as left out: a
// name as DXF names its kinds (a letter, then letters, digits and "_", 31
// at the most), not damage. A viewport is a view of the drawing, not a part
// of it, and a SEQEND ends what was read.
bool IsPassedOverKind(const std::string& name)
{
    // The empty test must come first, as it guards name[0]. "ACAD_TABLE" passes, while a name with
    // a blank or a hyphen is taken for damage and not reported.
    if (name.empty() || name.size() > 31 || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return name != "SEQEND" && name != "VIEWPORT";
}

// Passes over the groups of an item up to the next code 0, then reads that
// pair; false at the end of the file.
bool SkipToNextItem(DxfFile& file, DxfPair& pair)
{
    // Reads before it tests, so the pair the caller holds is always left behind; testing first
    // would stop at once on the code 0 being passed over.
    do {
        if (!dxf_read_switch_pair(file, pair))
            return false;
    } while (pair.code != 0);
    return true;
}

// After a block's ENDBLK: its groups are passed over; an ENDSEC after them
// ends BLOCKS, anything else is given back.
void EndBlock(DxfFile& file)
{
    file.inBlock = 0;
    DxfPair pair;
    dxf_read_item_groups(file, [](const DxfPair&) {});
    // Saved only after the ENDBLK's groups are gone, so a restore leads to the pair that follows
    // them, such as the next BLOCK.
    dxf_save_position(file);
    if (dxf_read_switch_pair(file, pair) && pair.code == 0 && pair.value == "ENDSEC")
        file.section = DXF_SECTION_NONE;
    else
        dxf_restore_position(file);
}

} // namespace

// Gives one entity a call and passes over what has no parser. False means the section, the block
// or the file has ended, or that the reader was in neither ENTITIES nor a block; header and data
// are then untouched. The caller tells the end of a block from the end of a section by
// file.section.
bool dxf_parse_next_entity(DxfFile& file, DxfParsedHeader& header, DxfEntityData& data)
{
    const bool inBlocks = file.section == DXF_SECTION_BLOCKS && file.inBlock;
    if (file.section != DXF_SECTION_ENTITIES && !inBlocks)
        return false;
    DxfPair pair;
    if (!dxf_read_switch_pair(file, pair)) {
        file.section = DXF_SECTION_NONE;
        return false;
    }
    for (;;) {
        if (pair.code == 0) {
            // An EOF ends the section as an ENDSEC does, so a file that lacks its ENDSEC still
            // finishes cleanly.
            if (pair.value == "ENDSEC" || pair.value == "EOF") {
                file.section = DXF_SECTION_NONE;
                file.inBlock = 0;
                return false;
            }
            if (inBlocks && pair.value == "ENDBLK") {
                // EndBlock also looks for the ENDSEC behind the block, so after this call the
                // section may be over together with the block.
                EndBlock(file);
                return false;
            }
            if (const Parser* parser = FindParser(pair.value)) {
                // A fresh header for each entity, since the parsers write only the groups they
                // meet and a layer or extrusion of the entity before would otherwise remain.
                header = DxfParsedHeader();
                header.type = parser->type;
                parser->parse(file, header, data);
                return true;
            }
            // The record of left out kinds is optional: without one the entity is passed over
            // silently.
            if (file.passedOver && IsPassedOverKind(pair.value))
                file.passedOver->AddKind(pair.value);
        }
        // Another kind (ATTRIB, SEQEND, HATCH ...) or a stray group.
        if (!SkipToNextItem(file, pair)) {
            // The file ended while passing over an item, so both marks are cleared and the next
            // call returns false at once without reading.
            file.section = DXF_SECTION_NONE;
            file.inBlock = 0;
            return false;
        }
    }
}
