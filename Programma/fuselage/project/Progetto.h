#pragma once

#include "drawing/files/UndoManager.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/mould/MouldSettings.h"
#include "fuselage/parts/CanopySlot.h"
#include "fuselage/parts/SparList.h"
#include "fuselage/parts/WingSlot.h"
#include "hotwire/AdvancedPathSettings.h"
#include "hotwire/GCodeStrategy.h"
#include "preview3d/Scene3D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCadDrawing;
class CGCode4AxisDlg;
class CPointList;
class CStdioFile;
struct CFoamCutValues;
class CUndoState;
class QImage;

// The wizard sheet a project is shown in, as the project sees it when the
// user closes the sheet.
class IProjectWizardHost
{
public:
    virtual ~IProjectWizardHost() = default;
    // 0-based; the last of the eleven pages is kProjectLastPage.
    virtual int GetActivePageIndex() const = 0;
    // What the active page's Next does: commit it and recompute the project
    // up to the next page. False when the page refused a value it shows
    // (it has said why).
    virtual bool CommitActivePage() = 0;
    // The sheet shows the page (its OnSetActive runs).
    virtual void ActivatePage(int /*index*/) {}
    // The first page's size edits into the project; the focus to its name
    // edit or its length edit.
    virtual void ApplySizes() {}
    virtual void FocusNameEdit() {}
    virtual void FocusLengthEdit() {}
    // The initial formers dialog, run when the formers page is reached with
    // fewer than two formers.
    virtual void RunInitialFormersDialog() {}
};

// Pixel positions and sizes of the project's pictures.
struct CPixelPoint {
    int32_t x = 0;
    int32_t y = 0;
};
struct CPixelSize {
    int32_t cx = 0;
    int32_t cy = 0;
};

// One fuselage project: its outlines, formers, sheeting, spars, the project
// drawing, the 3D scene and the undo buffer of the formers. It lives for one
// command of the "Projects management" dialog: built from its folder (a
// name) or new (an empty name), used with or without the wizard, destroyed
// when the command ends. Members stored under a settings key bear its name.
class CProgetto : public CFormerHost
{
public:
    static constexpr int kProjectLastPage = 10;
    // The outlines are fitted at a tolerance of half a millimetre: shorter
    // ones collapse. No fuselage is shorter than a millimetre.
    static constexpr double kShortestLengthMM = 1.0;

    explicit CProgetto(const std::string& name);
    ~CProgetto() override;
    CProgetto(const CProgetto&) = delete;
    CProgetto& operator=(const CProgetto&) = delete;

    // TRUE lets the wizard close: asks to save a modified project (64439),
    // and whether to leave anyway when the save failed (64610).
    int ConfirmClose();

    // --- the folder and its settings file (ProgettoFolder.cpp) ---
    // The project's folder: the projects folder, the cleaned name and '/'.
    static std::string GetProjectFolder(const std::string& name);
    // Each of * : \ | " < > / ? . and each character beyond ASCII becomes
    // '-', blanks around the result removed.
    static std::string SanitizeProjectName(const std::string& name);
    // White space around the name removed, then sanitised: the name a
    // project's folder has.
    static std::string CleanProjectName(const std::string& name);
    static std::string GetProjectSettingsPath(const std::string& name);
    // "Descrizione" of the project's settings file with each "<BR>" a blank:
    // the one line the projects list shows.
    static std::string ReadProjectDescription(const std::string& name);
    // An imported project's name made free: cleaned, then "%s_%i" of the
    // name with ',' for '.' until no project folder of that name exists;
    // name and folder receive the result.
    static int MakeUniqueProjectName(std::string& name, std::string& folder);
    // The files in the working folder (fromTemp) or in the folder of the
    // project's current name.
    std::string GetProjectSideViewPath(int fromTemp) const;
    std::string GetProjectTopViewPath(int fromTemp) const;
    std::string GetProjectFullViewPath(int fromTemp) const;
    std::string GetProjectMainDrawPath(int fromTemp) const;
    static std::string GetTempProjectFolder();
    // The folder copied into the working folder, then the drawing and the
    // settings read from there. A file of the folder that cannot be copied,
    // a drawing that is there but does not open, or settings that are there
    // but cannot be read leave the project unreadable: message 64962 names
    // the file and why, and no save writes while that stands.
    void ReadFolder();
    // What made the project's folder unreadable: the file and why.
    struct SReadFailure {
        std::string path;
        std::string reason;
    };
    // The message shown when the project's folder could not be read; empty
    // when it was read whole (or the project is new).
    std::string m_strReadFailure;
    bool IsUnreadable() const { return !m_strReadFailure.empty(); }
    // The working folder saved as the project's folder. The folder of the
    // last save stays as it was until the drawing is saved; each file then
    // replaces its old copy whole, and files the project no longer has go
    // only after every copy succeeded. A project saved under a new name
    // leaves its old folder then. FALSE when the save did not complete, and
    // at once for an unreadable project.
    int WriteFolder();
    // The name cleaned; 64073 without one, the unreadable project's message
    // again, the clash question, then the folder written (64610 when that
    // fails); FALSE when nothing was saved.
    int SaveWithChecks();
    // The stored values of the project and its records taken as the
    // settings file writes and reads them back: what is computed from them
    // then is what the saved project computes to when it is read again.
    void TakeStoredPrecision();
    // TRUE when the save must not go on: the name belongs to another
    // project and the user did not confirm 64074.
    int ConfirmNameClash();
    int NameClashesWithOtherProject() const;
    static void ClearTempProjectFolder();
    // FALSE, with the file and why, when a file of the folder cannot be copied.
    int CopyFolderToTemp(SReadFailure& failure);
    // "MainDraw.mk1" of the working folder, or a new drawing when there is
    // none or it lacks an outline layer; FALSE, with what its reader said,
    // when it is there and does not open. What the reader of a drawing that
    // opens says (what it left out) goes to told.
    int LoadProjectDrawing(SReadFailure& failure, std::vector<std::string>& told);
    // The project's keys and its records' sections from the working copy of
    // "Settings.ini" (all read defaults without one); what the records'
    // readers say (what they left out) goes to told.
    int ReadSettings(SReadFailure& failure, std::vector<std::string>& told);
    int SaveProjectDrawing();
    // Spars of kinds this program does not place are dropped; sheeting per
    // former becomes no sheeting. Either is added to told.
    void NormalizeAfterLoad(std::vector<std::string>& told);
    // One warning for all that the read of the folder left out, if anything:
    // the next save writes the project without it.
    void TellWhatWasLeftOut(const std::vector<std::string>& drawingTold,
                            const std::vector<std::string>& settingsTold) const;

    // --- background pictures and the full view (ProgettoPictures.cpp) ---
    // "FullView.gif" composed of the side picture above the top picture,
    // both at the finer one's scale and aligned at the nose, and the
    // full-view pixel values; TRUE also when there is neither picture.
    int ComposeFullViewImage(int fromTemp);
    // The full view's millimetre placement from its pixel values.
    void ComputeFullViewPlacement();
    double GetFullImageMmPerPixel() const;
    // "FullView.gif" as the project drawing's background; FALSE without a drawing.
    int AttachFullViewBackground();
    // The picture in the format its extension names; TRUE when it is valid.
    static int LoadPicture(QImage& image, const std::string& path);
    static int GetPictureSize(const std::string& path, int& width, int& height);
    // The picture brought to targetScale mm a pixel, its calibration points
    // with it; nothing for a change under one pixel.
    int ResamplePicture(QImage& image, double targetScale, CPixelPoint& point1, CPixelPoint& point2) const;

    // --- wizard navigation and recomputation (ProgettoNavigation.cpp) ---
    // Moves the wizard to the page (0-based): back only shows it; forward
    // runs the flagged computations and the leaving checks of the pages in
    // between, and shows the page whose check failed. Always TRUE.
    int GoToPage(int target);
    int GoToNextPage();
    int GoToPreviousPage();
    // The computations and leaving checks of pages from..to; reached gets the
    // last page handled (the failing one on FALSE).
    int RecomputeFromPage(int from, int to, int* reached);
    // Every page brought up to date, without the wizard: TRUE when every
    // leaving check passed.
    int PrepareForOutput();
    // A page's data changed: the pages after it recompute when it is left.
    void SetPageModified(int index);

    // One page's computation, and its checks when it is left forward.
    void ComputePage(int index);
    int CheckPageLeaving(int index);

    struct SPageState {
        int32_t recompute = 1;
        int32_t modified = 0;
    };
    SPageState m_Pages[kProjectLastPage + 1];
    // Page 2 changed a picture: the full view is composed again.
    int32_t m_bPicturesChanged = 0;

    // --- the report (ProgettoReport.cpp) ---
    // "Report.htm" in the temporary folder: the foam blocks between the
    // working formers with their sizes, lengths and volumes and the
    // totals, from "Report.thtm" of the program folder; then opened.
    void WriteReport();
    static std::string FormatReportHeader(const std::string& name);
    static void FormatReportRow(std::string& table, int rowIndex, const std::string (&cells)[6]);
    static void FormatReportTotals(std::string& table, const std::string (&cells)[6]);

    // --- the drawing and its outlines (ProgettoDrawing.cpp, ProgettoOutlines.cpp) ---
    // A new drawing with the eight layers and the outlines of "Default.dfo"
    // in the outline templates folder, else the built-in ones.
    int CreateDrawing();
    // An entity list when the drawing has none and the eight project layers.
    static void EnsureDrawingLayers(CCadDrawing* drawing);
    // True when the drawing has the four outline layers.
    static int HasOutlineLayers(CCadDrawing* drawing);
    // "FORMERS", "CONTROL_LINES", "WING_SLOTS" and "CANOPY_SLOTS" emptied.
    static void ClearComputedLayers(CCadDrawing* drawing);
    // The side (top) outline layers replaced by those of a template file;
    // 64099 for a drawing without the four outline layers. The drawing is
    // unchanged on any failure.
    int ImportSideOutlines(const std::string& path);
    int ImportTopOutlines(const std::string& path);
    // The outlines fitted to the pictures' nose and tail (ten fittings at
    // the tolerance 0.5).
    int RefineSideOutlines(int keepAspect);
    int RefineTopOutlines(int keepAspect);
    // A copy of the project drawing saved as a template.
    int ExportOutlines(const std::string& path);
    // AltezzaApproxMM and LarghezzaApproxMM from the drawn outlines, cut to 0.01 mm.
    void MeasureOutlineSizes();
    // The four outline sets from the drawing's layers, moved to the nose.
    int CreaCurveRenderedOutlines(int reportError);
    // The formers of the list as a row on "FORMERS" (recomputed first when asked).
    int DrawFormerLayers(COrdinataList* list, int recompute, int index);
    void SelectFormersInDrawing(int layerOn, int select);
    // The lowest bottom and highest top of the working formers' outlines.
    void GetFormersRange(double& lowest, double& highest);
    // Writes a drawing with the project layers and the built-in outlines:
    // the outline template the program ships.
    static bool WriteDefaultOutlineTemplate(const std::string& path);

    // --- the 3D preview scene (ProgettoScene.cpp) ---
    // The scene groups k to 7 emptied (found by their names).
    void ClearPreviewStepsFrom(int k);
    // FALSE for an index without a group name.
    int ClearPreviewGroup(int index);
    // Every group's meshes and surfaces dropped; the pictures stay.
    void EmptyPreviewGroups();
    // The eight groups made anew, the side and top pictures as planes in the first.
    int CreateRenderedOutlines3D();
    // The side (side 1) or top picture of the working folder placed so that
    // the nose is at x = 0; FALSE without the picture.
    int AddRasterPlan3D(CSceneGroup& group, int side);
    // The former's background picture standing at its station, its two
    // calibration points on the former's top and bottom; FALSE without one.
    int AddFormerPicture3D(CSceneGroup& group, int index);
    // The per-block preview steps 0..last, each on every block; TRUE when
    // every block of every step was built.
    int Build3DUpToStep(int last);
    // Every picture shown (state 1) or hidden, then the scene in the 3D Preview.
    void ShowPreview3D(int state);

    // --- the 3D preview commands (ProgettoPreview.cpp) ---
    // Each rebuilds the groups after the pictures and shows the scene;
    // nothing is shown when the project has fewer than two formers or the
    // formers cannot be recomputed. sparOption 1 marks the spars' objects.
    void Preview3DExternalShape(int shapeOption, int highlightedFormerId, int highlightedBlock);
    void Preview3DBlocks(int highlightedBlock);
    void Preview3DSheetings(int highlightedBlock);
    void Preview3DSpars(int sparOption, int highlightedBlock);
    void Preview3DLighteningHoles(int sparOption, int highlightedBlock);
    void Preview3DWingSlots(int sparOption, int highlightedBlock);
    void Preview3DAllElements(int sparOption, int highlightedBlock);
    void Preview3DBlocksAfterMainCut(const std::vector<int>& blocks, int onlyListed);
    // The sheeting surfaces, the side's (0 upper, 1 lower, 2 the sides) highlighted.
    void Preview3DSheetingParts(int side);

    // --- the foam blocks (ProgettoBlocks.cpp); block n lies between working
    // formers n and n + 1 ---
    // The standard synchro points of block n into the lists (by default the
    // formers' derived ones); FALSE for a bad block, a former without a half
    // outline, or a section piece without a start.
    int BuildBlockSections(int block, CDrawingParameters* front = nullptr,
                           CDrawingParameters* rear = nullptr);
    // The closed front and rear faces of block n, curve i of one with curve
    // i of the other (see fuselage/blocks/BlockPaths.h); the one-side
    // builder for cutting half a block.
    int BuildBlockPaths(int block, CDDKCurves& front, CDDKCurves& rear, double sheeting, double frontKerf,
                        double rearKerf, int reverse, int spars, int nonInlineSpars, int recompute,
                        double notchWidening, int forceAutomatic);
    int BuildBlockPathsSingle(int block, CDDKCurves& front, CDDKCurves& rear, double sheeting,
                              double frontKerf, double rearKerf, int reverse, int recompute);
    // The faces of the block's internal lightening hole, in the same form.
    int BuildBlockFacePaths(int block, CDDKCurves& front, CDDKCurves& rear, double frontKerf, double rearKerf,
                            int reverse, int recompute);
    int BuildBlockFacePathsSingle(int block, CDDKCurves& front, CDDKCurves& rear, double frontKerf,
                                  double rearKerf, int reverse, int recompute);
    void RecomputeFormerShapes() override;

    // --- moulds (ProgettoMould.cpp) ---
    // The mould of the working formers, as the settings ask; FALSE with
    // fewer than two formers.
    int BuildMouldMesh(CStlMesh& mesh, const CMouldSettings& settings);
    // How deep the half mould's skin and flange reach from the flange's
    // face: a block the half is cut into must be deeper; 0 without formers.
    double HalfMouldDepth(const CMouldSettings& settings);
    // True when the settings cut the half into a block no deeper than the
    // half: the cavity would break through the block's bottom.
    bool IsMouldBlockTooThin(const CMouldSettings& settings);
    // That mould written as a binary STL file (the old file kept on a
    // failure); the meshes go to result when given. FALSE when it could not
    // be built or written, kMouldBlockTooThin (nothing written) when the
    // block is too thin for the half.
    enum { kMouldBlockTooThin = -1 };
    int ExportMould(const std::string& path, const CMouldSettings& settings, CStlFile* result = nullptr);

    // --- four-axis output of a cut with the project's strategy and path
    // settings (ProgettoHotwire.cpp); lengths in millimetres ---
    static void ApplyControllerGCodePreset(CGCode4AxisDlg& writer);
    static void WriteGCodeParamHeader(CGCode4AxisDlg& writer, CStdioFile& file, int target,
                                      const CFoamCutValues& values);
    // False, with nothing written, unless the four lists are of one non-zero length.
    bool WriteFoamGCode(CGCode4AxisDlg& writer, CStdioFile& file, const CPointList& leftPath,
                        const CPointList& rightPath, const CPointList& leftFace, const CPointList& rightFace,
                        double speed, const std::string& name) const;
    static int SendCutToSimulator4(const CPointList& left, const CPointList& right,
                                   const CFoamCutValues& values);

    // --- working formers and messages (ProgettoFormers.cpp) ---
    // The working list rebuilt from the stored one (ghosts only when asked);
    // the settings the later pages keep on working formers stay with the
    // former of the same Id.
    void RestoreFormersForEditing(int withGhosts);
    // Those settings back into the stored former of the same Id.
    void WriteBackWorkingFormers();
    void ClearFormerMessages() override;
    void AddFormerMessage(const std::string& text, int formerIndex) override;
    void AddFormerMessageId(int stringId, int formerIndex) override;
    CDDKCurves* GetDrawingList() override;
    CSparList* GetSpars() override { return &m_Spars; }
    COrdinataList* GetWorkingFormers() override { return &m_OrdinateWork; }
    CWingSlotList* GetWingSlots() override { return &m_WingSlots; }
    CCanopySlotList* GetCanopySlots() override { return &m_CanopySlots; }
    int PrepareWingSlots(bool progress) override;
    std::string GetFilesFolder() const override { return GetProjectFolder(m_strName); }
    void InvalidateFormerSteps(int step);
    // The working formers' cached 3D data from the step on: kept (state 0)
    // before a part dialog runs, put back (state 1) when it is cancelled;
    // state 2 marks the step as not built.
    void SetStepCacheState(int step, int state);

    // --- the developed side panels (ProgettoSidePanels.cpp) ---
    // The flat outlines of the sheeted sides between the working formers,
    // one per run of formers with side sheeting: x the length along the
    // side in the top view, y the height along the slanted side.
    void ComputeSidePanelOutlines();
    // One closed polyline of a side panel: the lower points, the upper ones
    // backwards, the first lower point again (nothing for fewer than two
    // stations); both lists emptied.
    void CloseSidePanelOutline(CPointList& lower, CPointList& upper);

    // --- the undo of the stored former list (ProgettoUndo.cpp) ---
    // The list as it is now, before a change; the redo list emptied.
    void PushUndoState();
    // The list back to the last pushed state (Redo: forward again).
    void Undo();
    void Redo();
    bool CanUndo() const { return !m_FormerUndo.empty(); }
    bool CanRedo() const { return !m_FormerRedo.empty(); }
    // How many states Undo can go back.
    int GetUndoPosition() const { return int(m_FormerUndo.size()); }
    // Both lists emptied; at most levels states kept from now on.
    void ResetUndo(int levels);

    IProjectWizardHost* m_pWizardHost = nullptr;
    int32_t m_bNewProject = 0;
    std::string m_strLoadedName;
    int32_t m_nLastDirection = 0; // +1 forward, -1 back
    std::string m_strName;
    std::string Descrizione;
    double AltezzaApproxMM = 150.0;
    double LarghezzaApproxMM = 100.0;
    // Nose and tail on the side and top pictures; the composed full view.
    CPixelPoint Punto1ImmagineSidePixel;
    CPixelPoint Punto2ImmagineSidePixel;
    CPixelPoint Punto1ImmagineTopPixel;
    CPixelPoint Punto2ImmagineTopPixel;
    int32_t x1ImmagineFullPixel = 0;
    int32_t x2ImmagineFullPixel = 0;
    int32_t yImmagineFullSidePixel = 0;
    int32_t yImmagineFullTopPixel = 0;
    CPixelSize ImmagineFullSizePixel;
    double x1ImmagineFullMM = 0.0;
    double x2ImmagineFullMM = 0.0;
    double yImmagineFullSideMM = 0.0;
    double yImmagineFullTopMM = 0.0;
    std::unique_ptr<CCadDrawing> m_pDrawing;
    COrdinataList m_Ordinate;     // as stored, ghosts included
    COrdinataList m_OrdinateWork; // what the computations run on
    CSparList m_Spars;
    CWingSlotList m_WingSlots;
    CCanopySlotList m_CanopySlots;
    CDDKCurves m_SideFromFormers;
    CDDKCurves m_SidePanels; // the developed side panels
    int32_t m_bFormerImagesChanged = 0;
    int32_t m_bLogFormerMessages = 1;
    int32_t m_bSaved = 0;
    int32_t m_bModified = 0;
    int32_t ExpertMode = 0;
    CScene3D m_Scene3D;
    CGCodeStrategy m_GCodeStrategy;
    CAdvancedPathSettings m_AdvancedPathSettings;
    CUndoManager m_Undo{10};
    std::unique_ptr<CUndoState> m_pUndoState;
    std::vector<std::string> m_Messages; // this run's computation messages

private:
    void Initialize();
    // The formers recomputed up to their lightening holes, for the hole faces.
    void RecomputeHoleFaces();

    std::vector<std::unique_ptr<COrdinataList>> m_FormerUndo; // oldest first
    std::vector<std::unique_ptr<COrdinataList>> m_FormerRedo;
    int m_nFormerUndoLevels = 100;
    struct SKeptStepCache {
        int formerId = -1;
        std::vector<CFormerPreviewCache> steps;
    };
    int m_nKeptStep = -1;
    std::vector<SKeptStepCache> m_KeptStepCaches;
};
