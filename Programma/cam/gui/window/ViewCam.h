#pragma once

#include "app/MyView.h"
#include "app/OptionsViews.h"
#include "cad/ReferenceFigure.h"
#include "cad/ZoomSteps.h"
#include "cad/gui/SnapBar.h"
#include "cad/gui/View2D.h"
#include "cad/gui/dialogs/SelectObjectDlg.h"
#include "cam/draw/ToolpathDisplay.h"
#include "cam/gui/window/DocCam.h"
#include "cam/gui/window/ViewCamCommand.h"
#include "cam/records/Toolpath.h"
#include "cam/values/BridgeValues.h"
#include "cam/window/CamCommandStates.h"
#include "cam/window/NewCamProject.h"
#include "core/ColorRef.h"
#include "core/SnapSettings.h"
#include "core/VertexSelection.h"
#include "drawing/files/ViewRecords.h"
#include "drawing/render/DrawCanvas.h"

#include <QImage>
#include <QPoint>

#include <array>
#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCamDrawing;
class CDDKCurves;
class CElement;
struct GkCurve;
class CCamFileInfoDlg;
class CInfoBox;
class CToolpathOutputDlg;
class CViewCam_EditPanel;
class QAction;
class QDialog;
class QMenu;
class QTimer;

// The view of a CAM window: the CAM drawing (stock block, curves, bridges,
// toolpaths) on the virtual page of the 2D view base. Its behaviour is
// split by concern: lifecycle, keys and typing (ViewCam.cpp), timers and the
// crash-recovery backup (ViewCamTimer.cpp), painting (ViewCamPaint.cpp),
// zoom and scrolling (ViewCamNavigation.cpp). Handlers take plain values;
// keyboard and clock state are read through replaceable functions.
class CViewCam : public CView2D,
                 public CMyView,
                 public IZoomHost,
                 public IOptionsView,
                 public ISnapBarView,
                 public IPickHighlighter
{
    Q_OBJECT
public:
    explicit CViewCam(CDocCam* document, QWidget* parent = nullptr);
    ~CViewCam() override;

    CDocCam* GetDocument() const override { return m_pDocument; }
    CCamDrawing* GetDrawing() const;
    CViewCam_EditPanel* GetEditPanel() const { return m_pPanel; }
    void SetEditPanel(CViewCam_EditPanel* panel) { m_pPanel = panel; }

    // --- lifecycle, timers, typing ---
    void OnInitialUpdate();
    void ReportException(const std::string& label, const std::exception* exception) override;
    // Characters typed in the view go to the command line.
    void OnChar(const std::string& text);
    // Enter on the command line: the typed text, split into words, goes to
    // the command interpreter.
    void ExecuteCommandLine();

    // --- command words (ViewCamCommands.cpp) ---
    // True when the word was recognised and handled; false for an unknown
    // word and for HELP.
    bool ParseCommand(const std::string& word, bool echo);
    // A typed line: its words one after the other; an empty word is Enter.
    bool InterpretaComandoUtente(const std::string& line);
    bool ProcessCommandInput(const std::string& token);
    // Ends the running command; the panel shows a fresh prompt on request.
    void EndCommand(bool recalcExtents, bool newPromptLine);
    void CancelCommand(bool report = true);
    // Asks for a selection for the word (message 62930 with the verb); Enter
    // then issues the word again.
    void WaitForSelection(const std::string& word, const std::string& verb);
    void WaitForSelectionText(const std::string& word, const std::string& prompt);
    void ShowMessage(const std::string& text);
    void DeselectAll(bool report);
    // The stock block (the first element) is never left selected.
    void FinishSelection();
    void EraseSelected();
    CDDKCurves* Curves() const;

    // --- command steps, typed input and editing (ViewCamSteps.cpp,
    // ViewCamEdit.cpp, ViewCamClipboard.cpp, ViewCamContextMenu.cpp) ---
    // One answer of a typed line: a transparent word, the step's answer, a
    // point or a command word; false when nothing took it.
    bool InterpretaSingoloComandoUtente(const std::string& answer);
    // Starts a step: its code, its prompt (on a new line unless more words
    // of the typed line wait) and whether it awaits a point.
    bool SetPrompt(int step, int promptId, bool noPoint = false);
    bool SetPromptText(int step, const std::string& text, bool noPoint = false);
    bool PromptOnOff(int* target);
    // --- the other prompts and the readers of typed answers (ViewCamPrompts.cpp) ---
    bool SetPromptFormatted(int step, int formatId, double value, bool noPoint = false);
    bool SetPromptTwoPoint(int step, int formatId, const std::string& argument);
    // An expression times the factor; degrees as radians; the leading whole
    // number; the text trimmed; the index of the text's first letter among
    // the letters. False (the value kept) for an empty or invalid text.
    bool ParseLength(const std::string& text, double* value, double factor);
    bool ParseAngle(const std::string& text, double* radians);
    bool ParseInt(const std::string& text, int* value);
    bool ParseLong(const std::string& text, long* value);
    bool ParseWord(const std::string& text, std::string* value);
    bool ParseOptionLetter(const std::string& text, const std::string& letters, int* index);
    bool EvaluateTyped(const std::string& text, double* value);
    // Typed points from the last point, lengths in drawing units and angles
    // in degrees, through the expression evaluator.
    bool ParseCoordinate(const std::string& text, double* x, double* y);
    bool ParseCoordinateLength(const std::string& text, double* value);
    bool ParseCoordinateAngle(const std::string& text, double* degrees);
    // A point for the running command's step; false when the step takes none.
    bool PointStep(const CPointListPoint& point);
    // The cursor moved: the running step's dynamic display follows.
    void CursorStep(const CPointListPoint& point);
    // The object, grid, polar and ortho snaps of a point for the running
    // command, in that order; the object-snap search of a timer tick.
    void ApplySnaps(CPointListPoint& point);
    // What the last ApplySnaps did: the object-snap type it took (0 none)
    // and the tracking caption of smart polar; the cursor tip names them.
    uint32_t m_nLastSnapType = 0;
    std::string m_strSmartPolarCaption;
    void SearchForOSnap();
    // Tracking rays along and across the curves through an accepted point.
    void AddTangentMarkers(const CPointListPoint& point);
    void SuspendCommand();
    void ResumeCommand(bool restorePoints);
    void ClearDynamicElements();
    CDDKCurves& PasteList();
    // The selection copied into the paste list, all of it selected.
    void FillPasteFromSelection();
    bool CheckSelectionEditable(const std::string& word);
    int MoveSelected(double dx, double dy);
    void RotateSelected(const CPointListPoint& centre, double angle, bool copy);
    void ScaleSelected(const CPointListPoint& base, double factor, bool copy);
    void MirrorSelected(const CPointListPoint& first, const CPointListPoint& second, bool copy);
    bool CommitPasteListFormatted(int messageId, int captionId);
    bool PasteFromPasteList();
    void MoveOrigin(double x, double y);
    void SelezionaPoligonale();
    bool EditSelectionProperties();
    bool ChooseColour(int which);
    bool OpenLayersManager();
    bool OpenOptions();
    // LAYOUT: the print layout sheet on the active layout, one undo step.
    bool EditPrintLayout();
    bool CopyCurvesMapFile();
    bool ClipboardMapFileToCurveDin();
    bool RunClipboardWord(const std::string& word);
    void ShowContextMenu(int x, int y);
    // The context menu, which tests answer; null: its own loop.
    std::function<unsigned(QMenu& menu, QPoint screen)> m_menuTracker;
    CViewCamCommand m_cmd;

    // --- bridges (ViewCamBridges.cpp) ---
    bool AddBridges(const std::string& word);
    // Bridges along one loop of the region; the count added.
    int AddBridgesOnLoop(CElement* region, const GkCurve* loop, const CBridgeParams& params);
    // The commands on single curves and bridges (ViewCamBridgeSteps.cpp):
    // 117 MOVE_START_POINT, 118 INVERT_ROT, 120 ADD_BRIDGE, 121 MOVE_BRIDGE,
    // 122 DEL_BRIDGE and 123 BRIDGES_PAR, each clicking elements.
    bool StartCurveCommand(int command);
    CElement* PickRegion(double x, double y);
    double PickDistance() const;
    // The pick distance, magnified while Ctrl is held.
    double MagnifiedPickDistance() const;

    // --- toolpath commands (ViewCamToolpaths.cpp) ---
    bool AddProfilingToolpath(const std::string& word);
    bool AddVectorToolpath(const std::string& word);
    bool ModifySelectedToolpath(const std::string& word);
    bool ModifyToolpath(const std::string& word, int index, bool load);

    // --- menu and toolbar commands (ViewCamMenu.cpp) and their states ---
    static const std::vector<unsigned>& MenuCommandIds();
    // False for an id the view does not handle.
    bool OnMenuCommand(unsigned id);
    void OnUpdateCommandRange(unsigned id, QAction* action);
    SCamViewState GatherCommandState() const;
    // The word written on the command line and run as if typed.
    void SendCommandLine(const std::string& word);
    void OnMaterialSetup();
    void OnToolpathEdit(unsigned id);
    void OnFileInfo();
    void OnHelp();
    // The selectable-objects filter (dialog 362) on the view's kind mask.
    void OnSelectionFilter();
    // The kinds a click or a selection window may pick (bit k-1 for kind k).
    int32_t m_nKindMask = -1;
    // Dialogs the menu opens, which tests replace: the material setup (504)
    // gets the values and returns IDOK or IDCANCEL.
    std::function<int(CNewCamProjectValues& values)> m_runMaterialDialog;
    std::function<void(CCamFileInfoDlg& dialog)> m_fileInfoRunner;

    // --- editing hints (ViewCamHints.cpp): rebuilt at every cursor move ---
    void UpdateEditingHints();
    void AddInfoBox(int kind, const std::string& text, int x, int y);
    void DrawEditingHints(QPainter& painter);
    std::vector<std::unique_ptr<CInfoBox>> m_hints;
    SReferenceLines m_referenceLines;

    // --- the element under a resting cursor and the cursor shapes
    // (ViewCamHover.cpp) ---
    // The hovered element (drawn highlighted) follows the pointer while it
    // nearly rests over exactly one element and no point is asked for.
    void UpdateHover(QPoint client);
    // A tick's hover label: after a second's rest with no command, the kind
    // and id of the element under the cursor (and the bridge's sizes).
    void UpdateHoverLabel();
    std::string HoverLabelText(double x, double y);
    // The element of that id blinks red and green on the second timer (0: none).
    void SetBlinkElement(int32_t id);
    void BlinkHighlight();
    void UpdateCursorShape(Qt::MouseButtons buttons);
    CElement m_hoverElement;
    QPoint m_ptLastHover{-1000, -1000};
    CElement m_highlight;
    int m_nBlinkCount = 0;
    COLORREF m_crBlink = RGB(255, 0, 0);
    int m_bHoverLabel = 0;
    std::unique_ptr<CInfoBox> m_hoverLabel;
    QPoint m_ptLastCursor{-1, -1};
    int64_t m_tCursorRest = 0;
    int m_bContextMenuOpen = 0;
    // The resource id of the cursor shown (134, 142 or 352; 0 none yet).
    int m_nCursorShape = 0;

    // --- printing (ViewCamPrint.cpp): the toolpaths over the printed drawing ---
    void DrawPrintOverlay(CDrawCanvas& canvas) override;
    // The layout printing goes through (made current when the view had none).
    CElement* GetCurrentLayout();
    // File > Print of a layout that prints into a raster file. True when the
    // file was written.
    bool PrintToRasterFile() override;
    // Confirms or changes the raster file's path for the type (tests
    // answer); null: the save dialog of the raster file types.
    std::function<bool(std::string& path, const std::string& type)> m_rasterFileChooser;

    // --- toolpath output (ViewCamOutput.cpp) ---
    void DoExportToolpathToGCode();
    void DoExportToolpathTo3dDXF();
    void DoSimulateToolpaths();
    // The output dialogs propose a file named after this view's document.
    void NameAfterDocument(CToolpathOutputDlg& dialog) const;
    // Ends the output dialogs in tests (accept or reject); null: modal.
    std::function<void(CToolpathOutputDlg& dialog)> m_outputDialogRunner;

    // --- the mouse (ViewCamMouse.cpp): key flags are the MK_ bits ---
    void OnLButtonDown(int flags, QPoint client);
    void OnLButtonUp(int flags, QPoint client);
    void OnRButtonDown(int flags, QPoint client);
    // The middle button pans while held; a double click shows the extents.
    void OnMButtonDown(int flags, QPoint client);
    void OnMButtonUp(int flags, QPoint client);
    void PanTo(QPoint client);
    void OnRButtonUp(int flags, QPoint client);
    // A point for the running command or the selection: picks, or the
    // corners of a selection window (left to right inside only, right to
    // left crossing).
    void InterpretaPuntoUtente(double x, double y, int flags);
    // A move of the pointer with the key flags (MK_ bits): snapping, the
    // step's dynamic display, a drag of the selection and the hover.
    void HandleMouseMove(int flags, QPoint client);
    // An idle press on the selection grabs it for a drag (mode 6); false
    // when the press is refused (every grabbed layer locked).
    bool TrovaCosaHoCliccato(double x, double y, int flags = 0);
    void DragSelection(int flags, QPoint client);
    // A press on grips of the selection picks them (mode 7): after its
    // release they follow the pointer (8) until a click puts them there.
    bool GrabGrips(double x, double y, bool shift = false);
    void FollowGrips(const CPointListPoint& p);
    void DropGrips(const CPointListPoint& p);
    // Shift on grips toggles them among the picked vertices; a press on
    // grips with vertices picked stretches those (command 80, step 316):
    // they follow the pointer from the press until a click puts them there.
    // "B" asks for another base point first (step 317).
    void ToggleVertices(double x, double y);
    void StartStretch(double x, double y);
    void StretchCursor(const CPointListPoint& p);
    void StretchVertices(const CPointListPoint& p);
    void AskStretchBase();
    void SetStretchBase(const CPointListPoint& p);
    // While vertices are picked a window or polygon adds the grips inside
    // it (of the kinds with window grips) and selects their elements.
    void AddGripsInside(const CDoubleRect& box, const std::function<void(CElement&)>& take);
    CVertexSelection m_vertexSelection;
    int m_bVertexSelectionActive = 0;
    void DropSelection(double x, double y);
    // 1 an element was picked, 0 nothing under the point, -1 the choice
    // among several was cancelled. Mode 1 selects as primary: the elements
    // show their grips.
    int SelezionaEx(double x, double y, bool toggle, int mode = 0);
    // The id a click takes among those hit (ids with their kinds), the stock
    // block left out; among several the user chooses in the pick dialog
    // (ViewCamPickChoice.cpp). 0 none, -1 cancelled.
    int32_t ChoosePickCandidate(std::vector<uint32_t> ids, std::vector<uint32_t> kinds);
    void Seleziona(double x1, double y1, double x2, double y2, bool toggle, int mode = 0);

    // The toolpath dialog and the tree, which tests and the frame replace:
    // the dialog returns IDOK, IDCANCEL or 2030 (select first).
    std::function<int(CToolpath& toolpath, CCamDrawing& drawing, bool setDefaults)> m_runToolpathDialog;
    std::function<int(CBridgeParams& params)> m_runBridgeDialog;
    // The sizes of chosen bridges (dialog 507): true after OK.
    std::function<bool(double& length, double& height, bool& applyLength, bool& applyHeight)>
        m_runBridgeSizesDialog;
    // Rebuilds the tree selecting the toolpath index (-1 none).
    std::function<void(int index)> m_rebuildTree;
    // The toolpath index of the tree's selected item, -1 for none.
    std::function<int()> m_selectedTreeIndex;

    int m_nCommand = 0;
    int m_nCommandState = 0;
    int m_nSavedCommand = 0;
    int m_nPickMode = 3;
    std::string m_strPendingWord;
    std::string m_strLastWord;
    std::string m_strWaitingPrompt;
    int m_bShowStartPoints = 0;
    int m_bShowVertices = 0;
    int m_bShowBridges = 1;
    // The toolpath the dialogs edit; it keeps what was typed across a
    // selection asked for by the dialog.
    CToolpath m_editToolpath;
    CBridgeParams m_bridgeParams;
    int32_t m_nModifiedToolpathId = -1;
    // The selection window: step 2 while its second corner is awaited.
    int m_nRectStep = 0;
    int m_bClickArmed = 0;
    int64_t m_nRightPressMs = 0;
    std::string FormatNumber(double value) const;

    // --- navigation ---
    void RefreshView(bool force) override;
    bool OnScroll(Qt::Orientation bar, int code, int pos) override;
    void ScrollCommand(Qt::Orientation bar, int code) override;
    void Zoom(double factor, bool atCursor);
    void ZoomAtCursor(double factor) override { Zoom(factor, true); }
    void RepeatPointerMove() override;
    // False after falling back to the extents (drawing limits).
    bool ZoomOutPercent(int percent);
    // A rectangle too small to mean anything is ignored.
    void ZoomToWorldRect(const CDoubleRect& rect, bool redraw);
    // ZOOM Dynamic: the box over the drawing's extents (step 211).
    void StartDynamicZoom();
    // The pointer onto a world point (refused by Wayland compositors).
    void MovePointerTo(double x, double y);
    void OnZoomIn() override { Zoom(1.5, false); }
    void OnZoomOut() override { Zoom(0.666, false); }
    void OnEnlargeWorkingArea() override;
    void OnZoomExtents() override;
    void OnZoomPrevious() override;
    void OnShowGrid();
    QPoint WorldToClient(double x, double y) const;

    // --- painting ---
    void PaintWindow(QPainter& window) override;
    void DrawDDK_Video(QPainter& painter, const CViewTransform& view, const QRect& device) override;
    void DisegnaElementiDinamici(QPainter& painter);

    // --- IZoomHost ---
    const CDoubleRect* GetZoomLimits() const override;
    void SyncScrollBars() override { CView2D::SyncScrollBars(); }
    void RedrawNow() override;
    void RefreshView() override { RefreshView(false); }
    void ZoomExtents() override { OnZoomExtents(); }

    // --- ISnapBarView: the snap bar runs the menu's toggle commands ---
    bool GetSnapSwitch(ESnapSwitch which) const override;
    void ToggleSnapSwitch(ESnapSwitch which) override;
    QWidget* GetSnapBarFocus() override { return this; }

    // --- IPickHighlighter: the pick dialog's current candidate blinks ---
    void HighlightCandidate(int32_t id) override { SetBlinkElement(id); }
    void RedrawCandidates() override;

    // --- IOptionsView ---
    Kind GetOptionsViewKind() const override { return Kind::cam; }
    void ApplyViewOptions(bool undoDepthChanged) override;
    const CColorTable* GetViewPalette() const override;

    int m_bShowGrid = 0;
    int m_bRedrawPending = 0;
    int m_bTypeToCommandLine = 1;
    int m_bZoomExtentsPending = 0;
    // The view the timer's fit to the extents gave (world, page size, scroll
    // position); a resize fits again while the view still shows it.
    std::array<double, 8> m_firstFit{};
    int m_bCursorSet = 0;
    int m_bAutoRefresh = 1;
    int m_bRefreshDue = 0;
    int64_t m_nRefreshTick = 0;
    int m_nDecimals = 1;
    double m_dBridgeLength = 5.0;
    double m_dBridgeHeight = 2.0;
    double m_dMinBridgeLength = 0.5;
    double m_dMinBridgeHeight = 0.1;
    int m_nSelectedToolpath = -1;
    CViewHistory m_viewHistory;
    std::time_t m_tLastViewPush = 0;
    CToolpathDisplay m_toolpathDisplay;

    // While a scroll burst runs over a slow drawing, a paint only moves the
    // last picture (fast scroll).
    int m_bFastScroll = 1;
    int m_nPaintCount = 0;

protected:
    const char* ReportName() const override { return "CViewCam"; }
    CViewCad_EditPanel* KeyPanel() const override;
    void RunTypedLine() override { ExecuteCommandLine(); }
    void CancelFromKey() override { CancelCommand(); }
    void OnTypedText(const QString& text) override { OnChar(text.toStdString()); }
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void OnScrollBarAction(Qt::Orientation bar, int action) override;

private:
    void OnTimerTick(int id) override;
    std::array<double, 8> ViewPlacement() const;
    void StartBackupIfDue();
    void FitStock();
    bool PaintFastScroll(QPainter& window, const QRect& visible);
    void DrawGrid(QPainter& painter, const CViewTransform& view, const QRect& device);
    void DrawBridges(QPainter& painter, const CViewTransform& view);
    void DrawEmptyHint(QPainter& painter, const CViewTransform& view);
    void DrawCursorXor(QPainter& painter, QPoint at);
    bool NeedsSelection(const std::string& word, int verbId);
    bool RunMenuCommand(unsigned id);
    void RunToolpathCommand(const std::string& word, bool vector);
    int RunToolpathDialog(bool setDefaults);
    void AskForToolpathSelection(const std::string& word, bool vector);
    int SelectedTreeIndex() const;
    void RebuildTree(int index);

    CDocCam* m_pDocument = nullptr;
    CViewCam_EditPanel* m_pPanel = nullptr;
    bool m_bInitialised = false;
};
