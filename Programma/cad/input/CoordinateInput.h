#pragma once

#include "cad/TypedValues.h"

#include <string>

// What typed points and lengths are measured from: the point the running
// command received last, the drawing's millimetres per drawing unit (1 for
// millimetre drawings, 25.4 for inch drawings) and the view's evaluator,
// through which every number of a point goes.
struct CCoordinateContext {
    double lastX = 0.0;
    double lastY = 0.0;
    double unitFactor = 1.0;
    NumberEvaluator evaluate;
};

// Whether the text is a point, and which. Points start with a digit, a
// sign, a comma or "@" (relative to the last point):
//   "x,y"   either part may be missing: an absolute entry keeps the
//           reference point's value there, a relative one the last point's;
//   "d<a"   (or "d>a") distance and angle in degrees;
//   "d"     a direct distance from the last point towards the reference
//           point (the cursor); the reference point when d does not evaluate.
// On entry *x, *y hold the reference point, on return the point. False only
// when the text is not a point at all (the caller tries a command word).
bool ParseCoordinate(const std::string& text, double* x, double* y, const CCoordinateContext& context);

// Whether the text is a point by its form alone: "x,y", "d<a" or anything
// relative ("@..."). A plain number is not: a prompt that also takes a value
// reads it as that value.
bool HasPointForm(const std::string& text);

// A length in drawing units: an expression, or feet and inches written
// with an apostrophe and a double quote (1'6", 2", 3'), converted by the
// unit factor. False when an expression in it does not evaluate; the value
// is written only on success.
bool ParseLength(const std::string& text, double* value, const CCoordinateContext& context);

// An angle in decimal degrees: an expression, or degrees, minutes and
// seconds written with "D", an apostrophe and a double quote (10D30'36").
// On failure the angle is 0 and the result false.
bool ParseAngleDMS(const std::string& text, double* degrees, const NumberEvaluator& evaluate);
