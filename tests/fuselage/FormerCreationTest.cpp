// New former sets, the modes of a run, and the closely spaced copies of a
// list for the sheeting parts and the moulds.
#include "FuselageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Rounds to nine decimals so that stations can be compared with ==. A whole number over 1e9 gives
// the double nearest to that decimal, just as a literal such as 0.3 does; expected values like 1 /
// 12 must first be rounded the same way.
std::vector<double> Stations(const COrdinataList& list)
{
    std::vector<double> out;
    for (const auto& f : list)
        out.push_back(std::round(f->PosPerc * 1e9) / 1e9);
    return out;
}

bool IsControl(const COrdinata& f)
{
    return f.TipoInterpRaggio[0] == 0 && f.TipoInterpRaggio[3] == 0 &&
           f.TipoInterpOffsetYPuntoRaccordo == 0 && f.InterpSlantAngle == 0;
}

// The slant has only the modes 0 and 1, hence 1 here where the others carry 2.
bool IsInterpolated(const COrdinata& f)
{
    return f.TipoInterpRaggio[0] == 2 && f.TipoInterpRaggio[3] == 2 &&
           f.TipoInterpOffsetYPuntoRaccordo == 2 && f.InterpSlantAngle == 1;
}

} // namespace

TEST(FormerCreation, EvenlySpacedFromTheNoseAndTheTail)
{
    struct Case {
        const char* name;
        int n;
        int preset;
        std::vector<double> stations;
    };
    // 100 mm stand free at each end of 1000, so five formers cut the remaining 800 into four gaps
    // of 200.
    const Case cases[] = {
        {"five", 5, 0, {0.1, 0.3, 0.5, 0.7, 0.9}},
        {"all controls", 3, 5, {0.1, 0.5, 0.9}},
        {"one stands at the front distance", 1, 0, {0.1}},
        {"none", 0, 0, {}},
        {"fewer than none", -3, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestHost host;
        COrdinataList list;
        list.m_pOwner = &host;
        // A former already in the list must not survive: the stations below are those of n alone.
        list.AddNew();
        list.CreateEvenlySpaced(c.n, 100, 100, c.preset);
        EXPECT_EQ(Stations(list), c.stations);
        for (int i = 0; i < list.GetCount(); ++i) {
            const bool end = i == 0 || i == list.GetCount() - 1 || c.preset == 5;
            EXPECT_TRUE(end ? IsControl(*list.GetAt(i)) : IsInterpolated(*list.GetAt(i))) << i;
        }
    }
}

TEST(FormerCreation, OneStepApartWithTheRemainderAtOneEnd)
{
    struct Case {
        const char* name;
        double step;
        int mode;
        std::vector<double> stations;
    };
    // 800 mm between the first and the last former: five steps of 150 and 50 over.
    const Case cases[] = {
        {"remainder in the last gap", 150, 0, {0.1, 0.25, 0.4, 0.55, 0.7, 0.9}},
        {"remainder in the first gap", 150, 1, {0.1, 0.3, 0.45, 0.6, 0.75, 0.9}},
        // 800 = 3 x 220 + 140: over half a step stays a gap of its own.
        {"a large remainder, last", 220, 0, {0.1, 0.32, 0.54, 0.76, 0.9}},
        {"a large remainder, first", 220, 1, {0.1, 0.24, 0.46, 0.68, 0.9}},
        {"no step", 0, 0, {0.1, 0.9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestHost host;
        COrdinataList list;
        list.m_pOwner = &host;
        // The remainder of 50 is less than half of 150 and widens a neighbouring gap to 200; 140
        // is more than half of 220 and keeps a gap of its own. The mode only chooses the end at
        // which this happens.
        list.CreateInitial(c.step, c.mode, 100, 100, 1);
        EXPECT_EQ(Stations(list), c.stations);
        EXPECT_TRUE(IsControl(*list.front()));
        EXPECT_TRUE(IsControl(*list.back()));
        // Preset 1 rounds the top.
        EXPECT_DOUBLE_EQ(list.front()->m_RaggioPerc[0], 0.5);
    }
}

TEST(FormerCreation, TheModeOfARunLivesOnItsFirstFormer)
{
    CTestHost host;
    COrdinataList list;
    list.m_pOwner = &host;
    list.CreateEvenlySpaced(6, 100, 100, 0);
    list.GetAt(2)->TipoInterpRaggio[0] = 0; // a control in the middle
    list.GetAt(4)->TipoInterpRaggio[0] = 3;
    list.GetAt(4)->TipoInterpOffsetYPuntoRaccordo = 1;
    // Each mode is carried back on its own until a control for that mode stops it. For corner 0
    // that is former 2, so former 3 takes the 3 and former 1 keeps its 2. For
    // TipoInterpOffsetYPuntoRaccordo former 2 is no control, and the 1 reaches former 1.
    list.CopySettingsToPrevious(4);
    EXPECT_EQ(list.GetAt(3)->TipoInterpRaggio[0], 3);
    EXPECT_EQ(list.GetAt(1)->TipoInterpOffsetYPuntoRaccordo, 1);
    EXPECT_EQ(list.GetAt(1)->TipoInterpRaggio[0], 2);
    list.GetAt(1)->TipoInterpRaggio[1] = 1;
    // Former 0 is itself a control and must not take a mode from the run behind it.
    list.CopySettingsToPrevious(1);
    EXPECT_EQ(list.GetAt(0)->TipoInterpRaggio[1], 0);
}

TEST(FormerCreation, SubdivisionFillsEveryWideGap)
{
    struct Case {
        const char* name;
        std::vector<double> stations;
        double step;
        bool even;
        std::vector<double> expected;
    };
    // The width over the step counts new formers, not gaps: 0.5 / 0.125 = 4 formers make five gaps
    // of 0.1. For an even count a fifth is added, giving six gaps of 1 / 12. Eight in the front
    // gap give nine of 1 / 18, and 0.4 / 0.125 = 3.2 counts as 3.
    const Case cases[] = {
        {"one gap", {0, 0.5}, 0.125, false, {0, 0.1, 0.2, 0.3, 0.4, 0.5}},
        {"cut into an even count",
         {0, 0.5},
         0.125,
         true,
         {0, 1 / 12.0, 2 / 12.0, 0.25, 4 / 12.0, 5 / 12.0, 0.5}},
        // Four formers: the first gap (0 < 4 / 3) gets eight, not four; the
        // last gap's count is judged by the grown list (10 < 12 / 3 is false).
        {"the front third twice as fine",
         {0, 0.5, 0.6, 1},
         0.125,
         false,
         {0, 1 / 18.0, 2 / 18.0, 3 / 18.0, 4 / 18.0, 5 / 18.0, 6 / 18.0, 7 / 18.0, 8 / 18.0, 0.5, 0.6, 0.7,
          0.8, 0.9, 1}},
        {"a narrow gap stays", {0.5, 0.505}, 0.001, false, {0.5, 0.505}},
        {"an endless step inserts none", {0, 1}, INFINITY, false, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestHost host;
        COrdinataList list;
        list.m_pOwner = &host;
        for (double s : c.stations) {
            COrdinata& f = *list.AddNew();
            f.PosPerc = s;
            f.TipoInterpRaggio[0] = 0;
            f.TipoInterpRaggio[1] = 3;
            f.TipoCoperturaParte[0] = 1;
            // Only a former at 0 gets 3, so the sheeting differs across the first gap and nowhere
            // else.
            f.SpessoreCoperturaParteMM[0] = s > 0.1 ? 4 : 3;
            f.TimeStampSpessoreCoperturaParteAvanti[0] = 10;
            f.TimeStampSpessoreCoperturaParteDietro[0] = 20;
        }
        list.Subdivide(c.step, c.even);
        std::vector<double> expected;
        for (double s : c.expected)
            expected.push_back(std::round(s * 1e9) / 1e9);
        EXPECT_EQ(Stations(list), expected);
        for (int i = 0; i < list.GetCount(); ++i) {
            const COrdinata& f = *list.GetAt(i);
            // The exact comparison works because the given formers keep their stations untouched.
            const bool inserted =
                std::find(c.stations.begin(), c.stations.end(), f.PosPerc) == c.stations.end();
            EXPECT_EQ(f.m_bSubdivided, inserted ? 1 : 0) << i;
            if (!inserted)
                continue;
            EXPECT_EQ(f.TipoInterpRaggio[0], 1) << i; // neither neighbour interpolates it
            EXPECT_EQ(f.TipoInterpRaggio[1], 3) << i;
            EXPECT_EQ(f.InterpSlantAngle, 1) << i;
            // 20 was set as the Dietro stamp: a new former takes its Avanti stamp from there, not
            // from the 10.
            EXPECT_EQ(f.TimeStampSpessoreCoperturaParteAvanti[0], 20) << i;
            // Sheeting that differs either side is left off.
            const COrdinata& front = *list.GetAt(i - 1);
            // Reached only where the first new former stands before 0.1, as at 1 / 12 and 1 / 18.
            if (front.SpessoreCoperturaParteMM[0] == 3 && !front.m_bSubdivided && f.PosPerc < 0.1) {
                EXPECT_EQ(f.TipoCoperturaParte[0], 0) << i;
            }
        }
    }
}

TEST(FormerCreation, ExtendedToTheNoseAndTheTail)
{
    CTestHost host;
    COrdinataList list;
    list.m_pOwner = &host;
    for (double s : {0.25, 0.8})
        list.AddNew()->PosPerc = s;
    // 0.25 / 0.1 = 2.5 goes up to 3, so the front steps stay below 0.1.
    list.ExtendToEnds(0.1);
    // Front: 3 steps of 0.25 / 3 from 0, and a former half a step in; rear:
    // 2 steps of 0.1 to 1, and one half a step before the tail.
    const std::vector<double> expected = {0, 1 / 24.0, 1 / 12.0, 2 / 12.0, 0.25, 0.8, 0.9, 0.95, 1};
    std::vector<double> rounded;
    for (double s : expected)
        rounded.push_back(std::round(s * 1e9) / 1e9);
    EXPECT_EQ(Stations(list), rounded);
    for (const auto& f : list)
        EXPECT_EQ(f->m_bSubdivided, 0);
    // No owner is set here: with no former to extend from, the list stays empty.
    COrdinataList empty;
    empty.ExtendToEnds(0.1);
    EXPECT_TRUE(empty.empty());
}
