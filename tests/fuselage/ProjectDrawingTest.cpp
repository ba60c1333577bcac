// The project drawing: made from the outline template the program ships,
// templates imported and exported, the outlines fitted, measured and moved
// to the nose, and the formers drawn on it.
#include "FuselageTestSupport.h"

#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/ProgramContext.h"
#include "core/ProgramGlobals.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/LayerTable.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

// The outline templates folder for the life of the scope.
class TemplatesFolder
{
public:
    explicit TemplatesFolder(const std::string& folder) : m_saved(g_strOutlineTemplatesFolder)
    {
        g_strOutlineTemplatesFolder = folder;
    }
    ~TemplatesFolder() { g_strOutlineTemplatesFolder = m_saved; }

private:
    std::string m_saved;
};

std::string ShippedTemplates()
{
    return QCoreApplication::applicationDirPath().toStdString() + "/InstOutlineTemplates/";
}

const char* const kLayers[] = {"SIDE_UPPER", "SIDE_LOWER",    "TOP_RIGHT",  "TOP_LEFT",
                               "FORMERS",    "CONTROL_LINES", "WING_SLOTS", "CANOPY_SLOTS"};

// The ids, kinds and layers of a drawing's elements.
std::vector<std::tuple<int, int, int>> Content(CDDKCurves& list)
{
    std::vector<std::tuple<int, int, int>> out;
    for (CElement* e : list)
        out.emplace_back(e->GetId(), e->GetKind(), e->GetLayer());
    return out;
}

double SideLength(CProgetto& project)
{
    CPointListPoint front, rear;
    project.m_pDrawing->GetCurves()->GetLayerEndPoints("SIDE_UPPER", &front, &rear);
    return rear.x - front.x;
}

} // namespace

TEST(ProjectDrawing, ANewProjectTakesTheShippedTemplate)
{
    MessageRecorder messages;
    TemplatesFolder folder(ShippedTemplates());
    CProgetto project("");
    CDDKCurves& list = *project.m_pDrawing->GetCurves();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(list.GetLayerTable()->Find(kLayers[i]), list.GetLayerTable()->Find(kLayers[0]) + i)
            << kLayers[i];
    EXPECT_DOUBLE_EQ(SideLength(project), 1000);
    // The same outlines the program makes itself.
    ASSERT_EQ(project.CreaCurveRenderedOutlines(1), 1);
    CTestHost builtIn;
    COrdinata former, expected;
    former.PosPerc = expected.PosPerc = 0.35;
    ComputeFormer(project, former, 0);
    ComputeFormer(builtIn, expected, 0);
    EXPECT_DOUBLE_EQ(former.m_YUpperMM, expected.m_YUpperMM);
    EXPECT_DOUBLE_EQ(former.m_HalfWidthMM, expected.m_HalfWidthMM);
    EXPECT_TRUE(messages.messages.empty());
}

TEST(ProjectDrawing, TemplatesWrittenAndReadAgain)
{
    TempDir dir;
    MessageRecorder messages;
    TemplatesFolder folder(dir.folder());
    // A project whose outlines are fitted to 600 mm, saved as the template...
    {
        CProgetto project("");
        project.x1ImmagineFullMM = 0;
        project.x2ImmagineFullMM = 600;
        ASSERT_EQ(project.RefineSideOutlines(1), 1);
        ASSERT_EQ(project.RefineTopOutlines(1), 1);
        ASSERT_EQ(project.ExportOutlines(dir.file("Default.dfo")), 1);
    }
    // ... gives new projects those outlines.
    CProgetto project("");
    EXPECT_NEAR(SideLength(project), 600, 0.01);
    EXPECT_TRUE(messages.messages.empty());

    // A drawing without the outline layers is refused and changes nothing.
    CCadDrawing bare;
    bare.Attach("", nullptr);
    bare.GetCurves()->GetLayerTable()->Add(CLayer("SIDE_UPPER"), false);
    bare.GetCurves()->CreateDefaultSideOutlines();
    ASSERT_TRUE(bare.SaveFile(dir.file("Bare.dfo"), false));
    const auto before = Content(*project.m_pDrawing->GetCurves());
    EXPECT_EQ(project.ImportSideOutlines(dir.file("Bare.dfo")), 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              "The file '" + dir.file("Bare.dfo") + "' is not a right outline template");
    EXPECT_EQ(messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONERROR));
    EXPECT_EQ(Content(*project.m_pDrawing->GetCurves()), before);
    // A file that is no drawing, or none at all, fails without a word.
    std::ofstream(dir.file("Broken.dfo")) << "not a drawing";
    EXPECT_EQ(project.ImportTopOutlines(dir.file("Broken.dfo")), 0);
    EXPECT_EQ(project.ImportTopOutlines(dir.file("Missing.dfo")), 0);
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(Content(*project.m_pDrawing->GetCurves()), before);
}

TEST(ProjectDrawing, ADamagedOrMissingTemplateGivesTheBuiltInOutlines)
{
    TempDir dir;
    MessageRecorder messages;
    TemplatesFolder folder(dir.folder());
    CProgetto missing("");
    EXPECT_DOUBLE_EQ(SideLength(missing), 1000);
    std::ofstream(dir.file("Default.dfo")) << "mk1V0.03 and then nothing that makes sense";
    CProgetto damaged("");
    EXPECT_DOUBLE_EQ(SideLength(damaged), 1000);
    EXPECT_TRUE(messages.messages.empty());
}

TEST(ProjectDrawing, RenderedOutlinesStartAtTheNose)
{
    CProgetto project("");
    project.m_pDrawing->GetCurves()->MoveAll(123, 456);
    ASSERT_EQ(project.CreaCurveRenderedOutlines(1), 1);
    for (CDDKCurves* set :
         {&project.m_SideUpper, &project.m_SideLower, &project.m_TopRight, &project.m_TopLeft}) {
        CPointListPoint start;
        ASSERT_FALSE(set->empty());
        set->GetAt(0)->GetEndPointXY(0, &start);
        EXPECT_NEAR(start.x, 0, 1e-9);
        EXPECT_NEAR(start.y, 0, 1e-9);
        EXPECT_NEAR(set->GetExtents(false).right, 1000, 1e-6);
    }
}

TEST(ProjectDrawing, OutlinesFittedToThePicturesAndMeasured)
{
    const double tolerance = ProgramContext().GeometricTolerance;
    CProgetto project("");
    project.x1ImmagineFullMM = 50;
    project.x2ImmagineFullMM = 850;
    project.AltezzaApproxMM = 123.456;
    ASSERT_EQ(project.RefineSideOutlines(0), 1);
    EXPECT_EQ(ProgramContext().GeometricTolerance, tolerance);
    CDDKCurves& list = *project.m_pDrawing->GetCurves();
    CDoubleRect side = list.GetLayerExtents("SIDE_UPPER");
    side.Include(list.GetLayerExtents("SIDE_LOWER"));
    EXPECT_NEAR(side.left, 50, 0.01);
    EXPECT_NEAR(side.right, 850, 0.01);
    EXPECT_NEAR(side.Height(), 123.456, 0.01);

    // Measured, the heights are cut to hundredths: a side 123.456 high
    // (straight outlines of markers and splines) gives 123.45.
    CProgetto straight("");
    CDDKCurves& outlines = *straight.m_pDrawing->GetCurves();
    for (const char* layer : {"SIDE_UPPER", "SIDE_LOWER", "TOP_RIGHT", "TOP_LEFT"})
        outlines.DeleteLayerElements(layer);
    const int upper = outlines.GetLayerTable()->Find("SIDE_UPPER");
    CPointList points;
    for (int i = 0; i <= 4; ++i)
        points.AddPoint(100 * i, 123.456 * i / 4, 1);
    CElement* spline = outlines.AddNew();
    spline->SetSplineThroughPoints(&points);
    spline->SetLayer(int16_t(upper));
    straight.MeasureOutlineSizes();
    EXPECT_DOUBLE_EQ(straight.AltezzaApproxMM, 123.45);
    EXPECT_DOUBLE_EQ(straight.LarghezzaApproxMM, 0);
}

// Outlines fitted to a height measure that height again, and, saved and
// read back (their display then flattened at another tolerance), fit again
// to the very same bytes: a project prepared after it was loaded neither
// shrinks nor moves its outlines.
TEST(ProjectDrawing, FittedOutlinesMeasureTheirHeightAndStayAsTheyAre)
{
    TempDir dir;
    for (double height : {160.14, 97.3, 123.45}) {
        SCOPED_TRACE(height);
        CProgetto project("");
        project.x1ImmagineFullMM = 60;
        project.x2ImmagineFullMM = 1060;
        project.AltezzaApproxMM = height;
        ASSERT_EQ(project.RefineSideOutlines(0), 1);
        project.MeasureOutlineSizes();
        EXPECT_EQ(project.AltezzaApproxMM, height);
        CCadDrawing& drawing = *project.m_pDrawing;
        drawing.m_tFixedSaveTime = 1700000000;
        ASSERT_TRUE(drawing.SaveFile(dir.file("fitted.mk1"), false));
        ASSERT_TRUE(drawing.OpenFile(dir.file("fitted.mk1"), true, 0));
        ASSERT_EQ(project.RefineSideOutlines(0), 1);
        project.MeasureOutlineSizes();
        EXPECT_EQ(project.AltezzaApproxMM, height);
        ASSERT_TRUE(drawing.SaveFile(dir.file("again.mk1"), false));
        EXPECT_TRUE(ReadAll(dir.file("again.mk1")) == ReadAll(dir.file("fitted.mk1")));
    }
}

TEST(ProjectDrawing, FormerLayersRecomputedOnRequest)
{
    CProgetto project("");
    project.CreaCurveRenderedOutlines(0);
    double low = 0, high = 0;
    project.GetFormersRange(low, high);
    EXPECT_EQ(low, 1e20);
    EXPECT_EQ(high, -1e20);
    for (double s : {0.2, 0.5})
        project.m_OrdinateWork.AddNew()->PosPerc = s;
    ASSERT_EQ(project.DrawFormerLayers(&project.m_OrdinateWork, 1, -1), 1);
    CDDKCurves& list = *project.m_pDrawing->GetCurves();
    const int formers = list.GetLayerTable()->Find("FORMERS");
    EXPECT_EQ(
        std::count_if(list.begin(), list.end(), [formers](CElement* e) { return e->GetLayer() == formers; }),
        2 * 4);
    project.GetFormersRange(low, high);
    // The default fuselage is highest and deepest at the front former.
    const COrdinata& front = *project.m_OrdinateWork.GetAt(0);
    const COrdinata& rear = *project.m_OrdinateWork.GetAt(1);
    EXPECT_NEAR(high, std::max(front.m_YUpperMM, rear.m_YUpperMM), 1e-9);
    EXPECT_NEAR(low, std::min(front.m_YLowerMM, rear.m_YLowerMM), 1e-9);
    EXPECT_GT(front.m_YUpperMM, rear.m_YUpperMM);
    project.m_pDrawing.reset();
    EXPECT_EQ(project.DrawFormerLayers(&project.m_OrdinateWork, 1, -1), 0);
}
