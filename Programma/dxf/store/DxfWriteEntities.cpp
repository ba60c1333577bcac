// The entity writers: R12 group layouts of the store types the writer
// knows. Arrays go out in file order.

#include "dxf/store/DxfWriter.h"

#include <cmath>

namespace {

bool InEntities(const DxfFile& file)
{
    // The open sections are bits of one number, so this tests a single bit and not equality.
    return (file.openSection & DXF_SECTION_ENTITIES) != 0;
}

// A colour goes out unless it is BYLAYER, the default: BYBLOCK too, so that
// a block's entities keep taking the colour of their INSERT.
bool WritesColour(int colour)
{
    // In DXF 0 is BYBLOCK and 256 is BYLAYER, so the range lets the first through and stops the
    // second; negative values are not written either.
    return colour >= 0 && colour <= 255;
}

// 370 unless the line weight is the layer's.
bool LineWeight(DxfFile& file)
{
    // Having nothing to write counts as success, so callers can add the result to theirs without
    // asking first.
    return file.lineWeight == DXF_LINE_WEIGHT_BYLAYER || dxf_write_int(file, 370, file.lineWeight);
}

// 0 <name>, the owner (330) when asked for and the entity is in a block
// with a handle, 8 layer, 62 colour, 6 line type when one is set, 370 line
// weight.
bool Start(DxfFile& file, const char* name, bool withOwner = false)
{
    // The layer, colour, line type and weight come from the file's current state, which must be
    // set before any writer runs. Throughout, "ok &=" doesn't stop at a failure: the later groups
    // are still tried, and the result tells whether all of them went out.
    bool ok = dxf_write_string(file, 0, name);
    if (withOwner && !file.blockHandle.empty())
        ok &= dxf_write_string(file, 330, file.blockHandle);
    ok &= dxf_write_string(file, 8, file.layer);
    if (WritesColour(file.colour))
        ok &= dxf_write_int(file, 62, file.colour);
    if (!file.lineType.empty())
        ok &= dxf_write_string(file, 6, file.lineType);
    ok &= LineWeight(file);
    return ok;
}

bool Point(DxfFile& file, int code, const DxfPoint3& p, bool withZ)
{
    // DXF keeps y ten codes and z twenty codes above x: code 11 gives the groups 11, 21 and 31.
    bool ok = dxf_write_real(file, code, p.x);
    ok &= dxf_write_real(file, code + 10, p.y);
    if (withZ)
        ok &= dxf_write_real(file, code + 20, p.z);
    return ok;
}

// A point with a z of 0.0.
bool PointFlat(DxfFile& file, int code, const DxfPoint3& p)
{
    // The z is written, not left out: the caller's own z is replaced by 0.0.
    return Point(file, code, {p.x, p.y, 0.0}, true);
}

bool WriteLine(DxfFile& file, const DxfLineData& d)
{
    bool ok = Start(file, "LINE");
    ok &= Point(file, 10, d.start, true);
    ok &= Point(file, 11, d.end, true);
    return ok;
}

bool WritePoint(DxfFile& file, const DxfEntityHeader& h, const DxfPointData& d)
{
    bool ok = Start(file, "POINT");
    ok &= Point(file, 10, d.position, false);
    // A thickness of 0 is what a reader assumes without the group.
    if (h.thickness != 0.0)
        ok &= dxf_write_real(file, 39, h.thickness);
    return ok;
}

bool WriteCircle(DxfFile& file, const DxfCircleData& d)
{
    bool ok = Start(file, "CIRCLE");
    ok &= Point(file, 10, d.centre, false);
    ok &= dxf_write_real(file, 40, d.radius);
    return ok;
}

// Exactly: six decimals of an angle in degrees move the end of a long arc.
bool WriteArc(DxfFile& file, const DxfEntityHeader& h, const DxfArcData& d)
{
    bool ok = Start(file, "ARC");
    if (h.thickness > 0.0)
        ok &= dxf_write_real(file, 39, h.thickness);
    ok &= dxf_write_real_exact(file, 10, d.centre.x);
    ok &= dxf_write_real_exact(file, 20, d.centre.y);
    ok &= dxf_write_real_exact(file, 40, d.radius);
    ok &= dxf_write_real_exact(file, 50, d.startAngle);
    ok &= dxf_write_real_exact(file, 51, d.endAngle);
    return ok;
}

bool WriteSolid(DxfFile& file, const DxfSolidData& d)
{
    bool ok = Start(file, "SOLID");
    // Each corner has its own code: corner 2 goes out as 12, 22 and 32.
    for (int i = 0; i < 4; ++i)
        ok &= PointFlat(file, 10 + i, d.corners[size_t(i)]);
    return ok;
}

// The groups of a TEXT's text, or an attribute's, whose vertical alignment
// is group 74.
bool TextGroups(const DxfStore& store, DxfFile& file, const DxfTextData& d, int verticalCode)
{
    bool ok = true;
    const DxfTextStyleEntry* style = dxf_style_by_id(store, d.styleId);
    // The text's own style comes first, then the file's current one; with neither, group 7 is left
    // out.
    if (style)
        ok &= dxf_write_string(file, 7, style->name);
    else if (!file.textStyle.empty())
        ok &= dxf_write_string(file, 7, file.textStyle);
    ok &= Point(file, 10, d.insertion, false);
    if (d.justification != 0) {
        // One number holds both alignments, the horizontal in the low byte and the vertical in the
        // next. 0x0201 gives 1 in group 72 and 2 in the vertical group. The second point goes out
        // only with them, since a text with justification 0 is placed by its insertion point
        // alone.
        ok &= dxf_write_int(file, 72, d.justification & 0xFF);
        ok &= dxf_write_int(file, verticalCode, (d.justification >> 8) & 0xFF);
        ok &= Point(file, 11, d.alignment, false);
    }
    ok &= dxf_write_real_exact(file, 40, d.height);
    // A factor of 0 means none was given, as text of no width would make no sense.
    if (d.widthFactor != 0.0)
        ok &= dxf_write_real(file, 41, d.widthFactor);
    ok &= dxf_write_real(file, 50, d.rotation);
    // A text's slant and mirroring are its own: readers take none from its
    // style. Written when it has them, when it was given them, or when its
    // style has others, which a reader might take.
    if (d.oblique != 0.0 || (d.own & kTextOwnOblique) || (style && style->oblique != 0.0))
        ok &= dxf_write_real_exact(file, 51, d.oblique);
    if (d.generationFlags != 0 || (d.own & kTextOwnFlags) || (style && style->generationFlags != 0))
        ok &= dxf_write_int(file, 71, d.generationFlags);
    ok &= dxf_write_string(file, 1, d.text);
    return ok;
}

bool WriteText(const DxfStore& store, DxfFile& file, const DxfTextData& d)
{
    bool ok = Start(file, "TEXT");
    ok &= TextGroups(store, file, d, 73);
    return ok;
}

// An ATTDEF (with its prompt) or an ATTRIB.
bool WriteAttribute(const DxfStore& store, DxfFile& file, bool definition, const DxfAttribData& a)
{
    bool ok = Start(file, definition ? "ATTDEF" : "ATTRIB");
    // In an attribute group 73 is the field length, written below, so the vertical alignment moves
    // to 74.
    ok &= TextGroups(store, file, a.text, 74);
    ok &= dxf_write_string(file, 2, a.tag);
    // The prompt belongs to the definition; an ATTRIB carries only the tag and its value.
    if (definition)
        ok &= dxf_write_string(file, 3, a.prompt);
    ok &= dxf_write_int(file, 70, a.flags);
    if (a.fieldLength != 0)
        ok &= dxf_write_int(file, 73, a.fieldLength);
    return ok;
}

// An INSERT's ATTRIBs, each on its own layer and in its own colour, and
// their SEQEND on the INSERT's layer.
bool WriteInsertAttributes(const DxfStore& store, DxfFile& file, const std::vector<DxfAttribData>& attributes)
{
    // Start reads these four from the file, so they are changed for each ATTRIB and put back
    // afterwards. They have to be copies, because references would change along with the file.
    const std::string layer = file.layer, lineType = file.lineType;
    const int32_t colour = file.colour, lineWeight = file.lineWeight;
    bool ok = true;
    for (const DxfAttribData& a : attributes) {
        // An attribute whose layer isn't in the table is written on the INSERT's layer, which the
        // end of each round restores.
        if (const DxfLayerEntry* own = dxf_layer_by_id(store, a.layerId))
            file.layer = own->name;
        // An empty line type and the weight BYLAYER keep groups 6 and 370 out of the ATTRIBs, so
        // nothing of the INSERT's passes to them.
        file.lineType.clear();
        file.colour = a.colour;
        file.lineWeight = DXF_LINE_WEIGHT_BYLAYER;
        ok &= WriteAttribute(store, file, false, a);
        file.layer = layer;
    }
    // The INSERT's values must be back before the function returns, for whatever is written next.
    file.lineType = lineType;
    file.colour = colour;
    file.lineWeight = lineWeight;
    ok &= dxf_write_string(file, 0, "SEQEND");
    ok &= dxf_write_string(file, 8, file.layer);
    return ok;
}

bool WriteInsert(const DxfStore& store, DxfFile& file, const DxfInsertData& d)
{
    // A block defined after the INSERT that names it is found by its name.
    const int block = d.blockId == DXF_BLOCK_NOT_FOUND ? dxf_block_index_by_name(store, d.blockName)
                                                       : dxf_block_index_by_id(store, d.blockId);
    // Tested before Start, so that no half INSERT reaches the file. The result is true because
    // leaving it out is no write error.
    if (block < 0)
        return true; // an INSERT of no block is left out
    bool ok = Start(file, "INSERT");
    // The name comes from the block table, not from the record, so it agrees with the block's own
    // spelling.
    ok &= dxf_write_string(file, 2, store.blocks[size_t(block)].entry.name);
    ok &= Point(file, 10, d.insertion, false);
    ok &= dxf_write_real(file, 41, d.scaleX);
    ok &= dxf_write_real(file, 42, d.scaleY);
    ok &= dxf_write_real(file, 50, d.rotation);
    const DxfInsertMore* more = d.More();
    // The four array groups go out together or not at all: 3 columns and 1 row write 70 as 3 and
    // 71 as 1. A single insert needs none, as readers take 1 for both.
    if (more && (more->columns > 1 || more->rows > 1)) {
        ok &= dxf_write_int(file, 70, more->columns);
        ok &= dxf_write_int(file, 71, more->rows);
        ok &= dxf_write_real(file, 44, more->columnSpacing);
        ok &= dxf_write_real(file, 45, more->rowSpacing);
    }
    if (more && !more->attributes.empty()) {
        // Group 66 tells the reader that ATTRIBs and a SEQEND follow, so it must come before them
        // and only when there are some.
        ok &= dxf_write_int(file, 66, 1);
        ok &= WriteInsertAttributes(store, file, more->attributes);
    }
    return ok;
}

bool WritePolyline(DxfFile& file, const DxfPolylineData& d)
{
    // The only entity here that asks for its owner.
    bool ok = Start(file, "POLYLINE", true);
    // The cast writes the flags as an unsigned 16-bit number, so a set top bit gives 32768 or more
    // and no minus sign.
    ok &= dxf_write_int(file, 70, uint16_t(d.flags));
    ok &= dxf_write_string(file, 66, " 1");
    // The head's point carries only the elevation, in its z; the real x and y are in the vertices.
    ok &= dxf_write_string(file, 10, "0.0");
    ok &= dxf_write_string(file, 20, "0.0");
    ok &= dxf_write_real(file, 30, d.elevation);
    const size_t n = d.vertices.size();
    for (size_t k = 0; k < n; ++k) {
        // The vertices may be held in reverse; the index for place k of the file is worked out
        // from the count and the flag.
        const DxfVertex& v = d.vertices[DxfFileIndex(k, n, d.reversed)];
        ok &= dxf_write_string(file, 0, "VERTEX");
        ok &= dxf_write_string(file, 8, file.layer);
        ok &= dxf_write_real(file, 10, v.x);
        ok &= dxf_write_real(file, 20, v.y);
        ok &= dxf_write_real(file, 30, v.z);
        // A bulge this small is a straight segment, which is also what a reader assumes without
        // group 42.
        if (std::fabs(v.bulge) > 1e-7)
            ok &= dxf_write_real(file, 42, v.bulge);
    }
    // A POLYLINE has no count of its vertices, so SEQEND is what ends the list.
    ok &= dxf_write_string(file, 0, "SEQEND");
    ok &= dxf_write_string(file, 8, "0");
    return ok;
}

bool WriteSpline(DxfFile& file, const DxfSplineData& d)
{
    // SPLINE came after Release 12: readers expect its subclass markers.
    bool ok = dxf_write_string(file, 0, "SPLINE");
    // Start can't be used here, because the marker has to stand between the name and the layer. A
    // change to the common groups there must be repeated here.
    ok &= dxf_write_string(file, 100, "AcDbEntity");
    ok &= dxf_write_string(file, 8, file.layer);
    if (!file.lineType.empty())
        ok &= dxf_write_string(file, 6, file.lineType);
    if (WritesColour(file.colour))
        ok &= dxf_write_int(file, 62, file.colour);
    ok &= LineWeight(file);
    ok &= dxf_write_string(file, 100, "AcDbSpline");
    // The plane's normal, 0, 0, 1.
    ok &= dxf_write_int(file, 210, 0);
    ok &= dxf_write_int(file, 220, 0);
    ok &= dxf_write_int(file, 230, 1);
    ok &= dxf_write_int(file, 70, d.flags);
    ok &= dxf_write_int(file, 71, d.degree);
    // The counts go out before the arrays and must equal what the loops below write, since readers
    // rely on them.
    ok &= dxf_write_int(file, 72, int(d.knots.size()));
    ok &= dxf_write_int(file, 73, int(d.controlPoints.size()));
    ok &= dxf_write_int(file, 74, int(d.fitPoints.size()));
    ok &= dxf_write_real(file, 42, d.knotTolerance);
    ok &= dxf_write_real(file, 43, d.controlTolerance);
    ok &= dxf_write_real(file, 44, d.fitTolerance);
    auto given = [](const DxfPoint3& t) { return std::fabs(t.x) > 1e-7 && std::fabs(t.y) > 1e-7; };
    if (given(d.startTangent))
        ok &= Point(file, 12, d.startTangent, true);
    if (given(d.endTangent))
        ok &= Point(file, 13, d.endTangent, true);
    // Knots, control points and fit points all follow the same reversed flag, so they stay matched
    // to each other.
    for (size_t k = 0; k < d.knots.size(); ++k)
        ok &= dxf_write_real(file, 40, d.knots[DxfFileIndex(k, d.knots.size(), d.reversed)]);
    for (size_t k = 0; k < d.controlPoints.size(); ++k)
        ok &= Point(file, 10, d.controlPoints[DxfFileIndex(k, d.controlPoints.size(), d.reversed)], true);
    for (size_t k = 0; k < d.fitPoints.size(); ++k)
        ok &= Point(file, 11, d.fitPoints[DxfFileIndex(k, d.fitPoints.size(), d.reversed)], true);
    return ok;
}

bool WriteDimension(const DxfStore& store, DxfFile& file, const DxfDimStyleEntry& style,
                    const DxfDimensionData& d)
{
    bool ok = Start(file, "DIMENSION");
    if (!style.name.empty())
        ok &= dxf_write_string(file, 3, style.name);
    const int block = dxf_block_index_by_id(store, d.blockId);
    // When the id leads to no block, the name kept in the dimension is written in its place.
    ok &= dxf_write_string(file, 2, block >= 0 ? store.blocks[size_t(block)].entry.name : d.blockName);
    ok &= PointFlat(file, 10, d.definition1);
    ok &= PointFlat(file, 11, d.textMiddle);
    ok &= dxf_write_int(file, 70, d.dimensionType);
    if (!d.text.empty())
        ok &= dxf_write_string(file, 1, d.text);
    // The kind is in the low bits, and 0xE0 takes off the flags 32, 64 and 128 that group 70 adds:
    // 161 is 128 + 32 + 1 and gives kind 1. The kind decides which definition points a reader
    // expects.
    switch (d.dimensionType & ~0xE0) {
    case 0:
    case 1:
        ok &= PointFlat(file, 13, d.definition2);
        ok &= PointFlat(file, 14, d.definition3);
        ok &= dxf_write_real(file, 50, d.rotation);
        break;
    case 5:
        ok &= PointFlat(file, 13, d.definition2);
        ok &= PointFlat(file, 14, d.definition3);
        ok &= PointFlat(file, 15, d.definition4);
        break;
    case 6:
        ok &= PointFlat(file, 13, d.definition2);
        ok &= PointFlat(file, 14, d.definition3);
        break;
    case 3:
    case 4:
        ok &= PointFlat(file, 15, d.definition4);
        break;
    default:
        break;
    }
    // The overrides: what differs from the style, and always the colours
    // and line weights of the lines.
    const DxfDimVars& v = d.overrides;
    const DxfDimVars& s = style.vars;
    // Overrides travel as extended data: the application name, the word DSTYLE, then pairs between
    // braces. The closing brace at the end must be written whatever was put between them.
    ok &= dxf_write_string(file, 1001, "ACAD");
    ok &= dxf_write_string(file, 1000, "DSTYLE");
    ok &= dxf_write_string(file, 1002, "{");
    auto stringOverride = [&](int code, const std::string& value) {
        ok &= dxf_write_int(file, 1070, code);
        ok &= dxf_write_string(file, 1000, value);
    };
    // The first 1070 names the variable by its group code and the second holds its value, so 176
    // followed by 3 sets variable 176 to 3. The order within the pair can't be changed.
    auto intOverride = [&](int code, int value) {
        ok &= dxf_write_int(file, 1070, code);
        ok &= dxf_write_int(file, 1070, value);
    };
    // These names go out whenever they aren't empty, even when the style has the same ones.
    for (int i : {DIMBLK, DIMBLK1, DIMBLK2})
        if (!v.strings[size_t(i)].empty())
            stringOverride(kDxfDimStringCodes[size_t(i)], v.strings[size_t(i)]);
    // The value -99 marks a variable that isn't to be written, here and for the two line weights.
    if (v.dimclrd != -99)
        intOverride(176, v.dimclrd);
    if (v.ints[DIMLWD] != -99)
        intOverride(371, v.ints[DIMLWD]);
    if (v.ints[DIMLWE] != -99)
        intOverride(372, v.ints[DIMLWE]);
    // DIMLWD and DIMLWE are missing from this list because they were written just above; adding
    // them would write them twice.
    for (DxfDimInt i : {DIMTOL,  DIMTIH,   DIMSE1,   DIMSE2,   DIMTAD,  DIMALT,  DIMALTD, DIMTOFL,
                        DIMSOXD, DIMCLRE,  DIMCLRT,  DIMADEC,  DIMSD1,  DIMSD2,  DIMDEC,  DIMTDEC,
                        DIMALTU, DIMALTTD, DIMAUNIT, DIMLUNIT, DIMJUST, DIMTOLJ, DIMUPT,  DIMZIN})
        if (v.ints[size_t(i)] != s.ints[size_t(i)])
            intOverride(kDxfDimIntCodes[size_t(i)], v.ints[size_t(i)]);
    // The margin keeps rounding differences from being written as overrides.
    for (int i = 0; i < DXF_DIM_REALS; ++i)
        if (std::fabs(v.reals[size_t(i)] - s.reals[size_t(i)]) > 1e-7) {
            ok &= dxf_write_int(file, 1070, kDxfDimRealCodes[size_t(i)]);
            ok &= dxf_write_real(file, 1040, v.reals[size_t(i)]);
        }
    // An empty text counts as a difference too: if the style has one and the dimension has none,
    // the empty string goes out and cancels it.
    for (int i : {DIMPOST, DIMAPOST})
        if (v.strings[size_t(i)] != s.strings[size_t(i)])
            stringOverride(kDxfDimStringCodes[size_t(i)], v.strings[size_t(i)]);
    ok &= dxf_write_string(file, 1002, "}");
    return ok;
}

} // namespace

bool dxf_write_entity(const DxfStore& store, DxfFile& file, const DxfEntityView& entity)
{
    // False means a closed section, an empty view or a failed write. Entities left out on purpose
    // give true.
    if (!InEntities(file) || !entity.header)
        return false;
    const DxfEntityHeader& h = *entity.header;
    const DxfLayerEntry* layer = dxf_layer_by_id(store, h.layerId);
    const DxfLineTypeEntry* lineType = dxf_ltype_by_id(store, h.lineTypeId);
    // The file's state is set before the switch, since the writers below read the layer, line
    // type, colour and weight from there.
    if (layer)
        dxf_writer_set_layer(file, layer->name.c_str(), lineType ? lineType->name.c_str() : nullptr);
    dxf_writer_set_color(file, h.colour);
    file.lineWeight = h.lineWeight;
    // Each case must ask As for the record type the stream keeps for that store type; the cast
    // itself checks nothing.
    switch (h.type) {
    case DXF_LINE:
        return WriteLine(file, entity.As<DxfLineData>());
    case DXF_POINT:
        return WritePoint(file, h, entity.As<DxfPointData>());
    case DXF_CIRCLE:
        return WriteCircle(file, entity.As<DxfCircleData>());
    case DXF_SPLINE:
        return WriteSpline(file, entity.As<DxfSplineData>());
    case DXF_TEXT:
        return WriteText(store, file, entity.As<DxfTextData>());
    case DXF_ARC:
        return WriteArc(file, h, entity.As<DxfArcData>());
    case DXF_SOLID:
        return WriteSolid(file, entity.As<DxfSolidData>());
    case DXF_INSERT:
        return WriteInsert(store, file, entity.As<DxfInsertData>());
    case DXF_ATTDEF:
        return WriteAttribute(store, file, true, entity.As<DxfAttribData>());
    case DXF_POLYLINE:
        return WritePolyline(file, entity.As<DxfPolylineData>());
    case DXF_DIMENSION: {
        const auto& d = entity.As<DxfDimensionData>();
        const DxfDimStyleEntry* style = dxf_dimstyle_by_id(store, d.styleId);
        // A style that isn't found is replaced by the first in the table, and the overrides are
        // then worked out against that one.
        if (!style && !store.dimStyles.empty())
            style = &store.dimStyles.front();
        // Without a style (or its text style) the dimension is left out.
        const DxfTextStyleEntry* textStyle = style ? dxf_style_by_id(store, style->textStyleId) : nullptr;
        if (!textStyle)
            return true;
        dxf_writer_set_text_style(file, textStyle->name.c_str());
        return WriteDimension(store, file, *style, d);
    }
    default:
        // True, so that a caller writing a whole stream doesn't take these types for a write
        // error.
        return true; // ELLIPSE, MTEXT and LEADER are not written
    }
}
