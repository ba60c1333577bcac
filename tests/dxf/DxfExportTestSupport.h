#pragma once

#include "drawing/element/DxfSink.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/LineType.h"

#include <string>
#include <vector>

// "Dashed": a dash of 5 and a gap of 2.5. "Wavy": steps off the line, which
// the program lays piece by piece.
CLineType DashedLineType();
CLineType WavyLineType();

// A drawing with an element of every kind, tables that need the export's
// name rules (layers to clean, unnamed entries, a line type of 40 steps, a
// dimension style whose text style the table lacks), dashed and complex
// line types, nested symbols and each dimension kind. Every coordinate has
// at most six decimals, so that a file keeps it exactly.
void FillEveryKindDrawing(CDDKCurves& list);
// What the export cannot write of it, by kind.
CDxfSkipCounts EveryKindSkips();

// The program folder of the build, where "DimArrows.dxf" is.
std::string BuildProgramFolder();

// Exports with a default canvas of the grouping flag given; the result of
// ExportDxf. The program folder is the build's for the call.
int ExportList(CDDKCurves& list, const std::string& path, bool grouping = true,
               CDxfSkipCounts* skipped = nullptr);

// A sink that keeps what the element writers tell it, in order.
class CRecordingSink : public CDxfSink
{
public:
    struct Entity {
        std::string type;
        std::string layer;
        int colour = 256;
        double weight = 0.0;
        std::string lineType; // "" by layer
        std::string textStyle;
        uint32_t block = 0;
        std::vector<double> values;
        std::string text;
        int justification = 0;
    };
    struct Block {
        std::string name;
        int flags = 0;
        double baseX = 0.0, baseY = 0.0;
    };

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
    uint32_t AddDimension(const CElement& dimension, const std::string& blockName) override;
    std::string MakeUniqueBlockName(char letter) override;
    uint32_t AddBlock(const std::string& name, const std::string& description, int flags, double baseX,
                      double baseY) override;
    uint32_t FindBlock(const std::string& name) override;
    int SetCurrentBlock(uint32_t blockId) override;
    uint32_t GetCurrentBlock() const override { return m_block; }
    uint64_t GetAddedCount() const override { return entities.size(); }

    // The entities of a type, in order.
    std::vector<const Entity*> OfType(const std::string& type) const;

    std::vector<Entity> entities;
    std::vector<Block> blocks; // id = index + 1
    std::string dimStyle;

private:
    uint32_t Add(const std::string& type, std::vector<double> values, std::string text = {});

    Entity m_current;
    uint32_t m_block = 0;
};
