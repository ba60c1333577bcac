/*
 * Checks that a curve list keeps a single active print area, with a stub payload standing in for a
 * real layout. AddArea puts such payloads into the list and hands back raw pointers, so the tests
 * can compare the flags with what NormalizePrintAreas, SetActivePrintArea and FindPrintLayouts do.
 * The elements own the payloads, so the pointers hold only while the list lives.
 */
#include "OpsTestSupport.h"

#include <gtest/gtest.h>

namespace {

class CTestPrintArea : public CElementPayload
{
public:
    std::unique_ptr<CElementPayload> Clone() const override
    {
        return std::make_unique<CTestPrintArea>(*this);
    }
    void Write(CFile*) const override {}
    bool Read(CFile*) override { return true; }
    bool IsActivePrintArea() const override { return active; }
    void SetActivePrintArea(bool on) override { active = on; }
    void BuildPrintLayoutFrame(CElement&, CDDKCurves*, CDrawCanvas*) override { ++frames; }

    bool active = false;
    int frames = 0;
};

CTestPrintArea* AddArea(CDDKCurves& list, bool active)
{
    CElement* e = list.AddNew();
    e->SetCurve(nullptr, false, ELEM_PRINT_AREA);
    auto payload = std::make_unique<CTestPrintArea>();
    payload->active = active;
    // Taken before the move, which leaves payload empty.
    CTestPrintArea* raw = payload.get();
    e->SetPayload(std::move(payload));
    return raw;
}

} // namespace

TEST(PrintAreas, OneStaysActive)
{
    CDDKCurves list;
    AppendLine(list, 0, 0, 1, 1);
    CTestPrintArea* a = AddArea(list, true);
    CTestPrintArea* b = AddArea(list, true);
    list.NormalizePrintAreas(nullptr);
    EXPECT_TRUE(a->active);
    EXPECT_FALSE(b->active);
    EXPECT_EQ(a->frames, 1);
    int32_t id = 0;
    list.FindPrintLayouts(&id, nullptr);
    // Index 0 is the line, so the two areas sit at 1 and 2.
    EXPECT_EQ(id, list.GetAt(1)->GetId());
    list.SetActivePrintArea(list.GetAt(2)->GetId());
    EXPECT_FALSE(a->active);
    EXPECT_TRUE(b->active);
    list.FindPrintLayouts(&id, nullptr);
    EXPECT_EQ(id, list.GetAt(2)->GetId());

    // With no area active, normalising picks the first in list order.
    a->active = b->active = false;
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
    // The second search must find the area the first one added, so the count stays at the line
    // plus one.
    list.FindPrintLayouts(&again, nullptr);
    EXPECT_EQ(again, id);
    EXPECT_EQ(list.GetCount(), 2);
}
