#pragma once

#include "core/PointList.h"
#include "core/PtrArray.h"
#include "fuselage/former/Ordinata.h"
#include "preview3d/SceneObjects.h"

#include <vector>

class CFormerHost;
class CMeshObject;
class CScene3D;
class CSettingsFile;

// The formers of a project in ascending station (PosPerc), each with an Id
// unique in the list; formers n and n + 1 bound block n. The list owns its
// formers and points back to its project, whose length it reads.
class COrdinataList : public COwningPtrArray<COrdinata>
{
public:
    COrdinataList() = default;
    COrdinataList(const COrdinataList&) = delete;
    COrdinataList& operator=(const COrdinataList&) = delete;

    // Copies of every former, Ids kept, and the source's owner.
    void CopyFrom(const COrdinataList& source);
    // The most formers a new set is made of; a project keeps twice as many
    // (those added by hand), and a file holding more is read up to that.
    static constexpr int kMostCreated = 10000;
    static constexpr int kMostStored = 2 * kMostCreated;

    // Section "Ordinate", key "Num", then one section per former: the
    // sections there that hold a key are read, whatever the count says, the
    // first kMostStored of a longer list; Ids that repeat in the file are
    // made unique, and told. Saving, each former's section goes with it to
    // its place (ReadNumbers.h).
    void Load(CSettingsFile& settings);
    void Save(CSettingsFile& settings);
    int GetMaxId() const;
    // The id a new former gets.
    int NextId() const;
    // A default former with Id = the largest Id + 1, appended.
    COrdinata* AddNew();
    // A copy given a fresh Id, appended or inserted; its index.
    int AddCopy(const COrdinata& former);
    int InsertCopyAt(int index, const COrdinata& former);
    // A copy of a neighbour at the station (mm from the nose), in station
    // order; its index, -1 with fewer than two formers.
    int InsertAtPosition(double positionMM);
    int FindById(int id) const;
    COrdinata* GetById(int id) const;
    int CountGhost(int flag) const;
    // PosPerc of the neighbours (0 before the first, 1 after the last);
    // nothing for an index outside the list.
    void GetNeighbourPositions(int index, double* previous, double* next) const;
    void GetNeighbourRangeMM(int index, double* low, double* high) const;
    void GetRangeById(int id, double* low, double* high) const;
    void ClampIndexRange(int& first, int& second) const;
    bool CheckBlock(int n) const;
    bool CheckSynchroPointCounts(int n) const;
    bool CheckSectionPointCounts(int n) const;

    // --- the recomputation steps (OrdinataListSections.cpp, OrdinataListSteps.cpp) ---
    // Each step runs its former routine on every former, also after a
    // failure, and gives the AND of the results; with progress it shows the
    // step's text.
    // The interpolation along the fuselage: messages cleared, the edited
    // former (or -1) held between its neighbours, every former checked and
    // measured, then the slant, widest point and fillets of the formers
    // between control formers interpolated by index; always 1.
    int ComputeSections(int edited);
    void CheckFormers(int edited);
    void CheckSizes();
    int CreateShapes(bool progress);
    int ApplySheeting(bool progress);
    int ApplyLighteningHoles(bool progress);
    int ApplySplitting(bool progress);
    // The project's wing slots computed first.
    int ApplyWingSlots(bool progress);
    // The strips between neighbours developed with n points an edge, then
    // those of each run of subdivided formers joined.
    int ApplySheetingLofting(int n, bool progress);
    void BuildHalfOutlines();
    // The strips of side s (0 upper, 1 lower) between formers a and b made
    // one: their edges' gaps carried to a's and b's lofted edges.
    int LoftSheetingStrips(int a, int b, int side);

    // --- drawings on the project layers (OrdinataListDrawing.cpp,
    // OrdinataListControlLines.cpp) ---
    // Station lines and numbers over the side view.
    void DrawSidePlacement();
    // The formers in a row above the drawing, with their station and datum
    // lines, numbers and drag handles; the selected former (and the next
    // one with the pair flag) stand out.
    void DrawFormersLayer(int selected, bool pair);
    // The construction lines of the interpolated values and the control points.
    void DrawControlLines();
    // The points gathered along one edge (in station order) made a curve of
    // the set: a line through two points, a spline through more, the
    // polyline through them when asked straight, when the spline would
    // turn back along the fuselage or cannot be flattened within the display
    // limit; only the last point is kept for the next
    // piece. Null with fewer than two points.
    static CElement* BuildEdgeCurves(CDDKCurves& out, CPointList& points, int16_t colour, bool straight);
    // One piece of a construction line, built as an edge's curve.
    void FlushControlLine(CDDKCurves& drawing, CPointList& points, int16_t layer, int16_t colour,
                          int penWidth, int penStyle);
    double GetMaxAbsLowerY() const;

    // --- creation and subdivision (OrdinataListCreation.cpp) ---
    // n formers from firstMM behind the nose to lastMM before the tail; one
    // at firstMM for n = 1, none for n <= 0.
    void CreateEvenlySpaced(int n, double firstMM, double lastMM, int preset);
    // Formers stepMM apart; the remainder goes to the first gap (mode 1) or
    // to the last (mode 0).
    void CreateInitial(double stepMM, int remainderMode, double firstMM, double lastMM, int preset);
    // Former a's interpolation modes onto the first former of its run.
    void CopySettingsToPrevious(int a);
    // Formers inserted into every gap of at least 0.01 so that no gap
    // exceeds the step (fractions of the length).
    void Subdivide(double step, bool makeEven);
    void ExtendToEnds(double step);
    void BackupBackgroundImages();
    void RestoreBackgroundImages();

    // --- moulds (mould/Mould.cpp, mould/HalfMould.cpp); vertices are
    // (station, x, y) ---
    // The whole closed surface "Mold" with n points around (side strips of
    // n / 10 points, n * 4 / 10 samples a rounding); false with fewer than
    // two formers.
    bool BuildMould(CStlMesh& mesh, int n);
    // One half "Half Mold" (side 1 the right one) with a flange of height h
    // below the centre line plane, closed by a base, over (negative: into)
    // a block of the given size, turned to stand on the flange.
    bool BuildHalfMould(CStlMesh& mesh, int n, double h, int closedShell, int side, int block,
                        double blockLength, double blockWidth, double blockHeight, int negative);
    void SampleLowerSections(int m);
    void SampleUpperSections(int m);
    // Neighbours' facing sample lists brought to equal counts, samples spread
    // over the pieces of a custom path first (t samples in all).
    void EqualiseSamples(double t);
    void SpreadSamplesOverPieces(double t, CPointList& samples, CPointList& other, CDDKCurves& pieces);
    // Points of first..last (-1 the end) copied (tagged) or removed at even
    // steps from the end until the range holds target points.
    static void ResampleCount(CPointList& list, int target, int first, int last, int tag);
    void BuildSkin(CStlMesh& mesh, bool firstHalf, bool mirroredHalf);
    static void AddSkinQuad(CStlMesh& mesh, double xp, double xq, const CPointListPoint& a0,
                            const CPointListPoint& a1, const CPointListPoint& b0, const CPointListPoint& b1,
                            int half);
    void LoftRightSides(CStlMesh& mesh, int n);
    void LoftLeftSides(CStlMesh& mesh, int n);
    static void LoftCurvePair(CStlMesh& mesh, CElement& a, CElement& b, double xa, double xb, int n,
                              int facing);
    // A flat cap through the points at the station (mirrored to a whole
    // section with full), facing forward at the nose and back at the tail.
    static void BuildEndCap(CStlMesh& mesh, CPointList& points, double station, bool nose, bool full);
    static void OrientCapTriangle(CTriangle3D& triangle, bool nose);
    void BuildFlangeWalls(CStlMesh& mesh, double h);
    void BuildFlangeBase(CStlMesh& mesh, double h);
    void BuildMouldBlock(CStlMesh& mesh, double h, double blockLength, double blockWidth, double blockHeight,
                         int negative);

    // --- objects of the project's 3D preview (preview/FormerScene.cpp) ---
    // Former b's block lies between formers b and b + 1; x runs along the
    // fuselage, y across it, z up.
    // A plate t thick at every former not inserted by subdivision; the former
    // whose Id is highlightedId gets black walls.
    void AddFormerSectionsToScene(CScene3D& scene, double thickness, int highlightedId);
    // The outer surface of every block, one mesh each, between the plates;
    // shape option 0 widens centre-line notches as wide as the wire.
    void AddExternalShapeToScene(CScene3D& scene, double thickness, int shapeOption, int highlightedBlock);
    // Two triangles a pair between the equally long lists at the stations
    // xa and xb; facing 1 turns them. false for lists of different or no length.
    static bool LoftPointLists(CMeshObject& mesh, const CPointList& a, const CPointList& b, double xa,
                               double xb, int facing);
    // The sheetings (preview/SheetingScene.cpp): upper, lower, right and
    // left, the kind (0 upper, 1 lower, 2 the sides) highlighted.
    void AddSheetingPartsToScene(CScene3D& scene, double thickness, int kind);
    void AddUpperSheetingToScene(CScene3D& scene, double thickness, bool highlight);
    void AddLowerSheetingToScene(CScene3D& scene, double thickness, bool highlight);
    void AddRightPartSheetingToScene(CScene3D& scene, double thickness, bool highlight);
    void AddLeftPartSheetingToScene(CScene3D& scene, double thickness, bool highlight);
    // Triangles between the two curves, each divided into n times the
    // preview resolution points; with the filter (and the near-vertical
    // setting on) quads that run almost along the radius from the centre are
    // left out: true when any was.
    static bool LoftCurvesToSurface(CMeshObject& mesh, CElement& a, CElement& b, double xa, double xb, int n,
                                    int facing, int filter, const CPointListPoint& centre);
    // One strip object between the curves (a triangle when one has no length).
    static void AddSheetingSideStrip(CPolyline3DList& objects, CElement& a, CElement& b, double xa, double xb,
                                     int n, COLORREF colour, int value, int facing);
    // Every block's cached result of the preview step, as "Block #nn".
    void AddStepObjectsToScene(CScene3D& scene, int step, int highlightedBlock);
    // The same with the listed blocks standing out; with onlyListed the
    // others are added hidden.
    void AddBlocksAfterMainCutToScene(CScene3D& scene, int step, const std::vector<int>& blocks,
                                      int onlyListed);

    int GetCount() const { return int(size()); }
    COrdinata* GetAt(int index) const { return (*this)[size_t(index)].get(); }
    double GetLengthMM() const;

    CFormerHost* m_pOwner = nullptr;
    // The formers' drag handles on the formers layer (Id and handle code per point).
    CPointList m_Handles;

private:
    int InsertCopy(int index, const COrdinata& former);
    void MakeIdsUnique();
};
