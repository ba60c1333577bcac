/*
 * Checks what CCutBlockSheet puts into a CAD drawing for its previews: the layers, colours, order
 * and boxes of the curves. The fixture holds one drawing and one sheet; a test sets the sheet's
 * public fields, calls a draw method and reads the result back through List() and Box(). The order
 * of the curves matters, since the checks address them by index. The last test needs neither
 * object and turns a point list straight into coloured curves.
 */
#include "CutSheetFixture.h"

#include "drawing/files/CadDrawing.h"
#include "drawing/list/LayerTable.h"
#include "hotwire/cut/CutBlockSheet.h"

// What the block-cutting pages' previews receive.
namespace {

class CutPreview : public HotwireTest
{
protected:
    // List() dereferences GetCurves() without a check, so the drawing is attached here, before a
    // test body runs.
    CutPreview() { drawing.Attach("", nullptr); }
    CDDKCurves& List() { return *drawing.GetCurves(); }
    CDoubleRect Box(int i)
    {
        CDoubleRect box;
        List().GetAt(i)->GetBoundingRect(box);
        return box;
    }
    CCadDrawing drawing;
    CCutBlockSheet sheet{nullptr};
};

TEST_F(CutPreview, LayersAreMadeOnDemandAndCurvesGoOnlyToExistingOnes)
{
    CDDKCurves curves;
    AddPolyline(curves, {{0, 0}, {1, 1}});
    curves.GetAt(0)->SetColor(5);
    // No layer named Left exists yet, so the call returns false and adds nothing. The draw calls
    // below have to come first.
    EXPECT_FALSE(sheet.AddCurvesToLayer(&drawing, "Left", curves, -9999));
    EXPECT_EQ(List().GetCount(), 0);
    EXPECT_FALSE(sheet.AddCurvesToLayer(nullptr, "Left", curves, -9999));

    sheet.DrawCarriageArea(&drawing);
    EXPECT_TRUE(sheet.DrawCarriagePathCurves(&drawing));
    EXPECT_TRUE(sheet.DrawCutPathCurves(&drawing));
    for (const char* name : {"Carrello", "LeftExtr", "RightExtr", "Left", "Right"}) {
        CLayer* layer = List().GetLayerTable()->FindLayer(name);
        ASSERT_TRUE(layer) << name;
        EXPECT_EQ(layer->color, 7);
        EXPECT_EQ(layer->lineType, -3);
    }
    // The last argument decides the colour: -9999 keeps the curve's own 5, while 1 overrides it.
    // The two additions end up last in the list, at n - 2 and n - 1.
    EXPECT_TRUE(sheet.AddCurvesToLayer(&drawing, "Left", curves, -9999));
    EXPECT_TRUE(sheet.AddCurvesToLayer(&drawing, "Right", curves, 1));
    const int n = List().GetCount();
    EXPECT_EQ(List().GetAt(n - 2)->GetColor(), 5);
    EXPECT_EQ(List().GetAt(n - 1)->GetColor(), 1);
    EXPECT_EQ(List().GetAt(n - 1)->GetLayer(), List().GetLayerTable()->Find("Right"));
}

TEST_F(CutPreview, MaterialAreaAndTopViewGeometry)
{
    sheet.m_dMaterialLength = 120;
    sheet.m_dMaterialHeight = 60;
    // An offset of 1e-8 has to come out as exactly 0, since the edges are compared with EXPECT_EQ,
    // whereas 5 and -2 pass through unchanged.
    struct Case {
        double dx, dy, left, bottom;
    } cases[] = {{0, 0, 0, 0}, {1e-8, 0, 0, 0}, {5, -2, 5, -2}};
    for (const Case& c : cases) {
        sheet.DrawMaterialBlock(&drawing, c.dx, c.dy);
        ASSERT_EQ(List().GetCount(), 1); // emptied first
        EXPECT_EQ(List().GetAt(0)->GetRegionFillColor(), 2);
        EXPECT_EQ(List().GetAt(0)->GetRegionTransparency(), 80);
        EXPECT_EQ(Box(0).left, c.left);
        EXPECT_EQ(Box(0).bottom, c.bottom);
        EXPECT_EQ(Box(0).Width(), 120);
        EXPECT_EQ(Box(0).Height(), 60);
    }

    // The material block of the last loop pass is still in the list, so the count of five below
    // also shows that DrawTopView starts from an emptied one.
    sheet.m_dBlockWidth = 40;
    sheet.m_dR = 70;
    sheet.m_Settings.m_dOX_MM = 10;
    sheet.m_CarriageBoundsLeft = CDoubleRect(15, 50, 95, 5);
    sheet.m_CarriageBoundsRight = CDoubleRect(20, 45, 90, 8);
    sheet.m_bCarriageBounds[0] = sheet.m_bCarriageBounds[1] = true;
    AddPolyline(sheet.m_Record.leftPath, {{0, 0}, {50, 30}});
    AddPolyline(sheet.m_Record.rightPath, {{0, 0}, {40, 25}});
    sheet.DrawTopView(&drawing);
    ASSERT_EQ(List().GetCount(), 5);
    const double D = sheet.m_Settings.m_dDistanzaCarrelli_MM;
    const CDoubleRect area = Box(0), material = Box(1), leftBound = Box(2), rightBound = Box(3),
                      block = Box(4);
    EXPECT_EQ(area.right, sheet.m_Settings.m_dMaxXCarrello_MM);
    EXPECT_EQ(area.top, D);
    // The material spans 10 to 10 + 120 = 130 across and m_dR to m_dR plus the block width, 70 +
    // 40 = 110, upwards.
    EXPECT_EQ(material.left, 10);
    EXPECT_EQ(material.right, 130);
    EXPECT_EQ(material.bottom, 70);
    EXPECT_EQ(material.top, 110);
    EXPECT_EQ(leftBound.left, 15);
    EXPECT_EQ(leftBound.right, 95);
    EXPECT_EQ(leftBound.top, D);
    EXPECT_EQ(rightBound.top, 0);
    EXPECT_EQ(List().GetAt(2)->GetLineWeight(), int((40 + D) * 2));
    EXPECT_EQ(block.left, 10);
    // 10 + 50 = 60 follows the left path, the longer one; the right path's 40 would end at 50.
    EXPECT_EQ(block.right, 60);
    EXPECT_EQ(block.bottom, 70);
    EXPECT_EQ(block.top, 110);
}

// Positioning runs green, cutting runs red, the runs joined end to start.
TEST_F(CutPreview, CarriagePathsShowTheirMovesByColour)
{
    CPointList path;
    // A flag belongs to the move into its point. The cut to x = 2 therefore begins where the
    // positioning run ended, and the second curve starts at 1, not at 2.
    for (auto [x, flag] : {std::pair{0.0, 1}, {1.0, 1}, {2.0, 0}, {3.0, 0}})
        path.AddPoint(x, x * x, uint8_t(flag));
    CDDKCurves curves;
    CBlockCutSheet::PointListToCurves(path, curves);
    ASSERT_EQ(curves.GetCount(), 2);
    EXPECT_EQ(curves.GetAt(0)->GetColor(), 3);
    EXPECT_EQ(curves.GetAt(1)->GetColor(), 1);
    EXPECT_EQ(StartOf(*curves.GetAt(0)).x, 0);
    EXPECT_EQ(EndOf(*curves.GetAt(0)).x, 1);
    EXPECT_EQ(StartOf(*curves.GetAt(1)).x, 1);
    EXPECT_EQ(EndOf(*curves.GetAt(1)).x, 3);
}

} // namespace
