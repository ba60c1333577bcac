#pragma once

#include "core/DoubleRect.h"
#include "core/PointList.h"
#include "drawing/list/DDKCurves.h"
#include "hotwire/cut/CutBlockSettings.h"
#include "hotwire/cut/MaterialCutPath.h"

#include <string>
#include <vector>

class CCadDrawing;
class CCutBlockRecord;
class CGCode4AxisDlg;
class CGCodeStrategy;
class CProgetto;
struct CCutReportValues;
struct CFoamCutValues;

// What the single-block and the multi-block cutting wizards share: the
// settings, the computed faces and carriage paths of the cut, the material
// pre-cut, the preview drawings and the output commands. The steps that
// differ (sections, placement, block curves, cut-path assembly) are the
// derived sheets'. Lengths are millimetres. The project is the caller's.
class CBlockCutSheet
{
public:
    // Placement codes of CheckBlockPlacement (the pages' messages 64497,
    // 64496, 64499, 64523, 64524).
    enum {
        placementOk = 0,
        placementInternal = 1,
        placementTooLow = 2,
        placementTight = 3,
        placementBelowBase = 4,
        placementNearBase = 5
    };

    CBlockCutSheet(CProgetto* project, CCutBlockSettings::EKind kind);
    virtual ~CBlockCutSheet();
    CBlockCutSheet(const CBlockCutSheet&) = delete;
    CBlockCutSheet& operator=(const CBlockCutSheet&) = delete;

    // The settings of the wizard's section with the project's G-code
    // strategy in their place; W, Le, H, L and R start at 0.
    void LoadSettings();
    // Only Finish calls it.
    void SaveSettings() const;

    // --- the cut (CutPathSteps.cpp) ---
    // The cut-path curves paired into the face point lists (Toll_MM both
    // subdivides and merges); a failure leaves no carriage path behind.
    int SyncPaths();
    // The face lists extended to the carriage planes and their bounds. FALSE,
    // with the carriage paths, their curves and bounds cleared, when the faces
    // differ in count, are empty or the block has no width.
    int ExtendToCarriages();
    // The carriage paths as display curves (green positioning, red cutting).
    void MakeCarriageCurves();
    // TRUE when both carriages stay within their travel; a missing carriage
    // path is a problem too.
    int TestPathLimits(std::vector<std::string>& problems);
    void TestCarriageLimits(std::vector<std::string>& problems, int left);
    // The pre-cut path of the material (0, or 1/2 after the misplaced-joints message).
    int BuildMaterialCutPath();

    // The kerf of each face of a record by the settings' kerf type.
    static void ComputeRecordKerfs(const CCutBlockSettings& settings, CCutBlockRecord& record);
    // A segment from the end of the set's last curve (the origin when empty).
    static void AppendSegmentTo(CDDKCurves& curves, const CPointListPoint& to, int colour)
    {
        CMaterialCutPath::AppendSegmentTo(curves, to, colour);
    }
    static void AppendCurveCopy(CDDKCurves& curves, const CElement& curve, int colour)
    {
        CMaterialCutPath::AppendCurveCopy(curves, curve, colour);
    }
    static void AddJointShape(CPointList& polyline, int shape, double faceX, double centreY, double width,
                              double depth)
    {
        CMaterialCutPath::AddJointShape(polyline, shape, faceX, centreY, width, depth);
    }
    // The point list as polylines by runs of equal flag: 3 for flag 1, else 1.
    static void PointListToCurves(const CPointList& points, CDDKCurves& curves);

    // --- preview drawings (CutPreview.cpp). Each does nothing (or gives
    // FALSE) without a drawing or entity list. ---
    void DrawMaterialBlock(CCadDrawing* drawing, double dx, double dy);
    virtual int DrawBlockSections(CCadDrawing* drawing, double dx, double dy, int axisLines) = 0;
    int DrawJointBands(CCadDrawing* drawing, double dx, double dy);
    void DrawJointBand(CCadDrawing* drawing, double offset, double size, const char* layer, double dx,
                       double dy);
    int AddMaterialToViewer(CCadDrawing* drawing);
    virtual int BuildAndDrawBlockCurves(CCadDrawing* drawing) = 0;
    // FALSE when the layer does not exist; colour -9999 keeps each curve's.
    int AddCurvesToLayer(CCadDrawing* drawing, const char* layer, CDDKCurves& curves, int colour);
    void DrawCarriageArea(CCadDrawing* drawing);
    int DrawCutPathCurves(CCadDrawing* drawing);
    int DrawCarriagePathCurves(CCadDrawing* drawing);
    void DrawTopView(CCadDrawing* drawing);
    // The layer's index, made with colour 7 and line type by layer when missing.
    static int EnsurePreviewLayer(CCadDrawing* drawing, const char* layer);

    // --- output commands (CutOutput.cpp) ---
    bool CreateGCodeFile();
    bool CreateMaterialGCodeFile();
    bool WriteGCodeForMachineControl(const std::string& path);
    bool WriteGCodeForPlanetCnc(const std::string& path);
    bool WriteMaterialGCodeForMachineControl(const std::string& path);
    bool WriteMaterialGCodeForPlanetCnc(const std::string& path);
    bool WriteBlocksGCode(const std::string& path, CGCode4AxisDlg& settings, int target);
    bool WriteMaterialGCode(const std::string& path, CGCode4AxisDlg& settings, int target);
    // The ten lengths of the pre-cut job (the material lies turned); message
    // 64527 when the carriages had to be set farther apart.
    CFoamCutValues GetMaterialCutJobValues();
    CFoamCutValues GetMainCutJobValues() const;
    bool CreateGmfcCutFile();
    bool CreateMaterialGmfcCutFile();
    // One path each, under its remembered name ("_Left.dxf" ... "_CM.hgl").
    bool CreateLeftDxfFile() { return WritePathFile(0, ".dxf"); }
    bool CreateRightDxfFile() { return WritePathFile(1, ".dxf"); }
    bool CreateMaterialDxfFile() { return WritePathFile(2, ".dxf"); }
    bool CreateLeftDatFile() { return WritePathFile(0, ".dat"); }
    bool CreateRightDatFile() { return WritePathFile(1, ".dat"); }
    bool CreateMaterialDatFile() { return WritePathFile(2, ".dat"); }
    bool CreateLeftHpglFile() { return WritePathFile(0, ".hgl"); }
    bool CreateRightHpglFile() { return WritePathFile(1, ".hgl"); }
    bool CreateMaterialHpglFile() { return WritePathFile(2, ".hgl"); }
    int SimulateMainCut();
    int SimulateMaterialCut();
    bool ShowCutReport();
    bool ShowMaterialCutReport();
    // Command 1917: G-code for the controller of the selection (0, 1 the
    // machine-control program, 2 PlanetCNC) in a fresh Temp file, then the
    // controller started; materialCut for page 4's pre-cut.
    bool RunSelectedApplication(int selection, bool materialCut);
    // Command 1918: the same G-code into a file the user picks (not remembered).
    bool CreateGCodeForSelectedApplication(int selection, bool materialCut);
    // "Test OK!" or "Test NOT OK:" with one "- problem" line each.
    static std::string FormatPathTestResult(const std::vector<std::string>& problems);
    // The remembered output name of a suffix (".nc", "_Left.dxf", "_CM.hgl"
    // ...), set on first use; each wizard kind keeps its own.
    std::string& RememberedName(const std::string& suffix);

    CProgetto* m_pProject;
    CCutBlockSettings m_Settings;
    double m_dBlockWidth = 0.0;     // W
    double m_dMaterialLength = 0.0; // Le
    double m_dMaterialHeight = 0.0; // H
    double m_dMinimalHeight = 0.0;
    double m_dL = 0.0; // left carriage to the left block face
    double m_dR = 0.0; // right block face to the right carriage
    CDDKCurves m_CutPathLeft;
    CDDKCurves m_CutPathRight;
    CPointList m_FacePointsLeft;
    CPointList m_FacePointsRight;
    CPointList m_CarriagePathLeft;
    CPointList m_CarriagePathRight;
    CDDKCurves m_CarriageCurvesLeft;
    CDDKCurves m_CarriageCurvesRight;
    CDoubleRect m_CarriageBoundsLeft;
    CDoubleRect m_CarriageBoundsRight;
    bool m_bCarriageBounds[2] = {false, false}; // left, right bounds computed
    CMaterialCutPath m_MaterialCut;

    static constexpr int kPositioningColour = 3;
    static constexpr int kCuttingColour = 1;

protected:
    // The records of the cut, in order (one for the single-block wizard).
    virtual std::vector<CCutBlockRecord*> GetRecords() = 0;
    // The report's block rows.
    virtual std::vector<int> GetListRows() const = 0;
    CCutReportValues GetReportValues() const;
    // The carriage paths, their curves and bounds emptied.
    void ClearCarriagePaths();
    // Everything computed from the block curves emptied: after the block
    // could not be built, nothing of an earlier block passes for this one.
    void ForgetCut();
    // A positioning move in the cut-path sets: the segment to p moved by (OX, OY).
    void LineTo(CDDKCurves& curves, double x, double y, int colour) const;
    // Copies of the curves moved by (OX, OY), colour 1.
    void AppendMoved(CDDKCurves& curves, CDDKCurves& source) const;

private:
    bool HaveMainCut() const;
    bool WriteOneGCode(const std::string& path, CGCode4AxisDlg& settings, int target, bool material);
    bool WriteControllerGCode(const std::string& path, int target, bool material);
    bool CheckedMainCut();
    // One carriage path (0 left, 1 right, 2 the pre-cut) as a DXF, DAT or
    // HPGL file (".dxf", ".dat", ".hgl") under its remembered name.
    bool WritePathFile(int which, const std::string& extension);
    CGCodeStrategy* Strategy() const;
};
