#pragma once

// What a 2D view's mouse window shows and what its second click takes,
// both read in the window's pixels: the CAD and CAM view tests hold the
// selection to the band the user saw.
#include "cad/gui/View2D.h"
#include "drawing/element/Element.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>

#include <functional>
#include <gtest/gtest.h>
#include <vector>

// The band as drawn: the box of the pixels the view paints differently with
// the pointer over it and away from it (what follows the pointer shows only
// while it is over the drawing), the cross-hair left out. Null when the two
// paints are alike.
template <class View> QRect PaintedMouseWindow(View& view)
{
    const int overlay = g_nOverlaySwitch;
    g_nOverlaySwitch = 0;
    auto paint = [&] {
        QImage window(view.viewport()->size(), QImage::Format_RGB32);
        window.fill(Qt::black);
        QPainter painter(&window);
        view.PaintWindow(painter);
        return window;
    };
    const QImage with = paint();
    const QPoint pointer = view.m_ptCursor;
    view.m_ptCursor = QPoint(-1, -1);
    const QImage without = paint();
    view.m_ptCursor = pointer;
    g_nOverlaySwitch = overlay;
    QRect box;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// How an element lies towards a band in pixels: wholly inside it, touching
// it, clear of it, or too near an edge to tell (within two pixels).
enum class EBandPlace { inside, touching, clear, edge };

template <class View> EBandPlace PlaceInBand(View& view, CElement& element, const QRect& band)
{
    CDoubleRect r;
    element.GetBoundingRect(r);
    const QRect box =
        QRect(view.WorldToClient(r.left, r.top), view.WorldToClient(r.right, r.bottom)).normalized();
    const QRect inner = band.adjusted(2, 2, -2, -2), outer = band.adjusted(-2, -2, 2, 2);
    if (inner.contains(box))
        return EBandPlace::inside;
    if (!outer.intersects(box))
        return EBandPlace::clear;
    if (outer.contains(box) || !inner.intersects(box))
        return EBandPlace::edge;
    return EBandPlace::touching;
}

// The number of the elements whose selection disagrees with the band: a
// window spanned to the right takes what lies inside it, one spanned to the
// left also what it touches. Elements at an edge count for nothing; `taken`
// gets the number of the others that the band takes.
template <class View>
int BandDisagreements(View& view, const std::vector<CElement*>& elements, const QRect& band, bool crossing,
                      int* taken)
{
    int wrong = 0;
    *taken = 0;
    for (CElement* e : elements) {
        const EBandPlace place = PlaceInBand(view, *e, band);
        if (place == EBandPlace::edge)
            continue;
        const bool takes = place == EBandPlace::inside || (crossing && place == EBandPlace::touching);
        *taken += takes ? 1 : 0;
        wrong += takes != e->IsSelected() ? 1 : 0;
    }
    return wrong;
}

// How a test drives its view's mouse window: a mouse event at the pointer
// (a press a second after the last, so no two clicks make a double click),
// the window's step (2 while it waits for its second corner, 0 once taken)
// and a fit of the drawing with room left to pan.
struct SMouseWindowDriver {
    QPoint& pointer;
    std::function<void(QEvent::Type, Qt::MouseButton, Qt::MouseButtons)> send;
    std::function<int()> windowStep;
    std::function<void()> fitWithRoom;
};

// Spans windows over the grid while the view moves between their clicks, in
// each way a user moves it, and expects every window to take what its band
// showed just before the second click.
template <class View, class Curves>
void ExpectWindowsTakeWhatTheirBandsShowed(View& view, Curves& curves, const std::vector<CElement*>& grid,
                                           const SMouseWindowDriver& driver)
{
    QPoint& at = driver.pointer;
    auto click = [&] {
        driver.send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        driver.send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    };
    // Corners between the lines, the second up and to the right of the first
    // or (crossing) down and to the left.
    const CPointListPoint low(133, 70, 1), high(233, 150, 1);
    const struct {
        const char* name;
        bool crossing;
        std::function<void()> moveView;
    } cases[] = {
        {"wheel in", false, [&] { view.OnWheel(120, Qt::NoModifier, at); }},
        {"wheel out", true, [&] { view.OnWheel(-120, Qt::NoModifier, at); }},
        {"Shift wheel", false, [&] { view.OnWheel(-120, Qt::ShiftModifier, at); }},
        {"Ctrl wheel", true, [&] { view.OnWheel(120, Qt::ControlModifier, at); }},
        {"arrow key", false, [&] { view.OnKeyCommand(CView2D::ID_CURSOR_DOWN, Qt::NoModifier); }},
        {"Shift arrow key", false, [&] { view.OnKeyCommand(CView2D::ID_CURSOR_UP, Qt::ShiftModifier); }},
        {"middle drag", true,
         [&] {
             driver.send(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton);
             at += QPoint(-50, 30);
             driver.send(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton);
             driver.send(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton);
             // The drag holds the pointer until the next move lets it go.
             driver.send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        curves.SelectAll(false, 0);
        driver.fitWithRoom();
        const CPointListPoint& first = c.crossing ? high : low;
        at = view.WorldToClient(first.x, first.y);
        driver.send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        click();
        ASSERT_EQ(driver.windowStep(), 2);
        at = c.crossing ? view.WorldToClient(low.x, low.y) : view.WorldToClient(high.x, high.y);
        driver.send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        const QPoint firstBefore = view.WorldToClient(first.x, first.y);
        c.moveView();
        ASSERT_NE(view.WorldToClient(first.x, first.y), firstBefore); // the drawing moved
        const QRect band = PaintedMouseWindow(view);
        ASSERT_FALSE(band.isNull());
        ASSERT_TRUE(view.viewport()->rect().adjusted(2, 2, -2, -2).contains(band)); // none of it hidden
        // The click where the pointer stayed, with no move before it.
        click();
        ASSERT_EQ(driver.windowStep(), 0);
        int taken = 0;
        EXPECT_EQ(BandDisagreements(view, grid, band, c.crossing, &taken), 0);
        EXPECT_GT(taken, 5);
    }
}
