#pragma once

class CDDKCurves;
class CFormerHost;

// The closed front and rear faces of block n (between working formers n and
// n + 1), the ones a hot-wire cut or a 3D preview starts from: curve i of
// the front set belongs with curve i of the rear set, both start and end on
// the centre line (at the top, or at the bottom with reverse 1). On 0 the
// sets may hold part of a face and are to be discarded.
//
// The faces come from the formers' half outlines cut at the block's synchro
// points (the stored ones where the block asks for them and both faces have
// as many, else the standard pairing, always with forceAutomatic 1); when
// that cannot be done, from the formers' half-section curves.
//
// sheeting: the thickness taken off the outline; frontKerf, rearKerf: half
// the wire's kerf on each face; spars 1 notches the centre-line spars into
// the faces and cuts the inline spars' slots (the former's list of spars
// cut into its block is rebuilt), nonInlineSpars 1 the other spars' slots;
// recompute 1 recomputes the formers' sections and shapes first;
// notchWidening widens a centre-line notch exactly as wide as the wire.
// A bad block index gives 0 silently; a sheeting without inner contours or
// spars without former shapes give 0 with a message naming the block.
int BuildBlockPaths(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear, double sheeting,
                    double frontKerf, double rearKerf, int reverse, int spars, int nonInlineSpars,
                    int recompute, double notchWidening, int forceAutomatic);
// One side of the centre line only, for cutting half a block; the
// centre-line spars are always notched.
int BuildBlockPathsSingle(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear, double sheeting,
                          double frontKerf, double rearKerf, int reverse, int recompute);
