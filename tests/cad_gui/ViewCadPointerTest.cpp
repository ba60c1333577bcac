// What the CAD view draws for the pointer (the cross-hair, rubber bands, a
// selection window) lives only while the pointer is over the drawing.
#include "CadCommandFixture.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

class CadPointer : public CadCommands
{
protected:
    void SetUp() override
    {
        CadCommands::SetUp();
        Render();
        // The active view draws its cross-hair from the second paint on.
        view->m_bActiveView = 1;
        view->m_nPaintCounter = 2;
        // The pointer has not been over the drawing yet.
        pointer = Below();
        empty = Picture();
    }

    QImage Picture() const
    {
        return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The pointer moved over the drawing to the world point, as the mouse moves it.
    void MoveTo(double x, double y)
    {
        pointer = CPointListPoint(x, y, 1);
        const QPoint at = view->WorldToClient(x, y);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    }

    // The pointer gone down to the command line: Qt tells the viewport,
    // then the view.
    void LeaveForCommandLine()
    {
        pointer = Below();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(view->viewport(), &leave);
        QApplication::sendEvent(view, &leave);
    }

    // A world point under the middle of the view, where the command line is.
    CPointListPoint Below() const
    {
        CPointListPoint p(0, 0, 1);
        const QSize client = view->viewport()->size();
        view->ClientToWorld(client.width() / 2, client.height() + 40, &p.x, &p.y);
        return p;
    }

    // The pixels that differ from the view with no pointer, in all of it or
    // in the box between two world points (one pixel in from its edges).
    int Changed(const QImage& image) const { return Changed(image, image.rect()); }
    int Changed(const QImage& image, double x0, double y0, double x1, double y1) const
    {
        return Changed(image, QRect(view->WorldToClient(x0, y0), view->WorldToClient(x1, y1))
                                  .normalized()
                                  .adjusted(1, 1, -1, -1));
    }
    int Changed(const QImage& image, const QRect& box) const
    {
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += image.pixel(x, y) != empty.pixel(x, y);
        return n;
    }

    QImage empty;
};

} // namespace

TEST_F(CadPointer, NothingThatFollowsThePointerStaysOnceItHasLeft)
{
    MoveTo(50, 40);
    ASSERT_GT(Changed(Picture()), 200); // the cross-hair
    LeaveForCommandLine();
    EXPECT_EQ(Changed(Picture()), 0);

    // A command typed there, and its first point: no cross-hair arm and no
    // rubber line reach for the pointer on the command line.
    Type("DIST");
    EXPECT_EQ(Changed(Picture()), 0);
    Type("10,10");
    ASSERT_EQ(view->m_nStepCode, 320);
    EXPECT_EQ(Changed(Picture()), 0);
    // Back over the drawing the rubber line follows it; gone again, a tick
    // of the timer brings nothing back.
    MoveTo(50, 40);
    EXPECT_GT(Changed(Picture(), 20, 18, 40, 32), 10);
    LeaveForCommandLine();
    view->OnTimer(1);
    EXPECT_EQ(Changed(Picture()), 0);
    Type("ESC");
}

TEST_F(CadPointer, AWindowBegunByATypedPointWaitsForThePointerOverTheDrawing)
{
    // Typed at "Command:" with the pointer on the command line: the window
    // waits for its other corner and shows nothing yet.
    Type("10,10");
    ASSERT_EQ(view->m_nInputState, 4);
    ASSERT_EQ(view->m_nStepCode, 2);
    EXPECT_EQ(Changed(Picture()), 0);

    // It follows the pointer over the drawing, and not once the pointer has left.
    MoveTo(60, 40);
    EXPECT_GT(Changed(Picture(), 10, 10, 50, 35), 100);
    LeaveForCommandLine();
    EXPECT_EQ(Changed(Picture()), 0);

    // A typed corner closes it; Escape takes a window away without a move.
    AddLine(*drawing, 20, 20, 30, 30);
    Type("40,40");
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_EQ(curves->CountSelected(), 1);
    curves->SelectAll(false, 0);
    Render();
    empty = Picture();
    Type("60,60");
    MoveTo(90, 80);
    EXPECT_GT(Changed(Picture(), 60, 60, 85, 75), 100);
    Type("ESC");
    EXPECT_EQ(Changed(Picture(), 60, 60, 85, 75), 0);
}
