// Block attributes between the drawing and DXF: a block's ATTDEFs become
// its attribute templates, an INSERT's ATTRIBs its values, each shown where
// the file puts it; our export writes them back, and ezdxf reads there what
// we show.
#include "DxfExportTestSupport.h"
#include "DxfTestSupport.h"

#include "common/ImageCanvas.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/NamedItemArray.h"
#include "dxf/DxfDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace {

// An attribute text as it is shown: where, how high its capitals, turned how far.
struct Shown {
    std::string text;
    double x = 0.0, y = 0.0, capitals = 0.0, degrees = 0.0;
};

// The attribute texts each insert of the list shows, in order.
std::vector<std::vector<Shown>> ShownAttributes(CDDKCurves& list)
{
    std::vector<std::vector<Shown>> out;
    for (CElement* insert : list) {
        if (insert->GetKind() != ELEM_BLOCK_INSERT)
            continue;
        out.emplace_back();
        for (CElement* piece : *insert->GetBlockInstanceList())
            if (const CAttributeData* a = piece->GetAttributeData())
                out.back().push_back({a->value, a->firstPoint.x, a->firstPoint.y,
                                      a->style.height * TextCapHeightRatio(a->style.face),
                                      std::remainder(a->angle * 180 / M_PI, 360.0)});
    }
    return out;
}

// What ezdxf reads of each INSERT's ATTRIBs, in the same form.
std::vector<std::vector<Shown>> PeerAttributes(const std::string& path)
{
    const std::string out =
        RunCommand(std::string(kPython) +
                   " -c \"import ezdxf,sys\n"
                   "for i in ezdxf.readfile(sys.argv[1]).modelspace().query('INSERT'):\n"
                   "    print('INSERT')\n"
                   "    for a in i.attribs:\n"
                   "        p = a.dxf.align_point if a.dxf.halign or a.dxf.valign else a.dxf.insert\n"
                   "        print(a.dxf.text, p.x, p.y, a.dxf.height, a.dxf.rotation)\" " +
                   path + " 2>&1");
    std::vector<std::vector<Shown>> peer;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "INSERT") {
            peer.emplace_back();
            continue;
        }
        std::istringstream fields(line);
        Shown s;
        if (peer.empty() || !(fields >> s.text >> s.x >> s.y >> s.capitals >> s.degrees)) {
            ADD_FAILURE() << out;
            return {};
        }
        s.degrees = std::remainder(s.degrees, 360.0);
        peer.back().push_back(s);
    }
    return peer;
}

// The same texts, whatever their order, in the same places.
void ExpectSame(std::vector<Shown> got, std::vector<Shown> want)
{
    const auto byText = [](const Shown& a, const Shown& b) { return a.text < b.text; };
    std::sort(got.begin(), got.end(), byText);
    std::sort(want.begin(), want.end(), byText);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(want[i].text);
        EXPECT_EQ(got[i].text, want[i].text);
        EXPECT_NEAR(got[i].x, want[i].x, 1e-6);
        EXPECT_NEAR(got[i].y, want[i].y, 1e-6);
        EXPECT_NEAR(got[i].capitals, want[i].capitals, 1e-6);
        EXPECT_NEAR(got[i].degrees, want[i].degrees, 1e-6);
    }
}

} // namespace

TEST(DxfAttribute, InsertsShowTheirAttributesWhereTheFileAndOurExportPutThem)
{
    TempDir dir;
    const std::string peer = dir.file("peer.dxf");
    // A block with a line, a value, a hidden value and a constant; an insert
    // turned and scaled that gives the two values, one that gives none, and
    // one whose ATTRIB was moved away from its template.
    const std::string made = RunCommand(
        std::string(kPython) +
        " -c \"import ezdxf,sys\n"
        "d=ezdxf.new('R2000'); m=d.modelspace(); b=d.blocks.new('TAG')\n"
        "b.add_line((0, 0), (10, 0))\n"
        "b.add_attdef('PART', (0, 2), dxfattribs={'height': 2})\n"
        "b.add_attdef('MAT', (0, -2), dxfattribs={'height': 1.5, 'flags': 1})\n"
        "b.add_attdef('KIT', (0, 5), text='K7', dxfattribs={'height': 1, 'flags': 2})\n"
        "i=m.add_blockref('TAG', (100, 50), dxfattribs={'rotation': 30, 'xscale': 2, 'yscale': 2})\n"
        "i.add_auto_attribs({'PART': 'F-1', 'MAT': 'balsa'}); i.delete_attrib('KIT')\n"
        "m.add_blockref('TAG', (0, 0))\n"
        "k=m.add_blockref('TAG', (50, 0)); a=k.add_attrib('PART', 'F-2', (57, 9)); a.dxf.height=3\n"
        "d.saveas(sys.argv[1])\" " +
        peer + " 2>&1");
    ASSERT_EQ(made, "");

    MessageRecorder messages;
    CDDKCurves read;
    ASSERT_TRUE(DxfReadIntoList(peer, read, {}));
    EXPECT_TRUE(messages.messages.empty());
    // The peer's ATTRIBs, and the constant each insert shows besides (its
    // template placed by the insert), but not the hidden one.
    std::vector<std::vector<Shown>> want = PeerAttributes(peer);
    ASSERT_EQ(want.size(), 3u);
    ASSERT_EQ(want[0].size(), 2u);
    want[0].erase(want[0].begin() + 1);
    const double turn = M_PI / 6;
    want[0].push_back({"K7", 100 - 10 * std::sin(turn), 50 + 10 * std::cos(turn), 2.0, 30.0});
    want[1].push_back({"K7", 0, 5, 1.0, 0.0});
    want[2].push_back({"K7", 50, 5, 1.0, 0.0});
    const std::vector<std::vector<Shown>> shown = ShownAttributes(read);
    ASSERT_EQ(shown.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectSame(shown[i], want[i]);
    }

    // Out and in again: the same; ezdxf finds the values we show (a
    // constant stays with its block).
    const std::string ours = dir.file("ours.dxf");
    ASSERT_EQ(ExportList(read, ours), 1);
    EXPECT_EQ(EzdxfAudit(ours), "errors 0 fixes 0\n");
    CDDKCurves back;
    ASSERT_TRUE(DxfReadIntoList(ours, back, {}));
    EXPECT_TRUE(messages.messages.empty());
    const std::vector<std::vector<Shown>> again = ShownAttributes(back);
    const std::vector<std::vector<Shown>> theirs = PeerAttributes(ours);
    ASSERT_EQ(again.size(), 3u);
    ASSERT_EQ(theirs.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectSame(again[i], shown[i]);
        std::vector<Shown> values;
        for (const Shown& s : shown[i])
            if (s.text != "K7")
                values.push_back(s);
        std::vector<Shown> written = theirs[i];
        if (i == 0) {
            ASSERT_EQ(written.size(), 2u);
            EXPECT_EQ(written[1].text, "balsa") << "the hidden value goes out too";
            written.pop_back();
        }
        ExpectSame(written, values);
    }
}

namespace {

// Installs the DXF reader for one test.
struct AttributeReaderInstalled {
    AttributeReaderInstalled() : previous(SetDxfListReader(&DxfReadIntoList)) {}
    ~AttributeReaderInstalled() { SetDxfListReader(previous); }
    DxfListReader previous;
};

// The attributes the inserts of a list hold, and its attribute elements.
size_t AttributesIn(const CDDKCurves& list)
{
    size_t count = 0;
    for (CElement* e : list) {
        if (e->GetAttributeData())
            ++count;
        if (const CBlockInsertData* insert = e->GetBlockInsertData(); insert && insert->attributes)
            count += size_t(insert->attributes->GetCount());
    }
    return count;
}

size_t InsertsIn(const CDDKCurves& list)
{
    return size_t(
        std::count_if(list.begin(), list.end(), [](CElement* e) { return e->GetBlockInsertData(); }));
}

// Those of a drawing's list and of its blocks.
size_t AttributesHeld(const CDDKCurves& list)
{
    size_t count = AttributesIn(list);
    if (const CNamedItemArray* blocks = list.GetNamedItems())
        for (const auto& block : *blocks)
            for (const CDDKCurves* content : {block->content, block->content2})
                if (content)
                    count += AttributesIn(*content);
    return count;
}

} // namespace

// An attribute of a file placed or sized beyond the coordinate limit (an
// ATTRIB of an insert, an ATTDEF of a block or of the drawing) is left out
// and told of like any other entity; the drawing keeps the rest, its extents
// stay within the limit, and it comes back whole from its file and through
// our export.
TEST(DxfAttribute, AttributesBeyondTheCoordinateLimitAreLeftOutAndTold)
{
    auto attrib = [](DxfGroups own) {
        DxfGroups g{{0, "ATTRIB"}, {1, "F-1"}, {2, "T"}};
        g.insert(g.end(), own.begin(), own.end());
        return g;
    };
    auto attdef = [](DxfGroups own) {
        DxfGroups g{{0, "ATTDEF"}, {1, "x"}, {2, "T"}, {3, "Part"}};
        g.insert(g.end(), own.begin(), own.end());
        return g;
    };
    const DxfGroups near{{10, "1"}, {20, "2"}, {40, "1"}};
    const struct {
        const char* name;
        DxfGroups attdef;  // in the block
        DxfGroups attrib;  // of the insert
        DxfGroups drawing; // more entities
        size_t kept;       // attributes, templates included
        size_t beyond;
        const char* kind = "ATTRIB"; // of what was beyond
    } cases[] = {
        {"near", attdef(near), attrib(near), {}, 2, 0},
        {"value far out", attdef(near), attrib({{10, "1e308"}, {20, "1e308"}, {40, "1"}}), {}, 1, 1},
        {"value just past", attdef(near), attrib({{10, "0"}, {20, "-1.0000001e12"}, {40, "1"}}), {}, 1, 1},
        {"value aligned far out",
         attdef(near),
         attrib({{10, "0"}, {20, "0"}, {11, "1e308"}, {21, "0"}, {72, "1"}, {40, "1"}}),
         {},
         1,
         1},
        {"value of a huge height", attdef(near), attrib({{10, "1"}, {20, "2"}, {40, "1e300"}}), {}, 1, 1},
        {"value turned far",
         attdef(near),
         attrib({{10, "1"}, {20, "2"}, {40, "1"}, {50, "1e300"}}),
         {},
         2,
         0},
        {"value turned far, of no height",
         attdef(near),
         attrib({{10, "1"}, {20, "2"}, {50, "1e30"}}),
         {},
         2,
         0},
        {"template far out",
         attdef({{10, "-1e308"}, {20, "0"}, {40, "1"}}),
         attrib(near),
         {},
         1,
         1,
         "ATTDEF"},
        {"template of a huge height",
         attdef({{10, "0"}, {20, "0"}, {40, "1e300"}}),
         attrib(near),
         {},
         1,
         1,
         "ATTDEF"},
        {"attribute of the drawing far out", attdef(near), attrib(near),
         attdef({{10, "1e308"}, {20, "1e308"}, {40, "1"}}), 2, 1, "ATTDEF"},
        {"attribute of the drawing of a huge height", attdef(near), attrib(near),
         attdef({{10, "0"}, {20, "0"}, {40, "1e300"}}), 2, 1, "ATTDEF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DxfGroups block{{0, "BLOCK"}, {2, "B"},  {10, "0"}, {20, "0"}, {0, "LINE"},
                        {10, "0"},    {20, "0"}, {11, "4"}, {21, "0"}};
        block.insert(block.end(), c.attdef.begin(), c.attdef.end());
        block.push_back({0, "ENDBLK"});
        DxfGroups entities{{0, "INSERT"}, {2, "B"}, {66, "1"}, {10, "10"}, {20, "10"}};
        entities.insert(entities.end(), c.attrib.begin(), c.attrib.end());
        entities.push_back({0, "SEQEND"});
        entities.insert(entities.end(), c.drawing.begin(), c.drawing.end());

        AttributeReaderInstalled installed;
        MessageRecorder messages;
        TempDir dir;
        std::string path = dir.file("far.dxf");
        WriteAll(path, DxfText(Join({DxfSection("BLOCKS", block), DxfSection("ENTITIES", entities)})));
        CCadDrawing drawing;
        drawing.Attach("", nullptr);
        ASSERT_TRUE(drawing.ImportDxf(path, true));
        CDDKCurves& list = *drawing.GetCurves();
        EXPECT_EQ(InsertsIn(list), 1u);
        EXPECT_EQ(AttributesHeld(list), c.kept);
        // What is kept draws.
        ImageCanvas picture(64, CDoubleRect(-100, 100, 100, -100));
        picture.Paint([&list](CDrawCanvas& canvas) { list.Draw(canvas); });
        CDoubleRect extents;
        drawing.GetExtents(extents);
        for (double v : {extents.left, extents.top, extents.right, extents.bottom})
            EXPECT_LE(std::fabs(v), 1e3);
        ASSERT_EQ(messages.messages.size(), c.beyond ? 1u : 0u);
        if (c.beyond) {
            EXPECT_NE(messages.messages[0].text.find(std::string(":\n1 ") + c.kind +
                                                     " beyond the coordinate limit"),
                      std::string::npos)
                << messages.messages[0].text;
        }

        ASSERT_TRUE(drawing.SaveFile(path, false));
        CCadDrawing again;
        ASSERT_TRUE(again.OpenFile(path, true, 0));
        EXPECT_EQ(InsertsIn(*again.GetCurves()), 1u);
        EXPECT_EQ(AttributesHeld(*again.GetCurves()), c.kept);
        EXPECT_EQ(messages.messages.size(), c.beyond ? 1u : 0u);
        const std::string ours = dir.file("ours.dxf");
        ASSERT_EQ(ExportList(*again.GetCurves(), ours), 1);
        EXPECT_EQ(EzdxfAudit(ours), "errors 0 fixes 0\n");
    }
}
