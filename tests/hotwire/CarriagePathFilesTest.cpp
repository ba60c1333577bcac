/*
 * Checks the files written from carriage paths: the GMFC cut file, DAT, HPGL and DXF. Text formats
 * are compared character by character, and DXF through its entities and by loading a written file
 * again. The fixture replaces the message display and the save dialog with recorders, so a test
 * sets the dialog's answer first, calls the writer, then looks at the file, the remembered path
 * and what was asked. In the paths, flag 1 marks a positioning move to the point and flag 0 a
 * cutting move.
 */
#include "HotwireFixture.h"

#include "common/CommaLocale.h"
#include "common/MessageRecorder.h"
#include "core/FileChoiceService.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "dxf/DxfDrawing.h"
#include "hotwire/CarriagePathFiles.h"
#include "hotwire/GmfcCutDlg.h"

#include <cmath>
#include <optional>

namespace {

// Answers the save dialog with a scripted path (none: Cancel) and records
// what it was asked.
class FileChoiceRecorder : public IFileChoiceService
{
public:
    // Installs itself for its own lifetime and puts the earlier service back at the end, so
    // recorders must be destroyed in the reverse order of their creation.
    FileChoiceRecorder() : m_previous(SetFileChoiceService(this)) {}
    ~FileChoiceRecorder() override { SetFileChoiceService(m_previous); }

    bool ChooseSaveFile(std::string& path, const std::string& filter, const std::string& extension) override
    {
        // Recorded before the answer is looked at, so cancelled dialogs count too, and the path
        // kept is the one proposed, not the one chosen.
        asked.push_back({path, filter, extension});
        if (!answer)
            return false;
        path = *answer;
        return true;
    }

    struct Request {
        std::string path, filter, extension;
    };
    std::vector<Request> asked;
    std::optional<std::string> answer;

private:
    IFileChoiceService* m_previous;
};

CPointList Path(std::initializer_list<CPointListPoint> points)
{
    CPointList path;
    for (const CPointListPoint& p : points)
        path.AddPoint(p.x, p.y, p.flag);
    return path;
}

class CarriagePathFiles : public HotwireTest
{
protected:
    MessageRecorder messages;
    FileChoiceRecorder chooser;
};

TEST_F(CarriagePathFiles, GmfcFileMatchesItsFileAndReportsTheTime)
{
    // The second pass runs under a locale with a decimal comma, and the file must still match the
    // same stored bytes. The locale object ends with its pass.
    for (bool comma : {false, true}) {
        std::optional<CommaLocale> locale;
        if (comma) {
            locale.emplace();
            REQUIRE_COMMA_LOCALE(*locale);
        }
        CGmfcCutDlg gmfc;
        gmfc.m_strFoamName = "EPS 20";
        gmfc.m_nHeat = 65;
        const CFixtureCut cut = SmallCut();
        const std::string name = dir.file("small.cut");
        // The recorder outlives the passes, so the first pass's message has to go before the count
        // of one is checked.
        messages.messages.clear();
        ASSERT_TRUE(gmfc.WriteGmfcCutFile(name, cut.leftPath, cut.rightPath));
        EXPECT_EQ(ReadAll(name), ReadAll(HotwireDataPath("files/small.cut")));
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "Totale cutting time = 1' : 57\"");
        EXPECT_EQ(messages.messages[0].type, unsigned(MB_ICONINFORMATION));
    }
}

TEST_F(CarriagePathFiles, GmfcTimesOfEachMove)
{
    CGmfcCutDlg gmfc; // 2 mm/s cutting, 4 mm/s positioning
    double total = 0.0;
    // Each carriage's distance, the larger one counting; a point on the one
    // before gets 0.01 s; the same list on both sides gives XG = XD.
    const CPointList path = Path({{0, 0, 1}, {0, 40, 1}, {30, 40, 0}, {30, 40, 0}});
    // The 40 mm move has flag 1 and takes 40 / 4 = 10 s, the 30 mm cut 30 / 2 = 15 s, and the
    // repeated point 0.01 s, which adds up to 25.01. Each T is the time of its own move, not a
    // running sum.
    EXPECT_EQ(gmfc.FormatGmfcCut(path, path, total),
              "F:default\nN:default\nHw:50\n"
              "T:0.000000 XG:0.000000 YG:0.000000 XD:0.000000 YD:0.000000 \n"
              "T:10.000000 XG:0.000000 YG:40.000000 XD:0.000000 YD:40.000000 \n"
              "T:15.000000 XG:30.000000 YG:40.000000 XD:30.000000 YD:40.000000 \n"
              "T:0.010000 XG:30.000000 YG:40.000000 XD:30.000000 YD:40.000000 \n");
    EXPECT_DOUBLE_EQ(total, 25.01);

    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions of a second are dropped, not rounded, and minutes run on past 60. A huge time is
    // held at the largest int: 2147483647 s is 35791394 minutes and 7 seconds.
    const Case times[] = {
        {125.4, "2' : 5\""}, {59.99, "0' : 59\""}, {3600.0, "60' : 0\""}, {1e300, "35791394' : 7\""}};
    for (const Case& c : times)
        EXPECT_EQ(FormatCuttingTime(c.seconds), std::string("Totale cutting time = ") + c.text);
}

TEST_F(CarriagePathFiles, GmfcRefusesUnequalListsAndReportsAFileThatCannotBeWritten)
{
    CGmfcCutDlg gmfc;
    const CFixtureCut cut = SmallCut();
    CPointList shorter = cut.rightPath;
    // One point less on the right leaves the lists without a partner for each point. The writer
    // must then refuse before it creates a file, and without a message.
    shorter.RemoveAt(0);
    EXPECT_FALSE(gmfc.WriteGmfcCutFile(dir.file("a.cut"), cut.leftPath, shorter));
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.cut")));
    EXPECT_TRUE(messages.messages.empty());

    const std::string missing = dir.file("no/such/folder.cut");
    EXPECT_FALSE(gmfc.WriteGmfcCutFile(missing, cut.leftPath, cut.rightPath));
    ASSERT_EQ(messages.messages.size(), 1u);
    // A search from position 0 that must match there tests the beginning; the text after the line
    // break is left open.
    EXPECT_EQ(messages.messages[0].text.rfind("Failure on " + missing + "\n", 0), 0u);
}

TEST_F(CarriagePathFiles, DatFilesInDisplayUnits)
{
    const CPointList path = Path({{0, 0, 1}, {25.4, -12.7, 0}, {100.123456789, 3, 0}});
    for (bool inches : {false, true}) {
        SetInches(inches);
        // Set anew in each pass, because a successful write replaces it with the chosen path.
        std::string remembered = dir.file("proposed.dat");
        chooser.answer = dir.file(inches ? "Left in.dat" : "Left.dat");
        ASSERT_TRUE(WriteCarriagePathDat(remembered, path));
        EXPECT_EQ(remembered, *chooser.answer);
        // The first line is the chosen file's name without its extension, followed by an empty
        // line. Coordinates have seven decimals and follow the display unit: 25.4 mm becomes
        // 1.0000000 in inches, and 100.123456789 mm becomes 3.9418684. The flags are not written.
        EXPECT_EQ(
            ReadAll(*chooser.answer),
            inches
                ? "Left in\r\n\r\n0.0000000\t0.0000000\r\n1.0000000\t-0.5000000\r\n3.9418684\t0.1181102\r\n"
                : "Left\r\n\r\n0.0000000\t0.0000000\r\n25.4000000\t-12.7000000\r\n"
                  "100.1234568\t3.0000000\r\n");
    }
    ASSERT_EQ(chooser.asked.size(), 2u);
    EXPECT_EQ(chooser.asked[0].path, dir.file("proposed.dat"));
    EXPECT_EQ(chooser.asked[0].filter, LoadString(64511));
    EXPECT_EQ(chooser.asked[0].extension, "dat");
}

TEST_F(CarriagePathFiles, HpglFilesInPlotterUnitsTenRecordsALine)
{
    SetInches(true); // no effect on plotter units
    // There are 40 units to the millimetre. The first record lifts the pen with PU and the later
    // ones use PD, while the flag selects SP3 for 1 and SP2 for 0. For -1.2 the sum is -48 + 0.5 =
    // -47.5, cut to -47; for 3.0124 it is 120.996, cut to 120.
    EXPECT_EQ(FormatCarriagePathHpgl(Path({{0, 0, 1}, {-1.2, 10, 0}, {2.5, 3.0124, 1}})),
              "IN;\nSP3;PU0,0;\nSP2;PD-47,400;SP3;PD100,120;");
    // Plus a half, then truncated toward zero: negative values end up to a
    // unit and a half above their exact value, as plotter files always had.
    const struct {
        double mm;
        int units;
    } rounding[] = {{-1.2, -47}, {-0.04, -1},    {-0.03, 0},   {-0.0125, 0},      {0.0124, 0},
                    {0.0125, 1}, {-1.2375, -49}, {1.2375, 50}, {-1000.0, -39999}, {1000.0, 40000}};
    for (const auto& r : rounding)
        EXPECT_EQ(FormatCarriagePathHpgl(Path({{0, 0, 1}, {r.mm, 0, 0}})),
                  "IN;\nSP3;PU0,0;\nSP2;PD" + std::to_string(r.units) + ",0;")
            << r.mm;
    CPointList twelve;
    for (int i = 0; i < 12; ++i)
        twelve.AddPoint(i, 0, 0);
    // Line breaks follow record 0 and record 10, so the start stands alone, ten records share the
    // next line and the twelfth begins a third. No break follows the last record.
    EXPECT_EQ(FormatCarriagePathHpgl(twelve), "IN;\nSP2;PU0,0;\n"
                                              "SP2;PD40,0;SP2;PD80,0;SP2;PD120,0;SP2;PD160,0;SP2;PD200,0;"
                                              "SP2;PD240,0;SP2;PD280,0;SP2;PD320,0;SP2;PD360,0;SP2;PD400,0;\n"
                                              "SP2;PD440,0;");
    // Out of range coordinates stay in the int range.
    EXPECT_EQ(FormatCarriagePathHpgl(Path({{1e300, -1e300, 0}, {std::nan(""), 0, 0}})),
              "IN;\nSP2;PU2147483647,-2147483648;\nSP2;PD0,0;");

    std::string remembered;
    chooser.answer = dir.file("path.plt");
    ASSERT_TRUE(WriteCarriagePathHpgl(remembered, Path({{0, 0, 1}, {1, 1, 0}})));
    // The formatted text has bare line feeds, while the file holds a carriage return before each.
    EXPECT_EQ(ReadAll(dir.file("path.plt")), "IN;\r\nSP3;PU0,0;\r\nSP2;PD40,40;");
    EXPECT_EQ(chooser.asked.back().filter, LoadString(64512));
    EXPECT_EQ(chooser.asked.back().extension, "");
}

TEST_F(CarriagePathFiles, ShortPathsAndCancelWriteNothing)
{
    const CPointList one = Path({{5, 5, 0}});
    std::string remembered = "kept.dat";
    chooser.answer = dir.file("x");
    EXPECT_FALSE(WriteCarriagePathDat(remembered, one));
    EXPECT_FALSE(WriteCarriagePathHpgl(remembered, one));
    EXPECT_FALSE(WriteCarriagePathDxf(remembered, one, kDxfRenderLines));
    EXPECT_TRUE(chooser.asked.empty()); // no dialog for a single point

    // Two points are enough to reach the dialog, so here it is the Cancel that stops the writers.
    // Each asks once and must leave the remembered path and the folder as they were.
    chooser.answer.reset();
    const CPointList two = Path({{0, 0, 1}, {5, 5, 0}});
    EXPECT_FALSE(WriteCarriagePathDat(remembered, two));
    EXPECT_FALSE(WriteCarriagePathHpgl(remembered, two));
    EXPECT_FALSE(WriteCarriagePathDxf(remembered, two, kDxfRenderLines));
    EXPECT_EQ(chooser.asked.size(), 3u);
    EXPECT_EQ(remembered, "kept.dat");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(CarriagePathFiles, DxfEntitiesOfEachRenderType)
{
    // The flags run 1, 1, 0, 0, 0, 1, and point 4 repeats point 3. That gives three runs, a change
    // of flag in both directions and one move of no length.
    const CPointList path = Path({{0, 0, 1}, {0, 20, 1}, {10, 20, 0}, {40, 20, 0}, {40, 20, 0}, {0, 20, 1}});
    struct Entity {
        int kind;
        int color;
        int vertices; // polylines only
    };
    struct Case {
        int type;
        std::vector<Entity> entities;
    };
    const int poly = ELEM_POLYLINE, line = ELEM_LINE, point = ELEM_POINT;
    // The single polyline mixes both kinds of move and keeps the colour of a new element, which is
    // therefore read from one. The other types use colour 3 for flag 1 and colour 1 for flag 0, a
    // line taking the flag of its end point.
    const int defaultColor = CDDKCurves().AddNew()->GetColor();
    // Polylines drop the repeated point.
    const Case cases[] = {
        {kDxfRenderPolyline, {{poly, defaultColor, 5}}},
        // Runs of equal flags, each from the last point of the run before.
        {kDxfRenderPolylines, {{poly, 3, 2}, {poly, 1, 3}, {poly, 3, 2}}},
        // A line between two equal points becomes a point.
        {kDxfRenderLines, {{line, 3, 0}, {line, 1, 0}, {line, 1, 0}, {point, 1, 0}, {line, 3, 0}}},
        {kDxfRenderPoints,
         {{point, 3, 0}, {point, 3, 0}, {point, 1, 0}, {point, 1, 0}, {point, 1, 0}, {point, 3, 0}}},
        {7, {}},
    };
    // In the case of separate polylines, the middle run starts at (0,20), goes through (10,20) to
    // (40,20) and drops the repeat, hence 3 vertices. The last case, 7, is none of the render
    // types and must add nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CDDKCurves list;
        AddCarriagePathEntities(list, path, c.type);
        // Has to be an ASSERT, because the loop below uses the list's count to index the expected
        // entities.
        ASSERT_EQ(list.GetCount(), int(c.entities.size()));
        for (int i = 0; i < list.GetCount(); ++i) {
            CElement* e = list.GetAt(i);
            EXPECT_EQ(e->GetKind(), c.entities[size_t(i)].kind) << i;
            EXPECT_EQ(e->GetColor(), c.entities[size_t(i)].color) << i;
            if (e->GetKind() == poly) {
                CPointList vertices;
                e->GetVertices(vertices);
                EXPECT_EQ(int(vertices.size()), c.entities[size_t(i)].vertices) << i;
            }
        }
    }

    // Inches: the entities scaled about the origin.
    SetInches(true);
    CDDKCurves list;
    AddCarriagePathEntities(list, path, kDxfRenderPolyline);
    CPointList vertices;
    list.GetAt(0)->GetVertices(vertices);
    ASSERT_EQ(vertices.size(), 5u);
    // Vertex 3 is (40,20), the last one before the dropped repeat.
    EXPECT_NEAR(vertices[3]->x, 40.0 / 25.4, 1e-12);
    EXPECT_NEAR(vertices[3]->y, 20.0 / 25.4, 1e-12);
}

} // namespace

// The DXF file of a path holds its entities in display units.
TEST_F(CarriagePathFiles, DxfFileOfAPathInInches)
{
    const std::string savedFolder = g_strProgramFolder;
    g_strProgramFolder = std::string(TF_PROGRAM_DIR) + "/";
    SetInches(true);
    std::string remembered;
    chooser.answer = dir.file("path.dxf");
    const CPointList path = Path({{0, 0, 1}, {25.4, 0, 0}, {25.4, 50.8, 0}});
    // An EXPECT and not an ASSERT: a failing ASSERT would leave the test before the global program
    // folder is put back on the next line.
    EXPECT_TRUE(WriteCarriagePathDxf(remembered, path, kDxfRenderLines));
    g_strProgramFolder = savedFolder;
    EXPECT_EQ(remembered, dir.file("path.dxf"));
    EXPECT_EQ(chooser.asked.back().filter, LoadString(62875));
    EXPECT_EQ(chooser.asked.back().extension, "dxf");
    EXPECT_TRUE(messages.messages.empty());

    CDxfDrawing dxf;
    ASSERT_TRUE(dxf.Create());
    ASSERT_TRUE(dxf.Load(dir.file("path.dxf")));
    const DxfEntityStream& entities = dxf.Handle()->entities;
    // Three points make two lines. The first ends at 25.4 mm, read back as 1.0, and the second at
    // 50.8 mm, read back as 2.0. Both are cuts, so the colour is 1.
    ASSERT_EQ(entities.Count(), 2u);
    const auto& first = entities.At(0).As<DxfLineData>();
    const auto& second = entities.At(1).As<DxfLineData>();
    EXPECT_EQ(entities.At(0).header->colour, 1);
    EXPECT_EQ(first.end.x, 1.0);
    EXPECT_EQ(second.end.y, 2.0);
    dxf.Close();
}
