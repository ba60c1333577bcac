// INSERT arrays ask for copies of their block by the billion in a few
// bytes: an import makes their copies within one bound of the elements they
// make (inserts, the attributes they keep, the pieces their expansions copy)
// and the pieces those show, tells by which bound what it left out, in
// counts that do not stop at 32 bits, and makes honest arrays whole, nested
// ones too.
#include "DxfTestSupport.h"

#include "common/MessageRecorder.h"
#include "drawing/element/Element.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/NamedItemArray.h"
#include "dxf/DxfDrawing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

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

} // namespace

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
