#pragma once

#include "core/PointList.h"

class CElement;
class COrdinataList;

// n points spread evenly by length along the element, the first exactly at
// its start and the last exactly at its end, appended to out; a curve
// without length gives n copies of its start. Neighbouring faces of a mesh
// meet at those ends, however short the curve.
int DivideIntoPoints(CElement& element, CPointList& out, int n);

// A former whose side does not run from its lower rounding's end to its
// upper rounding's start (a section shrunk near the nose or the tail) still
// joins them: its side becomes the straight line from the lower rounding's end to
// the upper one's start (and its mirror image on the left), so that the side
// strips close the skin there (Mould.cpp).
void ReplaceMissingSides(COrdinataList& formers);

// The caps a mould of the list gets: at the nose when its first former
// stands at station 0 with a section of some size, at the tail likewise;
// their outlines are gathered into the lists.
struct CMouldCaps {
    bool nose = false, tail = false;
    CPointList noseList, tailList;
};
CMouldCaps WantedCaps(COrdinataList& formers);
