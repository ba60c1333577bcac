/*
 * Turns, flips and crops a picture, takes two calibration points on it and saves the result.
 * Buttons and menu entries both end in OnCommand, which either alters m_image at once or sets a
 * click mode; clicks on the picture then reach OnPictureClick, which moves that mode on. Changed
 * carries the mode to the rubber band, the status line and the OK button, so a change of the mode
 * or the image has to be followed by it. OnOK hands the points back in m_nNoseX to m_nTailY, and
 * these are filled only once the picture is saved.
 */
#include "fuselage/gui/dialogs/ImageCalibrationDlg.h"

#include "core/MessageService.h"
#include "fuselage/gui/dialogs/CalibrationPicture.h"
#include "ui/ControlId.h"
#include "ui/DialogMenu.h"
#include "ui/DialogText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kSideCaption = 64076; // "Side image setting :"
constexpr int kTopCaption = 64077;  // "Top image setting :"
constexpr int kCantOpen = 64085;    // "Impossible to open/view this Image"
constexpr int kNoseNotLeft = 64082; // "The Nose point must be on the lest of the Tail point..."
constexpr int kTooNear = 64098;     // "Invalid calibration points (probably too near)"
constexpr int kExitUnsaved = 64072; // "Do you really want to exit without saving actual data?"
constexpr int kStatusReady = 64084; // "You can press 'OK' now"
constexpr int kStatusCalibrate = 64083;
// Indexed by ClickMode, so the entries must keep the order of that enum: kNose is 3 and gives
// 64080. The 0 for kNone is never shown, because UpdateStatus picks another text in that mode.
constexpr int kStatusByMode[] = {0, 64078, 64079, 64080, 64081};
// A former's picture: its axis runs from the upper to the lower point.
constexpr int kFormerStatusCalibrate = 64410;
// Same order as kStatusByMode; the two crop texts are shared, and only the two point texts differ.
constexpr int kFormerStatusByMode[] = {0, 64078, 64079, 64411, 64412};
constexpr int kUpperNotAbove = 64413;
// Calibration points at most this far apart are refused.
constexpr int kNearestPoints = 4;
// Menu texts are looked up with the menu number in the upper 16 bits and the command in the lower
// ones: ID_FIT gives 8650752 + 32773 = 8683525.
constexpr unsigned kMenu = 132u << 16;
constexpr int kZoomMenu = 65022, kRotateMenu = 65023, kFlipMenu = 65024;

// The id serves three times: as control id, as key of the button's text in the dialog, and as the
// command given to OnCommand.
struct ToolButton {
    int id;
    int tip;
};
constexpr ToolButton kButtons[] = {
    {CImageCalibrationDlg::IDC_CALIBRATE, 64087},  {CImageCalibrationDlg::IDC_ROTATE_CW, 64088},
    {CImageCalibrationDlg::IDC_ROTATE_CCW, 64089}, {CImageCalibrationDlg::IDC_ROTATE_180, 64090},
    {CImageCalibrationDlg::IDC_FLIP_H, 64091},     {CImageCalibrationDlg::IDC_FLIP_V, 64092},
    {CImageCalibrationDlg::IDC_CROP, 64093},       {CImageCalibrationDlg::IDC_FIT, 64094},
    {CImageCalibrationDlg::IDC_ZOOM_IN, 64095},    {CImageCalibrationDlg::IDC_ZOOM_OUT, 64096},
};

} // namespace

// Builds the whole window in code. A picture that can't be loaded is reported, but the dialog is
// still built; OK then depends on m_image.IsCalibrated as usual.
CImageCalibrationDlg::CImageCalibrationDlg(const std::string& source, const std::string& destination,
                                           int side, QWidget* parent)
    : CContextDialog(side == kFormerPicture ? IDD_FORMER : IDD, parent), m_nUse(side),
      m_strDestination(destination)
{
    const unsigned idd = ForFormer() ? IDD_FORMER : IDD;
    setWindowTitle(ForFormer() ? DialogText(idd, 0) : LoadQString(side ? kSideCaption : kTopCaption));
    auto* tools = new QHBoxLayout;
    for (const ToolButton& b : kButtons) {
        auto* button = CreateControl<QToolButton>(this, b.id, {});
        button->setText(DialogText(idd, unsigned(b.id)));
        button->setToolTip(LoadQString(b.tip));
        tools->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, id = b.id] { OnCommand(id); });
    }
    tools->addStretch(1);
    tools->addWidget(new QLabel(DialogText(idd, kUnnamedTextItem), this));
    m_fade = CreateControl<QSlider>(this, IDC_FADE, {});
    m_fade->setOrientation(Qt::Horizontal);
    m_fade->setRange(0, 255);
    m_fade->setValue(128);
    m_fade->setTickPosition(QSlider::TicksBelow);
    m_fade->setTickInterval(128);
    m_fade->setFixedWidth(160);
    tools->addWidget(m_fade);

    m_picture = CreateControl<CCalibrationPicture>(this, IDC_PICTURE, {});
    connect(m_picture, &CCalibrationPicture::Clicked, this, &CImageCalibrationDlg::OnPictureClick);
    // The fade is applied when the handle is let go, not at each step of the drag.
    connect(m_fade, &QSlider::sliderReleased, this, [this] { m_picture->SetFade(m_fade->value()); });

    m_status = CreateControl<QLabel>(this, IDC_STATUS, {});
    m_status->setWordWrap(true);
    m_ok = CreateControl<QPushButton>(this, IDOK, {});
    m_ok->setText(DialogText(idd, IDOK));
    auto* cancel = CreateControl<QPushButton>(this, IDCANCEL, {});
    cancel->setText(DialogText(idd, IDCANCEL));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_ok);
    bottom->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_picture, 1);
    layout->addLayout(bottom);
    // Needs the layout made just above, since the menu bar is attached through layout().
    BuildMenu();

    if (!m_image.Load(source))
        AfxMessageBox(kCantOpen, MB_ICONERROR);
    m_picture->SetImage(&m_image);
    // Setting the slider's value emits no sliderReleased, so the starting fade is passed by hand
    // and has to match the 128 given to the slider.
    m_picture->SetFade(128);
    UpdateStatus();
}

void CImageCalibrationDlg::BuildMenu()
{
    auto* bar = new QMenuBar(this);
    // Ties a menu command to the id of the matching button, so that both run the same case in
    // OnCommand.
    const auto add = [this](QWidget* menu, unsigned id, int button) {
        QAction* action = AddDialogMenuCommand(this, menu, id, LoadQString(int(kMenu + id)));
        connect(action, &QAction::triggered, this, [this, button] { OnCommand(button); });
    };
    add(bar, ID_CALIBRATE, IDC_CALIBRATE);
    QMenu* rotate = bar->addMenu(LoadQString(kRotateMenu));
    add(rotate, ID_ROTATE_CW, IDC_ROTATE_CW);
    add(rotate, ID_ROTATE_CCW, IDC_ROTATE_CCW);
    add(rotate, ID_ROTATE_180, IDC_ROTATE_180);
    QMenu* flip = bar->addMenu(LoadQString(kFlipMenu));
    add(flip, ID_FLIP_H, IDC_FLIP_H);
    add(flip, ID_FLIP_V, IDC_FLIP_V);
    add(bar, ID_CROP, IDC_CROP);
    QMenu* zoom = bar->addMenu(LoadQString(kZoomMenu));
    add(zoom, ID_FIT, IDC_FIT);
    add(zoom, ID_ZOOM_IN, IDC_ZOOM_IN);
    add(zoom, ID_ZOOM_OUT, IDC_ZOOM_OUT);
    layout()->setMenuBar(bar);
}

// Calibrate and crop only start a click mode, and the zoom commands return early because neither
// image nor mode changes. Turns and flips leave the switch by break to reach the common refresh at
// the end.
void CImageCalibrationDlg::OnCommand(int button)
{
    switch (button) {
    case IDC_CALIBRATE:
        SetClickMode(kNose);
        return;
    case IDC_CROP:
        SetClickMode(kCropFirst);
        return;
    case IDC_FIT:
        m_picture->Fit();
        return;
    case IDC_ZOOM_IN:
        m_picture->ZoomByCentred(1.5);
        return;
    case IDC_ZOOM_OUT:
        // Nearly the inverse of 1.5: zooming in and then out leaves a factor of 0.99999.
        m_picture->ZoomByCentred(0.66666);
        return;
    case IDC_ROTATE_CW:
        m_image.Rotate(90);
        break;
    case IDC_ROTATE_CCW:
        // Angles count clockwise, so a quarter turn to the left is 270.
        m_image.Rotate(270);
        break;
    case IDC_ROTATE_180:
        m_image.Rotate(180);
        break;
    case IDC_FLIP_H:
        m_image.FlipHorizontal();
        break;
    case IDC_FLIP_V:
        m_image.FlipVertical();
        break;
    default:
        return;
    }
    // A quarter turn swaps width and height, so the view is fitted anew.
    m_picture->Fit();
    Changed();
}

bool CImageCalibrationDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // Near full screen: the picture wants all the room it can get.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Leaves 10 pixels free on each side: an area of 1920 by 1040 gives a window of 1900 by
        // 1020.
        setGeometry(area.left() + 10, area.top() + 10, area.width() - 20, area.height() - 20);
    }
    return true;
}

QString CImageCalibrationDlg::GetStatusText() const
{
    return m_status->text();
}

void CImageCalibrationDlg::UpdateStatus()
{
    int text = (ForFormer() ? kFormerStatusByMode : kStatusByMode)[m_nClickMode];
    if (m_nClickMode == kNone)
        text = m_image.IsCalibrated() ? kStatusReady
               : ForFormer()          ? kFormerStatusCalibrate
                                      : kStatusCalibrate;
    m_status->setText(LoadQString(text));
    // OK stays off while clicks are still expected, even if an earlier calibration exists.
    // OnCancel reads this state to decide whether to ask before closing.
    m_ok->setEnabled(m_nClickMode == kNone && m_image.IsCalibrated());
}

void CImageCalibrationDlg::Changed()
{
    using P = CCalibrationPicture;
    // A band is shown only while a second point is awaited, and starts at the first one: a
    // rectangle from m_cropCorner or a line from m_nose.
    m_picture->SetRubberBand(m_nClickMode == kCropSecond ? P::kCropRectangle
                             : m_nClickMode == kTail     ? P::kAxisLine
                                                         : P::kNoBand,
                             m_nClickMode == kCropSecond ? m_cropCorner : m_nose, ForFormer());
    UpdateStatus();
}

// Also restarts a sequence half done: choosing calibrate while the second point is awaited goes
// back to the first, and the next click overwrites m_nose.
void CImageCalibrationDlg::SetClickMode(ClickMode mode)
{
    m_nClickMode = mode;
    Changed();
}

// Each click moves the mode one step: kCropFirst, kCropSecond, kNone for a crop, and kNose, kTail,
// kNone for a calibration. A click in kNone is ignored and refreshes nothing.
void CImageCalibrationDlg::OnPictureClick(QPoint pixel, bool shift)
{
    switch (m_nClickMode) {
    case kCropFirst:
        m_cropCorner = pixel;
        m_nClickMode = kCropSecond;
        break;
    case kCropSecond:
        m_nClickMode = kNone;
        m_image.Crop(m_cropCorner, pixel);
        m_picture->Fit();
        break;
    case kNose:
        m_nose = pixel;
        m_nClickMode = kTail;
        break;
    case kTail: {
        // The mode ends whether or not the points are accepted; after a refusal the user has to
        // choose calibrate again.
        m_nClickMode = kNone;
        m_picture->Fit();
        // Shift keeps the second point on the axis through the first.
        if (ForFormer()) {
            // With the upper point at (120, 40), a Shift click at (133, 400) gives (120, 400), an
            // exactly vertical axis.
            const QPoint lower(shift ? m_nose.x() : pixel.x(), pixel.y());
            if (m_image.CalibrateVertical(m_nose, lower) == CCalibrationImage::kUpperNotAbove)
                AfxMessageBox(kUpperNotAbove, MB_ICONERROR);
            break;
        }
        // Here Shift keeps the height instead: a nose at (50, 200) and a click at (600, 212) give
        // (600, 200).
        const QPoint tail(pixel.x(), shift ? m_nose.y() : pixel.y());
        if (m_image.Calibrate(m_nose, tail) == CCalibrationImage::kNoseNotLeft)
            AfxMessageBox(kNoseNotLeft, MB_ICONERROR);
        break;
    }
    case kNone:
        return;
    }
    Changed();
}

void CImageCalibrationDlg::OnOK()
{
    if (!m_image.IsCalibrated())
        return;
    // The points come from m_image, not from m_nose, which merely holds the first click. Their
    // signed distance along the axis must exceed 4 pixels: x values of 100 and 104 are refused,
    // 100 and 105 pass.
    const QPoint nose = m_image.GetNose(), tail = m_image.GetTail();
    // Checked before writing, so that a refused OK leaves the file as it was.
    if ((ForFormer() ? tail.y() - nose.y() : tail.x() - nose.x()) <= kNearestPoints) {
        AfxMessageBox(kTooNear, MB_ICONERROR);
        return;
    }
    if (!m_image.Save(m_strDestination)) {
        AfxMessageBox(kCantOpen, MB_ICONERROR);
        return;
    }
    // Reached only after a successful save, so a failed OK leaves the results untouched and the
    // dialog open.
    m_nNoseX = nose.x();
    m_nNoseY = nose.y();
    m_nTailX = tail.x();
    m_nTailY = tail.y();
    EndDialog(IDOK);
}

// The first Cancel during a click sequence only ends that sequence; the next one closes the
// dialog.
void CImageCalibrationDlg::OnCancel()
{
    if (m_nClickMode != kNone) {
        SetClickMode(kNone);
        return;
    }
    // An enabled OK button means there is a calibration to lose; without one the dialog closes
    // without a question.
    if (m_ok->isEnabled() && AfxMessageBox(kExitUnsaved, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    EndDialog(IDCANCEL);
}
