#pragma once

class CDDKCurves;
class CElement;
class CFormerHost;

// The slots of the spars that run through block n, cut into its section
// sets in step on the front and rear faces: the same curves inserted at the
// same index on both, so that curve i of one still goes with curve i of the
// other. Side A is the half sets, side B their mirrors; any may be null.
// m is the smaller half kerf. A spar on the centre line is the block
// builder's own notch and is left alone. 0 only for a bad block.

// The spars cut along their notch (CUT_INLINE): the wire follows the
// notch shrunk by m; each is remembered on the front former.
int ApplyInlineSparsToBlock(CFormerHost& host, int block, CDDKCurves* frontA, CDDKCurves* rearA,
                            CDDKCurves* frontB, CDDKCurves* rearB, double m);
// The other spars with rectangular notches: the wire leaves the section
// where the notch's centre line meets it, stands off by the SurfaceOffset
// setting, goes round the notch's corners and comes back. direction 1 puts
// the stand-off on the other side. A spar that passes the block but is in
// neither pass's slots is named in the project's messages: the cut would
// miss its channel.
int ApplyNonInlineSparsToBlock(CFormerHost& host, int block, CDDKCurves* frontA, CDDKCurves* rearA,
                               CDDKCurves* frontB, CDDKCurves* rearB, double m, int direction);
// The notch region moved in by m; 0 unless that gives one loop.
int ShrinkNotchRegion(CElement& notch, CElement& out, double m);
