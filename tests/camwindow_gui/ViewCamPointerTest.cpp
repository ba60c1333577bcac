// What the CAM view shows about the pointer: the hover label after a rest,
// the hovered element, the blinking highlight, the cursor shapes, the paints
// of a fast scroll over a slow drawing, and the selection window's band.
#include "CamCommandsFixture.h"

#include "common/MouseWindowPixels.h"

#include "core/StringTable.h"
#include "drawing/cam/ElementAttachment.h"
#include "ui/InfoBox.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <functional>

namespace {

class CamPointer : public CamCommands
{
protected:
    void SetUp() override
    {
        CamCommands::SetUp();
        view->m_clockMs = [this] { return now; };
        line = AddLine(*drawing, 100, 100, 150, 100);
        curves->RecalcExtents(false);
        view->RefreshView(false);
        Picture();
    }

    QImage Picture() const { return view->viewport()->grab().toImage(); }

    // The pointer moved to the client point, as a mouse move brings it.
    void MoveTo(QPoint client, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(client), QPointF(view->viewport()->mapToGlobal(client)),
                         Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    }

    static int Count(const QImage& image, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }

    int64_t now = 100000;
    CElement* line = nullptr;
};

} // namespace

TEST_F(CamPointer, TheHoverLabelNamesTheElementAfterASecondsRestAndGoesWithTheNextMove)
{
    line->GetAttachment(true)->bridges.AddNew(CPointListPoint(125.0, 100.0, 1), 5.0, 2.0, line->GetId());
    const QPoint at = view->WorldToClient(125, 100);
    MoveTo(at);
    view->OnTimer(1);
    now += 900;
    view->OnTimer(1);
    EXPECT_FALSE(view->m_hoverLabel);
    now += 200;
    view->OnTimer(1);
    ASSERT_TRUE(view->m_hoverLabel);
    EXPECT_EQ(view->m_bHoverLabel, 1);
    const std::string expected = LoadString(KindNameStringId(ELEM_LINE)) +
                                 ": Id=" + std::to_string(line->GetId()) + " - Bridge 5.0 x 2.0";
    EXPECT_EQ(view->m_hoverLabel->m_lines.front().toStdString(), expected);
    EXPECT_EQ(view->m_hoverLabel->m_nLeft, at.x() + 10);
    EXPECT_EQ(view->m_hoverLabel->m_nTop, at.y() + 10);
    // Painted in the hint colour beside the cursor.
    EXPECT_GT(Count(Picture(), qRgb(255, 255, 225)), 50);

    // The next move takes it away, and the rest starts again.
    MoveTo(at + QPoint(1, 0));
    EXPECT_FALSE(view->m_hoverLabel);
    view->OnTimer(1);
    now += 1100;
    view->OnTimer(1);
    EXPECT_TRUE(view->m_hoverLabel);
    EXPECT_EQ(Count(Picture(), qRgb(255, 255, 225)) > 50, true);

    // Over empty space, or while a command runs, there is none.
    MoveTo(view->WorldToClient(125, 150));
    view->OnTimer(1);
    now += 1100;
    view->OnTimer(1);
    EXPECT_FALSE(view->m_hoverLabel);
    EXPECT_EQ(view->m_bHoverLabel, 1);
    MoveTo(at);
    Type("ZOOM");
    view->OnTimer(1);
    now += 1100;
    view->OnTimer(1);
    EXPECT_FALSE(view->m_hoverLabel);
    EXPECT_EQ(view->m_bHoverLabel, 0);
}

TEST_F(CamPointer, TheElementUnderARestingPointerIsHighlighted)
{
    g_Opzioni.AbilitaCurvaLampeggianteSottoSelezione = 1;
    g_Opzioni.LenLineeCursor = 0; // no cross-hair over the line
    const QPoint at = view->WorldToClient(125, 100);
    MoveTo(at + QPoint(0, 30));
    const QImage plain = Picture();
    MoveTo(at);
    EXPECT_EQ(view->m_hoverElement.GetId(), line->GetId());
    EXPECT_TRUE(view->m_hoverElement.IsSelected());
    // The line looks different away from the pointer's pick box.
    const QImage hovered = Picture();
    int changed = 0;
    for (int x = at.x() + 10; x < view->WorldToClient(148, 100).x(); ++x)
        changed += hovered.pixel(x, at.y()) != plain.pixel(x, at.y());
    EXPECT_GT(changed, 5);

    // A quick move (more than 2 pixels both ways) or nothing under the
    // pointer drops it; a selected element is not hovered.
    MoveTo(at + QPoint(3, 3));
    EXPECT_EQ(view->m_hoverElement.GetKind(), 0);
    MoveTo(at + QPoint(2, 1));
    EXPECT_EQ(view->m_hoverElement.GetId(), line->GetId());
    MoveTo(at + QPoint(2, 40));
    EXPECT_EQ(view->m_hoverElement.GetKind(), 0);
    line->SetSelected(true, 0);
    MoveTo(at + QPoint(0, 1));
    MoveTo(at);
    EXPECT_EQ(view->m_hoverElement.GetKind(), 0);

    // Without the option nothing is hovered.
    line->SetSelected(false, 0);
    g_Opzioni.AbilitaCurvaLampeggianteSottoSelezione = 0;
    MoveTo(at + QPoint(0, 1));
    MoveTo(at);
    EXPECT_EQ(view->m_hoverElement.GetKind(), 0);
}

TEST_F(CamPointer, ThePointedOutElementBlinksRedAndGreenOnTheSecondTimer)
{
    const QPoint at = view->WorldToClient(125, 100);
    view->SetBlinkElement(line->GetId());
    view->OnTimer(2);
    EXPECT_EQ(Picture().pixel(at) & 0xFFFFFF, 0xFF0000u);
    view->OnTimer(1); // the first timer leaves the colour
    EXPECT_EQ(Picture().pixel(at) & 0xFFFFFF, 0xFF0000u);
    view->OnTimer(2);
    EXPECT_EQ(Picture().pixel(at) & 0xFFFFFF, 0x00FF00u);
    view->SetBlinkElement(0);
    view->OnTimer(2);
    const QRgb p = Picture().pixel(at) & 0xFFFFFF;
    EXPECT_NE(p, 0xFF0000u);
    EXPECT_NE(p, 0x00FF00u);
}

TEST_F(CamPointer, CursorShapesFollowTheWindowTheButtonsAndTheContextMenu)
{
    EXPECT_EQ(view->m_nCursorShape, 134);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::BitmapCursor);
    int shapeInMenu = 0;
    view->m_menuTracker = [&](QMenu&, QPoint) {
        shapeInMenu = view->m_nCursorShape;
        return 0u;
    };
    view->ShowContextMenu(10, 10);
    EXPECT_EQ(shapeInMenu, 352);
    EXPECT_EQ(view->m_nCursorShape, 134);
    MoveTo(QPoint(20, 20), Qt::MiddleButton);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ClosedHandCursor);
    MoveTo(QPoint(20, 20));
    EXPECT_EQ(view->m_nCursorShape, 134);

    // An inactive window shows the arrow; its ticks keep it so.
    Open();
    EXPECT_EQ(view->m_bCursorSet, 0);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);
    view->OnTimer(1);
    EXPECT_EQ(view->m_nCursorShape, 352);
}

TEST_F(CamPointer, AFastScrollOverASlowDrawingOnlyMovesTheLastPicture)
{
    const QPoint at = view->WorldToClient(125, 100);
    const QImage before = Picture();
    ASSERT_LT(qGray(before.pixel(at)), 200);
    const int width = view->m_state.clientWidth;
    auto scrollBy = [&](int dx) {
        view->m_bBufferValid = 0; // as when the buffer no longer holds the window
        view->m_nLastRenderMs = 500;
        view->m_bRefreshDue = 1;
        view->m_state.scrollX += dx;
        view->m_state.UpdateViewTransform();
        return Picture();
    };
    // A third of the window: the old picture moves, the strip is background.
    const int step = width / 3;
    QImage moved = scrollBy(step);
    EXPECT_EQ(view->m_bPreviewShown, 1);
    EXPECT_EQ(view->m_bBufferValid, 0);
    ASSERT_GE(at.x() - step, 0);
    EXPECT_EQ(moved.pixel(at - QPoint(step, 0)), before.pixel(at));
    const QColor background = QColor::fromRgb(moved.pixel(width - 2, moved.height() / 2));
    EXPECT_EQ(background.rgb() & 0xFFFFFF, 0xFFFFFFu);

    // Two thirds at once: rendered in full.
    scrollBy(2 * width / 3);
    EXPECT_EQ(view->m_bPreviewShown, 0);
    EXPECT_EQ(view->m_bBufferValid, 1);

    // A quick drawing, or no scroll burst, renders in full as well.
    view->m_nLastRenderMs = 0;
    view->m_bBufferValid = 0;
    view->m_bRefreshDue = 1;
    Picture();
    EXPECT_EQ(view->m_bPreviewShown, 0);
}

TEST_F(CamPointer, TheCrossHairAndASelectionWindowGoWhenThePointerLeavesTheDrawing)
{
    view->m_bCursorSet = 1;
    view->m_nPaintCount = 2;
    const QImage empty = Picture();
    auto changed = [&](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) != empty.pixel(x, y);
        return n;
    };
    // A window begun away from the line, its other corner at the pointer.
    view->InterpretaPuntoUtente(20, 20, 0);
    ASSERT_EQ(view->m_nRectStep, 2);
    MoveTo(view->WorldToClient(60, 60));
    ASSERT_GT(changed(Picture()), 200);
    // Off to a scroll bar: only the viewport hears of it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view->viewport(), &leave);
    EXPECT_EQ(changed(Picture()), 0);
}

TEST_F(CamPointer, AWindowTakesWhatItsBandShowedAfterTheViewMovedBetweenItsClicks)
{
    std::vector<CElement*> grid;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 12; ++j)
            grid.push_back(AddLine(*drawing, 20.0 * i, 20.0 * j, 20.0 * i + 6, 20.0 * j));
    curves->RecalcExtents(false);
    QPoint pointer;
    view->m_pointerPos = [&] { return pointer; };
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        now += type == QEvent::MouseButtonPress ? 1000 : 0;
        QMouseEvent event(type, QPointF(pointer), QPointF(view->viewport()->mapToGlobal(pointer)), button,
                          held, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    };
    auto fitWithRoom = [&] {
        view->m_zoom.extentsFitted = 0;
        view->OnZoomExtents();
        view->Zoom(1.2, false);
    };
    const SMouseWindowDriver driver{pointer, send, [&] { return view->m_nRectStep; }, fitWithRoom};
    ExpectWindowsTakeWhatTheirBandsShowed(*view, *curves, grid, driver);
}
