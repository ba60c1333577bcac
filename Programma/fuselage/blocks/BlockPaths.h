#pragma once

class CDDKCurves;
class CFormerHost;

// The closed front and rear faces of block n (between working formers n and
// n + 1), the ones a hot-wire cut or a 3D preview starts from: curve i of
// the front set belongs with curve i of the rear set, both start and end on
// the centre line (at the top, or at the bottom with reverse 1). The sets
// are appended to; on 0 they may hold part of a face and are to be
// discarded.
//
// sheeting: the thickness taken off the outline; frontKerf, rearKerf: half
// the wire's kerf on each face; spars 1 notches the centre-line spars into
// the faces (the former's list of spars cut into its block is rebuilt).
// A bad block index gives 0 silently; a sheeting without inner contours or
// spars without former shapes give 0 with a message naming the block.
int BuildBlockPaths(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear, double sheeting,
                    double frontKerf, double rearKerf, int reverse, int spars, double notchWidening);
