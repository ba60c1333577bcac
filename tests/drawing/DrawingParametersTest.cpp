/*
 * Checks a list of points, each with an index and a curve parameter, along three routes: out to a
 * settings section and back, into an element and its copy, and to and fro between positions and
 * parameters on a curve. The tests fill their lists through Add, and the curve is the polyline of
 * MakeL. Key names and number texts are spelled out, so a change to the stored format fails here.
 */
#include "drawing/element/DrawingParameters.h"
#include "common/MessageRecorder.h"
#include "core/SettingsFile.h"
#include "drawing/element/Element.h"

#include <gtest/gtest.h>

namespace {

CDrawingParameter* Add(CDrawingParameters& list, double x, double y, int index, double parameter)
{
    CDrawingParameter* p = list.AddNew();
    p->point = {x, y};
    p->index = index;
    p->parameter = parameter;
    return p;
}

// An L-shaped polyline: (0, 0) to (10, 0) to (10, 5).
void MakeL(CElement& e)
{
    e.MakePolyline(0, 0);
    e.AddVertex(10, 0);
    e.AddVertex(10, 5);
}

} // namespace

TEST(DrawingParameters, SaveAndLoadUnderThePrefixKeys)
{
    CSettingsFile settings(nullptr, 1);
    CDrawingParameters list;
    Add(list, 1.25, -2.5, 3, 3.75);
    Add(list, 4.0, 5.0, 0, 0.125);
    list.Save(settings, "Ordinata_#0", "SynchroPoints0");
    // The count stands under the prefix plus SYPNum, and point i under the prefix plus SYP_#i_ and
    // the field. Doubles are written with eight decimals.
    EXPECT_EQ(settings.GetString("Ordinata_#0", "SynchroPoints0SYPNum", ""), "2");
    EXPECT_EQ(settings.GetString("Ordinata_#0", "SynchroPoints0SYP_#0_PX", ""), "1.25000000");
    EXPECT_EQ(settings.GetString("Ordinata_#0", "SynchroPoints0SYP_#1_Index", ""), "0");
    EXPECT_EQ(settings.GetString("Ordinata_#0", "SynchroPoints0SYP_#1_Parameter", ""), "0.12500000");

    CDrawingParameters back;
    Add(back, 9, 9, 9, 9); // replaced by the load
    back.Load(settings, "Ordinata_#0", "SynchroPoints0");
    ASSERT_EQ(back.size(), 2u);
    // Exact comparison holds because these values are exact in binary and need fewer than eight
    // decimals.
    EXPECT_EQ(back[0]->point.x, 1.25);
    EXPECT_EQ(back[0]->point.y, -2.5);
    EXPECT_EQ(back[0]->point.flag, 1);
    EXPECT_EQ(back[0]->index, 3);
    EXPECT_EQ(back[1]->parameter, 0.125);

    // Nothing was saved under this prefix, so the load must empty the list rather than keep the
    // two points.
    back.Load(settings, "Ordinata_#0", "SynchroPoints1");
    EXPECT_TRUE(back.empty());
    CDrawingParameters empty;
    empty.Save(settings, "S", "P");
    EXPECT_EQ(settings.GetString("S", "PSYPNum", ""), "0");
    // A count the section cannot hold is damaged: the points there are
    // read, and a warning says so.
    for (int count : {2000000000, 10, -1}) {
        // Only the count is overwritten; the keys of both points remain from the first save. The
        // recorder is new in each pass, so one message means one warning per load.
        settings.WriteInt("Ordinata_#0", "SynchroPoints0SYPNum", count);
        MessageRecorder messages;
        back.Load(settings, "Ordinata_#0", "SynchroPoints0");
        ASSERT_EQ(back.size(), 2u) << count;
        EXPECT_EQ(back[1]->parameter, 0.125);
        EXPECT_EQ(messages.messages.size(), 1u);
    }
}

TEST(DrawingParameters, SortsByParameterAndCopiesDeeply)
{
    CDrawingParameters list;
    Add(list, 0, 0, 2, 2.5);
    Add(list, 0, 0, 0, 0.5);
    Add(list, 0, 0, 1, 1.5);
    list.SortByParameter();
    EXPECT_EQ(list[0]->parameter, 0.5);
    EXPECT_EQ(list[1]->parameter, 1.5);
    EXPECT_EQ(list[2]->parameter, 2.5);
    EXPECT_EQ(PtrArrayGetLast2(list), list[2].get());

    CElement source;
    MakeL(source);
    source.EditDrawingParameters().CopyFrom(list);
    CElement copy;
    copy.Copy(source);
    ASSERT_EQ(copy.DrawingParameters().size(), 3u);
    // The points went through CopyFrom and Copy, so a shared address would mean that two owners
    // hold the same point.
    EXPECT_NE(copy.DrawingParameters()[0].get(), list[0].get());
    EXPECT_EQ(copy.DrawingParameters()[1]->index, 1);
}

TEST(DrawingParameters, ResolveAndProjectAreInverse)
{
    CElement e;
    MakeL(e);
    CDrawingParameters list;
    // Added first although it lies further along the curve, so the order after projecting shows
    // that the list was sorted.
    Add(list, 10.2, 3.0, 0, 0.0); // on the second leg
    Add(list, 4.0, -0.3, 0, 0.0); // on the first leg
    EXPECT_TRUE(list.ProjectAllOnto(e));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_LT(list[0]->parameter, list[1]->parameter);
    EXPECT_NEAR(list[0]->point.x, 4.0, 1e-12); // projecting keeps the points

    // Resolving moves each point onto the curve at its parameter: (4, -0.3) becomes (4, 0) and
    // (10.2, 3) becomes (10, 3).
    EXPECT_TRUE(list.ResolveAllOn(e));
    EXPECT_NEAR(list[0]->point.x, 4.0, 1e-9);
    EXPECT_NEAR(list[0]->point.y, 0.0, 1e-9);
    EXPECT_NEAR(list[1]->point.x, 10.0, 1e-9);
    EXPECT_NEAR(list[1]->point.y, 3.0, 1e-9);

    // Without a curve nothing resolves, and the points stay.
    CElement none;
    EXPECT_FALSE(list.ResolveAllOn(none));
    EXPECT_NEAR(list[1]->point.x, 10.0, 1e-9);
}
