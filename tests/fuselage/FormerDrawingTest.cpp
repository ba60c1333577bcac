// Formers drawn: one former in an embedded view's drawing with its handles
// and picture, and a former list over the project drawing.
#include "FuselageTestSupport.h"

#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/ProgramGlobals.h"
#include "drawing/element/TextPayload.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/LayerTable.h"
#include "fuselage/common/ProjectLayers.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

namespace {

CDoubleRect Box(CElement& e)
{
    CDoubleRect box;
    e.GetBoundingRect(box);
    return box;
}

// The handle codes of the point elements, counted.
std::map<int, int> HandleCodes(const std::vector<CElement*>& elements)
{
    std::map<int, int> codes;
    for (CElement* e : elements)
        if (e->GetKind() == ELEM_POINT)
            ++codes[e->Extras().ownerRole];
    return codes;
}

// A former 100 wide and 60 high about the origin.
struct Former {
    CFlatHost host{30, -30, 50};
    COrdinataList list;
    explicit Former(const std::function<void(COrdinata&, int)>& setup = {})
    {
        BuildFormers(list, host, {0.5}, setup);
    }
    COrdinata& f() { return *list.GetAt(0); }
};

} // namespace

TEST(FormerDrawing, OutlineAxesAndNumber)
{
    Former former;
    COrdinata& f = former.f();
    f.iColorCurvaEsterna = 12;
    CDDKCurves drawing;
    drawing.AddNew(); // cleared first
    f.DrawShape(drawing, 2, true, true, true);
    ASSERT_EQ(drawing.GetCount(), 4);
    CElement& outline = *drawing.GetAt(0);
    EXPECT_EQ(outline.GetLayer(), FindProjectLayer(drawing, "FORMERS"));
    EXPECT_EQ(outline.GetColor(), 12);
    EXPECT_EQ(outline.Extras().ownerIndex, f.Id);
    EXPECT_EQ(outline.Extras().penWidthOverride, 3);
    // Axes a tenth of the width beyond the outline, dotted.
    const CDoubleRect vertical = Box(*drawing.GetAt(1)), horizontal = Box(*drawing.GetAt(2));
    EXPECT_DOUBLE_EQ(vertical.bottom, -40);
    EXPECT_DOUBLE_EQ(vertical.top, 40);
    EXPECT_DOUBLE_EQ(horizontal.left, -60);
    EXPECT_DOUBLE_EQ(horizontal.right, 60);
    EXPECT_EQ(drawing.GetAt(1)->Extras().penStyleOverride, 2);
    EXPECT_EQ(drawing.GetAt(2)->GetColor(), 1);
    CTextData& label = *drawing.GetAt(3)->GetTextData();
    EXPECT_EQ(label.text, " #3");
    EXPECT_DOUBLE_EQ(label.insertion.y, 1.2);
    EXPECT_DOUBLE_EQ(label.style->height, 6);
    EXPECT_EQ(label.alignment, 2);

    drawing.RemoveAll();
    f.DrawOutlineLayer(drawing, 2, false, false, true);
    ASSERT_EQ(drawing.GetCount(), 1);
    EXPECT_EQ(drawing.GetAt(0)->GetColor(), 7);
    EXPECT_EQ(drawing.GetAt(0)->Extras().penWidthOverride, 2);
}

TEST(FormerDrawing, HandlesOfTheControlledValues)
{
    Former former([](COrdinata& f, int) {
        f.m_RaggioPerc[0] = f.m_RaggioPerc[2] = 0.2;
        f.m_RaggioPerc[1] = f.m_RaggioPerc[3] = 0.25;
        f.SlantAngle = 5;
    });
    COrdinata& f = former.f();
    CPointList handles;
    f.CollectHandlePoints(handles, 1000, 0, true);
    std::map<int, CPointListPoint> at;
    for (const auto& p : handles) {
        EXPECT_EQ(p->tag, f.Id);
        at[p->angle] = *p;
    }
    ASSERT_EQ(at.size(), 7u);
    const double t = std::tan(5 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(at[-3].x, 1000);
    EXPECT_DOUBLE_EQ(at[10].x, 1000 + f.m_HalfWidthUpperMM - f.m_FilletMM[0]);
    EXPECT_DOUBLE_EQ(at[11].x, 1000 + f.m_HalfWidthUpperMM - t * f.m_FilletMM[1]);
    EXPECT_DOUBLE_EQ(at[11].y, 30 - f.m_FilletMM[1]);
    EXPECT_DOUBLE_EQ(at[13].x, 1000 - f.m_HalfWidthLowerMM - t * f.m_FilletMM[3]);
    EXPECT_DOUBLE_EQ(at[16].y, -30);

    // Interpolated values have no handle; an elliptical former has only its widest point.
    f.TipoInterpRaggio[1] = 2;
    f.InterpSlantAngle = 1;
    handles.RemoveAll();
    f.CollectHandlePoints(handles, 0, 0, false);
    EXPECT_EQ(handles.size(), 3u);
    f.TipoOrdinata = FORMER_ELLIPTICAL;
    handles.RemoveAll();
    f.CollectHandlePoints(handles, 0, 0, false);
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_EQ(handles[0]->angle, 14);

    // Drawn on "CONTROL_LINES" of the document, the slant handles orange.
    f.TipoOrdinata = FORMER_ROUNDED;
    f.InterpSlantAngle = 0;
    CCadDrawing document;
    document.Attach("", nullptr);
    EnsureProjectLayers(*document.GetCurves());
    f.DrawControlLines(document);
    std::vector<CElement*> drawn = OnLayer(*document.GetCurves(), "CONTROL_LINES");
    EXPECT_EQ(HandleCodes(drawn), (std::map<int, int>{{10, 1}, {12, 1}, {13, 1}, {15, 1}, {16, 1}}));
    for (CElement* e : drawn) {
        EXPECT_EQ(e->Extras().ownerIndex, f.Id);
        EXPECT_EQ(e->Extras().markerColor, e->Extras().ownerRole >= 15 ? 0x0080FFu : 0xFF0000u);
    }
}

TEST(FormerDrawing, CustomPathHandlesAndTheirTangents)
{
    struct Case {
        const char* name;
        double upperXFillet;
        std::map<int, int> codes;
    };
    // Five control points: the ends with tangents of their own, the inner
    // three plain (blue) points; a degenerate path shows its ends only.
    const Case cases[] = {
        {"a path", 0.4, {{10, 1}, {11, 1}, {17, 3}, {19, 1}, {20, 1}}},
        {"a degenerate path shows its ends", 0, {{10, 1}, {11, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Former former([&c](COrdinata& f, int) {
            f.m_RaggioPerc[0] = c.upperXFillet;
            f.m_RaggioPerc[1] = 0.3;
        });
        COrdinata& f = former.f();
        f.TipoInterpRaggio[2] = f.TipoInterpRaggio[3] = 1;
        f.InterpSlantAngle = 1;
        ASSERT_GT(f.MakeUpperCustomPath(3), 0);
        ASSERT_EQ(f.m_CustomPath[0].GetCount(), 5);
        f.TipoRound[0] = 2;
        f.CreateShape();
        CCadDrawing document;
        document.Attach("", nullptr);
        EnsureProjectLayers(*document.GetCurves());
        f.DrawControlLines(document);
        std::vector<CElement*> drawn = OnLayer(*document.GetCurves(), "CONTROL_LINES");
        EXPECT_EQ(HandleCodes(drawn), c.codes);
        int tangentLines = 0;
        for (CElement* e : drawn)
            if (e->GetKind() == ELEM_LINE) {
                ++tangentLines;
                EXPECT_EQ(e->Extras().penStyleOverride, 2);
                EXPECT_EQ(e->GetColor(), 3);
            }
        EXPECT_EQ(tangentLines, c.codes.count(19) ? 2 : 0);
    }
}

TEST(FormerDrawing, ACustomOutlineMustNotCrossItself)
{
    MessageRecorder messages;
    Former former;
    COrdinata& f = former.f();
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> outline;
        int simple;
    };
    const Case cases[] = {
        // A closed outline meets itself once, where it closes.
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 1},
        {"crossing once", {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}, 0},
        {"crossing three times", {{0, 0}, {20, 10}, {20, 0}, {0, 10}, {10, -5}, {10, 15}, {0, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.Computed().m_Outline.MakePolyline(c.outline[0].first, c.outline[0].second);
        for (size_t i = 1; i < c.outline.size(); ++i)
            f.Computed().m_Outline.AddVertex(c.outline[i].first, c.outline[i].second);
        EXPECT_EQ(f.IsOutlineSimple(), c.simple);
        f.m_bSevereError = 0;
        f.TipoRound[1] = 2;
        EXPECT_EQ(f.ValidateOutline(former.host, 4), c.simple);
        EXPECT_EQ(f.m_bSevereError, 1 - c.simple);
    }
    EXPECT_EQ(former.host.messages, (std::vector<std::string>{"4:64434", "4:64434"}));
    // Without custom paths nothing is tested: an earlier error stands.
    f.TipoRound[0] = f.TipoRound[1] = 0;
    f.m_bSevereError = 1;
    EXPECT_EQ(f.ValidateOutline(former.host, 4), 0);
    f.m_bSevereError = 0;
    EXPECT_EQ(f.ValidateOutline(former.host, 4), 1);
    f.Computed().m_Outline.SetCircle(0, 0, 5);
    EXPECT_EQ(f.IsOutlineSimple(), 1);
}

TEST(FormerPicture, PathsCopiesAndPlaceOnTheFormer)
{
    TempDir dir;
    const std::string saved = g_strTempProjectFolder;
    g_strTempProjectFolder = dir.folder();
    struct FolderHost : CFlatHost {
        FolderHost() : CFlatHost(200, -50, 50) {}
        std::string GetFilesFolder() const override { return "/projects/Glider/"; }
    } host;
    COrdinataList list;
    BuildFormers(list, host, {0.5});
    COrdinata& f = *list.GetAt(0);
    f.Id = 12;
    EXPECT_EQ(f.GetBackgroundImagePath(host, true, false), dir.folder() + "BackImOrdId12.gif");
    EXPECT_EQ(f.GetBackgroundImagePath(host, true, true), dir.folder() + "TempBackImOrdId12.gif");
    EXPECT_EQ(f.GetBackgroundImagePath(host, false, false), "/projects/Glider/BackImOrdId12.gif");

    // A picture 300 x 800 pixels: the former's top at row 100, its bottom
    // at row 600, on column 150: 250 mm over 500 rows.
    QImage picture(300, 800, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(QString::fromStdString(f.GetBackgroundImagePath(host, true, false)), "PNG"));
    CCadDrawing document;
    document.Attach("", nullptr);
    EXPECT_EQ(f.ShowBackgroundImage(host, document, true, false), 0); // not calibrated
    f.PuntoUpperImmaginePixel[0] = f.PuntoLowerImmaginePixel[0] = 150;
    f.PuntoUpperImmaginePixel[1] = 100;
    f.PuntoLowerImmaginePixel[1] = 600;
    f.ImageWidth = 300;
    f.ImageHeight = 800;
    ASSERT_EQ(f.ShowBackgroundImage(host, document, true, false), 1);
    // 0.5 mm a pixel: the picture 150 x 400 mm, column 150 on the centre
    // line, row 600 at the bottom (-50), row 100 at the top (200).
    EXPECT_NEAR(document.m_rcRaster.Width(), 150, 1e-9);
    EXPECT_NEAR(document.m_rcRaster.Height(), 400, 1e-9);
    EXPECT_NEAR(document.m_rcRaster.left, -75, 1e-9);
    EXPECT_NEAR(document.m_rcRaster.top - 100 * 0.5, 200, 1e-9);
    EXPECT_NEAR(document.m_rcRaster.top - 600 * 0.5, -50, 1e-9);
    EXPECT_EQ(f.ShowBackgroundImage(host, document, true, true), 0); // no backup yet
    EXPECT_FALSE(document.HasRaster());

    // The backup while editing, and the picture put back.
    f.BackupBackgroundImage(host);
    QImage other(10, 10, QImage::Format_RGB32);
    other.fill(Qt::black);
    other.save(QString::fromStdString(f.GetBackgroundImagePath(host, true, false)), "PNG");
    list.RestoreBackgroundImages();
    EXPECT_EQ(QImage(QString::fromStdString(f.GetBackgroundImagePath(host, true, false))).width(), 300);
    g_strTempProjectFolder = saved;
}

namespace {

// The project drawing with the default outlines and formers on it.
struct DrawnProject {
    CProgetto project{""};
    DrawnProject(std::initializer_list<double> stations,
                 const std::function<void(COrdinata&, int)>& setup = {})
    {
        project.CreaCurveRenderedOutlines(0);
        BuildFormers(project.m_OrdinateWork, project, stations, setup);
    }
    CDDKCurves& drawing() { return *project.m_pDrawing->GetCurves(); }
};

} // namespace

TEST(FormerListDrawing, StationLinesAndNumbersOverTheSideView)
{
    DrawnProject drawn({0.3, 0.32, 0.6});
    drawn.project.m_OrdinateWork.DrawSidePlacement();
    std::vector<CElement*> formers = OnLayer(drawn.drawing(), "FORMERS");
    ASSERT_EQ(formers.size(), 6u);
    CPointListPoint front, rear;
    drawn.drawing().GetLayerEndPoints("SIDE_UPPER", &front, &rear);
    std::vector<CPointListPoint> labels;
    for (CElement* e : formers) {
        if (e->GetKind() == ELEM_XLINE) {
            EXPECT_EQ(e->Extras().penStyleOverride, 2);
        } else {
            ASSERT_EQ(e->GetKind(), ELEM_TEXT);
            EXPECT_DOUBLE_EQ(e->GetTextData()->style->height, 20);
            labels.push_back(e->GetTextData()->insertion);
        }
    }
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_DOUBLE_EQ(labels[0].x, front.x + 300);
    EXPECT_DOUBLE_EQ(labels[0].y, front.y + 4);
    // The second label, 20 from the first, moves 40 up; the third stays.
    EXPECT_DOUBLE_EQ(labels[1].y, front.y + 44);
    EXPECT_DOUBLE_EQ(labels[2].y, front.y + 4);
}

TEST(FormerListDrawing, TheRowOfFormersClearsWhatIsDrawnBeforeIt)
{
    DrawnProject drawn({0.1, 0.15, 0.4, 0.5, 0.8});
    drawn.project.m_OrdinateWork.DrawFormersLayer(2, true);
    std::vector<CElement*> formers = OnLayer(drawn.drawing(), "FORMERS");
    std::vector<CElement*> outlines;
    for (CElement* e : formers)
        if (e->GetKind() == ELEM_SMART_SHAPE || e->GetKind() == ELEM_REGION)
            outlines.push_back(e);
    ASSERT_EQ(outlines.size(), 5u);
    // The pair (2 and 3) filled, the others outlines.
    for (size_t i = 0; i < outlines.size(); ++i)
        EXPECT_EQ(outlines[i]->GetKind() == ELEM_REGION, i == 2 || i == 3) << i;
    // No outline overlaps anything drawn before it.
    for (size_t i = 0; i < formers.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (std::find(outlines.begin(), outlines.end(), formers[i]) != outlines.end()) {
                EXPECT_FALSE(Box(*formers[i]).Intersects(Box(*formers[j]))) << i << " over " << j;
            }
    // Solid station lines for the pair only, a solid datum line for the selected former.
    int solidStations = 0, solidDatums = 0;
    for (CElement* e : formers)
        if (e->GetKind() == ELEM_LINE && e->Extras().penStyleOverride == 0)
            ++(Box(*e).Width() < 1e-9 ? solidStations : solidDatums);
    EXPECT_EQ(solidStations, 2);
    EXPECT_EQ(solidDatums, 1);
    // The handles of each former wait for the construction lines.
    EXPECT_GT(drawn.project.m_OrdinateWork.m_Handles.size(), 5u);
}

TEST(FormerListDrawing, ConstructionLinesRunBetweenControlFormers)
{
    DrawnProject drawn({0.1, 0.3, 0.5, 0.7, 0.9}, [](COrdinata& f, int i) {
        f.m_RaggioPerc[0] = f.m_RaggioPerc[1] = f.m_RaggioPerc[2] = f.m_RaggioPerc[3] = 0.2;
        // Upper X fillet: controlled by every former; the others by the ends.
        f.TipoInterpRaggio[0] = 0;
        for (int k = 1; k < 4; ++k)
            f.TipoInterpRaggio[k] = i == 0 || i == 4 ? 0 : 2;
    });
    COrdinataList& list = drawn.project.m_OrdinateWork;
    list.DrawFormersLayer(-1, false);
    list.DrawControlLines();
    std::vector<CElement*> lines = OnLayer(drawn.drawing(), "CONTROL_LINES");
    int splines = 0, straight = 0;
    for (CElement* e : lines) {
        if (e->GetKind() == ELEM_SPLINE) {
            ++splines;
            EXPECT_EQ(e->GetSplinePointCount(), 5);
        } else if (e->GetKind() == ELEM_LINE) {
            ++straight;
        }
    }
    // Three lines through all five formers; the upper X fillet's in four pieces.
    EXPECT_EQ(splines, 3);
    EXPECT_EQ(straight, 4);
    std::map<int, int> codes = HandleCodes(lines);
    EXPECT_EQ(codes[-1], 5);
    EXPECT_EQ(codes[-2], 5);
    EXPECT_EQ(codes[0], 5);
    EXPECT_EQ(codes[1], 2);

    // Without the top view's two points nothing is drawn.
    drawn.drawing().DeleteLayerElements("TOP_RIGHT");
    list.DrawControlLines();
    EXPECT_TRUE(OnLayer(drawn.drawing(), "CONTROL_LINES").empty());
}
