/*
 * Shows a drawing it does not own, with zooming, a two-click measure, rotating tips and a context
 * menu. Mouse events only change the state, namely the measuring flag, the temporary segment and
 * the read-out text, and ask for a repaint; DisegnaElementiDinamici then paints that state over
 * the drawing. Two timers act on the same texts, one changing the tip and one clearing the
 * read-out. Saving and handing over to a CAD program both go through WithExportDrawing, which
 * chooses between an exploded copy and the drawing itself.
 */
#include "fuselage/gui/views/ChildCadViewer.h"

#include "core/CadProgramService.h"
#include "core/FileChoiceService.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/gui/views/DrawingPreviewDlg.h"
#include "fuselage/views/PreviewExport.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int kTipIds[] = {64118, 64119, 64120, 64122, 64123, 64124};
constexpr int kTipFormat = 64121; // "Tip: %s"
constexpr int kMk1Filter = 63767; // "Marlek file (*.mk1)|*.mk1||"
constexpr int kTipMilliseconds = 3000;
constexpr int kReadOutMilliseconds = 6000;
constexpr int kHelpLineHeight = 20;
constexpr int kHelpLineIndent = 5;
const char* const kSection = "ChildCadViewer";

QString Text(int id)
{
    return QString::fromStdString(LoadString(id));
}

QFont ReadOutFont()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(13);
    return font;
}

} // namespace

CChildCadViewer::CChildCadViewer(QWidget* parent) : CChildCadViewer(parent, kSection) {}

// The help line setting is stored under the given section, so viewers with different sections
// remember it separately.
CChildCadViewer::CChildCadViewer(QWidget* parent, const char* settingsSection)
    : CDrawingViewBase(parent), m_settingsSection(settingsSection)
{
    for (int id : kTipIds)
        m_tips << Text(id);
    CSettingsFile settings;
    m_bShowHelpLine = settings.GetInt(m_settingsSection, "ShowHelpLine", 1) ? 1 : 0;
    m_tipTimer = new QTimer(this);
    m_tipTimer->setInterval(kTipMilliseconds);
    connect(m_tipTimer, &QTimer::timeout, this, &CChildCadViewer::ShowNextTip);
    m_readOutTimer = new QTimer(this);
    m_readOutTimer->setSingleShot(true);
    m_readOutTimer->setInterval(kReadOutMilliseconds);
    connect(m_readOutTimer, &QTimer::timeout, this, [this] {
        m_strReadOut.clear();
        viewport()->update();
    });
    // Without tracking, moves arrive only while a button is held, and neither the coordinates nor
    // the measure between two clicks could follow the cursor.
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    if (m_bShowHelpLine)
        ShowNextTip();
}

CChildCadViewer::~CChildCadViewer()
{
    CSettingsFile settings;
    // When several viewers share a section, the last one destroyed decides the stored value.
    settings.WriteInt(m_settingsSection, "ShowHelpLine", m_bShowHelpLine);
}

// The pointer is kept, not owned: the drawing must stay alive until another one or null is set.
// Setting the same drawing again refits the view after its contents change.
void CChildCadViewer::SetDrawing(CCadDrawing* drawing)
{
    m_pDrawing = drawing;
    m_bMeasuring = 0;
    m_tempElement.Clear(false, false);
    FitToWindow();
}

CDoubleRect CChildCadViewer::ComputeExtents()
{
    if (!m_pDrawing || !m_pDrawing->GetCurves())
        return m_rcExtents;
    CDDKCurves& list = *m_pDrawing->GetCurves();
    list.RecalcExtents(false);
    CDoubleRect rect = list.GetExtents(false);
    if (m_pDrawing->HasRaster())
        rect.Union(rect, m_pDrawing->m_rcRaster);
    // The 5% margin goes around the curves and the raster only; m_rcExtents is joined afterwards
    // without one, and acts as the smallest area shown.
    rect.InflatePercent(5.0);
    if (!m_rcExtents.IsEmpty())
        rect.Union(rect, m_rcExtents);
    return rect;
}

CPointListPoint CChildCadViewer::ClientToWorld(QPoint pixel) const
{
    return CPointListPoint(Mapping().ClientToWorldX(pixel.x()), Mapping().ClientToWorldY(pixel.y()));
}

void CChildCadViewer::DisegnaElementiDinamici(QPainter& painter)
{
    DrawDrawing(painter);
    DrawTempElement(painter);
    painter.save();
    // The drawing and the measure use the painter's mapping, but the help line and the read-out
    // are placed in viewport pixels.
    painter.resetTransform();
    if (m_bShowHelpLine)
        DrawHelpLine(painter);
    DrawCoordinates(painter);
    painter.restore();
}

void CChildCadViewer::DrawHelpLine(QPainter& painter)
{
    const int y = viewport()->height() - kHelpLineHeight;
    painter.fillRect(QRect(0, y, viewport()->width(), kHelpLineHeight), Qt::white);
    painter.setFont(ReadOutFont());
    painter.setPen(Qt::black);
    painter.drawText(QRect(kHelpLineIndent, y, viewport()->width() - kHelpLineIndent, kHelpLineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, m_strTipLine);
}

void CChildCadViewer::DrawCoordinates(QPainter& painter)
{
    // A measure's text takes precedence over the cursor coordinates, which need both their option
    // and the cursor inside the viewport.
    QString text = m_strReadOut;
    if (text.isEmpty()) {
        if (!m_bShowCoordinates || !m_bCursorInside)
            return;
        text = QString::fromStdString(
            FormatCoordinatesText(m_ptCursor.x, m_ptCursor.y, DisplayUnits().IsInches()));
    }
    painter.setFont(ReadOutFont());
    // The text's box is relative to its baseline, so its top is negative; the shift puts the
    // baseline 15 pixels below the viewport's top.
    const QRect box = painter.fontMetrics().boundingRect(text).adjusted(-2, -1, 2, 1).translated(7, 15);
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, text);
}

// The indent is counted on both sides: a viewport 300 pixels wide takes a line of up to 290.
bool CChildCadViewer::TipLineFits(const QString& line) const
{
    return QFontMetrics(ReadOutFont()).horizontalAdvance(line) + 2 * kHelpLineIndent <= viewport()->width();
}

void CChildCadViewer::ShowNextTip()
{
    // A tip longer than the help line is passed over: it shows in wider viewers.
    m_strTipLine.clear();
    // Tries each tip at most once, so the loop ends even when none fits and the line then stays
    // empty. The index moves on past rejected tips too, and after the last of six it returns to 0.
    for (int tried = 0; tried < int(m_tips.size()) && m_strTipLine.isEmpty(); ++tried) {
        const QString line = Text(kTipFormat).replace(QLatin1String("%s"), m_tips[m_nTipIndex]);
        m_nTipIndex = (m_nTipIndex + 1) % int(m_tips.size());
        if (TipLineFits(line))
            m_strTipLine = line;
    }
    // A running timer is left alone, so a tip chosen on a resize does not restart its interval.
    if (!m_tipTimer->isActive())
        m_tipTimer->start();
    viewport()->update();
}

void CChildCadViewer::HideTip()
{
    m_tipTimer->stop();
    m_strTipLine.clear();
    viewport()->update();
}

void CChildCadViewer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        FitToWindow();
        return;
    }
    if (event->button() != Qt::LeftButton || !m_pDrawing)
        return;
    CPointListPoint point = ClientToWorld(event->position().toPoint());
    AdjustCursor(point);
    // TakeClick gets the point first; when it returns true, the click neither starts nor ends a
    // measure.
    if (TakeClick(point))
        return;
    if (!m_bMeasuring) {
        m_bMeasuring = 1;
        m_ptMeasure1 = point;
        return;
    }
    // The second click ends the measure; its read-out stays a while.
    m_bMeasuring = 0;
    m_tempElement.Clear(false, false);
    m_readOutTimer->start();
    viewport()->update();
}

void CChildCadViewer::mouseMoveEvent(QMouseEvent* event)
{
    // Hovering takes the focus, so keys reach the viewer without a click.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    m_ptCursor = ClientToWorld(event->position().toPoint());
    AdjustCursor(m_ptCursor);
    m_bCursorInside = viewport()->rect().contains(event->position().toPoint());
    if (m_bMeasuring) {
        CPointListPoint second = m_ptCursor;
        // Only the local copy of the point is made orthogonal, so the cursor coordinates stay
        // true.
        if (event->modifiers() & Qt::ShiftModifier)
            MakeOrthogonal(m_ptMeasure1.x, m_ptMeasure1.y, second.x, second.y);
        m_tempElement.MakeSegment(m_ptMeasure1, second, ELEM_LINE);
        m_strReadOut = QString::fromStdString(FormatPreviewMeasureText(
            m_ptMeasure1.x, m_ptMeasure1.y, second.x, second.y, DisplayUnits().IsInches()));
        // A countdown left over from the previous measure would otherwise clear the new text while
        // the user is still measuring.
        m_readOutTimer->stop();
    }
    if (m_bMeasuring || m_bShowCoordinates)
        viewport()->update();
}

void CChildCadViewer::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        ShowFullScreenPreview();
        // The first press of a double click has already gone through mousePressEvent and may have
        // started a measure, which is dropped here.
        m_bMeasuring = 0;
        m_tempElement.Clear(false, false);
        viewport()->update();
    }
}

void CChildCadViewer::resizeEvent(QResizeEvent* event)
{
    CDrawingViewBase::resizeEvent(event);
    // Picks another tip when the present one no longer fits, or when none fitted before, as can
    // happen while the viewer is still narrow.
    if (m_bShowHelpLine && (m_strTipLine.isEmpty() || !TipLineFits(m_strTipLine)))
        ShowNextTip();
    FitToWindow();
}

std::unique_ptr<QMenu> CChildCadViewer::BuildContextMenu()
{
    auto menu = std::make_unique<QMenu>(); // owned by the caller alone
    const auto add = [&](unsigned id) {
        QAction* action = menu->addAction(Text(int(id)));
        // The command id travels in the action's data, from which contextMenuEvent reads it for
        // RunCommand.
        action->setData(id);
        return action;
    };
    add(ID_FIT);
    add(ID_ZOOM_IN);
    add(ID_ZOOM_OUT);
    menu->addSeparator();
    add(ID_SAVE_MK1);
    // The hand-over is offered only when there is a program to take it.
    if (GetCadProgramService()->IsAvailable())
        add(ID_OPEN_IN_CAD);
    if (m_bFullScreenAllowed)
        add(ID_FULL_SCREEN);
    menu->addSeparator();
    QAction* tips = add(ID_SHOW_TIPS);
    tips->setCheckable(true);
    tips->setChecked(m_bShowHelpLine);
    QAction* coordinates = add(ID_SHOW_COORDINATES);
    coordinates->setCheckable(true);
    coordinates->setChecked(m_bShowCoordinates);
    return menu;
}

void CChildCadViewer::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    // A dismissed menu returns null and runs nothing. The chosen action belongs to the menu, which
    // therefore has to live until its id is read.
    if (QAction* chosen = menu->exec(event->globalPos()))
        RunCommand(chosen->data().toUInt());
}

void CChildCadViewer::RunCommand(unsigned id)
{
    switch (id) {
    case ID_FIT:
        FitToWindow();
        break;
    case ID_ZOOM_IN:
        ZoomBy(1.5, false);
        break;
    case ID_ZOOM_OUT:
        ZoomBy(0.66666, false);
        break;
    case ID_SAVE_MK1:
        SaveDrawingAs();
        break;
    case ID_OPEN_IN_CAD:
        OpenInCadEditor();
        break;
    case ID_FULL_SCREEN:
        ShowFullScreenPreview();
        break;
    case ID_SHOW_TIPS:
        m_bShowHelpLine = !m_bShowHelpLine;
        if (m_bShowHelpLine)
            ShowNextTip();
        else
            HideTip();
        break;
    case ID_SHOW_COORDINATES:
        m_bShowCoordinates = !m_bShowCoordinates;
        viewport()->update();
        break;
    default:
        break;
    }
}

bool CChildCadViewer::ExportInInches() const
{
    return DisplayUnits().IsInches();
}

void CChildCadViewer::CancelMeasure()
{
    m_bMeasuring = 0;
    m_tempElement.Clear(false, false);
    m_strReadOut.clear();
    viewport()->update();
}

// The work gets the exploded copy when one is made, otherwise the shown drawing itself. It must
// not keep the reference, since a copy is destroyed on return; with no drawing it is not called at
// all.
void CChildCadViewer::WithExportDrawing(const std::function<void(CCadDrawing&)>& work)
{
    if (!m_pDrawing)
        return;
    std::unique_ptr<CCadDrawing> copy = MakeExplodedCopy(*m_pDrawing, ExportInInches());
    work(copy ? *copy : *m_pDrawing);
}

void CChildCadViewer::SaveDrawingAs()
{
    WithExportDrawing([](CCadDrawing& drawing) {
        if (!drawing.GetCurves())
            return;
        std::string path = "Picture.mk1";
        // Cancelling the file choice leaves before the drawing's view rectangle is changed.
        if (!ChooseSaveFile(path, LoadString(kMk1Filter), "mk1"))
            return;
        drawing.m_rcView = drawing.GetCurves()->GetExtents(false);
        drawing.SaveFile(path, false);
    });
}

void CChildCadViewer::OpenInCadEditor()
{
    ICadProgramService* program = GetCadProgramService();
    // Tested again here because RunCommand can be called with this id without the menu having
    // offered it.
    if (!program->IsAvailable())
        return;
    WithExportDrawing([program](CCadDrawing& drawing) {
        const std::string path = NextHandOverDrawingPath();
        // The program is started only on a file that was saved successfully.
        if (drawing.SaveFile(path, false))
            program->OpenFile(path);
    });
}

void CChildCadViewer::ShowFullScreenPreview()
{
    // A double click arrives here without passing the menu, so the permission is checked again.
    if (!m_bFullScreenAllowed || !m_pDrawing)
        return;
    CDrawingPreviewDlg dialog(m_pDrawing, true, this);
    dialog.DoModal();
}
