#include "OpsTestSupport.h"

#include "drawing/element/PrintLayout.h"

#include <gtest/gtest.h>

namespace {

// A default print layout, active or not.
CPrintLayoutData* AddArea(CDDKCurves& list, bool active)
{
    CElement* e = list.AddNew();
    e->MakeDefaultPrintLayout(&list);
    e->SetPrintLayoutFlag(active ? 1 : 0);
    return e->GetPrintLayout();
}

} // namespace

TEST(PrintAreas, OneStaysActive)
{
    CDDKCurves list;
    AppendLine(list, 0, 0, 1, 1);
    CPrintLayoutData* a = AddArea(list, true);
    CPrintLayoutData* b = AddArea(list, true);
    list.NormalizePrintAreas(nullptr);
    EXPECT_TRUE(a->active);
    EXPECT_FALSE(b->active);
    EXPECT_NE(list.GetAt(1)->GetCurve(1), nullptr);
    int32_t id = 0;
    list.FindPrintLayouts(&id, nullptr);
    EXPECT_EQ(id, list.GetAt(1)->GetId());
    list.SetActivePrintArea(list.GetAt(2)->GetId());
    EXPECT_FALSE(a->active);
    EXPECT_TRUE(b->active);
    list.FindPrintLayouts(&id, nullptr);
    EXPECT_EQ(id, list.GetAt(2)->GetId());

    a->active = b->active = 0;
    list.NormalizePrintAreas(nullptr);
    EXPECT_TRUE(a->active);
    EXPECT_FALSE(b->active);
}

TEST(PrintAreas, AListWithoutOneGetsExactlyOne)
{
    CDDKCurves list;
    AppendLine(list, 0, 0, 1, 1);
    int32_t id = 0, again = 0;
    list.FindPrintLayouts(&id, nullptr);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.FindById(id)->GetKind(), ELEM_PRINT_AREA);
    list.FindPrintLayouts(&again, nullptr);
    EXPECT_EQ(again, id);
    EXPECT_EQ(list.GetCount(), 2);
}
