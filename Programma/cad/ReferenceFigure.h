#pragma once

#include "core/PointListPoint.h"

// The reference lines shown beside a drag from the base point B to the
// cursor C: a horizontal reference B-R of the drag's length, the arc from R
// to C about B, and an aligned dimension line Q1-Q2 beside the drag, offset
// by s (5 % of the visible width). Nothing for a drag of 0.1 s or shorter.
struct SReferenceLines {
    bool shown = false;
    bool hasReference = false; // the segment B-R (not for a horizontal drag)
    bool hasArc = false;
    CPointListPoint base, reference, cursor, q1, q2;
    bool arcFromReference = true; // R to C, else C to R
    double length = 0.0;
    double angle = 0.0; // radians
    // World points of the two labels before their pixel shifts; the angle
    // label sits on the arc from 9 degrees on, else beside R.
    CPointListPoint lengthLabel, angleLabel;
    bool angleOnArc = false;
};
SReferenceLines ComputeReferenceLines(const CPointListPoint& base, const CPointListPoint& cursor, double s);
