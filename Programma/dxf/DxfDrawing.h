#pragma once

// The DXF drawing as the rest of the program uses it: one in-memory drawing
// with the current settings (layer, line type, styles, colour, line weight,
// target block) that every entity added through it takes. It loads, saves,
// paints and imports the drawing, and is the sink the element writers of
// the drawing model write into.

#include "core/ProgressCallbacks.h"
#include "drawing/element/DxfSink.h"
#include "drawing/element/InsertCopyBound.h"
#include "dxf/render/DxfRender.h"
#include "dxf/store/DxfStore.h"

#include <functional>
#include <string>
#include <vector>

class CDDKCurves;
struct DxfImportLeftOut;
class CDrawCanvas;
class CDimStyleTable;
class CLayerTable;
class CLineTypeTable;
class CTextStyleTable;
class QPainter;

class CDxfDrawing : public CDxfSink
{
public:
    CDxfDrawing() = default;
    // Frees the drawing when the owner has not closed it.
    ~CDxfDrawing() override;
    CDxfDrawing(const CDxfDrawing&) = delete;
    CDxfDrawing& operator=(const CDxfDrawing&) = delete;

    // 0 when a drawing exists already (unchanged) or none can be made.
    int Create();
    int Close();
    DxfHandle Handle() const { return m_handle; }

    int Load(const std::string& path, const CProgressCallbacks& callbacks = {});
    int Save(const std::string& path, const CProgressCallbacks& callbacks = {});
    int Paint(QPainter& painter, const std::function<bool()>& cancel = {});
    // *leftOut (when given) takes what the import leaves out; ImportBlocks
    // likewise. The imports of one drawing make its arrays within one bound.
    // releaseTexts: see dxf_import.
    int ImportEntities(CDDKCurves& target, const CProgressCallbacks& callbacks = {},
                       DxfImportLeftOut* leftOut = nullptr, bool releaseTexts = false);
    void GetView(DxfView& view) const;
    int SetView(const DxfView& view);

    // --- CDxfSink ---
    int SetLayer(const std::string& name) override;
    int SetLineType(const char* name) override;
    int SetTextStyle(const std::string& name) override;
    int SetDimStyle(const std::string& name) override;
    int SetColor(int colour) override;
    int SetLineWeight(double weight) override;
    uint32_t AddLine(double x1, double y1, double x2, double y2) override;
    uint32_t AddLine3D(double x1, double y1, double z1, double x2, double y2, double z2) override;
    uint32_t AddPoint(double x, double y) override;
    uint32_t AddCircle(double cx, double cy, double radius) override;
    uint32_t AddArc(double cx, double cy, double radius, double startAngle, double endAngle) override;
    uint32_t AddSolid(const double corners[4][3]) override;
    uint32_t AddText(const Text& text) override;
    uint32_t AddInsertByName(const std::string& blockName, double x, double y, double scaleX, double scaleY,
                             double rotation) override;
    uint32_t AddPolyline(const Vertex* vertices, int count, int flags, double elevation) override;
    uint32_t AddAttributeDefinition(const Attribute& attribute) override;
    uint32_t AddInsertWithAttributes(const std::string& blockName, double x, double y, double scaleX,
                                     double scaleY, double rotation,
                                     const std::vector<Attribute>& attributes) override;
    uint32_t AddDimension(const CElement& dimension, const std::string& blockName) override;
    std::string MakeUniqueBlockName(char letter) override;
    uint32_t AddBlock(const std::string& name, const std::string& description, int flags, double baseX,
                      double baseY) override;
    uint32_t FindBlock(const std::string& name) override;
    int SetCurrentBlock(uint32_t blockId) override;
    uint32_t GetCurrentBlock() const override { return m_blockId; }
    uint64_t GetAddedCount() const override { return m_added; }
    const std::string* ExportedLayerName(int index) const override;
    const std::string* ExportedLineTypeName(int index) const override;

    // The names an export gives the layers and line types of the drawing's
    // tables, by their index; the line type name at -3 serves the solid line.
    void SetExportedNames(std::vector<std::string> layerNames, std::vector<std::string> lineTypeNames,
                          std::string solidLineTypeName);

    // --- tables, blocks and entities as records ---
    uint32_t AddTableEntry(uint32_t kind, const void* entry);
    uint32_t AddLayer(const DxfLayerEntry& entry) { return AddTableEntry(DXF_TABLE_LAYER, &entry); }
    uint32_t AddLineType(const DxfLineTypeEntry& entry) { return AddTableEntry(DXF_TABLE_LTYPE, &entry); }
    uint32_t AddTextStyle(const DxfTextStyleEntry& entry) { return AddTableEntry(DXF_TABLE_STYLE, &entry); }
    uint32_t AddDimStyle(const DxfDimStyleEntry& entry) { return AddTableEntry(DXF_TABLE_DIMSTYLE, &entry); }
    // A block, and with a file name that file's entities into it (its
    // tables and blocks into the drawing).
    uint32_t AddBlock(const DxfBlockEntry& entry, const char* fileName);
    uint32_t AddEntity(uint32_t blockId, DxfEntityHeader& header, DxfEntityData data);
    uint32_t AddInsert(uint32_t blockId, double x, double y, double scaleX, double scaleY, double rotation);

    // --- into the program's tables (with replace, emptied first) ---
    void ImportLineTypes(CLineTypeTable& table, double* ltscale, bool replace);
    void ImportTextStyles(CTextStyleTable& table, bool replace);
    int ImportDimStyles(CDimStyleTable& table, const CTextStyleTable& textStyles, bool replace);
    int ImportLayers(const CLineTypeTable& lineTypes, CLayerTable& layers, bool replace);
    int ImportBlocks(CDDKCurves& target, bool replace, DxfImportLeftOut* leftOut = nullptr);
    // The blocks of a DXF file copied into this drawing, on layer "0".
    int LoadDimArrows(const std::string& path);

private:
    // The template every adder passes to the store, with its type set.
    uint32_t AddCurrent(uint16_t type, DxfEntityData data);
    // An attribute as the store keeps it: its own text style (none when the
    // drawing has none of its name), layer (else the current one) and colour.
    DxfInsertData InsertRecord(uint32_t blockId, double x, double y, double scaleX, double scaleY,
                               double rotation) const;
    DxfAttribData AttributeRecord(const Attribute& attribute) const;

    DxfHandle m_handle = nullptr;
    CInsertCopyBound m_importBound;
    uint32_t m_layerId = 0;
    uint32_t m_lineTypeId = 0;
    uint32_t m_dimStyleId = 0;
    uint32_t m_textStyleId = 0;
    int16_t m_colour = DXF_COLOUR_BYLAYER;
    double m_lineWeight = 0.0;
    uint32_t m_blockId = 0;
    DxfEntityHeader m_template;
    uint64_t m_added = 0;
    // Per letter, the number the next unique block name is looked for from:
    // every name below it is taken (blocks are never removed).
    int m_nextBlockNumber[256] = {};
    std::vector<std::string> m_layerNames;
    std::vector<std::string> m_lineTypeNames;
    std::string m_solidLineTypeName;
};

// Reads a DXF file into an empty owning list: its line types, text styles,
// dimension styles, layers, blocks (as symbols) and entities, each table
// given its standard entry when the file brings none. Progress runs over
// the reading and then the import. What the reading and the import left
// out is told in one message, by kind. False when the file could not be
// read.
bool DxfReadIntoList(const std::string& path, CDDKCurves& list, const CProgressCallbacks& callbacks);

// CDDKCurves::ExportDxf in the form CCadDrawing::ExportDxfFile calls.
int DxfWriteList(CDDKCurves& list, const std::string& path, CDrawCanvas* canvas, CDxfSkipCounts* skipped);

// Makes CCadDrawing::ImportDxf read through DxfReadIntoList and
// CCadDrawing::ExportDxfFile write through DxfWriteList; the program calls
// it at start-up.
void DxfInstallDrawingReader();
