#pragma once

class CDDKCurves;
class CElement;
class CPointList;

// The two ends of a hot wire cutting between a block's front and rear
// faces: curve i of the front set belongs with curve i of the rear set, and
// point j of the front list is cut together with point j of the rear list.
// Points are appended (the lists are never emptied here); each point's flag
// is 1 when its front curve has line type 3, else 0.

// tolerance: the chord tolerance for counting points and the distance
// (|dx| + |dy|) under which consecutive pairs are merged. subdivide 1 lets
// two straight lines receive more than their end points. 1 when both lists
// end non-empty and of equal length; 0 on a curve-count mismatch (lists
// untouched) or on the first pair that cannot be paired.
int BuildRuledPaths(CDDKCurves& front, CDDKCurves& rear, CPointList& frontPoints, CPointList& rearPoints,
                    double tolerance, int subdivide);
// One pair of curves appended to the two lists.
int PairCurves(CElement& front, CElement& rear, CPointList& frontPoints, CPointList& rearPoints,
               double tolerance, int subdivide);
// Deletes each pair that lies within tolerance of the last kept pair on
// both faces. 0 when the lists are empty or of different lengths.
int RemoveCoincidentPairs(CPointList& frontPoints, CPointList& rearPoints, double tolerance);
// Lines, polyline vertices and points of the set in order, coincident
// neighbours merged; always 1.
int CurvesToPointList(CDDKCurves& curves, CPointList& points);
