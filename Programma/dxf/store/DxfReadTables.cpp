// The header variables, table entries and block headers of the reader.

#include "dxf/store/DxfReadParts.h"

#include <cstdlib>
#include <limits>

namespace {

// Parses the header variables, table entries and BLOCK headers, one item per call, from the file's
// current place into records the caller passes in. Each function first passes over pairs until its
// item starts, then takes groups up to the next code 0, which is given back for the following
// call. Reaching the end of a table or section is recorded in file.tableKind and file.section as
// well as in the result. Names of line types, layers and arrow blocks stay text here, without
// being looked up.
std::string Name(const DxfPair& p)
{
    return dxf_decode_text(p.value, DXF_NAME_MAX + 1);
}

} // namespace

// True means only that the HEADER goes on, not that a variable was stored: a stray group or an
// unwanted variable also gives true, and the groups of such a variable are then passed over one
// per call. The code 0 pair that ends the HEADER is consumed.
bool dxf_read_header_var(DxfStore& store, DxfFile& file)
{
    DxfPair pair;
    if (!dxf_read_pair(file, pair) || pair.code == 0)
        return false;
    if (pair.code != 9)
        return true;
    double* target = pair.value == "$LTSCALE"  ? &store.ltscale
                     : pair.value == "$DIMASZ" ? &store.dimasz
                                               : nullptr;
    if (!target)
        return true;
    for (;;) {
        dxf_save_position(file);
        if (!dxf_read_pair(file, pair))
            return false;
        // The next variable's code 9 must be given back, or that variable would be missed. With 9
        // $LTSCALE, 40 2.5, 9 $DIMASZ, the first call stores 2.5 and the second starts at $DIMASZ.
        if (pair.code == 9 || pair.code == 0) {
            dxf_restore_position(file);
            return true;
        }
        if (pair.code == 40)
            *target = dxf_real(pair.value);
    }
}

bool dxf_next_table_entry(DxfFile& file, DxfTableEntry& entry)
{
    // Null for a table outside the four known kinds; the loop then matches no entry and runs on to
    // the table's end.
    const char* name = dxf_table_name(file.tableKind);
    DxfPair pair;
    for (;;) {
        if (!dxf_read_switch_pair(file, pair)) {
            file.section = DXF_SECTION_NONE;
            file.tableKind = 0;
            return false;
        }
        // Passes over the table's own leading groups, such as its name and entry count, which come
        // before the first entry.
        if (pair.code != 0)
            continue;
        if (pair.value == "ENDTAB") {
            file.tableKind = 0;
            return false;
        }
        // A table without ENDTAB ends with its section. Clearing section too tells the caller that
        // no further table follows in it.
        if (pair.value == "ENDSEC") {
            file.section = DXF_SECTION_NONE;
            file.tableKind = 0;
            return false;
        }
        if (name && pair.value == name)
            break;
    }
    // Only the record for this kind is reset and filled; the others keep what an earlier call left
    // in them.
    entry.kind = file.tableKind;
    switch (file.tableKind) {
    case DXF_TABLE_LAYER: {
        DxfLayerEntry& l = entry.layer;
        l = DxfLayerEntry();
        // The name lies outside DxfLayerEntry, so resetting the record does not clear it, and a
        // layer without group 6 would inherit the previous layer's line type.
        entry.lineTypeName.clear();
        dxf_read_item_groups(file, [&](const DxfPair& p) {
            switch (p.code) {
            case 2:
                l.name = Name(p);
                break;
            case 70:
                l.flags = uint8_t(dxf_int(p.value));
                break;
            case 62: {
                // A negative colour means the layer is off: -7 gives colour 7 and on 0. -32768 has
                // no positive int16_t counterpart, so it becomes 32767.
                const int16_t colour = dxf_int16(p.value);
                l.colour = colour == std::numeric_limits<int16_t>::min() ? std::numeric_limits<int16_t>::max()
                                                                         : int16_t(std::abs(colour));
                if (colour < 0)
                    l.on = 0;
                break;
            }
            case 6:
                entry.lineTypeName = Name(p);
                break;
            case 290:
                l.on = dxf_int(p.value);
                break;
            case 370:
                l.lineWeight = dxf_int16(p.value);
                break;
            default:
                break;
            }
        });
        break;
    }
    case DXF_TABLE_LTYPE: {
        DxfLineTypeEntry& t = entry.lineType;
        t = DxfLineTypeEntry();
        // Counts the elements stored, while elementCount takes the number group 73 states; the two
        // can differ.
        size_t elements = 0;
        dxf_read_item_groups(file, [&](const DxfPair& p) {
            switch (p.code) {
            case 2:
                t.name = Name(p);
                break;
            case 70:
                t.flags = uint8_t(dxf_int(p.value));
                break;
            case 3:
                t.description = Name(p);
                break;
            case 73:
                t.elementCount = dxf_int16(p.value);
                break;
            case 40:
                t.patternLength = dxf_real(p.value);
                break;
            case 49:
                // Elements past the thirtieth are dropped.
                if (elements < DXF_MAX_LTYPE_ELEMENTS)
                    t.elements[elements++] = dxf_real(p.value);
                break;
            default:
                break;
            }
        });
        break;
    }
    case DXF_TABLE_STYLE: {
        DxfTextStyleEntry& s = entry.textStyle;
        s = DxfTextStyleEntry();
        dxf_read_item_groups(file, [&](const DxfPair& p) {
            switch (p.code) {
            case 2:
                s.name = Name(p);
                break;
            case 70:
                s.flags = uint8_t(dxf_int(p.value));
                break;
            case 71:
                s.generationFlags = uint8_t(dxf_int(p.value));
                break;
            case 3:
                s.fontFile = Name(p);
                break;
            case 40:
                s.fixedHeight = dxf_real(p.value);
                break;
            case 41:
                s.widthFactor = dxf_real(p.value);
                break;
            case 42:
                s.lastHeight = dxf_real(p.value);
                break;
            case 50:
                s.oblique = dxf_real(p.value);
                break;
            default:
                break;
            }
        });
        break;
    }
    case DXF_TABLE_DIMSTYLE: {
        DxfDimStyleEntry& d = entry.dimStyle;
        d = DxfDimStyleEntry();
        // The defaults go in before the groups are read, so a variable the file leaves out keeps
        // its default instead of zero.
        d.vars = DxfDefaultDimVars();
        dxf_read_item_groups(file, [&](const DxfPair& p) {
            if (p.code == 2) {
                d.name = Name(p);
                return;
            }
            if (p.code == 70) {
                d.flags = uint8_t(dxf_int(p.value));
                return;
            }
            if (p.code == kDxfDimClrdCode) {
                d.vars.dimclrd = dxf_int16(p.value);
                return;
            }
            if (p.code == 173) {
                d.separateArrows = dxf_int(p.value);
                return;
            }
            // The code gives the index directly: 343 - 342 = 1, the handle for DIMBLK1.
            if (p.code >= 342 && p.code <= 344) {
                d.arrowHandles[size_t(p.code - 342)] = Name(p);
                return;
            }
            // In this and the next two loops a code's place in its array is also the variable's
            // index: code 41 is at place 1 of the real codes, so it sets reals[DIMASZ]. The code
            // arrays and the enums must therefore keep the same order.
            for (size_t i = 0; i < kDxfDimStringCodes.size(); ++i)
                if (kDxfDimStringCodes[i] == p.code) {
                    d.vars.strings[i] = Name(p);
                    return;
                }
            for (size_t i = 0; i < kDxfDimRealCodes.size(); ++i)
                if (kDxfDimRealCodes[i] == p.code) {
                    d.vars.reals[i] = dxf_real(p.value);
                    return;
                }
            for (size_t i = 0; i < kDxfDimIntCodes.size(); ++i)
                if (kDxfDimIntCodes[i] == p.code && int(i) != DIMDSEP) {
                    d.vars.ints[i] = dxf_int(p.value);
                    return;
                }
        });
        break;
    }
    default:
        break;
    }
    return true;
}

// On true, look at file.inBlock and file.section before calling again: inBlock 1 means the block's
// entities come next, and section is already NONE when an empty block was the last one.
bool dxf_next_block(DxfFile& file, DxfBlockEntry& block, std::string& layerName)
{
    DxfPair pair;
    for (;;) {
        if (!dxf_read_switch_pair(file, pair)) {
            file.section = DXF_SECTION_NONE;
            return false;
        }
        // Also passes over what is left of the previous block, its unread entities and its ENDBLK.
        if (pair.code != 0)
            continue;
        if (pair.value == "ENDSEC" || pair.value == "EOF") {
            file.section = DXF_SECTION_NONE;
            return false;
        }
        if (pair.value == "BLOCK")
            break;
    }
    block = DxfBlockEntry();
    layerName.clear();
    dxf_read_item_groups(file, [&](const DxfPair& p) {
        switch (p.code) {
        case 2:
            block.name = Name(p);
            break;
        case 3:
            block.secondName = Name(p);
            break;
        case 8:
            layerName = Name(p);
            break;
        case 10:
            block.base.x = dxf_real(p.value);
            break;
        case 20:
            block.base.y = dxf_real(p.value);
            break;
        case 30:
            block.base.z = dxf_real(p.value);
            break;
        case 70:
            block.flags = uint8_t(dxf_int(p.value));
            break;
        case 330:
            block.recordHandle = Name(p);
            break;
        default:
            break;
        }
    });
    // The entities of the block follow, unless it is empty.
    dxf_save_position(file);
    if (dxf_read_switch_pair(file, pair) && pair.code == 0 && pair.value == "ENDBLK") {
        file.inBlock = 0;
        // ENDBLK carries groups of its own, such as a handle and a layer; they are dropped so that
        // the next pair read is a code 0.
        dxf_read_item_groups(file, [](const DxfPair&) {});
        dxf_save_position(file);
        // Looks one pair ahead for the section's end. ENDSEC is consumed here; another pair,
        // usually the next BLOCK, is given back.
        if (dxf_read_switch_pair(file, pair) && pair.code == 0 && pair.value == "ENDSEC")
            file.section = DXF_SECTION_NONE;
        else
            dxf_restore_position(file);
    } else {
        // Gives back the first entity's code 0 pair, which names its kind, so that the entity
        // parser starts on it.
        dxf_restore_position(file);
        file.inBlock = 1;
    }
    return true;
}
