/*
 * Lets the user reshape a former by dragging handles in the side, top and section views. A drag
 * starts by turning the handle's code into a command and the limits the pointer must keep; each
 * move then clamps the pointer to them and writes the result into the former as a fraction, an
 * angle or a spline point. The drag record carries the choice from the first stage to the second,
 * so picking must succeed before anything is applied. Limits and results use the same view
 * coordinates, offset by the noses or the former's centre.
 */
#include "fuselage/views/FormerHandles.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "fuselage/former/Ordinata.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTiny = 1e-7;
constexpr double kDegrees = 57.29577951308232;
constexpr double kMaxSlant = 60.0;
constexpr double kInchesPerMM = 0.03937007874015748;

enum : int {
    kTipPosition = 64141,
    kTipUpperX = 64142,
    kTipUpperY = 64143,
    kTipLowerX = 64144,
    kTipLowerY = 64145,
    kTipOffset = 64146,
    kTipSlant = 64147,
};

// A divisor near zero gives 0, so a former without height or width gets a zero fraction instead of
// an infinite one.
double Divide(double a, double b)
{
    return std::fabs(b) > kTiny ? a / b : 0.0;
}

std::string Length(double mm, bool inches)
{
    return inches ? FormatC("%.2f in", mm * kInchesPerMM) : FormatC("%.2f mm", mm);
}

// The fraction is of one: 12.5 mm with 0.25 reads "12.50 mm - 25.0%".
std::string LengthPercent(double mm, double fraction, bool inches)
{
    return Length(mm, inches) + FormatC(" - %.1f%%", fraction * 100);
}

// Equal limits pin an axis: clamping then leaves the pointer a single value on it.
void Fixed(double value, double& low, double& high)
{
    low = high = value;
}

// Puts the ends in order, because std::clamp is undefined when the low limit exceeds the high one.
void Range(double a, double b, double& low, double& high)
{
    low = std::min(a, b);
    high = std::max(a, b);
}

// The slant angles (degrees) that keep both half widths positive, within 60.
void SlantRange(const COrdinata& f, double& lowest, double& highest)
{
    const double w = f.m_HalfWidthMM, hu = f.m_YUpperMM, hl = f.m_YLowerMM;
    // The half width at height y is w + tan(angle) * y, which reaches zero at the top for a
    // negative slant and at the bottom for a positive one. With w = 50, hu = 100 and hl = -100 the
    // range is about -26.57 to 26.57 degrees.
    lowest = hu > kTiny ? std::max(std::atan(-w / hu) * kDegrees, -kMaxSlant) : -kMaxSlant;
    highest = hl < -kTiny ? std::min(std::atan(-w / hl) * kDegrees, kMaxSlant) : kMaxSlant;
}

} // namespace

// Negative codes move the former along the fuselage, 0 to 3 are handles in the side and top views,
// 10 to 14 in the section, 15 and 16 slant the sides, 17 to 22 edit the splines. Other codes give
// false. Go by the return value, not by drag, which may be partly filled on refusal.
bool PickFormerHandle(const COrdinata& f, int code, const CPointListPoint& ref, double handleY,
                      const CFormerHandleFrame& frame, double previousMM, double nextMM,
                      CFormerHandleDrag& drag)
{
    drag = CFormerHandleDrag();
    drag.clampX = drag.clampY = true;
    const bool elliptical = f.TipoOrdinata != FORMER_ROUNDED;
    const double hu = f.m_YUpperMM, hl = f.m_YLowerMM, w = f.m_HalfWidthMM, wu = f.m_HalfWidthUpperMM,
                 wl = f.m_HalfWidthLowerMM, ryu = f.m_FilletMM[1], ryl = f.m_FilletMM[3];
    const double cx = ref.x, cy = ref.y;
    const CPointListPoint& side = frame.sideNose;
    const CPointListPoint& top = frame.topNose;
    if (code < 0) {
        drag.command = CFormerHandleDrag::kPosition;
        drag.handleCode = code;
        // Taken as given, not ordered by Range, so previousMM must not exceed nextMM. With the
        // nose at 200 and neighbours at 300 and 500 the pointer keeps to 500 to 700.
        drag.xMin = side.x + previousMM;
        drag.xMax = side.x + nextMM;
        Fixed(handleY, drag.yMin, drag.yMax);
        return true;
    }
    if (code <= 3) {
        drag.command = CFormerHandleDrag::kSideRadius;
        drag.handleCode = code;
        Fixed(side.x + f.m_XMM, drag.xMin, drag.xMax);
        if (elliptical) {
            Range(side.y + hl, side.y + hu, drag.yMin, drag.yMax);
            return true;
        }
        switch (code) {
        case 0:
            Range(top.y, top.y + wu, drag.yMin, drag.yMax);
            break;
        case 1:
            // The upper fillet stops where the lower one begins: with hu = 60, hl = -40 and ryl =
            // 15 it can be at most 85 high.
            Range(side.y + hl + ryl, side.y + hu, drag.yMin, drag.yMax);
            break;
        case 2:
            Range(top.y - wl, top.y, drag.yMin, drag.yMax);
            break;
        default:
            Range(side.y + hl, side.y + hu - ryu, drag.yMin, drag.yMax);
            break;
        }
        return true;
    }
    if (code >= 10 && code <= 14) {
        drag.command = CFormerHandleDrag::kShapeRadius;
        // Brings the section's corners to the same 0 to 3 as the side view's, so one switch in
        // ApplyFormerHandle serves both.
        drag.handleCode = code - 10;
        if (elliptical) {
            Fixed(cx + w, drag.xMin, drag.xMax);
            Range(cy + hl, cy + hu, drag.yMin, drag.yMax);
            return true;
        }
        switch (code) {
        case 10:
            Range(cx, cx + wu, drag.xMin, drag.xMax);
            Fixed(cy + hu, drag.yMin, drag.yMax);
            break;
        case 11:
            Range(cx + wl, cx + wu, drag.xMin, drag.xMax);
            Range(cy + hl + ryl, cy + hu, drag.yMin, drag.yMax);
            break;
        case 12:
            Range(cx - wl, cx, drag.xMin, drag.xMax);
            Fixed(cy + hl, drag.yMin, drag.yMax);
            break;
        case 13:
            Range(cx - wu, cx - wl, drag.xMin, drag.xMax);
            Range(cy + hl, cy + hu - ryu, drag.yMin, drag.yMax);
            break;
        default:
            // The widest point of a rounded former has no handle.
            return false;
        }
        return true;
    }
    if (code == 15 || code == 16) {
        drag.command = CFormerHandleDrag::kSlant;
        drag.handleCode = code;
        double amin = 0, amax = 0;
        SlantRange(f, amin, amax);
        const double tmin = std::tan(amin / kDegrees), tmax = std::tan(amax / kDegrees);
        if (code == 15) {
            // The upper handle sits on the left side, at cx - (w + tan * hu). With w = 50, hu =
            // 100 and tangents of -0.5 and 0.5 it runs from cx - 100 to cx.
            Range(cx - (tmax * hu + w), cx - (tmin * hu + w), drag.xMin, drag.xMax);
            Fixed(cy + hu, drag.yMin, drag.yMax);
        } else {
            Range(cx + (tmax * hl + w), cx + (tmin * hl + w), drag.xMin, drag.xMax);
            Fixed(cy + hl, drag.yMin, drag.yMax);
        }
        return true;
    }
    if (code == 17 || code == 18 || (code >= 19 && code <= 22)) {
        drag.command = code <= 18 ? CFormerHandleDrag::kSplinePoint : CFormerHandleDrag::kSplineTangent;
        drag.handleCode = code;
        // Spline handles move freely; the limits stay unset and must not be read.
        drag.clampX = drag.clampY = false;
        return true;
    }
    return false;
}

void ClampToHandleLimits(const CFormerHandleDrag& drag, CPointListPoint& point)
{
    if (drag.clampX)
        point.x = std::clamp(point.x, drag.xMin, drag.xMax);
    if (drag.clampY)
        point.y = std::clamp(point.y, drag.yMin, drag.yMax);
}

// Writes the new value into f, moves point to where the handle really ends up and returns the tip,
// empty when there is none to show. The millimetre fields of f are read but not updated here.
std::string ApplyFormerHandle(COrdinata& f, const CFormerHandleDrag& drag, CPointListPoint& point,
                              const CPointListPoint& ref, const CFormerHandleFrame& frame, int splineIndex,
                              bool inches)
{
    ClampToHandleLimits(drag, point);
    const bool rounded = f.TipoOrdinata == FORMER_ROUNDED;
    const double x = point.x, y = point.y, cx = ref.x, cy = ref.y;
    const double hu = f.m_YUpperMM, hl = f.m_YLowerMM, h = f.m_HeightMM, w = f.m_HalfWidthMM,
                 wu = f.m_HalfWidthUpperMM, wl = f.m_HalfWidthLowerMM;
    const CPointListPoint& side = frame.sideNose;
    const CPointListPoint& top = frame.topNose;
    const double slant = std::tan(f.SlantAngle / kDegrees);
    switch (drag.command) {
    case CFormerHandleDrag::kPosition:
        if (!frame.hasOutlineEnds)
            return {};
        // 250 mm behind the nose on a length of 1000 gives 0.25.
        f.PosPerc = Divide(x - side.x, frame.lengthMM);
        return LoadString(kTipPosition) + LengthPercent(x - side.x, f.PosPerc, inches);
    case CFormerHandleDrag::kSideRadius:
    case CFormerHandleDrag::kShapeRadius: {
        const bool inSide = drag.command == CFormerHandleDrag::kSideRadius;
        if (inSide && !frame.hasOutlineEnds)
            return {};
        // The side view measures from the outlines, the section view from the former's centre.
        const double oy = inSide ? side.y : cy;
        if (!rounded) {
            f.OffsetYPuntoRaccordoPerc = Divide(y - oy, h);
            return LoadString(kTipOffset) + Length(y - oy, inches);
        }
        const int k = drag.handleCode;
        double d = 0;
        switch (k) {
        case 0:
            // Measured inwards from the corner: with wu = 50 and the pointer 30 from the centre
            // line, d is 20 and the fraction 0.4. The side drag reads it along y of the top view.
            d = inSide ? top.y + wu - y : cx + wu - x;
            f.m_RaggioPerc[0] = Divide(d, wu);
            return LoadString(kTipUpperX) + LengthPercent(d, f.m_RaggioPerc[0], inches);
        case 1: {
            d = oy + hu - y;
            f.m_RaggioPerc[1] = Divide(d, h);
            if (!inSide) {
                const double dd = f.m_RaggioPerc[1] * h;
                // Keeps the handle on the slanted side, whose half width changes by slant for each
                // mm of height: with wu = 100, slant = 0.5 and dd = 20 it lies at cx + 90.
                point.x = cx + wu - slant * dd;
                point.y = cy + hu - dd;
            }
            return LoadString(kTipUpperY) + LengthPercent(d, f.m_RaggioPerc[1], inches);
        }
        case 2:
            d = inSide ? y - (top.y - wl) : x - (cx - wl);
            f.m_RaggioPerc[2] = Divide(d, wl);
            return LoadString(kTipLowerX) + LengthPercent(d, f.m_RaggioPerc[2], inches);
        default: {
            d = y - (oy + hl);
            f.m_RaggioPerc[3] = Divide(d, h);
            if (!inSide) {
                const double dd = f.m_RaggioPerc[3] * h;
                point.x = cx - wl - slant * dd;
                point.y = cy + hl + dd;
            }
            return LoadString(kTipLowerY) + LengthPercent(d, f.m_RaggioPerc[3], inches);
        }
        }
    }
    case CFormerHandleDrag::kSlant:
        if (!rounded)
            return {};
        // The inverse of the slant limits in PickFormerHandle: with cx = 0, w = 50, hu = 100 and x
        // = -100 the tangent is 0.5, about 26.57 degrees. A height near zero leaves the angle as
        // it was.
        if (drag.handleCode == 15 && hu > kTiny)
            f.SlantAngle = std::atan((cx - w - x) / hu) * kDegrees;
        else if (drag.handleCode == 16 && hl < -kTiny)
            f.SlantAngle = std::atan((x - cx - w) / hl) * kDegrees;
        {
            std::string tip = LoadString(kTipSlant);
            // The number is put in by replacement, so the text is never used as a format; one
            // without the marker is returned unchanged.
            if (const size_t at = tip.find("%.2f"); at != std::string::npos)
                tip.replace(at, 4, FormatC("%.2f", f.SlantAngle));
            return tip;
        }
    case CFormerHandleDrag::kSplinePoint:
        if (rounded)
            f.m_CustomPath[drag.handleCode == 17 ? 0 : 1].SetPoint(splineIndex, GkPoint{x - cx, y - cy});
        return {};
    case CFormerHandleDrag::kSplineTangent:
        if (rounded) {
            // Codes 19 and 20 belong to the first path, 21 and 22 to the second; the odd ones set
            // the incoming tangent, the even ones the outgoing.
            CNormCurve& spline = f.m_CustomPath[drag.handleCode <= 20 ? 0 : 1];
            // The x is negated here, unlike that of the spline point above, so the two conversions
            // are not interchangeable.
            const GkPoint handle{-(x - cx), y - cy};
            if (drag.handleCode == 19 || drag.handleCode == 21)
                spline.SetTangentIn(splineIndex, handle);
            else
                spline.SetTangentOut(splineIndex, handle);
        }
        return {};
    default:
        return {};
    }
}
