/*
 * Cuts lines, arcs and circles into dash pieces by a line type's steps, or adds them whole when
 * the type is not dashed. ScalePattern must fill the pattern and BeginPattern reset the phase
 * before LayLineTo or LayArcTo lays a segment; DashLine does all of this for one line, and
 * DashLineTo then carries on from its end. The phase between segments is elementIndex, the last
 * finished step, with consumed, the length already used of the step after it. DashArc and
 * DashCircle start at the first step each time and leave that phase alone.
 */
#include "drawing/render/DashPath.h"

#include "core/ProgramContext.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/LineType.h"

#include <cmath>

namespace {

constexpr double kTiny = 1e-7;
constexpr double kTwoPi = 6.283185307179586;
// Pattern elements laid along one line or arc at the most, and pieces one
// path holds before the engine stops dashing: past either the rest of the
// geometry is solid. A pattern far finer than its line (or a line so long
// that adding a dash no longer moves along it) would never end otherwise.
constexpr int kMaxDashesPerLine = 100000;
constexpr size_t kMaxDashPieces = 1000000;

// The first limit counts the steps of the current line or arc, the second the pieces of the whole
// path.
bool RoomForDash(int laid, const std::vector<CDashPiece>& pieces)
{
    return laid < kMaxDashesPerLine && pieces.size() < kMaxDashPieces;
}

} // namespace

// The reference holds only until the next piece is added, since the vector may move its storage.
CDashPiece& CDashPath::Add(uint8_t type, int color)
{
    CDashPiece& piece = pieces.emplace_back();
    piece.type = type;
    piece.color = short(color);
    return piece;
}

// The first point added becomes the origin, so this has to run before any coordinate is made
// relative. RemoveAll keeps the origin.
void CDashPath::TakeOrigin(double x, double y)
{
    if (!originSet) {
        originX = x;
        originY = y;
        originSet = true;
    }
}

void CDashPath::AddLine(double x1, double y1, double x2, double y2, int color, int border)
{
    TakeOrigin(x1, y1);
    CDashPiece& p = Add(border ? CDashPiece::BorderLine : CDashPiece::Line, color);
    // Subtracted as doubles, then narrowed: near 5,000,000 a float moves in steps of 0.5, but
    // relative to an origin there an offset of 0.3 survives.
    p.value1 = float(x1 - originX);
    p.value2 = float(y1 - originY);
    p.value3 = float(x2 - originX);
    p.value4 = float(y2 - originY);
}

// Stores only an end point, in the slots where a line keeps its own; the start is wherever the
// piece before it ended.
void CDashPath::AddLineTo(double x, double y)
{
    TakeOrigin(x, y);
    CDashPiece& p = Add(CDashPiece::LineTo, colorIndex);
    p.value3 = float(x - originX);
    p.value4 = float(y - originY);
}

void CDashPath::AddArc(double cx, double cy, double radius, double start, double sweep, int color, int border)
{
    TakeOrigin(cx, cy);
    CDashPiece& p = Add(border ? CDashPiece::BorderArc : CDashPiece::Arc, color);
    p.value1 = float(cx - originX);
    p.value2 = float(cy - originY);
    p.value3 = float(start);
    p.value4 = float(sweep);
    p.value5 = float(radius);
}

void CDashPath::AddCircle(double cx, double cy, double radius, int color)
{
    TakeOrigin(cx, cy);
    CDashPiece& p = Add(CDashPiece::Circle, color);
    p.value1 = float(cx - originX);
    p.value2 = float(cy - originY);
    p.value5 = float(radius);
}

void CDashPath::AddFill(double x, double y, int color, double width, double height)
{
    TakeOrigin(x, y);
    CDashPiece& p = Add(CDashPiece::Fill, color);
    p.value1 = float(x - originX);
    p.value2 = float(y - originY);
    p.value3 = float(width);
    p.value4 = float(height);
}

// Has no position, so it must not set the origin.
void CDashPath::AddPen(int color, short weight)
{
    Add(CDashPiece::Pen, color).value5 = weight;
}

// The character code itself is the piece type, so it must lie from FirstChar to 254: lower values
// are the other pieces and 255 is None.
void CDashPath::AddChar(int code, double x, double y, double angle)
{
    TakeOrigin(x, y);
    CDashPiece& p = Add(uint8_t(code), colorIndex);
    p.value1 = float(x - originX);
    p.value2 = float(y - originY);
    p.value5 = float(angle);
}

// Pieces come over unshifted together with their origin, so pieces already held here must be
// relative to that same origin.
void CDashPath::Copy(const CDashPath& other)
{
    originX = other.originX;
    originY = other.originY;
    originSet = other.originSet;
    pieces.insert(pieces.end(), other.pieces.begin(), other.pieces.end());
}

bool CDashPath::IsDashed(const CLineType* lineType)
{
    return lineType && !lineType->solid &&
           lineType->patternLength >= 10.0 * ProgramContext().GeometricTolerance;
}

// Fills pattern and patternLength at drawing scale, step offsets included. A fitLength that is not
// positive, such as the -1 DashLine passes, turns fitting off.
void CDashPath::ScalePattern(const CLineType& lineType, double fitLength, double scale)
{
    const double s = scale * lineType.scaleFactor;
    const double p = lineType.patternLength;
    double factor = s;
    if (lineType.adjustToCurve && fitLength > kTiny && s * p > kTiny) {
        // Stretches or shrinks the pattern so that a whole number of repeats fills the curve:
        // length 10 with a pattern of 3 gives 3 repeats of 3.333, factor 1.111. At least one
        // repeat is kept, so a curve of length 1 gets the whole pattern squeezed into it.
        const double n = std::max(1.0, std::round(fitLength / (s * p)));
        patternLength = fitLength / n;
        factor = patternLength / p;
    } else {
        patternLength = s * p;
    }
    pattern.clear();
    for (const auto& step : lineType.steps)
        pattern.push_back({step->x * factor, step->y * factor, step->flag != 0});
}

// Starts the pattern afresh at (x1, y1) and leaves the phase at the end for DashLineTo. A dashed
// type with fewer than two steps adds nothing.
void CDashPath::DashLine(double x1, double y1, double x2, double y2, const CLineType* lineType, double scale,
                         int color)
{
    if (lineType && lineType->patternLength > kTiny)
        ScalePattern(*lineType, lineType->adjustToCurve ? std::hypot(x2 - x1, y2 - y1) : -1.0, scale);
    if (!IsDashed(lineType)) {
        AddLine(x1, y1, x2, y2, color, 0);
        return;
    }
    if (pattern.size() < 2)
        return;
    BeginPattern(x1, y1, color);
    LayLineTo(x2, y2, lineType->hasOffsets != 0, true);
}

// The phase is the distance along the line at which a repeat of the pattern begins; it may be
// negative or longer than the pattern.
void CDashPath::DashLineWithPhase(double x1, double y1, double x2, double y2, const CLineType* lineType,
                                  double scale, int color, double phase)
{
    if (!lineType || lineType->patternLength <= kTiny) {
        DashLine(x1, y1, x2, y2, lineType, scale, color);
        return;
    }
    ScalePattern(*lineType, lineType->adjustToCurve ? std::hypot(x2 - x1, y2 - y1) : -1.0, scale);
    if (!IsDashed(lineType)) {
        AddLine(x1, y1, x2, y2, color, 0);
        return;
    }
    if (pattern.size() < 2 || patternLength <= kTiny)
        return;
    if (lineType->hasOffsets) {
        // Offset shapes need the pattern to run in from beyond both ends.
        const double length = std::hypot(x2 - x1, y2 - y1);
        if (length > kTiny) {
            // Moving the start back by exactly one repeat leaves the phase valid.
            const double ux = (x2 - x1) / length * patternLength, uy = (y2 - y1) / length * patternLength;
            x1 -= ux;
            y1 -= uy;
            x2 += ux;
            y2 += uy;
        }
    }
    // trunc rounds towards zero, so a negative phase leaves a negative remainder: -1 with a
    // pattern of 5 becomes 4.
    double t = phase - patternLength * std::trunc(phase / patternLength);
    if (t < 0)
        t += patternLength;
    // How far into the pattern the line starts. With a dash of 3, a gap of 2 and phase 1 this is
    // 4: the loop stops in the gap with 1 consumed, so the next dash begins at 1. For phase 0 it
    // is the full 5, no step exceeds it, and the pattern starts at its first step.
    const double g = patternLength - std::abs(t);
    BeginPattern(x1, y1, color);
    double sum = 0.0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (sum + pattern[i].length > g) {
            elementIndex = int(i) - 1;
            consumed = g - sum;
            break;
        }
        sum += pattern[i].length;
    }
    // A zero-length line at the start: if the line begins inside a dash, LayLineTo adds the rest
    // of it as a LineTo, which needs a piece to go on from.
    AddLine(x1, y1, x1, y1, color, 0);
    LayLineTo(x2, y2, lineType->hasOffsets != 0, true);
}

// Uses the pattern and phase left by the call before and does not rescale; lineType only tells
// whether to dash and whether there are offsets.
void CDashPath::DashLineTo(double x, double y, const CLineType* lineType)
{
    if (IsDashed(lineType) && pattern.size() >= 2)
        LayLineTo(x, y, lineType->hasOffsets != 0, true);
    else
        AddLineTo(x, y);
}

// In an empty path a LineTo would have no end point to go on from.
void CDashPath::AddLineToIfStarted(double x, double y)
{
    if (!pieces.empty())
        AddLineTo(x, y);
}

void CDashPath::DashCircle(double cx, double cy, double radius, const CLineType* lineType, double scale,
                           int color)
{
    if (lineType && lineType->patternLength > kTiny)
        ScalePattern(*lineType, kTwoPi * radius, scale);
    if (!IsDashed(lineType)) {
        AddCircle(cx, cy, radius, color);
        return;
    }
    if (pattern.size() < 2)
        return;
    DashArc(cx, cy, radius, 0.0, kTwoPi, lineType, scale, color);
}

// Adds true arcs for a pattern without offsets and straight chords between the step ends for one
// with them.
void CDashPath::DashArc(double cx, double cy, double radius, double start, double sweep,
                        const CLineType* lineType, double scale, int color)
{
    const double arcLength = std::abs(sweep) * radius;
    if (lineType && lineType->patternLength > kTiny)
        ScalePattern(*lineType, arcLength, scale);
    if (!IsDashed(lineType) || pattern.empty()) {
        AddArc(cx, cy, radius, start, sweep, color, 0);
        return;
    }
    // Also keeps the division below from dividing by zero.
    if (arcLength < kTiny)
        return;
    colorIndex = color;
    // Signed radians per unit of length: radius 10 swept clockwise gives -0.1, so a dash of 3
    // turns by -0.3.
    const double k = sweep / arcLength;
    const double end = start + sweep;
    const auto reached = [&](double a) { return sweep > 0 ? a >= end : a <= end; };
    const auto clip = [&](double a, double step) { return reached(a + step) ? end - a : step; };
    double a = start;
    const size_t count = pattern.size();
    if (!lineType->hasOffsets) {
        double cycleStart = a;
        for (size_t i = 0; !reached(a); ++i) {
            if (!RoomForDash(int(i), pieces)) {
                AddArc(cx, cy, radius, a, end - a, color, 0);
                return;
            }
            const size_t j = i % count;
            if (j == 0) {
                // A cycle whose steps are all zero-length never reaches the end.
                if (i > 0 && std::abs(a - cycleStart) < 1e-12)
                    break;
                cycleStart = a;
            }
            // The first element is laid like the others: passing over it
            // left a dash-gap pattern with nothing to draw on arcs.
            const double step = clip(a, k * pattern[j].length);
            if (pattern[j].penDown)
                AddArc(cx, cy, radius, a, step, color, 0);
            a += step;
        }
        return;
    }
    bool havePrevious = false;
    double px = 0, py = 0, previous = a;
    double cycleStart = a;
    for (size_t i = 0; !reached(a); ++i) {
        if (!RoomForDash(int(i), pieces)) {
            AddArc(cx, cy, radius, a, end - a, color, 0);
            return;
        }
        const size_t j = i % count;
        if (j == 0) {
            if (i > 0 && std::abs(a - cycleStart) < 1e-12)
                break;
            cycleStart = a;
        }
        a += clip(a, k * pattern[j].length);
        // A step that does not turn the angle places no point. The first point placed only serves
        // as the start of the next chord.
        if (std::abs(a - previous) > kTiny) {
            const double r = radius + pattern[j].offset;
            const double qx = cx + r * std::cos(a), qy = cy + r * std::sin(a);
            if (pattern[j].penDown && havePrevious)
                AddLine(px, py, qx, qy, color, 0);
            px = qx;
            py = qy;
            havePrevious = true;
            previous = a;
        }
    }
}

// Index -1 makes InProgress return step 0. The pattern itself is left as ScalePattern made it.
void CDashPath::BeginPattern(double x, double y, int color)
{
    curX = x;
    curY = y;
    consumed = 0.0;
    elementIndex = -1;
    colorIndex = color;
    newLine = true;
    pointPlaced = false;
}

void CDashPath::LayLineTo(double x, double y, bool hasOffsets, bool closeAtEnd)
{
    if (pattern.empty() || std::abs(x - curX) + std::abs(y - curY) < kTiny)
        return;
    if (hasOffsets) {
        LayLineWithOffsets(x, y, closeAtEnd);
        return;
    }
    const double length = std::hypot(x - curX, y - curY);
    const double ux = (x - curX) / length, uy = (y - curY) / length;
    double remaining = length;
    // Finish the step the last segment left open. LineTo joins it to the piece before, so a dash
    // bends round the corner: a dash of 3 with 1 consumed runs 2 into this segment.
    if (consumed > kTiny) {
        const Step& e = InProgress();
        const double rest = e.length - consumed;
        // The whole segment fits inside the open step, which stays open for the next one.
        if (length < rest) {
            if (e.penDown)
                AddLineTo(x, y);
            curX = x;
            curY = y;
            consumed += length;
            return;
        }
        const double px = curX + ux * rest, py = curY + uy * rest;
        if (e.penDown)
            AddLineTo(px, py);
        curX = px;
        curY = py;
        consumed = 0.0;
        CompleteElement();
        remaining -= rest;
    }
    for (int laid = 0; InProgress().length < remaining; ++laid) {
        if (!RoomForDash(laid, pieces)) {
            FinishSolid(x, y);
            return;
        }
        const Step& e = InProgress();
        const double px = curX + ux * e.length, py = curY + uy * e.length;
        if (e.penDown) {
            AddLine(curX, curY, px, py, colorIndex, 0);
            newLine = false;
        }
        curX = px;
        curY = py;
        CompleteElement();
        // CompleteElement moves only the index, so e is still the step just laid.
        remaining -= e.length;
    }
    // The last step is cut at the end and its used length kept. With dash 3 and gap 2 over a
    // length of 7, the second dash covers 5 to 7 and the next segment gets its last 1.
    if (InProgress().penDown) {
        AddLine(curX, curY, x, y, colorIndex, 0);
        newLine = false;
    }
    curX = x;
    curY = y;
    consumed = remaining;
}

// Moves to the end with nothing consumed, so the next segment starts the current step from its
// beginning.
void CDashPath::FinishSolid(double x, double y)
{
    AddLine(curX, curY, x, y, colorIndex, 0);
    newLine = false;
    curX = x;
    curY = y;
    consumed = 0.0;
    pointPlaced = false;
}

void CDashPath::LayLineWithOffsets(double x, double y, bool closeAtEnd)
{
    const double length = std::hypot(x - curX, y - curY);
    const double ux = (x - curX) / length, uy = (y - curY) / length;
    // Normal to the left of travel; a positive offset goes that way.
    const double nx = -uy, ny = ux;
    double along = 0.0;
    double remaining = length;
    // Adding the size wraps the starting index -1 to the last step.
    bool previousDown = pattern[size_t(elementIndex + pattern.size()) % pattern.size()].penDown;
    for (int laid = 0;; ++laid) {
        if (!RoomForDash(laid, pieces)) {
            curX += ux * along;
            curY += uy * along;
            FinishSolid(x, y);
            return;
        }
        const Step& e = InProgress();
        const double rest = e.length - consumed;
        if (rest > remaining)
            break;
        along += rest;
        remaining -= rest;
        const double qx = curX + ux * along + nx * e.offset, qy = curY + uy * along + ny * e.offset;
        if (e.penDown && pointPlaced) {
            // After a pen-up step, or before anything is drawn, the dash needs its own start;
            // otherwise it goes on from the previous dash's end.
            if (newLine || !previousDown)
                AddLine(dashStartX, dashStartY, qx, qy, colorIndex, 0);
            else
                AddLineTo(qx, qy);
            newLine = false;
        }
        dashStartX = qx;
        dashStartY = qy;
        pointPlaced = true;
        previousDown = e.penDown;
        consumed = 0.0;
        CompleteElement();
        // At the very end a zero-length step still fits, as 0 > 0 is false; one is laid and the
        // loop stops.
        if (e.length < kTiny && remaining < kTiny)
            break;
    }
    // Added rather than assigned, since a segment shorter than the open step adds to what was
    // consumed before.
    consumed += remaining;
    if (closeAtEnd && InProgress().penDown && pointPlaced)
        AddLine(dashStartX, dashStartY, x, y, colorIndex, 0);
    curX = x;
    curY = y;
}

// Carries the phase in from the segment before and on to the next, as LayLineTo does.
void CDashPath::LayArcTo(double cx, double cy, double radius, double start, double sweep, double endX,
                         double endY, bool hasOffsets)
{
    const double arcLength = std::abs(sweep) * radius;
    if (pattern.empty() || arcLength < kTiny)
        return;
    const double k = sweep / arcLength;
    const double end = start + sweep;
    // The tolerance keeps rounding from leaving a sliver of arc to lay.
    const auto reached = [&](double a) { return sweep > 0 ? a >= end - 1e-12 : a <= end + 1e-12; };
    double a = start;
    for (int laid = 0; !reached(a); ++laid) {
        if (!RoomForDash(laid, pieces)) {
            AddArc(cx, cy, radius, a, end - a, colorIndex, 0);
            consumed = 0.0;
            pointPlaced = false;
            break;
        }
        const Step& e = InProgress();
        const double rest = (e.length - consumed) * std::abs(k);
        const double left = std::abs(end - a);
        const double step = std::min(rest, left) * (sweep > 0 ? 1.0 : -1.0);
        if (hasOffsets) {
            // Left of travel is towards the centre when the sweep is positive and away from it
            // otherwise: offset 1 on radius 10 gives 9 or 11.
            const double r = sweep > 0 ? radius - e.offset : radius + e.offset;
            const double qx = cx + r * std::cos(a + step), qy = cy + r * std::sin(a + step);
            if (rest <= left) {
                if (e.penDown && pointPlaced)
                    AddLine(dashStartX, dashStartY, qx, qy, colorIndex, 0);
                dashStartX = qx;
                dashStartY = qy;
                pointPlaced = true;
            }
        } else if (e.penDown && std::abs(step) > 0) {
            AddArc(cx, cy, radius, a, step, colorIndex, 0);
        }
        a += step;
        if (rest <= left) {
            consumed = 0.0;
            CompleteElement();
        } else {
            // Back from radians to length: 0.15 at radius 10 adds 1.5.
            consumed += std::abs(step / k);
        }
    }
    // The caller's end point is taken as it is, so the next segment starts exactly there.
    curX = endX;
    curY = endY;
}
