#pragma once

class CTool;

// The value rules of the tool editor, without widgets: the derived flute
// length and the couplings of the shape values by tool type, and the OK
// checks. Values in millimetres and degrees.

// The shape value being typed: the couplings start from it and never
// rewrite it.
enum class ToolField {
    none,
    diameter,
    tipRadius,
    angle,
    flatRadius,
    innerDiameter,
    step,
    height,
    minorHeight
};

// What ShowValues stores before showing: the flute length of types 3 to 6
// and the couplings of types 7 to 12 from the focused value.
void ApplyToolCouplings(CTool& tool, ToolField focused);

// The smallest diameter, step and rate a tool keeps (mm, mm/s, rpm).
constexpr double kToolSmallestValue = 1e-7;

// The OK checks in order (diameter, stepdown, stepover, spindle speed, feed
// rate, plunge rate, each at least kToolSmallestValue; then the sizes no
// machine can cut with, CTool::HasPossibleSize): the message id of the
// first that fails, with its field in *failed (an index 0 .. 5 in that
// order, the diameter for one beyond CTool::kMaxSize, kShapeSizeFailed for
// a shape value), or 0. A value above 0 but below the smallest gets
// kBelowSmallestMessage, which takes the typed text and the smallest value
// as %s and %s; messages 64983 and 64984 take the limit in millimetres as %d.
constexpr int kShapeSizeFailed = 6;
constexpr int kBelowSmallestMessage = 64804;
int CheckToolOk(const CTool& tool, int* failed);

// The shape values the tool editor shows a type in its rows, in order, each
// with its caption's string id; the flute length is derived.
enum class ToolRow { none, tipRadius, angle, flute, flatRadius, innerDiameter, step, height, minorHeight };
struct SToolRowSpec {
    int caption;
    ToolRow row;
};
struct SToolTypeRows {
    SToolRowSpec rows[4];
};
// No rows for a type outside the list.
const SToolTypeRows& ToolRowsOfType(int type);
// The value a row shows (millimetres, or degrees for the angle); none's is
// a reserved field.
double& ToolRowValue(CTool& tool, ToolRow row);
double ToolRowValue(const CTool& tool, ToolRow row);
