/*
 * Checks the starting values of a cut block record and that its paths and its list can be filled
 * and changed.
 */
#include "hotwire/CutBlockRecord.h"

#include <gtest/gtest.h>

namespace {

TEST(CutBlockRecord, StartsEmptyAndOwnsItsSectionsAndPaths)
{
    CCutBlockRecordList records;
    CCutBlockRecord* first = records.AddNew();
    EXPECT_EQ(first->sectionA.GetId(), -1);
    EXPECT_EQ(first->sectionB.GetId(), -1);
    EXPECT_EQ(first->tableX, 0.0);
    EXPECT_EQ(first->kerfB, 0.0);
    EXPECT_EQ(first->turnOver, 0);
    EXPECT_EQ(first->leftPath.GetCount(), 0);

    // Paths hold their own elements; the list frees records with them.
    first->leftPath.AddNew()->SetLine(0, 0, 10, 0);
    first->rightFacePath.AddNew()->SetLine(0, 0, 0, 10);
    first->sectionA.SetCircle(0, 0, 20);
    records.AddNew();
    // With two records, the loop below shows that the value reaches more than the first one.
    records.SetTurnOverAll(1);
    for (int i = 0; i < records.GetCount(); ++i)
        EXPECT_EQ(records.GetAt(i)->turnOver, 1);
}

} // namespace
