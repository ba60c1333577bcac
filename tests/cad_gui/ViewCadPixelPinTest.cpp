// The CAD view's pixels pinned: the benchmarks' mixed drawing with a
// selection, the cross-hair and a picked grip, painted at a fixed size and
// compared by hash, so that moving the painting code cannot shift a pixel.
#include "CadGuiFixture.h"

#include "../../bench/fixtures/MixedDrawing.h"

#include "common/PaintedWindowHash.h"

namespace {

TEST_F(CadGui, PaintedMixedDrawingKeepsItsPixels)
{
    CChildFrameCad* child = Open();
    ASSERT_NE(child, nullptr);
    CViewCad* view = child->GetView();
    view->m_clockMs = [] { return int64_t(0); };
    view->m_keyState = [] { return Qt::KeyboardModifiers(); };
    CDDKCurves& curves = *view->GetDrawing()->GetCurves();
    FillMixedDrawing(curves, 3000, 400.0, 225.0);
    for (int i = 0; i < curves.GetCount(); i += 37)
        curves.GetAt(i)->SetSelected(true, 1);
    view->OnZoomExtents();

    view->m_bBufferValid = 0;
    const std::string drawing = PaintedWindowHash(*view);

    view->m_bActiveView = 1;
    view->m_nPaintCounter = 2;
    const QPoint cursor(400, 300);
    view->SimulateMouseMove(&cursor);
    view->m_bGripsPicked = 1;
    view->m_ptPickedGrip = CPointListPoint(100, 100, 1);
    const std::string overlay = PaintedWindowHash(*view);

    EXPECT_EQ(view->viewport()->size(), QSize(1186, 695));
    EXPECT_EQ(drawing, "18abfdb0a2bfd41a1b9c574a219218a8db5d4f58");
    EXPECT_EQ(overlay, "d4f55b4ad9d9b2aa58c8cf83fa2296053db79c85");
}

} // namespace
