#pragma once

#include "cam/records/Tool.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CDDKCurves;
class CDrawCanvas;
class CElement;
class CFile;
class CPostProcessor;
class CSimJob;
struct CMoveContext;
struct CToolpathDisplay;

// Toolpath kinds.
enum : int32_t {
    TOOLPATH_PROFILE = 1,
    TOOLPATH_CLEARING = 2,
    TOOLPATH_ALONG_VECTOR = 3,
    TOOLPATH_DRILLING = 4,
};

// Which curves of a CAM drawing are machined, how and with which tools. Its
// geometry is not stored here: it is computed per curve into the curve's
// element attachment. Lengths are millimetres whatever the drawing's unit.
class CToolpath
{
public:
    CToolpath() = default;
    virtual ~CToolpath() = default;
    CToolpath(const CToolpath&) = default;
    CToolpath& operator=(const CToolpath&) = default;

    // The record stream. Read gives false, with the record unchanged, for a
    // newer version (message 64033) or a damaged record (failed), or a tool
    // whose values are refused (refused, the record read through, its name
    // in refusedName). Write refuses a tool the reader would refuse
    // (RefuseUnstorable).
    int Write(CFile* file) const;
    bool Read(CFile* file);
    ERecordRead ReadRecord(CFile* file, std::string* refusedName = nullptr);
    // Toolpath preset files (".pt1", ".pt3") hold one record; one that
    // cannot be machined is neither saved (the file-error box) nor loaded
    // (message 64997).
    bool SaveToFile(const std::string& path) const;
    bool LoadFromFile(const std::string& path);

    int IndexOfCurve(uint32_t id) const;
    // 1 when the ids differ from m_curveIds in length or in any position.
    int CurveOrderDiffers(const std::vector<uint32_t>& ids) const;
    // The default name's string id of the kind, 0 for none.
    static int DefaultNameId(int32_t kind);

    // Whether the values can be machined: every real a finite number, both
    // depths and the allowance within kMaxDepth of the stock top, the safe
    // and home places and the clearances within kMaxReach, the depth cut
    // in at most kMaxPasses passes of each stepdown it is cut with, no plunge
    // starting inside the material and no tool of impossible size. A file
    // or an edit may hold anything; stages and moves are made of such values
    // only.
    bool IsMachinable() const;
    // A drilling toolpath's clearance, or with pre-drilling the plunge
    // clearance, below 0: the plunges would start inside the material.
    bool ClearanceBelowTop() const;
    // A defined tool it cuts with (the main tool, and with pre-drilling the
    // pre-drilling tool) of no possible size (CTool::HasPossibleSize).
    bool CutsWithImpossibleTool() const;
    // No router of this field reaches a metre below or above the stock top.
    static constexpr double kMaxDepth = 1000.0; // mm
    // Nor ten metres away from its origin.
    static constexpr double kMaxReach = 10000.0; // mm
    static constexpr int kMaxPasses = 10000;
    // Defined with the drawing model (drawing/cam/ToolpathWork.cpp). The
    // stage builders and the moves take time and memory in proportion to
    // the paths they make: a step-over too small for the area it clears, or
    // passes too many for the paths they repeat, would make more than the
    // program can compute. StageWork is what building the stages on the
    // list's curves would cost, in units of about a fifth of a microsecond;
    // MoveSize what the moves of the stages the curves hold would keep, in
    // units of about a vertex. Each limit is about two seconds or 200 MB.
    double StageWork(CDDKCurves* list) const;
    double MoveSize(CDDKCurves* list) const;
    static constexpr double kMaxStageWork = 1e7;
    static constexpr double kMaxMoveSize = 8e6;
    // IsMachinable(), with stages on the list's curves within kMaxStageWork.
    bool IsMachinable(CDDKCurves* list) const;
    // IsMachinable(list), with a stage id, the stock top and the Z reference
    // (drawing units) within kMaxReach and the moves of the stages built
    // within kMaxMoveSize.
    bool CanMakeMoves(CDDKCurves* list, double stockTop, double zRef) const;
    // Why the toolpath read from the file cannot be machined and is left
    // out: message 64980 for a clearance below the stock top, 64981 for a
    // tool of no possible size, else 64997.
    std::string LeftOutText(const std::string& path) const;
    // The stage items of a toolpath carry minus its id in a 16-bit field,
    // where a negative id would name every toolpath's items: the ids that
    // tell a toolpath's items from every other's, and the only ones a list
    // gives and keeps.
    static constexpr int32_t kMaxId = 32767;
    static bool IsStageId(int32_t id) { return id >= 1 && id <= kMaxId; }
    // Passes of at most step over a depth d: none for d <= 1e-7, one for a
    // step <= 0.
    static int PassCount(double d, double step);

    // Defined with the drawing model (drawing/cam/ToolpathStages.cpp).
    // Drops, keeping the order, every id the list has no element for.
    void RemoveMissingCurves(CDDKCurves* list);
    // The three cached stages of every curve: stage 1 the tool-centre
    // pieces, stage 2 the pieces between bridges (profiling), stage 3 the
    // plunge and drilling points. force recomputes this stage and drops the
    // later ones; without it a curve that holds the stage keeps it. A
    // toolpath that cannot be machined gets none (its stages from this one
    // on are dropped) and 0; so does one without a stage id, whose items
    // could not be told from another's.
    int ComputeStage1(CDDKCurves* list, bool force);
    int ComputeStage2(CDDKCurves* list, bool force);
    int ComputeStage3(CDDKCurves* list, bool force);

    // Reorderings of m_curveIds: 1 with fewer than two curves (nothing
    // done), 2 when the order stayed, 0 when it changed.
    int OrderInnerFirst(CDDKCurves* list);
    int OrderById(CDDKCurves* list);
    int OrderByNearest(CDDKCurves* list);

    // Defined with the moves (cam/moves/). The moves of the toolpath in
    // machine order appended to out: point elements for Z moves, lines for
    // rapid XY moves, copies of the path pieces for cuts, each with its Z
    // data relative to zRef (the attachment's Z values), colour 3 home, 5
    // rapid, 1 cut, and its final-surface flag as the line weight (0 or 1),
    // which the stock cutting of the simulation reads. stockTop and zRef in
    // drawing units; ordinal > 0 continues from the list's last move. A
    // toolpath that cannot be machined adds nothing and gives 0 (message
    // 64996).
    int GenerateMoves(CDDKCurves* list, CDDKCurves* out, double stockTop, double zRef, int ordinal,
                      bool preDrill, bool main);
    // Generates into temporary move lists and writes them through the
    // post-processor: the pre-drilling moves with the pre-drilling tool,
    // then the main ones. ordinal > 0: a tool was set earlier in the file.
    // 0, with nothing written, when the toolpath cannot be machined; 0, with
    // the post-processor's file dropped, when a rapid move would go below
    // the stock top where the program has not cut (message 64982).
    int WriteMachiningCode(CDDKCurves* list, CPostProcessor* post, double stockTop, double zRef, int ordinal,
                           bool preDrill, bool main);
    // Generates with the Z reference 0 into temporary move lists and adds
    // them to the job: the sampled tool positions of the pre-drilling, then
    // of the main moves, which also cut the job's grid when it has cells.
    // False when the toolpath cannot be machined or sampling or cutting
    // failed or was cancelled: the caller stops its loop over toolpaths.
    bool AppendSimulationMoves(CDDKCurves* list, CSimJob* job, double stockTop, int ordinal, bool preDrill,
                               bool main);
    static int MoveColour(bool rapid, bool home) { return home ? 3 : rapid ? 5 : 1; }
    // "Id-<id>_<name>" with the characters a layer name may not hold made
    // "_", at most 31 characters.
    std::string MoveLayerName() const;

    // Defined with the drawing (cam/draw/ToolpathDraw.cpp): the toolpath over
    // the CAM drawing as the display asks; index is its place in the list.
    void Draw(CDrawCanvas& canvas, const CToolpathDisplay& display, CDDKCurves* list, int index) const;
    static bool IsOptionAllowed(int which, bool isSelected);

    std::string m_strName;
    int32_t m_nKind = 0;
    int32_t m_nId = -1;
    int32_t m_bEnabled = 1;
    std::vector<uint32_t> m_curveIds;
    CTool m_tool;
    double m_dStartDepth = 0.0;
    double m_dFinalDepth = 0.0;
    double m_dAllowance = 0.0;
    double m_dTolerance = 0.0;
    double m_dSafeZ = 0.0;
    double m_dHomeX = 0.0;
    double m_dHomeY = 0.0;
    double m_dHomeZ = 0.0;
    int32_t m_nClearStrategy = 0; // kind 2: 0 parallel lines, else successive offsets
    double m_dClearParam = 0.0;   // kind 2: the angle of the parallel lines (radians)
    double m_dDrillClearance = 1.0;
    int32_t m_bDrillPeck = 0;
    int32_t m_bDrillCentres = 1;
    int32_t m_bDrillVertices = 0;
    int32_t m_bPreDrill = 0;
    int32_t m_bPreDrillBridges = 0;
    double m_dPlungeClearance = 1.0;
    int32_t m_bPeckDrill = 0;
    CTool m_preDrillTool;

private:
    int CreateMoveLayer(CDDKCurves* out) const;
    void BeginMoves(CMoveContext& c) const;
    static void MoveZ(CMoveContext& c, double z, bool rapid, bool home = false);
    static void MoveXY(CMoveContext& c, double x, double y, bool home = false);
    static void CutAlong(CMoveContext& c, const CElement& piece);
    void GoHome(CMoveContext& c) const;
    int PathMoves(CMoveContext& c, const std::vector<CElement*>& pieces) const;
    int ProfileMovesWithBridges(CMoveContext& c, CElement& element) const;
    int DrillMoves(CMoveContext& c, CElement& element, bool preDrill) const;
    void EmitMoves(CDDKCurves* moves, CPostProcessor* post, const CTool& tool, bool toolSet,
                   double tolerance) const;
    bool SimulateMoves(CDDKCurves* moves, CSimJob* job, bool preDrill) const;

    void PathLists(CElement& curve, bool pre, int* under, int* main) const;
    void DrawCurvePath(CDrawCanvas& canvas, const CToolpathDisplay& display, CElement& curve, bool selected,
                       int width, bool pre) const;
    void WalkRapids(CDrawCanvas& canvas, CElement& curve, bool pre, double gap, double& x, double& y) const;
    void DrawRapids(CDrawCanvas& canvas, const CToolpathDisplay& display, CDDKCurves* list, bool selected,
                    bool pre) const;
    void DrawCurveRapids(CDrawCanvas& canvas, const CToolpathDisplay& display, CElement& curve,
                         double gap) const;
    void DrawPlunges(CDrawCanvas& canvas, const CToolpathDisplay& display, CElement& curve, bool selected,
                     double halfWidth, bool pre) const;
    void DrawCurveLabel(CDrawCanvas& canvas, const CToolpathDisplay& display, CElement& curve,
                        int number) const;

    template <class Self, class Archive> static void Parameters(Self& path, Archive& archive);
    template <class Self, class Archive> static void PreDrilling(Self& path, Archive& archive);
};

// The toolpaths of one CAM drawing, in order; ids are unique stage ids
// (CToolpath::IsStageId) given by the list as one more than the highest
// present, or past kMaxId the smallest one free.
class CToolpathList : public std::vector<std::unique_ptr<CToolpath>>
{
public:
    // With every stage id taken, nothing is added: null, -1 and false.
    CToolpath* AddNew();
    int AddCopy(const CToolpath& toolpath);
    bool InsertCopyAt(int index, const CToolpath& toolpath);
    // The highest id, 0 when the list is empty or every id is negative.
    int GetMaxId() const;
    // The id a new toolpath gets, -1 when every stage id is taken.
    int NextId() const;
    // A name for a new toolpath of the kind, by its kind and number
    // ("Profiling Path 3"): the first number from the list's size on that no
    // toolpath is named with.
    std::string NewName(int32_t kind) const;
    // A file may hold any id: each toolpath whose id is no stage id, or
    // repeats an earlier toolpath's, is given one as NextId would give it;
    // one for which none is left is taken out, its name added to leftOut.
    // The ids changed, as (stored, given) pairs, given -1 for one taken out.
    std::vector<std::pair<int32_t, int32_t>> GiveStageIds(std::vector<std::string>* leftOut);
    CToolpath* FindById(int32_t id) const;
    // Takes the record out without deleting it; null for an index outside.
    std::unique_ptr<CToolpath> DetachAt(int index);
    // At the index, or at the end when it is negative (or past the end).
    void InsertOrAppend(int index, std::unique_ptr<CToolpath> toolpath);

    // "v1.00", count, the records. Read refuses a newer version (message
    // 64033) before anything is deleted; the stored ids are kept; a record
    // that fails stops the read with false, the records before it kept and
    // the stream back at its start; a record refused for its values is left
    // out, its name added to leftOut, and the read goes on. The count read
    // goes to *counted, but the records there are what the list holds:
    // past the count the read goes on while the next bytes begin a record.
    int Write(CFile* file) const;
    bool Read(CFile* file, std::vector<std::string>* leftOut = nullptr, uint32_t* counted = nullptr);

    // Defined with the drawing model (drawing/cam/ToolpathStages.cpp):
    // RemoveMissingCurves on every record.
    void ApplyToCurves(CDDKCurves* list);

    // Defined with the drawing (cam/draw/ToolpathDraw.cpp): every toolpath,
    // the selected one last so that it lies on top.
    void DrawAll(CDrawCanvas& canvas, const CToolpathDisplay& display, CDDKCurves* list) const;
};
