// The developed side panels of projects made for output, checked against
// their formers (SidePanelChecks.h).
#include "FuselageTestSupport.h"
#include "SampleFuselage.h"
#include "SidePanelChecks.h"

#include "common/MessageRecorder.h"
#include "core/PointList.h"
#include "drawing/element/Element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

struct PanelCase {
    const char* name;
    std::function<void(CProgetto&)> setUp;
    int panels;
};

// Rounded formers with fillets top and bottom, first and last controlling
// everything; 2 mm of uniform sheeting.
void EvenFormers(CProgetto& project, int count)
{
    project.m_Ordinate.CreateEvenlySpaced(count, 40, 30, 3);
    project.TipoCopertura = 1;
    project.SpessoreCoperturaUniformeMM = 2.0;
}

// Side sheeting on every former of a per-former sheeting.
void SheetedPerFormer(CProgetto& project)
{
    EvenFormers(project, 12);
    project.TipoCopertura = 2;
    for (const auto& f : project.m_Ordinate) {
        f->TipoCoperturaParte[0] = 1;
        f->TipoCoperturaParte[1] = 2;
        f->TipoCoperturaParte[2] = 1;
        f->SpessoreCoperturaParteMM[0] = 3.0;
        f->SpessoreCoperturaParteMM[1] = 1.5;
        f->SpessoreCoperturaParteMM[2] = 2.0;
    }
}

const PanelCase kPanelProjects[] = {
    {"12 formers, 2 mm sheeting", [](CProgetto& p) { EvenFormers(p, 12); }, 1},
    {"slanted sides",
     [](CProgetto& p) {
         EvenFormers(p, 12);
         for (auto [i, slant] : {std::pair{0, 6.0}, {5, -4.0}, {11, 3.0}}) {
             p.m_Ordinate.GetAt(i)->SlantAngle = slant;
             p.m_Ordinate.GetAt(i)->InterpSlantAngle = 0;
         }
     },
     1},
    {"uneven, close and repeated stations, every interpolation",
     [](CProgetto& p) {
         EvenFormers(p, 2);
         for (double station : {0.035, 0.036, 0.2, 0.2, 0.204, 0.5, 0.62, 0.9, 0.901})
             p.m_Ordinate.InsertAtPosition(station * p.LunghezzaMM);
         // Runs of proportional, constant and linear fillets between control
         // formers far apart in their values; the first run has formers 1 mm
         // apart, the two formers at one station both control.
         const int modes[] = {0, 3, 3, 0, 0, 2, 2, 0, 1, 1, 0};
         const double upper[] = {0.05, 0, 0, 0.4, 0.4, 0, 0, 0.1, 0, 0, 0.3};
         const double lower[] = {0.4, 0, 0, 0.05, 0.05, 0, 0, 0.3, 0, 0, 0.1};
         ASSERT_EQ(p.m_Ordinate.GetCount(), 11);
         for (int i = 0; i < 11; ++i) {
             COrdinata& f = *p.m_Ordinate.GetAt(i);
             for (int k = 0; k < 4; ++k)
                 f.TipoInterpRaggio[k] = modes[i];
             f.m_RaggioPerc[1] = upper[i];
             f.m_RaggioPerc[3] = lower[i];
         }
     },
     1},
    // The panel steps at the station from the one's sides to the other's.
    {"two formers at one station, of other heights",
     [](CProgetto& p) {
         EvenFormers(p, 2);
         for (double station : {0.3, 0.5, 0.5, 0.7})
             p.m_Ordinate.InsertAtPosition(station * p.LunghezzaMM);
         ASSERT_EQ(p.m_Ordinate.GetCount(), 6);
         for (int i : {2, 3}) {
             COrdinata& f = *p.m_Ordinate.GetAt(i);
             for (int k = 0; k < 4; ++k)
                 f.TipoInterpRaggio[k] = 0;
             f.m_RaggioPerc[1] = f.m_RaggioPerc[3] = i == 2 ? 0.3 : 0.1;
         }
     },
     1},
    {"elliptical nose and tail",
     [](CProgetto& p) {
         EvenFormers(p, 10);
         for (int i : {0, 1, 9})
             p.m_Ordinate.GetAt(i)->TipoOrdinata = FORMER_ELLIPTICAL;
     },
     1},
    {"a gap in the side sheeting",
     [](CProgetto& p) {
         SheetedPerFormer(p);
         p.m_Ordinate.GetAt(5)->TipoCoperturaParte[2] = 0;
     },
     2},
    {"no sheeting", [](CProgetto& p) { SheetedPerFormer(p), p.TipoCopertura = 0; }, 0},
    {"elliptical formers only",
     [](CProgetto& p) {
         EvenFormers(p, 6);
         for (const auto& f : p.m_Ordinate)
             f->TipoOrdinata = FORMER_ELLIPTICAL;
     },
     0},
};

} // namespace

TEST(SidePanels, OutputDevelopsTheSheetedSidesBetweenTheFormers)
{
    for (const PanelCase& c : kPanelProjects) {
        ProjectsFolder folder;
        MessageRecorder messages;
        CProgetto project("");
        project.m_strName = "Panels";
        c.setUp(project);
        project.PrepareForOutput();
        EXPECT_EQ(project.m_SidePanels.GetCount(), c.panels) << c.name;
        EXPECT_EQ(SidePanelProblems(project), "") << c.name;
    }
}

// Dense outlines (splines of 400 points) and thirty formers of mixed shapes.
TEST(SidePanels, DenseOutlinesGiveSoundPanels)
{
    CProgetto project("");
    BuildSampleFuselage(project, 400);
    ASSERT_TRUE(RecomputeSample(project).AllTrue());
    EXPECT_GT(project.m_SidePanels.GetCount(), 0);
    EXPECT_EQ(SidePanelProblems(project), "");
}

// The curves of an edge are values along the fuselage: each station finds
// one height, the one of the formers at their own stations.
TEST(SidePanels, EdgeCurvesGoForwardThroughTheirPoints)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> points;
        bool straight;
        int kind;
    };
    const Case cases[] = {
        {"smooth", {{0, 10}, {100, 14}, {200, 15}, {300, 12}, {400, 6}}, false, ELEM_SPLINE},
        {"straight", {{0, 10}, {100, 14}, {200, 15}, {300, 12}}, true, ELEM_POLYLINE},
        {"two points", {{50, 3}, {80, -4}}, false, ELEM_LINE},
        // A spline through these loops back beyond x = 0 and around 300.
        {"close formers far apart in value",
         {{0, 1}, {1, 30}, {300, 5}, {301, 40}, {302, 0}, {700, 6}},
         false,
         ELEM_POLYLINE},
    };
    for (const Case& c : cases) {
        CPointList points;
        for (auto [x, y] : c.points)
            points.AddPoint(x, y, 1);
        CDDKCurves edge;
        CElement* curve = COrdinataList::BuildEdgeCurves(edge, points, 6, c.straight);
        ASSERT_TRUE(curve) << c.name;
        EXPECT_EQ(curve->GetKind(), c.kind) << c.name;
        ASSERT_EQ(points.size(), 1u) << c.name;
        EXPECT_EQ(points[0]->x, c.points.back().first) << c.name;
        CPointList samples;
        curve->SampleEvenly(samples, 4000);
        for (size_t i = 1; i < samples.size(); ++i)
            ASSERT_GE(samples[i]->x, samples[i - 1]->x - 1e-7)
                << c.name << " turns back at " << samples[i]->x;
        edge.RecalcExtents(false);
        for (auto [x, y] : c.points) {
            CPointListPoint at;
            ASSERT_TRUE(edge.IntersectVertical(x, &at)) << c.name << " " << x;
            EXPECT_NEAR(at.y, y, 0.01) << c.name << " " << x;
        }
    }
    // A spline this far out cannot be flattened within the display limit:
    // it would be flattened anew at every look-up.
    CPointList far;
    for (double x : {0.0, 100.0, 200.0})
        far.AddPoint(x, 1e308, 1);
    CDDKCurves farEdge;
    CElement* farCurve = COrdinataList::BuildEdgeCurves(farEdge, far, 6, false);
    ASSERT_TRUE(farCurve);
    EXPECT_TRUE(farCurve->GetCurve(0)) << "a curve to look up";
    CPointList one;
    one.AddPoint(5, 5, 1);
    CDDKCurves edge;
    EXPECT_EQ(COrdinataList::BuildEdgeCurves(edge, one, 6, false), nullptr);
    EXPECT_EQ(one.size(), 1u) << "kept for the next piece";
}
