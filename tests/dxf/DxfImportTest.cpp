#include "DxfTestSupport.h"

#include "common/ImageCanvas.h"
#include "common/LargeFiles.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/StringTable.h"
#include "core/ViewTransform.h"
#include "drawing/annotation/DimensionData.h"
#include "drawing/element/Element.h"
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
#include "drawing/styles/TextStyleTable.h"
#include "dxf/DxfDrawing.h"
#include "kernel/GeomKernel.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kEveryKind = std::string(TF_DXF_TEST_DIR) + "/data/every_kind.dxf";

std::map<int, int> KindCounts(const CDDKCurves& list)
{
    std::map<int, int> counts;
    for (int i = 0; i < list.GetCount(); ++i)
        ++counts[list.GetAt(i)->GetKind()];
    return counts;
}

CElement* FirstOfKind(const CDDKCurves& list, int kind)
{
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetAt(i)->GetKind() == kind)
            return list.GetAt(i);
    return nullptr;
}

// Installs the DXF reader for one test.
struct ReaderInstalled {
    ReaderInstalled() : previous(SetDxfListReader(&DxfReadIntoList)) {}
    ~ReaderInstalled() { SetDxfListReader(previous); }
    DxfListReader previous;
};

} // namespace

TEST(DxfImport, EveryReadKindBecomesItsElement)
{
    CDDKCurves list;
    ASSERT_TRUE(DxfReadIntoList(kEveryKind, list, {}));

    // Styles and layers by name, with the documented conversions.
    const CLayer* walls = list.GetLayerTable()->FindLayer("Walls");
    ASSERT_TRUE(walls);
    EXPECT_EQ(walls->color, 1);
    EXPECT_EQ(list.GetLineTypeTable()->GetName(walls->lineType), "DASHED");
    EXPECT_EQ(list.GetLayerTable()->FindLayer("Off")->On, 0);
    const CLineType* dashed = list.GetLineTypeTable()->FindByName("DASHED");
    ASSERT_TRUE(dashed);
    EXPECT_EQ(dashed->solid, 0u);
    ASSERT_EQ(dashed->steps.size(), 3u);
    EXPECT_EQ(dashed->steps[2]->flag, 0); // the gap
    EXPECT_NEAR(dashed->patternLength, 1.524, 1e-9);
    const CTextStyle* notes = list.GetTextStyleTable()->Find("Notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->face, "arial");
    EXPECT_FLOAT_EQ(notes->widthFactor, 0.8f);
    const CDimStyle* mine = list.GetDimStyleTable()->Find("Mine");
    ASSERT_TRUE(mine);
    EXPECT_FLOAT_EQ(mine->textHeight, 3.5f);
    EXPECT_FLOAT_EQ(mine->arrowSize, 2.5f);

    // The symbols: PART once, whatever the number of its INSERTs.
    ASSERT_TRUE(list.GetNamedItems()->Find("PART"));
    EXPECT_DOUBLE_EQ(list.GetNamedItems()->Find("PART")->baseX, 1.0);
    EXPECT_EQ(list.GetNamedItems()->Find("PART")->content->GetCount(), 2);

    // Entities on the off and the frozen layer, and the 3DFACE and the two
    // kinds of spline, all accounted for.
    const std::map<int, int> expected = {
        {ELEM_LINE, 1},      {ELEM_POLYLINE, 4},     {ELEM_SPLINE, 1}, {ELEM_ELLIPTICAL_ARC, 1},
        {ELEM_POINT, 1},     {ELEM_CIRCLE, 1},       {ELEM_ARC, 1},    {ELEM_REGION, 1},
        {ELEM_TEXT, 3},      {ELEM_BLOCK_INSERT, 2}, {17, 1},          {23, 1},
        {ELEM_PRINT_AREA, 0}};
    std::map<int, int> counts = KindCounts(list);
    counts[ELEM_PRINT_AREA] = 0;
    EXPECT_EQ(counts, expected);

    // Attributes: layer, colour codes and line weights.
    const CElement* line = FirstOfKind(list, ELEM_LINE);
    EXPECT_EQ(list.GetLayerName(line->GetLayer()), "Walls");
    EXPECT_EQ(line->GetColor(), -1);
    EXPECT_EQ(FirstOfKind(list, ELEM_POINT)->GetColor(), 2);
    // 0.50 mm in the file is 0.50 mm in the drawing.
    EXPECT_EQ(FirstOfKind(list, ELEM_CIRCLE)->GetLineWeight(), 50);
    EXPECT_EQ(FirstOfKind(list, ELEM_REGION)->GetColor(), 6);

    // Texts keep their own layer; an MTEXT is a text a paragraph.
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetAt(i)->GetKind() == ELEM_TEXT) {
            texts.push_back(list.GetAt(i)->GetText());
            if (texts.back().find("Hello") == 0) {
                EXPECT_EQ(list.GetLayerName(list.GetAt(i)->GetLayer()), "Notes");
                EXPECT_EQ(list.GetAt(i)->GetTextData()->style->name, "Notes");
                EXPECT_EQ(list.GetAt(i)->GetTextData()->alignment, 11);
            }
        }
    EXPECT_EQ(texts, (std::vector<std::string>{"Hello \xC3\x98 10", "first", "second"}));
}

// Writers since R13 flag every dimension's block as its own (bit 32); the
// flag must not make the dimension vanish.
TEST(DxfImport, DimensionsKeepTheirKindWhateverTheirBlockFlag)
{
    std::string text = ReadAll(kEveryKind);
    const size_t dimension = text.find("AcDbDimension");
    ASSERT_NE(dimension, std::string::npos);
    const std::string plainType = " 70\n0\n";
    const size_t typeGroup = text.find(plainType, dimension);
    ASSERT_NE(typeGroup, std::string::npos);
    const struct {
        const char* type;
        int kind;
    } cases[] = {{"0", 17}, {"32", 17}, {"33", 17}, {"160", 17}, {"2", 0}, {"7", 0}};
    TempDir dir;
    for (const auto& c : cases) {
        std::string changed = text;
        changed.replace(typeGroup, plainType.size(), std::string(" 70\n") + c.type + "\n");
        const std::string path = dir.file("dimension_type.dxf");
        WriteAll(path, changed);
        CDDKCurves list;
        ASSERT_TRUE(DxfReadIntoList(path, list, {})) << c.type;
        EXPECT_EQ(KindCounts(list)[17], c.kind ? 1 : 0) << c.type;
    }
}

TEST(DxfImport, ProgressRisesAndTheProbeStopsALongImport)
{
    TempDir dir;
    DxfGroups entities;
    for (int i = 0; i < 300; ++i)
        entities.insert(
            entities.end(),
            {{0, "LINE"}, {10, std::to_string(i)}, {20, "0"}, {11, std::to_string(i)}, {21, "1"}});
    WriteAll(dir.file("lines.dxf"), DxfText(Join({DxfSection("ENTITIES", entities)})));
    std::vector<int> seen;
    CDDKCurves list;
    ASSERT_TRUE(DxfReadIntoList(dir.file("lines.dxf"), list, {[&](int p) { seen.push_back(p); }, {}}));
    EXPECT_EQ(list.CountOfKind(ELEM_LINE), 300);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());

    // One entity: its progress still reaches 100.
    CDxfDrawing one;
    ASSERT_TRUE(one.Create());
    one.AddLine(0, 0, 1, 1);
    seen.clear();
    CDDKCurves single;
    one.ImportEntities(single, {[&](int p) { seen.push_back(p); }, {}});
    EXPECT_EQ(seen, (std::vector<int>{0, 100}));

    // A probe that says stop after 50 entities were asked about.
    CDxfDrawing dxf;
    ASSERT_TRUE(dxf.Create());
    ASSERT_TRUE(dxf.Load(dir.file("lines.dxf")));
    int asked = 0;
    CDDKCurves partial;
    dxf.ImportEntities(partial, {{}, [&] { return ++asked > 50; }});
    EXPECT_EQ(partial.CountOfKind(ELEM_LINE), 50);
}

TEST(DxfImport, BlocksThatInsertThemselvesMakeNoSelfHoldingSymbol)
{
    TempDir dir;
    auto block = [](const std::string& name, const std::string& inserts) {
        return DxfGroups{{0, "BLOCK"}, {2, name}, {10, "0"}, {20, "0"},    {0, "LINE"},
                         {10, "0"},    {20, "0"}, {11, "1"}, {21, "1"},    {0, "INSERT"},
                         {2, inserts}, {10, "5"}, {20, "5"}, {0, "ENDBLK"}};
    };
    DxfGroups blocks = block("SELF", "SELF");
    for (const DxfGroups& b : {block("A", "B"), block("B", "A")})
        blocks.insert(blocks.end(), b.begin(), b.end());
    WriteAll(dir.file("loop.dxf"),
             DxfText(Join({DxfSection("BLOCKS", blocks), DxfSection("ENTITIES", {{0, "INSERT"},
                                                                                 {2, "SELF"},
                                                                                 {10, "0"},
                                                                                 {20, "0"},
                                                                                 {0, "INSERT"},
                                                                                 {2, "A"},
                                                                                 {10, "0"},
                                                                                 {20, "0"}})})));
    CDDKCurves list;
    ASSERT_TRUE(DxfReadIntoList(dir.file("loop.dxf"), list, {}));
    for (const auto& definition : *list.GetNamedItems())
        for (const CElement* e : *definition->content) {
            std::string name;
            if (e->GetKind() == ELEM_BLOCK_INSERT) {
                const_cast<CElement*>(e)->GetBlockName(name);
                EXPECT_NE(name, definition->name) << "a symbol holding itself";
            }
        }
    EXPECT_EQ(list.CountOfKind(ELEM_BLOCK_INSERT), 2);
    EXPECT_EQ(list.GetNamedItems()->Find("SELF")->content->GetCount(), 1);
}

namespace {

// Blocks each holding two inserts of the block below, the bottom one a
// 1000-vertex polyline.
std::string PolylineTree(const TempDir& dir, int depth)
{
    DxfGroups blocks{{0, "BLOCK"}, {2, "B0"}, {10, "0"}, {20, "0"}, {0, "LWPOLYLINE"}};
    for (int i = 0; i < 1000; ++i)
        blocks.insert(blocks.end(), {{10, std::to_string(i)}, {20, std::to_string(i % 3)}});
    blocks.push_back({0, "ENDBLK"});
    for (int k = 1; k <= depth; ++k) {
        const std::string below = "B" + std::to_string(k - 1);
        blocks.insert(blocks.end(), {{0, "BLOCK"},
                                     {2, "B" + std::to_string(k)},
                                     {10, "0"},
                                     {20, "0"},
                                     {0, "INSERT"},
                                     {2, below},
                                     {10, "0"},
                                     {20, "0"},
                                     {0, "INSERT"},
                                     {2, below},
                                     {10, "1"},
                                     {20, "0"},
                                     {0, "ENDBLK"}});
    }
    const std::string path = dir.file("polyline_tree.dxf");
    WriteAll(path,
             DxfText(Join({DxfSection("BLOCKS", blocks),
                           DxfSection("ENTITIES", {{0, "INSERT"}, {2, "B" + std::to_string(depth)}})})));
    return path;
}

} // namespace

// Blocks each holding two inserts of the block below: 2^30 and 2^60 lines,
// 2^18 copies of a long polyline, each past the bound of copies. The
// drawing's insert is built from the file's one budget of work, in which a
// piece costs what it holds; the
// inserts inside the symbols are left until they are needed, and the cut is
// said once. 30 deep, what fits is shown; 60 deep, the lines lie below the
// deepest level an insert opens.
TEST(DxfImport, NestedBlocksShareOneBudgetAndSaySoOnce)
{
    TempDir dir;
    const std::string data = std::string(TF_DXF_TEST_DIR) + "/data/";
    const struct {
        std::string path;
        size_t symbols;
        bool shown;
    } cases[] = {
        {data + "nested_binary_30.dxf", 31, true},
        {data + "nested_binary_60.dxf", 61, false},
        {PolylineTree(dir, 18), 19, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        MessageRecorder messages;
        CDDKCurves list;
        ASSERT_TRUE(DxfReadIntoList(c.path, list, {}));
        EXPECT_EQ(list.GetNamedItems()->size(), c.symbols);
        size_t pieces = 0, vertices = 0;
        const auto count = [&](const CDDKCurves& elements) {
            for (const CElement* e : elements)
                if (const CDDKCurves* instance = e->GetBlockInstanceList())
                    for (CElement* piece : *instance) {
                        ++pieces;
                        vertices += size_t(gk_polyline_vertex_count(piece->GetCurve(1)));
                    }
        };
        count(list);
        for (const auto& symbol : *list.GetNamedItems())
            count(*symbol->content);
        // A piece costs a unit to look at and one to add, four vertices one more.
        EXPECT_LE(2 * pieces + vertices / 4, BlockWorkAllowed(OwnBlockWork(list)));
        EXPECT_EQ(pieces > 0, c.shown) << "what fits is shown";
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, LoadString(kBlocksTooDeepMessage));
    }
}

// Thousands of plain inserts of a small block, inserts of blocks nested
// three levels with a fan-out of twelve and five, as ezdxf writes them, and
// a thousand inserts of a block of 500 lines: every insert is built whole,
// to the pieces ezdxf expands it to, and nothing is said. The file's budget
// was spent on the first few thousand plain inserts, and on the first few
// hundred of the large block, and the rest stayed empty.
TEST(DxfImport, PlainAndShallowInsertsAreBuiltWholeAsEzdxfExpandsThem)
{
    TempDir dir;
    const std::string script = std::string(kPython) + " " + TF_DXF_TEST_DIR + "/ezdxf_inserts.py ";
    const struct {
        std::string make;
        const char* file;
        size_t pieces; // 0: as ezdxf counts them
    } cases[] = {
        {"plain 6000", "plain.dxf", 0}, {"nested", "nested.dxf", 0}, {"wide 1000 500", "wide.dxf", 500000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.file(c.file);
        int status = 0;
        RunCommand(script + c.make + " " + path, &status);
        ASSERT_EQ(status, 0);
        const size_t expected = c.pieces ? c.pieces : std::stoul(RunCommand(script + "count " + path));
        MessageRecorder messages;
        CDDKCurves list;
        ASSERT_TRUE(DxfReadIntoList(path, list, {}));
        size_t pieces = 0, empty = 0;
        for (const CElement* e : list)
            if (const CDDKCurves* instance = e->GetBlockInstanceList()) {
                pieces += size_t(instance->GetCount());
                empty += instance->GetCount() == 0;
            }
        EXPECT_EQ(pieces, expected);
        EXPECT_EQ(empty, 0u);
        EXPECT_TRUE(messages.messages.empty());
    }
}

// A polyline with a bulge beyond a double's range inside a block, and a fan
// of inserts scaled to nothing, ten wide and eight deep: each opens and
// draws at once, and what it left out is told.
TEST(DxfImport, HostileBlocksOpenAndDrawAtOnce)
{
    const struct {
        const char* file;
        int elements;
        const char* told; // "": nothing
    } cases[] = {{"bulge_beyond_double.dxf", 1, ""},
                 {"zero_scale_fan.dxf", 0, "\n81 INSERT scaled to nothing"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        MessageRecorder messages;
        const auto start = std::chrono::steady_clock::now();
        CDDKCurves list;
        ASSERT_TRUE(DxfReadIntoList(std::string(TF_DXF_TEST_DIR) + "/data/" + c.file, list, {}));
        ImageCanvas picture(64, CDoubleRect(-100, 100, 100, -100));
        picture.Paint([&list](CDrawCanvas& canvas) { list.Draw(canvas); });
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(list.GetCount(), c.elements);
        ASSERT_EQ(messages.messages.size(), *c.told ? 1u : 0u);
        if (*c.told) {
            EXPECT_NE(messages.messages[0].text.find(c.told), std::string::npos) << messages.messages[0].text;
        }
    }
}

TEST(DxfImport, ADrawingOpensADxfFileAndKeepsItsContentWhenItCannot)
{
    ReaderInstalled installed;
    TempDir dir;
    const std::string copy = dir.file("plan.DXF");
    WriteAll(copy, ReadAll(kEveryKind));
    CCadDrawing drawing;
    drawing.Attach("", nullptr);
    drawing.m_nChangesSinceSave = 3;
    std::string path = copy;
    std::vector<int> seen;
    ASSERT_TRUE(drawing.ImportDxf(path, true, {[&](int p) { seen.push_back(p); }, {}}));
    EXPECT_EQ(path, dir.file("plan.mk1"));
    EXPECT_EQ(drawing.m_strPathName, path);
    EXPECT_FALSE(drawing.IsModified());
    EXPECT_EQ(seen.back(), 100);
    EXPECT_GT(drawing.GetCurves()->CountValid(), 10);
    EXPECT_GT(drawing.m_rcView.Width(), 100.0);

    CDDKCurves* before = drawing.GetCurves();
    // Each file that gives no drawing says why, once, and keeps the drawing.
    const std::string binary = std::string("AutoCAD Binary DXF\r\n\x1a", 22) + std::string("\0SECTION", 9);
    const struct {
        const char* name;
        std::string bytes; // empty, and no size: no such file
        uint64_t size;
        std::string told; // %s: the path
    } cases[] = {
        {"missing.dxf", "", 0, "Impossible to open file %s"},
        {"empty.dxf", "", 1, "The file '%s' is empty: it holds no drawing."},
        {"binary.dxf", binary, 0,
         "The file '%s' is a binary DXF file, which this program does not read. Save it from its program as "
         "an "
         "ASCII (text) DXF file."},
        {"picture.dxf", "\x89PNG\r\n\x1a\n", 0,
         "The file '%s' is not a DXF file: it holds no section of one."},
        {"line of 3 GiB.dxf", "", uint64_t(3) << 30,
         "The file '%s' is not a DXF file: a line of it runs on past 1048576 bytes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string named = dir.file(c.name);
        if (c.size > 1)
            WriteSparseFile(named, c.size);
        else if (c.size == 1 || !c.bytes.empty())
            WriteAll(named, c.bytes);
        MessageRecorder messages;
        const uint64_t read = BytesReadSoFar();
        EXPECT_FALSE(drawing.ImportDxf(named, true));
        EXPECT_LT(BytesReadSoFar() - read, uint64_t(2) << 20);
        EXPECT_EQ(named, dir.file(c.name));
        EXPECT_EQ(drawing.GetCurves(), before);
        std::string told = c.told;
        told.replace(told.find("%s"), 2, named);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text.substr(0, told.size()), told);
    }
}

namespace {

struct Opened {
    std::map<int, int> imported; // kinds
    std::map<int, int> reopened;
    std::vector<std::string> messages;
    uint8_t textPlacedByUser = 0; // of the dimension, if any
    DimPoint textPosition;
    CDoubleRect printArea;
};

// Opens the file as the program does, saves the drawing and opens it again.
void ImportSaveReopen(const TempDir& dir, const std::string& text, Opened& out)
{
    ReaderInstalled installed;
    MessageRecorder messages;
    std::string path = dir.file("far.dxf");
    WriteAll(path, text);
    CCadDrawing drawing;
    drawing.Attach("", nullptr);
    ASSERT_TRUE(drawing.ImportDxf(path, true));
    CDDKCurves& list = *drawing.GetCurves();
    out.imported = KindCounts(list);
    for (CElement* e : list) {
        if (auto* d = dynamic_cast<CDimensionData*>(e->GetPayload())) {
            out.textPlacedByUser = d->textPlacedByUser;
            out.textPosition = d->textPosition;
        }
        if (e->GetKind() == ELEM_PRINT_AREA)
            e->GetBoundingRect(out.printArea);
    }
    ASSERT_TRUE(drawing.SaveFile(path, false));
    CCadDrawing again;
    ASSERT_TRUE(again.OpenFile(path, true, 0));
    out.reopened = KindCounts(*again.GetCurves());
    for (const MessageRecorder::Message& m : messages.messages)
        out.messages.push_back(m.text);
}

} // namespace

// Entities with a coordinate beyond the drawing's limit, in ENTITIES and in
// a block, are left out and told of once; the drawing made of the rest comes
// back whole from its file.
TEST(DxfImport, EntitiesBeyondTheCoordinateLimitAreLeftOutAndTold)
{
    TempDir dir;
    const DxfGroups blocks{{0, "BLOCK"}, {2, "B"},  {10, "0"},     {20, "0"},    {0, "LINE"},
                           {10, "0"},    {20, "0"}, {11, "1"},     {21, "1"},    {0, "CIRCLE"},
                           {10, "0"},    {20, "0"}, {40, "1e300"}, {0, "ENDBLK"}};
    const DxfGroups entities{{0, "LINE"},   {10, "0"},     {20, "0"},     {11, "4"},    {21, "3"},
                             {0, "LINE"},   {10, "0"},     {20, "0"},     {11, "2e12"}, {21, "0"},
                             {0, "TEXT"},   {10, "1e308"}, {20, "1e308"}, {40, "2"},    {1, "far"},
                             {0, "INSERT"}, {2, "B"},      {10, "1"},     {20, "1"}};
    Opened opened;
    ImportSaveReopen(dir, DxfText(Join({DxfSection("BLOCKS", blocks), DxfSection("ENTITIES", entities)})),
                     opened);
    const std::map<int, int> kept{{ELEM_LINE, 1}, {ELEM_BLOCK_INSERT, 1}, {ELEM_PRINT_AREA, 1}};
    EXPECT_EQ(opened.imported, kept);
    EXPECT_EQ(opened.reopened, kept);
    EXPECT_LE(opened.printArea.right, 4.0 + 1e-9);
    ASSERT_EQ(opened.messages.size(), 1u);
    // Each kind left out is named.
    std::string told = "far.dxf', as this drawing cannot hold them:";
    for (const char* kind : {"CIRCLE", "LINE", "TEXT"})
        told += std::string("\n1 ") + kind +
                " beyond the coordinate limit of a drawing, or whose geometry cannot be built";
    EXPECT_NE(opened.messages[0].find(told), std::string::npos) << opened.messages[0];
}

namespace {

// Each element of the list is framed as the peer printed its box (left,
// bottom, right, top per line), and there are as many as it printed.
void ExpectFramesAsThePeers(CDDKCurves& list, const std::string& boxes, int count)
{
    std::istringstream peer(boxes);
    int seen = 0;
    for (CElement* e : list) {
        SCOPED_TRACE(seen++);
        double left, bottom, right, top;
        ASSERT_TRUE(peer >> left >> bottom >> right >> top) << boxes;
        CDoubleRect frame;
        e->GetBoundingRect(frame);
        EXPECT_NEAR(frame.left, left, 0.05);
        EXPECT_NEAR(frame.bottom, bottom, 0.05);
        EXPECT_NEAR(frame.right, right, 0.05);
        EXPECT_NEAR(frame.top, top, 0.05);
    }
    EXPECT_EQ(seen, count);
}

} // namespace

// Ellipses and elliptical arcs in a block (one seen from below, its
// parameters running clockwise) are placed by each insert where ezdxf places them: the inserts' frames are
// the boxes ezdxf finds around the inserts' pieces, moved, turned, scaled, stretched or mirrored.
TEST(DxfImport, EllipsesInBlocksLieWhereEzdxfPlacesThem)
{
    TempDir dir;
    const std::string path = dir.file("ellipses.dxf");
    const std::string boxes = RunCommand(
        std::string(kPython) +
        " -c \"import ezdxf,sys\n"
        "from ezdxf import bbox\n"
        "d=ezdxf.new('R2000'); m=d.modelspace(); b=d.blocks.new('E', base_point=(1, 2))\n"
        "b.add_ellipse((3, 4), (8, 2), 0.4); b.add_ellipse((-5, 1), (0, 3), 0.5, start_param=0.3, "
        "end_param=2.5)\n"
        "b.add_ellipse((9, -6), (4, 1), 0.3, start_param=0.5, end_param=2, dxfattribs={'extrusion': (0, 0, "
        "-1)})\n"
        "for x, y, sx, sy, r in [(50, 20, 1, 1, 0), (0, 0, 1, 1, 35), (-30, 10, 2.5, 2.5, 0),\n"
        "                        (10, -40, 3, 0.5, 0), (5, 5, 2, 0.5, 60), (-60, -60, -1, 1, 20)]:\n"
        "    i=m.add_blockref('E', (x, y), dxfattribs={'xscale': sx, 'yscale': sy, 'rotation': r})\n"
        "    e=bbox.extents(i.virtual_entities()); print(e.extmin.x, e.extmin.y, e.extmax.x, e.extmax.y)\n"
        "d.saveas(sys.argv[1])\" " +
        path + " 2>&1");
    CDDKCurves list;
    ASSERT_TRUE(DxfReadIntoList(path, list, {}));
    for (CElement* e : list)
        ASSERT_EQ(e->GetKind(), ELEM_BLOCK_INSERT);
    ExpectFramesAsThePeers(list, boxes, 6);
}

// Curves seen from below (extrusion 0, 0, -1) lie where ezdxf draws them:
// their x mirrored, their arcs and bulges and an ellipse's parameters
// turning the other way. Each element's box is that of ezdxf's flattening.
TEST(DxfImport, CurvesSeenFromBelowLieWhereEzdxfDrawsThem)
{
    TempDir dir;
    const std::string path = dir.file("below.dxf");
    const std::string boxes = RunCommand(
        std::string(kPython) +
        " -c \"import ezdxf,sys\n"
        "from ezdxf import path\n"
        "d=ezdxf.new('R2000'); m=d.modelspace(); ex={'extrusion': (0, 0, -1)}\n"
        "m.add_arc((5, 1), 4, 20, 100, dxfattribs=ex)\n"
        "m.add_lwpolyline([(0, 0, 0.5), (10, 0, -1), (10, 10, 0)], format='xyb', dxfattribs=ex)\n"
        "m.add_polyline2d([(20, 0, 0, 0, 0.5), (30, 0, 0, 0, -1), (30, 10, 0, 0, 0)], format='xyseb', "
        "dxfattribs=ex)\n"
        "m.add_ellipse((3, 4), (8, 2), 0.4, start_param=0.3, end_param=2.5, dxfattribs=ex)\n"
        "m.add_ellipse((3, 4), (8, 2), 0.4, start_param=4, end_param=1, dxfattribs=ex)\n"
        "for e in m:\n"
        "    p=list(path.make_path(e).flattening(0.0001)); x=[v.x for v in p]; y=[v.y for v in p]\n"
        "    print(min(x), min(y), max(x), max(y))\n"
        "d.saveas(sys.argv[1])\" " +
        path + " 2>&1");
    CDDKCurves list;
    ASSERT_TRUE(DxfReadIntoList(path, list, {}));
    ExpectFramesAsThePeers(list, boxes, 5);
}

// An INSERT array (columns and rows along its turned axes, also seen from
// below) is an insert at each place ezdxf puts one, with its attributes.
TEST(DxfImport, InsertArraysAreAnInsertAtEachPlace)
{
    TempDir dir;
    const std::string path = dir.file("arrays.dxf");
    const std::string boxes = RunCommand(
        std::string(kPython) +
        " -c \"import ezdxf,sys\n"
        "from ezdxf import bbox\n"
        "d=ezdxf.new('R2000'); m=d.modelspace(); b=d.blocks.new('A', base_point=(1, 2))\n"
        "b.add_line((0, 0), (10, 3)); b.add_circle((4, 4), 2); b.add_attdef('T', (0, 5), "
        "dxfattribs={'height': 1})\n"
        "for at, turn, sx, ex in [((5, 7), 30, 2, 1), ((-40, 20), -15, 1, -1)]:\n"
        "    i=m.add_blockref('A', at, dxfattribs={'rotation': turn, 'xscale': sx, 'extrusion': (0, 0, "
        "ex)})\n"
        "    i.add_attrib('T', 'v', (at[0] + 1, at[1] + 1))\n"
        "    i.dxf.column_count=3; i.dxf.row_count=2; i.dxf.column_spacing=40; i.dxf.row_spacing=-25\n"
        "    for c in i.multi_insert():\n"
        "        e=bbox.extents(c.virtual_entities()); print(e.extmin.x, e.extmin.y, e.extmax.x, "
        "e.extmax.y)\n"
        "d.saveas(sys.argv[1])\" " +
        path + " 2>&1");
    MessageRecorder messages;
    CDDKCurves list;
    ASSERT_TRUE(DxfReadIntoList(path, list, {}));
    EXPECT_TRUE(messages.messages.empty());
    std::vector<std::vector<double>> want, got;
    std::istringstream peer(boxes);
    for (double l, b, r, t; peer >> l >> b >> r >> t;)
        want.push_back({l, b, r, t});
    ASSERT_EQ(want.size(), 12u) << boxes;
    for (CElement* e : list) {
        ASSERT_EQ(e->GetKind(), ELEM_BLOCK_INSERT);
        const CBlockInsertData* insert = e->GetBlockInsertData();
        ASSERT_TRUE(insert->attributes);
        EXPECT_EQ(insert->attributes->GetCount(), 1);
        // The frame of the block's own pieces, as ezdxf's.
        CDoubleRect frame;
        bool first = true;
        for (CElement* piece : *e->GetBlockInstanceList()) {
            if (piece->GetAttributeData())
                continue;
            CDoubleRect r;
            piece->GetBoundingRect(r);
            if (first)
                frame = r;
            else
                frame.Include(r);
            first = false;
        }
        got.push_back({frame.left, frame.bottom, frame.right, frame.top});
    }
    ASSERT_EQ(got.size(), want.size());
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    for (size_t i = 0; i < got.size(); ++i)
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(got[i][k], want[i][k], 0.01) << i << " " << k;
}

// What a file holds and the drawing cannot is told in one message, one line
// a kind: the kinds the reader does not read, an insert whose block holds
// only such a kind, inserts scaled to nothing, what cannot be made, what
// lies on a frozen layer or beyond the coordinate limit. The rest is kept.
TEST(DxfImport, WhatAnImportLeavesOutIsToldByKind)
{
    TempDir dir;
    const std::string path = dir.file("mixed.dxf");
    const std::string made = RunCommand(
        std::string(kPython) +
        " -c \"import ezdxf,sys\n"
        "d=ezdxf.new('R2000'); m=d.modelspace(); d.layers.add('Cold').freeze()\n"
        "h=d.blocks.new('H'); e=h.add_hatch(); e.paths.add_polyline_path([(0, 0), (5, 0), (5, 5)])\n"
        "b=d.blocks.new('B'); b.add_line((0, 0), (1, 1))\n"
        "m.add_blockref('H', (10, 10)); m.add_blockref('B', (0, 0))\n"
        "m.add_blockref('B', (5, 0), dxfattribs={'xscale': 7777}); m.add_blockref('B', (9, 0), "
        "dxfattribs={'yscale': 7777})\n"
        "m.add_ray((0, 0), (1, 0)); m.add_ray((0, 0), (0, 1)); m.add_xline((0, 0), (1, 1))\n"
        "m.add_line((3, 3), (3, 3)); m.add_line((0, 0), (2e12, 0)); m.add_circle((0, 0), 1, "
        "dxfattribs={'layer': 'Cold'})\n"
        "m.add_line((0, 0), (4, 2))\n"
        "d.saveas(sys.argv[1])\" " +
        path + " 2>&1");
    ASSERT_EQ(made, "");
    // ezdxf does not write a scale of 0.
    std::string text = ReadAll(path);
    for (size_t at; (at = text.find("\n7777.0\n")) != std::string::npos;)
        text.replace(at, 8, "\n0.0\n");
    WriteAll(path, text);
    MessageRecorder messages;
    CDDKCurves list;
    ASSERT_TRUE(DxfReadIntoList(path, list, {}));
    EXPECT_EQ(KindCounts(list), (std::map<int, int>{{ELEM_LINE, 1}, {ELEM_BLOCK_INSERT, 1}}));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              "Left out of the file '" + path +
                  "', as this drawing cannot hold them:\n"
                  "1 HATCH: a kind this program does not read\n"
                  "2 RAY: a kind this program does not read\n"
                  "1 XLINE: a kind this program does not read\n"
                  "1 LINE that could not be made\n"
                  "2 INSERT scaled to nothing\n"
                  "1 INSERT of a block that holds nothing this drawing can keep\n"
                  "1 on a layer that is off or frozen\n"
                  "1 LINE beyond the coordinate limit of a drawing, or whose geometry "
                  "cannot be built");
}

// A dimension placed by its user at a text point beyond the limit (ezdxf's
// own style, DIMUPT): the point is none and the text is centred; the print
// area follows the drawing, and all three elements come back from the file.
TEST(DxfImport, ADimensionTextPointBeyondTheLimitIsNone)
{
    std::string text = ReadAll(std::string(TF_DXF_TEST_DIR) + "/data/ezdxf_style_dimension_r2010.dxf");
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{" 11\n2.0\n 21\n1.225\n", " 11\n1e308\n 21\n1e308\n"},
          {" 70\n32\n 71\n5\n", " 70\n160\n 71\n5\n"}}) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    TempDir dir;
    Opened opened;
    ImportSaveReopen(dir, text, opened);
    const std::map<int, int> kinds{{ELEM_LINE, 1}, {17, 1}, {ELEM_PRINT_AREA, 1}};
    EXPECT_EQ(opened.imported, kinds);
    EXPECT_EQ(opened.reopened, kinds);
    EXPECT_EQ(opened.textPlacedByUser, 0);
    EXPECT_NEAR(opened.textPosition.x, 2.0, 0.01);
    EXPECT_GT(opened.textPosition.y, 1.0);
    EXPECT_LT(opened.textPosition.y, 1.5);
    EXPECT_LT(opened.printArea.right, 10.0);
    EXPECT_LT(opened.printArea.top, 10.0);
    ASSERT_EQ(opened.messages.size(), 1u);
    EXPECT_NE(opened.messages[0].find("\n1 text point of a DIMENSION beyond the coordinate limit"),
              std::string::npos)
        << opened.messages[0];

    // A radius always carries its text point: without one its text stands
    // on the circle.
    const std::string radius = dir.file("radius.dxf");
    RunCommand(std::string(kPython) +
               " -c \"import ezdxf,sys; d=ezdxf.new('R2010',setup=True); m=d.modelspace(); "
               "m.add_circle((0,0),5); r=m.add_radius_dim(center=(0,0),radius=5,angle=45); r.render(); "
               "r.dimension.dxf.text_midpoint=(1e308,1e308); d.saveas(sys.argv[1])\" " +
               radius);
    Opened radial;
    ImportSaveReopen(dir, ReadAll(radius), radial);
    const std::map<int, int> radialKinds{{ELEM_CIRCLE, 1}, {21, 1}, {ELEM_PRINT_AREA, 1}};
    EXPECT_EQ(radial.imported, radialKinds);
    EXPECT_EQ(radial.reopened, radialKinds);
    EXPECT_NEAR(radial.textPosition.x, 5 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(radial.textPosition.y, 5 / std::sqrt(2.0), 0.01);
}

// Whatever the import keeps, the drawing's file takes back: near each limit
// of what the file's reader accepts, an entity just inside is kept through
// import, save and reopen, and one just outside is left out and told of at
// the import, not lost at the reopen. An insert's limit is where its placed
// block reaches, however it gets there.
TEST(DxfImport, WhatTheImportKeepsTheDrawingFileTakesBack)
{
    // B: a unit line; C: B scaled 1e15; *D1: the dimension's own block.
    DxfGroups blocks;
    auto addBlock = [&blocks](const char* name, const DxfGroups& content) {
        blocks.insert(blocks.end(), {{0, "BLOCK"}, {2, name}, {10, "0"}, {20, "0"}});
        blocks.insert(blocks.end(), content.begin(), content.end());
        blocks.push_back({0, "ENDBLK"});
    };
    addBlock("B", {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
    addBlock("C", {{0, "INSERT"}, {2, "B"}, {10, "0"}, {20, "0"}, {41, "1e15"}, {42, "1e15"}});
    addBlock("*D1", {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}});
    // A: based far out, its template within the limit; an insert at the
    // origin puts its value's text there, in A's coordinates beyond, where
    // the attribute's record would lie: the value is left out, the insert kept.
    blocks.insert(blocks.end(), {{0, "BLOCK"},
                                 {2, "A"},
                                 {10, "1.5e12"},
                                 {20, "0"},
                                 {0, "ATTDEF"},
                                 {10, "0.9e12"},
                                 {20, "0"},
                                 {40, "1"},
                                 {1, "x"},
                                 {2, "T"},
                                 {0, "ENDBLK"}});
    const DxfGroups attributed{{0, "INSERT"}, {2, "A"},  {66, "1"}, {10, "0"},  {20, "0"}, {0, "ATTRIB"},
                               {10, "0"},     {20, "0"}, {40, "1"}, {1, "F-7"}, {2, "T"},  {0, "SEQEND"}};
    auto insert = [](const char* x, const char* scale, const char* name = "B") {
        return DxfGroups{{0, "INSERT"}, {2, name}, {10, x}, {20, "0"}, {41, scale}, {42, scale}};
    };
    // A horizontal dimension between (-at, -at) and (at, -at), its line through (at, at).
    auto dimension = [](const char* at, const char* minus) {
        return DxfGroups{{0, "DIMENSION"}, {2, "*D1"},  {10, at}, {20, at},   {70, "0"},
                         {13, minus},      {23, minus}, {14, at}, {24, minus}};
    };
    const DxfGroups farParameters{{0, "ELLIPSE"}, {10, "0"},   {20, "0"},    {11, "10"},
                                  {21, "0"},      {40, "0.5"}, {41, "1e13"}, {42, "-1e300"}};
    const struct {
        const char* name;
        DxfGroups entity;
        int kind;
        bool kept;
        const char* told = nullptr; // the kind told left out
    } cases[] = {
        {"insert scaled to the limit", insert("0", "1e12"), ELEM_BLOCK_INSERT, true},
        {"insert scaled past the limit", insert("0", "1.000001e12"), ELEM_BLOCK_INSERT, false, "INSERT"},
        {"insert reaching the limit", insert("999999999999", "1"), ELEM_BLOCK_INSERT, true},
        {"insert reaching past the limit", insert("999999999999.5", "1"), ELEM_BLOCK_INSERT, false, "INSERT"},
        {"insert of a block that scales past", insert("0", "1", "C"), ELEM_BLOCK_INSERT, false, "INSERT"},
        {"insert whose attribute lies beyond the limit in its block", attributed, ELEM_BLOCK_INSERT, true,
         "ATTRIB"},
        {"dimension well inside", dimension("1e11", "-1e11"), 17, true},
        {"dimension whose lines pass the limit", dimension("1e12", "-1e12"), 17, false, "DIMENSION"},
        {"circle touching the limit", {{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1e12"}}, ELEM_CIRCLE, true},
        {"ellipse arc of far parameters", farParameters, ELEM_ELLIPTICAL_ARC, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Opened opened;
        ImportSaveReopen(dir, DxfText(Join({DxfSection("BLOCKS", blocks), DxfSection("ENTITIES", c.entity)})),
                         opened);
        EXPECT_EQ(opened.imported.count(c.kind), c.kept ? 1u : 0u);
        EXPECT_EQ(opened.reopened, opened.imported);
        ASSERT_EQ(opened.messages.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_NE(opened.messages[0].find(std::string(":\n1 ") + c.told + " beyond the coordinate limit"),
                      std::string::npos)
                << opened.messages[0];
        }
    }
}

// Files through import, save and reopen: every kind the import makes comes
// back (what lies on layers that are off or frozen is left out and told);
// the drawings that lost an insert at their reopen (an insert scaled 1e15,
// entities at 1e308) leave it out at the import and say so.
TEST(DxfImport, WhatAFileImportsComesBackFromTheDrawingFile)
{
    const struct {
        const char* file;
        std::map<int, int> kept; // empty: whatever was imported
        const char* told;
    } cases[] = {
        {"every_kind.dxf", {}, ":\n2 on a layer that is off or frozen"},
        {"insert_scale_1e15.dxf",
         {{ELEM_LINE, 1}, {ELEM_PRINT_AREA, 1}},
         ":\n1 INSERT beyond the coordinate limit"},
        {"coords_1e308.dxf", {{ELEM_PRINT_AREA, 1}}, ":\n1 ARC beyond the coordinate limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        Opened opened;
        ImportSaveReopen(dir, ReadAll(std::string(TF_DXF_TEST_DIR) + "/data/" + c.file), opened);
        EXPECT_EQ(opened.reopened, opened.imported);
        if (c.kept.empty()) {
            EXPECT_GT(opened.imported.size(), 8u);
        } else {
            EXPECT_EQ(opened.imported, c.kept);
        }
        ASSERT_EQ(opened.messages.size(), 1u);
        EXPECT_NE(opened.messages[0].find(c.told), std::string::npos) << opened.messages[0];
    }
}
