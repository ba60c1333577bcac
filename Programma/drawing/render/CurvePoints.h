#pragma once

#include <QPolygonF>

class CDrawCanvas;
struct GkCurve;

// An empty polygon whose storage is reused from call to call on this
// thread, so drawing a curve allocates nothing once warm. One user at a time.
QPolygonF& ScratchPolygon();

// The cosine and sine of an angle, handed back in registers. Fused into one
// call that leaves them side by side in memory, they were read back in one
// wide load that had to wait for every store before it, the image's pixels
// among them.
struct CosSin {
    double c, s;
};
CosSin ComputeCosSin(double angle);

// The same, held in registers of their own where it is used: else the
// compiler packs the pair through the stack for one wide multiply, and that
// read waits for both writes to land.
inline CosSin CosSinOf(double angle)
{
    CosSin t = ComputeCosSin(angle);
#if defined(__x86_64__) && defined(__GNUC__)
    asm("" : "+x"(t.c), "+x"(t.s));
#endif
    return t;
}

// Device points of an arc's chords: the step keeps the error within half a
// pixel, at most 0.3925 radians and at most 1000 chords. The start point is
// appended too unless skipStart.
void AppendArcChordPoints(CDrawCanvas& canvas, double cx, double cy, double radius, double start,
                          double sweep, int direction, bool skipStart, QPolygonF& out);
// Device points of a kernel polyline (lines and arcs); false for any other
// curve type.
bool AppendPolylinePoints(CDrawCanvas& canvas, const GkCurve* curve, QPolygonF& out);
