/*
 * Checks the flat side panels of the sample, then has the parts export draw the sides without the
 * formers and counts the resulting elements by kind.
 */
#include "SampleRoad.h"
#include "SidePanelChecks.h"

#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "fuselage/export/PartsLayout.h"
#include "fuselage/project/Progetto.h"

// The sample's sheeted sides developed flat for output, and drawn left and
// right by the parts export.
TEST_F(SampleRoad, SidePanelsAreDevelopedAndDrawnBothWays)
{
    CProgetto& project = Project();
    // With no panels the counts below would all agree at zero and prove nothing.
    ASSERT_GT(project.m_SidePanels.GetCount(), 0);
    EXPECT_EQ(SidePanelProblems(project), "");

    CPartsDrawingSettings s;
    s.formers = 0;
    s.sides = 1;
    CDrawingArray drawings;
    BuildPartsDrawings(project, nullptr, s, drawings);
    ASSERT_EQ(drawings.size(), 1u);
    int left = 0, right = 0, outlines = 0;
    for (CElement* e : *drawings[0]->GetCurves()) {
        if (e->GetKind() == ELEM_POLYLINE)
            outlines += e->IsClosed();
        else if (e->GetKind() == ELEM_TEXT) {
            // rfind from position 0 matches at the start alone, so "Left Side 2" counts and "The
            // Left Side" does not. Three panels must give three of each label and six closed
            // outlines.
            left += e->GetText().rfind("Left Side", 0) == 0;
            right += e->GetText().rfind("Right Side", 0) == 0;
        }
    }
    EXPECT_EQ(outlines, 2 * project.m_SidePanels.GetCount());
    EXPECT_EQ(left, project.m_SidePanels.GetCount());
    EXPECT_EQ(right, project.m_SidePanels.GetCount());
}
