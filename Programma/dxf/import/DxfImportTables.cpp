// The tables and blocks of a DXF drawing into an entity list's own.

#include "drawing/annotation/TextLayout.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/styles/DimStyleTable.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/TextStyleTable.h"
#include "dxf/import/DxfImport.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

float ToFloat(double v)
{
    // Converting a double beyond the range of float is undefined, so it is clamped first: 1e300
    // becomes FLT_MAX.
    return float(std::clamp(v, -double(FLT_MAX), double(FLT_MAX)));
}

} // namespace

std::string dxf_font_face(const std::string& fontFile)
{
    // Cuts at the first dot, so "arial.ttf" gives "arial". A name without a dot is kept whole, as
    // find then returns npos.
    return fontFile.substr(0, fontFile.find('.'));
}

// A height of 0 (a style whose texts give their own) needs no font: most
// drawings' styles have it, and a font is not measured for a drawing
// without a text.
double dxf_text_height_to_drawing(double height, const std::string& face)
{
    // With a cap height ratio of 0.7, a DXF height of 7 becomes 10; dxf_text_height_from_drawing
    // multiplies by the same ratio and gives 7 back.
    return height == 0.0 ? height : height / TextCapHeightRatio(face);
}

double dxf_text_height_from_drawing(double height, const std::string& face)
{
    return height == 0.0 ? height : height * TextCapHeightRatio(face);
}

void dxf_import_line_types(const DxfStore& store, CLineTypeTable& table, double* ltscale, bool replace)
{
    // With replace the table is emptied first. Without it, an entry whose name is already there is
    // skipped, so the drawing's own definition wins; the other table imports follow the same rule.
    if (replace)
        table.RemoveAll();
    if (ltscale)
        *ltscale = store.ltscale;
    for (const DxfLineTypeEntry& entry : store.lineTypes) {
        if (!replace && table.Find(entry.name) >= 0)
            continue;
        CLineType lineType(entry.name);
        lineType.description = entry.description;
        // The count is clamped before it serves as an index into the entry's elements; a negative
        // one becomes 0 and gives a solid line.
        const int count = std::clamp<int>(entry.elementCount, 0, int(DXF_MAX_LTYPE_ELEMENTS));
        lineType.solid = count == 0 ? 1 : 0;
        // The pattern starts from a step at zero, so a line type of n elements has n + 1 steps.
        lineType.steps.AddPoint(0.0, 0.0, 1);
        for (int i = 0; i < count; ++i) {
            const double length = entry.elements[size_t(i)];
            // A negative length is a gap, stored as its size with the flag 0: 0.5 and -0.25 give
            // steps of 0.5 drawn and 0.25 not drawn. A length of zero, a dot, counts as drawn.
            lineType.steps.AddPoint(std::fabs(length), 0.0, length > -0.00001 ? 1 : 0);
        }
        // Called once the steps are complete, so that the copy handed to the table has its length.
        lineType.UpdatePatternLength();
        table.Add(lineType);
    }
}

void dxf_import_text_styles(const DxfStore& store, CTextStyleTable& table, bool replace)
{
    if (replace)
        table.RemoveAll();
    for (const DxfTextStyleEntry& entry : store.textStyles) {
        if (!replace && table.Find(entry.name))
            continue;
        CTextStyle style;
        style.name = entry.name;
        style.face = dxf_font_face(entry.fontFile);
        // Needs the face set just above, because the conversion measures that font.
        style.height = ToFloat(dxf_text_height_to_drawing(entry.fixedHeight, style.face));
        style.slant = ToFloat(entry.oblique * kDegree);
        // A width factor of practically zero would flatten the text to nothing, so it is read as
        // 1.
        style.widthFactor = std::fabs(entry.widthFactor) <= 0.0001 ? 1.0f : ToFloat(entry.widthFactor);
        style.backwards = (entry.generationFlags & 2) ? 1 : 0;
        style.upsideDown = (entry.generationFlags & 4) ? 1 : 0;
        table.Add(&style);
    }
}

void dxf_import_dim_styles(const DxfStore& store, CDimStyleTable& table, const CTextStyleTable& textStyles,
                           bool replace)
{
    if (replace)
        table.RemoveAll();
    for (const DxfDimStyleEntry& entry : store.dimStyles) {
        if (!replace && table.Find(entry.name))
            continue;
        CDimStyle style;
        style.name = entry.name;
        dxf_dim_vars_to_style(entry.vars, style);
        dxf_dim_arrows_to_style(store, entry, style);
        // The text style is found by id in the store and then by name in the drawing's table, so
        // text styles have to be imported before dimension styles. If either search fails, the
        // style keeps the text settings it has.
        if (const DxfTextStyleEntry* dxfStyle = dxf_style_by_id(store, entry.textStyleId))
            if (const CTextStyle* textStyle = textStyles.Find(dxfStyle->name)) {
                style.textStyle.face = textStyle->face;
                style.textStyle.height = textStyle->height;
                style.textStyle.backwards = textStyle->backwards;
                style.textStyle.upsideDown = textStyle->upsideDown;
                style.textStyle.widthFactor = textStyle->widthFactor;
                style.textStyle.slant = textStyle->slant;
            }
        table.Add(&style);
    }
}

void dxf_import_layers(const DxfStore& store, const CLineTypeTable& lineTypes, CLayerTable& layers,
                       bool replace)
{
    if (replace) {
        layers.RemoveAll();
        // The emptied table gets layer "0" before the drawing's own layers are added.
        layers.Add(CLayer("0"), false);
    }
    for (const DxfLayerEntry& entry : store.layers) {
        if (!replace && layers.Find(entry.name) >= 0)
            continue;
        CLayer layer(entry.name);
        layer.color = entry.colour;
        layer.On = entry.on ? 1 : 0;
        layer.lineWeight = dxf_line_weight_to_drawing(entry.lineWeight);
        layer.lineType = -3;
        if (const DxfLineTypeEntry* lineType = dxf_ltype_by_id(store, entry.lineTypeId)) {
            // The layer keeps an index into the line type table, so line types have to be imported
            // first. A line type that is not found leaves the index at -3.
            const int index = lineTypes.Find(lineType->name);
            if (index >= 0) {
                layer.lineType = int16_t(index);
                layer.lineTypeName = lineType->name;
            }
        }
        layers.Add(layer, false);
    }
}

bool dxf_import_blocks(DxfStore& store, CDDKCurves& target, bool replace, DxfImportLeftOut* leftOut,
                       CInsertCopyBound* bound)
{
    CNamedItemArray* symbols = target.GetNamedItems();
    if (!symbols)
        return false;
    if (replace)
        symbols->RemoveAll();
    CInsertCopyBound own;
    // One context serves all the blocks, so the copy limits and the counts of what was left out
    // run on from block to block. A caller's bound carries on further, beyond this call.
    DxfImportContext context{store, target, bound ? *bound : own};
    for (const DxfBlock& block : store.blocks) {
        // The name is looked up even after a replace, so a name already among the symbols is not
        // imported a second time.
        if (block.stream.Empty() || symbols->Find(block.entry.name))
            continue;
        dxf_import_block(context, block);
    }
    if (leftOut)
        leftOut->Add(context.leftOut);
    return true;
}
