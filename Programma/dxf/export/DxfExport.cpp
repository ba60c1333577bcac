// An entity list written as a DXF file: its tables, its symbols as blocks,
// the arrow blocks of dimensions and every element, through the element
// writers of the drawing model.

#include "core/ProgramGlobals.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/element/TextPayload.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/DimStyleTable.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/NamedStyleArray.h"
#include "drawing/styles/TextStyleTable.h"
#include "dxf/DxfDrawing.h"
#include "dxf/import/DxfImport.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Radians to degrees, 180 / pi: the drawing keeps a text style's slant in radians, the file in
// degrees.
constexpr double kDegrees = 57.29577951308232;

std::string Unnamed(int index)
{
    // The prefix takes 19 characters and an int at most 11, so 40 leaves room for the end mark.
    // Index 3 gives FromMarlek_Unnamed_3.
    char name[40];
    std::snprintf(name, sizeof name, "FromMarlek_Unnamed_%i", index);
    return name;
}

// The name itself, else the first of name_1, name_2 ... that is not taken.
std::string Unique(const std::string& name, const std::set<std::string>& taken)
{
    // The set must hold keys made by StyleNameKey, not plain names, or a taken name would pass as
    // free.
    if (!taken.count(StyleNameKey(name)))
        return name;
    // The set is finite, so the loop ends. With "Continuous" and "Continuous_1" taken, the result
    // is "Continuous_2".
    for (int i = 1;; ++i) {
        const std::string candidate = name + "_" + std::to_string(i);
        if (!taken.count(StyleNameKey(candidate)))
            return candidate;
    }
}

// The state of one export: the tables' new ids and names by program index.
struct Export {
    // Held by reference, as is the canvas, so both must outlive the export.
    CDDKCurves& list;
    CDrawCanvas& canvas;
    CDxfDrawing dxf;
    // One name for each line type, at its index in the program's table, so an element's or layer's
    // line type number finds it directly.
    std::vector<std::string> lineTypeNames;
    // Parallel to lineTypeNames. A refused line type keeps its place here with id 0, or the later
    // indexes would shift.
    std::vector<uint32_t> lineTypeIds;
    // The line type for layers whose own cannot be resolved. It stays 0 until LineTypes has run.
    uint32_t solidId = 0;
    std::string solidName;
    std::map<std::string, uint32_t> textStyleIds; // by upper-case name
    // In the order of the layer table, as written after cleaning and cutting.
    std::vector<std::string> layerNames;
    CDxfSkipCounts skipped;

    void LineTypes();
    uint32_t TextStyle(const CTextStyle& style, const std::string& name);
    void TextStyles();
    void ElementTextStyles();
    void DimStyles();
    void Layers();
    void Symbols();
    // Writes into whichever block is current, so the caller sets the block first.
    void Elements(CDDKCurves& elements);
};

// Adds the line types in table order, then makes sure that the file has a solid one to fall back
// on.
void Export::LineTypes()
{
    CLineTypeTable* table = list.GetLineTypeTable();
    const int count = table ? table->GetCount() : 0;
    std::set<std::string> taken;
    for (int i = 0; i < count; ++i) {
        const CLineType* type = table->GetAt(i);
        DxfLineTypeEntry entry;
        dxf_strncpy(entry.name, type->name.empty() ? Unnamed(i) : type->name, DXF_NAME_MAX + 1);
        entry.description = type->description;
        // Only a plain dash pattern is spelled out. A solid type or one with offsets is entered by
        // name and description, without elements.
        if (!type->solid && !type->hasOffsets) {
            const int n = std::min<int>(int(type->steps.size()), int(DXF_MAX_LTYPE_ELEMENTS));
            // The first step of every pattern is its leading zero step.
            if (n > 1) {
                for (int k = 1; k < n; ++k) {
                    const CPointListPoint& step = *type->steps[size_t(k)];
                    // DXF writes a dash as a positive length and a gap as a negative one. Steps 0,
                    // 5 with the flag and 3 without it give the elements 5 and -3, with a count of
                    // 2.
                    entry.elements[size_t(k - 1)] = step.flag ? step.x : -step.x;
                }
                entry.elementCount = int16_t(n - 1);
                entry.patternLength = type->patternLength;
            }
        }
        const uint32_t id = dxf.AddLineType(entry);
        // Stored even when it is 0, which Layers then replaces by solidId.
        lineTypeIds.push_back(id);
        lineTypeNames.push_back(entry.name);
        taken.insert(StyleNameKey(entry.name));
        // The first solid type that was accepted and carries no symbols serves as the fallback.
        if (id && !solidId && type->solid && type->symbols.empty()) {
            solidId = id;
            solidName = entry.name;
        }
    }
    // No usable solid type came from the table, so one is added. If a dashed type already bears
    // the name "Continuous", this one becomes "Continuous_1".
    if (!solidId) {
        DxfLineTypeEntry entry;
        entry.name = Unique("Continuous", taken);
        entry.description = "Solid line";
        solidId = dxf.AddLineType(entry);
        solidName = entry.name;
    }
}

// Adds one text style to the file under the given name, which may differ from the style's own.
// Returns its id, or 0 when it was refused.
uint32_t Export::TextStyle(const CTextStyle& style, const std::string& name)
{
    DxfTextStyleEntry entry;
    dxf_strncpy(entry.name, name, DXF_NAME_MAX + 1);
    dxf_strncpy(entry.fontFile, style.face, DXF_NAME_MAX + 1);
    entry.oblique = double(style.slant) * kDegrees;
    // The two DXF text generation bits: 2 for backwards, 4 for upside down, so a style with both
    // gives 6.
    entry.generationFlags = uint8_t((style.backwards ? 2 : 0) + (style.upsideDown ? 4 : 0));
    entry.widthFactor = double(style.widthFactor);
    // A height in the file is that of the capitals, so the conversion needs the face as well.
    entry.fixedHeight = entry.lastHeight = dxf_text_height_from_drawing(double(style.height), style.face);
    const uint32_t id = dxf.AddTextStyle(entry);
    // Remembered under the style's own name, not the one written, because the later lookups know
    // only the program's name.
    if (id)
        textStyleIds[StyleNameKey(style.name)] = id;
    return id;
}

void Export::TextStyles()
{
    CTextStyleTable* table = list.GetTextStyleTable();
    for (int i = 0; table && i < table->GetCount(); ++i) {
        const CTextStyle* style = table->GetAt(i);
        TextStyle(*style, style->name.empty() ? Unnamed(i) : style->name);
    }
}

// The styles of texts and attributes that the table lacks, brought along:
// a text is written in its own style, not in the one the text before it
// set, and read back in its face.
void Export::ElementTextStyles()
{
    const auto take = [this](const CTextStyle& style) {
        // The name alone decides: a style whose name is already entered is not compared in face or
        // height. A successful TextStyle enters the name, so the next text using it adds nothing.
        if (!style.name.empty() && !textStyleIds.count(StyleNameKey(style.name)))
            TextStyle(style, style.name);
    };
    const auto walk = [&take](const CDDKCurves& elements) {
        for (CElement* element : elements) {
            if (!element || element->IsErased())
                continue;
            if (const CTextData* text = element->GetTextData())
                take(*text->style);
            else if (const CAttributeData* attribute = element->GetAttributeData())
                take(attribute->style);
            else if (const CBlockInsertData* insert = element->GetBlockInsertData();
                     insert && insert->attributes)
                for (CElement* value : *insert->attributes)
                    if (const CAttributeData* a = value->GetAttributeData())
                        take(a->style);
        }
    };
    walk(list);
    if (const CNamedItemArray* symbols = list.GetNamedItems())
        for (const auto& symbol : *symbols)
            if (symbol)
                for (const CDDKCurves* elements : {symbol->content, symbol->content2})
                    if (elements)
                        walk(*elements);
}

void Export::DimStyles()
{
    CDimStyleTable* table = list.GetDimStyleTable();
    for (int i = 0; table && i < table->GetCount(); ++i) {
        const CDimStyle* style = table->GetAt(i);
        DxfDimStyleEntry entry;
        dxf_strncpy(entry.name, style->name.empty() ? Unnamed(i) : style->name, DXF_NAME_MAX + 1);
        // Works only after TextStyles has filled the map. A style found there is shared rather
        // than written twice.
        const auto found = textStyleIds.find(StyleNameKey(style->textStyle.name));
        if (found != textStyleIds.end()) {
            entry.textStyleId = found->second;
        } else {
            // A style whose text style the table lacks brings it along
            // rather than being refused with all its dimensions.
            std::set<std::string> taken;
            // Taken from the drawing itself, so that styles brought along by earlier dimension
            // styles count too.
            for (const DxfTextStyleEntry& s : dxf.Handle()->textStyles)
                taken.insert(StyleNameKey(s.name));
            const std::string name =
                style->textStyle.name.empty() ? Unnamed(int(taken.size())) : style->textStyle.name;
            // TextStyle also records the style's own name, so a later dimension style that uses it
            // finds it in the map.
            entry.textStyleId = TextStyle(style->textStyle, Unique(name, taken));
        }
        dxf_style_to_dim_vars(*style, entry.vars);
        // Must follow the conversion, which fills DIMBLK from the leader's arrow. The ends of a
        // dimension line are carried by DIMBLK1 and DIMBLK2.
        entry.vars.strings[DIMBLK].clear();
        dxf.AddDimStyle(entry);
    }
}

void Export::Layers()
{
    CLayerTable* table = list.GetLayerTable();
    const int count = table ? table->GetCount() : 0;
    // The names the table would hold if the layers were renamed one by one:
    // a cleaned name never takes one that another layer has.
    std::set<std::string> taken;
    // The names are gathered before the first one is cleaned, so that a cleaned name also avoids
    // layers further down the table.
    for (int i = 0; i < count; ++i)
        taken.insert(StyleNameKey(table->GetAt(i)->name));
    for (int i = 0; i < count; ++i) {
        const CLayer* layer = table->GetAt(i);
        std::string name = layer->name;
        for (char& c : name) {
            // Replaces characters that layer names are not written with: "Wall A/B" becomes
            // "Wall_A_B".
            if (c == '*' || c == '|')
                c = '-';
            else if (c == ' ' || c == '<' || c == '>' || c == '/' || c == '\\')
                c = '_';
        }
        // With layers "A B" and "A_B", the first cleans to a taken name and becomes "A_B_1". A
        // name that needed no cleaning is left alone.
        if (name != layer->name) {
            name = Unique(name, taken);
            taken.erase(StyleNameKey(layer->name));
            taken.insert(StyleNameKey(name));
        }
        DxfLayerEntry entry;
        dxf_strncpy(entry.name, name.empty() ? Unnamed(i) : name, DXF_NAME_MAX + 1);
        // Limited before narrowing, so that 40000 becomes 32767 instead of wrapping to a negative
        // colour.
        entry.colour = int16_t(std::clamp(layer->color, -32768, 32767));
        entry.lineWeight = dxf_line_weight_from_drawing(layer->lineWeight);
        const int type = layer->lineType;
        // An index outside the table, or a line type that the file refused, gives the solid line.
        entry.lineTypeId = type >= 0 && size_t(type) < lineTypeIds.size() && lineTypeIds[size_t(type)]
                               ? lineTypeIds[size_t(type)]
                               : solidId;
        // The Print setting is what the file carries as on or off.
        entry.on = layer->Print;
        dxf.AddLayer(entry);
        layerNames.push_back(entry.name);
    }
}

void Export::Elements(CDDKCurves& elements)
{
    for (CElement* element : elements)
        if (element && !element->IsErased() && !element->WriteDxf(&dxf, &list, &canvas))
            skipped.Add(element->GetKind());
}

void Export::Symbols()
{
    CNamedItemArray* symbols = list.GetNamedItems();
    if (!symbols)
        return;
    for (const auto& symbol : *symbols) {
        if (!symbol)
            continue;
        // Elements of the symbol before may have changed the current layer, so each block starts
        // from the first one.
        if (!layerNames.empty())
            dxf.SetLayer(layerNames.front());
        // Flag 1 marks an anonymous block, whose name begins with an asterisk.
        const int flags = !symbol->name.empty() && symbol->name[0] == '*' ? 1 : 0;
        const uint32_t block = dxf.AddBlock(DxfBlockNameOf(symbol->name), symbol->description, flags,
                                            symbol->baseX, symbol->baseY);
        if (!block) {
            // A block the drawing cannot take: its elements are not in the file.
            for (const CDDKCurves* elements : {symbol->content, symbol->content2})
                for (CElement* element : *elements)
                    if (element && !element->IsErased())
                        skipped.Add(element->GetKind());
            continue;
        }
        // Set before the elements are written, since the writers are given only the drawing and
        // not the block.
        dxf.SetCurrentBlock(block);
        Elements(*symbol->content);
        // Its attributes, the templates of its inserts' values.
        Elements(*symbol->content2);
    }
    // Leaves the last block, so that nothing written later lands in it.
    dxf.SetCurrentBlock(0);
}

} // namespace

// Lends this list's tables to the canvas, fills the DXF drawing in the order its references need,
// saves it and gives the canvas its own state back. Returns what Save gives, or 0 when the drawing
// could not be created.
int CDDKCurves::ExportDxf(const std::string& path, CDrawCanvas* canvas, CDxfSkipCounts* skipped)
{
    CDrawCanvas defaults;
    CDrawCanvas& c = canvas ? *canvas : defaults;
    // The writers resolve line types against this list's tables; what the
    // block references set is put back afterwards.
    CLayerTable* const savedLayers = c.layers;
    CLineTypeTable* const savedLineTypes = c.lineTypes;
    const short savedBlock[3] = {c.blockColor, c.blockLineType, c.blockWeight};
    c.layers = GetLayerTable();
    c.lineTypes = GetLineTypeTable();

    // The values follow the order of Export's fields, so a field added or moved there must be
    // matched here.
    Export e{*this, c, {}, {}, {}, 0, {}, {}, {}, {}};
    int result = 0;
    if (e.dxf.Create()) {
        // Tables go in before what refers to them: line types before layers, text styles before
        // dimension styles.
        e.LineTypes();
        e.TextStyles();
        e.DimStyles();
        // Comes after both style tables, so that it adds only names that neither of them brought.
        e.ElementTextStyles();
        e.Layers();
        // Handed over before the first element is written, so that the writers can name layers and
        // line types by index.
        e.dxf.SetExportedNames(e.layerNames, e.lineTypeNames, e.solidName);
        e.Symbols();
        e.dxf.LoadDimArrows(g_strProgramFolder + "DimArrows.dxf");
        // Set again after the arrow blocks are loaded, so that the drawing's own elements go
        // outside any block.
        e.dxf.SetCurrentBlock(0);
        e.Elements(*this);
        result = e.dxf.Save(path);
        e.dxf.Close();
    }

    // Done also when Create fails, or the caller's canvas would keep pointing at this list's
    // tables.
    c.layers = savedLayers;
    c.lineTypes = savedLineTypes;
    c.blockColor = savedBlock[0];
    c.blockLineType = savedBlock[1];
    c.blockWeight = savedBlock[2];
    // Replaces the caller's counts rather than adding to them.
    if (skipped)
        *skipped = e.skipped;
    return result;
}

int DxfWriteList(CDDKCurves& list, const std::string& path, CDrawCanvas* canvas, CDxfSkipCounts* skipped)
{
    return list.ExportDxf(path, canvas, skipped);
}
