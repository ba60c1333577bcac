// The .mk2 CAM file: round trips, versions, damaged toolpaths, backups and undo.
#include "CamTestSupport.h"
#include "DrawingTestSupport.h"
#include "GeometryOpsSupport.h"
#include "RegionTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/ProgramUnderFileSizeLimit.h"
#include "common/TempDir.h"

#include "core/MioMemFile.h"
#include "core/ProgramGlobals.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/files/CamDrawing.h"
#include "kernel/GeomKernel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace {

// A CAM drawing: the stock block (element 1), the test part with its holes
// and bridges, a line and a point, tools with a nested group, and a toolpath
// of each kind with its stages computed.
void FillCamDrawing(CCamDrawing& d, const TempDir& dir)
{
    d.Attach(dir.file("part.mk2"), new CDDKCurves());
    CDDKCurves* list = d.GetCurves();
    CElement* stock = list->AddNew();
    ASSERT_TRUE(MakeSquareRegion(*stock, 150));
    stock->Move(-30, -30);
    CElement* part = list->AddNew();
    ASSERT_TRUE(MakeTestPart(*part));
    CElement* line = AppendLine(*list, 10, 100, 60, 100);
    list->ConvertForCam();
    // A drilling point, added after the conversion (which removes points).
    CElement* point = list->AddNew();
    point->SetPoint(70, 100, 0, 0, 5.0, std::string(), 0.0);
    point->PrepareForMachining();
    part->GetAttachment()->bridges.AddNew(CPointListPoint(50, -4, 1), 4, 1.5, -1);
    part->GetAttachment()->bridges.AddNew(CPointListPoint(50, 84, 1), 4, 1.5, -1);
    d.m_dStockWidth = 150;
    d.m_dStockDepth = 150;
    d.m_dStockThickness = 12.5;
    d.m_nZOrigin = 1;
    d.m_dTolerance = 0.01;
    d.m_tFixedSaveTime = 1700000000;

    const uint32_t partId = uint32_t(part->GetId()), lineId = uint32_t(line->GetId()),
                   pointId = uint32_t(point->GetId());
    const struct {
        int32_t kind;
        std::vector<uint32_t> curves;
    } paths[] = {{TOOLPATH_PROFILE, {partId}},
                 {TOOLPATH_CLEARING, {partId}},
                 {TOOLPATH_ALONG_VECTOR, {lineId}},
                 {TOOLPATH_DRILLING, {pointId, lineId}}};
    for (const auto& p : paths) {
        CToolpath path = MakeToolpath(p.kind, 0, p.curves, 6, 0.25);
        path.m_strName = "Toolpath " + std::to_string(p.kind);
        path.m_bPreDrill = 1;
        d.m_toolpaths.AddCopy(path);
    }
    CTool* group = d.m_toolpaths[0]->m_tool.m_pChildren->AddNew();
    group->m_strDescription = "Spares";
    group->m_pChildren->AddCopy(d.m_toolpaths[1]->m_tool);
    d.RecomputeToolpaths(1);
}

std::string Section(const CToolpathList& toolpaths)
{
    CMioMemFile out;
    out.m_bDiskImage = 1;
    toolpaths.Write(&out);
    return std::string(out.View());
}

// The trailer of a "V0.02" file: two strings, two times and five words.
size_t TrailerSize(const CCamDrawing& d)
{
    return 4 + d.m_strCreator.size() + 4 + d.m_strSaver.size() + 8 + 20;
}

// Doubles as records store them, little-endian.
std::string Doubles(std::initializer_list<double> values)
{
    std::string out;
    for (double v : values) {
        const uint64_t bits = std::bit_cast<uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            out += char((bits >> (8 * i)) & 0xFF);
    }
    return out;
}

// The file an older program wrote of the drawing, toolpaths as they are,
// which this one does not write when its reader would leave them out.
void SaveWithToolpathsAsTheyAre(CCamDrawing& d, const std::string& path)
{
    CToolpathList toolpaths;
    toolpaths.swap(d.m_toolpaths);
    const bool saved = d.SaveFile(path, false);
    d.m_toolpaths.swap(toolpaths);
    ASSERT_TRUE(saved);
    std::string bytes = ReadAll(path);
    const std::string empty = Section(CToolpathList());
    const size_t at = bytes.size() - TrailerSize(d) - empty.size();
    ASSERT_EQ(bytes.substr(at, empty.size()), empty);
    bytes.replace(at, empty.size(), Section(d.m_toolpaths));
    WriteAll(path, bytes);
}

class CamDrawingFile : public ::testing::Test
{
protected:
    ProgramTolerances tolerances;
    MessageRecorder messages;
    TempDir dir;
};

} // namespace

TEST_F(CamDrawingFile, ReopensWithIdenticalContentAndResavesByteForByte)
{
    CCamDrawing d;
    FillCamDrawing(d, dir);
    ASSERT_TRUE(d.SaveFile(dir.file("a.mk2"), false));
    const std::string first = ReadAll(dir.file("a.mk2"));
    EXPECT_EQ(first.substr(0, 9), std::string("mk2V0.02\0", 9));

    CCamDrawing reopened;
    ASSERT_TRUE(reopened.OpenFile(dir.file("a.mk2"), true, 0));
    reopened.m_tFixedSaveTime = 1700000000;
    EXPECT_EQ(FirstDifference(BodyBytes(*reopened.GetCurves(), 1), BodyBytes(*d.GetCurves(), 1)), "");
    EXPECT_EQ(Section(reopened.m_toolpaths), Section(d.m_toolpaths));
    ASSERT_EQ(reopened.m_toolpaths.size(), 4u);
    ASSERT_EQ(reopened.m_toolpaths[0]->m_tool.m_pChildren->size(), 1u);
    EXPECT_EQ((*reopened.m_toolpaths[0]->m_tool.m_pChildren)[0]->m_pChildren->size(), 1u);
    // The stock: thickness and Z origin come back; its rectangle is element 1's.
    EXPECT_EQ(reopened.m_dStockThickness, 12.5);
    EXPECT_EQ(reopened.m_nZOrigin, 1);
    EXPECT_EQ(reopened.m_dTolerance, 0.01);
    EXPECT_NEAR(reopened.m_rcStock.left, -30, 1e-9);
    EXPECT_NEAR(reopened.m_rcStock.top, 120, 1e-9);
    EXPECT_NEAR(reopened.GetOriginOffset().x, 30, 1e-9);
    // Bridges and stage items came back with the part.
    CElement* part = reopened.GetCurves()->FindById(2);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetAttachment()->bridges.size(), 2u);
    EXPECT_TRUE(part->HasAttachmentItems2(1));
    EXPECT_EQ(part->GetRegionBoundaryCount(), 2);
    ASSERT_TRUE(reopened.SaveFile(dir.file("b.mk2"), false));
    EXPECT_EQ(FirstDifference(ReadAll(dir.file("b.mk2")), first), "");
    // The compressed form opens to the same drawing.
    ASSERT_TRUE(d.SaveFile(dir.file("z.mk2"), true));
    CCamDrawing unzipped;
    ASSERT_TRUE(unzipped.OpenFile(dir.file("z.mk2"), true, 0));
    EXPECT_EQ(Section(unzipped.m_toolpaths), Section(d.m_toolpaths));
    EXPECT_TRUE(messages.messages.empty());
}

// Past the file-size limit (ulimit -f) a save fails as on a full disk, says
// so, and the program goes on; the old file stays and no temporary is left.
TEST_F(CamDrawingFile, ASaveUnderAFileSizeLimitFailsAndTheProgramGoesOn)
{
    const std::string path = dir.file("part.mk2");
    {
        CCamDrawing small;
        small.Attach(path, new CDDKCurves());
        ASSERT_TRUE(small.SaveFile(path, false));
    }
    const std::string old = ReadAll(path);
    const int status = RunProgramUnderFileSizeLimit(old.size() + 100, [this] {
        MessageRecorder recorder;
        CCamDrawing d;
        FillCamDrawing(d, dir);
        d.SetModified();
        const bool refused = !d.SaveFile(dir.file("part.mk2"), false) && d.IsModified();
        const bool told =
            recorder.messages.size() == 1 &&
            recorder.messages[0].text == "Failure on " + dir.file("part.mk2") + "\nFile too large";
        return refused && told ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "128 + 25 is SIGXFSZ";
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(CamDrawingFile, OlderFilesReadAndOthersAreRefused)
{
    CCamDrawing d;
    FillCamDrawing(d, dir);
    ASSERT_TRUE(d.SaveFile(dir.file("a.mk2"), false));
    const std::string current = ReadAll(dir.file("a.mk2"));
    // "V0.01" ends after the toolpaths.
    std::string v001 = current.substr(0, current.size() - TrailerSize(d));
    std::memcpy(v001.data() + 3, "V0.01", 5);
    WriteAll(dir.file("old.mk2"), v001);
    CCamDrawing old;
    ASSERT_TRUE(old.OpenFile(dir.file("old.mk2"), true, 0));
    EXPECT_EQ(Section(old.m_toolpaths), Section(d.m_toolpaths));
    EXPECT_TRUE(messages.messages.empty());

    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    std::string newer = current;
    std::memcpy(newer.data() + 3, "V0.03", 5);
    const Case cases[] = {
        {"newer", newer, "invalid format version"},
        {"drawing", "mk1V0.03" + current.substr(8), "Unknown file format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        WriteAll(dir.file("x.mk2"), c.bytes);
        CCamDrawing refused;
        EXPECT_FALSE(refused.OpenFile(dir.file("x.mk2"), true, 0));
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].text.find(c.message), std::string::npos);
    }
}

TEST_F(CamDrawingFile, AFailedToolpathSectionStillAppliesThoseReadSoFar)
{
    CCamDrawing d;
    FillCamDrawing(d, dir);
    // The second toolpath names a curve the drawing does not hold.
    d.m_toolpaths[1]->m_curveIds.push_back(999);
    ASSERT_TRUE(d.SaveFile(dir.file("a.mk2"), false));
    std::string bytes = ReadAll(dir.file("a.mk2"));
    const std::string section = Section(d.m_toolpaths);
    const size_t at = bytes.find(section);
    ASSERT_NE(at, std::string::npos);
    // The third record's version made newer than the program knows.
    CMioMemFile records;
    records.m_bDiskImage = 1;
    d.m_toolpaths[0]->Write(&records);
    d.m_toolpaths[1]->Write(&records);
    const size_t third = at + 9 + 4 + records.GetLength();
    bytes[third + 8] = '7';
    WriteAll(dir.file("damaged.mk2"), bytes);
    CCamDrawing reopened;
    ASSERT_TRUE(reopened.OpenFile(dir.file("damaged.mk2"), true, 0));
    ASSERT_EQ(reopened.m_toolpaths.size(), 2u);
    EXPECT_EQ(reopened.m_toolpaths[1]->m_curveIds, (std::vector<uint32_t>{2}));
    EXPECT_EQ(messages.messages.size(), 1u);

    // The stages of the toolpath left out went with it.
    for (CElement* element : *reopened.GetCurves())
        EXPECT_FALSE(element->HasAttachmentItems1(d.m_toolpaths[2]->m_nId)) << element->GetId();
}

// A toolpath record that cannot be read stops the list where it starts: the
// bytes there are not the file's trailer, and the creator and times are not
// taken from them. Saved, the file opens whole.
TEST_F(CamDrawingFile, AToolpathThatCannotBeReadLeavesNoTrailerReadFromItsBytes)
{
    CCamDrawing d;
    FillCamDrawing(d, dir);
    ASSERT_TRUE(d.SaveFile(dir.file("a.mk2"), false));
    std::string bytes = ReadAll(dir.file("a.mk2"));
    const size_t at = bytes.find(Section(d.m_toolpaths));
    ASSERT_NE(at, std::string::npos);
    CMioMemFile first;
    first.m_bDiskImage = 1;
    d.m_toolpaths[0]->Write(&first);
    // The second record's name, after its version, longer than the file.
    const size_t second = at + 9 + 4 + first.GetLength();
    ASSERT_EQ(bytes.substr(second + 4, 5), "v1.00");
    bytes.replace(second + 9, 4, "\xFF\xFF\xFF\x7F");
    WriteAll(dir.file("damaged.mk2"), bytes);
    {
        // A new drawing's creation time is the clock's, read here on both
        // sides so that a slow machine crossing a second does not matter.
        const auto before = int32_t(std::time(nullptr));
        CCamDrawing damaged;
        ASSERT_TRUE(damaged.OpenFile(dir.file("damaged.mk2"), true, 0));
        const auto after = int32_t(std::time(nullptr));
        EXPECT_EQ(damaged.m_toolpaths.size(), 1u);
        EXPECT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(damaged.m_strCreator, CCamDrawing().m_strCreator);
        EXPECT_GE(damaged.m_tCreated, before);
        EXPECT_LE(damaged.m_tCreated, after);
        ASSERT_TRUE(damaged.SaveFile(dir.file("damaged.mk2"), false));
    }
    messages.messages.clear();
    CCamDrawing saved;
    ASSERT_TRUE(saved.OpenFile(dir.file("damaged.mk2"), true, 0));
    EXPECT_EQ(saved.m_toolpaths.size(), 1u);
    EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
}

// A count that disagrees with the toolpaths stored: every toolpath stored
// whole is read, one message says so, and the file's trailer is still
// found; saved again, the file is what it was.
TEST_F(CamDrawingFile, AToolpathCountThatDisagreesKeepsEveryToolpathStoredWhole)
{
    CCamDrawing d;
    FillCamDrawing(d, dir);
    ASSERT_TRUE(d.SaveFile(dir.file("a.mk2"), false));
    const std::string whole = ReadAll(dir.file("a.mk2"));
    const size_t at = whole.find(Section(d.m_toolpaths));
    ASSERT_NE(at, std::string::npos);
    for (const uint32_t count : {0u, 1u, 3u, 5u, 0x7F000004u}) {
        SCOPED_TRACE(count);
        std::string bytes = whole;
        for (int i = 0; i < 4; ++i)
            bytes[at + 9 + i] = char((count >> (8 * i)) & 0xFF);
        WriteAll(dir.file("count.mk2"), bytes);
        messages.messages.clear();
        CCamDrawing counted;
        ASSERT_TRUE(counted.OpenFile(dir.file("count.mk2"), true, 0));
        EXPECT_EQ(counted.m_toolpaths.size(), d.m_toolpaths.size());
        EXPECT_EQ(counted.m_tSaved, d.m_tFixedSaveTime);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(
            messages.messages[0].text.find("gives a Toolpath count of " + std::to_string(count) + ", but 4"),
            std::string::npos)
            << messages.messages[0].text;
        counted.m_tFixedSaveTime = d.m_tFixedSaveTime;
        ASSERT_TRUE(counted.SaveFile(dir.file("count.mk2"), false));
        EXPECT_TRUE(ReadAll(dir.file("count.mk2")) == whole);
    }
}

TEST_F(CamDrawingFile, ADamagedElementRecordKeepsTheElementsBeforeIt)
{
    CCamDrawing d;
    FillCamDrawing(d, dir);
    ASSERT_TRUE(d.SaveFile(dir.file("a.mk2"), false));
    const std::string bytes = ReadAll(dir.file("a.mk2"));
    const size_t body = bytes.find("cdkV"), section = bytes.find(Section(d.m_toolpaths));
    ASSERT_NE(body, std::string::npos);
    ASSERT_NE(section, std::string::npos);
    // Cut short in the middle of the element records.
    WriteAll(dir.file("cut.mk2"), bytes.substr(0, body + (section - body) / 2));
    messages.messages.clear();
    CCamDrawing cut;
    ASSERT_TRUE(cut.OpenFile(dir.file("cut.mk2"), true, 0));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("only the part before the damage"), std::string::npos);
    EXPECT_GT(cut.GetCurves()->CountValid(), 0);
    EXPECT_LT(cut.GetCurves()->CountValid(), d.GetCurves()->CountValid());
    EXPECT_EQ(cut.m_dStockThickness, d.m_dStockThickness);
    // No toolpath was read: no stage is left behind.
    EXPECT_TRUE(cut.m_toolpaths.empty());
    for (CElement* element : *cut.GetCurves())
        for (int32_t id = 0; id < 8; ++id)
            EXPECT_FALSE(element->HasAttachmentItems1(id) || element->HasAttachmentItems3(id)) << id;
}

TEST_F(CamDrawingFile, ToolpathsThatCannotBeMachinedAreLeftOutWithAMessage)
{
    CCamDrawing d;
    FillCamDrawing(d, dir);
    d.m_toolpaths[1]->m_dFinalDepth = 1e6;
    d.m_toolpaths[2]->m_dStartDepth = NAN;
    SaveWithToolpathsAsTheyAre(d, dir.file("a.mk2"));
    CCamDrawing reopened;
    ASSERT_TRUE(reopened.OpenFile(dir.file("a.mk2"), true, 0));
    ASSERT_EQ(reopened.m_toolpaths.size(), 2u);
    EXPECT_EQ(reopened.m_toolpaths[0]->m_strName, "Toolpath 1");
    EXPECT_EQ(reopened.m_toolpaths[1]->m_strName, "Toolpath 4");
    // Told in one box, each with its reason.
    ASSERT_EQ(messages.messages.size(), 1u);
    const std::string& told = messages.messages[0].text;
    EXPECT_NE(told.find("a.mk2' holds the Toolpath 'Toolpath 2', which cannot be machined"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("a.mk2' holds the Toolpath 'Toolpath 3', which cannot be machined"),
              std::string::npos)
        << told;
    // Their stages went with them: a new toolpath taking the id of one
    // computes its own.
    CElement* part = reopened.GetCurves()->FindById(2);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->HasAttachmentItems1(1));
    EXPECT_FALSE(part->HasAttachmentItems1(2));

    // The reproductions of depths of 1e6, 1e308 and NaN in the fuzz corpus
    // (after the byte that picks a plain stream).
    for (const char* name : {"depth_1e6", "depth_1e308", "depth_nan"}) {
        SCOPED_TRACE(name);
        const std::string seed = ReadAll(std::string(TF_MK2_SEEDS) + "/" + name);
        ASSERT_GT(seed.size(), 1u);
        WriteAll(dir.file("seed.mk2"), seed.substr(1));
        messages.messages.clear();
        CCamDrawing hostile;
        ASSERT_TRUE(hostile.OpenFile(dir.file("seed.mk2"), true, 0));
        EXPECT_TRUE(hostile.m_toolpaths.empty());
        EXPECT_EQ(messages.messages.size(), 1u);
    }

    // A step-over far too small for the part it clears: a million lines.
    CCamDrawing fine;
    FillCamDrawing(fine, dir);
    fine.m_toolpaths[1]->m_tool.m_dStepOver = 1e-4;
    SaveWithToolpathsAsTheyAre(fine, dir.file("fine.mk2"));
    messages.messages.clear();
    CCamDrawing fineAgain;
    ASSERT_TRUE(fineAgain.OpenFile(dir.file("fine.mk2"), true, 0));
    ASSERT_EQ(fineAgain.m_toolpaths.size(), 3u);
    EXPECT_EQ(fineAgain.m_toolpaths[1]->m_strName, "Toolpath 3");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("'Toolpath 2'"), std::string::npos);

    // A tool of -6 mm (it would cut on the outline) and drilling plunges
    // from 5 below the stock top (rapids into the material).
    CCamDrawing sized;
    FillCamDrawing(sized, dir);
    sized.m_toolpaths[0]->m_tool.m_dDiameter = -6;
    sized.m_toolpaths[3]->m_dDrillClearance = -5;
    SaveWithToolpathsAsTheyAre(sized, dir.file("sized.mk2"));
    messages.messages.clear();
    CCamDrawing sizedAgain;
    ASSERT_TRUE(sizedAgain.OpenFile(dir.file("sized.mk2"), true, 0));
    ASSERT_EQ(sizedAgain.m_toolpaths.size(), 2u);
    ASSERT_EQ(messages.messages.size(), 1u);
    const std::string& sizedTold = messages.messages[0].text;
    EXPECT_NE(sizedTold.find("sized.mk2' holds the Toolpath 'Toolpath 1', with a tool whose diameter"),
              std::string::npos)
        << sizedTold;
    EXPECT_NE(sizedTold.find("sized.mk2' holds the Toolpath 'Toolpath 4', whose drilling or "
                             "plunge clearance is below 0"),
              std::string::npos)
        << sizedTold;

    // A hostile file of many such toolpaths: still one box, the first few
    // with their reasons, then how many more.
    CCamDrawing many;
    FillCamDrawing(many, dir);
    for (int i = 0; i < 9; ++i) {
        many.m_toolpaths.push_back(std::make_unique<CToolpath>(*many.m_toolpaths[0]));
        many.m_toolpaths.back()->m_strName = "Deep " + std::to_string(i);
        many.m_toolpaths.back()->m_nId = 10 + i;
        many.m_toolpaths.back()->m_dFinalDepth = 1e6;
    }
    SaveWithToolpathsAsTheyAre(many, dir.file("many.mk2"));
    messages.messages.clear();
    CCamDrawing manyAgain;
    ASSERT_TRUE(manyAgain.OpenFile(dir.file("many.mk2"), true, 0));
    EXPECT_EQ(manyAgain.m_toolpaths.size(), 4u);
    ASSERT_EQ(messages.messages.size(), 1u);
    const std::string& manyTold = messages.messages[0].text;
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(manyTold.find("'Deep " + std::to_string(i) + "'") != std::string::npos, i < 5) << i;
    EXPECT_NE(manyTold.find("many.mk2' holds 4 more Toolpath(s) that cannot be machined"), std::string::npos)
        << manyTold;
}

// Stage items carry minus their toolpath's id in 16 bits: a file of more
// toolpaths than such ids tell apart keeps as many as they do, and tells
// the rest by name in the one box of the read.
TEST_F(CamDrawingFile, ToolpathsBeyondWhatIdsTellApartAreLeftOutWithAMessage)
{
    CCamDrawing d;
    FillCamDrawing(d, dir);
    const CToolpath along = *d.m_toolpaths[2];
    for (int32_t id = 5; id <= CToolpath::kMaxId + 2; ++id) {
        d.m_toolpaths.push_back(std::make_unique<CToolpath>(along));
        d.m_toolpaths.back()->m_nId = id;
        d.m_toolpaths.back()->m_strName = "Copy " + std::to_string(id);
    }
    ASSERT_TRUE(d.SaveFile(dir.file("a.mk2"), false));
    messages.messages.clear();
    CCamDrawing reopened;
    ASSERT_TRUE(reopened.OpenFile(dir.file("a.mk2"), true, 0));
    ASSERT_EQ(reopened.m_toolpaths.size(), size_t(CToolpath::kMaxId));
    for (size_t i = 0; i < reopened.m_toolpaths.size(); ++i)
        ASSERT_EQ(reopened.m_toolpaths[i]->m_nId, int32_t(i + 1));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("2 Toolpath(s) were left out: 'Copy 32768', 'Copy 32769'"),
              std::string::npos)
        << messages.messages[0].text;
    // The first toolpaths keep their stages.
    EXPECT_TRUE(reopened.GetCurves()->FindById(2)->HasAttachmentItems1(1));
    EXPECT_EQ(reopened.m_toolpaths.NextId(), -1);
}

TEST_F(CamDrawingFile, ABridgeOrAToolpathTheReaderRefusesCostsOnlyItself)
{
    CCamDrawing d;
    FillCamDrawing(d, dir);
    ASSERT_TRUE(d.SaveFile(dir.file("a.mk2"), false));
    std::string bytes = ReadAll(dir.file("a.mk2"));
    // As an older program wrote them: the first bridge at NaN, and the tool
    // of the second toolpath of a diameter of NaN.
    const std::string place = Doubles({50, -4, 4});
    const size_t bridge = bytes.find(place);
    ASSERT_NE(bridge, std::string::npos);
    ASSERT_EQ(bytes.find(place, bridge + 1), std::string::npos);
    bytes.replace(bridge, 8, Doubles({NAN}));
    const std::string section = Section(d.m_toolpaths);
    const size_t at = bytes.find(section);
    ASSERT_NE(at, std::string::npos);
    d.m_toolpaths[1]->m_tool.m_dDiameter = NAN;
    CMioMemFile asTheyAre;
    d.m_toolpaths.Write(&asTheyAre);
    bytes.replace(at, section.size(), std::string(asTheyAre.View()));
    WriteAll(dir.file("damaged.mk2"), bytes);

    messages.messages.clear();
    CCamDrawing reopened;
    ASSERT_TRUE(reopened.OpenFile(dir.file("damaged.mk2"), true, 0));
    EXPECT_EQ(reopened.GetCurves()->CountValid(), d.GetCurves()->CountValid());
    CElement* part = reopened.GetCurves()->FindById(2);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->GetAttachment()->bridges.size(), 1u);
    EXPECT_EQ(part->GetAttachment()->bridges[0]->m_pos.y, 84);
    ASSERT_EQ(reopened.m_toolpaths.size(), 3u);
    EXPECT_EQ(reopened.m_toolpaths[1]->m_strName, "Toolpath 3");
    EXPECT_FALSE(part->HasAttachmentItems1(2));
    // Told once: which toolpath, and how many bridges.
    ASSERT_EQ(messages.messages.size(), 1u);
    const std::string& told = messages.messages[0].text;
    EXPECT_NE(told.find("1 Toolpath(s) could not be read and were left out: 'Toolpath 2'"),
              std::string::npos);
    EXPECT_NE(told.find("1 Bridge(s)"), std::string::npos);
    EXPECT_NE(told.find("damaged.mk2"), std::string::npos);
}

TEST_F(CamDrawingFile, ASaveThatWouldNotReadBackFailsAndKeepsTheOldFile)
{
    const struct {
        const char* name;
        void (*spoil)(CCamDrawing&);
    } cases[] = {
        {"bridge at NaN",
         [](CCamDrawing& d) { d.GetCurves()->FindById(2)->GetAttachment()->bridges[0]->m_pos.x = NAN; }},
        {"bridge height infinite",
         [](CCamDrawing& d) { d.GetCurves()->FindById(2)->GetAttachment()->bridges.m_dHeight = INFINITY; }},
        {"tool not a number", [](CCamDrawing& d) { d.m_toolpaths[2]->m_preDrillTool.m_dStepDown = NAN; }},
        {"toolpath that cannot be machined", [](CCamDrawing& d) { d.m_toolpaths[0]->m_dSafeZ = 1e9; }},
    };
    for (const auto& c : cases) {
        for (bool compressed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (compressed ? " zipped" : ""));
            CCamDrawing d;
            FillCamDrawing(d, dir);
            ASSERT_TRUE(d.SaveFile(dir.file("a.mk2"), compressed));
            const std::string saved = ReadAll(dir.file("a.mk2"));
            c.spoil(d);
            messages.messages.clear();
            EXPECT_FALSE(d.SaveFile(dir.file("a.mk2"), compressed));
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_NE(messages.messages[0].text.find("could not be read back"), std::string::npos);
            EXPECT_EQ(ReadAll(dir.file("a.mk2")), saved);
        }
    }
}

TEST_F(CamDrawingFile, BackupsGoThroughATemporaryFile)
{
    CCamDrawing d;
    FillCamDrawing(d, dir);
    EXPECT_EQ(d.GetBackupPath(), dir.file("part.bck2"));
    EXPECT_EQ(d.GetBackupTempPath(), dir.file("part.bck2.temp"));
    WriteAll(dir.file("part.bck2"), "an older backup");
    WriteAll(dir.file("part.bck2.temp"), "left by a crash");
    d.SetModified();
    d.WriteBackup();
    d.WaitBackup();
    EXPECT_FALSE(std::filesystem::exists(dir.file("part.bck2.temp")));
    CCamDrawing restored;
    ASSERT_TRUE(restored.OpenFile(dir.file("part.bck2"), true, 0));
    EXPECT_EQ(Section(restored.m_toolpaths), Section(d.m_toolpaths));
    EXPECT_EQ(d.m_nChangesSinceBackup.load(), 0);

    // A backup that cannot replace the old one leaves no temporary file.
    std::filesystem::remove(dir.file("part.bck2"));
    std::filesystem::create_directory(dir.file("part.bck2"));
    std::filesystem::create_directory(dir.file("part.bck2/keep"));
    d.SetModified();
    d.WriteBackup();
    d.WaitBackup();
    EXPECT_FALSE(std::filesystem::exists(dir.file("part.bck2.temp")));
    EXPECT_EQ(d.m_nChangesSinceBackup.load(), 1);

    // An unnamed drawing backs up in the user data folder; a name without a
    // dot gets none.
    const std::string saved = g_strUserDataFolder;
    g_strUserDataFolder = dir.folder();
    CCamDrawing unnamed;
    unnamed.Attach("", nullptr);
    EXPECT_EQ(unnamed.GetBackupPath(), dir.file("unnamed.bck2"));
    g_strUserDataFolder = saved;
    unnamed.m_strPathName = dir.file("nodot");
    EXPECT_EQ(unnamed.GetBackupPath(), "");
}

TEST_F(CamDrawingFile, UndoAndRedoRestoreToolpathsAndBridges)
{
    CCamDrawing d;
    FillCamDrawing(d, dir);
    d.SaveUndoState();
    const std::string before = Section(d.m_toolpaths);
    d.SetUndoAction(UNDO_TOOLPATHS);
    d.GetUndoState()->toolpathId = 1;
    d.m_toolpaths[0]->m_strName = "Renamed";
    d.m_toolpaths.DetachAt(3);
    d.SaveUndoState();
    const std::string after = Section(d.m_toolpaths);
    CElement* part = d.GetCurves()->FindById(2);
    ASSERT_TRUE(part->HasAttachmentItems1(1));
    d.Undo();
    EXPECT_EQ(Section(d.m_toolpaths), before);
    EXPECT_FALSE(part->HasAttachmentItems1(1)); // the changed toolpath's geometry goes
    EXPECT_TRUE(part->HasAttachmentItems1(2));
    d.Redo();
    EXPECT_EQ(Section(d.m_toolpaths), after);

    // Bridges: the state keeps the curves' bridges before the change.
    d.SetUndoAction(UNDO_BRIDGES);
    d.GetUndoState()->AddEntityId(part->GetId());
    d.GetUndoState()->bridges.AppendFrom(part->GetAttachment()->bridges, part->GetId());
    part->GetAttachment()->bridges.clear();
    part->GetAttachment()->bridges.AddNew(CPointListPoint(0, 0, 1), 9, 3, -1);
    d.SaveUndoState();
    d.Undo();
    ASSERT_EQ(part->GetAttachment()->bridges.size(), 2u);
    EXPECT_EQ(part->GetAttachment()->bridges[0]->m_dLength, 4);
    EXPECT_EQ(part->GetAttachment()->bridges.m_dHeight, 1.5);
    d.Redo();
    ASSERT_EQ(part->GetAttachment()->bridges.size(), 1u);
    EXPECT_EQ(part->GetAttachment()->bridges[0]->m_dLength, 9);
}

TEST_F(CamDrawingFile, KernelTolerancesFollowTheDrawingsSize)
{
    CCamDrawing d;
    d.Attach(dir.file("big.mk2"), new CDDKCurves());
    AppendLine(*d.GetCurves(), 0, 0, 2000, 500);
    d.GetCurves()->RecalcExtents(false);
    d.AdaptTolerances();
    EXPECT_NEAR(gk_get_tolerance_factor(), 4000, 1e-9);
    EXPECT_EQ(gk_get_zero_tolerance(), 1e-9);
    ASSERT_TRUE(d.SaveFile(dir.file("big.mk2"), false));
    CMioMemFile in{std::string_view(ReadAll(dir.file("big.mk2")))};
    in.m_bDiskImage = 1;
    CCamDrawing read;
    ASSERT_TRUE(read.ReadStream(&in, 0));
    EXPECT_NEAR(gk_get_tolerance_factor(), 2000, 1e-9);
    EXPECT_EQ(gk_get_zero_tolerance(), 1e-8);
}
