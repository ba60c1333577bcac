// The CAM view's pixels pinned: the benchmarks' mixed drawing with
// toolpaths, a selection window, vertex grips and the cross-hair, painted
// at a fixed size and compared by hash, so that moving the painting code
// cannot shift a pixel.
#include "CamGuiFixture.h"

#include "../../bench/fixtures/MixedDrawing.h"

#include "common/PaintedWindowHash.h"

namespace {

// Builds one crowded CAM picture and hashes it twice: first the fitted drawing alone, then the
// same view with a selection window, the cross-hair and a snap point set. Sheet size, clock and
// modifier keys are fixed before anything is drawn, as a change in them could alter the pixels.
// The viewport size is checked beside the hashes, so a changed window layout can be told from
// changed painting.
TEST_F(CamGui, PaintedMixedDrawingKeepsItsPixels)
{
    project.width = 400;
    project.height = 225;
    CChildFrameCam* child = Open();
    ASSERT_NE(child, nullptr);
    CViewCam* view = child->GetView();
    view->m_clockMs = [] { return int64_t(0); };
    view->m_keyState = [] { return Qt::KeyboardModifiers(); };
    CCamDrawing* drawing = view->GetDrawing();
    CDDKCurves* curves = drawing->GetCurves();
    const int first = curves->GetCount();
    FillMixedDrawing(*curves, 3000, 400.0, 225.0);
    for (int t = 0; t < 5; ++t) {
        CToolpath path;
        path.m_nKind = 3;
        path.m_nId = t + 1;
        path.m_strName = "T" + std::to_string(t + 1);
        path.m_tool.m_dDiameter = 3;
        path.m_tool.m_dStepDown = 2;
        path.m_dFinalDepth = 6;
        path.m_dSafeZ = 25;
        for (int k = 0; k < 10; ++k) {
            // Takes every fourth new element, ten to a toolpath. With t = 2 and k = 8 the offset
            // is 112, which the selection loop below also reaches (1 + 3 * 37), so one curve is
            // both in a toolpath and selected.
            CElement* line = curves->GetAt(first + 4 * (10 * t + k));
            line->GetAttachment(true);
            path.m_curveIds.push_back(uint32_t(line->GetId()));
        }
        path.ComputeStage1(curves, true);
        drawing->m_toolpaths.AddCopy(path);
    }
    for (int i = first + 1; i < curves->GetCount(); i += 37)
        curves->GetAt(i)->SetSelected(true, 1);
    curves->RecalcExtents(false);
    view->m_bCursorSet = 1;
    view->m_zoom.extentsFitted = 0;
    view->OnZoomExtents();

    view->m_bBufferValid = 0;
    const std::string shown = PaintedWindowHash(*view);

    view->m_nPaintCount = 2;
    // The same client point becomes the window's second corner below, so cross-hair and band meet
    // there.
    view->m_ptCursor = QPoint(400, 300);
    view->m_nRectStep = 2;
    CPointListPoint corner(0, 0, 1), cursor(0, 0, 1);
    view->ClientToWorld(250, 120, &corner.x, &corner.y);
    view->ClientToWorld(400, 300, &cursor.x, &cursor.y);
    view->OpenMouseWindow(corner, EMouseWindow::selection);
    view->FollowMouseWindow(cursor);
    view->m_cmd.hoverSnap = 1;
    view->m_cmd.hoverSnapPoint = CPointListPoint(100, 100, 1);
    const std::string overlay = PaintedWindowHash(*view);

    EXPECT_EQ(view->viewport()->size(), QSize(982, 624));
    EXPECT_EQ(shown, "65eb12cbfdec08fca6cc510ce5422d8edd07504a");
    EXPECT_EQ(overlay, "1d2633c5f5fdee13ee776cfdcaf7631fcd8b3328");
}

} // namespace
