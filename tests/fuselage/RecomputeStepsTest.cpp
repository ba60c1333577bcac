// The recomputation steps over a former list: the interpolation between
// control formers, the messages of the corrections, the step pattern and
// the joining of the sheeting strips.
#include "FuselageTestSupport.h"

#include "core/StringTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Formers at the stations with the modes of fillet 0 given per former.
void ModesOfFillet0(COrdinataList& list, CFormerHost& host, std::initializer_list<double> stations,
                    std::vector<int> modes, double firstFraction, double lastFraction)
{
    list.m_pOwner = &host;
    for (double station : stations) {
        COrdinata& f = *list.AddNew();
        f.PosPerc = station;
        f.TipoInterpRaggio[0] = modes[size_t(list.GetCount() - 1)];
    }
    list.front()->m_RaggioPerc[0] = firstFraction;
    list.back()->m_RaggioPerc[0] = lastFraction;
}

} // namespace

TEST(Sections, FilletsBetweenControlFormersByIndexNotByStation)
{
    // On a flat fuselage 100 wide: 10 mm at the first former, 30 at the
    // last; the stations are uneven on purpose.
    struct Case {
        const char* name;
        std::vector<int> modes;
        double middle[3]; // upper X fillet of formers 1 to 3
    };
    const Case cases[] = {
        {"constant", {0, 2, 2, 2, 0}, {15, 20, 25}},
        {"proportional", {0, 3, 3, 3, 0}, {15, 20, 25}},
        {"linear", {0, 1, 1, 1, 0}, {15, 20, 25}},
        // The run takes the second former's mode.
        {"proportional carried on", {0, 3, 1, 1, 0}, {15, 20, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFlatHost host(80, -40, 50);
        COrdinataList list;
        ModesOfFillet0(list, host, {0.1, 0.15, 0.5, 0.55, 0.9}, c.modes, 0.2, 0.6);
        ASSERT_EQ(list.ComputeSections(-1), 1);
        for (int i = 1; i < 4; ++i) {
            EXPECT_NEAR(list.GetAt(i)->m_FilletMM[0], c.middle[i - 1], 1e-9) << i;
            EXPECT_EQ(list.GetAt(i)->TipoInterpRaggio[0], c.modes[1]) << i;
        }
    }
}

TEST(Sections, TheModesDifferWhereTheFormersDiffer)
{
    // Half widths 40, 50, 60 (a widening top view): 10 mm at the first
    // former, 30 at the last.
    struct WideningHost : CTestHost {
        WideningHost()
        {
            m_TopRight.RemoveAll();
            CElement* line = m_TopRight.AddNew();
            line->MakePolyline(0, 30);
            line->AddVertex(1000, 80);
            m_TopRight.RecalcExtents(false);
        }
    };
    struct Case {
        int mode;
        double middle;
    };
    // Linear keeps the fillet's inner end 30 ... 30 from the side: 50 - 30.
    // Constant: 20. Proportional: 0.25 ... 0.5 of 50.
    const Case cases[] = {{1, 20}, {2, 20}, {3, 18.75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        WideningHost host;
        COrdinataList list;
        ModesOfFillet0(list, host, {0.2, 0.4, 0.6}, {0, c.mode, 0}, 0.25, 0.5);
        list.ComputeSections(-1);
        EXPECT_NEAR(list.GetAt(1)->m_HalfWidthUpperMM, 50, 1e-9);
        EXPECT_NEAR(list.GetAt(1)->m_FilletMM[0], c.middle, 1e-9);
    }
}

TEST(Sections, SlantAndWidestPointBetweenControls)
{
    CFlatHost host(80, -40, 50);
    COrdinataList list;
    list.m_pOwner = &host;
    const double slants[] = {-10, 99, 99, 20};
    for (int i = 0; i < 4; ++i) {
        COrdinata& f = *list.AddNew();
        f.PosPerc = 0.1 + 0.2 * i * i; // uneven stations
        f.SlantAngle = slants[i];
    }
    ASSERT_EQ(list.ComputeSections(-1), 1);
    EXPECT_NEAR(list.GetAt(1)->SlantAngle, 0, 1e-9);
    EXPECT_NEAR(list.GetAt(2)->SlantAngle, 10, 1e-9);

    // Elliptical formers whose widest point runs from 50 up to 70 mm: the
    // middle ones follow the line between them, wherever it lies; one
    // whose top is below the line is held at its top and told so.
    CFlatHost tall(75, -20, 30);
    COrdinataList ellipses;
    ellipses.m_pOwner = &tall;
    for (int i = 0; i < 5; ++i) {
        COrdinata& f = *ellipses.AddNew();
        f.PosPerc = 0.1 + 0.2 * i;
        f.TipoOrdinata = FORMER_ELLIPTICAL;
        f.TipoInterpOffsetYPuntoRaccordo = 1;
    }
    ellipses.front()->OffsetYPuntoRaccordoPerc = 50.0 / 95;
    ellipses.back()->OffsetYPuntoRaccordoPerc = 70.0 / 95;
    ASSERT_EQ(ellipses.ComputeSections(-1), 1);
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(ellipses.GetAt(i)->m_YWidestMM, 50 + 5 * i, 1e-9) << i;
    EXPECT_TRUE(tall.messages.empty());

    // An upper outline that dips to 60 half way: the middle former is held
    // at its top and told so.
    tall.m_SideUpper.RemoveAll();
    CElement* dip = tall.m_SideUpper.AddNew();
    dip->MakePolyline(0, 75);
    dip->AddVertex(500, 60);
    dip->AddVertex(1000, 75);
    tall.m_SideUpper.RecalcExtents(false);
    ellipses.front()->OffsetYPuntoRaccordoPerc = 65.0 / 95;
    ellipses.back()->OffsetYPuntoRaccordoPerc = 65.0 / 95;
    ASSERT_EQ(ellipses.ComputeSections(-1), 1);
    const COrdinata& middle = *ellipses.GetAt(2);
    EXPECT_NEAR(middle.m_YWidestMM, 60, 1e-9);
    EXPECT_NEAR(middle.OffsetYPuntoRaccordoPerc, 60 / middle.m_HeightMM, 1e-9);
    EXPECT_EQ(tall.messages, std::vector<std::string>{"2:64139"});
}

TEST(Sections, AnEditedFormerIsHeldBetweenItsNeighbours)
{
    CFlatHost host(80, -40, 50);
    COrdinataList list;
    BuildFormers(list, host, {0.1, 0.3, 0.5});
    host.messages.clear();
    list.GetAt(1)->PosPerc = 0.7;
    ASSERT_EQ(list.ComputeSections(1), 1);
    EXPECT_EQ(list.GetAt(1)->PosPerc, 0.5);
    EXPECT_EQ(host.messages, std::vector<std::string>{"1:64136"});
    // Another former out of place is not the edited one: it stays.
    list.GetAt(1)->PosPerc = 0.7;
    host.messages.clear();
    list.ComputeSections(0);
    EXPECT_EQ(list.GetAt(1)->PosPerc, 0.7);
    EXPECT_TRUE(host.messages.empty());
    // One former alone is measured and nothing else.
    COrdinataList one;
    BuildFormers(one, host, {0.4});
    EXPECT_EQ(one.ComputeSections(-1), 1);
    EXPECT_NEAR(one.GetAt(0)->m_XMM, 400, 1e-9);
}

TEST(Steps, EachRunsOnEveryFormerAndShowsItsProgress)
{
    CFlatHost host(80, -40, 50);
    COrdinataList list;
    BuildFormers(list, host, {0.1, 0.3, 0.5});
    // A custom hole outside the first former: its step fails, the others go on.
    list.GetAt(0)->TipoAllegg = 2;
    list.GetAt(0)->m_CustomAlleggs.AddNew()->SetRectangular(CPointListPoint(200, 0), 10, 10, 0);
    for (int i : {1, 2}) {
        list.GetAt(i)->TipoAllegg = 1;
        list.GetAt(i)->SpessoreAlleggMM = 5;
    }
    ProgressRecorder progress;
    EXPECT_EQ(list.CreateShapes(true), 1);
    EXPECT_EQ(list.ApplySheeting(true), 1);
    EXPECT_EQ(list.ApplyLighteningHoles(true), 0);
    EXPECT_EQ(list.ApplySplitting(true), 1);
    EXPECT_EQ(list.ApplyWingSlots(true), 1);
    EXPECT_EQ(list.ApplySheetingLofting(10, true), 1);
    EXPECT_EQ(progress.texts, (std::vector<int>{64441, 64440, 64442, 64443, 64601, 64538}));
    EXPECT_EQ(progress.ends, 6);
    EXPECT_EQ(list.GetAt(2)->Computed().m_ShapeHoles.GetAt(0)->GetRegionBoundaryCount(), 1);
    // Without progress no window opens.
    list.CreateShapes(false);
    list.ApplySplitting(false);
    EXPECT_EQ(progress.texts.size(), 6u);
    for (int id : progress.texts)
        EXPECT_FALSE(LoadString(id).empty()) << id;
}

TEST(Lofting, TheGapsOfARunGoToItsEnds)
{
    CFlatHost host(80, -40, 50);
    COrdinataList list;
    list.m_pOwner = &host;
    // Five formers; on each, front and rear strip edges of one point that
    // stand apart by a gap of (1, 2) x the former's number.
    for (int i = 0; i < 5; ++i) {
        COrdinata& f = *list.AddNew();
        f.Computed().m_StripEdgeA[0].AddPoint(10 * i, 0, 1);
        f.Computed().m_StripEdgeB[0].AddPoint(10 * i - i, -2 * i, 1);
    }
    ASSERT_EQ(list.LoftSheetingStrips(0, 4, 0), 1);
    // Backwards from the middle (2): half of its gap, then former 1's whole.
    EXPECT_NEAR(list.GetAt(0)->Computed().m_LoftEdgeA[0][0]->x, 0 + 1 + 1, 1e-12);
    EXPECT_NEAR(list.GetAt(0)->Computed().m_LoftEdgeA[0][0]->y, 0 + 2 + 2, 1e-12);
    // Forwards: half of the middle's gap, then former 3's whole.
    EXPECT_NEAR(list.GetAt(4)->Computed().m_LoftEdgeB[0][0]->x, 36 - 1 - 3, 1e-12);
    EXPECT_NEAR(list.GetAt(4)->Computed().m_LoftEdgeB[0][0]->y, -8 - 2 - 6, 1e-12);
    // The middle former's end point: the middle of its edges.
    EXPECT_NEAR(list.GetAt(2)->m_LoftEnds[0].x, 19, 1e-12);
    // Neighbours only, or edges of different sizes: plain copies.
    EXPECT_EQ(list.LoftSheetingStrips(0, 1, 0), 0);
    EXPECT_EQ(list.GetAt(0)->Computed().m_LoftEdgeA[0][0]->x, 0);
    list.GetAt(2)->Computed().m_StripEdgeB[0].AddPoint(0, 0, 1);
    EXPECT_EQ(list.LoftSheetingStrips(0, 4, 0), 0);
    EXPECT_EQ(list.GetAt(4)->Computed().m_LoftEdgeB[0][0]->x, 36);
}

TEST(Sections, WidestPointsFollowTheSplineThroughTheControls)
{
    // Elliptical formers 75 mm high over the datum: control formers 0, 2
    // and 4 put their widest points at 30, 60 and 40 mm, far above the datum.
    CFlatHost host(75, -5, 30);
    COrdinataList list;
    list.m_pOwner = &host;
    const double widest[] = {30, 0, 60, 0, 40};
    CPointList controls;
    for (int i = 0; i < 5; ++i) {
        COrdinata& f = *list.AddNew();
        f.PosPerc = 0.1 + 0.2 * i;
        f.TipoOrdinata = FORMER_ELLIPTICAL;
        f.TipoInterpOffsetYPuntoRaccordo = i % 2 ? 2 : 0;
        f.OffsetYPuntoRaccordoPerc = widest[i] / 80;
        if (i % 2 == 0)
            controls.AddPoint(100 + 200 * i, widest[i], 1);
    }
    ASSERT_EQ(list.ComputeSections(-1), 1);
    // Where the spline through the three controls crosses each station.
    CElement spline;
    ASSERT_TRUE(spline.SetSplineThroughPoints(&controls));
    CPointList along;
    spline.SampleEvenly(along, 20001);
    for (int i : {1, 3}) {
        const double x = 100 + 200 * i;
        const auto after = std::find_if(along.begin(), along.end(), [x](const auto& p) { return p->x >= x; });
        ASSERT_NE(after, along.end());
        const CPointListPoint& b = **after;
        const CPointListPoint& a = **(after - 1);
        const double expected = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        EXPECT_NEAR(list.GetAt(i)->m_YWidestMM, expected, 0.01) << i;
        EXPECT_GT(list.GetAt(i)->m_YWidestMM, 40) << i;
    }
}
