/*
 * Wraps a drawing viewer in a resizable dialog with buttons for fit and zoom and a slider for the
 * picture's transparency. The constructor creates the controls and the viewer and connects them;
 * OnInitDialog then decides what is visible, anchors the controls and sets the first size. A
 * hidden placeholder label marks the viewer's area: the anchors stretch it, and PlaceViewer copies
 * its rectangle to the viewer after each resize. The drawing is only borrowed, so it must outlive
 * the dialog.
 */
#include "fuselage/gui/views/DrawingPreviewDlg.h"

#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

namespace {

constexpr int kFitTip = 64094;
constexpr int kZoomInTip = 64095;
constexpr int kZoomOutTip = 64096;
// Shared by the slider and the viewer, so that both start from the same value; as the tick
// interval it also puts a mark near the middle of the range.
constexpr int kHalfTransparent = 128;

using K = DialogControlKind;
const DialogTemplate kDrawingPreviewDlgTemplate{
    CDrawingPreviewDlg::IDD,
    {487, 290},
    {
        {CDrawingPreviewDlg::IDC_PLACEHOLDER, K::Label, {7, 7, 473, 255}},
        {CDrawingPreviewDlg::IDC_FIT, K::PushButton, {7, 269, 22, 14}},
        {CDrawingPreviewDlg::IDC_ZOOM_IN, K::PushButton, {32, 269, 22, 14}},
        {CDrawingPreviewDlg::IDC_ZOOM_OUT, K::PushButton, {57, 269, 22, 14}},
        {CDrawingPreviewDlg::IDC_TRANSPARENCY_LABEL, K::Label, {240, 272, 55, 8}},
        {IDCANCEL, K::PushButton, {430, 269, 50, 14}},
    }};

} // namespace

CDrawingPreviewDlg::CDrawingPreviewDlg(CCadDrawing* drawing, bool fullScreen, QWidget* parent)
    : CResizableDialog(IDD, parent), m_pDrawing(drawing), m_bFullScreen(fullScreen)
{
    CreateDialogControls(this, kDrawingPreviewDlgTemplate);
    GetDlgItem(this, IDC_PLACEHOLDER)->setVisible(false);
    // The slider is not in the template and is created by hand, in the same dialog units: it runs
    // from 298 to 423, between its label and the button at 430.
    m_transparency =
        CreateControl<QSlider>(this, IDC_TRANSPARENCY, CDialogUnits(this).MapDialogRect({298, 269, 125, 14}));
    m_transparency->setOrientation(Qt::Horizontal);
    m_transparency->setRange(0, 255);
    m_transparency->setValue(kHalfTransparent);
    m_transparency->setTickPosition(QSlider::TicksBelow);
    m_transparency->setTickInterval(kHalfTransparent);
    // The dialog is the viewer's parent, so Qt deletes the viewer with it.
    m_viewer = new CChildCadViewer(this);
    m_viewer->m_bFullScreenAllowed = 0;

    const std::pair<int, int> tips[] = {
        {IDC_FIT, kFitTip}, {IDC_ZOOM_IN, kZoomInTip}, {IDC_ZOOM_OUT, kZoomOutTip}};
    for (const auto& [id, tip] : tips)
        GetDlgItem(this, id)->setToolTip(QString::fromStdString(LoadString(tip)));
    const auto button = [this](int id) { return qobject_cast<QPushButton*>(GetDlgItem(this, id)); };
    connect(button(IDC_FIT), &QPushButton::clicked, m_viewer, &CChildCadViewer::FitToWindow);
    // The two factors are near inverses: 900 pixels grow to 1350 and shrink back to about 900. The
    // zoom is not centred on the cursor, which is over the button at that moment.
    connect(button(IDC_ZOOM_IN), &QPushButton::clicked, this, [this] { m_viewer->ZoomBy(1.5, false); });
    connect(button(IDC_ZOOM_OUT), &QPushButton::clicked, this,
            [this] { m_viewer->ZoomBy(0.66666666, false); });
    // Connected to the release and not to each change, so a drag along the slider costs one
    // redraw.
    connect(m_transparency, &QSlider::sliderReleased, this,
            [this] { m_viewer->SetImageTransparency(m_transparency->value()); });
}

bool CDrawingPreviewDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    if (!m_pDrawing)
        return false;
    // The transparency only means something over a background picture.
    const bool picture = m_pDrawing->HasRaster();
    m_transparency->setVisible(picture);
    GetDlgItem(this, IDC_TRANSPARENCY_LABEL)->setVisible(picture);
    // The placeholder is tied to two opposite corners and so grows with the dialog; the buttons
    // and the slider keep their size and follow their corner.
    AddAnchor(GetDlgItem(this, IDC_PLACEHOLDER), AnchorTopLeft, AnchorBottomRight);
    for (int id : {IDC_FIT, IDC_ZOOM_IN, IDC_ZOOM_OUT})
        AddAnchor(GetDlgItem(this, id), AnchorBottomLeft);
    for (int id : {int(IDC_TRANSPARENCY_LABEL), int(IDC_TRANSPARENCY), int(IDCANCEL)})
        AddAnchor(GetDlgItem(this, id), AnchorBottomRight);
    // Done after the anchors are set, so the controls follow this change of size as well. An
    // available area of 1920 by 1040 gives a dialog of 1900 by 1020.
    if (m_bFullScreen)
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            setGeometry(area.left() + 10, area.top() + 10, area.width() - 20, area.height() - 20);
        }
    m_viewer->SetImageTransparency(kHalfTransparent);
    // Needed even though resizing places the viewer too, because without full screen no resize has
    // to happen here.
    PlaceViewer();
    return true;
}

void CDrawingPreviewDlg::resizeEvent(QResizeEvent* event)
{
    // The base class must move the anchored controls first, because PlaceViewer reads the
    // placeholder's new rectangle.
    CResizableDialog::resizeEvent(event);
    PlaceViewer();
}

void CDrawingPreviewDlg::PlaceViewer()
{
    if (!m_viewer)
        return;
    m_viewer->setGeometry(GetDlgItem(this, IDC_PLACEHOLDER)->geometry());
    m_viewer->show();
    m_viewer->SetDrawing(m_pDrawing);
}
