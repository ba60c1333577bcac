#include "FuselageTestSupport.h"
#include "RecordTestSupport.h"

#include "common/MessageRecorder.h"
#include "core/SettingsFile.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/SparList.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <set>

namespace {

// Formers at 0.1, 0.5 and 0.9 of a 1000 mm fuselage, told apart by their
// slant and their interpolation modes.
void ThreeFormers(COrdinataList& list, CFormerHost& host)
{
    list.m_pOwner = &host;
    const double stations[] = {0.1, 0.5, 0.9};
    for (int i = 0; i < 3; ++i) {
        COrdinata* f = list.AddNew();
        f->PosPerc = stations[i];
        f->SlantAngle = i + 1;
        f->TipoInterpRaggio[0] = i;
        f->InterpSlantAngle = i % 2;
    }
}

// Stations never fall along the list, and no Id repeats.
::testing::AssertionResult Ordered(const COrdinataList& list)
{
    std::set<int> ids;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (i > 0 && list.GetAt(i)->PosPerc < list.GetAt(i - 1)->PosPerc)
            return ::testing::AssertionFailure() << "former " << i << " before its front neighbour";
        if (!ids.insert(list.GetAt(i)->GetId()).second)
            return ::testing::AssertionFailure() << "Id " << list.GetAt(i)->GetId() << " twice";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(FormerList, InsertingAtAStationCopiesANeighbourInStationOrder)
{
    struct Case {
        double mm;
        int index;
        double station;
        double copiedSlant; // which former was copied
        int modesOf;        // whose interpolation modes the new one has (its slant number)
    };
    const Case cases[] = {
        {300, 1, 0.3, 2, 2},  // the first gap copies its rear former
        {700, 2, 0.7, 2, 2},  // other gaps their front one
        {50, 0, 0.05, 1, 1},  // before the first former
        {-40, 0, 0.0, 1, 1},  // held at the nose
        {100, 1, 0.1, 1, 2},  // on the first former: behind it, the inner neighbour's modes
        {900, 2, 0.9, 3, 2},  // on the last former: in front of it, the inner neighbour's modes
        {500, 2, 0.5, 2, 3},  // on an inner former: right behind it, in order
        {1200, 3, 1.0, 3, 3}, // behind the last: its copy, at the tail
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mm);
        CTestHost host;
        COrdinataList list;
        ThreeFormers(list, host);
        ASSERT_EQ(list.InsertAtPosition(c.mm), c.index);
        ASSERT_EQ(list.GetCount(), 4);
        const COrdinata& made = *list.GetAt(c.index);
        EXPECT_DOUBLE_EQ(made.PosPerc, c.station);
        EXPECT_EQ(made.SlantAngle, c.copiedSlant);
        EXPECT_EQ(made.TipoInterpRaggio[0], c.modesOf - 1);
        EXPECT_EQ(made.GetId(), 4);
        EXPECT_TRUE(Ordered(list));
    }
    CTestHost host;
    COrdinataList one;
    one.m_pOwner = &host;
    one.AddNew();
    EXPECT_EQ(one.InsertAtPosition(500), -1);
    EXPECT_EQ(one.GetCount(), 1);
}

TEST(FormerList, OrderAndIdsSurviveInsertionsCopiesAndLoads)
{
    CTestHost host;
    COrdinataList list;
    ThreeFormers(list, host);
    TempDir dir;
    std::mt19937 random(11);
    for (int step = 0; step < 300; ++step) {
        const int n = list.GetCount();
        std::uniform_int_distribution<int> pick(0, n - 1);
        switch (step % 5) {
        case 0: // a station of its own
            list.InsertAtPosition(std::uniform_real_distribution<double>(-100, 1100)(random));
            break;
        case 1: // exactly on a former
            list.InsertAtPosition(list.GetAt(pick(random))->PosPerc * host.LunghezzaMM);
            break;
        case 2: { // a copy beside its source
            const int i = pick(random);
            list.InsertCopyAt(i + step % 2, *list.GetAt(i));
            break;
        }
        case 3: { // through a copy of the list
            COrdinataList copy;
            copy.CopyFrom(list);
            list.CopyFrom(copy);
            break;
        }
        case 4: { // through the settings file
            CSettingsFile settings(dir.file("list.ini"), 1);
            list.Save(settings);
            list.Load(settings);
            break;
        }
        }
        ASSERT_TRUE(Ordered(list)) << "step " << step;
        if (list.GetCount() > 60)
            list.erase(list.begin() + 1, list.end() - 1);
    }
}

TEST(FormerList, IdsCopiesAndTheSettingsSections)
{
    COrdinataList list;
    EXPECT_EQ(list.GetMaxId(), 0);
    EXPECT_EQ(list.AddNew()->GetId(), 1);
    list.AddNew()->Id = 5;
    list.AddNew()->Id = 2;
    EXPECT_EQ(list.AddNew()->GetId(), 6);
    COrdinataList copy;
    copy.CopyFrom(list);
    EXPECT_EQ(copy.GetAt(1)->GetId(), 5) << "a list copy keeps the Ids";
    EXPECT_EQ(copy.GetAt(copy.AddCopy(*list.GetAt(1)))->GetId(), 7);
    EXPECT_EQ(copy.GetAt(copy.InsertCopyAt(0, *list.GetAt(1)))->GetId(), 8);
    EXPECT_EQ(copy.FindById(8), 0);
    EXPECT_EQ(copy.GetById(99), nullptr);
    list.GetAt(2)->GHOST = 1;
    EXPECT_EQ(list.CountGhost(0), 3);
    EXPECT_EQ(list.CountGhost(1), 1);

    TempDir dir;
    const std::string path = dir.file("Settings.ini");
    {
        CSettingsFile settings(path, 0);
        list.Save(settings);
    }
    EXPECT_EQ(SectionKeys(path, "Ordinate"), std::vector<std::string>{"Num"});
    CSettingsFile settings(path, 1);
    ASSERT_EQ(settings.Load(), 1);
    EXPECT_EQ(settings.GetInt("Ordinate", "Num", 0), 4);
    COrdinataList back;
    back.Load(settings);
    ASSERT_EQ(back.GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back.GetAt(i)->GetId(), list.GetAt(i)->GetId());

    // Ids that repeat in the file: the first keeps its Id.
    settings.WriteInt("Ordinata_#3", "Id", 5);
    back.Load(settings);
    EXPECT_EQ(back.GetAt(1)->GetId(), 5);
    EXPECT_EQ(back.GetAt(3)->GetId(), 6);
    // A count the file cannot hold is damaged: the formers there are read.
    settings.WriteInt("Ordinate", "Num", 1000);
    MessageRecorder messages;
    back.Load(settings);
    EXPECT_EQ(back.GetCount(), 4);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, "Former #4 had the Id 5 of an earlier Former: it now has the Id 6.");
}

TEST(FormerList, RangesAndBlocks)
{
    CTestHost host;
    COrdinataList list;
    ThreeFormers(list, host);
    list.GetAt(1)->PosPerc = 0.25;
    double low = -1, high = -1;
    list.GetNeighbourRangeMM(0, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 250);
    list.GetNeighbourRangeMM(2, &low, &high);
    EXPECT_EQ(high, 1000);
    list.GetRangeById(list.GetAt(1)->GetId(), &low, &high);
    EXPECT_DOUBLE_EQ(low, 100);
    EXPECT_DOUBLE_EQ(high, 900);
    low = high = -7;
    list.GetRangeById(42, &low, &high);
    EXPECT_EQ(low, -7);

    COrdinataList ten;
    for (int i = 0; i < 10; ++i)
        ten.AddNew();
    for (auto [a, b, wantA, wantB] :
         {std::tuple(7, -3, 0, 7), std::tuple(4, 20, 4, 9), std::tuple(-1, -1, 0, 0)}) {
        ten.ClampIndexRange(a, b);
        EXPECT_EQ(a, wantA);
        EXPECT_EQ(b, wantB);
    }

    // Block 0 between formers 0 and 1.
    EXPECT_TRUE(list.CheckBlock(0)) << "automatic interpolation";
    EXPECT_FALSE(list.CheckBlock(2)) << "no former behind the last";
    EXPECT_FALSE(list.CheckBlock(-1));
    list.GetAt(0)->TipoInterpolazione = 1;
    list.GetAt(0)->SynchroPoints1.AddNew();
    list.GetAt(1)->SynchroPoints0.AddNew();
    EXPECT_FALSE(list.CheckBlock(0)) << "no half outlines yet";
    list.GetAt(0)->m_bHalfOutlinePolyline = list.GetAt(1)->m_bHalfOutlinePolyline = 1;
    EXPECT_TRUE(list.CheckBlock(0));
    list.GetAt(1)->SynchroPoints0.AddNew();
    EXPECT_FALSE(list.CheckSynchroPointCounts(0));
    EXPECT_TRUE(list.CheckSectionPointCounts(0));
    list.GetAt(0)->m_BlockSynchroPoints[1].AddNew();
    EXPECT_FALSE(list.CheckSectionPointCounts(0));
}

TEST(SparFormers, RangesFromIdsOrTheirIndexes)
{
    CTestHost host;
    COrdinataList formers;
    ThreeFormers(formers, host);
    formers.AddNew()->PosPerc = 0.95;
    for (int i = 0; i < formers.GetCount(); ++i)
        ComputeFormer(host, *formers.GetAt(i), i);
    struct Case {
        int idFrom, idTo, indexFrom, indexTo;
        int wantFrom, wantTo;
    };
    const Case cases[] = {
        {2, 3, 0, 0, 1, 2},   // by Id
        {4, 1, 0, 0, 0, 3},   // reversed: swapped
        {90, 91, 1, 7, 1, 3}, // Ids gone: the indexes, clamped
        {90, 2, -4, 0, 0, 1}, // one Id gone
    };
    for (const Case& c : cases) {
        CSpar spar;
        spar.IdOrdinataFrom = c.idFrom;
        spar.IdOrdinataTo = c.idTo;
        spar.IndOrdinataFrom = c.indexFrom;
        spar.IndOrdinataTo = c.indexTo;
        spar.GetFormerIndexRange(formers);
        EXPECT_EQ(spar.IndOrdinataFrom, c.wantFrom) << c.idFrom;
        EXPECT_EQ(spar.IndOrdinataTo, c.wantTo) << c.idFrom;
        EXPECT_EQ(spar.IdOrdinataFrom, formers.GetAt(c.wantFrom)->GetId());
        EXPECT_EQ(spar.IdOrdinataTo, formers.GetAt(c.wantTo)->GetId());
    }

    // A custom path keeps the points within its range; its fractions follow.
    CSpar spar;
    spar.IdOrdinataFrom = 1;
    spar.IdOrdinataTo = 3;
    spar.GetFormerIndexRange(formers);
    const COrdinata& a = *formers.GetAt(0);
    const COrdinata& b = *formers.GetAt(2);
    for (double x : {50.0, 300.0, 500.0, 950.0}) {
        spar.CustomPathPointsTopMM.AddPoint(x, 10, 1);
        spar.CustomPathPointsTopPerc.AddPoint(0, 0, 1);
    }
    spar.ClipCustomPaths(formers);
    ASSERT_EQ(spar.CustomPathPointsTopMM.size(), 2u);
    ASSERT_EQ(spar.CustomPathPointsTopPerc.size(), 2u);
    EXPECT_DOUBLE_EQ(spar.CustomPathPointsTopPerc[0]->x, (300 - a.m_XMM) / (b.m_XMM - a.m_XMM));
    const double halfWidth =
        a.m_HalfWidthMM + (300 - a.m_XMM) / (b.m_XMM - a.m_XMM) * (b.m_HalfWidthMM - a.m_HalfWidthMM);
    EXPECT_NEAR(spar.CustomPathPointsTopPerc[0]->y, 10 / halfWidth, 1e-12);
    spar.CustomPathPointsTopPerc[0]->y = 0.5;
    spar.UpdateTopPathPositionsY(a, b);
    EXPECT_NEAR(spar.CustomPathPointsTopMM[0]->y, 0.5 * halfWidth, 1e-12);
    spar.CustomPathPointsTopPerc[1]->x = 0.25;
    spar.UpdatePathPositionsX(a, b);
    EXPECT_NEAR(spar.CustomPathPointsTopMM[1]->x, a.m_XMM + 0.25 * (b.m_XMM - a.m_XMM), 1e-12);

    // A range shorter than 1 mm empties the paths.
    formers.GetAt(2)->m_XMM = a.m_XMM + 0.5;
    spar.ClipCustomPaths(formers);
    EXPECT_TRUE(spar.CustomPathPointsTopMM.empty());
    EXPECT_TRUE(spar.CustomPathPointsTopPerc.empty());

    CSparList spars;
    CSpar* keel = spars.AddNew();
    keel->TipoPosizionamento = SPAR_LOWER;
    keel->PosPerc = 0.5;
    keel->IndOrdinataFrom = 1;
    keel->IndOrdinataTo = 3;
    EXPECT_EQ(spars.FindCentredAlignedSpar(formers, 1, false), keel);
    EXPECT_EQ(spars.FindCentredAlignedSpar(formers, 0, false), nullptr);
    EXPECT_EQ(spars.FindCentredAlignedSpar(formers, 1, true), nullptr);
    EXPECT_EQ(spars.FindCentredAlignedSpar(formers, 3, false), nullptr);
    EXPECT_EQ(spars.FindAlignedSparAtFormer(formers, 3, false), keel);
    EXPECT_EQ(spars.FindAlignedSparAtFormer(formers, 4, false), nullptr);
}

// A stored Id of the largest int: new formers, spars and toolpaths still get
// Ids of their own (one more would overflow), the smallest positive one free.
TEST(FormerList, ANewRecordAfterTheLargestStoredIdGetsAFreeOne)
{
    constexpr int kLargest = std::numeric_limits<int>::max();
    COrdinataList formers;
    formers.AddNew()->Id = kLargest;
    formers.AddNew()->Id = 1;
    formers.AddNew()->Id = 3;
    EXPECT_EQ(formers.AddNew()->GetId(), 2);
    EXPECT_EQ(formers.GetAt(formers.AddCopy(*formers.GetAt(0)))->GetId(), 4);
    formers.AddNew()->Id = kLargest;
    // Read back, the second former of the largest Id is given a free one.
    TempDir dir;
    CSettingsFile settings(dir.file("Settings.ini"), 1);
    formers.Save(settings);
    COrdinataList loaded;
    loaded.Load(settings);
    std::set<int> ids;
    for (int i = 0; i < loaded.GetCount(); ++i)
        EXPECT_TRUE(ids.insert(loaded.GetAt(i)->GetId()).second) << i;
    EXPECT_EQ(loaded.GetAt(loaded.GetCount() - 1)->GetId(), 5);

    CSparList spars;
    spars.AddNew()->SetId(kLargest);
    EXPECT_EQ(spars.AddNew()->GetId(), 1);
}
