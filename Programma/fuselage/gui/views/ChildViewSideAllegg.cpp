/*
 * Lets the elements on one layer be edited by their grips, holds a drag to set directions about a
 * pivot and shows the pointer's position. A press first goes through the base class, which gathers
 * the grips; if the only one belongs to a single-grip element, its place is kept as the pivot.
 * SnapCursor then corrects the current point about that pivot for as long as it is set. Renewing
 * the selection drops the pivot. Coordinates stay in millimetres and are converted only for
 * display.
 */
#include "fuselage/gui/views/ChildViewSideAllegg.h"

#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/views/PivotSnap.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kLabelsLayer = 64390; // "Labels"
constexpr double kInchesPerMm = 0.03937007874015748;

} // namespace

CChildViewSideAllegg::CChildViewSideAllegg(QWidget* parent) : CEditorViewBase(parent) {}

QString CChildViewSideAllegg::FormatPosition(const CPointListPoint& point)
{
    return QString::fromStdString(DisplayUnits().FormatValueWithUnit(point.x, 2, 3) + ", " +
                                  DisplayUnits().FormatValueWithUnit(point.y, 2, 3));
}

// The pivot goes first, since its element may not be selected any more. Every element is
// deselected, erased ones too, but only live elements on the labels layer are selected again.
void CChildViewSideAllegg::RenewLayerSelection()
{
    m_bPivot = 0;
    if (!m_pOwner || !m_pOwner->GetCurves())
        return;
    CDDKCurves& list = *m_pOwner->GetCurves();
    const std::string labels = LoadString(kLabelsLayer);
    for (CElement* element : list) {
        element->SetSelected(false, 0);
        if (!element->IsErased() && list.GetLayerName(element->GetLayer()) == labels)
            element->SetSelected(true, 0);
    }
}

void CChildViewSideAllegg::mousePressEvent(QMouseEvent* event)
{
    // Has to run first: the tests below read the grip lists that the press fills.
    CEditorViewBase::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !m_pOwner || !m_pOwner->GetCurves() ||
        m_nCommandCode != kCodeNone)
        return;
    // One vertex grip of an element that has only that grip: the pivot.
    m_bPivot = 0;
    if (m_gripIds[0].size() != 1 || !m_gripIds[1].empty() || !m_gripIds[2].empty())
        return;
    CElement* element = m_pOwner->GetCurves()->FindById(int32_t(m_gripIds[0][0]));
    CPointList grips;
    // An element with two or more grips, such as a line with its two ends, gives no pivot. The
    // point is copied, so the pivot stays where it was pressed while the element itself moves.
    if (element && element->GetGrips(&grips, true) && grips.size() == 1) {
        m_ptPivot = *grips[0];
        m_bPivot = 1;
    }
}

void CChildViewSideAllegg::SnapCursor(QPoint pixel)
{
    CEditorViewBase::SnapCursor(pixel);
    if (!m_bPivot)
        return;
    CPivotDirections directions;
    directions.step = g_Opzioni.PolarSnapStep;
    directions.base = g_Opzioni.PolarSnapOffset;
    // The further angles join the regular step only when the option is on; each one is stored in
    // the x of a point.
    if (g_Opzioni.PolarSnapUsaAltriAngoli)
        for (const auto& angle : g_Opzioni.PolarSnapAltriAngoli)
            directions.extra.push_back(angle->x);
    // Works on the point the base class has already snapped, with a reach of twice the pick
    // tolerance.
    SnapAboutPivot(m_ptCurrent, m_ptPivot, directions, 2 * PickTolerance());
}

void CChildViewSideAllegg::mouseMoveEvent(QMouseEvent* event)
{
    CEditorViewBase::mouseMoveEvent(event);
    // The second step of a measurement keeps its own prompt, so the read-out leaves the text alone
    // then.
    if (m_bPositionReadout && m_nCommandStep != kStepMeasureSecond) {
        m_strTip = FormatPosition(m_ptCurrent);
        SetPromptText(m_strTip);
    }
}

void CChildViewSideAllegg::DisegnaElementiDinamici(QPainter& painter)
{
    CEditorViewBase::DisegnaElementiDinamici(painter);
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(pointer))
        return;
    // This is the raw pointer position, not the snapped m_ptCurrent that the prompt shows, so the
    // two can differ.
    const CPointListPoint p = ClientToWorld(pointer);
    const bool inches = DisplayUnits().IsInches();
    const double k = inches ? kInchesPerMm : 1.0;
    const QString unit = inches ? QStringLiteral("in") : QStringLiteral("mm");
    // Each arg call fills the lowest marker left, so the one unit replaces both places marked 2.
    // At x = 25.4 mm in inches the text begins "x = 1.00 in".
    const QString text =
        QStringLiteral("x = %1 %2, y = %3 %2").arg(p.x * k, 0, 'f', 2).arg(unit).arg(p.y * k, 0, 'f', 2);
    painter.save();
    // The text is placed in window pixels, so the drawing's scaling and scrolling must not act on
    // it; restore brings them back.
    painter.resetTransform();
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(13);
    painter.setFont(font);
    // The text's rectangle is relative to its baseline, so it is shifted by the same offset that
    // drawText uses below; otherwise the white box would miss the text.
    const QRect box =
        painter.fontMetrics().boundingRect(text).translated(5, 2 + painter.fontMetrics().ascent());
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(5, 2 + painter.fontMetrics().ascent(), text);
    painter.restore();
}
