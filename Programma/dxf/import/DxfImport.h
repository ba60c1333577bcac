#pragma once

// The import of a DXF drawing into the program's entity model: each stored
// entity becomes at most one element of the target list; a block becomes a
// symbol (named item) at its first INSERT, or when the blocks are imported.
// The target's layers, line types and styles, filled from the drawing
// first, are found by name.

#include "core/ProgressCallbacks.h"
#include "drawing/element/InsertCopyBound.h"
#include "drawing/styles/SharedTextStyle.h"
#include "dxf/store/DxfStore.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CBlockDefinition;
class CDDKCurves;
class CElement;
class CDimStyle;
class CDimStyleTable;
class CLayerTable;
class CLineTypeTable;
class CTextStyleTable;

// What an import left out, beside what the reader did (DxfReadLeftOut).
struct DxfImportLeftOut {
    // A coordinate beyond the drawing's limit, or a record its file would
    // not take back, by their DXF name.
    std::map<std::string, size_t> beyondLimit;
    // On a layer that is off or frozen, outside anonymous blocks.
    size_t hiddenLayer = 0;
    // INSERTs of a block that holds nothing the import keeps.
    size_t emptyBlockInserts = 0;
    // Text points of DIMENSIONs beyond the limit, taken as none.
    size_t dimensionTextPoints = 0;
    // Copies of INSERT arrays not made, by the bound they would have passed
    // (CInsertCopyBound): the elements or the pieces of the import's arrays.
    size_t arrayCopiesPastElements = 0;
    size_t arrayCopiesPastPieces = 0;
    // TEXT, MTEXT, ATTDEF and ATTRIB values made cut at the store's length.
    size_t cutValues = 0;
    // Attributes made whose height, place or rotation was no number (read
    // as 0).
    size_t replacedAttributeNumbers = 0;
    // Entities that could not be made, by their DXF name.
    std::map<std::string, size_t> unmade;
    // Beside what was left out, the entities made into elements (an array's
    // copies, an MTEXT's lines counting as one), by their DXF name: with what
    // was left out, every entity the file holds. Not told.
    std::map<std::string, size_t> kept;

    void Add(const DxfImportLeftOut& other);
    size_t Total() const;
};

// The entities of ENTITIES into the list; progress from 0 to 100 by the
// entity's place among them, the cancel probe asked before each entity
// (what was converted stays). 0 for a null drawing. *leftOut (when given)
// takes what the import left out; the arrays are made within *bound, which
// the imports of one drawing share (a bound of this import's own without).
// releaseTexts: a reader that drops the drawing after has the strings of its
// TEXTs and MTEXTs freed as they are made into elements, so that they and
// the elements are not held at once.
int dxf_import(DxfHandle handle, CDDKCurves& target, const CProgressCallbacks& callbacks,
               DxfImportLeftOut* leftOut = nullptr, CInsertCopyBound* bound = nullptr,
               bool releaseTexts = false);

// One entity into the list to fill: the top-level list (the drawing) or a
// symbol's own list; lookups of layers, line types and symbols always use
// the top-level list. A BYBLOCK child of an INSERT takes the colour code
// given (0: none). The blocks being converted are on the path: an INSERT of
// one of them is left out, so no symbol ever holds itself. The drawing's
// own INSERTs are kept in the context, to be built once all entities are
// in, as a drawing read from its file builds them (CBlockExpansionBudget);
// those inside symbols are built when first needed, as read ones are.
// What is left out (a coordinate beyond the drawing's limit, a hidden
// layer, what cannot be made, the copies of arrays past the bound) is
// counted.
struct DxfImportContext {
    DxfStore& store;
    CDDKCurves& top;
    CInsertCopyBound& bound;
    std::vector<uint32_t> blockPath = {};
    std::vector<CElement*> inserts = {};
    DxfImportLeftOut leftOut = {};
    // Inside anonymous blocks ("*" names): what their writer made of other
    // entities (a dimension's picture), whose layers may be hidden.
    int anonymousDepth = 0;
    // The target's index of the line type the last entity was drawn in: the
    // names compare without regard to case, which costs more than the rest
    // of an entity's attributes, and most entities share their line type.
    const DxfLineTypeEntry* lastLineType = nullptr;
    int lastLineTypeIndex = -1;
    // The last few text styles made, with what each was made from (a style
    // id, flags and the bits of numbers): texts made alike share one.
    struct TextStyleMade {
        std::array<uint64_t, 4> from = {};
        double height = 0.0;
        CSharedTextStyle style;
    };
    std::array<std::optional<TextStyleMade>, 4> textStyles = {};
    size_t nextTextStyle = 0;
    // Whether the element just made is storable, where its maker knew.
    std::optional<bool> madeStorable = {};
};
void dxf_import_entity(DxfImportContext& context, CDDKCurves& fill, const DxfEntityView& entity,
                       int16_t byBlockColour = 0);
// The symbol of a block: the one of its name, or a new one its entities
// are converted into with the block on the path. Null without a symbol table.
CBlockDefinition* dxf_import_block(DxfImportContext& context, const DxfBlock& block,
                                   int16_t byBlockColour = 0);

// The tables and blocks into the list's own (with replace, emptied first).
// Line types: their dash steps from the DXF lengths; *ltscale receives the
// file's $LTSCALE.
void dxf_import_line_types(const DxfStore& store, CLineTypeTable& table, double* ltscale, bool replace);
void dxf_import_text_styles(const DxfStore& store, CTextStyleTable& table, bool replace);
void dxf_import_dim_styles(const DxfStore& store, CDimStyleTable& table, const CTextStyleTable& textStyles,
                           bool replace);
void dxf_import_layers(const DxfStore& store, const CLineTypeTable& lineTypes, CLayerTable& layers,
                       bool replace);
// Every block with entities whose name the list's symbols lack becomes a
// symbol; false when the list has no symbol table.
bool dxf_import_blocks(DxfStore& store, CDDKCurves& target, bool replace, DxfImportLeftOut* leftOut = nullptr,
                       CInsertCopyBound* bound = nullptr);

// What a reading and an import left out, one line a kind, in the program's
// language; empty when nothing was.
std::string dxf_left_out_lines(const DxfReadLeftOut& read, const DxfImportLeftOut& imported);
// The DXF name of a store type ("LINE" ...).
const char* dxf_store_type_name(uint16_t type);

// Whether every coordinate the import takes from the entity (the text point
// of a DIMENSION aside) lies within the drawing's coordinate limit; and one
// point alone.
bool dxf_entity_within_limit(const DxfEntityView& entity);
bool dxf_point_within_limit(const DxfPoint3& point);
// An ATTRIB's places, as the file gives them.
bool dxf_attribute_within_limit(const DxfAttribData& attribute);

// The DXF dimension variables as settings of a dimension style: every one,
// or only those the presence flags give (the overrides of a DIMENSION).
void dxf_dim_vars_to_style(const DxfDimVars& vars, CDimStyle& style, const uint8_t* present = nullptr);
// The arrowheads of a DIMSTYLE entry's two ends: both DIMBLK's unless DIMSAH
// separates them, each named by the handle of its block record or else by
// its text. An end whose block is not named keeps its setting.
void dxf_dim_arrows_to_style(const DxfStore& store, const DxfDimStyleEntry& entry, CDimStyle& style);
// The other way: every variable from the style's settings (arrowheads by
// their block names).
void dxf_style_to_dim_vars(const CDimStyle& style, DxfDimVars& vars);
// A DXF line weight (group 370, 371, 372) as the drawing's, and back: both
// are hundredths of a millimetre, by layer -1, by block -2, the default -3.
// Into DXF a width goes as the nearest one DXF knows, and the drawing's by
// line type and by colour as 0; out of it an unknown code is by layer.
int16_t dxf_line_weight_to_drawing(int dxfWeight);
int16_t dxf_line_weight_from_drawing(int weight);
// The face of a DXF font file name: up to its first ".".
std::string dxf_font_face(const std::string& fontFile);
// A DXF text height, that of the capitals, as the drawing's height of a
// text in the face, and back (TextCapHeightRatio).
double dxf_text_height_to_drawing(double height, const std::string& face);
double dxf_text_height_from_drawing(double height, const std::string& face);
