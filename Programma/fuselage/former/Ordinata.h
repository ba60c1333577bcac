#pragma once

#include "core/PointList.h"
#include "core/SortedPtrArray.h"
#include "drawing/element/DrawingParameters.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/former/FormerComputed.h"
#include "fuselage/parts/LighteningHole.h"
#include "fuselage/parts/NormCurve.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CCadDrawing;
class CFormerHost;
class COrdinataList;
class CSettingsFile;
class CSpar;
struct GEOSGeom_t;

// Shape types of a former.
enum : int32_t {
    FORMER_ROUNDED = 0,    // a trapezoid section with four fillets
    FORMER_ELLIPTICAL = 1, // two half ellipses meeting at the widest point
};

// One former (bulkhead): a cross-section of the fuselage at a station, with
// the settings the user gives it and everything computed from them and from
// the project's outlines. Coordinates are millimetres in the former's own
// plane: x across the fuselage (0 on the centre line, x > 0 the right
// side), y upwards in the side view's frame. Members stored under a settings
// key bear the key's name; arrays stand for the keys numbered 0, 1, ...
class COrdinata
{
public:
    COrdinata();
    virtual ~COrdinata();
    COrdinata(const COrdinata&) = delete;
    COrdinata& operator=(const COrdinata&) = delete;

    // --- the record (Ordinata.cpp, OrdinataRecord.cpp) ---
    // Each record's own section: the prefix and its index.
    static constexpr const char* kSectionPrefix = "Ordinata_#";
    static std::string GetSectionName(int index);
    // Section "Ordinata_#<index>": a missing key takes its default; nothing
    // computed is read.
    void Load(CSettingsFile& settings, int index);
    // Drops the custom holes that have no region first.
    void Save(CSettingsFile& settings, int index);
    int GetId() const { return Id; }
    // An exact copy, Id, source index, flags and messages included.
    COrdinata& CopyFrom(const COrdinata& other);
    // Forgets what the 3D preview cached from that step on (0 to 5).
    void InvalidateStepsFrom(int step);
    // One step's cache kept aside: mode 0 the current cache takes step k's,
    // mode 1 step k takes the current one back, mode 2 step k is no longer
    // built.
    void SetStepCache(int k, int mode);

    // --- the 3D preview of the block that starts here (blocks/BlockSteps.cpp) ---
    // Step 0 the foam, 1 the sheeting, 2 the centre-line spar notches, 3 the
    // lightening holes, 4 the wing slots, 5 the canopy slots. A built step
    // returns 1 at once; else it is built from the previous step's result
    // (run first). 0 when the block cannot be built.
    int BuildBlockStep(CFormerHost& project, int block);
    int BuildSheetingStep(CFormerHost& project, int block);
    int BuildSparStep(CFormerHost& project, int block);
    int BuildHoleStep(CFormerHost& project, int block);
    int BuildWingSlotStep(CFormerHost& project, int block);
    int BuildCanopySlotStep(CFormerHost& project, int block);
    int RunPreviewStep(int step, CFormerHost& project, int block);
    // The channels of the spars that are neither on the centre line nor
    // already cut into the block's faces, cut out of every mesh; the number
    // of spars cut (a failed cut leaves the meshes as they were).
    int SubtractSparMeshes(CFormerHost& project, int block, CStlMeshList& meshes);
    // Step 4 or 5: the previous step's meshes less the slots whose side-view
    // box overlaps the block; keepPieces adds what they cut out, moved aside.
    int CutSlotsStep(int step, CFormerHost& project, int block,
                     const std::vector<std::pair<const CStlMesh*, CDoubleRect>>& slots, bool keepPieces);
    // The meshes standing for the block after step k (x along the fuselage,
    // y across, z up); null for a step not built or out of range.
    CStlFile* GetStepResult(int k);

    // --- station and section (OrdinataSection.cpp) ---
    void ComputeStation(const CFormerHost& project);
    // Station, the outline heights and half width there, the widest point.
    void ComputeSection(CFormerHost& project, int formerIndex);
    void BuildSectionGeometry(const CFormerHost& project);
    void BuildTrapezoidSection();
    void BuildEllipseAxes();
    void FilletFromFraction(int k);
    void FractionFromFillet(int k);
    // (PosPerc - p) / (q - p), 0.5 for neighbours at the same station.
    double GetStationFraction(double previousPosPerc, double nextPosPerc) const;
    // y of the straight side's top (edge 0) or bottom (edge 1); an
    // elliptical former has no straight side and gives its widest point.
    double GetSideEdgeMM(int edge) const;
    // How that end is interpolated along the fuselage: the mode of the
    // fillet (or widest point) that places it, 0 on a control former.
    int GetSideEdgeMode(int edge) const;
    // The sheeting type and thickness of a part (0 upper, 1 lower, 2 side)
    // as the project's sheeting mode gives them; 0 and 0 without sheeting.
    void GetPartSheeting(const CFormerHost& project, int part, int* type, double* thickness) const;

    // --- shape and custom paths (OrdinataShape.cpp) ---
    // The outline and its four parts; 1.
    int CreateShape();
    // The smart shape of a rounded former.
    void BuildShapeFromParameters(CElement& target) const;
    // The rounding made a custom path of n control points.
    int MakeUpperCustomPath(int n);
    int MakeLowerCustomPath(int n);
    // The custom paths of a former inserted between two others.
    void InterpolateCustomPaths(const COrdinata& previous, const COrdinata& next);

    // --- sheeting (OrdinataSheeting.cpp, OrdinataSheetingRegions.cpp) ---
    // The curves and region inside the sheeting and the sheeting pieces; 1
    // when every sub-step succeeded.
    int ApplySheeting(CFormerHost& project);
    // The flat-sheet widths and the strips towards the next former; 1.
    int DevelopSheeting(CFormerHost& project, COrdinataList& formers, int index, int n);

    // --- half outline and development (OrdinataHalfOutline.cpp, OrdinataDevelopment.cpp) ---
    int BuildHalfOutline();
    void UpdateSynchroPoints();
    int MeasureFlatSheetWidth(CPointList& target, double y);
    int DevelopSheetingStrip(CPointList& edgeA, CPointList& edgeB, CElement& curveA, CElement& curveB,
                             double dx, double dy, int n);
    int SampleHalfCurve(CPointList& target, CElement& curve, int n);

    // --- section samples for the moulds (mould/MouldSampling.cpp) ---
    // The upper (lower) rounding of the half section as n samples, from the
    // side to the top of the centre line (from its bottom to the side), each
    // tagged with the curve it lies on (-1 the plain part), into both sample
    // lists; the end on the centre line kept. 0 for n below 2 or a part too
    // short for n points.
    int SampleUpperSection(int n);
    int SampleLowerSection(int n);
    // The whole upper (lower) custom-path section appended: the closing
    // segment, the path mirrored and the path (reversed and mirrored). 0
    // with fewer than 2 control points.
    int BuildUpperCustomSection(CDDKCurves& target);
    int BuildLowerCustomSection(CDDKCurves& target);

    // --- half-section curves for the blocks (OrdinataSectionCurves.cpp) ---
    // The half-section right of the centre line (lower) or left of it
    // (upper), from the centre line outwards, offset by the own half kerf
    // less the sheeting and notched for a centre-line spar (or none).
    // smallerKerf is the smaller half kerf of the block's two faces; retry
    // takes the plain part curve. Point elements keep the curve counts of
    // a block's two faces in step. 0 when the section cannot be built.
    int BuildUpperSectionCurves(CDDKCurves& target, double sheeting, double kerf, int retry,
                                const CSpar* spar, double notchWidening, double smallerKerf);
    int BuildLowerSectionCurves(CDDKCurves& target, double sheeting, double kerf, int retry,
                                const CSpar* spar, double notchWidening, double smallerKerf);
    // The largest lightening hole of the shape, counter-clockwise, moved in
    // by the kerf and restarted where the centre line crosses it at its top
    // (or at its bottom); 0 without a hole the centre line crosses
    // (blocks/ShapeContour.cpp).
    int BuildShapeContour(CDDKCurves& target, double kerf, int startAtBottom);
    // One half of that contour from the centre line to the centre line: the
    // part left of it from the top down (keepStart 0), or the part right of
    // it from the bottom up (keepStart 1).
    int BuildShapeHalfContour(CDDKCurves& target, double kerf, int keepStart);
    // The lower (right of the centre line) and upper (left) halves of the
    // former's single free-shape custom hole, moved into the hole by the
    // offset, from the centre line outwards; the hole's fillets are raised
    // to at least the offset. 0 without such a hole.
    int BuildLowerHoleCurves(CDDKCurves& target, double offset);
    int BuildUpperHoleCurves(CDDKCurves& target, double offset);

    // --- checks, presets and conversions (OrdinataChecks.cpp) ---
    void CheckParameters(CFormerHost& project, int formerIndex);
    void CheckSize(CFormerHost& project, int formerIndex);
    int ClampXFillets(CFormerHost& project, int formerIndex);
    int NormaliseYFillets(CFormerHost& project, int formerIndex);
    int ClampSlantAngle(CFormerHost& project, int formerIndex);
    int ClampWidestPointOffset(CFormerHost& project, int formerIndex);
    void ClearInterpolationModes();
    void CopyInterpolationModes(const COrdinata* other);
    double GetPartReference(int k) const;
    double GetPartExtent(int k) const;
    double WidthToFraction(double mm) const;
    double FractionToWidth(double fraction) const;
    double HeightToFraction(double mm) const;
    double FractionToHeight(double fraction) const;
    void ApplyShapePreset(CFormerHost& project, int preset, int formerIndex);

    // --- spars (OrdinataSparValues.cpp, OrdinataSparPlacement.cpp, OrdinataSparNotch.cpp) ---
    // Where the spar sits on this former, from the requested position the
    // spar computation leaves in the contact point and the requested angle
    // in the notch angle; 1 also when the former is skipped.
    int PlaceSpar(COrdinataList& formers, CSpar& spar);
    // The section at the placed position and its notch cut out of m_Shape;
    // 0 when the spar was not placed here.
    int BuildSparNotch(COrdinataList& formers, CSpar& spar);
    // Placed without radial mode: the direction out of the former at the
    // spar, in (0, 2 pi], and the line of its radial reference.
    int GetSparRadialAngle(CSpar& spar, COrdinataList& formers, double* angle, CElement* referenceLine);
    // Where this former lies in the spar's range: 0 at its first former, 1 at its last.
    double GetSparFraction(const COrdinataList& formers, const CSpar& spar) const;
    void GetSparSectionAt(const COrdinataList& formers, const CSpar& spar, double* width,
                          double* height) const;
    void GetSparOffsetAt(const COrdinataList& formers, const CSpar& spar, double* offset) const;
    void GetSparRadialOriginAt(const COrdinataList& formers, const CSpar& spar, CPointListPoint* point,
                               double* value) const;
    // The box of the spar's section region here; 0 and 0 without one.
    void GetSparSectionSize(const CSpar& spar, double* height, double* width);
    // The section heights of the first upper and the first lower aligned spar
    // through this former; 0 without one.
    void GetAttachedSparOffsets(CFormerHost& project, int formerIndex, double* upper, double* lower);

    // --- lightening holes, wing slots, splitting (OrdinataHoles.cpp,
    // OrdinataWingSlots.cpp, OrdinataSplitting.cpp) ---
    int ApplyLighteningHoles(CFormerHost& project);
    // True when the lightening holes leave of the former less than half of
    // what the narrowest web that can be cut would leave round its outline,
    // counting only material at least that wide: the former is gone, or
    // nothing of it but slivers. A former already that thin without holes
    // is not counted against them.
    bool IsConsumedByHoles();
    // The pieces of the region inside the box (x0, y0)-(x1, y1), moved by
    // (dx, dy), appended as regions; 0 when the box makes no region.
    int AddClippedPieces(CDDKCurves& target, const GEOSGeom_t* region, double x0, double y0, double x1,
                         double y1, double dx, double dy);
    int ApplyWingSlots(CFormerHost& project);
    int ApplySplitting(CFormerHost& project);
    // The former as it is cut out of the sheet: its regions with the
    // lightening holes and wing slots cut out, in pieces where it is split.
    // Complete once the splitting step has run (preparing for output runs it).
    CDDKCurves& GetFinishedParts() { return Computed().m_SplitShapeSlots; }
    // The region cut at x = 0 and (or) at y into the target; 0 for an
    // empty region, which goes into the target as it is.
    int SplitRegion(CElement& region, CDDKCurves& target, double y);

    // --- drawings, outline check, background picture (OrdinataDrawing.cpp,
    // OrdinataHandles.cpp, OrdinataPicture.cpp) ---
    // The outline on "FORMERS", the two axes and the number label.
    void DrawShape(CDDKCurves& drawing, int formerIndex, bool clear, bool ownColour, bool bold);
    void DrawOutlineLayer(CDDKCurves& drawing, int formerIndex, bool clear, bool ownColour, bool bold);
    // "CONTROL_LINES" of the document's drawing replaced by this former's handles.
    void DrawControlLines(CCadDrawing& document);
    // The handles of codes 10 to 16 (and -3 with the flag) moved by (dx,
    // dy); each point's tag is the former's Id, its angle field the code.
    void CollectHandlePoints(CPointList& points, double dx, double dy, bool withExtra,
                             const CPointListPoint& extra = CPointListPoint());
    // 64434 for a custom-path outline that crosses itself; 1 when the former
    // has no severe error.
    int ValidateOutline(CFormerHost& project, int formerIndex);
    int IsOutlineSimple();
    // "BackImOrdId<Id>.gif" ("Temp" in front for the backup) in the working
    // project folder or in the project's folder.
    std::string GetBackgroundImagePath(const CFormerHost& project, bool workingFolder, bool backup) const;
    // True for a file name that picture or its backup has for some Id.
    static bool IsBackgroundImageName(const std::string& fileName);
    int ShowBackgroundImage(const CFormerHost& project, CCadDrawing& document, bool workingFolder,
                            bool backup);
    void BackupBackgroundImage(const CFormerHost& project);
    void RestoreBackgroundImage(const CFormerHost& project);

    // --- stored settings ---
    double PosPerc = 0.0; // station as a fraction of the length from the nose
    int32_t TipoOrdinata = FORMER_ROUNDED;
    // Fillets as fractions: upper X of the upper half width, upper Y of the
    // height, lower X of the lower half width, lower Y of the height.
    double m_RaggioPerc[4] = {0.0, 0.0, 0.0, 0.0};
    int32_t TipoInterpRaggio[4] = {2, 2, 2, 2};
    double SlantAngle = 0.0; // degrees
    int32_t InterpSlantAngle = 1;
    int32_t TipoRound[2] = {0, 0}; // upper, lower; 2 a custom path
    CNormCurve m_CustomPath[2];    // upper ("Upper"), lower ("Lower")
    double OffsetYPuntoRaccordoPerc = 0.0;
    int32_t TipoInterpOffsetYPuntoRaccordo = 0;
    // Per part, 0 upper, 1 lower, 2 side: 0 none, 1 straight, 2 curved.
    int32_t TipoCoperturaParte[3] = {0, 0, 0};
    double SpessoreCoperturaParteMM[3] = {3.0, 3.0, 3.0};
    int32_t TimeStampSpessoreCoperturaParteAvanti[3] = {0, 0, 0};
    int32_t TimeStampSpessoreCoperturaParteDietro[3] = {0, 0, 0};
    int32_t TipoAllegg = 0; // stored under "TipoAlleggV2"
    double SpessoreAlleggMM = 8.0;
    CLighteningHoleList m_CustomAlleggs;
    int32_t APPLICA_SPLIT_VERT = 1;
    int32_t APPLICA_SPLIT_ORIZZ = 0;
    int32_t TipoSplitOrizz = 0;
    double YSplitOrizzMM = 0.0;
    double SplitOffsetMM = 10.0;
    int32_t PuntoUpperImmaginePixel[2] = {0, 0};
    int32_t PuntoLowerImmaginePixel[2] = {0, 0};
    int32_t ImageWidth = 0;
    int32_t ImageHeight = 0;
    int16_t iColorCurvaEsterna = 5;
    int32_t TipoInterpolazione = 0; // of the block behind: 0 automatic
    CDrawingParameters SynchroPoints0;
    CDrawingParameters SynchroPoints1;
    int32_t GHOST = 0;

    // --- computed ---
    double m_XMM = 0.0;
    double m_YUpperMM = 0.0;
    double m_YLowerMM = 0.0;
    double m_HeightMM = 0.0;
    double m_HalfWidthMM = 0.0;
    double m_HalfWidthUpperMM = 0.0;
    double m_HalfWidthLowerMM = 0.0;
    double m_FilletMM[4] = {0.0, 0.0, 0.0, 0.0}; // upper X, upper Y, lower X, lower Y
    CPointList m_Section;                        // the trapezoid's corners
    double m_YWidestMM = 0.0;
    double m_SemiAxisXMM = 0.0;
    double m_SemiAxisUpperMM = 0.0;
    double m_SemiAxisLowerMM = 0.0;
    int32_t m_bHalfOutlinePolyline = 0;
    CDrawingParameters m_AutoSynchroPoints[2]; // front face, rear face
    CDrawingParameters m_BlockSynchroPoints[2];
    // Spar placement scratch, one spar at a time. The spar computation
    // leaves the requested position (lateral x, vertical y) in the contact
    // point and the requested angle (degrees) in the notch angle; the
    // placement puts the contact on the former's curve, the notch centre
    // (the placed position) and its angle there.
    int32_t m_bSparPlaced = 0;
    int32_t m_bSparSkipped = 0; // the spar passes without forcing its path here
    int32_t m_bSparForcesPath = 0;
    int32_t m_bSparFromPath = 0; // the placed position came from the path curves
    CPointListPoint m_SparContactPoint;
    CPointListPoint m_SparNotchCentre;
    double m_SparNotchAngle = 0.0;
    int32_t m_bSparExtend = 0;
    // The spar's slopes here (top view, side view), radians: they stretch the section.
    double m_SparObliqueAngle[2] = {0.0, 0.0};
    CSortedPtrArray m_SparsHere;
    // The outline, its parts, regions, strips, mould pieces and preview
    // meshes, made when first asked for; they stay where they are made. A
    // former never computed reads, through a const former, as the empty set
    // all such formers share: looking makes nothing.
    CFormerComputed& Computed() { return m_pComputed ? *m_pComputed : MakeComputed(); }
    const CFormerComputed& Computed() const { return m_pComputed ? *m_pComputed : CFormerComputed::None(); }
    bool HasComputed() const { return m_pComputed != nullptr; }
    // Where the loft edges of the sheeting strips end, [0] upper and [1] lower.
    CPointListPoint m_LoftEnds[2];
    CPointListPoint m_MouldTopEnd;
    CPointListPoint m_MouldBottomEnd;
    std::string m_strMessages;
    int32_t m_bSevereError = 0;
    int32_t m_bSubdivided = 0;
    int32_t m_nSourceIndex = -1;
    int32_t Id = -1;
    // The number of the section it was read from, -1 for one made since:
    // a save moves that section to the record's place (ReadNumbers.h).
    int m_nReadNumber = -1;

private:
    CFormerComputed& MakeComputed();
    void CreateRoundedShape();
    void CreateEllipticalShape();
    int MakeCustomPath(int part, int n);
    void InterpolateCustomPath(int part, const COrdinata& previous, const COrdinata& next);
    void BuildInnerSides(double t2);
    bool BuildInnerUpperOrLower(int part, int type, double thickness);
    int BuildSheetingRegions(CFormerHost& project, const int types[3], const double thicknesses[3]);
    int CutPartSheeting(CElement& polygon, CElement& piece);

    std::unique_ptr<CFormerComputed> m_pComputed;
};

// Moves P to the unfolded position of U: P and Q are the unfolded positions
// of S (on P's former) and T (on the other former), c the distance between
// the formers' planes; 0 when the two circles do not meet.
int UnfoldStripPoint(CPointListPoint& p, const CPointListPoint& q, const CPointListPoint& s,
                     const CPointListPoint& t, const CPointListPoint& u, double c);
