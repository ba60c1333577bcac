#pragma once

#include "drawing/annotation/DimensionData.h"
#include "drawing/element/Element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// A style with plain numbers: text height 5, arrows 2, gap 2, extension
// lines 2 beyond and 1 off their origin, two decimals, Arial (Liberation Sans).
inline CDimStyle PlainDimStyle()
{
    CDimStyle s;
    s.textHeight = 5.0f;
    s.arrowSize = 2.0f;
    s.textGap = 2.0f;
    s.extBeyondDimLine = 2.0f;
    s.extOffsetFromOrigin = 1.0f;
    s.linearDecimals = 2;
    s.textStyle.face = "Arial";
    return s;
}

inline CPointListPoint Pt(double x, double y)
{
    return CPointListPoint(x, y);
}

#define EXPECT_POINT(p, ex, ey)                                                                              \
    do {                                                                                                     \
        EXPECT_NEAR((p).x, (ex), 1e-6);                                                                      \
        EXPECT_NEAR((p).y, (ey), 1e-6);                                                                      \
    } while (0)

// A straight or arc piece of a dash path in absolute coordinates.
struct PieceView {
    uint8_t type;
    double x1, y1, x2, y2; // line ends; arc: centre, start, sweep
    double radius;
};

inline std::vector<PieceView> Pieces(const CDashPath& path)
{
    std::vector<PieceView> out;
    for (const CDashPiece& p : path.pieces) {
        if (p.type == CDashPiece::Line)
            out.push_back({p.type, p.value1 + path.originX, p.value2 + path.originY, p.value3 + path.originX,
                           p.value4 + path.originY, 0.0});
        else if (p.type == CDashPiece::Arc)
            out.push_back(
                {p.type, p.value1 + path.originX, p.value2 + path.originY, p.value3, p.value4, p.value5});
    }
    return out;
}

// Every coordinate of every piece is a number.
inline bool AllFinite(const CDashPath& path)
{
    for (const CDashPiece& p : path.pieces)
        for (float v : {p.value1, p.value2, p.value3, p.value4, p.value5})
            if (!std::isfinite(v))
                return false;
    return true;
}
