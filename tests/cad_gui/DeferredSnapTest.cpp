#include "CadCommandFixture.h"

#include "core/Opzioni.h"

// A point entered on a curve lays rays along and across it there; a
// deferred perpendicular keeps the first point at the foot for the cursor.
TEST_F(CadCommands, CurveRaysAndDeferredPerpendicularFollowTheCursor)
{
    CElement* slope = AddLine(*drawing, 0, 0, 100, 100);
    Render();
    view->m_bWantsPoint = 1;
    view->m_nInputState = 3;
    view->m_nPointPhase = 1;
    view->LayPointMarkers(CPointListPoint(50, 50), false);
    // Along the slope beyond its end: the tangent ray holds the point.
    const double t = 2 * view->m_state.view.DeviceToLengthX(g_Opzioni.PickBoxSizePixel);
    CPointListPoint p(150 + t / 4, 150 - t / 4);
    ASSERT_TRUE(view->SnapToTrackingMarkers(&p));
    EXPECT_NEAR(p.x, p.y, 1e-9);
    EXPECT_EQ(view->m_strTrackingCaption, "Tang.");

    // Across a vertical line from the cursor: the first point slides along it.
    CElement* wall = AddLine(*drawing, 10, 0, 10, 100);
    view->m_bDeferredPerpendicular = 1;
    view->m_nDeferredSnapEntity = wall->GetId();
    view->m_ptDeferredSnap = CPointListPoint(10, 50);
    view->SetInputPoint(60, 70);
    view->MouseMove(60, 70, -1, -1, 0, false);
    EXPECT_NEAR(view->m_stepPoints[0].x, 10, 1e-9);
    EXPECT_NEAR(view->m_stepPoints[0].y, 70, 1e-9);
    EXPECT_NEAR(view->m_ptBase.y, 70, 1e-9);
    // Its element gone, the first point stays.
    view->m_nDeferredSnapEntity = wall->GetId() + 1000;
    view->MouseMove(60, 20, -1, -1, 0, false);
    EXPECT_NEAR(view->m_stepPoints[0].y, 70, 1e-9);
    (void)slope;
}

// While a deferred snap holds the first point, its marker shows there: a
// blue box with a red one inside.
TEST_F(CadCommands, TheDeferredSnapMarkerShowsWhereItHoldsTheFirstPoint)
{
    view->m_ptDeferredMarker = CPointListPoint(20, 30);
    const QPoint at = view->WorldToClient(20, 30);
    auto overlay = [&] {
        QImage image(view->viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        view->DisegnaElementiDinamici(painter);
        return image;
    };
    for (int tangent : {0, 1}) {
        view->m_bDeferredPerpendicular = !tangent;
        view->m_bDeferredTangent = tangent;
        const QImage shown = overlay();
        EXPECT_EQ(shown.pixelColor(at + QPoint(-8, 0)), QColor(0, 0, 255));
        EXPECT_EQ(shown.pixelColor(at + QPoint(8, 3)), QColor(0, 0, 255));
        EXPECT_EQ(shown.pixelColor(at + QPoint(0, -4)), QColor(255, 0, 0));
        EXPECT_EQ(shown.pixelColor(at + QPoint(-6, 0)), QColor(Qt::white));
    }
    view->m_bDeferredPerpendicular = view->m_bDeferredTangent = 0;
    EXPECT_EQ(overlay().pixelColor(at + QPoint(-8, 0)), QColor(Qt::white));
}
