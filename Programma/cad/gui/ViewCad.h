#pragma once

#include "app/MyView.h"
#include "app/OptionsViews.h"
#include "cad/TypedValues.h"
#include "cad/ZoomSteps.h"
#include "cad/gui/DocCad.h"
#include "cad/gui/SnapBar.h"
#include "cad/gui/View2D.h"
#include "cad/gui/ViewCadCommand.h"
#include "cad/gui/ViewCadSnaps.h"
#include "cad/gui/dialogs/SelectObjectDlg.h"
#include "core/PointList.h"
#include "core/SnapSettings.h"
#include "core/VertexSelection.h"
#include "drawing/element/Element.h"
#include "drawing/files/ViewRecords.h"
#include "drawing/render/DrawCanvas.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRegion>

#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCadDrawing;
class CDDKCurves;
class CDrawingArray;
class CInfoBox;
class CUndoState;
class CVCalcParser;
class CViewCad_EditPanel;
class QAction;
class QMenu;
class QTimer;

// The view of a CAD window: it shows its document's drawing on the virtual
// page of the 2D view base and owns the state of the command running in it.
// Its behaviour is split by concern: lifecycle (ViewCad.cpp), timers and the
// crash-recovery backup (ViewCadTimer.cpp), painting (ViewCadPaint.cpp),
// zoom, scroll and keys (ViewCadZoom.cpp), prompts and the end of commands
// (ViewCadPrompts.cpp), the typed line (ViewCadInput.cpp, ViewCadTypedSteps.cpp),
// command words (ViewCadCommands.cpp), the mouse (ViewCadMouse.cpp), cursor
// snapping (ViewCadSnapping.cpp), cursor tips (ViewCadTips.cpp), the
// steps' points and previews (ViewCadSteps.cpp), selection
// (ViewCadSelection.cpp) and editing (ViewCadEdit.cpp). Every handler can be
// called with plain values; modal dialogs go through the dialog runner.
// The shell finds the document through the document view base.
class CViewCad : public CView2D,
                 public CMyView,
                 public IZoomHost,
                 public IOptionsView,
                 public IPickHighlighter,
                 public ISnapBarView
{
    Q_OBJECT
public:
    explicit CViewCad(CDocCad* document, QWidget* parent = nullptr);
    ~CViewCad() override;

    CDocCad* GetDocument() const override { return m_pDocument; }
    CCadDrawing* GetDrawing() const;
    CDrawingArray* GetDrawingArray() const;
    CViewCad_EditPanel* GetCommandPanel() const { return m_pPanel; }
    void SetCommandPanel(CViewCad_EditPanel* panel) { m_pPanel = panel; }

    // --- lifecycle and timers ---
    void OnInitialUpdate();
    // The report of an exception caught by a handler: crash report, the
    // rubber bands emptied, the drawing's use count and open undo state
    // reset, and the view idle on a new prompt line.
    void ReportException(const std::string& label, const std::exception* exception) override;

    // --- prompts, ending and cancelling ---
    bool SetPrompt(int stepCode, int promptId, bool noPoint);
    bool SetPromptFormat(int stepCode, int formatId, double value, bool noPoint);
    bool SetPromptWithText(int stepCode, int formatId, const std::string& value, bool noPoint);
    bool SetPromptText(int stepCode, const std::string& text, bool noPoint);
    bool TogglePrompt(int* switchFlag);
    bool ShowCommandPrompt(int stepCode, const std::string& text, bool noPoint);
    bool CheckLayerPermissions(const std::string& word);
    bool IsElementLayerLocked(int32_t id);
    void ShowLayerAddOffMessage(int a, int b);
    bool EndCommand(bool recalcExtents, bool redraw, bool fullRedraw, bool newPromptLine);
    void CancelCommand(bool showMessage);
    void FinishOrRepeatPrompt(const std::string& text);
    void RepeatLastCommand();
    bool WaitForSelection(const std::string& word, const std::string& message);
    bool ParseNumber(const std::string& text, double* value, double factor);
    bool ParseAngle(const std::string& text, double* radians);
    // The mouse path run at the point (the cursor's when null), so that the
    // rubber bands follow a typed input at once.
    void SimulateMouseMove(const QPoint* clientPoint);
    bool IsTextEditCommand() const;
    // A transparent command puts the running one aside and brings it back.
    void SuspendCommand();
    void ResumeCommand(bool restorePoints);
    // The command line: the typed text of the panel's last line, split into
    // words. Command words come with the command interpreter; until then a
    // word nobody takes shows the prompt again.
    bool ExecuteCommandLine();
    bool SendCommandLine(const std::string& text);
    bool InterpretaComandoUtente(const std::string& line);
    bool ProcessCommandInput(const std::string& token);
    void ClearDynamicElements();
    void ClearTemporaryElements();
    void DeselectAll(bool report);

    // --- command words (ViewCadCommands.cpp) ---
    // True when the word was recognised and acted on (also when its layers
    // refused it); false for an unknown word and for HELP.
    bool ParseCommand(const std::string& word, bool echo);
    // Typed points, lengths and angles over the view's evaluator, from the
    // last entered point in the drawing's unit.
    bool ParseCoordinate(const std::string& text, double* x, double* y);
    bool ParseLength(const std::string& text, double* value);
    bool ParseAngleDMS(const std::string& text, double* degrees);

    // --- the mouse path (ViewCadMouse.cpp): key flags are the MK_ bits ---
    void OnLButtonDown(int flags, QPoint client);
    void OnLButtonUp(int flags, QPoint client);
    void OnLButtonDblClk(int flags, QPoint client);
    void OnMButtonDown(int flags, QPoint client);
    void OnMButtonUp(int flags, QPoint client);
    void OnMButtonDblClk(int flags, QPoint client);
    void OnRButtonDown(int flags, QPoint client);
    void OnRButtonUp(int flags, QPoint client);
    void LButtonDown(int flags, QPoint client);
    void LButtonUp(int flags, QPoint client);
    // An accepted point: the cursor and the press point take it.
    void SetInputPoint(double x, double y);
    // One point for the running step; client (-1, -1) for a typed point.
    void ProcessPointInput(double x, double y, int clientX, int clientY, int flags, bool moved);
    void HandleMouseMove(int flags, QPoint client);
    void MouseMove(double x, double y, int clientX, int clientY, int flags, bool dragging);
    void ScrollLine(int code, int pixels);
    // The cursor point of a client position; whether the pointer moved far
    // enough from the press (or something is dragged) to be a drag.
    bool ApplySnaps(CPointListPoint* point, QPoint* client, bool commit);
    // Each snap moves the point and returns true when it acted
    // (ViewCadSnapping.cpp); polar, parallel, ortho and radial measure from base.
    bool SnapToRasterEdge(CPointListPoint* point, double tolerance);
    bool SnapToGrid(CPointListPoint* point);
    bool SnapPolar(CPointListPoint* point, CPointListPoint base);
    bool SnapParallel(CPointListPoint* point, CPointListPoint base);
    bool SnapOrtho(CPointListPoint* point, CPointListPoint base);
    bool SnapRadial(CPointListPoint* point, CPointListPoint base);
    // The object-snap search of a timer tick: the candidates around the cursor
    // while a point is taken.
    void SearchForOSnap();
    // Tracking rays through an entered point, onto which smart polar snaps.
    void AddOrthoTrackingMarkers(const CPointListPoint& point, bool clear);
    void AddDiagonalTrackingMarkers(const CPointListPoint& point, bool clear);
    void AddSegmentTrackingMarkers(const CPointListPoint& point, bool clear);
    // Along and across every curve through the point (ViewCadDeferred.cpp).
    void AddCurveTrackingMarkers(const CPointListPoint& point, bool clear);
    // While a deferred perpendicular or tangent snap is set, the first step
    // point (and the base) move to the foot on its element for the cursor.
    void FollowDeferredSnap();
    // When the search found a parallel snap: the construction line through
    // the base point along its edge.
    void UpdateParallelTrackingLine();
    void ClearTrackingMarkers();
    // The markers of an entered point: along and across the last segment, or
    // the axes (and diagonals).
    void LayPointMarkers(const CPointListPoint& point, bool alongSegment);
    bool SnapToTrackingMarkers(CPointListPoint* point);
    // The tip beside the cursor naming the snap that acted, with distance
    // and angle from the base point; rebuilt on every move.
    void UpdateCursorTips();
    void AddCursorTip(int kind, const std::string& text, int x, int y);
    // The dimension figure of the drag from the first step point: into the
    // fifth rubber-band list, with its two labels as tips.
    void AddReferenceFigure(const CPointListPoint& from, const CPointListPoint& to);
    // A diamond and a cross of the size around the point.
    void AddSnapMarker(CDDKCurves* list, CPointListPoint at, int sizePixels);
    // 1 when a press is a point; 0 when it was consumed. With no command
    // running a press picks the grips near it, or grabs the selection
    // (ViewCadGrips.cpp).
    int TrovaCosaHoCliccato(QPoint client);
    // The tracking rays of the picked grips (main and laid-out ones).
    void AddGripTrackingMarkers(bool clear);
    // A point or text picked at its first laid-out grip, or a frame at its
    // turning grip, keeps the base point where the edit turns about.
    void LockOnSecondaryGrip(CElement& copy, int index);
    // The grabbed copies or picked grips follow the cursor.
    void DragPreview(QPoint client, int flags);
    // Input states 6 (a dragged selection released), 7 and 8 (grip edit).
    void GripInput(const CPointListPoint& point);
    // Input state 80: the picked vertices follow the cursor from the base
    // point (where they were grabbed, or the point given after "B"); the
    // final point puts them there.
    void StretchCursor(const CPointListPoint& to);
    void StretchVertices(const CPointListPoint& to);
    void AskStretchBase();
    void SetStretchBase(const CPointListPoint& base);
    bool IsOnLockedLayer(const CElement& element) const;
    // The grips a press picked: main, secondary and arc-radius grips, each
    // as element ids and grip indices; and where the selection was grabbed.
    struct CGripLists {
        std::vector<uint32_t> ids[3];
        std::vector<uint32_t> grips[3];
        CPointListPoint grab; // also the base point of a vertex stretch
    } m_gripLists;
    void SetDynamicPoints(const CPointListPoint& point) { m_stepPoints[0] = point; }
    void SetDynamicPoints2(const CPointListPoint& point) { m_ptBase = point; }
    CPointListPoint& CursorPoint() { return m_points[2]; }
    CPointListPoint& InputPoint() { return m_points[0]; }

    // --- selection (ViewCadSelection.cpp) ---
    // 1 an element was picked (or toggled), 0 nothing under the point, -1
    // the chooser was cancelled.
    int SelezionaEx(const CPointListPoint& point, bool toggle, int mode, int* entityId = nullptr,
                    int* pieceIndex = nullptr, double* hitParameter = nullptr);
    void Seleziona(const CPointListPoint& corner1, const CPointListPoint& corner2, bool toggle, int mode);
    // What the entity list's PickAll finds, through the pick index.
    int PickAllIndexed(double x, double y, double tolerance, std::vector<uint32_t>& ids,
                       std::vector<uint32_t>& segments, std::vector<double>& parameters,
                       std::vector<uint32_t>& kinds);
    void SelezionaPoligonale();
    void SelezionaPoligonaleDentro();
    void SelezionaPoligonaleCross();
    // Inside only, or inside and crossing the polygon of the typed vertices.
    void SelectByPolygon(const char* label, bool crossing);

    // --- editing the selection, undo and the view's dialogs (ViewCadEdit.cpp) ---
    int MoveSelected(double dx, double dy);
    // MOVE_UCS_ORIGIN: the point becomes the drawing's origin (one undo step).
    void MoveOrigin(double x, double y);
    void RotateSelected(const CPointListPoint& centre, double angle, bool copy);
    void ScaleSelected(const CPointListPoint& base, double factor, bool copy);
    void MirrorSelected(const CPointListPoint& first, const CPointListPoint& second, bool copy);
    void EraseSelected();
    bool CommitCopies(int messageFormatId, int captionFormatId, int count);
    bool CommitCopiesWithText(const std::string& message, const std::string& caption);
    void SaveUndoState(const std::string& message, const std::string& caption, bool show);
    void SaveUndoStateIds(int messageId, int captionId, bool show);
    CUndoState* GetOpenUndoState() const;
    bool ShowProperties();
    bool ChooseColor(int which);
    bool ShowLayersManager();
    bool ShowLayout();
    bool ShowOptions();
    // The elements blinked by the pick dialog (null id: none).
    void HighlightCandidate(int32_t id) override;
    void RedrawCandidates() override;

    // The selection's properties dialog, which tests replace: true when it
    // changed something.
    using DialogOpener = std::function<bool(CViewCad& view)>;
    static void SetPropertiesOpener(DialogOpener opener);

    // --- menu and toolbar commands (ViewCadMenu.cpp), their states and the
    // context menu (ViewCadMenuStates.cpp) ---
    // Runs the view's own command of the id; false for an id it leaves alone.
    bool OnMenuCommand(unsigned id);
    // Sets the command's enabled, checked and text state; false for an id
    // whose state the view does not decide.
    bool OnUpdateCommand(unsigned id, QAction* action);
    // The ids OnMenuCommand takes.
    static const std::vector<unsigned>& MenuCommandIds();
    void OnToggleObjectSnap();
    void OnToggleGridSnap();
    void OnTogglePolarSnap();
    void OnToggleOrthoSnap();
    void OnToggleSmartPolarSnap();
    void OnShowGrid();
    void OnHelp();
    void OnFileInfo();
    // 33208: the colour that tints the raster background, chosen in a colour dialog.
    void OnRasterLineColor();
    // Chooses a colour from the current one (tests answer); null: the colour dialog.
    std::function<QColor(const QColor& current)> m_colorChooser;
    // The right button's menu at the client point: the prompt's options,
    // Enter, Esc, Properties and the snap switches.
    void ShowContextMenu(int x, int y);
    // The capitals of the options the last context menu offered.
    std::vector<std::string> m_optionKeys;
    // Picks an item of the context menu (tests choose one); null: the menu's own loop.
    std::function<unsigned(QMenu& menu, QPoint screen)> m_menuTracker;
    // --- ISnapBarView ---
    bool GetSnapSwitch(ESnapSwitch which) const override;
    void ToggleSnapSwitch(ESnapSwitch which) override;
    QWidget* GetSnapBarFocus() override;

    // --- zoom, scroll and keys ---
    // Renders the drawing again in this view, or in every view of the
    // drawing when they are synchronised, at the next paint.
    void RefreshView(bool force) override;
    bool OnScroll(Qt::Orientation bar, int code, int pos) override;
    // A scroll request as a bar, key or wheel makes it: the view shows the
    // new position at once.
    void ScrollCommand(Qt::Orientation bar, int code) override;
    void ZoomByFactor(double factor, bool atCursor);
    void ZoomAtCursor(double factor) override { ZoomByFactor(factor, true); }
    void RepeatPointerMove() override { SimulateMouseMove(nullptr); }
    bool ZoomByPercent(int percent);
    void ZoomToWindow(const CDoubleRect& window, bool refresh);
    void ZoomWindowByFactor(double factor);
    void OnZoomIn() override;
    void OnZoomOut() override;
    void OnEnlargeWorkingArea() override;
    void OnZoomExtents() override;
    void OnZoomWindow();
    void OnZoomPrevious() override;
    void OnZoomRasterResolution();
    void OnSynchronizeViews();
    // File > Export to DXF: the drawing written as a DXF file the user
    // names, with the view's canvas (ViewCadExport.cpp).
    bool OnExportDxf();
    // File > Print of a layout that prints into a raster file: the image
    // written under the name the user confirms (ViewCadPrint.cpp). True
    // when a file was written.
    bool PrintToRasterFile() override;
    // The view's print layout, found again (or made) when it is gone.
    CElement* GetCurrentLayout();
    // Confirms or changes the raster file's path for the type (tests
    // answer); null: the save dialog of the raster file types.
    std::function<bool(std::string& path, const std::string& type)> m_rasterFileChooser;
    // Printable characters typed in the view go to the command line.
    void OnChar(const QString& text);

    // --- painting ---
    // The whole client area: from the back buffer, rendered again when it is
    // out of date, with the overlay on top.
    void PaintWindow(QPainter& window) override;
    void DisegnaElementiDinamici(QPainter& painter);
    void DrawGrid(QPainter& painter, const CViewTransform& view, const QRect& device);
    void DrawCursorCross(QPainter& painter, int x, int y);
    QPoint WorldToClient(double x, double y) const;

    // --- IZoomHost ---
    const CDoubleRect* GetZoomLimits() const override;
    void SyncScrollBars() override { CView2D::SyncScrollBars(); }
    void RedrawNow() override;
    void RefreshView() override { RefreshView(false); }
    void ZoomExtents() override { OnZoomExtents(); }

    // --- IOptionsView ---
    Kind GetOptionsViewKind() const override { return Kind::cad; }
    void ApplyViewOptions(bool undoDepthChanged) override;
    const CColorTable* GetViewPalette() const override;

    // Called as each overlay zone begins (tests make a zone fail).
    std::function<void(int zone)> m_overlayProbe;
    // Evaluates typed numbers.
    NumberEvaluator m_evaluator;

    // 1. View geometry and command engine flags (the world rectangle is m_state.world).
    int m_bScriptMode = 0;
    int m_bQuietPrompts = 0;
    int m_bRepaintPending = 0;
    // 4. Command points.
    CPointListPoint m_ptBase;
    QPoint m_ptLastButtonDown{-1, -1};
    int m_bHasBasePoint = 0;
    int m_bPointAccepted = 0;
    double m_dRelativeBaseAngle = 0.0;
    int m_nDragState = -1;
    std::string m_strCommandWord;
    int m_bSuspended = 0;
    std::string m_strLastPrompt;
    // 5. Selection ids of the running command.
    std::vector<int32_t> m_grabbedIds;
    int m_nCopyCount = 0;
    // 6. Point input.
    int m_nPointPhase = 0;
    CPointListPoint m_stepPoints[9];
    // 7. Command parameters.
    double m_dTolerance = 0.02;
    int m_bRepeatCommand = 0;
    int* m_pToggleTarget = &m_bRepeatCommand;
    // 8. Rubber bands: temporary element 1 is the element being built, list
    // 2 the copies and paste list.
    CElement m_tempElements[5];
    std::unique_ptr<CDDKCurves> m_rubberBands[5];
    std::unique_ptr<CDDKCurves> m_trackingLines;
    // 9. Display.
    int m_bWantsPoint = 0;
    int m_bShowCadObjects = 1;
    int m_bShowLineweights = 1;
    int m_bGridDisplay = 0;
    int m_bForceArrow = 0;
    int m_bRasterResolution = 0;
    // 10. Zoom, history and the deferred full renders.
    CViewHistory m_history;
    std::time_t m_tLastHistoryPush = 0;
    int m_bShiftHeldLong = 0;
    int64_t m_nLastPreviewTick = 0;
    int m_bDeferredRefresh = 1;
    int m_bScrollPending = 0;
    int64_t m_nScrollTick = 0;
    // ortho active, smart polar hit, polar active, polar hit, radial active, radial hit
    int m_snapEngineFlags[6] = {0, 0, 0, 0, 0, 0};
    // 11. Snapping, tracking, cursor tips.
    int m_bWarpCursor = 0;
    int m_bNoCrossHair = 0;
    int m_nWaiting = 0;
    std::string m_strWaitingMessage;
    CElement m_trackingElement;
    int m_bParallelShown = 0;
    int m_bActiveView = 0;
    int m_bTypedMove = 0;
    int m_nPaintCounter = 0;
    std::vector<std::unique_ptr<CInfoBox>> m_tips;
    int m_nKindMask = -1;
    CVertexSelection m_vertices;
    int m_bVertexSelectionActive = 0;
    int m_bVertexWindow = 0;
    int m_bLockMessage = 1;
    int m_nSavedSnapTypes = 0;
    CViewCadSnaps m_snaps;
    CElement m_blinkElement;
    int m_nBlinkCounter = 0;
    COLORREF m_crBlink = RGB(255, 0, 0);
    int m_bDeferredTangent = 0;
    int m_bDeferredPerpendicular = 0;
    int m_bCursorOnGrip = 0;
    // The type of the last object snap hit; the snap and entity a deferred
    // perpendicular or tangent remembers from the click.
    int m_nLastSnapType = 0;
    // What the last smart-polar snap acted on ("Ortho", "Inters: Ortho/45°").
    std::string m_strTrackingCaption;
    CPointListPoint m_ptDeferredSnap;
    CPointListPoint m_ptDeferredMarker;
    int32_t m_nDeferredSnapEntity = 0;
    int m_bGripsPicked = 0;
    // Where the picked grip was, marked while its drag runs.
    CPointListPoint m_ptPickedGrip;
    // While set, an accepted point leaves the base point where it is.
    int m_bDynamicPointsLock = 0;
    CDoubleRect m_rcDynamicZoomKept;
    // The commands' parameters and the mouse path's state.
    CViewCadCommand m_cmd;

protected:
    const char* ReportName() const override { return "CViewCad"; }
    CViewCad_EditPanel* KeyPanel() const override { return m_pPanel; }
    void RunTypedLine() override { ExecuteCommandLine(); }
    void CancelFromKey() override { CancelCommand(true); }
    void OnTypedText(const QString& text) override { OnChar(text); }
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void OnScrollBarAction(Qt::Orientation bar, int action) override;

private:
    struct CSuspended {
        int inputState = 0;
        int stepCode = 0;
        int pointPhase = 0;
        CPointListPoint points[3];
        int values[2] = {0, 0};
        int wantsPoint = 0;
        std::string word;
        std::string prompt;
    };

    void UpdateCursorShape();
    // The first update's world and page, from the drawing's view rectangle.
    void FitFirstPage();
    // The view still shows the first fit: nothing zoomed or scrolled since.
    bool ShowsFirstFit() const;
    void OnTimerTick(int id) override;
    void StartBackupIfDue();
    void DrawDDK_Video(QPainter& painter, const CViewTransform& view, const QRect& device) override;
    void DrawRubberBand(CDDKCurves* list, CDrawCanvas& canvas);
    void DrawTempElement(CElement& element, CDrawCanvas& canvas);
    bool PaintQuickScroll(QPainter& window);
    bool PaintQuickZoom(QPainter& window);
    // Command words, typed steps, point steps and previews.
    bool ParseCommandWord(const std::string& word, bool* store);
    bool NeedsSelection(const std::string& word, int verbId);
    bool TransparentWord(const std::string& token);
    // -1 when the step passes the token on to points and words.
    int TypedStep(const std::string& token);
    bool PointOrWord(const std::string& token);
    void DynamicZoom();
    void SnapWord(const std::string& word);
    void ToggleObjectSnapKind(int bit);
    void ObjectSnapNone();
    void ToggleGridSnap();
    void ToggleLineweights();
    void ClearPolarTracking();
    int CountSelected() const;
    // True when the point's processing ends at its step.
    bool PointStep(const CPointListPoint& point);
    void InputStateSwitch(const CPointListPoint& point, int flags, bool moved);
    void StepPreview();
    void RubberLine(const CPointListPoint& from);
    void FillCopiesFromSelection(bool selectCopies);
    void BuildDynamicBox();
    void CloseArea();
    void MoveCursorTo(double x, double y);
    void SetWindowElement();
    void UpdateHover(QPoint client);
    void ShowStatusText(double x, double y);
    QRegion OverlayRegion() const;
    void UpdateOverlay();
    bool SelectableByView(const CElement* element) const;
    void UpdatePickIndex();
    // The one element under the point, null for none or several.
    CElement* PickUnique(double x, double y, double tolerance);
    CDDKCurves* Curves() const;
    void ShowMessage(const std::string& text);
    void ShowMessageId(int formatId, int count);

    CDocCad* m_pDocument = nullptr;
    CViewCad_EditPanel* m_pPanel = nullptr;
    CSuspended m_suspended;
    std::unique_ptr<CVCalcParser> m_calculator;
    bool m_bInitialised = false;
    bool m_bFitOnFirstSize = false;
    // The world, page and scroll position the first fit gave.
    struct CFirstFit {
        CDoubleRect world;
        int pageWidth = 0, pageHeight = 0, scrollX = 0, scrollY = 0;
    };
    std::unique_ptr<CFirstFit> m_firstFit;
};
