#pragma once

class CDDKCurves;
class CElement;
class CFormerHost;
class COrdinata;
class CSpar;

// Block n's faces from the two formers' half outlines, cut into matching
// pieces at the synchro points the formers hold for the block: the
// curve sets have the form of BuildBlockPaths's. The sets are emptied
// first. m is the smaller of the two half kerfs.

// Both faces, closed: the half outline (offset for its kerf less the
// sheeting, notched for the centre-line spars) and its mirror image.
// spars 1 cuts the inline spars' slots, nonInlineSpars 1 the other spars'
// too; recompute 1 recomputes the formers' sections and shapes first.
// 0 when a section cannot be made, the synchro points do not agree or a
// piece cannot be cut.
int BuildBlockPathsByOutline(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear,
                             double sheeting, double frontKerf, double rearKerf, int reverse, int spars,
                             int nonInlineSpars, int recompute, double notchWidening);
// The half-outline side only, for cutting half a block: reverse 1 runs it
// from the bottom up, reverse 0 mirrored onto the other side.
int BuildHalfBlockPathsByOutline(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear,
                                 double sheeting, double frontKerf, double rearKerf, int reverse,
                                 int recompute);
// The former's half outline (a copy carrying the synchro points) offset
// by its kerf less the sheeting, its ends moved onto the centre line (or
// onto a centre-line spar notch's side), in the outline's direction, the
// synchro points carried over. 0 when the offset is not one curve.
int MakeBlockSectionCurve(COrdinata& former, CElement& halfOutline, CElement& out, double sheeting,
                          double ownKerf, double smallerKerf, double notchWidening, const CSpar* upperSpar,
                          const CSpar* lowerSpar);
// 1 when the floor of the centre-line spar's notch (upper 1 or lower 0)
// meets the section: the spar is too large for the block.
int SparNotchCrossesSection(COrdinata& former, CElement& section, const CSpar& spar, double smallerKerf,
                            double sheeting, double notchWidening, int upper);
