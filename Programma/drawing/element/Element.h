#pragma once

#include "core/DoubleRect.h"
#include "core/PointList.h"
#include "drawing/element/DrawingParameters.h"
#include "drawing/element/ElementPayload.h"
#include "kernel/GeomKernel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCornerPath;
class CDDKCurves;
class CDrawCanvas;
class CDxfSink;
class CPrintLayoutData;
class CDashPath;
class CLineType;
class CSymbolPattern;
class CFile;
class CUndoState;
struct GEOSGeom_t;
class CDrawingParameter;
class CPolyline3D;
template <class T> class CSceneObjectList;
using CPolyline3DList = CSceneObjectList<CPolyline3D>;
class CSnapMarkerList;
class CTransform2D;
class CXrefData;
struct CDivisionPointSettings;
class CSnapSettings;
class CSegment;
class CSegmentList;
class CTextStyle;
class CTextData;
class CRichTextData;
class CToleranceData;
class CLeaderData;
struct CLeaderSettings;
class CToleranceSpec;
class CDimStyle;
struct ToleranceLayout;
struct CTextDescriptor;
struct CPathTextDescriptor;
class CDrawCanvas;
struct CAttributeDescriptor;
class CAttributeData;
class CEllipticalArcData;
class CSplineData;
class CPointData;
class CSmartShapeData;
class CDrawCanvas;
class CPointCache;
class CSnapPointList;
class CUndoState;
class CVertexSelection;
struct CGripDrag;
class CRegionData;
class CImageData;
class CBlockInsertData;
class CBlockDefinition;
class CTransform2D;
class CDimStyle;
class CLineType;
class CLinearDimData;
class CArcDimData;
class COrdinateDimData;
class CAngularDimData;
class CRadialDimData;
class CElementAttachment;
class CHeightGrid;
class CPoint3DList;
class CProgressScope;
class CTool;
class CToolpath;

// One piece of an outline between two points (CElement::MakeFromDescriptor).
struct CurvePieceDescriptor {
    CPointListPoint corner;
    CPointListPoint startDirectionPoint;
    CPointListPoint start;
    CPointListPoint endDirectionPoint;
    CPointListPoint end;
    double startTangentFactor = 0.0;
    double endTangentFactor = 0.0;
    int32_t pieceType = 0; // 0 spline, 1 straight, 2 follows a curve set
    const void* curveSet = nullptr;
    // Type 2 follows this path when there is one (before any curve set).
    CCornerPath* cornerPath = nullptr;
};

// Builds a corner piece that follows a curve set between two points into
// the target (the fuselage model's ordered intersections of the set, which
// also judges whether the set holds enough curves); false leaves the target
// untouched. The model that owns curve sets installs it at start-up.
class CElement;
using CurveSetPieceBuilder = bool (*)(const void* curveSet, CElement& target, const CPointListPoint& start,
                                      const CPointListPoint& end);
void SetCurveSetPieceBuilder(CurveSetPieceBuilder builder);

// Element kind codes. 24 is never given out.
enum : int16_t {
    ELEM_EMPTY = 0,
    ELEM_LINE = 1,
    ELEM_XLINE = 2,
    ELEM_RAY = 3,
    ELEM_ARC = 4,
    ELEM_CIRCLE = 5,
    ELEM_POLYLINE = 6,
    ELEM_SPLINE = 7,
    ELEM_ELLIPSE = 8,
    ELEM_ELLIPTICAL_ARC = 9,
    ELEM_POINT = 10,
    ELEM_SMART_SHAPE = 11,
    ELEM_REGION = 12,
    ELEM_TEXT = 13,
    ELEM_TEXT2 = 14,
    ELEM_METAFILE = 15,
    ELEM_IMAGE = 16,
    ELEM_DIM_FIRST = 17,
    ELEM_DIM_LAST = 23,
    ELEM_BLOCK_INSERT = 25,
    ELEM_ATTRIBUTE = 26,
    ELEM_XREF = 27,
    ELEM_PRINT_AREA = 28,
};

// Bits of the element's flag byte.
enum : uint8_t {
    ELEMF_SELECTED = 0x01,
    ELEMF_IN_VIEW = 0x02,
    ELEMF_MARKED = 0x04,
    ELEMF_PRIMARY = 0x08,
    ELEMF_CHANGED = 0x10,
    ELEMF_SECONDARY = 0x20,
};

// Area enclosed by a polyline curve: positive clockwise, negative
// counter-clockwise (y up), or its magnitude; 0 for other curves.
class CElement;
double CurveSignedArea(CElement* element, GkCurve* curve, bool absolute);

// The kind bits of a kind mask (0 and 24 have none).
uint32_t KindMaskBits(int kind);
// Display name and outline caption string ids of a kind (0: none).
int KindNameStringId(int kind);

// What CElement::ComputeFillet finds: the fillet arc's centre and tangent
// points, the corner where the two elements meet and which end of each the
// corner belongs to (0 start, 1 end).
struct CFilletResult {
    int arcOnThis = 0;
    int arcOnOther = 0;
    CPointListPoint centre{0.0, 0.0, 1};
    CPointListPoint tangentThis{0.0, 0.0, 1};
    CPointListPoint tangentOther{0.0, 0.0, 1};
    int cornerEndOfThis = 0;
    int cornerEndOfOther = 0;
    CPointListPoint corner{0.0, 0.0, 1};
};

// What the code that generates elements keeps with one (owner indices, pen
// overrides, a name, values of the views), the element's grip and vertex
// marks and its drawing parameters. Most elements have none of them: they
// are held apart, made when first written.
struct CElementExtras {
    int32_t ownerIndex = -1;
    int32_t ownerRole = -1;
    int32_t linkKey = -1;
    int32_t penStyleOverride = 0;
    int32_t penWidthOverride = 0;
    CPointListPoint referencePoint{0.0, 0.0, 1};
    uint32_t markerColor = 0xFF0000;
    int32_t ownerIndex2 = 0;
    int32_t ownerIndex3 = 0;
    std::string name;
    int32_t userData[5] = {0, 0, -1, 0, 0};
    int32_t userFlags[3] = {0, 0, 0};
    CPointList gripCache;
    CPointList vertexMarks;
    // Points placed on the element's curve; copied with the element.
    CDrawingParameters drawingParameters;
};

// One drawing element. Elements are not polymorphic: every operation
// switches on the kind, and a kind that needs more than its curve keeps a
// payload of the type that kind names. The element owns its curve, its
// derived curve and its payload.
class CElement
{
public:
    explicit CElement(int32_t id = 0);
    ~CElement();
    CElement(const CElement&) = delete;
    CElement& operator=(const CElement&) = delete;

    // --- data, lifetime and attributes ---
    void Clear(bool resetId, bool resetAttributes);
    void ResetAttributes();
    // Deep copy of everything but the id, the erase mark and the caches.
    void Copy(const CElement& source);
    void FreeGeometry();
    void FreeDisplayCurve();
    void FreeCachedGeometry();
    void Invalidate();

    int16_t GetKind() const { return m_kind; }
    int32_t GetId() const { return m_id; }
    int32_t SetId(int32_t id) { return m_id = id; }
    int16_t GetLayer() const { return m_layer; }
    void SetLayer(int16_t layer) { m_layer = layer; }
    int16_t GetColor() const { return m_colorIndex; }
    // Indexes below -2 or above 255 become 7.
    void SetColor(int16_t index);
    int16_t GetLineType() const { return m_lineType; }
    void SetLineType(int16_t lineType)
    {
        m_lineType = lineType;
        FreeCachedGeometry();
    }
    int16_t GetLineWeight() const { return m_lineWeight; }
    void SetLineWeight(int16_t weight) { m_lineWeight = weight; }
    float GetLineTypeScale() const { return m_lineTypeScale; }
    void SetLineTypeScale(float scale)
    {
        m_lineTypeScale = scale;
        FreeCachedGeometry();
    }

    int16_t GetEraseMark() const { return m_eraseMark; }
    void SetEraseMark(int16_t mark) { m_eraseMark = mark; }
    bool IsErased() const { return m_eraseMark > 0; }
    bool IsSelected() const { return (m_flags & ELEMF_SELECTED) && !IsErased(); }
    bool IsSelectedPrimary() const
    {
        return (m_flags & ELEMF_SELECTED) && (m_flags & ELEMF_PRIMARY) && !IsErased();
    }
    // mode 0 plain, 1 primary, 2 secondary.
    void SetSelected(bool on, int mode);
    bool SetMarked(bool on);
    bool IsMarked() const { return m_flags & ELEMF_MARKED; }
    void SetChanged(bool on);
    bool IsChanged() const { return m_flags & ELEMF_CHANGED; }
    bool IsVisibleFlag() const { return m_flags & ELEMF_IN_VIEW; }
    void SetVisibleFlag(bool on);
    uint8_t GetFlags() const { return m_flags; }

    bool MatchesKindMask(uint32_t mask) const { return (KindMaskBits(m_kind) & mask) != 0; }
    bool IsInfiniteLine() const { return m_kind == ELEM_XLINE || m_kind == ELEM_RAY; }
    bool IsClosed();
    bool IsPlainCurveKind() const;
    bool CanBeLengthened();
    // The caption of the element's outline, empty for most kinds.
    std::string GetOutlineCaption();
    // Left = min x, top = max y, right = max x, bottom = min y; null when
    // there is no curve or the element is an infinite line.
    void GetBoundingRect(CDoubleRect& out);
    // For an ellipse, elliptical arc or spline whose display curve is not
    // built yet: a rectangle that surely holds what GetBoundingRect will give,
    // found without building it. False for every other element.
    bool GetOuterBoundingRect(CDoubleRect& out);
    // t / (max(width, height) + t) with t the program's geometric tolerance.
    double GetRelativeTolerance();

    // --- curves ---
    // 0: what is drawn (display curve of kinds 2, 3, 7, 8, 9, built when
    // missing), 1: the geometry curve, 2: the display curve if built. A
    // line of text (kind 13) keeps its box and makes its frame curve here,
    // when first asked for.
    GkCurve* GetCurve(int which = 0);
    // Whether GetCurve(which) gives a curve, without making a text's frame.
    bool HasCurve(int which = 0);
    // The geometry curve as made so far: a text's frame only once asked for.
    GkCurve* GetMadeCurve() const { return m_curve; }
    // Takes the curve (a copy when asked) without freeing the old one; sets
    // the kind unless it is -1.
    void SetCurve(GkCurve* curve, bool copy, int16_t kind);
    GkCurve* DetachCurve();
    GkCurve* TakeDerivedCurve();
    void PutDerivedCurve(GkCurve* curve);
    void UpdateCurveBox(GkCurve* curve = nullptr);
    bool BuildDisplayCurve();
    // The box of the curve a display curve is drawn from, from its extremes;
    // false when it has none to give.
    bool ExtremeBox(GkBox& out);

    // --- building polylines ---
    bool AddVertex(double x, double y);
    bool AppendPoint(const CPointListPoint& p) { return AddVertex(p.x, p.y); }
    bool AppendVertexFast(double x, double y);
    bool AppendVertexBulge(double x, double y, double bulge);
    bool AppendArc3(double sx, double sy, double mx, double my, double ex, double ey);
    bool AppendArcCenter(double cx, double cy, double radius, double startAngle, double sweep, int direction,
                         bool reversed);
    // As AppendArcCenter, ending at the given point instead of the computed one.
    bool AppendArcToPoint(double cx, double cy, double radius, double startAngle, double sweep, int direction,
                          double ex, double ey);
    bool AppendTangentArc(double ex, double ey);
    bool AppendArcRecord(const CSegment& arc, bool reversed);
    bool AppendSegmentRecord(const CSegment& segment);
    // Inserts a vertex: mode 1 appends, -1 makes it the first, 0 puts it after
    // index; a vertex inside an arc splits the arc.
    bool InsertVertex(double x, double y, int index, int mode, GkCurve* curve = nullptr);

    // --- whole geometries ---
    bool SetLine(double x1, double y1, double x2, double y2);
    bool SetArc(double cx, double cy, double radius, double startAngle, double sweep, int direction);
    bool SetCircle(double cx, double cy, double radius);
    bool SetCircleChecked(double cx, double cy, double radius, double* outRadius);
    bool SetEllipse(double cx, double cy, double a, double b, double rotation);
    // Start and end are polar angles unless their flag says parameter.
    bool SetEllipticalArc(double cx, double cy, double a, double b, double rotation, double start, double end,
                          bool startIsParameter, bool endIsParameter);
    // Counter-clockwise arc from start about centre to end; kind 4.
    bool SetArcFromPoints(double sx, double sy, double cx, double cy, double ex, double ey, double* radius,
                          double* sweep, double* chord);
    bool SetArcCenter(double cx, double cy, double radius, double startAngle, double sweep, int direction);
    bool SetArcCenterPoints(double cx, double cy, double sx, double sy, double ex, double ey, int direction);
    bool SetArc3Points(double sx, double sy, double mx, double my, double ex, double ey, double* radius,
                       double* sweep, double* chord);
    // direction < 1 builds the clockwise arc; the sweep output is always the
    // counter-clockwise sweep from start to end.
    bool SetArcFromPointsDir(double sx, double sy, double cx, double cy, double ex, double ey, int direction,
                             double* radius, double* sweep, double* chord);
    bool SetMinorArcFromPoints(double sx, double sy, double cx, double cy, double ex, double ey);
    bool SetArcStartCenterSweep(double sx, double sy, double cx, double cy, double sweep, double* radius,
                                double* outSweep, double* chord);
    bool SetArcChordAngle(double sx, double sy, double ex, double ey, double angle, double* radius,
                          double* outAngle, double* chord);

    // --- makers (ElementMakers.cpp): each clears the element first ---
    void MakePolyline(double x, double y);
    GkCurve* MakePolylineFromBuffer(double x, double y, int n);
    void SetPolylineCurve(GkCurve* curve, bool adopt);
    // Coinciding points give a point element (kind 10).
    void MakeSegment(const CPointListPoint& p1, const CPointListPoint& p2, int16_t kind);
    bool MakeRectangle(const CPointListPoint& corner, double width, double height, double cutLeaving,
                       double cutArriving);
    bool MakeFromDescriptor(CurvePieceDescriptor descriptor);

    // --- splines and points (ElementMakers.cpp) ---
    // Close points are removed from the given list too.
    bool SetSplineThroughPoints(CPointList* points);
    bool SetSplineControlPoints(CPointList* points);
    bool SetSplineWithTangents(CPointList* points, double sx, double sy, double ex, double ey);
    CSplineData* GetSplineData() const;
    bool SetPoint(double x, double y, int32_t symbolMode, int32_t sizeInUnits, double size,
                  const std::string& symbolName, double angle);
    bool SetPointAttributes(int32_t symbolMode, int32_t sizeInUnits, double size,
                            const std::string& symbolName);
    CPointData* GetPointData() const;
    int32_t GetPointSymbolMode() const;
    void GetPointSymbolName(std::string& out) const;
    int32_t GetPointSizeInUnits() const;
    double GetPointSize() const;

    // A polyline (kind 6) approximating a rational Bezier control polygon of
    // the degree; flag 4: the points are whole segments (no midpoints are
    // inserted into them). False, with kind 0, when nothing was built.
    bool SetFromControlPolygon(CPointList& points, const double* weights, int weightCount, int degree,
                               int flags);

    // --- smart shapes (SmartShape.cpp) ---
    bool SetSmartShape(const CSmartShapeData& data);
    CSmartShapeData* GetSmartShapeData() const;
    // Corner coordinates, the radii as limited by the mode and per corner
    // its two cut points (first met going round, then the other); false
    // with fewer than four corners.
    bool GetSmartShapeRadii(double xs[4], double ys[4], double rx[4], double ry[4], CPointListPoint cuts[8]);
    // The outline, made the geometry curve; null unless there are four corners.
    GkCurve* BuildSmartShapeCurve();
    // The piece of corner i (0 to 3) as the outline has it, from its first
    // cut point to its second.
    bool GetSmartShapeCornerPiece(int corner, CElement& piece);
    bool GetSmartShapeCentroid(double* x, double* y) const;

    // --- measures (ElementMeasure.cpp) ---
    double GetLength();
    double GetArea();
    bool IsClockwise(GkCurve* curve);
    // Changes the length by delta at the end or the start.
    bool Lengthen(double delta, bool atEnd);

    // --- start and direction ---
    // Kind 1 swaps its ends; a circle becomes a polyline of two half arcs;
    // a closed arc or polyline restarts at the point nearest (x, y), an open
    // one reverses.
    bool Reverse(double x, double y);
    // As Reverse, but arcs and polylines always reverse their vertex order.
    bool ReverseDirection(double x, double y);
    bool RestartAtPoint(double x, double y);
    void ClearVertexMarks();

    // --- queries (on the given curve, or GetCurve(0)) ---
    bool GetEndPoint(int which, double* x, double* y, GkCurve* curve = nullptr);
    bool GetEndPointXY(int which, CPointListPoint* out, GkCurve* curve = nullptr);
    bool GetEndTangent(int which, double* dx, double* dy, GkCurve* curve = nullptr);
    // atan2 of the end tangent; 0 and false on failure.
    bool GetEndTangentAngle(int which, double* angle, GkCurve* curve = nullptr);
    bool PointAtParameter(double t, int index, double* x, double* y, GkCurve* curve = nullptr);
    // True when the foot lies within the curve's parameter range.
    bool ProjectPoint(int* segment, double* t, double x, double y, CPointListPoint* foot,
                      GkCurve* curve = nullptr);
    int GetClosedSegmentCount();
    // The points a user snaps to and edits: ends, centres or vertices.
    bool GetKeyPoints(CPointList& out);
    int GetSegmentCount(GkCurve* curve = nullptr);
    bool GetSegment(CSegment& out, int i, bool withMidpoint, GkCurve* curve = nullptr);
    bool GetSegments(CSegmentList& out, bool withMidpoints, GkCurve* curve = nullptr);
    bool GetVertices(CPointList& out, GkCurve* curve = nullptr);
    bool FindNearestVertex(double x, double y, CPointListPoint* out, int* index, GkCurve* curve = nullptr);

    // --- scaling (ElementScale.cpp) ---
    // Scales the element about base (x and y only) by factor: each kind
    // scales its defining points, radii and sizes.
    bool Scale(const CPointListPoint& base, double factor);

    // --- explode, offsets, end points, fillets, GEOS and sampling ---
    // (ElementExplode.cpp, ElementOffset.cpp, ElementEndPoints.cpp,
    // ElementFillet.cpp, geos/GeosConvert.cpp, CurveSampling.cpp)
    bool CanExplode();
    // True: pieces appended to out, the element unchanged (the caller deletes
    // it). False: converted in place into a polyline (kinds 4, 5, 7, 8, 9,
    // 11; out may then be null), or not exploded.
    bool ExplodeToCurves(CDDKCurves* out, CUndoState* undo, int undoIndex);
    // Appends straight lines making up the element (line types dropped unless kept).
    bool ExplodeToLines(CDDKCurves* out, bool keepLineType);
    // The target becomes a polyline holding a copy of GetCurve(0).
    bool CopyAsPolyline(CElement& target);

    // Offsets append to out and leave the element as it is. Offset uses the
    // kernel's loop offset, OffsetKeepLongest its curve offset.
    bool Offset(CDDKCurves* out, double d, bool clear);
    bool OffsetKeepLongest(CDDKCurves* out, double d, bool clear);
    bool OffsetCurveGeometry(CDDKCurves* out, double d, GkCurve* polyline);
    bool OffsetCurveCorners(CDDKCurves* out, double d, GkCurve* polyline, bool cornerMode);
    bool OffsetCurveLongest(CDDKCurves* out, double d, GkCurve* polyline);
    bool OffsetClosedLoops(CDDKCurves* out, double d);
    // Region offsets (kind 12); a positive d grows the region. False for
    // another kind, and also when every try failed the area test: the last
    // kept result is appended all the same, so that the caller can warn.
    bool OffsetRegion(CDDKCurves* out, double d, int cornerMode);
    bool OffsetRegionAppend(CDDKCurves* out, double d, int cornerMode);
    bool OffsetRegionImpl(CDDKCurves* out, double d, bool append, int cornerMode);
    // Makes target a polyline along the loop's edges (a point element when
    // one vertex is left).
    static bool SetFromLoop(const GkLoop* loop, CElement& target);

    // Moves the start (which 0) or end towards target along the element's
    // own line, circle or ellipse; a polyline through target is cut there.
    bool MoveEndPoint(const CPointListPoint& target, int which);

    bool CanFillet() const;
    bool ComputeFillet(CElement& other, const CPointListPoint& pickA, const CPointListPoint& pickB,
                       double radius, CFilletResult* out);
    bool FilletPolylineCorner(CSegmentList& segments, int i, double radius);

    // GEOS kind: 1 point, 2 line, 3 polygon, -1 none; +1000 with 3D asked.
    int GetGeosKind(bool threeD) const;
    // A new geometry owned by the caller (the calling thread's GEOS context), or null.
    GEOSGeom_t* ToGeosGeometry(bool threeD);
    bool SetFromGeos(const GEOSGeom_t* geometry);
    // This element becomes the region (kind 12) bounded by the source's outline.
    bool MakeRegionFrom(CElement& source);

    int GetSplinePointCount() const;
    // Through-point splines (SplineControlPoints.cpp): where a point near
    // the curve would go among the defining points (-1 on one of them, at an
    // end or off the curve), with its foot on the curve; inserting it there
    // keeps the curve's shape; removing an inner point keeps the ends.
    int SplineInsertIndex(double x, double y, CPointListPoint* foot);
    bool InsertSmoothControlPoint(double x, double y);
    bool DeleteControlPoint(int index);
    double DistanceToSplinePoints(double x, double y) const;
    bool PointAtX(double x, CPointListPoint* out);
    int SampleEvenly(CPointList& out, int count);
    int CountChordPoints(double chordTolerance);
    // Outputs: piece of side P2-P3, line P1-P2, line P3-P0, piece P0-P1.
    bool SplitSmartShape(CElement& sideB, CElement& line12, CElement& line30, CElement& sideA);
    // --- hit tests, grips, moves, transforms and snaps (drawing/ops) ---
    // Whether (x, y) touches the element within tolerance; probe tries the
    // four points one tolerance away along the axes instead of the point.
    // segment and parameter: -1 and 0 on entry, the kernel's position on a hit.
    bool HitTest(double x, double y, double tolerance, bool probe, int* segment = nullptr,
                 double* parameter = nullptr);
    // Odd number of crossings of a ray with the outline (and a region's
    // boundaries); the point's flag is not used.
    bool ContainsPoint(const CPointListPoint& p);
    // The same with one curve.
    static bool CurveContainsPoint(const GkCurve* curve, double x, double y);

    // Type 1 grips appended to out; false without a main curve.
    bool GetGrips(CPointList* out, bool clear);
    // Fills gripCache (type 2 grips) when it is empty.
    void BuildSecondaryGrips(CDrawCanvas* canvas);
    // The two arc-radius grips of an arc (kind 4).
    bool GetArcRadiusGrips(CPointList* out, bool clear);
    bool FindNearestGrip(double x, double y, double tolerance, int* index1, int* index2, int* index4,
                         double* gx, double* gy, CDrawCanvas* canvas);
    // Each pair of arrays receives (element id, grip index) for types 1, 2, 4.
    bool FindGripsNear(double x, double y, double tolerance, std::vector<uint32_t>* ids1,
                       std::vector<uint32_t>* grips1, std::vector<uint32_t>* ids2,
                       std::vector<uint32_t>* grips2, std::vector<uint32_t>* ids4,
                       std::vector<uint32_t>* grips4, double* gx, double* gy, CDrawCanvas* canvas);
    bool HasWindowGrips() const;
    void SelectVerticesInWindow(const CDoubleRect& rect, bool toggle, CVertexSelection* selection);
    void SelectGripsInWindow(CElement* window, bool toggle, CVertexSelection* selection);
    // A polyline being drawn: drops the rubber-band vertex.
    void FixPolylineParams();

    void Move(double dx, double dy);
    void MoveGrip(double x, double y, int index1, int index2, CDrawCanvas* canvas, CElement* rubber,
                  std::string* status, double* anchor, CPointListPoint* second, CPointCache* cache);
    void MoveGripByKind(const CGripDrag& drag, int index);
    void MoveGripByKind2(const CGripDrag& drag, int index);
    int DragArcRadius(double x, double y, int index, CDrawCanvas* canvas, CElement* rubber,
                      std::string* status, double* anchor, CPointListPoint* second);

    void Mirror(CPointListPoint p1, CPointListPoint p2);
    static void MirrorPointXY(const CPointListPoint& p1, const CPointListPoint& p2, double& x, double& y);
    static double MirrorAngle(const CPointListPoint& p1, const CPointListPoint& p2, double angle);
    static void MirrorVector(const CPointListPoint& p1, const CPointListPoint& p2, double& vx, double& vy);
    void MirrorCurve(const CPointListPoint& p1, const CPointListPoint& p2, GkCurve* curve = nullptr);

    void Rotate(CPointListPoint centre, double angle);
    // split pieces of polylines go to list; undo saves the element first.
    void ScaleXY(CPointListPoint base, double sx, double sy, CDDKCurves* list, CUndoState* undo, int index);
    static void RotateRecordPoint(const CPointListPoint& centre, double angle, CPointListPoint& point);
    static void AddAngle(double angle, double& value) { value += angle; }
    static void RotateVector(double angle, double& x, double& y);
    void RotateCurveAbout(const CPointListPoint& centre, double angle, GkCurve* curve = nullptr);
    static void ScalePointXY(const CPointListPoint& base, double sx, double sy, CPointListPoint& point);
    static void ScaleAngleXY(double sx, double sy, double& angle);
    static void ScaleVectorXY(double sx, double sy, double& angle, double& length);
    // True when the polyline was split into new elements of list and this
    // element removed from it (it no longer exists then).
    bool ScalePolylineXY(const CPointListPoint& base, double sx, double sy, CDDKCurves* list,
                         CUndoState* undo, int index, GkCurve* curve = nullptr);

    // Adds the nearest point of each requested snap type to list.
    bool FindSnapPoints(double x, double y, double tolerance, uint32_t mask, double refX, double refY,
                        int32_t context1, int32_t context2, CSnapPointList& list, int deferred);
    bool SnapEndPoints(double x, double y, double tolerance, CSnapPointList& list);
    bool SnapMidPoints(double x, double y, double tolerance, CSnapPointList& list);
    bool SnapCentres(double x, double y, double tolerance, CSnapPointList& list);
    bool SnapQuadrants(double x, double y, double tolerance, CSnapPointList& list);
    bool SnapNode(double x, double y, double tolerance, CSnapPointList& list);
    bool SnapInsertion(double x, double y, double tolerance, CSnapPointList& list);
    bool SnapVertices(double x, double y, double tolerance, CSnapPointList& list);
    bool SnapPerpendicular(double x, double y, double tolerance, double refX, double refY,
                           CSnapPointList& list, int deferred);
    bool SnapTangent(double x, double y, double tolerance, double refX, double refY, CSnapPointList& list,
                     int deferred);
    bool SnapNearest(double x, double y, double tolerance, CSnapPointList& list, bool useType, uint32_t type);
    // The extension at an open end: a new curve (caller frees) or null.
    GkCurve* GetStartExtension(int* segmentType, double* x, double* y);
    GkCurve* GetEndExtension(int* segmentType, double* x, double* y);
    double DistanceToCurve(double x, double y);
    double ManhattanDistanceToCurve(double x, double y);
    // Centre x, y, the two semi-axes and the axis angle of an ellipse or
    // elliptical arc, as it was made when it remembers that.
    bool GetEllipseDefinition(double v[5]) const;

    // --- payloads ---
    // --- print layouts (PrintLayout.cpp) ---
    CPrintLayoutData* GetPrintLayout() const;
    bool IsActivePrintLayout() const;
    void SetPrintLayoutFlag(int flag);
    void MakeDefaultPrintLayout(CDDKCurves* list);
    void UpdatePrintLayout(CDDKCurves* list, CDrawCanvas* canvas);
    void BuildPrintLayoutFrame(CDDKCurves* list, CDrawCanvas* canvas);
    void BuildPrintLayoutPages(CDrawCanvas* canvas);

    CElementPayload* GetPayload() const { return m_payload.get(); }
    void SetPayload(std::unique_ptr<CElementPayload> payload) { m_payload = std::move(payload); }
    CEllipticalArcData* GetEllipticalArcData() const;
    CAttributeData* GetAttributeData() const;
    // Makes the element an attribute (kind 26) from the descriptor.
    bool SetAttribute(const CAttributeDescriptor& descriptor);
    bool IsConstantAttribute() const;

    // --- drawing (render/Element*.cpp) ---
    void Draw(CDrawCanvas& canvas);
    // Turned about the origin by the angle of (cos, sin): the rotation drag.
    void DrawRotated(CDrawCanvas& canvas, double cos, double sin);
    // A kernel polyline's lines and arcs as device lines; null: own curve.
    void DrawCurve(CDrawCanvas& canvas, GkCurve* curve);
    // 0 when the shapes of a complex line type could not be placed.
    int DrawLineType(CDrawCanvas& canvas, CLineType* lineType);
    int BuildDashes(CDrawCanvas& canvas, CLineType* lineType);
    int BuildShapes(CDrawCanvas& canvas, CLineType* lineType);
    int DashCurve(GkCurve* curve, CDrawCanvas& canvas, CLineType* lineType, double scale);
    void PlaceShapesAlongCurve(CDrawCanvas& canvas, CLineType* lineType, GkCurve* curve,
                               const CSymbolPattern& shape, CDashPath& path, double offset, double spacing,
                               double scale);
    void DrawPointMarker(CDrawCanvas& canvas);
    void DrawPointSymbol(CDrawCanvas& canvas);
    // Marks along the curve, each point's angle the tangent's in thousandths
    // of a radian.
    void ComputeDirectionMarks(CDrawCanvas& canvas, GkCurve* curve, CPointList& out, bool onlyIfEmpty);
    // 1 for the kinds a line type is laid along.
    int IsLineTypeKind() const;
    // The geometry turned by (cos, sin) about (cx, cy), scaled about the
    // origin and moved by (dx, dy); border flags arcs and first lines as the
    // border of a following fill.
    void AddToPath(CDashPath& path, double dx, double dy, double scale, double cos, double sin, double cx,
                   double cy, int border = 0);
    // The element's dash path, kept until its geometry changes.
    CDashPath* GetDashCache() const { return m_dashCache.get(); }
    // --- regions (ElementRegion.cpp; fills in render/RegionFill.cpp, hatches
    // in render/RegionHatch.cpp). Each answers 0, null or its default for
    // other kinds. ---
    // Source: any closed kind; refit reworks the outline within the program's
    // geometric tolerance. False, with this element cleared, when the source
    // gives no closed polyline.
    bool MakeRegion(CElement* source, bool requireSimpleClosed, bool refit, void* refitContext);
    bool AddRegionBoundary(CElement* source, bool validate, bool refit, void* refitContext);
    bool CanAddRegionHole(CElement* candidate);
    CRegionData* GetRegionData() const;
    int GetRegionBoundaryCount() const;
    CElement* GetRegionBoundary(int i) const;
    CPointListPoint GetRegionInteriorPoint();
    void SetRegionInteriorPoint(const CPointListPoint& p, bool checkInside);
    void UpdateRegionInteriorPoint();
    bool IsInsideRegion(const CPointListPoint& p);
    // -1: the outer boundary is nearest, else the nearest hole.
    int FindNearestRegionBoundary(double x, double y);
    void SetRegionFillColor(uint16_t color);
    uint16_t GetRegionFillColor() const;
    void SetRegionTransparency(uint8_t percent);
    uint8_t GetRegionTransparency() const;
    void SetRegionHatch(int16_t style);
    int16_t GetRegionHatch() const;
    void SetRegionHatchScale(double scale);
    double GetRegionHatchScale() const;
    void SetRegionHatchAngle(double angle);
    double GetRegionHatchAngle() const;
    bool IsValidRegion();
    void OrientRegion();
    void SortRegionBoundaries(bool descending);
    // Vertices and segments numbered over all loops, outer boundary first;
    // loop -1 is the outer boundary.
    bool FindRegionVertexLoop(int k, int* loop, GkCurve** curve, int* first);
    bool FindRegionSegmentLoop(int k, int* loop, GkCurve** curve, int* first);
    bool RemoveRegionVertex(int k, bool validate);
    bool InsertRegionVertex(double x, double y, int vertexIndex, int loop, bool validate);
    void DrawRegionFill(CDrawCanvas& canvas);
    // The region's outline minus its holes as a device path.
    void SelectRegionClipPath(CDrawCanvas& canvas);
    // status 0: saves the painter and clips to the region itself.
    void DrawRegionSolidFill(CDrawCanvas& canvas, int status);
    void DrawRegionHatch(CDrawCanvas& canvas);

    // --- raster pictures (RasterPayload.cpp; drawn in render/RasterDraw.cpp) ---
    CImageData* GetImageData() const;
    bool RebuildImageFrame();
    bool DrawImage(CDrawCanvas& canvas);

    // --- block inserts (InsertPayload.cpp; drawn in render/InsertDraw.cpp) ---
    CBlockInsertData* GetBlockInsertData() const;
    // Without expand the insert is expanded when it is first needed, as an
    // insert read from a file is.
    bool MakeBlockInsert(CBlockDefinition* definition, CDDKCurves* holder, const CPointListPoint& insertion,
                         double baseOffsetX, double baseOffsetY, double scaleX, double scaleY, double angle,
                         bool expand = true);
    // With a target the pieces are made into it (depth -1 explodes: they
    // become its own elements); without one the insert expands itself, placed
    // by its own transform (the extra transform applies to a target only).
    void BuildBlockInsert(CDDKCurves* target, int depth, int16_t defaultColor, int16_t defaultLineType,
                          int16_t defaultWeight, const CTransform2D* extra);
    bool DrawBlockInsert(CDrawCanvas& canvas);
    // The frame around the pieces the expansion shows.
    void RebuildBlockFrame();
    CBlockDefinition* GetBlockDefinition() const;
    void GetBlockName(std::string& out) const;
    // The pieces of the expansion as elements, made when first asked for
    // once the insert is expanded (empty before).
    CDDKCurves* GetBlockInstanceList() const;
    void GetBlockTransform(CTransform2D& out) const;
    CPointListPoint GetBlockInsertionPoint() const;
    double GetBlockAngle() const;
    void GetBlockScale(double* sx, double* sy) const;
    CDDKCurves* BindBlockInsert(CDDKCurves* holder);
    void CopyBlockAttributes();
    // --- dimensions (annotation/): kinds 17 to 21, with 22 and 23 for the
    // style accessors ---
    bool IsDimension() const { return m_kind >= ELEM_DIM_FIRST && m_kind <= ELEM_DIM_LAST; }
    CDimStyle* GetDimStyle() const;
    std::string& GetDimStyleName(std::string& out) const;
    // Copies the style into the dimension's own and regenerates it.
    void SetDimStyle(const CDimStyle* style);
    void UpdateDimTextAttributes();
    // The generated texts, with the style's text background.
    void DrawDimGenerated(CDrawCanvas& canvas);
    void GetDimLineAttributes(CDrawCanvas& canvas, int* color, CLineType** lineType);
    void GetExtLineAttributes(CDrawCanvas& canvas, int* color, CLineType** first, CLineType** second);
    void DrawDevicePoint(CDrawCanvas& canvas, const CPointListPoint& p);
    void GetDimArrows(int* type1, double* size1, CPointListPoint* position1, double* angle1, int* type2,
                      double* size2, CPointListPoint* position2, double* angle2);
    // The measured value; angleFlag 1 for an angle (kind 20).
    double GetDimMeasurement(int* angleFlag) const;
    std::string& GetDimTextOverride(std::string& out) const;
    void SetDimTextOverride(const std::string& text);
    // Regenerates any dimension kind.
    void RegenerateDimension();

    void MakeLinearDimension(CPointListPoint origin1, CPointListPoint origin2, CPointListPoint location,
                             double angle, int16_t type, double textRotation, uint8_t rotationFixed,
                             const std::string& text, const CDimStyle* style, const int32_t reserved[4]);
    void PlaceLinearDimension(CPointListPoint location);
    void RegenerateKind17();
    bool BuildKind17Pieces(CDrawCanvas* canvas);
    bool DrawKind17(CDrawCanvas* canvas);
    CLinearDimData* GetLinearDimData() const;

    void MakeArcDimension(CPointListPoint centre, double startAngle, double endAngle, double radius,
                          CPointListPoint location, double textRotation, uint8_t rotationFixed,
                          const std::string& text, const CDimStyle* style);
    void PlaceKind18(CPointListPoint location);
    void RegenerateKind18();
    bool BuildKind18Pieces(CDrawCanvas* canvas);
    bool DrawKind18(CDrawCanvas* canvas);
    CArcDimData* GetArcDimData() const;

    void MakeOrdinateDimension(CPointListPoint origin, CPointListPoint feature, CPointListPoint leaderEnd,
                               int16_t type, double textRotation, uint8_t rotationFixed,
                               const std::string& text, const CDimStyle* style, int32_t reserved1,
                               int32_t reserved2);
    void PlaceOrdinateDimension();
    double GetOrdinateValue();
    void RegenerateKind19();
    bool BuildKind19Pieces(CDrawCanvas* canvas);
    bool DrawKind19(CDrawCanvas* canvas);
    COrdinateDimData* GetOrdinateDimData() const;
    CPointListPoint GetKind19FeaturePoint() const;

    // Points of the angular and arc dimensions for grips and export; (0, 0)
    // for other kinds.
    CPointListPoint GetKind20Centre() const;
    CPointListPoint GetKind20ArcStart() const;
    CPointListPoint GetKind20ArcEnd() const;
    CPointListPoint GetKind20ArcGrip() const;
    CPointListPoint GetKind20ExtOrigin1() const;
    CPointListPoint GetKind20ExtOrigin2() const;
    CPointListPoint GetKind18MeasuredStart() const;
    CPointListPoint GetKind18MeasuredEnd() const;
    CPointListPoint GetKind18ArcStart() const;
    CPointListPoint GetKind18ArcEnd() const;
    CPointListPoint GetKind18ArcGrip() const;
    // The closed polyline around the text, owned by the caller; measures
    // the text itself when no sizes are given. Null for other kinds.
    GkCurve* GetKind20TextBox(const double* widths, const double* heights);
    GkCurve* GetKind18TextBox(const double* widths, const double* heights);
    void SwapKind20Lines();
    void ReverseKind20Line(int line);
    void MakeAngularDimension(CPointListPoint vertex, CPointListPoint first, CPointListPoint second,
                              CPointListPoint location, double textRotation, uint8_t rotationFixed,
                              const std::string& text, const CDimStyle* style);
    // exchangeSides: the interactive command's Ctrl key, measuring the rest
    // of the full turn in the two-line form; every other caller leaves it off.
    void PlaceKind20(CPointListPoint location, bool exchangeSides = false);
    void RegenerateKind20();
    bool BuildKind20Pieces(CDrawCanvas* canvas);
    bool DrawKind20(CDrawCanvas* canvas);
    CAngularDimData* GetKind20Payload() const;

    void MakeRadialDimension(CPointListPoint centre, CPointListPoint circlePoint, CPointListPoint location,
                             double textRotation, uint8_t rotationFixed, const std::string& text,
                             const CDimStyle* style, uint8_t diameter);
    void PlaceRadialDimension(CPointListPoint placement);
    void RegenerateKind21();
    bool BuildKind21Pieces(CDrawCanvas* canvas);
    bool DrawKind21(CDrawCanvas* canvas);
    CRadialDimData* GetRadialDimData() const;
    CPointListPoint GetKind21LeaderPoint() const;
    CPointListPoint GetKind21OuterPoint() const;

    // --- texts (kinds 13, 14; the text block of kind 26) ---
    void MakeText(CTextDescriptor descriptor);
    void MakeTextFrom(CPathTextDescriptor descriptor);
    CTextData* GetTextData() const;
    // Kinds 13 and 14; other kinds keep what they have.
    void SetText(const std::string& text);
    // The text of kinds 13, 14 and 26, empty otherwise.
    std::string GetText() const;
    // Kinds 13 and 26: text box and draw origin from the text block. Kind 26
    // makes its frame curve now, kind 13 when it is asked for.
    // frameBox, when given, receives a kind 13's frame box as FrameBox()
    // gives it (left as it was when the text has no frame).
    void RecalcTextBox(GkBox* frameBox = nullptr);
    // Kinds 13 and 26: the alignment's fit rule at the measuring height.
    void FitText(int measuringHeight);
    // Kind 14: fits the text to its path and sets the baseline offset.
    void UpdateKind14Text();
    void SetKind14Path(CElement* path);
    bool HasTextStyle() const;
    const CTextStyle* GetTextStyle() const;
    std::string GetTextStyleName() const;
    void ApplyTextStyle(const CTextStyle* style);
    void DrawText(CDrawCanvas& canvas);
    // Kind 14; without a canvas only the glyph path is laid out.
    bool DrawKind14Text(CDrawCanvas* canvas);
    // Kinds 13, 14, 26: whether a drawn pixel lies within tolerance of (x, y).
    bool HitTestTextPixels(double x, double y, double tolerance);

    // --- rich-text frames (kind 15) ---
    CRichTextData* GetRichTextData() const;
    void MakeRichTextFrame(const std::string& document, const CPointListPoint& position, double width,
                           double height, double angle, double textScale, double margin, int32_t opaque);
    // The frame rectangle from position, size, angle and transform.
    bool RebuildRichTextFrame();
    bool DrawRichTextFrame(CDrawCanvas& canvas);
    // Renders the document once per page size in millimetres.
    bool RenderRichTextMetafile(CDrawCanvas& canvas);
    // The selection look of rectangular elements: a checkerboard inverted
    // over the device rectangle; a negative colour gives grey.
    void HighlightRect(CDrawCanvas& canvas, double left, double top, double right, double bottom,
                       int32_t color);

    // --- geometric tolerance frames (kind 22) ---
    CToleranceData* GetToleranceData() const;
    void MakeKind22(CPointListPoint basePoint, double angle, const CToleranceSpec* spec,
                    const CDimStyle* style);
    // Texts and outline from the payload.
    void RegenerateKind22();
    // With a list, the cells' texts are made into it as well.
    void LayoutToleranceFrame(ToleranceLayout& layout, CDDKCurves* texts);
    bool BuildToleranceFrameLines(CDrawCanvas& canvas);
    bool DrawKind22(CDrawCanvas& canvas);
    CPointListPoint GetKind22BasePoint() const;
    double GetKind22Angle() const;

    // --- leaders (kind 23) ---
    CLeaderData* GetLeaderData() const;
    void MakeLeader(const CPointList& points, bool spline, const CDimStyle& style,
                    const CLeaderSettings& settings);
    // The line (or spline) through the points and the box around the text.
    void RebuildKind23();
    CPointListPoint GetKind23LastPoint() const;
    // The end tangent's angle in [0, 2 pi); 0 without a curve.
    double GetKind23EndAngle();
    // The text lines laid out at the last point (into the generated list
    // when asked); false without text. rect: around the lines, grown by the gap.
    bool LayoutKind23Text(CDoubleRect& rect, bool add);
    GkCurve* BuildKind23Frame();
    bool BuildKind23Generated(CDrawCanvas& canvas);
    bool DrawKind23(CDrawCanvas& canvas);

    // --- DXF export (element/ElementDxf.cpp, annotation/DimensionDxf.cpp) ---
    // Writes the element into the DXF sink on its layer with its colour,
    // line weight and effective line type; list is the exported list (its
    // layers), the canvas resolves line types and holds the grouping flag.
    // False when the kind has no DXF form or nothing could be written.
    bool WriteDxf(CDxfSink* drawing, CDDKCurves* list, CDrawCanvas* canvas);
    // Makes the element's layer, colour, line weight and line type current;
    // true when its line type is one the program lays piece by piece
    // (shapes or offsets), which DXF gets as "Continuous" pieces.
    bool WriteDxfAttributes(CDxfSink* drawing, CDDKCurves* list, CDrawCanvas* canvas);
    // One POLYLINE of the curve's segments (arcs as bulges), flat; nothing
    // for a null curve.
    void WriteDxfPolyline(CDxfSink* drawing, GkCurve* curve);
    // The same at a height: every vertex and the elevation at z.
    void WriteDxfPolylineAt(CDxfSink* drawing, GkCurve* curve, double z);
    // The element's curve at the height of its move (kinds 4 and 6).
    void WriteDxfPolylineZ(CDxfSink* drawing);
    // The pieces of a dash path, grouped in an anonymous block when the
    // canvas asks for it; characters in the text style given.
    void WriteDxfDashPath(CDxfSink* drawing, CDashPath* path, CDrawCanvas* canvas,
                          const CTextStyle* textStyle);
    // Dimensions and leaders: texts, line pieces, arrowheads, the curve and
    // the definition points, in a block of their own with the grouping flag.
    void WriteDxfDimension(CDxfSink* drawing, CDDKCurves* list, CDDKCurves* texts, CDashPath* first,
                           CDashPath* second, GkCurve* curve, const CPointList& points, CDrawCanvas* canvas);
    // Kinds 17 to 21 and 23: their pieces and points collected for WriteDxfDimension.
    void WriteDxfAnnotation(CDxfSink* drawing, CDDKCurves* list, CDrawCanvas* canvas);

    // --- the CAM attachment (drawing/cam/ElementCam.cpp) ---
    // With create a missing attachment is made; else null when missing.
    CElementAttachment* GetAttachment(bool create);
    CElementAttachment* GetAttachment() const { return m_attachment.get(); }
    // With restore the saved drawing attributes come back first.
    void DeleteAttachment(bool restore);
    // Saves the drawing attributes in the attachment and shows the element in
    // machining colours: continuous, line weight 0, regions as outlines.
    void PrepareForMachining();
    void RestoreAttributesFromAttachment();
    void SetAttachmentTolerance(double tolerance);
    // Removes from stage list 1, 2 or 3 every item (code < 0) or those tagged -code.
    void RemoveAttachmentItems1(int code);
    void RemoveAttachmentItems2(int code);
    void RemoveAttachmentItems3(int code);
    bool HasAttachmentItems1(int code) const;
    bool HasAttachmentItems2(int code) const;
    bool HasAttachmentItems3(int code) const;
    // The list's unit fields into stage lists 1 and 2.
    void CopyUnitsToAttachment(const CDDKCurves& list);
    // The end (or start) of the toolpath's items: stage 2 when it holds any of
    // them, else stage 1; false when none gives one.
    bool GetAttachmentItemEnd(bool end, int code, CPointListPoint* out);
    void ClearBridgeMarks();
    // Regions with an attachment: a bridge at the point projected onto the
    // nearest boundary.
    bool AddBridgeAt(const CPointListPoint& point, double length, double height);
    // The start of a curve, or of a region's loop (-1 the outer one), moved
    // to the loop's point nearest the point: an open curve starts at its
    // nearer end.
    bool MoveStartPoint(const CPointListPoint& point, int loop);
    // The sense of rotation of a curve, or of a region's loop, inverted.
    bool InvertSense(int loop);
    int PickBridge(const CPointListPoint& point, double pickDistance, bool select, bool shift);
    bool MoveBridge(const CPointListPoint& point, int index);
    bool GetAttachmentZ(double* zStart, double* zEnd, uint8_t* rapidFlag, uint8_t* moveFlag2) const;
    void SetAttachmentZ(double zStart, double zEnd, uint8_t rapidFlag, uint8_t moveFlag2);
    // The attachment follows the element's transforms: bridges and stage items.
    void MoveAttachment(double dx, double dy);
    void RotateAttachment(const CPointListPoint& centre, double angle);
    void MirrorAttachment(const CPointListPoint& p1, const CPointListPoint& p2);
    // Scaling moves the bridges and empties the stage lists.
    void ScaleAttachment(const CPointListPoint& base, double factor);
    // Item 10 (the attachment byte) and item 11 of the element record.
    bool ReadAttachment(CFile* file);
    bool WriteAttachment(CFile* file);

    // --- three-axis simulation of moves (drawing/cam/ElementSimulation.cpp) ---
    // The tool path of a cutting move sampled every step, each point with
    // the move's rapid flag; nothing for rapid moves or a line weight other
    // than 1. False without an attachment.
    bool BuildPathForSimulation(CPoint3DList* out, double step);
    // The same for every move, rapid ones every rapidStep, arcs flattened
    // within the chord tolerance.
    bool AddPathForSimulation(CPoint3DList* out, double cutStep, double rapidStep, double chordTolerance);
    // Cuts the move into the stock; progress may be null. False without an
    // attachment or when cancelled. The move generator (CToolpath::
    // GenerateMoves) stores a move's final-surface flag as its line weight,
    // 0 or 1: moves of weight 0 (above the final surface) are not cut.
    bool CutIntoStock(CHeightGrid& grid, const CTool& tool, CProgressScope* progress);

    // --- toolpath geometry (drawing/cam/Toolpath*.cpp) ---
    // Each builds the items of one stage of the toolpath into the attachment,
    // first removing what that toolpath had there. False when the element
    // does not take part.
    bool ToolpathProfileStage1(const CToolpath& toolpath, CDDKCurves* list);
    bool ToolpathProfileStage2(const CToolpath& toolpath, CDDKCurves* list);
    bool ToolpathProfileStage3(const CToolpath& toolpath, CDDKCurves* list);
    bool ToolpathClearLines(const CToolpath& toolpath, CDDKCurves* list);
    bool ToolpathClearOffsets(const CToolpath& toolpath, CDDKCurves* list);
    bool ToolpathFollow(const CToolpath& toolpath, CDDKCurves* list);
    bool ToolpathDrill(const CToolpath& toolpath, CDDKCurves* list);
    bool ToolpathPlungePoints(const CToolpath& toolpath, CDDKCurves* list);
    // Restarts the offset curves near the region's start and its holes'.
    void ChooseToolpathStarts(CDDKCurves& offsets, double threshold);
    // Segments filling the curves' inside with lines at the angle, b apart,
    // appended to out in order across the region.
    static bool HatchLines(CDDKCurves& curves, double angle, double spacing, CDDKCurves& out);

    // --- the element record ---
    // How a record read ended: read; refused after consuming exactly its
    // bytes (the element is dropped, reading goes on); or failed in its
    // middle (the position of the next record is unknown).
    enum class RecordStatus { Ok, Dropped, Damaged };
    RecordStatus ReadRecord(CFile* file, const std::string& bodyVersion, int resolveReferences);
    bool Write(CFile* file);
    // Reads one record. The body version comes from the list (null: the
    // newest). Failure is the record's: see ElementRecord.cpp.
    bool Read(CFile* file, CDDKCurves* list, int resolveReferences);
    bool WritePolylineCurve(CFile* file);
    bool ReadPolylineCurve(CFile* file);
    static int HeaderSize(const std::string& version);

    // --- entity operations (EntityQueries, EntityTransform, EntityTrim,
    // PolylineCleanup, VertexStretch, TrackingMarkers, ExternalReference,
    // OutlineTessellation). Kinds they do not handle give false or 0. ---
    // Appends every meeting point with the other element, region holes and
    // dimension curves included; raw: on the carriers, polylines extended.
    void IntersectWith(CElement* other, CPointList* out, int raw);
    // A copy of a polyline with straight lead-in and lead-out of the length
    // (negative: ten times the source's length).
    bool ExtendPolylineEnds(CElement* source, double length);
    int ContainsPoint(double x, double y);
    int CurveContainsPoint(GkCurve* curve, double x, double y);
    int ContainsEntity(CElement* other);
    int IsSimpleClosed();
    bool NearestPoint(double x, double y, double* outX, double* outY, double* angle,
                      GkCurve* curve = nullptr);
    bool NearestPointEx(double x, double y, double* outX, double* outY, double* angle, int* index, double* t,
                        GkCurve* curve = nullptr);
    bool CurvePointAt(CPointListPoint* out, double t, int index, GkCurve* curve = nullptr);
    bool PointAndTangentAtDistance(double distance, double* x, double* y, double* angle,
                                   GkCurve* curve = nullptr);
    double LengthAtParameter(int index, double t, GkCurve* curve = nullptr);
    bool GetSegmentCenter(int index, CPointListPoint* out);
    void PointOnOrEnd(int end, double x, double y, double* outX, double* outY);
    bool IsAllStraight(GkCurve* curve = nullptr);
    bool FindPerpendicularPoint(double fromX, double fromY, double refX, double refY, double* outX,
                                double* outY);
    void MakeLongLineThrough(double px, double py, double qx, double qy, double r);
    void MakeCenteredSegment(double cx, double cy, double angle, double halfLength);
    void MakeSegmentAtAngle(double x, double y, double angle, double length);
    bool MakeSector(double cx, double cy, double radius, double startAngle, double sweep);
    int PlaceDivisionPoints(CDDKCurves* list, int count, const CDivisionPointSettings& settings);

    void Transform(const CTransform2D& transform, CDDKCurves* owner, CUndoState* undo, int index);
    void TransformPolyline(const CTransform2D& transform, CDDKCurves* owner, CUndoState* undo, int index,
                           GkCurve* curve = nullptr);

    bool CanTrim();
    bool TrimStartTo(const GkCurveParam& param);
    bool TrimEndTo(const GkCurveParam& param);
    bool TrimStartAtPoint(const CPointListPoint& point);
    bool TrimEndAtPoint(const CPointListPoint& point);
    bool TrimToRange(const GkCurveParam& from, const GkCurveParam& to);
    bool CanDeleteVertex();
    bool DeleteVertex(int index);
    bool CanInsertVertex();
    bool InsertVertexNear(CPointListPoint point);
    // Rebuilds a polyline of many short pieces as lines and arcs within the tolerance.
    void RefitCurve(double tolerance, GkCurve* curve = nullptr, bool force = false);

    GkCurve* ReversedPolylineCopy(GkCurve* curve = nullptr);
    void ReversePoints();
    bool CloseCurve(int atEnd);
    bool FixClosingVertex();
    bool CloseWithSegment();
    bool FixClosingArc();
    bool RemoveDuplicateVertices();
    bool SimplifyCollinear(double tolerance);
    bool SimplifyCollinearRegion(double tolerance);
    bool RemoveShortZigzags(double length);
    bool RemoveShortZigzagsRegion(double length);
    bool EaseTangentArcs(double angle, GkCurve* curve = nullptr);
    bool IsSmoothJoint(GkCurve* curve, int vertex, double angle);
    bool RemoveSelfLoops();
    GkCurve* FlattenCurveAndFree(GkCurve* curve);
    bool FlattenArcs(double tolerance);
    bool FlattenArcsToPoints(double tolerance, CPointList* out, int flag);
    bool ConvertToPolyline();
    // After an in-place edit of the main curve: drops what was remembered of
    // its definition and the cached geometry.
    void MainCurveEdited();

    void MoveVertices(double dx, double dy, const std::vector<uint32_t>* indices);
    void MovePolylineVertices(GkCurve* curve, double dx, double dy, const std::vector<uint32_t>* indices);
    void MovePolylineVertex(GkCurve* curve, double dx, double dy, int index);
    bool MoveRegionVertices(double dx, double dy, const std::vector<uint32_t>* indices);

    void AddGripTrackingMarkers(int grip, CSnapMarkerList* markers, bool ortho,
                                const CSnapSettings* settings);
    void AddPointTrackingMarkers(int index, CSnapMarkerList* markers, bool ortho,
                                 const CSnapSettings* settings);

    CXrefData* GetXrefData() const;
    CDDKCurves* GetXrefEntities() const;
    void LoadXref(std::string basePath);
    void UnloadXref();
    void GetXrefTransform(CTransform2D& out) const;
    CPointListPoint GetXrefInsertionPoint() const;
    double GetXrefRotation() const;
    void RebuildXrefFrame();
    bool DrawXref(CDrawCanvas& canvas);
    void StoreXrefLayers();
    void ApplyStoredXrefLayers();
    // Kind 27 under a transform: the placement takes it and the file is loaded again.
    void TransformXref(const CTransform2D& transform);

    // Drawing parameters on the outlines (OutlineParameters.cpp); loop -1 is
    // the element's own outline, i >= 0 region boundary i.
    bool AddParameterNear(double x, double y, double tolerance, bool sort);
    bool FindNearestOnOutlines(double x, double y, double tolerance, CPointListPoint* point, int* loop,
                               GkCurveParam* position);
    bool ResolveAllParameters();
    void ClearParameters();
    // Returns the segment count; sharp joints turn by more than the angle.
    int CountCorners(int* sharp, int* lineArc, int* segments, double angle);
    // mode 0 sharp or line/arc joints, 1 sharp, 2 line/arc, 3 every inner vertex.
    void AddParametersAtVertices(int mode, double angle);
    bool FindParameterFor(const CPointListPoint& point, GkCurveParam* position, double tolerance);
    bool TransferParameters(CElement* target, double tolerance);
    bool TransferParameter(const CDrawingParameter& source, double tolerance);
    double GetSegmentCountAsDouble() { return double(GetClosedSegmentCount()); }

    bool CanTessellate();
    bool TessellateAndExtrude(CPolyline3DList* out, double base, double height, int plane, int capValue,
                              int wallValue, bool baseCap, bool topCap, const std::string& objectName,
                              int tag);

    // Run-time fields of the generating code, not stored: read from the
    // defaults while the element has none, made when first edited.
    const CElementExtras& Extras() const;
    CElementExtras& EditExtras();
    const CPointList& GripCache() const { return Extras().gripCache; }
    CPointList& EditGripCache() { return EditExtras().gripCache; }
    const CPointList& VertexMarks() const { return Extras().vertexMarks; }
    CPointList& EditVertexMarks() { return EditExtras().vertexMarks; }
    const CDrawingParameters& DrawingParameters() const { return Extras().drawingParameters; }
    CDrawingParameters& EditDrawingParameters() { return EditExtras().drawingParameters; }

private:
    friend class CElementRecordAccess;

    bool BuildSpline(CPointList* points, int mode, double sx, double sy, double ex, double ey);
    bool LengthenEllipticalArc(double delta, bool atEnd, double length);
    void FlattenBezier(const std::vector<GkPoint>& points, const double* weights, int depth);

    void TouchGeometry();
    void ReplaceCurve(GkCurve* curve);
    // Kind 13 without its frame curve made: the payload holding its box.
    CTextData* HeldTextFrame() const;
    // Makes a text's frame curve from its box when it has none; the curve.
    GkCurve* MakeTextFrame();
    void FreeCurve();
    // Keeps the values an arc or ellipse was built from, so that its record
    // repeats them exactly instead of values recomputed by the kernel.
    void RememberDefinition(int kind, std::initializer_list<double> values);
    // Points of the ellipse between two parameters in the steps of an
    // elliptical arc's display curve.
    bool EllipseSteps(double t0, double t1, double tolerance, std::vector<GkPoint>& points);
    // The ellipse of an ellipse or elliptical arc: its definition where it
    // keeps one (exact), else read back from its curve.
    bool EllipseShape(GkPoint& c, double& a, double& b, double& rot) const;
    bool EllipseTooLargeToFlatten(double tolerance);
    void CircleToPolyline();

    // What few elements hold: the values an arc or ellipse was made from,
    // and the extras.
    struct Side {
        int definitionKind = 0;
        double definition[6] = {};
        std::unique_ptr<CElementExtras> extras;
    };
    int DefinitionKind() const { return m_side ? m_side->definitionKind : 0; }
    void ForgetDefinition()
    {
        if (m_side)
            m_side->definitionKind = 0;
    }
    const double* Definition() const { return m_side->definition; }
    double* Definition() { return m_side->definition; }
    // Empties the grip cache where there is one.
    void ClearGripCache();

    // The fields most elements use, packed: a text is made by the thousand.
    int32_t m_id = 0;
    int16_t m_kind = 0;
    int16_t m_layer = 0;
    int16_t m_lineType = -1;
    int16_t m_lineWeight = -1;
    int16_t m_colorIndex = -1;
    uint8_t m_flags = 0;
    uint8_t m_flags2 = 0;
    int16_t m_eraseMark = 0;
    float m_lineTypeScale = 1.0f;
    GkCurve* m_curve = nullptr;
    GkCurve* m_displayCurve = nullptr;
    std::unique_ptr<CElementPayload> m_payload;
    std::unique_ptr<CElementAttachment> m_attachment;
    std::unique_ptr<CDashPath> m_dashCache;
    std::unique_ptr<Side> m_side;

    // A circle's centre x, y, radius, start and end angle and direction: the
    // values it was made from when it remembers them, else its curve's.
    void GetCircleDefinition(double v[6]) const;
    // The curve run backwards in place of the old one; false when it cannot be.
    bool ReplaceWithReversedPolyline();
};
