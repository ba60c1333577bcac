// The editor frame's commands: reset, Esc, undo, the measuring tool, the
// prompt, the cursor and the painting of its dynamic layer.
#include "fuselage/gui/views/EditorViewBase.h"

#include "core/ColorRefQt.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/LayerTable.h"
#include "ui/DotCursor.h"

#include <QBitmap>
#include <QCursor>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kFirstPointPrompt = 64125; // "Click the first point of the segment to measure..."

} // namespace

CEditorViewBase::CEditorViewBase(QWidget* parent) : CDrawingViewBase(parent)
{
    // Without tracking Qt sends move events only while a button is held, and the cross, the
    // hovered grip and the measuring segment must follow the free mouse.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(MakeDotCursor());
    setFocusPolicy(Qt::StrongFocus);
}

CEditorViewBase::~CEditorViewBase() = default;

CPointListPoint CEditorViewBase::ClientToWorld(QPoint pixel) const
{
    return CPointListPoint(m_mapping.ClientToWorldX(pixel.x()), m_mapping.ClientToWorldY(pixel.y()));
}

QPoint CEditorViewBase::WorldToClient(double x, double y) const
{
    return QPoint(m_mapping.WorldToClientX(x), m_mapping.WorldToClientY(y));
}

double CEditorViewBase::PickTolerance() const
{
    // Converted from pixels on each call, so the reach in drawing units shrinks as the zoom grows
    // while the box on the screen keeps its size. The absolute value keeps it usable as a distance
    // whatever the sign of the mapping's scale.
    return std::fabs(m_mapping.PixelsToLength(g_Opzioni.PickBoxSizePixel + 1));
}

double CEditorViewBase::GripTolerance() const
{
    return std::fabs(m_mapping.PixelsToLength(g_Opzioni.GripSizePixel));
}

void CEditorViewBase::SetPromptText(const QString& text)
{
    m_strPrompt = text;
    emit promptChanged(m_strPrompt);
}

void CEditorViewBase::SetPromptId(int stringId)
{
    SetPromptText(QString::fromStdString(LoadString(stringId)));
}

void CEditorViewBase::NotifyUndoState()
{
    emit undoStateChanged();
}

bool CEditorViewBase::CanUndo() const
{
    const CCadDrawing* drawing = GetEditedDrawing();
    return drawing && drawing->m_undo.CanUndo();
}

bool CEditorViewBase::CanRedo() const
{
    const CCadDrawing* drawing = GetEditedDrawing();
    return drawing && drawing->m_undo.CanRedo();
}

// Setting m_nHitKind to 0 is what stops the grips from following the mouse, since MoveLogic drags
// only while it is 2. The state is cleared before the repaint so that no hover square or measuring
// segment is painted again, and the signals go out last, when the host can already read the idle
// state.
void CEditorViewBase::ResetCommand(bool recalcExtents, bool redraw, bool overlayOnly)
{
    m_bHover = 0;
    m_nCommandCode = kCodeNone;
    m_nCommandStep = kStepIdle;
    m_nHitKind = 0;
    m_bClampX = m_bClampY = 0;
    m_tempElement.Clear(false, false);
    m_strTip.clear();
    RenewLayerSelection();
    CCadDrawing* drawing = GetEditedDrawing();
    if (recalcExtents && drawing && drawing->GetCurves())
        drawing->GetCurves()->RecalcExtents(false);
    if (redraw) {
        // Keeping the cached layer is enough when only vector elements changed; RedrawNow is for
        // changes that reach the background picture or its place.
        if (overlayOnly)
            viewport()->repaint();
        else
            RedrawNow();
    }
    NotifyUndoState();
    if (IdlePromptId())
        SetPromptId(IdlePromptId());
}

void CEditorViewBase::CancelCommand()
{
    CCadDrawing* drawing = GetEditedDrawing();
    // The command code has to be tested before ResetCommand, which sets it to kCodeNone.
    // ClickLogic wrote the snapshot and left the file position at its end, hence the seek before
    // reading. The undo state that ClickLogic began to fill for this drag is reset too, so a
    // cancelled drag leaves no step behind.
    if (m_nCommandCode == kCodeDrag && drawing && drawing->GetCurves()) {
        m_DragSnapshot.SeekToBegin();
        drawing->GetCurves()->Read(&m_DragSnapshot, false, true, false, 0);
        drawing->ResetUndoState();
    }
    ResetCommand(false, true, true);
}

void CEditorViewBase::Undo()
{
    CCadDrawing* drawing = GetEditedDrawing();
    if (!drawing)
        return;
    drawing->Undo();
    // The editor's hook runs before the layer selection is renewed and the window painted, so both
    // work on whatever it adjusts.
    AfterUndoRedo();
    RenewLayerSelection();
    viewport()->repaint();
    NotifyUndoState();
}

void CEditorViewBase::Redo()
{
    CCadDrawing* drawing = GetEditedDrawing();
    if (!drawing)
        return;
    drawing->Redo();
    AfterUndoRedo();
    RenewLayerSelection();
    viewport()->repaint();
    NotifyUndoState();
}

void CEditorViewBase::StartMeasure()
{
    // While kCodeMeasure is set, SnapCursor leaves the point unsnapped and a press collects no
    // grips, so the clicks reach the measuring steps of ClickLogic.
    SetPromptId(kFirstPointPrompt);
    m_nCommandStep = kStepMeasureFirst;
    m_nCommandCode = kCodeMeasure;
}

CDoubleRect CEditorViewBase::ComputeExtents()
{
    // With nothing to measure the former extents are kept, so the page does not jump.
    CCadDrawing* drawing = GetEditedDrawing();
    if (!drawing || !drawing->GetCurves())
        return m_rcExtents;
    CDDKCurves& list = *drawing->GetCurves();
    list.RecalcExtents(false);
    CDoubleRect rect;
    list.GetExtentsWithControlPoints(rect);
    // The picture counts as content: curves that cover only part of it must not push the rest out
    // of the page.
    if (drawing->HasRaster())
        rect.Union(rect, drawing->m_rcRaster);
    // The margin is added before the union with the former extents. Added after it, the page would
    // grow by another 5 percent on each call even with an unchanged drawing. If the extents
    // reached from 0 to 100 and the drawing now needs only 0 to 60, the result still reaches from
    // 0 to 100.
    rect.InflatePercent(5.0);
    // The view never shrinks while the user edits.
    if (!m_rcExtents.IsEmpty())
        rect.Union(rect, m_rcExtents);
    return rect;
}

void CEditorViewBase::DrawCursor(QPainter& painter, int x, int y)
{
    // The cross is turned by the angle whose cosine and sine are in the options. With c = 1, s = 0
    // and length 20 the first line runs from (x, y + 20) to (x, y - 20) and the second from (x +
    // 20, y) to (x - 20, y).
    const double length = g_Opzioni.LenLineeCursor, c = g_Opzioni.CosCursor, s = g_Opzioni.SinCursor;
    const int d = g_Opzioni.PickBoxSizePixel;
    painter.save();
    m_canvas.UpdateContrastColors();
    painter.setPen(QPen(ToQColor(m_canvas.contrastColor), 0));
    // XOR keeps the cross visible on light and dark parts of the picture alike. The save and
    // restore around it matter, because everything painted later with this painter would otherwise
    // be XORed as well.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawLine(int(x + length * s), int(y + length * c), int(x - length * s), int(y - length * c));
    painter.drawLine(int(x + length * c), int(y - length * s), int(x - length * c), int(y + length * s));
    // A polyline does not close itself, so the first corner is repeated as the fifth point.
    const QPoint box[] = {{x + d, y + d}, {x - d, y + d}, {x - d, y - d}, {x + d, y - d}, {x + d, y + d}};
    painter.drawPolyline(box, 5);
    painter.restore();
}

void CEditorViewBase::DrawGripSquare(QPainter& painter, const CPointListPoint& point, uint32_t colour, int d)
{
    const QPoint p(m_mapping.transform.ToDeviceX(point.x), m_mapping.transform.ToDeviceY(point.y));
    // QRect takes both corners as inclusive, so the side is 2d + 1 pixels: d = 4 gives a square of
    // 9, centred on the grip.
    painter.fillRect(QRect(QPoint(p.x() - d, p.y() - d), QPoint(p.x() + d, p.y() + d)), ToQColor(colour));
}

// The order of painting is the stacking order: the cross lies directly on the cached layer, then
// come the temporary list, the drawing, the hovered grip, the measuring segment and the tips on
// top.
void CEditorViewBase::DisegnaElementiDinamici(QPainter& painter)
{
    painter.save();
    if (m_bShowCursor)
        DrawCursor(painter, m_mapping.transform.ToDeviceX(m_ptCurrent.x),
                   m_mapping.transform.ToDeviceY(m_ptCurrent.y));
    if (CCadDrawing* drawing = GetEditedDrawing();
        drawing && drawing->GetCurves() && m_TempList.GetCount() > 0) {
        // A canvas of its own leaves the settings of m_canvas alone. The layer and line type
        // tables come from the edited drawing, not from m_TempList.
        CDrawCanvas canvas;
        canvas.dc = &painter;
        canvas.view = &m_mapping.transform;
        canvas.background = 0xFFFFFF;
        canvas.layers = drawing->GetCurves()->GetLayerTable();
        canvas.lineTypes = drawing->GetCurves()->GetLineTypeTable();
        canvas.BeginDraw();
        m_TempList.Draw(canvas);
        canvas.EndDraw();
    }
    DrawDrawing(painter);
    // The same states in which SnapCursor looks for grips: idle, or the delete step.
    if (m_bHover && (m_nCommandCode == kCodeNone || m_nCommandStep == kStepDelete))
        DrawGripSquare(painter, m_ptHover, uint32_t(g_Opzioni.CadRGBVertHover), g_Opzioni.GripSizePixel);
    DrawTempElement(painter);
    // Shifting by the scroll offset cancels it: with scrollX = 200 a box at x = 30 is painted at
    // 230 in the panel and appears at 30 in the window.
    if (m_bShowCursor) {
        // The boxes sit in window pixels.
        painter.translate(QPoint(m_mapping.scrollX, m_mapping.scrollY));
        for (const auto& box : m_InfoBoxes)
            box->Draw(painter);
    }
    painter.restore();
}
