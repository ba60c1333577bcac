#pragma once

class CFormerHost;
class CPointList;
class CContour3D;
class CSpar;
class CStlMesh;

// The points of a face's wire path at the station z (mm along the fuselage),
// closed: the last point is the first; nothing for fewer than 2 points. A
// point within 1e-7 (|dx| + |dy|) of the one before it is given that point's
// place, so that strips and caps built on the contour share their vertices.
void ToContour3D(const CPointList& points, double z, CContour3D& contour);
// Block n as one closed mesh: its two faces, built with the sheeting taken
// off (and the centre-line spar notches with spars 1), paired into wire
// positions, skinned between the formers' stations and capped at both
// ends. 0 when a face, the pairing or a cap fails.
int BuildRuledBlockMesh(CFormerHost& host, int block, CStlMesh& mesh, double sheeting, int spars);
// Points inserted evenly into both lists so that no segment of either is
// longer than the step, corresponding segments getting as many; nothing
// for lists of different counts or fewer than 2 points.
void DensifyPaired(CPointList& a, CPointList& b, double step);
// The spar's channel through block n as a closed mesh (x the station, y
// across, z up): its four-sided notches on both formers, reaching a tenth of
// the block beyond each face. 0 without two such notches.
int BuildSparPrismMesh(CFormerHost& host, int block, const CSpar& spar, CStlMesh& mesh);
// A closed mesh between the paired outlines at the stations frontZ and
// rearZ (x across, y up, z the station), each pair pushed apart and the
// stations moved out by reach times their difference, so that it cuts
// clean through a block; facing out whatever the outlines' turn. 0 for
// lists of different or too few points.
int BuildCuttingPrism(CPointList front, CPointList rear, double frontZ, double rearZ, double reach,
                      CStlMesh& mesh);
