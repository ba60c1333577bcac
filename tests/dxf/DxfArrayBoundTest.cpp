// INSERT arrays ask for copies of their block by the billion in a few
// bytes: an import makes their copies within one bound of the elements they
// make (inserts, the attributes they keep, the pieces their expansions copy)
// and the pieces those show, tells by which bound what it left out, in
// counts that do not stop at 32 bits, and makes honest arrays whole, nested
// ones too.
#include "DxfTestSupport.h"

#include "common/MessageRecorder.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/element/InsertWalk.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/NamedItemArray.h"
#include "dxf/DxfDrawing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

DxfGroups Block(const std::string& name, const DxfGroups& entities)
{
    DxfGroups b{{0, "BLOCK"}, {2, name}, {70, "0"}, {10, "0"}, {20, "0"}};
    b.insert(b.end(), entities.begin(), entities.end());
    b.push_back({0, "ENDBLK"});
    return b;
}

// Blocks one after another.
DxfGroups Blocks(std::initializer_list<DxfGroups> blocks)
{
    DxfGroups all;
    for (const DxfGroups& b : blocks)
        all.insert(all.end(), b.begin(), b.end());
    return all;
}

DxfGroups Lines(int count)
{
    DxfGroups lines;
    for (int i = 0; i < count; ++i)
        lines.insert(lines.end(),
                     {{0, "LINE"}, {10, "0"}, {20, std::to_string(i)}, {11, "1"}, {21, std::to_string(i)}});
    return lines;
}

// Ellipses, which an insert's expansion copies rather than shares.
DxfGroups Ellipses(int count)
{
    DxfGroups ellipses;
    for (int i = 0; i < count; ++i)
        ellipses.insert(ellipses.end(), {{0, "ELLIPSE"},
                                         {10, std::to_string(i)},
                                         {20, "0"},
                                         {11, "0.5"},
                                         {21, "0"},
                                         {40, "0.4"},
                                         {41, "0"},
                                         {42, "6.283185307179586"}});
    return ellipses;
}

// One LWPOLYLINE of the given vertices.
DxfGroups Polyline(int vertices)
{
    DxfGroups polyline{{0, "LWPOLYLINE"}, {90, std::to_string(vertices)}, {70, "0"}};
    for (int i = 0; i < vertices; ++i)
        polyline.insert(polyline.end(), {{10, std::to_string(i % 2)}, {20, std::to_string(i)}});
    return polyline;
}

// An INSERT of the block, arrayed columns by rows, with an ATTRIB for each
// of the tags.
DxfGroups Array(const std::string& block, int columns, int rows, double spacing, int tags = 0)
{
    DxfGroups insert{{0, "INSERT"},
                     {2, block},
                     {10, "0"},
                     {20, "0"},
                     {70, std::to_string(columns)},
                     {71, std::to_string(rows)},
                     {44, std::to_string(spacing)},
                     {45, std::to_string(spacing)}};
    if (tags == 0)
        return insert;
    insert.push_back({66, "1"});
    for (int t = 0; t < tags; ++t)
        insert.insert(insert.end(), {{0, "ATTRIB"},
                                     {10, "0"},
                                     {20, std::to_string(-2 * t)},
                                     {40, "1"},
                                     {1, "v" + std::to_string(t)},
                                     {2, "T" + std::to_string(t)},
                                     {70, "0"}});
    insert.push_back({0, "SEQEND"});
    return insert;
}

// A block of a line and the templates of the tags.
DxfGroups TaggedBlock(const std::string& name, int tags)
{
    DxfGroups entities = Lines(1);
    for (int t = 0; t < tags; ++t)
        entities.insert(entities.end(), {{0, "ATTDEF"},
                                         {10, "0"},
                                         {20, std::to_string(-2 * t)},
                                         {40, "1"},
                                         {1, "d"},
                                         {2, "T" + std::to_string(t)},
                                         {3, "?"},
                                         {70, "0"}});
    return Block(name, entities);
}

std::string Drawing(const DxfGroups& blocks, const DxfGroups& entities)
{
    return DxfText(Join({DxfSection("BLOCKS", blocks), DxfSection("ENTITIES", entities)}));
}

// Arrays inside arrayed blocks, levels deep, each columns by columns.
std::string NestedArrays(int levels, int columns, double spacing)
{
    DxfGroups blocks = Block("L0", Lines(1));
    for (int k = 1; k <= levels; ++k) {
        const DxfGroups b =
            Block("L" + std::to_string(k), Array("L" + std::to_string(k - 1), columns, columns, spacing));
        blocks.insert(blocks.end(), b.begin(), b.end());
    }
    return Drawing(blocks, Array("L" + std::to_string(levels), columns, columns, spacing));
}

const std::string kPastElements =
    " INSERT of arrays not made: with their attributes and the pieces of their blocks they copy they would "
    "pass the 262144 elements an import makes of arrays";
const std::string kPastPieces = " INSERT of arrays not made: the blocks they place would pass the 8388608 "
                                "pieces an import shows of arrays";

// The elements the drawing holds: its own, its blocks' (templates of
// attributes too), and the inserts' attributes.
size_t ElementsHeld(const CDDKCurves& list)
{
    size_t held = 0;
    const auto count = [&held](const CDDKCurves& elements) {
        for (const CElement* e : elements) {
            ++held;
            if (const CBlockInsertData* insert = e->GetBlockInsertData(); insert && insert->attributes)
                held += size_t(insert->attributes->GetCount());
        }
    };
    count(list);
    for (const auto& definition : *list.GetNamedItems()) {
        count(*definition->content);
        count(*definition->content2);
    }
    return held;
}

// Blocks T1 to Tdepth, each holding two inserts of the one below, T0 the
// block given.
DxfGroups Tree(const std::string& bottom, int depth)
{
    DxfGroups blocks;
    for (int k = 1; k <= depth; ++k) {
        const std::string below = k == 1 ? bottom : "T" + std::to_string(k - 1);
        const DxfGroups b = Block("T" + std::to_string(k), {{0, "INSERT"},
                                                            {2, below},
                                                            {10, "0"},
                                                            {20, "0"},
                                                            {0, "INSERT"},
                                                            {2, below},
                                                            {10, "1"},
                                                            {20, "0"}});
        blocks.insert(blocks.end(), b.begin(), b.end());
    }
    return blocks;
}

// Plain inserts of the block, one after another.
DxfGroups Plain(const std::string& block, int count)
{
    DxfGroups inserts;
    for (int i = 0; i < count; ++i)
        inserts.insert(inserts.end(), {{0, "INSERT"}, {2, block}, {10, std::to_string(100 * i)}, {20, "0"}});
    return inserts;
}

class PieceCount : public CInsertPieceVisitor
{
public:
    void Piece(CElement&, const CTransform2D&, bool, int16_t, int16_t, int16_t) override { ++pieces; }
    void Attribute(const CInsertAttributeEvent&) override { ++pieces; }
    size_t pieces = 0;
};

// What an open showed: the pieces each of the drawing's inserts shows, as
// a paint walks it, and what was said of its blocks (a DXF file also tells
// what its import left out).
struct Shown {
    std::vector<size_t> pieces;
    std::vector<std::string> messages;
};

Shown ShownBy(CCadDrawing& drawing, const MessageRecorder& messages)
{
    Shown shown;
    for (CElement* e : *drawing.GetCurves())
        if (const CBlockInsertData* insert = e->GetBlockInsertData()) {
            PieceCount count;
            WalkInsertPieces(*e, 0, -1, -1, -1, nullptr, insert->workLimit, insert->cutByWork, count);
            shown.pieces.push_back(count.pieces);
        }
    for (const MessageRecorder::Message& m : messages.messages)
        if (m.text.rfind("Left out of the file", 0) != 0)
            shown.messages.push_back(m.text);
    return shown;
}

// Opens the DXF file as the program does, then the drawing's own file it
// was saved as.
void OpenThenReopen(const std::string& path, Shown& fromDxf, Shown& fromFile)
{
    const DxfListReader previous = SetDxfListReader(&DxfReadIntoList);
    {
        MessageRecorder messages;
        CCadDrawing drawing;
        drawing.Attach("", nullptr);
        std::string opened = path;
        ASSERT_TRUE(drawing.ImportDxf(opened, true));
        fromDxf = ShownBy(drawing, messages);
        ASSERT_TRUE(drawing.SaveFile(opened, false));
        MessageRecorder again;
        CCadDrawing reopened;
        ASSERT_TRUE(reopened.OpenFile(opened, true, 0));
        fromFile = ShownBy(reopened, again);
    }
    SetDxfListReader(previous);
}

} // namespace

// A drawing shows from its own file what it showed from the DXF file it
// was opened from: every open judges its inserts by the bound the arrays'
// copies are made within, so that nested arrays, and plain inserts of a
// block that holds an array, are built whole both times (they were cut
// once saved, or from the DXF file, by the older budget of the drawing's
// size); a tree of inserts past the bound, or one whose insert alone would
// walk past what one copy may, is cut by that budget alike, and said alike.
TEST(DxfArrays, ADrawingShowsFromItsFileWhatItShowedFromTheDxf)
{
    TempDir dir;
    const DxfGroups arrayBlock = Blocks({Block("L0", Lines(1)), Block("L1", Array("L0", 64, 64, 1))});
    const struct {
        const char* name;
        std::string text;
        size_t inserts;
        size_t each; // pieces of every insert built whole; 0: cut
    } cases[] = {
        {"array of arrays", Drawing(arrayBlock, Array("L1", 8, 8, 70)), 64, 4096},
        {"plain inserts of an array", Drawing(arrayBlock, Plain("L1", 64)), 64, 4096},
        {"array in a block",
         Drawing(Blocks({Block("L0", Lines(8)), Block("L1", Array("L0", 240, 240, 2))}), Plain("L1", 1)), 1,
         8 * 57600},
        // Walked whole at every paint too, but every insert it opens is
        // held in the block.
        {"large array in a block",
         Drawing(Blocks({Block("L0", Lines(4)), Block("L1", Array("L0", 500, 500, 2))}), Plain("L1", 1)), 1,
         4 * 250000},
        {"tree within the bound",
         Drawing(Blocks({Block("P", Polyline(1000)), Tree("P", 12)}), Plain("T12", 2)), 2, 4096},
        {"tree past the bound", Drawing(Blocks({Block("L0", Lines(1)), Tree("L0", 30)}), Plain("T30", 1)), 1,
         0},
        // A million lines from a few KB, within the bound of all the copies
        // but not of one: every paint walked them all. An array's copies of
        // it are made, and cut alike.
        {"tree of a million pieces",
         Drawing(Blocks({Block("L0", Lines(1)), Tree("L0", 20)}), Plain("T20", 1)), 1, 0},
        {"array of that tree",
         Drawing(Blocks({Block("L0", Lines(1)), Tree("L0", 20)}), Array("T20", 2, 1, 300)), 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".dxf");
        WriteAll(path, c.text);
        Shown fromDxf, fromFile;
        OpenThenReopen(path, fromDxf, fromFile);
        ASSERT_EQ(fromDxf.pieces.size(), c.inserts);
        EXPECT_EQ(fromFile.pieces, fromDxf.pieces);
        EXPECT_EQ(fromFile.messages, fromDxf.messages);
        if (c.each) {
            EXPECT_EQ(fromDxf.pieces, std::vector<size_t>(c.inserts, c.each));
            EXPECT_TRUE(fromDxf.messages.empty());
        } else {
            // Cut by the budget of a drawing of this size: some ten
            // thousand pieces.
            for (size_t pieces : fromDxf.pieces)
                EXPECT_LT(pieces, size_t(100000));
            EXPECT_EQ(fromDxf.messages, std::vector<std::string>{LoadString(kBlocksTooDeepMessage)});
        }
    }
}

// Random drawings of arrays and plain inserts of a block, of a block that
// holds an array or plain inserts of it, and of a tree of its inserts
// within the bound or past it, in any order: what each insert shows, and
// what is said, is the same from the DXF file and from the drawing's own;
// an insert of anything but a tree past the bound is built whole.
TEST(DxfArrays, RandomDrawingsShowTheSameFromTheirFiles)
{
    TempDir dir;
    std::mt19937 random(7);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        const int lines = pick(1, 6);
        const int columns = pick(1, 40), rows = pick(1, 40);
        const bool array = pick(0, 1) == 1;
        const int depth = pick(0, 1) ? pick(4, 10) : pick(24, 30);
        const std::string tree = "T" + std::to_string(depth);
        DxfGroups blocks = Blocks({Block("L0", Lines(lines)),
                                   Block("L1", array ? Array("L0", columns, rows, 1) : Plain("L0", columns)),
                                   Tree("L0", depth)});
        // The pieces of a whole insert of each block; 0: it may be cut.
        const std::map<std::string, size_t> whole{
            {"L0", size_t(lines)},
            {"L1", size_t(lines) * size_t(array ? columns * rows : columns)},
            {tree, depth <= 10 ? size_t(lines) << depth : 0}};
        const std::string names[] = {"L0", "L1", tree};
        DxfGroups entities;
        std::vector<size_t> expected;
        for (int k = pick(1, 12); k > 0; --k) {
            const std::string& name = names[pick(0, 2)];
            const int places = name == "L1" && pick(0, 3) == 0 ? pick(2, 6) : 1;
            const DxfGroups insert = places > 1 ? Array(name, places, 1, 300) : Plain(name, 1);
            entities.insert(entities.end(), insert.begin(), insert.end());
            expected.insert(expected.end(), size_t(places), whole.at(name));
        }
        const std::string path = dir.file("random" + std::to_string(round) + ".dxf");
        WriteAll(path, Drawing(blocks, entities));
        Shown fromDxf, fromFile;
        OpenThenReopen(path, fromDxf, fromFile);
        EXPECT_EQ(fromFile.pieces, fromDxf.pieces);
        EXPECT_EQ(fromFile.messages, fromDxf.messages);
        ASSERT_EQ(fromDxf.pieces.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k) {
            if (expected[k]) {
                EXPECT_EQ(fromDxf.pieces[k], expected[k]) << k;
            }
        }
    }
}

TEST(DxfArrays, CopiesAreMadeWithinOneBoundAndToldByWhatStoppedThem)
{
    TempDir dir;
    const struct {
        const char* name;
        std::string text;
        size_t held;      // elements the drawing holds
        std::string told; // the message's lines, "" for none
    } cases[] = {
        // 200 ATTRIBs arrayed 500 x 500: the first place alone, with its 200.
        {"attributes", Drawing(TaggedBlock("T", 200), Array("T", 500, 500, 5, 200)), 1 + 1 + 200 + 200,
         "\n249999" + kPastElements},
        // An array of a block holding an array, each 1000 x 1000.
        {"nested", NestedArrays(1, 1000, 3), 2 + 1, "\n1999998" + kPastElements},
        // Seven levels of 32767 x 32767: more copies left out than 32 bits count.
        {"deep", NestedArrays(7, 32767, 1), 8 + 1, "\n8589410304" + kPastElements},
        // Few copies of a large block: the pieces they would show.
        {"large block", Drawing(Block("B", Lines(1000)), Array("B", 100, 100, 1000)), 1000 + 1,
         "\n9999" + kPastPieces},
        // Few pieces, but long: the work of walking them.
        {"long polylines", Drawing(Block("P", Polyline(4000)), Array("P", 200, 200, 10)), 1 + 1,
         "\n39999" + kPastPieces},
        // Each copy is charged what it keeps: 63 ATTRIBs overriding 63
        // templates make 64 elements a copy, not 127: 2149 copies fit, 4097
        // do not.
        {"tagged", Drawing(TaggedBlock("T", 63), Array("T", 50, 43, 20, 63)), 64 + 2150 * 64, ""},
        {"tagged past the bound", Drawing(TaggedBlock("T", 63), Array("T", 2049, 2, 20, 63)), 64 + 64,
         "\n4097" + kPastElements},
        // The ellipses each copy's expansion holds are made too.
        {"copied pieces", Drawing(Block("E", Ellipses(32)), Array("E", 100, 100, 40)), 32 + 1,
         "\n9999" + kPastElements},
        // Honest arrays are made whole: 100 x 100 of 50 lines, 60 x 60 with
        // five attributes each, 400 x 400 of four lines.
        {"grid", Drawing(Block("B", Lines(50)), Array("B", 100, 100, 60)), 50 + 10000, ""},
        {"tagged grid", Drawing(TaggedBlock("T", 5), Array("T", 60, 60, 20, 5)), 6 + 3600 * 6, ""},
        {"wide grid", Drawing(Block("B", Lines(4)), Array("B", 400, 400, 5)), 4 + 160000, ""},
        // Arrays in arrayed blocks are judged by the bound alone, and built
        // whole: 8 x 8 of 64 x 64, and one insert of 240 x 240 of 8 lines
        // (a million units of a walk's work in one insert).
        {"array of arrays",
         Drawing(Blocks({Block("L0", Lines(1)), Block("L1", Array("L0", 64, 64, 1))}), Array("L1", 8, 8, 70)),
         1 + 4096 + 64, ""},
        {"array in a block",
         Drawing(Blocks({Block("L0", Lines(8)), Block("L1", Array("L0", 240, 240, 2))}),
                 DxfGroups{{0, "INSERT"}, {2, "L1"}, {10, "0"}, {20, "0"}}),
         8 + 57600 + 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".dxf");
        WriteAll(path, c.text);
        MessageRecorder messages;
        const auto start = std::chrono::steady_clock::now();
        CDDKCurves list;
        ASSERT_TRUE(DxfReadIntoList(path, list, {}));
        EXPECT_EQ(ElementsHeld(list), c.held);
        if (c.told.empty()) {
            EXPECT_TRUE(messages.messages.empty());
            continue;
        }
        // A bomb is stopped before it costs: honest arrays' time is the benchmark's.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text,
                  "Left out of the file '" + path + "', as this drawing cannot hold them:" + c.told);
    }
}
