#include "core/PrintPageGrid.h"

#include <cmath>

namespace {

// 0.99, not 1: an area a hair over a whole number of steps gets no extra
// sheet. A step of zero or less (paper no wider than the overlap) cannot
// tile anything, so one sheet is the only sound answer.
int PageCount(double areaLength, double paper, double overlap)
{
    const double step = paper - overlap;
    if (!(step > 0.0))
        return 1;
    const double n = (areaLength - overlap) / step + 0.99;
    if (!(n >= 1.0) || !std::isfinite(n))
        return 1;
    return static_cast<int>(n);
}

} // namespace

CPrintPageGrid::CPrintPageGrid(CPointListPoint centre, double width, double height, double paperWidth_,
                               double paperHeight_, int landscape_, double overlapX_, double overlapY_,
                               uint8_t continuousSheet_, uint8_t centred_, double marginX_, double marginY_)
    : area(centre.x - width / 2.0, centre.y + height / 2.0, centre.x + width / 2.0, centre.y - height / 2.0),
      paperWidth(paperWidth_), paperHeight(paperHeight_), landscape(landscape_), overlapX(overlapX_),
      overlapY(overlapY_), continuousSheet(continuousSheet_), centred(centred_), marginX(marginX_),
      marginY(marginY_)
{
    // A roll has no seam along its length.
    if (continuousSheet == 1) {
        if (landscape != 0)
            overlapX = 0.0;
        else
            overlapY = 0.0;
    }
}

int CPrintPageGrid::GetPagesX() const
{
    return PageCount(area.Width(), paperWidth, overlapX);
}

int CPrintPageGrid::GetPagesY() const
{
    return PageCount(area.Height(), paperHeight, overlapY);
}

double CPrintPageGrid::GetMarginX() const
{
    if (centred != 1)
        return marginX;
    return (area.Width() - (GetPagesX() * GetStepX() + overlapX)) * 0.5;
}

double CPrintPageGrid::GetMarginY() const
{
    if (centred != 1)
        return marginY;
    return (area.Height() - (GetPagesY() * GetStepY() + overlapY)) * 0.5;
}

CDoubleRect& CPrintPageGrid::GetArea(CDoubleRect& out) const
{
    out = area;
    return out;
}
