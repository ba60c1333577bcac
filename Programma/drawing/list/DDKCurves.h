#pragma once

#include "core/DoubleRect.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CCadDrawing;
class CDashPath;
class CDrawCanvas;
struct CDxfSkipCounts;
class CElement;
class CFile;
class CHeightGrid;
class CPoint3DList;
class CTool;
class CPointList;
class CSnapPointList;
class CVertexSelection;
class CTransform2D;
class CSymbolLibrary;
struct CPointListPoint;
class CSnapSettings;
class CLayer;
class CLayerTable;
class CLineTypeTable;
class CHatchStyleLibrary;
class CTextStyleTable;
class CDimStyleTable;
class CNamedItemArray;
class CGeosGeometryArray;
class CDrawCanvas;
class CLineType;
class CHatchStyle;
class CBlockDefinition;
class CPointList;
struct GkCurve;
struct GEOSGeom_t;
struct GkList;

// A selection rectangle of the views: window or crossing, toggling or not.
struct CSelectionRect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    bool window = true;
    bool toggle = false;
    int mode = 0;
};

struct CSnapPointListDeleter {
    void operator()(CSnapPointList* list) const;
};

// The ids that erase marking re-erases, newest first.
using CIdList = std::list<int32_t>;

// The container of drawing elements, in three forms: owning (owns its
// elements and the drawing's tables), sharing (owns its elements, borrows
// another list's tables) and reference (holds elements owned elsewhere, up
// to a capacity, and owns copies in a private list).
class CDDKCurves : public std::vector<CElement*>
{
public:
    // Owning form.
    CDDKCurves();
    // Sharing form: the tables of owner.
    explicit CDDKCurves(CDDKCurves* owner);
    // Reference form with the given capacity.
    explicit CDDKCurves(int capacity);
    virtual ~CDDKCurves();
    CDDKCurves(const CDDKCurves&) = delete;
    CDDKCurves& operator=(const CDDKCurves&) = delete;

    int GetCount() const { return int(size()); }
    CElement* GetAt(int index) const { return (*this)[size_t(index)]; }

    // --- ids and lookup ---
    int32_t GetLastId() const { return lastId; }
    void ResetLastId();
    void RenumberIds();
    // Bisection: the index with found true, or the insertion index.
    int FindIndexById(int32_t id, bool* found) const;
    // Bisection, then a linear scan; -1 when absent.
    int FindIndex(int32_t id) const;
    CElement* FindById(int32_t id) const;
    CElement* FindByLinkKey(int32_t key) const;
    CElement* GetFirstSelected() const;

    // --- adding ---
    int AddNewIndex();
    // Appends an empty element with the next id; it goes on the current layer.
    CElement* AddNew();
    // layerCode: -999 keeps the copied layer, -998 the list's current layer,
    // else the layer index; an index outside the table becomes 0.
    int AddCopy(const CElement& source, int layerCode);
    int AddCurve(int16_t layer, int16_t color, int16_t lineType, int16_t lineWeight, double lineTypeScale,
                 const GkCurve* curve);
    // Reference lists: -1 once more than capacity elements are held.
    int AddReference(CElement* element, bool copy);
    CElement* InsertNewFirst();
    CElement* InsertNewAt(int index);
    int InsertCopyAt(int index, const CElement& source);
    int InsertCopyById(const CElement& source);

    // --- removing: each waits for a running body write ---
    void RemoveAll();
    void RemoveAt(int index);
    void RemoveById(int32_t id);
    void RemoveLast();
    int RemoveSelected(bool includePrintAreas);
    // The elements drop picks, in one pass over the list; how many.
    int RemoveWhere(const std::function<bool(const CElement&)>& drop);

    // --- erase marking for undo ---
    int EraseSelected(int marker, CIdList* reErased, bool includePrintAreas);
    void EraseAt(int index, int marker, CIdList* reErased);
    void MarkErased(int32_t id, int marker, CIdList* reErased);
    int UndoErase(int marker, CIdList* ids);
    int PurgeErased();

    // --- counting and selection (erased elements skipped) ---
    int CountValid() const;
    int CountSelected() const;
    int CountSelectedOfKind(int kind) const;
    int CountSelectedInMask(uint32_t mask) const;
    int CountOfKind(int kind) const;
    int CountInMask(uint32_t mask) const;
    void DeselectOtherKinds(int kind);
    void DeselectOutsideMask(uint32_t mask);
    bool ApplySelectionFilter();
    void SetAllChanged(bool on);

    // --- tables and layers ---
    CLayerTable* GetLayerTable() const { return layers; }
    CLineTypeTable* GetLineTypeTable() const { return lineTypes; }
    CHatchStyleLibrary* GetHatchStyles() const { return hatchStyles; }
    CTextStyleTable* GetTextStyleTable() const { return textStyles; }
    CDimStyleTable* GetDimStyleTable() const { return dimStyles; }
    CNamedItemArray* GetNamedItems() const { return blocks; }
    std::string GetLayerName(int16_t code) const;
    CLayer* GetLayerByCode(int16_t code) const;
    CLayer* GetElementLayer(const CElement* element) const;
    void CountLayerUse(bool reset);

    // --- units ---
    void SetUnits(const std::string& name, const std::string& abbreviation, double factor);
    double ToUnits(double paperLength, double scaleArg) const;
    double FromUnits(double length, double scaleArg) const;
    bool IsInches() const;
    std::string GetVersion() const { return version; }
    void ResetVersion() { version = kBodyVersion; }

    // --- extents ---
    CDoubleRect GetExtents(bool withPrintAreas);
    void RecalcExtents(bool selectedOnly);
    // Drops the cached geometry of every element; returns the element count.
    int RefreshAll();

    // --- bulk transforms (list/ListTransforms.cpp) ---
    // Scales every element, erased ones too, so that an undone erase shows
    // the element where the rest went; returns the element count.
    int ScaleAll(const CPointListPoint& base, double factor);
    // Moves every element, erased ones too; returns the element count.
    int MoveAll(double dx, double dy);
    // Turns every element, erased ones too, about centre.
    void RotateAll(const CPointListPoint& centre, double angle);
    // Not-erased elements only; a polyline that splits puts its pieces here.
    void ScaleXYAll(const CPointListPoint& base, double sx, double sy);
    // Not-erased elements only; returns the element count.
    int MirrorAll(const CPointListPoint& p1, const CPointListPoint& p2);
    // Identity: nothing; a translation: MoveAll; else each not-erased element.
    void TransformAll(const CTransform2D& transform);
    // Every reference keeps a copy of its referenced list's layers, nested
    // references too.
    void RefreshXrefLayers();

    // --- symbols of point elements (list/PointSymbols.cpp) ---
    // Refills library with the symbols the point elements show, taken from
    // the program's library; a symbol the program lacks keeps the copy the
    // library held, so a drawing from elsewhere does not lose it.
    void CollectPointSymbols(CSymbolLibrary& library) const;

    // --- point lists as polylines (list/PointListCurves.cpp) ---
    // One polyline per run of points of equal flag, each run starting at the
    // last point of the run before so that the runs join; a run of flag 1
    // gets colorFlag1, any other run colorOther. Nothing for fewer than two
    // points.
    void AddPolylinesFromPointList(const CPointList& points, int16_t colorFlag1, int16_t colorOther);

    // --- polygon operations and curve chains (PolygonOps.cpp, CurveChains.cpp) ---
    // GEOS geometries go through the calling thread's context; results are
    // new elements appended to this list.
    bool AddGeosGeometry(const GEOSGeom_t* geometry);
    static CDDKCurves* NewFromGeosGeometry(const GEOSGeom_t* geometry);
    void AddGeosArray(CGeosGeometryArray& geometries);
    void CollectGeos(CGeosGeometryArray& geometries, bool selectedOnly, uint32_t mask);
    void UnionOfRegions(CDDKCurves* source, bool selectedOnly);
    void MergeIntersecting(CGeosGeometryArray& geometries);
    bool IntersectionOf(CElement* a, CElement* b);
    bool DifferenceOf(CElement* a, CElement* b);
    bool AddOffsets(CDDKCurves* source, double distance, int quadrantSegments, bool selectedOnly);
    bool BufferOf(CElement* element, double distance, int quadrantSegments);
    // Replaces every element by its difference with the cutter. True also
    // when an element's remainder was empty (a cutter covering it) and the
    // list was therefore left as it was; false only when GEOS failed.
    bool SubtractFromAll(CElement* cutter);
    bool SubtractRegions(CDDKCurves* a, CDDKCurves* b);
    // Each kernel region as a region element with holes (open loops as
    // polylines); a region the list cannot hold comes as its loops' polylines.
    void AddKernelRegions(const GkList* regions);
    bool OffsetChainInto(CDDKCurves* target, double distance, int* pendingPoints);
    bool JoinConsecutiveEnds();
    bool CollapseShortElements();

    // --- copying between lists (ListCopy.cpp) ---
    int Append(CDDKCurves* source, bool selectedOnly, CDrawCanvas* canvas, int layerCode,
               bool skipClosedLayers);
    void Copy(CDDKCurves* source);
    void CopyContentFrom(CDDKCurves* source);
    // records: element ids, in order.
    void RestoreFromList(CDDKCurves* source, const std::vector<int32_t>& records);
    int MapLayer(const CLayer* layer, const CLineTypeTable* sourceLineTypes);
    int MapLineType(const CLineType* lineType);
    int MapHatchStyle(const CHatchStyle* style);
    bool ImportBlock(const CBlockDefinition& definition, int depth);
    // --- drawing (render/ListDraw.cpp) ---
    // Every element not erased, with this list's layers bound to the
    // canvas; the active print area last, over the rest.
    void Draw(CDrawCanvas& canvas);
    void DrawRotated(CDrawCanvas& canvas, double angle);
    // The elements whose layer field is minus the tag, as block content.
    void DrawTagged(CDrawCanvas& canvas, int tag);
    void AddToPath(CDashPath& path, double dx, double dy, double factor, double cos, double sin, double cx,
                   double cy, int border);
    // --- joining, closing and sorting outlines (list/ListJoin.cpp,
    // list/ListOutlines.cpp) ---
    // Joins open curves whose ends lie within the tolerance into polylines.
    void JoinTouchingCurves(double tolerance);
    // Matches are element indexes (-1: none); their end is 0 (start) or 1 (end).
    void FindEndMatches(double tolerance, const CDoubleRect& search, int index, int* startMatch,
                        int* startMatchEnd, int* endMatch, int* endMatchEnd, bool laterOnly);
    // Closed polylines by their enclosed area, largest first unless ascending.
    void SortClosedByArea(int ascending);
    void KeepClosedPolylines();
    void SetFillColorAndTransparency(uint32_t colour, int transparency);
    void SetExtents(const CDoubleRect& rect) { extents = rect; }
    // One polyline per run of equal point flags, flag 1 in the first colour.
    void AddPointRunPolylines(CPointList* points, int colourFlag1, int colourOther);
    // --- the fuselage outline layers (list/OutlineLayers.cpp,
    // list/OutlineSplines.cpp): by layer name and element kind, knowing
    // nothing of a project. Pairs of end points come front (smaller x) first.
    // Removes every element of the layer, erased ones too; nothing when it is missing.
    void DeleteLayerElements(const std::string& layer);
    void SelectLayerByName(const std::string& layer, bool on, int mode);
    void SelectLayerKindByName(const std::string& layer, int kind, bool on, int mode);
    void DeselectPoints();
    void SelectFormers(bool layerOn, bool select);
    // The layer's elements become copies of the source's splines and points
    // on its layer of that name; true for exactly two points and a spline.
    bool CopyOutlineLayer(const std::string& layer, CDDKCurves* source);
    bool CreateDefaultSideOutlines();
    bool CreateDefaultTopOutlines();
    // "TOP_LEFT" rebuilt as the mirror image of "TOP_RIGHT".
    bool MirrorTopOutline();
    // The end points of "SIDE_UPPER" and "TOP_RIGHT"; false unless the four
    // layers exist and the side and right top layers hold two points each
    // (the outputs hold what was found all the same).
    bool GetSideOutlines(CPointListPoint* sideFront, CPointListPoint* sideRear, CPointListPoint* topFront,
                         CPointListPoint* topRear);
    bool GetLayerEndPoints(const std::string& layer, CPointListPoint* front, CPointListPoint* rear);
    // Union of the boxes of the layer's points and splines; null when none.
    CDoubleRect GetLayerExtents(const std::string& layer);
    bool FitSideOutlines(double frontX, double rearX, double frontY, double height, bool proportional);
    bool FitTopOutlines(double frontX, double rearX, double frontY, double height, bool proportional);
    // The side and top axes (front to rear end point) into the target, colour 1.
    bool AddOutlineAxes(CDDKCurves* target);
    // The extents widened by the control points of the splines with end tangents (not on "TOP_LEFT").
    void GetExtentsWithControlPoints(CDoubleRect& out);
    // Per outline layer, (first spline id, 0) and (last spline id, its last control point).
    bool GetOutlineEndVertices(std::vector<uint32_t>& ids, std::vector<uint32_t>& vertices);
    bool IsOutlineEndVertex(int32_t id, int vertex);
    // The same ends of the edited outlines (the upper and lower side, the
    // right top), as (element id, vertex grip index).
    bool GetOutlineEndGrips(std::vector<uint32_t>& ids, std::vector<uint32_t>& grips);
    bool IsOutlineEndGrip(int32_t id, int grip);
    // At a spline's first (or last) vertex, the spline and the one before
    // (or after) it on its layer become one smooth spline, undoably.
    bool SmoothJunction(int32_t id, int grip, int undoMarker, CIdList* undoIds);
    // Splits an outline spline at the projection of (x, y); the replaced
    // elements are erased with the undo marker.
    bool SplitOutlineSpline(int32_t id, double x, double y, int undoMarker, CIdList* undoIds);
    // Joins the spline with the previous (direction <= 0) or next spline of its layer.
    bool JoinOutlineSplines(int32_t id, int direction, int undoMarker, CIdList* undoIds);
    // The layer's splines moved by minus its front end point into target.
    bool CopyLayerSplinesToOrigin(CDDKCurves* target, const std::string& layer);
    void RemoveByLinkKey(int32_t key);
    // Where the vertical line at x crosses the elements: the first crossing
    // in list order; the first element's start below the geometric
    // tolerance, the last one's end beyond the extents.
    bool IntersectVertical(double x, CPointListPoint* out);
    // The same along the line through the point at the angle from the vertical.
    bool IntersectAtAngle(const CPointListPoint& point, CPointListPoint* out, double angle);
    // (dx, dy) given the length; unchanged when it is 1e-7 long or less.
    static void ScaleVector(double* dx, double* dy, double length);

    // --- picking and selection (list/Picking.cpp) ---
    // Not erased, not a print area, on a selectable layer, in the kind mask.
    bool IsPickable(const CElement* element) const;
    CElement* PickFirst(double x, double y, double tolerance, bool selectedOnly, int* segment,
                        double* parameter);
    CElement* PickUnique(double x, double y, double tolerance);
    int PickAll(double x, double y, double tolerance, std::vector<uint32_t>& ids,
                std::vector<uint32_t>* segments, CPointList* parameters, std::vector<uint32_t>* kinds,
                bool selectedOnly);
    CElement* PickGrip(double x, double y, double tolerance, int* index1, int* index2, int* index4,
                       double* gx, double* gy, CDrawCanvas* canvas);
    bool CollectGripsNear(double x, double y, double tolerance, std::vector<uint32_t>& ids1,
                          std::vector<uint32_t>& grips1, std::vector<uint32_t>& ids2,
                          std::vector<uint32_t>& grips2, std::vector<uint32_t>& ids4,
                          std::vector<uint32_t>& grips4, double* gx, double* gy, CDrawCanvas* canvas);
    int SelectAll(bool on, int mode);
    void InvertSelection();
    void SelectLayer(int16_t layer, bool on, int mode);
    void SelectByRectangle(const CSelectionRect& rect);
    void SelectVerticesInWindow(double x1, double y1, double x2, double y2, int mode,
                                CVertexSelection& selection);
    void ApplyVertexSelection(CVertexSelection& selection);
    void LimitPrimarySelection(int limit);
    int RefreshSelected(int mode);

    // --- print areas (list/PrintAreas.cpp) ---
    // The id of the last active print area, else of the first; a list without
    // one gets a new one (and the drawing's undo state is reset).
    void FindPrintLayouts(int32_t* id, CCadDrawing* drawing);
    void SetActivePrintArea(int32_t id);
    // Rebuilds every frame; exactly one print area stays active.
    void NormalizePrintAreas(CDrawCanvas* canvas);

    // --- object snap (list/ObjectSnap.cpp) ---
    CSnapPointList* GetSnapPoints();
    // One slice of the snap search around the cursor (at most 500 elements,
    // going on from where the last call stopped).
    bool FindSnapPoints(double x, double y, double tolerance, uint32_t mask, double refX, double refY,
                        CElement* drawn, int deferred, const CSnapSettings* settings);
    // Reads the marker glyphs of an R12 drawing; false (message 63908) when
    // it cannot be opened.
    bool LoadMarkerDrawing(const std::string& path);

    // --- DXF export (defined by the DXF library, dxf/export/DxfExport.cpp) ---
    // Writes the list with its line types, text and dimension styles, layers
    // and symbols as a DXF file (through a temporary file: an old file stays
    // as it was on failure). The canvas (null: one with its defaults)
    // resolves line types and holds the grouping flag; the list itself is
    // left unchanged, names DXF does not take are changed in the file only.
    // 1 when the file was written, 0 with the writer's message otherwise.
    // skipped receives, per kind, the elements that got no DXF entity.
    int ExportDxf(const std::string& path, CDrawCanvas* canvas, CDxfSkipCounts* skipped = nullptr);

    // --- machining (drawing/cam/MachiningLists.cpp) ---
    // Keeps lines, arcs and polylines; splines, ellipses, elliptical arcs and
    // smart shapes become polylines, regions are oriented (and refitted when
    // the CAM import option asks), texts are exploded into curves appended at
    // the end; every other kind is removed. Then every element is prepared
    // for machining.
    void ConvertForCam();
    void RefitPolylines(double tolerance);
    void DeleteAttachments(bool restoreAttributes);
    // Removes from every attachment all stage items (code < 0) or those of
    // the toolpath; returns the element count.
    int RemoveAttachmentItems(int layerCode);
    void SetAttachmentUnits(const std::string& name, const std::string& abbreviation, double factor,
                            double scale);
    // The tool path of every move for the three-axis simulation (progress
    // 64362); false when a move failed or the user cancelled.
    bool CreateSimulationPaths(CPoint3DList* out, double cutStep, double rapidStep, double chordTolerance,
                               const std::string& title);
    // Cuts every move into the stock with the tool (progress 64363); true
    // for a tool without profile; false when a move failed or the user cancelled.
    bool MoldStock(CHeightGrid& grid, const CTool& tool, const std::string& title);

    // --- the body (files/ListBody.cpp) ---
    bool Write(CFile* file, bool selectedOnly, bool showProgress);
    bool WriteFrom(CFile* file, int32_t id);
    bool Read(CFile* file, bool showProgress, bool clearFirst, bool tablesOnly, int elementFlag);
    void WriteHeader(CFile* file) const;
    bool ReadHeader(CFile* file, std::string* versionOut);
    // After a Read: true when the body ended before its stated count or a
    // damaged record stopped it.
    bool WasIncomplete() const { return m_incomplete; }
    // Whether Read tells of damage itself: a stage list inside an element
    // record leaves it to the element's list, which stops there and tells.
    bool reportsDamage = true;
    // Whether the reader of the file keeps what Read gave before damage
    // stopped it; one that drops it has the damage told as nothing read.
    bool keepsPartRead = true;

    // The body writer holds this while it walks the elements; removals wait
    // for it to end and hold the gate themselves while they remove.
    class BusyScope
    {
    public:
        explicit BusyScope(CDDKCurves& list);
        ~BusyScope();

    private:
        CDDKCurves& m_list;
    };
    bool IsBusy() const { return busy.load(); }

    static constexpr const char* kBodyVersion = "V0.03";

    int32_t lastId = 0;
    CDoubleRect extents;
    CDoubleRect printAreaExtents;
    int32_t kindMask = -1;
    double referenceScale = 1.0;
    std::string unitName;
    std::string unitAbbreviation;
    double unitFactor = 1.0;
    double scale = 1.0;
    CDoubleRect extraArea;
    int32_t tablesShared = 0;
    int32_t elementsShared = 0;
    int32_t capacity = 0;
    std::string version = kBodyVersion;

private:
    std::unique_lock<std::mutex> WaitNotBusy();
    void RemoveAtLocked(int index);
    void RemoveAllLocked();
    CElement* NewElement();
    void GrowExtents(CElement* element);
    void GrowExtents(int16_t kind, const CDoubleRect& rect);
    bool WriteElements(CFile* file, bool selectedOnly, bool showProgress);

    std::atomic<int32_t> busy{0};
    std::mutex m_busyLock;
    std::condition_variable m_busyDone;
    bool m_incomplete = false;

    CLayerTable* layers = nullptr;
    CLineTypeTable* lineTypes = nullptr;
    CHatchStyleLibrary* hatchStyles = nullptr;
    CTextStyleTable* textStyles = nullptr;
    CDimStyleTable* dimStyles = nullptr;
    CNamedItemArray* blocks = nullptr;
    CDDKCurves* copies = nullptr;
    std::unique_ptr<CSnapPointList, CSnapPointListDeleter> m_snapPoints;
};
