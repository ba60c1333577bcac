#pragma once

class CFormerHost;
class CPointList;
class CContour3D;
class CStlMesh;

// The points of a face's wire path at the station z (mm along the fuselage).
void ToContour3D(const CPointList& points, double z, CContour3D& contour);
// Block n as one closed mesh: its two faces, built with the sheeting taken
// off (and the centre-line spar notches with spars 1), paired into wire
// positions, skinned between the formers' stations and capped at both
// ends. 0 when a face, the pairing or a cap fails.
int BuildRuledBlockMesh(CFormerHost& host, int block, CStlMesh& mesh, double sheeting, int spars);
