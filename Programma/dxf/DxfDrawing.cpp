/*
 * Wraps one DXF store handle and keeps the current settings that new entities take. The setters
 * turn names into store ids and put them in m_template or in members of their own; the Add methods
 * fill a type-specific record and pass it to AddCurrent, which joins it with the template and
 * stores it in the current block. Create has to come before the setters and adders, which
 * otherwise return 0. DxfReadIntoList runs the whole import with a temporary drawing: load,
 * tables, blocks, then entities.
 */
#include "dxf/DxfDrawing.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/DimStyleTable.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/TextStyleTable.h"
#include "dxf/import/DxfImport.h"
#include "dxf/store/DxfReader.h"
#include "dxf/store/DxfWriter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

CDxfDrawing::~CDxfDrawing()
{
    Close();
}

int CDxfDrawing::Create()
{
    if (m_handle)
        return 0;
    m_handle = dxf_create();
    if (!m_handle)
        return 0;
    // Ids and block numbers belong to one store, so those kept from a drawing closed earlier would
    // mean nothing in the new one. Block 0 stands for the drawing itself.
    m_layerId = m_lineTypeId = m_dimStyleId = m_textStyleId = m_blockId = 0;
    m_colour = DXF_COLOUR_BYLAYER;
    m_lineWeight = 0.0;
    m_template = DxfEntityHeader();
    std::fill(std::begin(m_nextBlockNumber), std::end(m_nextBlockNumber), 0);
    m_importBound = CInsertCopyBound();
    return 1;
}

int CDxfDrawing::Close()
{
    // When nothing is freed the handle stays as it was, and the caller gets 0.
    if (!dxf_free(m_handle))
        return 0;
    m_handle = nullptr;
    return 1;
}

int CDxfDrawing::Load(const std::string& path, const CProgressCallbacks& callbacks)
{
    // The 0 is the target block: entities go into the drawing itself. AddBlock passes a new
    // block's id in the same place.
    return dxf_load(m_handle, 0, path.c_str(), callbacks);
}

int CDxfDrawing::Save(const std::string& path, const CProgressCallbacks& callbacks)
{
    return dxf_save(m_handle, path.c_str(), callbacks);
}

int CDxfDrawing::Paint(QPainter& painter, const std::function<bool()>& cancel)
{
    // Keeps the caller's pen, transform and clipping as they were, whatever the painting sets.
    painter.save();
    const int result = dxf_paint(m_handle, painter, cancel);
    painter.restore();
    return result;
}

int CDxfDrawing::ImportEntities(CDDKCurves& target, const CProgressCallbacks& callbacks,
                                DxfImportLeftOut* leftOut, bool releaseTexts)
{
    return dxf_import(m_handle, target, callbacks, leftOut, &m_importBound, releaseTexts);
}

void CDxfDrawing::GetView(DxfView& view) const
{
    dxf_get_view(m_handle, view);
}

int CDxfDrawing::SetView(const DxfView& view)
{
    return dxf_set_view(m_handle, view);
}

// --- current settings ---

int CDxfDrawing::SetLayer(const std::string& name)
{
    if (!m_handle)
        return 0;
    // An unknown name leaves the current layer and line type as they were.
    const DxfLayerEntry* layer = dxf_layer_by_name(*m_handle, name);
    if (!layer)
        return 0;
    m_layerId = m_template.layerId = layer->id;
    // A new layer drops the line type chosen before, so a caller wanting both must call SetLayer
    // first and SetLineType after it.
    SetLineType(nullptr);
    return 1;
}

int CDxfDrawing::SetLineType(const char* name)
{
    if (!m_handle)
        return 0;
    // Null goes back to id 0, no line type of its own. An unknown name, by contrast, fails and
    // keeps the previous one.
    if (!name) {
        m_lineTypeId = m_template.lineTypeId = 0;
        return 1;
    }
    const DxfLineTypeEntry* lineType = dxf_ltype_by_name(*m_handle, name);
    if (!lineType)
        return 0;
    m_lineTypeId = m_template.lineTypeId = lineType->id;
    return 1;
}

int CDxfDrawing::SetTextStyle(const std::string& name)
{
    if (!m_handle)
        return 0;
    const DxfTextStyleEntry* style = dxf_style_by_name(*m_handle, name);
    // Unlike the layer and line type, an unknown name clears the style to 0 instead of keeping the
    // last one. The id is not part of the template; AddText copies it into its record.
    m_textStyleId = style ? style->id : 0;
    return style ? 1 : 0;
}

int CDxfDrawing::SetDimStyle(const std::string& name)
{
    if (!m_handle)
        return 0;
    const DxfDimStyleEntry* style = dxf_dimstyle_by_name(*m_handle, name);
    // Cleared by an unknown name, as the text style is; AddDimension puts the id into its record.
    m_dimStyleId = style ? style->id : 0;
    return style ? 1 : 0;
}

int CDxfDrawing::SetColor(int colour)
{
    // Out-of-range colours go to the nearest end: -5 becomes 0 and 300 becomes 256.
    m_colour = m_template.colour = int16_t(std::clamp(colour, 0, 256));
    return 1;
}

int CDxfDrawing::SetLineWeight(double weight)
{
    // The element's weight / 5 is given, or a code: -1 by block, -2 by
    // layer, -3 the default.
    m_lineWeight = weight;
    // The exact codes are tested first because the third branch takes every other negative, -2
    // included. Its negated comparison also catches NaN, and the upper limit keeps the multiplied
    // value well within int. A weight of 5.0 goes on as 25, and 0.5 as 3, since lround rounds 2.5
    // away from zero.
    if (weight == -1.0)
        m_template.lineWeight = DXF_LINE_WEIGHT_BYBLOCK;
    else if (weight == -3.0)
        m_template.lineWeight = DXF_LINE_WEIGHT_DEFAULT;
    else if (weight < 0.0 || !(weight <= double(INT16_MAX)))
        m_template.lineWeight = DXF_LINE_WEIGHT_BYLAYER;
    else
        m_template.lineWeight = dxf_line_weight_from_drawing(int(std::lround(weight * 5.0)));
    return 1;
}

// --- entities ---

uint32_t CDxfDrawing::AddCurrent(uint16_t type, DxfEntityData data)
{
    if (!m_handle)
        return 0;
    // A copy, so the type set here does not stay in the template. Only entities the store
    // accepted, with a non-zero id, are counted in m_added.
    DxfEntityHeader header = m_template;
    header.type = type;
    const uint32_t id = dxf_entity_add_in(*m_handle, m_blockId, header, std::move(data));
    if (id)
        ++m_added;
    return id;
}

uint32_t CDxfDrawing::AddEntity(uint32_t blockId, DxfEntityHeader& header, DxfEntityData data)
{
    // Goes past the template, the current block and the m_added count: the caller gives the block
    // and the whole header.
    return dxf_entity_add(m_handle, blockId, header, std::move(data));
}

uint32_t CDxfDrawing::AddLine(double x1, double y1, double x2, double y2)
{
    return AddLine3D(x1, y1, 0.0, x2, y2, 0.0);
}

uint32_t CDxfDrawing::AddLine3D(double x1, double y1, double z1, double x2, double y2, double z2)
{
    DxfLineData d;
    d.start = {x1, y1, z1};
    d.end = {x2, y2, z2};
    return AddCurrent(DXF_LINE, d);
}

uint32_t CDxfDrawing::AddPoint(double x, double y)
{
    DxfPointData d;
    d.position = {x, y, 0.0};
    return AddCurrent(DXF_POINT, d);
}

uint32_t CDxfDrawing::AddCircle(double cx, double cy, double radius)
{
    DxfCircleData d;
    d.centre = {cx, cy, 0.0};
    d.radius = radius;
    return AddCurrent(DXF_CIRCLE, d);
}

uint32_t CDxfDrawing::AddArc(double cx, double cy, double radius, double startAngle, double endAngle)
{
    DxfArcData d;
    d.centre = {cx, cy, 0.0};
    d.radius = radius;
    d.startAngle = startAngle;
    d.endAngle = endAngle;
    return AddCurrent(DXF_ARC, d);
}

uint32_t CDxfDrawing::AddSolid(const double corners[4][3])
{
    DxfSolidData d;
    for (size_t i = 0; i < 4; ++i)
        d.corners[i] = {corners[i][0], corners[i][1], corners[i][2]};
    return AddCurrent(DXF_SOLID, d);
}

namespace {

// Fills what texts and attributes have in common. The style id is left to the caller, because a
// text takes the current style and an attribute looks up its own.
DxfTextData TextRecord(const CDxfSink::Text& t)
{
    DxfTextData d;
    dxf_strncpy(d.text, t.text, DXF_TEXT_MAX + 1);
    d.insertion = {t.x, t.y, 0.0};
    d.alignment = {t.alignX, t.alignY, 0.0};
    d.height = t.height;
    d.justification = int16_t(t.justification);
    d.rotation = t.rotation;
    d.widthFactor = t.widthFactor;
    d.oblique = t.oblique;
    // Keeps only bits 2 and 4, the DXF flags for backwards and upside-down text; 7 becomes 6.
    d.generationFlags = uint8_t(t.generationFlags & 6);
    return d;
}

} // namespace

uint32_t CDxfDrawing::AddText(const Text& text)
{
    DxfTextData d = TextRecord(text);
    d.styleId = m_textStyleId;
    return AddCurrent(DXF_TEXT, std::move(d));
}

DxfInsertData CDxfDrawing::InsertRecord(uint32_t blockId, double x, double y, double scaleX, double scaleY,
                                        double rotation) const
{
    DxfInsertData d;
    d.insertion = {x, y, 0.0};
    d.scaleX = scaleX;
    d.scaleY = scaleY;
    d.rotation = rotation;
    d.blockId = blockId;
    // The record carries the block's name beside its id. For an id the store does not know, the
    // name keeps its default and the record is still returned.
    if (m_handle) {
        const int index = dxf_block_index_by_id(*m_handle, blockId);
        if (index >= 0)
            d.blockName = m_handle->blocks[size_t(index)].entry.name;
    }
    return d;
}

uint32_t CDxfDrawing::AddInsert(uint32_t blockId, double x, double y, double scaleX, double scaleY,
                                double rotation)
{
    return AddCurrent(DXF_INSERT, InsertRecord(blockId, x, y, scaleX, scaleY, rotation));
}

uint32_t CDxfDrawing::AddInsertByName(const std::string& blockName, double x, double y, double scaleX,
                                      double scaleY, double rotation)
{
    // A name with no block gives 0 and adds nothing.
    const uint32_t block = FindBlock(blockName);
    return block ? AddInsert(block, x, y, scaleX, scaleY, rotation) : 0;
}

DxfAttribData CDxfDrawing::AttributeRecord(const Attribute& a) const
{
    DxfAttribData d;
    d.text = TextRecord(a);
    dxf_strncpy(d.tag, a.tag, DXF_NAME_MAX + 1);
    dxf_strncpy(d.prompt, a.prompt, DXF_TEXT_MAX + 1);
    d.flags = int16_t(a.flags);
    // The current layer is the fallback, replaced below when the attribute's own layer is found.
    // These fields belong to the attribute record; the entity header still comes from the
    // template.
    d.layerId = m_layerId;
    d.colour = int16_t(a.colour);
    if (m_handle) {
        if (const DxfTextStyleEntry* style = dxf_style_by_name(*m_handle, a.textStyle))
            d.text.styleId = style->id;
        if (const DxfLayerEntry* layer = dxf_layer_by_name(*m_handle, a.layer))
            d.layerId = layer->id;
    }
    return d;
}

uint32_t CDxfDrawing::AddAttributeDefinition(const Attribute& attribute)
{
    return AddCurrent(DXF_ATTDEF, AttributeRecord(attribute));
}

uint32_t CDxfDrawing::AddInsertWithAttributes(const std::string& blockName, double x, double y, double scaleX,
                                              double scaleY, double rotation,
                                              const std::vector<Attribute>& attributes)
{
    // Looked up before any record is built, so an unknown block adds neither the insert nor its
    // attributes.
    const uint32_t block = FindBlock(blockName);
    if (!block)
        return 0;
    DxfInsertData d = InsertRecord(block, x, y, scaleX, scaleY, rotation);
    // WithMore is reached only when there is an attribute to store, so an insert without any never
    // calls it.
    for (const Attribute& a : attributes)
        d.WithMore().attributes.push_back(AttributeRecord(a));
    return AddCurrent(DXF_INSERT, std::move(d));
}

uint32_t CDxfDrawing::AddPolyline(const Vertex* vertices, int count, int flags, double elevation)
{
    DxfPolylineData d;
    // Null vertices or a count of zero or less give a polyline without vertices, which is still
    // passed to the store.
    for (int i = 0; vertices && i < count; ++i)
        d.vertices.push_back({vertices[i].x, vertices[i].y, vertices[i].z, vertices[i].bulge});
    d.flags = int16_t(flags);
    d.elevation = elevation;
    return AddCurrent(DXF_POLYLINE, std::move(d));
}

// --- blocks ---

std::string CDxfDrawing::MakeUniqueBlockName(char letter)
{
    // For 'D' the names tried are *D, *D1, *D2 and so on. The name is not reserved: until a block
    // is added under it, the next call returns the same one.
    const std::string base = std::string("*") + letter;
    // The cast keeps the index within 0 to 255 where char is signed.
    int& next = m_nextBlockNumber[uint8_t(letter)];
    // Zero means the bare name has not yet been found taken. Once it has, the count starts at 1
    // and the bare name is not tried again.
    if (next == 0) {
        if (!FindBlock(base))
            return base;
        next = 1;
    }
    for (;; ++next) {
        const std::string name = base + std::to_string(next);
        if (!FindBlock(name))
            return name;
    }
}

const std::string* CDxfDrawing::ExportedLayerName(int index) const
{
    return index >= 0 && size_t(index) < m_layerNames.size() ? &m_layerNames[size_t(index)] : nullptr;
}

const std::string* CDxfDrawing::ExportedLineTypeName(int index) const
{
    // Tested before the range check, which would turn the negative index into null. An empty name
    // also gives null, so callers see one sign for "no name".
    if (index == -3)
        return m_solidLineTypeName.empty() ? nullptr : &m_solidLineTypeName;
    return index >= 0 && size_t(index) < m_lineTypeNames.size() ? &m_lineTypeNames[size_t(index)] : nullptr;
}

void CDxfDrawing::SetExportedNames(std::vector<std::string> layerNames,
                                   std::vector<std::string> lineTypeNames, std::string solidLineTypeName)
{
    m_layerNames = std::move(layerNames);
    m_lineTypeNames = std::move(lineTypeNames);
    m_solidLineTypeName = std::move(solidLineTypeName);
}

uint32_t CDxfDrawing::AddBlock(const std::string& name, const std::string& description, int flags,
                               double baseX, double baseY)
{
    DxfBlockEntry entry;
    dxf_strncpy(entry.name, name, DXF_NAME_MAX + 1);
    dxf_strncpy(entry.secondName, description, DXF_NAME_MAX + 1);
    entry.flags = uint8_t(flags);
    entry.base = {baseX, baseY, 0.0};
    // The block itself goes on the current layer, so SetLayer has to precede this call.
    entry.layerId = m_layerId;
    return AddBlock(entry, nullptr);
}

uint32_t CDxfDrawing::AddBlock(const DxfBlockEntry& entry, const char* fileName)
{
    const uint32_t id = dxf_block_add(m_handle, entry);
    // The file is read only into a block that was really added; with id 0 its entities would land
    // in the drawing itself. The block's id is returned whatever the load's result.
    if (id && fileName)
        dxf_load(m_handle, id, fileName, {});
    return id;
}

uint32_t CDxfDrawing::FindBlock(const std::string& name)
{
    if (!m_handle)
        return 0;
    const int index = dxf_block_index_by_name(*m_handle, name);
    // Block ids are never 0 here for a found block, so 0 can tell callers that there is none.
    return index < 0 ? 0 : m_handle->blocks[size_t(index)].entry.id;
}

int CDxfDrawing::SetCurrentBlock(uint32_t blockId)
{
    if (!m_handle)
        return 0;
    // 0 leads back to the drawing itself and needs no lookup. An unknown id is refused and the
    // current block stays.
    if (blockId != 0 && dxf_block_index_by_id(*m_handle, blockId) < 0)
        return 0;
    m_blockId = blockId;
    return 1;
}

uint32_t CDxfDrawing::AddTableEntry(uint32_t kind, const void* entry)
{
    return dxf_table_add(m_handle, kind, entry);
}

// --- into the program's tables ---

void CDxfDrawing::ImportLineTypes(CLineTypeTable& table, double* ltscale, bool replace)
{
    if (m_handle)
        dxf_import_line_types(*m_handle, table, ltscale, replace);
}

void CDxfDrawing::ImportTextStyles(CTextStyleTable& table, bool replace)
{
    if (m_handle)
        dxf_import_text_styles(*m_handle, table, replace);
}

int CDxfDrawing::ImportDimStyles(CDimStyleTable& table, const CTextStyleTable& textStyles, bool replace)
{
    if (!m_handle)
        return 0;
    dxf_import_dim_styles(*m_handle, table, textStyles, replace);
    return 1;
}

int CDxfDrawing::ImportLayers(const CLineTypeTable& lineTypes, CLayerTable& layers, bool replace)
{
    if (!m_handle)
        return 0;
    dxf_import_layers(*m_handle, lineTypes, layers, replace);
    return 1;
}

int CDxfDrawing::ImportBlocks(CDDKCurves& target, bool replace, DxfImportLeftOut* leftOut)
{
    // The bound is the member ImportEntities also passes, so blocks and entities draw on one
    // allowance until Create resets it.
    return m_handle && dxf_import_blocks(*m_handle, target, replace, leftOut, &m_importBound) ? 1 : 0;
}

int CDxfDrawing::LoadDimArrows(const std::string& path)
{
    if (!m_handle)
        return 0;
    // A drawing of its own for the file, freed on return by its destructor, so this drawing's
    // contents are not mixed with the file's other tables.
    CDxfDrawing arrows;
    if (!arrows.Create())
        return 0;
    arrows.Load(path);
    // Stays in force after the call: layer "0", with no line type, is then current for whatever is
    // added next.
    SetLayer("0");
    for (const DxfBlock& block : arrows.m_handle->blocks) {
        DxfBlockEntry entry = block.entry;
        // Layer ids of the other store have no meaning in this one, so blocks and their entities
        // are given this drawing's layer id.
        entry.layerId = m_layerId;
        const uint32_t id = dxf_block_add(m_handle, entry);
        // A block the store refuses is passed over with its entities, and the rest are still
        // copied.
        if (!id)
            continue;
        for (size_t i = 0; i < block.stream.Count(); ++i) {
            const DxfEntityView entity = block.stream.At(i);
            if (entity.header->erased)
                continue;
            DxfEntityHeader header = *entity.header;
            header.layerId = m_layerId;
            // The data is copied because the source store goes away with the local drawing.
            dxf_entity_add_in(*m_handle, id, header, dxf_entity_data_copy(entity));
        }
    }
    return 1;
}

// --- reading into a drawing's list ---

namespace {

constexpr int kLeftOutOfDxf = 64950;
constexpr int kLoadFailed = 62877; // "Error while loading the DXF file!"

} // namespace

bool DxfReadIntoList(const std::string& path, CDDKCurves& list, const CProgressCallbacks& callbacks)
{
    // Reading is the first half of the progress, the import the second.
    CPercentReporter overall(callbacks);
    overall.Start();
    // Each stage reports 0 to 100 of its own: 50 while reading shows as 25, and 50 while importing
    // as 75. Both share the caller's cancel.
    CProgressCallbacks reading{[&](int p) { overall.Report(p / 2); }, callbacks.cancel};
    CProgressCallbacks importing{[&](int p) { overall.Report(50 + p / 2); }, callbacks.cancel};
    // The load tells why it failed.
    CDxfDrawing dxf;
    if (!dxf.Create()) {
        AfxMessageBox(kLoadFailed, MB_ICONERROR);
        return false;
    }
    if (!dxf.Load(path, reading))
        return false;
    double ltscale = 1.0;
    // Tables are filled in order of use: layers are imported against the line types, and dimension
    // styles against the text styles. Swapping them would leave those lookups with an unfilled
    // table.
    dxf.ImportLineTypes(*list.GetLineTypeTable(), &ltscale, false);
    if (list.GetLineTypeTable()->GetCount() == 0) {
        CLineType solid("Solid");
        solid.description = "Solid line";
        list.GetLineTypeTable()->Add(solid);
    }
    // The style tables of a new list hold only their "Standard" placeholder:
    // a file's own "Standard" takes its place.
    dxf.ImportTextStyles(*list.GetTextStyleTable(), true);
    list.GetTextStyleTable()->EnsureStandard();
    dxf.ImportDimStyles(*list.GetDimStyleTable(), *list.GetTextStyleTable(), true);
    list.GetDimStyleTable()->EnsureStandard();
    dxf.ImportLayers(*list.GetLineTypeTable(), *list.GetLayerTable(), false);
    if (list.GetLayerTable()->GetCount() == 0)
        list.GetLayerTable()->Add(CLayer("0"), false);
    DxfImportLeftOut leftOut;
    // Blocks come in before the entities, whose inserts refer to them. Both add to the same
    // leftOut, so the message below covers the two.
    dxf.ImportBlocks(list, false, &leftOut);
    // The drawing goes with this function: its texts go as they are made.
    dxf.ImportEntities(list, importing, &leftOut, true);
    overall.Finish();
    // A stopped import left out the rest of the file: nothing to tell.
    const std::string lines = dxf_left_out_lines(dxf.Handle()->leftOut, leftOut);
    if (!lines.empty() && !callbacks.IsCancelled())
        AfxMessageBox(FormatC(LoadString(kLeftOutOfDxf).c_str(), path.c_str(), lines.c_str()),
                      MB_ICONWARNING);
    // Once the file has been read the result is true, even when the import was stopped or left
    // something out.
    return true;
}

void DxfInstallDrawingReader()
{
    SetDxfListReader(&DxfReadIntoList);
    SetDxfListWriter(&DxfWriteList);
}
