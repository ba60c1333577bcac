/*
 * Keeps the shape values of a cutter consistent while one of them is being typed, and judges the
 * finished tool. The couplings work in place on the tool: engraving types get a flute length
 * computed from their profile, while the moulding types solve a width equation for a value other
 * than the focused one. The check then reports the first failing value by message id and index. A
 * table by tool type tells which values a dialog row shows, and an accessor maps each row to its
 * field.
 */
#include "cam/values/ToolValues.h"

#include "cam/records/Tool.h"

#include <cmath>

namespace {

constexpr double kEps = 1e-7;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The height where the flank from p0 at the half angle A (degrees from the
// vertical) meets the cutter's side x = D / 2, both 100 long; 0 when they
// do not meet.
double FlankHeight(double x0, double y0, double angle, double diameter)
{
    // The angle is turned from the vertical to the horizontal, so dx and dy are the flank's
    // direction.
    const double dx = std::cos((90 - angle) * kDegree), dy = std::sin((90 - angle) * kDegree);
    // A vertical flank runs parallel to the cutter's side, and the division below would be by
    // nearly zero.
    if (std::fabs(dx) < 1e-12)
        return 0.0;
    // t is the fraction of the flank's 100 length at which x reaches D / 2. With x0 = 1, y0 = 0, a
    // 45 degree angle and D = 6, t is 2 / 70.71 = 0.0283 and the height is 2.
    const double t = (diameter / 2 - x0) / (100 * dx);
    const double y = y0 + t * 100 * dy;
    return t >= 0 && t <= 1 && y >= 0 && y <= 100 ? y : 0.0;
}

} // namespace

void ApplyToolCouplings(CTool& t, ToolField focused)
{
    // References, so each assignment below changes the tool itself; D and d are different fields,
    // as are H and h.
    double &D = t.m_dDiameter, &R = t.m_dTipRadius, &A = t.m_dAngle, &F = t.m_dFlatRadius;
    double &d = t.m_dInnerDiameter, &s = t.m_dStep, &H = t.m_dHeight2, &h = t.m_dMinorHeight;
    const double a = A * kDegree;
    switch (t.m_nType) {
    case TOOL_V_BIT:
        // Here the angle is the full one between both flanks, hence the half: D = 10 and 90
        // degrees give 5 / tan(45) = 5. An angle near 0 keeps the former flute length, as the
        // division has no usable result.
        if (std::fabs(std::tan(a / 2)) > kEps)
            t.m_dFluteLength = (D / 2) / std::tan(a / 2);
        break;
    case TOOL_RADIUSED_ENGRAVING:
        // The flank starts where it touches the tip circle, whose centre lies at height R on the
        // axis: R = 1 and 45 degrees give the point (0.707, 0.293). A diameter too small for the
        // tip gives 0.
        t.m_dFluteLength = D + kEps >= 2 * R ? FlankHeight(R * std::cos(a), R - R * std::sin(a), A, D) : 0.0;
        break;
    case TOOL_FLAT_ENGRAVING:
        t.m_dFluteLength = D + kEps >= 2 * F ? FlankHeight(F, 0, A, D) : 0.0;
        break;
    case TOOL_RADIUSED_FLAT_ENGRAVING:
        // Same tangent point as for the radiused tip, moved outwards by the flat radius F.
        t.m_dFluteLength =
            D + kEps >= 2 * (R + F) ? FlankHeight(F + R * std::cos(a), R - R * std::sin(a), A, D) : 0.0;
        break;
    case TOOL_OGEE:
    case TOOL_ROUNDOVER: {
        const double k = t.m_nType == TOOL_OGEE ? 4 : 2; // D = d + kR
        // A typed diameter is met by the inner diameter first, then by the radius. For a roundover
        // with D = 10 and R = 6, d would be -2, so d becomes 0 and R becomes 5.
        if (focused == ToolField::diameter) {
            d = D - k * R;
            if (d < 0) {
                d = 0;
                R = D / k;
            }
        } else if (focused == ToolField::tipRadius) {
            // A typed radius may widen the cutter instead: D = 10 and R = 6 on a roundover end
            // with d = 0 and D = 12.
            d = D - k * R;
            if (d < 0) {
                d = 0;
                D = k * R;
            }
        } else if (focused == ToolField::innerDiameter) {
            D = k * R + d;
        }
        break;
    }
    case TOOL_ROMAN_OGEE:
        if (focused == ToolField::diameter) {
            d = D - 4 * R - 2 * s;
            if (d < 0) {
                // When the diameter cannot hold the rest, the step is given up along with d, so
                // that D = 4R alone remains: D = 10 gives R = 2.5.
                s = d = 0;
                R = D / 4;
            }
        } else if (focused == ToolField::tipRadius || focused == ToolField::step) {
            d = D - 4 * R - 2 * s;
            if (d < 0) {
                d = 0;
                D = 4 * R + 2 * s;
            }
        } else if (focused == ToolField::innerDiameter) {
            D = 2 * s + 4 * R + d;
        }
        break;
    case TOOL_RAISED_PANEL_OGEE:
    case TOOL_RAISED_PANEL_STRAIGHT:
        // The minor height may not exceed the height; whichever of the two is not focused gives
        // way.
        if (focused == ToolField::height && h > H)
            h = H;
        else if (focused == ToolField::minorHeight && h > H)
            H = h;
        else if (focused == ToolField::innerDiameter) {
            // The width reached by the sloping flanks at the minor height: h = 10, 45 degrees and
            // d = 20 need 40. D is raised to it but never lowered.
            const double j = 2 * h * std::tan(a) + d;
            if (j > D)
                D = j;
        }
        break;
    case TOOL_RAISED_PANEL_COVE:
        if (focused == ToolField::diameter && D < d)
            d = D;
        else if (focused == ToolField::innerDiameter && d > D)
            D = d;
        break;
    default:
        break;
    }
}

int CheckToolOk(const CTool& tool, int* failed)
{
    const struct {
        double value;
        int message;
    } checks[] = {{tool.m_dDiameter, 64314},     {tool.m_dStepDown, 64310}, {tool.m_dStepOver, 64309},
                  {tool.m_dSpindleSpeed, 64311}, {tool.m_dFeedRate, 64312}, {tool.m_dPlungeRate, 64313}};
    for (int i = 0; i < 6; ++i) {
        // Written as a negation so that a value that is no number fails too. 0.00000005 gets
        // kBelowSmallestMessage; 0, a negative or no number gets the field's own message.
        if (!(checks[i].value >= kToolSmallestValue)) {
            if (failed)
                *failed = i;
            // Not "must be greater than 0.0": it is.
            return checks[i].value > 0 ? kBelowSmallestMessage : checks[i].message;
        }
    }
    if (!tool.HasPossibleSize()) {
        // A diameter beyond what a machine reaches, or another size.
        const bool diameter = !(tool.m_dDiameter <= CTool::kMaxSize);
        if (failed)
            *failed = diameter ? 0 : kShapeSizeFailed;
        return diameter ? 64983 : 64984;
    }
    return 0;
}

const SToolTypeRows& ToolRowsOfType(int type)
{
    using Row = ToolRow;
    static const SToolTypeRows none{};
    // Indexed by the tool type, so the order of the entries must follow the type numbers. Unfilled
    // rows are zero-initialised to caption 0 and ToolRow::none.
    static const SToolTypeRows table[TOOL_TYPE_COUNT] = {
        {},
        {},
        {{{64294, Row::tipRadius}}},
        {{{64295, Row::angle}, {64296, Row::flute}}},
        {{{64297, Row::angle}, {64294, Row::tipRadius}, {64296, Row::flute}}},
        {{{64297, Row::angle}, {64298, Row::flatRadius}, {64296, Row::flute}}},
        {{{64297, Row::angle}, {64294, Row::tipRadius}, {64298, Row::flatRadius}, {64296, Row::flute}}},
        {{{64299, Row::tipRadius}, {64300, Row::innerDiameter}}},
        {{{64299, Row::tipRadius}, {64301, Row::step}, {64300, Row::innerDiameter}}},
        {{{64299, Row::tipRadius}, {64300, Row::innerDiameter}}},
        {{{64302, Row::height}, {64303, Row::angle}, {64304, Row::minorHeight}, {64300, Row::innerDiameter}}},
        {{{64299, Row::tipRadius}, {64300, Row::innerDiameter}}},
        {{{64302, Row::height}, {64303, Row::angle}, {64304, Row::minorHeight}, {64300, Row::innerDiameter}}},
    };
    return type >= 0 && type < TOOL_TYPE_COUNT ? table[type] : none;
}

double& ToolRowValue(CTool& tool, ToolRow row)
{
    switch (row) {
    case ToolRow::tipRadius:
        return tool.m_dTipRadius;
    case ToolRow::angle:
        return tool.m_dAngle;
    case ToolRow::flute:
        return tool.m_dFluteLength;
    case ToolRow::flatRadius:
        return tool.m_dFlatRadius;
    case ToolRow::innerDiameter:
        return tool.m_dInnerDiameter;
    case ToolRow::step:
        return tool.m_dStep;
    case ToolRow::height:
        return tool.m_dHeight2;
    case ToolRow::minorHeight:
        return tool.m_dMinorHeight;
    case ToolRow::none:
        break;
    }
    // A reference must refer to something even for a row without a value, so none lands on a spare
    // field.
    return tool.m_dReserved1;
}

double ToolRowValue(const CTool& tool, ToolRow row)
{
    // The cast only reuses the switch above, which writes nothing; the value is returned as a
    // copy.
    return ToolRowValue(const_cast<CTool&>(tool), row);
}
