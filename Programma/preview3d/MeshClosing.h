#pragma once

class CMeshEdgeIndex;
class CTriangleList;

// Closes a mesh: turns round the triangles that run against most of their
// neighbours, then fills every open boundary loop with triangles running
// the other way round it. map must have been built over the list (endpoint
// keys); it is kept current for the added triangles. True when the mesh had
// no defect, no boundary edge is left after the orientation pass, or the
// final recount finds none.
bool CloseOpenBoundaries(CTriangleList* list, CMeshEdgeIndex* map);
