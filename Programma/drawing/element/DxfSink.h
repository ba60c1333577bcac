#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CElement;

// Per element kind (0 to 28), the elements an export wrote nothing for:
// the kinds DXF gets nothing of (construction lines, rays, frames,
// pictures, references, print areas) and elements without
// geometry.
struct CDxfSkipCounts {
    std::array<int, 29> byKind{};

    void Add(int kind) { ++byKind[size_t(kind >= 0 && kind < 29 ? kind : 0)]; }
    int Total() const
    {
        int total = 0;
        for (int n : byKind)
            total += n;
        return total;
    }
};

class CTextStyle;

// A symbol's name as a DXF block name: blanks and < > / \ : ; ? | , + ' .
// become "_".
std::string DxfBlockNameOf(const std::string& name);

// Where the element writers put an element as DXF: the current attributes
// every following entity takes, the entities themselves and the blocks they
// go into. The DXF library implements it (its drawing, written out by its
// file writer once every element is in), so the drawing model never
// includes that library. Names are UTF-8; angles in degrees; ids 0 mean
// "none" or a refusal.
class CDxfSink
{
public:
    struct Vertex {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        double bulge = 0.0; // of the segment to the next vertex
    };

    // A line of text as DXF gives it: its insertion point and the point it
    // is aligned at (the same for one on the left of its baseline), the
    // height of its capitals, the justification (low byte the horizontal,
    // high byte the vertical alignment), the rotation and the slant of its
    // glyphs in degrees, the width factor and the mirroring (2 backwards, 4
    // upside down).
    struct Text {
        std::string text;
        double x = 0.0;
        double y = 0.0;
        double alignX = 0.0;
        double alignY = 0.0;
        double height = 0.0;
        int justification = 0;
        double rotation = 0.0;
        double widthFactor = 1.0;
        double oblique = 0.0;
        int generationFlags = 0;
    };

    // An attribute: a text (the value shown; a definition's default) with
    // its tag, its own text style, layer and colour (by name, "" the current
    // ones).
    struct Attribute : Text {
        std::string tag;
        std::string prompt;
        int flags = 0; // 1 hidden, 2 constant
        std::string textStyle;
        std::string layer;
        int colour = 256;
    };

    virtual ~CDxfSink() = default;

    // --- current attributes: 1, or 0 when the name is unknown (unchanged) ---
    // A layer also resets the line type to BYLAYER.
    virtual int SetLayer(const std::string& name) = 0;
    // Null: BYLAYER.
    virtual int SetLineType(const char* name) = 0;
    virtual int SetTextStyle(const std::string& name) = 0;
    virtual int SetDimStyle(const std::string& name) = 0;
    // 0 BYBLOCK, 1-255 palette, 256 BYLAYER.
    virtual int SetColor(int colour) = 0;
    // The element's line weight / 5; -1 by block, -2 by layer, -3 the
    // default.
    virtual int SetLineWeight(double weight) = 0;

    // --- entities, into the current block (0: the drawing's entities) ---
    virtual uint32_t AddLine(double x1, double y1, double x2, double y2) = 0;
    virtual uint32_t AddLine3D(double x1, double y1, double z1, double x2, double y2, double z2) = 0;
    virtual uint32_t AddPoint(double x, double y) = 0;
    virtual uint32_t AddCircle(double cx, double cy, double radius) = 0;
    virtual uint32_t AddArc(double cx, double cy, double radius, double startAngle, double endAngle) = 0;
    // Four corners of x, y, z.
    virtual uint32_t AddSolid(const double corners[4][3]) = 0;
    virtual uint32_t AddText(const Text& text) = 0;
    virtual uint32_t AddInsertByName(const std::string& blockName, double x, double y, double scaleX,
                                     double scaleY, double rotation) = 0;
    virtual uint32_t AddPolyline(const Vertex* vertices, int count, int flags, double elevation) = 0;
    // An attribute a block defines (ATTDEF); 0 when the sink writes none.
    virtual uint32_t AddAttributeDefinition(const Attribute& /*attribute*/) { return 0; }
    // An insert that gives values to attributes of its block (ATTRIB); a
    // sink that writes none of them adds the insert alone.
    virtual uint32_t AddInsertWithAttributes(const std::string& blockName, double x, double y, double scaleX,
                                             double scaleY, double rotation,
                                             const std::vector<Attribute>& /*attributes*/)
    {
        return AddInsertByName(blockName, x, y, scaleX, scaleY, rotation);
    }
    // A dimension element (kinds 17 to 21) with its block.
    virtual uint32_t AddDimension(const CElement& dimension, const std::string& blockName) = 0;

    // --- blocks ---
    // "*" and the letter, then the first number that names no block.
    virtual std::string MakeUniqueBlockName(char letter) = 0;
    // A new block on the current layer; its id, or 0 (a name already there).
    virtual uint32_t AddBlock(const std::string& name, const std::string& description, int flags,
                              double baseX, double baseY) = 0;
    virtual uint32_t FindBlock(const std::string& name) = 0;
    // 0: the drawing's entities.
    virtual int SetCurrentBlock(uint32_t blockId) = 0;
    virtual uint32_t GetCurrentBlock() const = 0;

    // Entities added so far, blocks included: a writer sees by it whether
    // it put anything in.
    virtual uint64_t GetAddedCount() const = 0;

    // The names the drawing's layer and line type of that index have in the
    // file when the export had to change them; null: their own names.
    virtual const std::string* ExportedLayerName(int /*index*/) const { return nullptr; }
    virtual const std::string* ExportedLineTypeName(int /*index*/) const { return nullptr; }
};

// What the style gives a text in DXF (CDxfSink::Text): the height of its
// capitals, its width factor, the slant of its glyphs and their mirroring.
void DxfTextShape(const CTextStyle& style, CDxfSink::Text& text);
