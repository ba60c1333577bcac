/*
 * Supplies what the CAM dialogs share when they build themselves in code: controls placed by
 * dialog units, picture frames painted by a function of their owner, tool drawings and combo
 * texts. The tool drawings follow one path: a tool, either a sample made up for its type or the
 * caller's own, gives its side profile, a view is fitted to the profile's extents, and a canvas
 * draws it through the caller's painter. The painting function held by a picture control is the
 * only state kept between calls.
 */
#include "cam/gui/CamDialogControls.h"

#include "cam/records/Tool.h"
#include "cam/values/ToolValues.h"
#include "core/ViewTransform.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"

#include <QComboBox>
#include <QPainter>

#include <algorithm>

QWidget* PlaceCamControl(QWidget* dialog, QWidget* control, int id, const QRect& units)
{
    SetCtrlId(control, id);
    // Geometry is relative to the parent widget, so the control must already be a child of this
    // dialog to land on the template's rows.
    control->setGeometry(CDialogUnits(dialog).MapDialogRect(units));
    return control;
}

CCamPicture::CCamPicture(QWidget* parent) : QWidget(parent) {}

void CCamPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect all = rect();
    painter.setPen(palette().color(QPalette::Mid));
    // drawRect strokes one pixel past the given width and height, so the right and bottom edges
    // are drawn in by 1 to stay inside the widget.
    painter.drawRect(all.adjusted(0, 0, -1, -1));
    const QRect inside = all.adjusted(2, 2, -2, -2);
    painter.fillRect(inside, Qt::white);
    if (m_painter) {
        painter.save();
        // The clip is one pixel tighter than the rectangle handed over, which keeps a white rim.
        // In a widget 100 wide the owner is given x 2 to 97 and can mark 3 to 96.
        painter.setClipRect(inside.adjusted(1, 1, -1, -1));
        m_painter(painter, inside);
        painter.restore();
    }
}

QString CamUnitName(bool inches)
{
    return LoadQString(inches ? 62760 : 64316);
}

namespace {

// A cutter of each type with sizes its outline accepts.
CTool SampleTool(int type)
{
    CTool tool;
    tool.m_nType = type;
    tool.m_dDiameter = 10.0;
    switch (type) {
    case TOOL_RADIUSED_SLOT_DRILL:
        tool.m_dTipRadius = 2.5;
        break;
    case TOOL_V_BIT:
        tool.m_dAngle = 90.0;
        break;
    case TOOL_RADIUSED_ENGRAVING:
        tool.m_dAngle = 30.0;
        tool.m_dTipRadius = 1.5;
        break;
    case TOOL_FLAT_ENGRAVING:
        tool.m_dAngle = 30.0;
        tool.m_dFlatRadius = 1.5;
        break;
    case TOOL_RADIUSED_FLAT_ENGRAVING:
        tool.m_dAngle = 30.0;
        tool.m_dTipRadius = 1.0;
        tool.m_dFlatRadius = 1.0;
        break;
    case TOOL_OGEE:
        tool.m_dTipRadius = 2.0;
        tool.m_dInnerDiameter = 2.0;
        break;
    case TOOL_ROMAN_OGEE:
        tool.m_dTipRadius = 1.5;
        tool.m_dStep = 1.0;
        tool.m_dInnerDiameter = 2.0;
        break;
    case TOOL_ROUNDOVER:
        tool.m_dTipRadius = 3.0;
        tool.m_dInnerDiameter = 4.0;
        break;
    case TOOL_RAISED_PANEL_COVE:
        tool.m_dTipRadius = 3.0;
        tool.m_dInnerDiameter = 6.0;
        break;
    case TOOL_RAISED_PANEL_OGEE:
    case TOOL_RAISED_PANEL_STRAIGHT:
        tool.m_dHeight2 = 6.0;
        tool.m_dAngle = 20.0;
        tool.m_dMinorHeight = 3.0;
        tool.m_dInnerDiameter = 2.0;
        break;
    // The remaining types are sampled from the diameter alone.
    default:
        break;
    }
    // No field is named as the typed one, since all sizes here come from the cases above.
    ApplyToolCouplings(tool, ToolField::none);
    return tool;
}

// The outline of the tool fitted into the rectangle; where its extents
// went on the device in *drawn when asked.
bool DrawOutline(QPainter& painter, const QRect& inside, const CTool& tool, int margin,
                 QRect* drawn = nullptr)
{
    CDDKCurves profile;
    tool.BuildProfile(profile);
    if (profile.GetCount() == 0)
        return false;
    profile.RecalcExtents(false);
    const CDoubleRect extents = profile.GetExtents(false);
    const QRect fit = inside.adjusted(margin, margin, -margin, -margin);
    // The tool has an outline even when there is no room for it, so the result is still true;
    // nothing is drawn and *drawn keeps the caller's value.
    if (fit.width() < 2 || fit.height() < 2)
        return true;
    CViewTransform view;
    view.FitRect(RECT{fit.left(), fit.top(), fit.right(), fit.bottom()}, extents, true, 0);
    // The view may turn the y axis over, so the mapped corners are put in order before use.
    if (drawn)
        *drawn = QRect(QPoint(view.ToDeviceX(extents.left), view.ToDeviceY(extents.top)),
                       QPoint(view.ToDeviceX(extents.right), view.ToDeviceY(extents.bottom)))
                     .normalized();
    CDrawCanvas canvas;
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.BeginDraw();
    profile.Draw(canvas);
    canvas.EndDraw();
    return true;
}

} // namespace

QImage CutterPicture(int index)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (index <= 0) {
        painter.setPen(QColor(128, 96, 0));
        painter.setBrush(QColor(240, 200, 80));
        painter.drawRect(QRectF(2.5, 6.5, 15, 10));
        painter.drawRect(QRectF(2.5, 4.5, 6, 2));
        return image;
    }
    // Indices 1 to 7 are the types 0 to 6, so index 3 draws type 2; the shared picture 8 is drawn
    // as an ogee.
    const int type = index >= 8 ? TOOL_OGEE : index - 1;
    DrawOutline(painter, QRect(0, 0, 20, 20), SampleTool(type), 1);
    return image;
}

void DrawTypeDiagram(QPainter& painter, const QRect& inside, int type)
{
    // A type outside the table, such as the -1 of a group, is drawn as type 0.
    if (type < 0 || type >= TOOL_TYPE_COUNT)
        type = 0;
    QRect cutter;
    // The 18 pixels kept free below, with the margin of 10, leave 28 under the fitted cutter. The
    // dimension needs 21 of them: 8 down to the line, 1 more to the text and 12 for its height.
    if (!DrawOutline(painter, inside.adjusted(0, 0, 0, -18), SampleTool(type), 10, &cutter))
        return;
    // The diameter across the cutter's foot.
    const int y = cutter.bottom() + 8;
    painter.setPen(QColor(0, 0, 160));
    painter.drawLine(cutter.left(), y, cutter.right(), y);
    for (int x : {cutter.left(), cutter.right()})
        painter.drawLine(x, y - 3, x, y + 3);
    painter.drawText(QRect(cutter.left(), y + 1, cutter.width(), 12), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("D"));
}

bool DrawToolProfile(QPainter& painter, const QRect& inside, const CTool& tool)
{
    return DrawOutline(painter, inside, tool, 10);
}

void FillComboFromDialogTexts(QComboBox* combo, unsigned dialogId, unsigned first, int count)
{
    // Item i shows text first + i, so the texts must have consecutive ids, and the combo's index
    // can serve as the stored value.
    combo->clear();
    for (int i = 0; i < count; ++i)
        combo->addItem(DialogText(dialogId, first + unsigned(i)));
}
