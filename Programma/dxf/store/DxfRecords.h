#pragma once

// The records of an in-memory DXF drawing: table entries, blocks, entity
// headers and the data record of each store type.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Table kinds (bit values); 0 means all four tables.
inline constexpr uint32_t DXF_TABLE_ALL = 0;
inline constexpr uint32_t DXF_TABLE_DIMSTYLE = 4;
inline constexpr uint32_t DXF_TABLE_LAYER = 8;
inline constexpr uint32_t DXF_TABLE_LTYPE = 16;
inline constexpr uint32_t DXF_TABLE_STYLE = 32;

// Store types.
enum DxfStoreType : uint16_t {
    DXF_LINE = 1,
    DXF_POINT = 2,
    DXF_CIRCLE = 3,
    DXF_ELLIPSE = 5,
    DXF_SPLINE = 6,
    DXF_TEXT = 7,
    DXF_ARC = 8,
    DXF_SOLID = 11,
    DXF_INSERT = 14,
    DXF_POLYLINE = 19,
    DXF_DIMENSION = 23,
    DXF_MTEXT = 28,
    DXF_LEADER = 29,
    DXF_ATTDEF = 30,
};

// Seek modes of tables, blocks and entity streams.
inline constexpr uint32_t DXF_SEEK_FIRST = 1;
inline constexpr uint32_t DXF_SEEK_LAST = 2;
inline constexpr uint32_t DXF_SEEK_NEXT = 4;
inline constexpr uint32_t DXF_SEEK_PREVIOUS = 8;
inline constexpr uint32_t DXF_SEEK_BY_NAME = 0x200;
inline constexpr uint32_t DXF_SEEK_BY_ID = 0x400;

// Longest names, texts and dimension texts, in bytes.
inline constexpr size_t DXF_NAME_MAX = 511;
inline constexpr size_t DXF_TEXT_MAX = 2047;
inline constexpr size_t DXF_DIMTEXT_MAX = 1023;

// Sizes of the store's tables.
inline constexpr size_t DXF_MAX_LAYERS = 128;
inline constexpr size_t DXF_MAX_LTYPES = 128;
inline constexpr size_t DXF_MAX_STYLES = 128;
inline constexpr size_t DXF_MAX_DIMSTYLES = 64;
inline constexpr size_t DXF_MAX_BLOCKS = 256;
inline constexpr size_t DXF_MAX_LTYPE_ELEMENTS = 30;

// The colour numbers of BYBLOCK and BYLAYER.
inline constexpr int16_t DXF_COLOUR_BYBLOCK = 0;
inline constexpr int16_t DXF_COLOUR_BYLAYER = 256;
// The line weight codes of BYLAYER, BYBLOCK and the default.
inline constexpr int16_t DXF_LINE_WEIGHT_BYLAYER = -1;
inline constexpr int16_t DXF_LINE_WEIGHT_BYBLOCK = -2;
inline constexpr int16_t DXF_LINE_WEIGHT_DEFAULT = -3;

// Copies at most size - 1 bytes of source into target, never splitting a
// UTF-8 sequence; nothing for a null source.
void dxf_strncpy(std::string& target, const char* source, size_t size);
void dxf_strncpy(std::string& target, const std::string& source, size_t size);

// What reading a file left out of its drawing: entities of kinds the store
// does not hold, by their DXF name (names beyond the first 64 together
// under ""), inserts scaled to nothing, and the entities of blocks the
// store refused (a name already there, the 257th block).
struct DxfReadLeftOut {
    static constexpr size_t kNamedKinds = 64;
    std::map<std::string, size_t> kinds;
    size_t scaledToNothing = 0;
    size_t refusedBlockEntities = 0;

    void AddKind(const std::string& name)
    {
        auto it = kinds.find(name);
        if (it == kinds.end())
            it = kinds.emplace(kinds.size() < kNamedKinds ? name : std::string(), 0).first;
        ++it->second;
    }
};

struct DxfPoint3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct DxfLayerEntry {
    uint32_t id = 0;
    std::string name;
    uint8_t flags = 0; // 1 frozen
    int16_t colour = 0;
    uint32_t lineTypeId = 0;
    int16_t lineWeight = 0;
    int32_t on = 1;
};

struct DxfLineTypeEntry {
    uint32_t id = 0;
    std::string name;
    uint8_t flags = 0;
    std::string description;
    int16_t elementCount = 0;
    // Positive a dash, negative a gap, 0 a dot.
    std::array<double, DXF_MAX_LTYPE_ELEMENTS> elements{};
    double patternLength = 0.0;
};

struct DxfTextStyleEntry {
    uint32_t id = 0;
    std::string name;
    uint8_t flags = 0;
    uint8_t generationFlags = 0; // 2 backwards, 4 upside down
    std::string fontFile;
    double oblique = 0.0; // degrees
    double fixedHeight = 0.0;
    double widthFactor = 0.0;
    double lastHeight = 0.0;
};

// The dimension variables a DIMSTYLE entry and the overrides of a DIMENSION
// share, each with its DXF group code.
inline constexpr int DXF_DIM_STRINGS = 5;
inline constexpr int DXF_DIM_REALS = 16;
inline constexpr int DXF_DIM_INTS = 27;
inline constexpr int DXF_DIM_VARS = 1 + DXF_DIM_STRINGS + DXF_DIM_REALS + DXF_DIM_INTS;
inline constexpr int kDxfDimClrdCode = 176;
// DIMPOST, DIMAPOST, DIMBLK, DIMBLK1, DIMBLK2.
inline constexpr std::array<int, DXF_DIM_STRINGS> kDxfDimStringCodes = {3, 4, 5, 6, 7};
// DIMSCALE, DIMASZ, DIMEXO, DIMDLI, DIMEXE, DIMRND, DIMDLE, DIMTP, DIMTM,
// DIMTXT, DIMCEN, DIMALTF, DIMTFAC, DIMGAP, DIMALTRND, DIMLFAC.
inline constexpr std::array<int, DXF_DIM_REALS> kDxfDimRealCodes = {40, 41,  42,  43,  44,  45,  46,  47,
                                                                    48, 140, 141, 143, 146, 147, 148, 144};
// DIMTOL, DIMTIH, DIMSE1, DIMSE2, DIMTAD, DIMALT, DIMALTD, DIMTOFL, DIMSOXD,
// DIMCLRE, DIMCLRT, DIMADEC, DIMDEC, DIMTDEC, DIMALTU, DIMALTTD, DIMAUNIT,
// DIMLUNIT, DIMDSEP, DIMJUST, DIMSD1, DIMSD2, DIMTOLJ, DIMUPT, DIMLWD, DIMLWE,
// DIMZIN.
inline constexpr std::array<int, DXF_DIM_INTS> kDxfDimIntCodes = {71,  73,  75,  76,  77,  170, 171, 172, 175,
                                                                  177, 178, 179, 271, 272, 273, 274, 275, 277,
                                                                  278, 280, 281, 282, 283, 288, 371, 372, 78};
enum DxfDimString { DIMPOST, DIMAPOST, DIMBLK, DIMBLK1, DIMBLK2 };
enum DxfDimReal {
    DIMSCALE,
    DIMASZ,
    DIMEXO,
    DIMDLI,
    DIMEXE,
    DIMRND,
    DIMDLE,
    DIMTP,
    DIMTM,
    DIMTXT,
    DIMCEN,
    DIMALTF,
    DIMTFAC,
    DIMGAP,
    DIMALTRND,
    DIMLFAC
};
enum DxfDimInt {
    DIMTOL,
    DIMTIH,
    DIMSE1,
    DIMSE2,
    DIMTAD,
    DIMALT,
    DIMALTD,
    DIMTOFL,
    DIMSOXD,
    DIMCLRE,
    DIMCLRT,
    DIMADEC,
    DIMDEC,
    DIMTDEC,
    DIMALTU,
    DIMALTTD,
    DIMAUNIT,
    DIMLUNIT,
    DIMDSEP,
    DIMJUST,
    DIMSD1,
    DIMSD2,
    DIMTOLJ,
    DIMUPT,
    DIMLWD,
    DIMLWE,
    DIMZIN
};

struct DxfDimVars {
    int16_t dimclrd = 0;
    std::array<std::string, DXF_DIM_STRINGS> strings;
    std::array<double, DXF_DIM_REALS> reals{};
    std::array<int32_t, DXF_DIM_INTS> ints{};
};

// The variables of a DIMSTYLE entry as a file without them gives them, in
// DXF's codes (colours BYBLOCK, units decimal).
DxfDimVars DxfDefaultDimVars();

struct DxfDimStyleEntry {
    uint32_t id = 0;
    std::string name;
    int32_t flags = 0;
    uint32_t textStyleId = 0;
    DxfDimVars vars;
    // DIMSAH (173): the ends take DIMBLK1 and DIMBLK2; else both take DIMBLK.
    int32_t separateArrows = 0;
    // From R2000 on the arrow blocks are named by the handles of their block
    // records: DIMBLK (342), DIMBLK1 (343), DIMBLK2 (344).
    std::array<std::string, 3> arrowHandles;
};

struct DxfBlockEntry {
    uint32_t id = 0;
    std::string name;
    std::string secondName;
    uint8_t flags = 0; // 1 anonymous
    DxfPoint3 base;
    uint32_t layerId = 0;
    // The handle of its block record (330), from R2000 on.
    std::string recordHandle;
};

struct DxfEntityHeader {
    uint16_t type = 0;
    uint32_t id = 0;
    uint32_t layerId = 0;
    uint32_t lineTypeId = 0; // 0: the layer's
    uint32_t erased = 0;
    int16_t colour = DXF_COLOUR_BYLAYER;
    double thickness = 0.0;
    double lineTypeScale = 1.0;
    DxfPoint3 extrusion{0.0, 0.0, 1.0};
    int16_t lineWeight = DXF_LINE_WEIGHT_BYLAYER; // hundredths of a millimetre
    uint32_t inBlock = 0;
    double constantWidth = 0.0;
    int32_t paperSpace = 0;
};

struct DxfLineData {
    DxfPoint3 start;
    DxfPoint3 end;
};

struct DxfPointData {
    DxfPoint3 position;
};

struct DxfCircleData {
    DxfPoint3 centre;
    double radius = 0.0;
};

struct DxfEllipseData {
    DxfPoint3 centre;
    DxfPoint3 majorAxis; // end point relative to the centre
    double ratio = 0.0;
    double startParameter = 0.0;
    double endParameter = 0.0;
};

// Arrays made by the file reader hold their items in the reverse of file
// order (reversed set); arrays added by the facade keep the caller's order.
// DxfFileIndex gives the stored index of the k-th item in file order.
inline size_t DxfFileIndex(size_t k, size_t count, bool reversed)
{
    return reversed ? count - 1 - k : k;
}

struct DxfSplineData {
    std::vector<DxfPoint3> controlPoints;
    std::vector<DxfPoint3> fitPoints;
    std::vector<double> knots;
    std::vector<double> weights;
    int16_t flags = 0; // 1 closed
    int16_t degree = 0;
    double knotTolerance = 1e-7;
    double controlTolerance = 1e-7;
    double fitTolerance = 1e-7;
    DxfPoint3 startTangent;
    DxfPoint3 endTangent;
    bool reversed = false;
};

// TEXT and MTEXT.
struct DxfTextData {
    DxfPoint3 insertion;
    double height = 0.0;
    double rotation = 0.0;       // degrees; an MTEXT's direction vector, when given, wins
    double widthFactor = 0.0;    // MTEXT: the reference rectangle width
    double oblique = 0.0;        // degrees; MTEXT: the line spacing factor, 0 when not given
    uint8_t generationFlags = 0; // 2 backwards, 4 upside down (an MTEXT seen from below)
    // What a TEXT gives itself rather than taking its style's: its oblique
    // angle (kTextOwnOblique), its generation flags (kTextOwnFlags), its
    // width factor (kTextOwnWidth).
    uint8_t own = 0;
    uint8_t cut = 0; // the value was longer than DXF_TEXT_MAX and is cut there
    // Low byte the horizontal alignment, high byte the vertical one.
    int16_t justification = 0;
    DxfPoint3 alignment; // MTEXT: the x-axis direction
    uint32_t styleId = 0;
    std::string text;
};

constexpr uint8_t kTextOwnOblique = 1;
constexpr uint8_t kTextOwnFlags = 2;
constexpr uint8_t kTextOwnWidth = 4;

// ATTDEF (an attribute a block defines, store type 30) and ATTRIB (the
// value an INSERT gives one, kept with its INSERT): a tagged text.
struct DxfAttribData {
    DxfTextData text; // the value (an ATTDEF's default) and its placement
    std::string tag;
    std::string prompt;      // ATTDEF
    int16_t flags = 0;       // 1 invisible, 2 constant, 4 verify, 8 preset
    int16_t fieldLength = 0; // group 73
    // An ATTRIB's own layer and colour; an ATTDEF has its header's. The
    // reader finds the layer and the text style by the names read.
    uint32_t layerId = 0;
    int16_t colour = DXF_COLOUR_BYLAYER;
    // A height, place or rotation that was no number, read as 0.
    uint8_t replaced = 0;
    std::string layerName;
    std::string styleName;
};

struct DxfArcData {
    DxfPoint3 centre;
    double radius = 0.0;
    double startAngle = 0.0; // degrees, counter-clockwise to the end
    double endAngle = 0.0;
};

struct DxfSolidData {
    std::array<DxfPoint3, 4> corners;
};

inline constexpr uint32_t DXF_BLOCK_NOT_FOUND = 0xFFFFFFFFu;

// What an INSERT may hold beyond its one place: an array of it (columns
// along its turned x axis, rows along its y) and its ATTRIBs.
struct DxfInsertMore {
    int16_t columns = 1;
    int16_t rows = 1;
    double columnSpacing = 0.0;
    double rowSpacing = 0.0;
    std::vector<DxfAttribData> attributes; // in file order
};

struct DxfInsertData {
    DxfPoint3 insertion;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double scaleZ = 1.0;
    double rotation = 0.0; // degrees
    uint32_t blockId = 0;  // DXF_BLOCK_NOT_FOUND when the reader did not find it
    std::string blockName;

    DxfInsertData() = default;
    DxfInsertData(const DxfInsertData& other);
    DxfInsertData& operator=(const DxfInsertData& other);
    DxfInsertData(DxfInsertData&&) noexcept = default;
    DxfInsertData& operator=(DxfInsertData&&) noexcept = default;

    // Most INSERTs are one place without attributes, and a drawing holds
    // many: they keep no room for an array or ATTRIBs.
    const DxfInsertMore* More() const { return more.get(); }
    DxfInsertMore& WithMore();
    int16_t Columns() const { return more ? more->columns : int16_t(1); }
    int16_t Rows() const { return more ? more->rows : int16_t(1); }
    const std::vector<DxfAttribData>& Attributes() const;

private:
    std::unique_ptr<DxfInsertMore> more;
};

struct DxfVertex {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double bulge = 0.0; // of the segment to the next vertex in file order
};

// POLYLINE, LWPOLYLINE and 3DFACE.
struct DxfPolylineData {
    std::vector<DxfVertex> vertices;
    int16_t flags = 0; // 1 closed, 64 polyface mesh
    double elevation = 0.0;
    bool reversed = false;
};

struct DxfLeaderData {
    std::vector<DxfVertex> vertices;
    int16_t flags = 0;
    double arrowSize = 0.0;
    int32_t pathType = 0; // 1 spline
    bool reversed = false;
};

struct DxfDimensionData {
    DxfPoint3 textMiddle;     // 11
    DxfPoint3 blockInsertion; // 12
    DxfPoint3 definition2;    // 13
    DxfPoint3 definition3;    // 14
    DxfPoint3 definition4;    // 15
    DxfPoint3 arcPoint;       // 16
    double rotation = 0.0;
    double textRotation = 0.0;
    DxfPoint3 definition1; // 10
    // 0: none yet (the store makes one); DXF_BLOCK_NOT_FOUND: the reader did
    // not find it (it is looked up by its name).
    uint32_t blockId = 0;
    std::string blockName;
    uint32_t styleId = 0;
    std::string styleName;
    std::string text;
    int32_t dimensionType = 0;
    DxfDimVars overrides;
    // One per variable in DxfDimVars order (DIMCLRD, strings, reals,
    // integers): 1 when the entity's DSTYLE data gave it.
    std::array<uint8_t, DXF_DIM_VARS> present{};
};

// Presence index of each override.
inline constexpr int DxfDimPresentString(int i)
{
    return 1 + i;
}
inline constexpr int DxfDimPresentReal(int i)
{
    return 1 + DXF_DIM_STRINGS + i;
}
inline constexpr int DxfDimPresentInt(int i)
{
    return 1 + DXF_DIM_STRINGS + DXF_DIM_REALS + i;
}

// The view a drawing is painted in. World to device: x = left + (wx -
// origin x) x scale x zoom, y = bottom - (wy - origin y) x scale x zoom.
struct DxfView {
    int32_t content = 1; // 0 once the drawing is being freed
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    double originX = 0.0;
    double originY = 0.0;
    double cornerX = 0.0;
    double cornerY = 0.0;
    double scale = 1.0;
    double zoom = 1.0;
    double windowMinX = 0.0;
    double windowMinY = 0.0;
    double windowMaxX = 0.0;
    double windowMaxY = 0.0;
    int32_t blackBackground = 0;
    double lineWeightDivisor = 1.0;
    int32_t showLineWeights = 0;
    int32_t monochrome = 0;
};
