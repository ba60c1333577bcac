// The grips of pictures and rich-text frames and what dragging them does to
// the placement.
#include "drawing/element/FramedPayload.h"

#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/list/SnapPointList.h"
#include "drawing/ops/ElementOps.h"

#include <cmath>

namespace {

// Local signs of the corners: top left, top right, bottom right, bottom left.
constexpr double kCornerSigns[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

} // namespace

// Half the signed sizes give the corner in local axes; it is turned by the angle and then sent
// through a copy of the own transform with the shift to the position added, so the member itself
// is not changed. With width 100, height 50, angle 0 and no transform, corner 0 lies at -50, 25
// from the position.
CPointListPoint CFramedPayload::Corner(int i) const
{
    // Other methods ask for i + 1 and index + 2, so 5 wraps to corner 1; adding 4 before the
    // second modulo keeps a negative i inside the table, -1 becoming 3.
    const double* s = kCornerSigns[((i % 4) + 4) % 4];
    const double lx = s[0] * width / 2, ly = s[1] * height / 2;
    const double c = std::cos(angle), sn = std::sin(angle);
    CPointListPoint p(lx * c - ly * sn, lx * sn + ly * c, 1);
    CTransform2D place = transform;
    place.Translate(position.x, position.y);
    place.TransformPoint(&p);
    p.flag = 1;
    return p;
}

CPointListPoint CFramedPayload::SideMidpoint(int i) const
{
    const CPointListPoint a = Corner(i), b = Corner(i + 1);
    return CPointListPoint((a.x + b.x) / 2, (a.y + b.y) / 2, 1);
}

void CFramedPayload::MoveGrip(CElement& element, const CGripDrag& drag, int index)
{
    if (index < 0 || index > 3)
        return;
    const double x = drag.x, y = drag.y;
    if (!transform.IsIdentity()) {
        const CPointListPoint grip = Corner(index);
        element.Move(x - grip.x, y - grip.y);
        return;
    }
    // Read before any size or the position changes, since Corner derives the point from them.
    const CPointListPoint o = Corner(index + 2);
    if (KeepsProportions()) {
        // Only the distance of the drag from the fixed corner counts, not its direction: it
        // becomes the new diagonal, laid along the old one and split into local sides. Their area
        // is then reshaped to the proportion. A 100 by 50 frame of proportion 2 dragged to twice
        // its diagonal gives 200 by 100, area 20000 and width sqrt(20000 * 2) = 200.
        const double l = std::hypot(x - o.x, y - o.y);
        const double psi = std::atan2(o.y - position.y, o.x - position.x);
        const double w = std::fabs(l * std::cos(psi - angle)), h = std::fabs(l * std::sin(psi - angle));
        const double area = w * h;
        const double r = Proportion() > 0 ? Proportion() : 1.0;
        const double newWidth = std::sqrt(area * r);
        // A corner dropped onto the fixed one gives area 0; leaving here keeps the old placement
        // and avoids dividing by a zero width.
        if (!(newWidth > 0) || !std::isfinite(newWidth))
            return;
        // The new centre: half the drag distance from the fixed corner towards the old centre.
        const double toCentre = std::atan2(position.y - o.y, position.x - o.x);
        width = newWidth;
        height = area / newWidth;
        position.x = o.x + l / 2 * std::cos(toCentre);
        position.y = o.y + l / 2 * std::sin(toCentre);
    } else {
        const double cx = (o.x + x) / 2, cy = (o.y + y) / 2;
        const double l = std::hypot(x - cx, y - cy);
        const double phi = std::atan2(y - cy, x - cx) - angle;
        const double w = 2 * l * std::cos(phi), h = 2 * l * std::sin(phi);
        if (SignedCornerSizes()) {
            // The corner's own sign cancels the sign of its offset: top left held 30 left of the
            // new centre gives w = -60 and width 60, and 30 to the right of it width -60.
            width = kCornerSigns[index][0] * w;
            height = kCornerSigns[index][1] * h;
        } else {
            width = std::fabs(w);
            height = std::fabs(h);
        }
        position.x = cx;
        position.y = cy;
    }
    RebuildFrame(element);
}

void CFramedPayload::BuildSecondaryGrips(CElement&, CDrawCanvas*, CPointList& grips)
{
    // The order of adding is the index that MoveGrip2 tells the grips apart by, so the two must
    // change together.
    for (int i = 0; i < 4; ++i) {
        const CPointListPoint m = SideMidpoint(i);
        grips.AddPoint(m.x, m.y, 1);
    }
    grips.AddPoint(position.x, position.y, 1);
    grips.AddPoint(position.x + width / 3 * std::cos(angle), position.y + width / 3 * std::sin(angle), 1);
}

void CFramedPayload::MoveGrip2(CElement& element, const CGripDrag& drag, int index)
{
    const double x = drag.x, y = drag.y;
    const double c = std::cos(angle), s = std::sin(angle);
    if (index == 4) {
        position = CPointListPoint(x, y, 1);
    } else if (index == 5) {
        // A drag onto the position itself has no direction, so the angle is kept.
        if (std::hypot(x - position.x, y - position.y) > 0)
            angle = std::atan2(y - position.y, x - position.x);
    } else if (index >= 0 && index < 4 && transform.IsIdentity()) {
        const double r = Proportion() > 0 ? Proportion() : 1.0;
        const bool vertical = index == 0 || index == 2;
        if (KeepsProportions()) {
            if (vertical) {
                height = index == 0 ? 2 * (y - position.y) : 2 * (position.y - y);
                width = r * height;
            } else {
                width = index == 1 ? 2 * (x - position.x) : 2 * (position.x - x);
                height = width / r;
            }
        } else {
            // The opposite side stays; the dragged one follows the drag along the local axis.
            const CPointListPoint m = SideMidpoint(index);
            const CPointListPoint fixed = SideMidpoint(index + 2);
            const double sign = index < 2 ? 1.0 : -1.0;
            if (vertical) {
                // The drag is projected on the local vertical axis, and the centre is set half the
                // new height from the fixed side. At angle 0, a bottom side at -25 dragged to -35
                // under a top at 25 makes height 50 into 60 and puts the centre at -5.
                height += sign * ((y - m.y) * c - (x - m.x) * s);
                position.x = fixed.x - sign * height / 2 * s;
                position.y = fixed.y + sign * height / 2 * c;
            } else {
                width += sign * ((x - m.x) * c + (y - m.y) * s);
                position.x = fixed.x + sign * width / 2 * c;
                position.y = fixed.y + sign * width / 2 * s;
            }
        }
    } else if (index >= 0 && index < 4) {
        const CPointListPoint m = SideMidpoint(index);
        element.Move(x - m.x, y - m.y);
        return;
    } else {
        return;
    }
    RebuildFrame(element);
}

bool CFramedPayload::SnapPoints(CElement&, uint32_t type, std::vector<GkPoint>& points)
{
    if (type != SNAP_CENTER)
        return false;
    points.push_back(GkPoint{position.x, position.y});
    return true;
}
