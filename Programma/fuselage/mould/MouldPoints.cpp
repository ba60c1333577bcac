/*
 * Spaces n points evenly by length along an element, both ends included, so that curves of
 * different shape can be joined point by point.
 */
#include "fuselage/mould/MouldPoints.h"

#include "core/PointList.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"

int DivideIntoPoints(CElement& element, CPointList& out, int n)
{
    CPointListPoint start, end;
    if (n < 1)
        return 0;
    // A section shrunk to nothing has no ends: its points gather in its box.
    if (!element.GetEndPointXY(0, &start) || !element.GetEndPointXY(1, &end))
        return element.SampleEvenly(out, n);
    out.AddPoint(start.x, start.y, 1);
    if (n == 1)
        return 1;
    CSegmentList segments;
    // If the element gives no segments, the total stays zero and the inner points repeat the
    // start, so the count is still n.
    const bool walked = element.GetSegments(segments, false, element.GetCurve(0));
    double total = 0;
    if (walked)
        for (const auto& s : segments)
            total += s->GetLength();
    size_t k = 0;
    double before = 0; // length of the segments before segment k
    // With a total of 100 and n 5, the inner points fall at 25, 50 and 75. The distances only
    // grow, so the segment search continues from where it stopped.
    for (int i = 1; i + 1 < n; ++i) {
        const double at = total * i / (n - 1);
        double x = start.x, y = start.y;
        while (k + 1 < segments.size() && before + segments[k]->GetLength() < at) {
            before += segments[k]->GetLength();
            ++k;
        }
        if (total > 0 && k < segments.size())
            segments[k]->PointAtDistance(at - before, &x, &y);
        out.AddPoint(x, y, 1);
    }
    out.AddPoint(end.x, end.y, 1);
    return n;
}
