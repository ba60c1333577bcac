// The entities of a DXF drawing as elements of the entity model.

#include "dxf/import/DxfImport.h"

#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "core/Transform2D.h"
#include "drawing/annotation/DimensionData.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/element/LeaderPayload.h"
#include "drawing/element/TextPayload.h"
#include "drawing/files/ElementStorable.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/styles/DimStyleTable.h"
#include "drawing/styles/LineTypeTable.h"
#include "dxf/import/DxfImportShapes.h"
#include "dxf/store/DxfMTextLines.h"
#include "dxf/store/DxfTextCodes.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
// Blocks inside blocks deeper than this are left out.
constexpr size_t kMaxBlockDepth = 64;

// The element attributes of an entity.
struct Attributes {
    int16_t layer = 0;
    int16_t colour = -1;
    int16_t lineType = 0;
    int16_t lineWeight = -1;
    double lineTypeScale = 1.0;
};

Attributes AttributesOf(DxfImportContext& c, const DxfEntityHeader& h, int16_t byBlockColour)
{
    Attributes a;
    int colour = h.colour;
    if (colour == 0 && byBlockColour != 0)
        a.colour = byBlockColour;
    else
        a.colour = colour == 256 ? int16_t(-1) : colour == 0 ? int16_t(-2) : int16_t(colour);
    a.lineWeight = dxf_line_weight_to_drawing(h.lineWeight);
    a.lineTypeScale = std::clamp(std::fabs(h.lineTypeScale), 0.001, double(FLT_MAX));
    if (!std::isfinite(h.lineTypeScale))
        a.lineTypeScale = 1.0;
    const DxfLayerEntry* layer = dxf_layer_by_id(c.store, h.layerId);
    if (layer) {
        const int index = c.top.GetLayerTable() ? c.top.GetLayerTable()->Find(layer->name) : -1;
        a.layer = int16_t(std::max(index, 0));
    }
    const DxfLineTypeEntry* lineType = dxf_ltype_by_id(c.store, h.lineTypeId);
    if (!lineType && layer)
        lineType = dxf_ltype_by_id(c.store, layer->lineTypeId);
    if (lineType && c.top.GetLineTypeTable()) {
        if (lineType != c.lastLineType) {
            c.lastLineType = lineType;
            c.lastLineTypeIndex = c.top.GetLineTypeTable()->Find(lineType->name);
        }
        a.lineType = int16_t(std::max(c.lastLineTypeIndex, 0));
    }
    return a;
}

// False when the entity's layer hides it: off, frozen, or an own colour on
// a layer whose colour is negative.
bool LayerShows(const DxfStore& store, const DxfEntityHeader& h)
{
    const DxfLayerEntry* layer = dxf_layer_by_id(store, h.layerId);
    if (!layer)
        return true;
    if (!layer->on || (layer->flags & 1))
        return false;
    return !(h.colour != 0 && h.colour != 256 && layer->colour < 0);
}

CElement* AddElement(CDDKCurves& fill, const Attributes& a)
{
    const int index = fill.AddCurve(a.layer, a.colour, a.lineType, a.lineWeight, a.lineTypeScale, nullptr);
    return fill.GetAt(index);
}

CPointListPoint P(const DxfPoint3& p)
{
    return CPointListPoint(p.x, p.y, 1);
}

// A slant in degrees as a style's radians: its tangent repeats every half
// turn, so it is brought within one; one that is no number is none.
float SlantOf(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0f;
    double a = std::fmod(degrees, 180.0);
    if (a >= 90.0)
        a -= 180.0;
    else if (a < -90.0)
        a += 180.0;
    return float(a * kDegree);
}

// The text style of a TEXT or an MTEXT, whose height in the file is that of
// its capitals.
CTextStyle TextStyleOf(const DxfStore& store, const DxfTextData& d, bool mtext, double* height)
{
    CTextStyle style;
    style.name = "FromDxf";
    style.face = "Arial";
    double capitals = d.height;
    style.slant = mtext ? 0.0f : SlantOf(d.oblique);
    style.widthFactor = !mtext && d.widthFactor > 0.0001 ? float(std::min(d.widthFactor, 1000.0)) : 1.0f;
    if (const DxfTextStyleEntry* s = dxf_style_by_id(store, d.styleId)) {
        if (d.height <= 0.0)
            capitals = s->lastHeight;
        if (!s->name.empty())
            style.name = s->name;
        style.face = dxf_font_face(s->fontFile);
        style.slant = SlantOf(s->oblique);
        style.widthFactor = s->widthFactor > 0.0001 ? float(std::min(s->widthFactor, 1000.0)) : 1.0f;
        if (!mtext) {
            style.backwards = (s->generationFlags & 2) ? 1 : 0;
            style.upsideDown = (s->generationFlags & 4) ? 1 : 0;
        }
    }
    // A TEXT's own width, slant and mirroring win over its style's.
    if (!mtext && (d.own & kTextOwnWidth) && d.widthFactor > 0.0001)
        style.widthFactor = float(std::min(d.widthFactor, 1000.0));
    if (!mtext && (d.own & kTextOwnOblique))
        style.slant = SlantOf(d.oblique);
    if (!mtext && (d.own & kTextOwnFlags)) {
        style.backwards = (d.generationFlags & 2) ? 1 : 0;
        style.upsideDown = (d.generationFlags & 4) ? 1 : 0;
    }
    // An MTEXT seen from below shows its glyphs upside down along its lines.
    if (mtext)
        style.upsideDown = (d.generationFlags & 4) ? 1 : 0;
    *height = dxf_text_height_to_drawing(capitals, style.face);
    style.height = float(std::clamp(*height, 0.0, double(FLT_MAX)));
    return style;
}

// The entity model's alignment code of a justification word; 0 for one it
// has not, which then anchors at the insertion point with code 2.
int AlignmentOf(int16_t justification)
{
    switch (justification) {
    case 1:
        return 3;
    case 2:
        return 5;
    case 4:
        return 4;
    case 256:
        return 13;
    case 257:
        return 14;
    case 258:
        return 15;
    case 512:
        return 10;
    case 513:
        return 11;
    case 514:
        return 12;
    case 768:
        return 7;
    case 769:
        return 8;
    case 770:
        return 9;
    default:
        return 0;
    }
}

// The style of a TEXT or an MTEXT as TextStyleOf makes it, held for texts
// made alike: one of the last few made from the same values, or the same
// to the bit, else a new one in place of the oldest.
const CSharedTextStyle& SharedTextStyle(DxfImportContext& c, const DxfTextData& d, bool mtext, double* height)
{
    const std::array<uint64_t, 4> from = {uint64_t(d.styleId) << 32 | uint64_t(d.own) << 16 |
                                              uint64_t(d.generationFlags) << 8 | (mtext ? 1 : 0),
                                          std::bit_cast<uint64_t>(d.height),
                                          std::bit_cast<uint64_t>(d.oblique),
                                          std::bit_cast<uint64_t>(d.widthFactor)};
    for (const std::optional<DxfImportContext::TextStyleMade>& held : c.textStyles)
        if (held && held->from == from) {
            *height = held->height;
            return held->style;
        }
    const CTextStyle style = TextStyleOf(c.store, d, mtext, height);
    const CSharedTextStyle* same = nullptr;
    for (const std::optional<DxfImportContext::TextStyleMade>& held : c.textStyles)
        if (held && held->style.Holds(style))
            same = &held->style;
    DxfImportContext::TextStyleMade made{from, *height, same ? *same : CSharedTextStyle(style)};
    std::optional<DxfImportContext::TextStyleMade>& slot = c.textStyles[c.nextTextStyle];
    c.nextTextStyle = (c.nextTextStyle + 1) % c.textStyles.size();
    return slot.emplace(std::move(made)).style;
}

// A TEXT, or one line of an MTEXT, made with its style and placement;
// whether its record would be taken back.
bool MakeStorableText(CElement& e, std::string text, const CPointListPoint& at, double angle, int alignment,
                      const CSharedTextStyle& style)
{
    GkBox frame{{1.0, 1.0}, {-1.0, -1.0}};
    CTextDescriptor descriptor;
    descriptor.text = std::move(text);
    descriptor.insertion = at;
    descriptor.angle = angle;
    descriptor.height = style->height;
    descriptor.alignment = alignment ? alignment : 2;
    descriptor.sharedStyle = &style;
    descriptor.frameBox = &frame;
    e.MakeText(std::move(descriptor));
    // The box just made, rather than made again from the text.
    CDoubleRect rect;
    rect.SetNull();
    if (frame.min.x <= frame.max.x)
        rect = CDoubleRect(frame.min.x, frame.max.y, frame.max.x, frame.min.y);
    return IsElementStorable(e, rect);
}

bool Blank(const std::string& text, size_t* end)
{
    *end = text.find_last_not_of(" \t\r\n");
    return *end == std::string::npos;
}

bool ImportText(DxfImportContext& c, CElement& e, const DxfTextData& d)
{
    std::string text = dxf_text_codes(d.text);
    size_t end = 0;
    if (Blank(text, &end))
        return false;
    text.erase(end + 1);
    double height = 0.0;
    const CSharedTextStyle& style = SharedTextStyle(c, d, false, &height);
    const int alignment = AlignmentOf(d.justification);
    c.madeStorable = MakeStorableText(e, std::move(text), alignment ? P(d.alignment) : P(d.insertion),
                                      d.rotation * kDegree, alignment, style);
    c.leftOut.cutValues += d.cut;
    return true;
}

// The capitals' height of a TEXT or an MTEXT: its own, else its style's.
double CapitalsOf(const DxfStore& store, const DxfTextData& d)
{
    if (d.height <= 0.0)
        if (const DxfTextStyleEntry* s = dxf_style_by_id(store, d.styleId))
            return s->lastHeight;
    return d.height;
}

bool ImportPolyline(CElement& e, const DxfPolylineData& d)
{
    const size_t n = d.vertices.size();
    if (n < 2)
        return false;
    auto at = [&](size_t k) -> const DxfVertex& { return d.vertices[DxfFileIndex(k, n, d.reversed)]; };
    const double tolerance = gk_get_distance_tolerance();
    const DxfVertex& first = at(0);
    e.MakePolylineFromBuffer(first.x, first.y, int(n) + 1);
    const DxfVertex* previous = &first;
    size_t appended = 0;
    auto append = [&](const DxfVertex& v, double bulge) {
        if (std::fabs(v.x - previous->x) + std::fabs(v.y - previous->y) < tolerance)
            return;
        e.AppendVertexBulge(v.x, v.y, std::trunc(bulge * 10000.0) == 0.0 ? 0.0 : bulge);
        previous = &v;
        ++appended;
    };
    // A polyface mesh skips the second to fourth vertices.
    const size_t from = d.flags == 64 ? 4 : 1;
    for (size_t k = from; k < n; ++k)
        append(at(k), at(k - 1).bulge);
    if (d.flags & 1)
        append(first, at(n - 1).bulge);
    if (appended == 0)
        return false;
    e.UpdateCurveBox();
    return true;
}

const DxfBlock* BlockOf(const DxfStore& store, uint32_t id, const std::string& name)
{
    int index =
        id == DXF_BLOCK_NOT_FOUND ? dxf_block_index_by_name(store, name) : dxf_block_index_by_id(store, id);
    return index < 0 ? nullptr : &store.blocks[size_t(index)];
}

bool OnPath(const DxfImportContext& c, uint32_t id)
{
    return std::find(c.blockPath.begin(), c.blockPath.end(), id) != c.blockPath.end() ||
           c.blockPath.size() >= kMaxBlockDepth;
}

// The attribute of a DXF ATTDEF or ATTRIB, in the coordinates its text is
// given in; false when it has no tag.
bool MakeAttribute(DxfImportContext& c, CElement& e, const DxfAttribData& a)
{
    if (a.tag.empty())
        return false;
    double height = 0.0;
    const CTextStyle style = TextStyleOf(c.store, a.text, false, &height);
    const int alignment = AlignmentOf(a.text.justification);
    CAttributeDescriptor d;
    d.tag = a.tag;
    d.prompt = a.prompt;
    d.value = dxf_text_codes(a.text.text);
    d.option1 = (a.flags & 1) ? 1 : 0;
    d.constant = (a.flags & 2) ? 1 : 0;
    d.firstPoint = alignment ? P(a.text.alignment) : P(a.text.insertion);
    // Brought within a turn first: an angle of 1e20 degrees or more keeps
    // no fraction in radians, and mapping the attribute into its block's
    // coordinates then slants its glyphs past drawing.
    d.angle = std::fmod(a.text.rotation, 360.0) * kDegree;
    d.textHeight = style.height;
    d.alignment = alignment ? alignment : 2;
    d.style = &style;
    if (!e.SetAttribute(d))
        return false;
    c.leftOut.cutValues += a.text.cut;
    c.leftOut.replacedAttributeNumbers += a.replaced;
    return true;
}

// The map that undoes t; false when t has none (it maps onto a line or a
// point, or its numbers are no numbers).
bool Inverse(const CTransform2D& t, CTransform2D& out)
{
    const double det = t.Determinant();
    if (!std::isfinite(det) || det == 0.0)
        return false;
    out.SetElement(0, 0, t.m11 / det);
    out.SetElement(0, 1, -t.m01 / det);
    out.SetElement(0, 2, (t.m01 * t.m12 - t.m11 * t.m02) / det);
    out.SetElement(1, 0, -t.m10 / det);
    out.SetElement(1, 1, t.m00 / det);
    out.SetElement(1, 2, (t.m10 * t.m02 - t.m00 * t.m12) / det);
    return true;
}

void Shift(DxfPoint3& p, const DxfPoint3& by)
{
    p.x += by.x;
    p.y += by.y;
}

// The insert's attributes are the file's ATTRIBs, each where the file puts
// it (its text mapped back into the block's coordinates), and the block's
// constant ones, which no INSERT repeats. A template the INSERT gives no
// value is not shown, as the file's readers show none. An array's copy
// takes the ATTRIBs moved by its offset from the first place.
void ImportInsertAttributes(DxfImportContext& c, CElement& insert, const CBlockDefinition& definition,
                            const DxfInsertData& d, const DxfPoint3& offset)
{
    const std::vector<DxfAttribData>& attributes = d.Attributes();
    // An insert of a block without attributes has none to take.
    if (attributes.empty() && (!definition.content2 || definition.content2->empty()))
        return;
    CBlockInsertData* data = insert.GetBlockInsertData();
    if (!data)
        return;
    std::unordered_map<std::string, const CAttributeData*> templates;
    if (definition.content2)
        for (CElement* t : *definition.content2)
            if (const CAttributeData* a = t->GetAttributeData())
                templates.emplace(a->tag, a);
    std::unordered_set<std::string> given;
    for (const DxfAttribData& a : attributes)
        given.insert(a.tag);
    if (data->attributes)
        data->attributes->RemoveWhere([&given](const CElement& e) {
            const CAttributeData* a = e.GetAttributeData();
            return !a || a->constant != 1 || given.count(a->tag) > 0;
        });
    if (data->attributes)
        for (CElement* kept : *data->attributes)
            kept->GetAttributeData()->confirmed = 1;

    CTransform2D back;
    const bool invertible = Inverse(data->GetBlockTransform(&definition), back);
    const bool moved = offset.x != 0.0 || offset.y != 0.0;
    DxfAttribData shifted;
    for (const DxfAttribData& read : attributes) {
        const DxfAttribData* a = &read;
        if (moved) {
            shifted = read;
            Shift(shifted.text.insertion, offset);
            Shift(shifted.text.alignment, offset);
            a = &shifted;
        }
        DxfEntityHeader own;
        own.layerId = a->layerId;
        own.colour = a->colour;
        if (!LayerShows(c.store, own)) {
            ++c.leftOut.hiddenLayer;
            continue;
        }
        if (!dxf_attribute_within_limit(*a)) {
            ++c.leftOut.beyondLimit["ATTRIB"];
            continue;
        }
        const Attributes values = AttributesOf(c, own, 0);
        CDDKCurves& list = data->AttributeList();
        CElement* e = AddElement(list, values);
        if (!invertible || !MakeAttribute(c, *e, *a)) {
            list.RemoveLast();
            ++c.leftOut.unmade["ATTRIB"];
            continue;
        }
        e->Transform(back, nullptr, nullptr, -1);
        // Its record, in the block's coordinates, is what the drawing's file
        // must take back.
        if (!IsElementStorable(*e)) {
            list.RemoveLast();
            ++c.leftOut.beyondLimit["ATTRIB"];
            continue;
        }
        CAttributeData* made = e->GetAttributeData();
        made->confirmed = 1;
        if (auto t = templates.find(a->tag); t != templates.end()) {
            made->prompt = t->second->prompt;
            made->valueType = t->second->valueType;
            made->maxLength = t->second->maxLength;
        }
    }
    if (data->attributes && data->attributes->empty())
        data->attributes.reset();
}

// One insert of the block at the INSERT's place moved by the offset.
bool ImportInsertAt(DxfImportContext& c, CDDKCurves& fill, const Attributes& a, CBlockDefinition& definition,
                    const DxfInsertData& d, const DxfPoint3& offset = {})
{
    DxfPoint3 place = d.insertion;
    Shift(place, offset);
    CElement* e = AddElement(fill, a);
    if (!e->MakeBlockInsert(&definition, &c.top, P(place), 0.0, 0.0, d.scaleX, d.scaleY, d.rotation * kDegree,
                            false)) {
        fill.RemoveLast();
        return false;
    }
    ImportInsertAttributes(c, *e, definition, d, offset);
    // The drawing's own inserts are judged once built, with their frame.
    if (&fill == &c.top) {
        c.inserts.push_back(e);
    } else if (!IsElementStorable(*e)) {
        fill.RemoveLast();
        ++c.leftOut.beyondLimit["INSERT"];
    }
    return true;
}

// The attributes each copy of an array keeps (ImportInsertAttributes): the
// ATTRIBs given on a layer that shows, and the block's constant templates
// that none of them gives a value.
uint64_t AttributesOfEachCopy(const DxfImportContext& c, const CBlockDefinition& definition,
                              const DxfInsertData& d)
{
    uint64_t kept = 0;
    std::unordered_set<std::string> given;
    for (const DxfAttribData& a : d.Attributes()) {
        given.insert(a.tag);
        DxfEntityHeader own;
        own.layerId = a.layerId;
        own.colour = a.colour;
        kept += LayerShows(c.store, own) ? 1 : 0;
    }
    if (definition.content2)
        for (const CElement* t : *definition.content2)
            if (const CAttributeData* a = t->GetAttributeData(); a && !t->IsErased() && a->constant == 1)
                kept += given.count(a->tag) ? 0 : 1;
    return kept;
}

// The copies of an INSERT array beyond its first place, each with its
// ATTRIBs moved along, when what they bring fits the import's bound.
void ImportArrayCopies(DxfImportContext& c, CDDKCurves& fill, const Attributes& a,
                       CBlockDefinition& definition, const DxfInsertData& d)
{
    const uint64_t columns = uint64_t(std::max<int16_t>(1, d.Columns()));
    const uint64_t places = columns * uint64_t(std::max<int16_t>(1, d.Rows()));
    if (places < 2)
        return;
    const uint64_t copies = places - 1;
    switch (c.bound.Take(copies, AttributesOfEachCopy(c, definition, d), definition)) {
    case CInsertCopyBound::Stop::Elements:
        c.leftOut.arrayCopiesPastElements = SaturatingAdd(c.leftOut.arrayCopiesPastElements, copies);
        return;
    case CInsertCopyBound::Stop::Pieces:
        c.leftOut.arrayCopiesPastPieces = SaturatingAdd(c.leftOut.arrayCopiesPastPieces, copies);
        return;
    case CInsertCopyBound::Stop::None:
        break;
    }
    const DxfInsertMore& more = *d.More();
    const double turn = d.rotation * kDegree;
    for (uint64_t k = 1; k < places; ++k) {
        const double along = double(k % columns) * more.columnSpacing;
        const double across = double(k / columns) * more.rowSpacing;
        const DxfPoint3 offset{along * std::cos(turn) - across * std::sin(turn),
                               along * std::sin(turn) + across * std::cos(turn), 0.0};
        DxfPoint3 place = d.insertion;
        Shift(place, offset);
        if (!dxf_point_within_limit(place))
            ++c.leftOut.beyondLimit["INSERT"];
        else if (!ImportInsertAt(c, fill, a, definition, d, offset))
            ++c.leftOut.unmade["INSERT"];
    }
}

bool ImportInsert(DxfImportContext& c, CDDKCurves& fill, const Attributes& a, const DxfInsertData& d)
{
    const DxfBlock* block = BlockOf(c.store, d.blockId, d.blockName);
    if (!block || OnPath(c, block->entry.id))
        return false;
    // A block of what the reader does not read (a HATCH alone) holds nothing.
    if (block->stream.Empty()) {
        ++c.leftOut.emptyBlockInserts;
        return true;
    }
    CBlockDefinition* definition = dxf_import_block(c, *block, a.colour);
    if (!definition)
        return false;
    // An array is an insert at each of its places.
    if (!ImportInsertAt(c, fill, a, *definition, d))
        return false;
    ImportArrayCopies(c, fill, a, *definition, d);
    return true;
}

CPointListPoint Mid(const DxfPoint3& a, const DxfPoint3& b)
{
    return CPointListPoint((a.x + b.x) / 2, (a.y + b.y) / 2, 1);
}

// A text the user placed (the style's DIMUPT, or the dimension's flag 128)
// stands at the text point, not at the point that places the dimension line.
// A text point beyond the coordinate limit is none: the dimension places its
// text as if no user had.
void PlaceTextAtTextPoint(DxfImportContext& c, CElement& e, const DxfDimensionData& d)
{
    auto* data = dynamic_cast<CDimensionData*>(e.GetPayload());
    if (!data || !(data->textPlacedByUser || (d.dimensionType & 128)))
        return;
    const bool usable = dxf_point_within_limit(d.textMiddle);
    if (usable)
        data->textPosition = DimPoint(d.textMiddle.x, d.textMiddle.y);
    else
        ++c.leftOut.dimensionTextPoints;
    data->textPlacedByUser = usable ? 1 : 0;
    data->Regenerate(e);
    e.Invalidate();
}

// The text point of a diameter or radius; beyond the coordinate limit the
// text stands at the point on the circle.
CPointListPoint RadialTextPoint(DxfImportContext& c, const DxfDimensionData& d)
{
    if (dxf_point_within_limit(d.textMiddle))
        return P(d.textMiddle);
    ++c.leftOut.dimensionTextPoints;
    return P(d.definition4);
}

bool ImportDimension(DxfImportContext& c, CElement& e, const DxfDimensionData& d)
{
    const DxfBlock* block = BlockOf(c.store, d.blockId, d.blockName);
    if (!block || block->stream.Empty())
        return false;
    CDimStyle style;
    if (CDimStyleTable* table = c.top.GetDimStyleTable()) {
        if (const CDimStyle* named = table->Find(d.styleName))
            style = *named;
        else if (table->GetCount() > 0)
            style = *table->GetAt(0);
    }
    dxf_dim_vars_to_style(d.overrides, style, d.present.data());
    // "<>" in the text stands for the measurement; what is around it goes
    // before and after the measurement as the style would put its own.
    std::string text = d.text;
    const size_t measured = text.find("<>");
    if (measured != std::string::npos) {
        style.prefix = text.substr(0, measured) + style.prefix;
        style.suffix += text.substr(measured + 2);
        text.clear();
    }
    const double textRotation = d.textRotation * kDegree;
    const uint8_t rotationFixed = std::fabs(textRotation) > 1e-7 ? 1 : 0;
    // The low bits give the kind; of the flags only the X-ordinate one (64)
    // changes it. Bit 32 (the block belongs to this dimension alone) is set by
    // every writer since R13, and bit 128 (user text position) may come with
    // any kind: neither may make a dimension vanish. A diameter or radius
    // always carries its text point.
    const int base = d.dimensionType & 0x0F;
    const int type = base | (base == 6 ? d.dimensionType & 64 : 0) | (base == 3 || base == 4 ? 128 : 0);
    switch (type) {
    case 0:
    case 1: {
        const double rotation = d.rotation * kDegree;
        const int16_t variant = type == 1 ? 3 : std::fabs(rotation) > 1e-7 ? 4 : 1;
        e.MakeLinearDimension(P(d.definition2), P(d.definition3), P(d.definition1), rotation, variant,
                              textRotation, rotationFixed, text, &style, nullptr);
        PlaceTextAtTextPoint(c, e, d);
        return true;
    }
    case 5:
        e.MakeAngularDimension(P(d.definition4), P(d.definition2), P(d.definition3), P(d.definition1),
                               textRotation, rotationFixed, text, &style);
        PlaceTextAtTextPoint(c, e, d);
        return true;
    case 6:
    case 70:
        e.MakeOrdinateDimension(P(d.definition1), P(d.definition2), P(d.definition3), type == 70 ? 1 : 2,
                                textRotation, rotationFixed, text, &style, 0, 0);
        return true;
    case 131:
        e.MakeRadialDimension(Mid(d.definition1, d.definition4), P(d.definition4), RadialTextPoint(c, d),
                              textRotation, rotationFixed, text, &style, 1);
        return true;
    case 132:
        e.MakeRadialDimension(P(d.definition1), P(d.definition4), RadialTextPoint(c, d), textRotation,
                              rotationFixed, text, &style, 0);
        return true;
    default:
        return false;
    }
}

bool ImportLeader(const DxfStore& store, CElement& e, const DxfLeaderData& d)
{
    double size = store.dimasz;
    if (d.arrowSize > 1e-6)
        size = d.arrowSize;
    const size_t n = d.vertices.size();
    if (n < 2 || !(size >= 1e-6))
        return false;
    CPointList points;
    for (size_t k = 0; k < n; ++k) {
        const DxfVertex& v = d.vertices[DxfFileIndex(k, n, d.reversed)];
        points.AddPoint(v.x, v.y, 1);
    }
    CDimStyle style;
    style.arrowSize = float(std::min(size, double(FLT_MAX)));
    style.leaderArrow = 1;
    e.MakeLeader(points, d.pathType == 1, style, CLeaderSettings());
    return true;
}

bool ImportShape(DxfImportContext& c, CElement& e, const DxfEntityView& entity)
{
    switch (entity.header->type) {
    case DXF_LINE: {
        const auto& d = entity.As<DxfLineData>();
        if (std::fabs(d.end.x - d.start.x) + std::fabs(d.end.y - d.start.y) <= 1e-7)
            return false;
        e.MakeSegment(P(d.start), P(d.end), ELEM_LINE);
        return true;
    }
    case DXF_POINT: {
        const auto& d = entity.As<DxfPointData>();
        return e.SetPoint(d.position.x, d.position.y, 0, 0, 5.0, "", 0.0);
    }
    case DXF_CIRCLE: {
        const auto& d = entity.As<DxfCircleData>();
        return d.radius > 0.0 && e.SetCircle(d.centre.x, d.centre.y, d.radius);
    }
    case DXF_ELLIPSE:
        return dxf_import_ellipse(e, entity.As<DxfEllipseData>());
    case DXF_SPLINE:
        return dxf_import_spline(e, entity.As<DxfSplineData>());
    case DXF_TEXT:
        return ImportText(c, e, entity.As<DxfTextData>());
    case DXF_ARC:
        return dxf_import_arc(e, entity.As<DxfArcData>());
    case DXF_SOLID:
        return dxf_import_solid(e, entity.As<DxfSolidData>());
    case DXF_POLYLINE:
        return ImportPolyline(e, entity.As<DxfPolylineData>());
    case DXF_DIMENSION:
        return ImportDimension(c, e, entity.As<DxfDimensionData>());
    case DXF_LEADER:
        return ImportLeader(c.store, e, entity.As<DxfLeaderData>());
    default:
        return false;
    }
}

// An MTEXT as a text a line; its empty lines make none but keep the
// others where they stand. The lines share the MTEXT's style and angle.
void ImportMText(DxfImportContext& c, CDDKCurves& fill, const Attributes& a, const DxfTextData& d)
{
    double height = 0.0;
    const CSharedTextStyle& style = SharedTextStyle(c, d, true, &height);
    const int alignment = AlignmentOf(dxf_mtext_line_justification(d.justification));
    const double angle = dxf_mtext_angle(d);
    bool any = false;
    for (DxfMTextLine& line : dxf_mtext_lines(d, CapitalsOf(c.store, d))) {
        CElement* e = AddElement(fill, a);
        size_t end = 0;
        if (Blank(line.text, &end)) {
            fill.RemoveLast(); // its id stays taken, as a made line's would
            continue;
        }
        const bool storable = MakeStorableText(*e, std::move(line.text), CPointListPoint(line.x, line.y, 1),
                                               angle, alignment, style);
        any = true;
        if (!storable) {
            fill.RemoveLast();
            ++c.leftOut.beyondLimit["MTEXT"];
        }
    }
    if (!any)
        ++c.leftOut.unmade[dxf_store_type_name(DXF_MTEXT)];
    else
        c.leftOut.cutValues += d.cut;
}

} // namespace

CBlockDefinition* dxf_import_block(DxfImportContext& c, const DxfBlock& block, int16_t byBlockColour)
{
    CNamedItemArray* symbols = c.top.GetNamedItems();
    if (!symbols)
        return nullptr;
    if (CBlockDefinition* existing = symbols->Find(block.entry.name))
        return existing;
    CBlockDefinition* definition = symbols->AddSorted(&c.top, block.entry.name);
    if (!definition)
        return nullptr;
    definition->name = block.entry.name;
    definition->baseX = block.entry.base.x;
    definition->baseY = block.entry.base.y;
    definition->description = block.entry.secondName;
    c.blockPath.push_back(block.entry.id);
    const int anonymous = !block.entry.name.empty() && block.entry.name[0] == '*' ? 1 : 0;
    c.anonymousDepth += anonymous;
    for (size_t i = 0; i < block.stream.Count(); ++i) {
        const DxfEntityView entity = block.stream.At(i);
        // A block's attributes are the templates of its inserts' values.
        const bool attribute = entity.header->type == DXF_ATTDEF;
        dxf_import_entity(c, attribute ? *definition->content2 : *definition->content, entity, byBlockColour);
    }
    c.anonymousDepth -= anonymous;
    c.blockPath.pop_back();
    return definition;
}

namespace {

void ImportEntity(DxfImportContext& c, CDDKCurves& fill, const DxfEntityView& entity, int16_t byBlockColour)
{
    const DxfEntityHeader& h = *entity.header;
    if (!LayerShows(c.store, h)) {
        if (c.anonymousDepth == 0)
            ++c.leftOut.hiddenLayer;
        return;
    }
    if (!dxf_entity_within_limit(entity)) {
        ++c.leftOut.beyondLimit[dxf_store_type_name(h.type)];
        return;
    }
    const Attributes a = AttributesOf(c, h, byBlockColour);
    if (h.type == DXF_INSERT) {
        if (!ImportInsert(c, fill, a, entity.As<DxfInsertData>()))
            ++c.leftOut.unmade[dxf_store_type_name(h.type)];
        return;
    }
    if (h.type == DXF_MTEXT) {
        ImportMText(c, fill, a, entity.As<DxfTextData>());
        return;
    }
    CElement* e = AddElement(fill, a);
    c.madeStorable.reset();
    const bool made =
        h.type == DXF_ATTDEF ? MakeAttribute(c, *e, entity.As<DxfAttribData>()) : ImportShape(c, *e, entity);
    if (!made) {
        fill.RemoveLast();
        ++c.leftOut.unmade[dxf_store_type_name(h.type)];
    } else if (!(c.madeStorable ? *c.madeStorable : IsElementStorable(*e))) {
        // What the drawing's file would not take back is left out now.
        fill.RemoveLast();
        ++c.leftOut.beyondLimit[dxf_store_type_name(h.type)];
    }
}

} // namespace

void dxf_import_entity(DxfImportContext& c, CDDKCurves& fill, const DxfEntityView& entity,
                       int16_t byBlockColour)
{
    if (entity.header->erased || !dxf_is_store_type(entity.header->type))
        return;
    const int before = fill.GetCount();
    ImportEntity(c, fill, entity, byBlockColour);
    if (fill.GetCount() > before)
        ++c.leftOut.kept[dxf_store_type_name(entity.header->type)];
}

int dxf_import(DxfHandle handle, CDDKCurves& target, const CProgressCallbacks& callbacks,
               DxfImportLeftOut* leftOut, CInsertCopyBound* bound, bool releaseTexts)
{
    if (!handle)
        return 0;
    CPercentReporter progress(callbacks);
    progress.Start();
    CInsertCopyBound own;
    DxfImportContext context{*handle, target, bound ? *bound : own};
    DxfEntityStream& entities = handle->entities;
    const size_t count = entities.Count();
    bool cancelled = false;
    if (handle->view.content) {
        for (size_t i = 0; i < count; ++i) {
            if ((cancelled = progress.IsCancelled()))
                break;
            dxf_import_entity(context, target, entities.At(i));
            if (releaseTexts)
                entities.ReleaseText(i);
            progress.Report(int(double(i + 1) * 100.0 / double(count)));
        }
    }
    // What was converted stays, its inserts built; an insert whose built
    // frame its file would not take back (placed beyond the coordinate
    // limit) is left out. They are built as a drawing read from its file
    // builds them, so that it shows the same once saved and opened again.
    CBlockExpansionBudget expansion(target);
    std::unordered_set<const CElement*> unstorable;
    for (CElement* insert : context.inserts) {
        expansion.Expand(*insert);
        if (!IsElementStorable(*insert))
            unstorable.insert(insert);
    }
    if (!unstorable.empty()) {
        const size_t removed =
            size_t(target.RemoveWhere([&](const CElement& e) { return unstorable.count(&e) > 0; }));
        context.leftOut.beyondLimit["INSERT"] += removed;
        context.leftOut.kept["INSERT"] -= std::min(removed, context.leftOut.kept["INSERT"]);
    }
    if (leftOut)
        leftOut->Add(context.leftOut);
    if (!cancelled)
        progress.Finish();
    return 1;
}
