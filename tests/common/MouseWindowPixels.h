#pragma once

// What a 2D view's mouse window shows and what its second click takes,
// both read in the window's pixels: the CAD and CAM view tests hold the
// selection to the band the user saw.
#include "cad/gui/View2D.h"
#include "drawing/element/Element.h"

#include <QImage>
#include <QPainter>
#include <QRect>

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
