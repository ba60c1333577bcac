/*
 * Fills a curve list with elements, line types, a hatch style, a text style and a dimension style,
 * some nested in others. It writes the body, reads it into an empty list and writes that again.
 * Equal bytes show that nothing was lost, while the checks in between look at single entries.
 */
#include "DrawingTestSupport.h"

#include "core/MioMemFile.h"
#include "drawing/styles/DimStyleTable.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/TextStyleTable.h"

#include <gtest/gtest.h>

// A drawing body carries every style table; reading it back and writing it
// again gives the same bytes, in both stream forms.
TEST(StyleBody, FilledTablesRoundTripThroughTheBody)
{
    CDDKCurves list;
    FillSampleElements(list);
    CLineType dash("Dash");
    dash.solid = 0;
    dash.steps.AddPoint(3, 0, 1);
    dash.steps.AddPoint(1, 0.5, 0);
    dash.symbols.emplace_back(std::make_unique<CSymbolPattern>());
    dash.symbols.back()->symbol->name = "Tick";
    FillSampleElements(*dash.symbols.back()->symbol->GetContent());
    list.GetLineTypeTable()->Add(dash);
    list.GetLineTypeTable()->Add(CLineType("Gone"));
    list.GetLineTypeTable()->Add(CLineType("Dot"));
    // Leaves an unnamed slot at index 1, so "Dot" stays at index 2; the stream has to keep the
    // gap, or references by index would shift.
    list.GetLineTypeTable()->RemoveKeepingIndex(1);

    CHatchStyle brick;
    brick.name = "Brick";
    brick.family = "Masonry";
    brick.lines.AddNew().lineType = dash;
    brick.symbols.AddNew().symbol->name = "Star";
    list.GetHatchStyles()->Add(brick);

    CTextStyle title;
    title.name = "Title";
    title.face = "Times New Roman";
    title.styleByte = 3;
    list.GetTextStyleTable()->Add(&title);
    CDimStyle mech;
    mech.name = "Mech";
    mech.textStyle = title;
    mech.dimLineType = dash;
    list.GetDimStyleTable()->Add(&mech);

    for (int32_t diskImage : {0, 1}) {
        SCOPED_TRACE(diskImage);
        const std::string bytes = BodyBytes(list, diskImage);
        CMioMemFile file;
        // Must match the form the bytes were written in, and be set before reading.
        file.m_bDiskImage = diskImage;
        file.Write(bytes.data(), uint32_t(bytes.size()));
        // Writing leaves the position at the end, so reading needs a rewind.
        file.SeekToBegin();
        CDDKCurves read;
        ASSERT_TRUE(read.Read(&file, false, true, false, 0));
        EXPECT_EQ(read.GetLineTypeTable()->GetName(1), "");
        EXPECT_EQ(read.GetLineTypeTable()->Find("Dot"), 2);
        EXPECT_EQ(read.GetHatchStyles()->families.count("Masonry"), 1u);
        // Lookup ignores case: "mech" finds "Mech".
        ASSERT_TRUE(read.GetDimStyleTable()->Find("mech"));
        EXPECT_TRUE(read.GetDimStyleTable()->Find("mech")->IsEqual(mech));
        EXPECT_EQ(BodyBytes(read, diskImage), bytes);
    }
}
