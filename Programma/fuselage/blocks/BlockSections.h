#pragma once

class CDDKCurves;
class CElement;
class CFormerHost;
class COrdinataList;
class CSpar;
class CSparList;

// Block n is the foam between working formers n (front face) and n + 1
// (rear face). These builders make its two faces from the formers' own
// half-section curves: curve i of the front set belongs with curve i of the
// rear set. Kerfs are half the wire's kerf on each face; the sheeting is
// the thickness taken off the outline. The output sets are appended to.

// The first spar on the centre line above (upper) or below the fuselage
// whose former range holds both formers of the block; null when none.
CSpar* FindCentreSpar(CSparList& spars, COrdinataList& formers, int block, bool upper);
// Both formers' lower (or upper) half-sections with equal curve counts,
// retried on the plain part curves when the first try does not agree.
int BuildSectionPair(COrdinataList& formers, int block, CDDKCurves& front, CDDKCurves& rear, double sheeting,
                     double frontKerf, double rearKerf, const CSpar* spar, bool lower, double notchWidening);
// Each former's right side line shifted for its kerf less the sheeting: a
// polyline, or a point where it has no length. 0 when both formers are
// elliptical or an end cannot be had.
int MakeSideLines(COrdinataList& formers, int block, CElement& frontSide, CElement& rearSide, double sheeting,
                  double frontKerf, double rearKerf);
// The closed front and rear faces. 1 when both are non-empty with the same
// number of curves.
// recompute 1 recomputes the formers' sections and shapes first.
int BuildBlockPathsBySections(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear,
                              double sheeting, double frontKerf, double rearKerf, int reverse, int spars,
                              int recompute, double notchWidening);
// One side of the centre line only, for cutting half a block.
int BuildHalfBlockPathsBySections(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear,
                                  double sheeting, double frontKerf, double rearKerf, int reverse,
                                  int recompute);
