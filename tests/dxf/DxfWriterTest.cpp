/*
 * Checks the DXF text a drawing is saved as, and what comes back when it is loaded again. Most
 * tests build a small drawing through Prepare, save it to a temporary folder and compare the
 * file's lines or search its text. The others cover a save that fails, a store that leaves values
 * out and a full round trip, which ezdxf also judges.
 */
#include "DxfTestSupport.h"

#include "common/FileSizeLimit.h"
#include "common/MessageRecorder.h"
#include "dxf/DxfDrawing.h"
#include "dxf/store/DxfWriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Splits at CR LF only, and text after the last CR LF is dropped. "0\r\nEOF\r\n" gives "0" and
// "EOF": the first end is at 1, so the next search starts at 3. Bare line feeds would not split,
// so the tests also hold the writer to CR LF.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::string Saved(CDxfDrawing& dxf, const TempDir& dir)
{
    // EXPECT and not ASSERT, as ASSERT can't be used in a function that returns a value. After a
    // failed save the file is still read, and the caller's comparison runs on what is there.
    EXPECT_TRUE(dxf.Save(dir.file("out.dxf")));
    return ReadAll(dir.file("out.dxf"));
}

// The drawing every writer test starts from: layer "0", no line type set.
void Prepare(CDxfDrawing& dxf)
{
    // A failure here leaves only Prepare; the calling test runs on.
    ASSERT_TRUE(dxf.Create());
    DxfLineTypeEntry continuous;
    continuous.name = "Continuous";
    DxfLayerEntry layer;
    layer.name = "0";
    layer.colour = 7;
    // The layer refers to its line type by id, so the line type has to be added first.
    layer.lineTypeId = dxf.AddLineType(continuous);
    dxf.AddLayer(layer);
    dxf.SetLayer("0");
}

} // namespace

TEST(DxfWriter, AnEmptyDrawingWritesItsFrame)
{
    TempDir dir;
    CDxfDrawing dxf;
    ASSERT_TRUE(dxf.Create());
    // Group codes and values alternate. The four tables are written even when they are empty, each
    // with its own ENDTAB.
    const std::vector<std::string> expected = {
        "0", "SECTION",  "2", "HEADER",  "0", "ENDSEC",   "0", "SECTION", "2", "TABLES",
        "0", "TABLE",    "2", "LTYPE",   "0", "ENDTAB",   "0", "TABLE",   "2", "LAYER",
        "0", "ENDTAB",   "0", "TABLE",   "2", "STYLE",    "0", "ENDTAB",  "0", "TABLE",
        "2", "DIMSTYLE", "0", "ENDTAB",  "0", "ENDSEC",   "0", "SECTION", "2", "BLOCKS",
        "0", "ENDSEC",   "0", "SECTION", "2", "ENTITIES", "0", "ENDSEC",  "0", "EOF"};
    EXPECT_EQ(Lines(Saved(dxf, dir)), expected);
}

TEST(DxfWriter, EntitiesWriteTheirGroupsAndLeaveOutDefaults)
{
    TempDir dir;
    CDxfDrawing dxf;
    Prepare(dxf);
    dxf.AddLine(1, 2, 3, 4);
    // A LINE gets its z groups, 30 and 31, even though they are 0.
    const std::vector<std::string> line = {"0",  "LINE",     "8",  "0",        "10", "1.000000",
                                           "20", "2.000000", "30", "0.000000", "11", "3.000000",
                                           "21", "4.000000", "31", "0.000000"};
    const std::vector<std::string> all = Lines(Saved(dxf, dir));
    const auto at = std::search(all.begin(), all.end(), line.begin(), line.end());
    ASSERT_NE(at, all.end());
    // The LINE takes 16 lines, so at + 16 is the next group code. A 0 there starts a new item; a
    // colour or line type group would show up as another code.
    EXPECT_EQ(*(at + 16), "0") << "nothing more in the LINE";

    CDxfDrawing more;
    Prepare(more);
    more.SetColor(0);
    // The last number is the bulge. With six decimals 5e-8 would come out as 0.000000, so the
    // group must be missing, while 0.5 has to stay.
    const CDxfSink::Vertex vertices[2] = {{0, 0, 0, 5e-8}, {1, 0, 0, 0.5}};
    more.AddPolyline(vertices, 2, 0, 0.0);
    more.AddCircle(1, 1, 2);
    CDxfSink::Text plain;
    plain.text = "T";
    plain.x = plain.y = 1;
    plain.height = 2.5;
    // A width factor of 0 counts as not given: group 41 is among those that must be missing below.
    plain.widthFactor = 0;
    more.AddText(plain);
    const std::string text = Saved(more, dir);
    EXPECT_NE(text.find("\r\n62\r\n0\r\n"), std::string::npos) << "BYBLOCK is kept";
    EXPECT_EQ(text.find("42\r\n0.000000"), std::string::npos) << "a bulge of 5e-8 is not written";
    EXPECT_NE(text.find("42\r\n0.500000"), std::string::npos);
    const size_t circle = text.find("CIRCLE");
    // The slice runs from CIRCLE to the text that follows it, so the z groups of other entities
    // can't disturb the check. Unlike a LINE, a circle gets no group 30 here.
    EXPECT_EQ(text.substr(circle, text.find("TEXT") - circle).find("\r\n30\r\n"), std::string::npos);
    const std::string textEntity = text.substr(text.find("TEXT\r\n"));
    // The line breaks on both sides make each code match a whole line and not a part of a number.
    for (const char* group :
         {"\r\n72\r\n", "\r\n73\r\n", "\r\n11\r\n", "\r\n41\r\n", "\r\n51\r\n", "\r\n71\r\n"})
        EXPECT_EQ(textEntity.find(group), std::string::npos) << group;
}

TEST(DxfWriter, AFailedSaveKeepsThePreviousFileAndSaysSo)
{
    TempDir dir;
    const std::string path = dir.file("kept.dxf");
    WriteAll(path, "previous");
    CDxfDrawing dxf;
    Prepare(dxf);
    // Enough lines to pass the 4096 bytes allowed below many times over, so the write breaks off
    // midway.
    for (int i = 0; i < 2000; ++i)
        dxf.AddLine(i, 0, i, 1);
    MessageRecorder messages;
    {
        // The inner block confines the limit to the save.
        FileSizeLimit limit(4096);
        EXPECT_EQ(dxf.Save(path), 0);
    }
    EXPECT_EQ(ReadAll(path), "previous");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Cannot write file  " + path);
    // A broken-off save must not leave its temporary file beside the kept one.
    EXPECT_FALSE(std::filesystem::exists(path + ".tf-temp"));

    // Cleared so that the count below belongs to the second failure alone, a folder that does not
    // exist.
    messages.messages.clear();
    EXPECT_EQ(dxf.Save(dir.file("no/such/folder/x.dxf")), 0);
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST(DxfWriter, AnOffLayerStaysOffThroughAFile)
{
    TempDir dir;
    CDxfDrawing dxf;
    Prepare(dxf);
    DxfLayerEntry off;
    off.name = "Off";
    off.colour = 3;
    off.on = 0;
    // Prepare has already added this line type, so its id is looked up and no second one is made.
    off.lineTypeId = dxf_ltype_by_name(*dxf.Handle(), "Continuous")->id;
    dxf.AddLayer(off);
    const std::string text = Saved(dxf, dir);
    // DXF marks a layer as off by a negative colour: colour 3 becomes -3, and the flags in group
    // 70 stay 0. Loading has to take the sign apart again into on = 0 and colour 3.
    EXPECT_NE(text.find("2\r\nOff\r\n70\r\n0\r\n62\r\n-3\r\n"), std::string::npos);
    CDxfDrawing back;
    ASSERT_TRUE(back.Create());
    ASSERT_TRUE(back.Load(dir.file("out.dxf")));
    const DxfLayerEntry* layer = dxf_layer_by_name(*back.Handle(), "Off");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->on, 0);
    EXPECT_EQ(layer->colour, 3);
}

// A DIMSTYLE that gives no colours and no unit formats is written with
// DXF's defaults: BYBLOCK colours (0) and decimal alternate units (2).
TEST(DxfWriter, ADimensionStyleWithoutItsColoursGetsDxfsDefaults)
{
    TempDir dir;
    const DxfStorePtr store = LoadDxfText(dir, DxfText(Join({DxfSection("TABLES", {{0, "TABLE"},
                                                                                   {2, "STYLE"},
                                                                                   {0, "STYLE"},
                                                                                   {2, "STANDARD"},
                                                                                   {0, "ENDTAB"},
                                                                                   {0, "TABLE"},
                                                                                   {2, "DIMSTYLE"},
                                                                                   {0, "DIMSTYLE"},
                                                                                   {2, "Plain"},
                                                                                   {0, "ENDTAB"}})})));
    ASSERT_TRUE(store);
    ASSERT_EQ(dxf_save(store.get(), dir.file("out.dxf").c_str(), {}), 1);
    const std::vector<std::string> lines = Lines(ReadAll(dir.file("out.dxf")));
    // Finds the first line "Plain" and then the first line equal to the code, and returns the line
    // after it. It goes by lines, not by pairs, so a value that reads like the code would match
    // too. A missing code gives "none", which fails the comparison without reading past the end.
    const auto valueOf = [&](const std::string& code) {
        const auto at = std::find(std::find(lines.begin(), lines.end(), "Plain"), lines.end(), code);
        return at == lines.end() || at + 1 == lines.end() ? std::string("none") : *(at + 1);
    };
    EXPECT_EQ(valueOf("177"), "0");
    EXPECT_EQ(valueOf("178"), "0");
    EXPECT_EQ(valueOf("273"), "2");
}

// A store read from a file, written and read again is the same store, and
// ezdxf's auditor finds nothing wrong with the written file.
TEST(DxfWriter, ARoundTripKeepsTheStoreAndSatisfiesEzdxf)
{
    TempDir dir;
    const std::string fixture = std::string(TF_DXF_TEST_DIR) + "/data/every_kind.dxf";
    CDxfDrawing first;
    ASSERT_TRUE(first.Create());
    ASSERT_TRUE(first.Load(fixture));
    ASSERT_TRUE(first.Save(dir.file("written.dxf")));
    CDxfDrawing second;
    ASSERT_TRUE(second.Create());
    ASSERT_TRUE(second.Load(dir.file("written.dxf")));
    // ELLIPSE, MTEXT and LEADER are not written.
    std::string expected = DescribeStore(*first.Handle());
    std::istringstream lines(expected);
    std::string kept, line;
    // Each line that starts with one of these types is dropped from the first store's description,
    // as the second store can't have it. Every kept line gets its line feed back, because getline
    // removes it and the descriptions are compared as whole strings.
    while (std::getline(lines, line))
        if (line.find("  type 5 ") != 0 && line.find("  type 28 ") != 0 && line.find("  type 29 ") != 0)
            kept += line + "\n";
    EXPECT_EQ(DescribeStore(*second.Handle()), kept);

    // The reader above could share a mistake with the writer; ezdxf reads the file independently.
    EXPECT_EQ(EzdxfAudit(dir.file("written.dxf")), "errors 0 fixes 0\n");
}
