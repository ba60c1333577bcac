#pragma once

#include "preview3d/SplitTriangle.h"
#include "preview3d/StlMesh.h"

// Booleans of two closed, consistently oriented triangle meshes: the
// triangles of each mesh that cross the other are cut along the crossing
// curve and retriangulated, every piece is classified inside or outside the
// other mesh by ray casting spread across shared edges, and the pieces on
// the wanted side make the result (B's reversed for the difference). Both
// inputs are snapped to the input grid and lose their caches.
class CLoftBuilder
{
public:
    enum Operation { opUnion = 1, opDifference = 2, opIntersection = 3 };

    CLoftBuilder() = default;
    virtual ~CLoftBuilder() = default;

    int snapInput = 1;
    int inputDecimals = 12;
    int snapOutput = 1;
    int outputDecimals = 12;
    int closeHoles = 0;
    int reportFailure = 1;

    // A minus B into the (empty) output list; singleMesh puts every result
    // triangle in one mesh, otherwise one mesh per connected piece. 1 when
    // the run completed, 0 when it failed.
    int BuildBetween(CStlMesh* a, CStlMesh* b, CStlMeshList* output, int singleMesh);
    // A and B.
    int BuildBetweenMode3(CStlMesh* a, CStlMesh* b, CStlMeshList* output, int singleMesh);
    // A or B.
    int BuildUnion(CStlMesh* a, CStlMesh* b, CStlMeshList* output, int singleMesh);

    int GetCrossingCount() const { return crossingCount; }
    int GetCoplanarCount() const { return coplanarCount; }

private:
    int Run(CStlMesh* a, CStlMesh* b, CStlMeshList* output, int singleMesh, int op);
    void RunSteps();
    void SelectCandidates(CStlMesh* mesh, const CBox3D& otherBox, bool isA);
    void IntersectCandidates();
    void IntersectCoplanar(CSplitTriangle* a, CSplitTriangle* b);
    void Retriangulate(CSplitTriangleList& list);
    void RetriangulateOne(CSplitTriangleList& list, int index, int* groupCounter);
    void ClassifyCoplanar();
    void Classify(CSplitTriangleList& list, CStlMesh* other, bool isA);
    void BuildOutput();
    // No triangle pair crosses: the meshes are nested or apart.
    void BuildUncrossedOutput();
    void FinishMesh(CStlMesh* mesh);
    static void MergeOutput(CStlMeshList* list);
    // The class a candidate must have to be kept: 1 inside, 2 outside.
    int KeptClass(bool isA) const;
    // The classes of two matching coplanar pieces (A's, B's).
    void CoplanarClasses(bool sameDirection, int* classA, int* classB) const;

    CStlMesh* meshA = nullptr;
    CStlMesh* meshB = nullptr;
    CStlMeshList* output = nullptr;
    int operation = 0;
    int singleMesh = 0;
    CSplitTriangleList candidatesA;
    CSplitTriangleList candidatesB;
    CTriangleList result;
    int crossingCount = 0;
    int coplanarCount = 0;
};
