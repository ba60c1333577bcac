#pragma once

class CContour3D;
class CPoint3DList;
class CStlMesh;
class CTriangleList;

// Skins the band between two sections of equal point count: triangles
// (p[i], p[i+1], q[i+1]) and (q[i+1], q[i], p[i]), each left out when one of
// its tested edges collapses. 0 when the counts differ (nothing added).
int AddStripBetweenPolylines(CStlMesh* mesh, const CPoint3DList* p, const CPoint3DList* q);
// Caps a closed contour with a flat face (split-and-fan first, the
// tessellator when that fails). The contour loses its repeated points.
// 0 when nothing could be triangulated.
int AddTriangulatedContours(CStlMesh* mesh, CContour3D* contour);
// Gives triangles first..last (negative: 0 and the last index) shared vertex
// normals: each vertex gets the sum of the unit normals of the taking-part
// triangles around it, not normalised again.
void SmoothVertexNormals(CTriangleList* list, int first, int last);
