#pragma once

class CDDKCurves;
class CFormerHost;

// The faces of block n's internal lightening hole, in the form of the block's
// outer faces (curve i of the front set with curve i of the rear set): each
// former's largest hole, moved in by its half kerf and started on the
// centre line at its top (at its bottom with reverse 1). 1 when built, and
// also when there is nothing to build (a former without a hole setting, or
// a shape of other than one hole: the sets are untouched); 0 for a former
// without shape, and with a message naming the block when the two faces do
// not agree.
int BuildBlockFacePaths(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear, double frontKerf,
                        double rearKerf, int reverse);
