#pragma once

class CDDKCurves;
class CFormerHost;

// The faces of block n's internal lightening hole, in the form of the block's
// outer faces (curve i of the front set with curve i of the rear set). A
// single free-shape custom hole on the centre line of both formers is cut
// from its two halves, joined on the centre line; any other hole follows
// the largest hole of each former's shape, moved in by its half kerf and
// started on the centre line at its top (at its bottom with reverse 1).
// 1 when built, and also when there is nothing to build (a former without a
// hole setting, or a shape of other than one hole: the sets are untouched);
// 0 for a former without shape, and with a message naming the block when
// the two faces do not agree.
int BuildBlockFacePaths(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear, double frontKerf,
                        double rearKerf, int reverse);
// One side of the centre line only, for cutting half a block: the side
// BuildBlockPathsSingle cuts with the same reverse; no message.
int BuildBlockFacePathsSingle(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear,
                              double frontKerf, double rearKerf, int reverse);
// Both formers' lower (or upper) hole halves; 1 when both were built with
// as many curves.
int BuildHoleHalfPair(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear, double frontKerf,
                      double rearKerf, int lower);
