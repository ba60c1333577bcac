#pragma once

class CDDKCurves;
class CElement;
class CPointList;

// The work of the synchro points editor of one block, free of windows: the
// front and rear section curves each carry their own list of synchro
// points; the i-th front point is cut together with the i-th rear point.

// Sharp corners turn by more than this.
constexpr double kSynchroSharpAngle = 0.39269908169872414; // pi / 8

// Both lists regenerated at the junctions of one class after the other
// (0 sharp or line/arc, 1 sharp, 2 line/arc, 3 every junction), each class
// tried only where the counts of its junctions agree, until both lists hold
// as many points. The class that succeeded, or -1: then the lists hold what
// the last class tried gave (unchanged when none could be tried).
int AutoCreateMatchingSynchroPoints(CElement& front, CElement& rear, double angle = kSynchroSharpAngle);

// The first synchro point nearer than the tolerance, in the curve's own
// list and then in its boundaries' lists, deleted. False when none.
bool DeleteSynchroPointNear(CElement& curve, double x, double y, double tolerance);

// Both lists hold the same number of points (two empty lists do).
bool SynchroCountsMatch(const CElement& front, const CElement& rear);

struct CSynchroDrawingOptions {
    bool rearActive = true;
    bool showBoth = true;
    bool showJoiningLines = true;
    // Joining lines shorter than this are left out.
    double tolerance = 0.02;
};

// The list made again: the inactive curve in light grey when wanted, the
// active one in blue (front) or red (rear), the lines joining the curves'
// starts, ends and matching synchro points. The active curve's grips go to
// snap when given.
void BuildSynchroPointsDrawing(CDDKCurves& list, CElement& front, CElement& rear,
                               const CSynchroDrawingOptions& options, CPointList* snap);
