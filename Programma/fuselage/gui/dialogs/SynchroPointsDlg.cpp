/*
 * Runs the dialog that pairs up points on a front and a rear section curve. Edits go straight into
 * the dialog's two curve elements. The drawing is then built again from both of them and the
 * viewer repaints it, so the curves hold the state and the drawing is derived from them. Clicks in
 * the viewer change whichever curve the radio buttons make active, while the push buttons clear
 * one curve or generate points for both. Whenever points change, the two counts are compared
 * again, and that result drives the status text, the 3D preview button and whether OK may close
 * the dialog.
 */
#include "fuselage/gui/dialogs/SynchroPointsDlg.h"

#include "core/MessageService.h"
#include "core/ProgramContext.h"
#include "core/UnitsDialog.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/gui/views/ChildCadViewer4.h"
#include "fuselage/project/Progetto.h"
#include "fuselage/views/SynchroPoints.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/controls/Labels.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWheelEvent>

namespace {

// String ids for the status line and message boxes. kUnmatching serves both, as the red status
// text and as the error shown when OK is refused.
constexpr int kCannotCreate = 64559;
constexpr int kUnmatching = 64560;
constexpr int kAllOk = 64561;
constexpr int kStandardFailed = 64595;

using K = DialogControlKind;
// Positions are in dialog units. The placeholder spans x 205 to 493 and ends at y 295, just above
// the button row at 302. The status label is not listed here because the constructor creates it
// separately.
const DialogTemplate kSynchroPointsDlgTemplate{
    CSynchroPointsDlg::IDD,
    {500, 322},
    {
        {IDC_STATIC, K::GroupBox, {7, 4, 190, 34}},
        {CSynchroPointsDlg::IDC_CLEAR_FRONT, K::PushButton, {14, 16, 176, 14}},
        {IDC_STATIC, K::GroupBox, {7, 40, 190, 34}},
        {CSynchroPointsDlg::IDC_CLEAR_REAR, K::PushButton, {14, 52, 176, 14}},
        {CSynchroPointsDlg::IDC_FRONT_ACTIVE, K::RadioButton, {7, 80, 190, 10}},
        {CSynchroPointsDlg::IDC_REAR_ACTIVE, K::RadioButton, {7, 92, 190, 10}},
        {CSynchroPointsDlg::IDC_STANDARD, K::PushButton, {7, 108, 190, 14}},
        {CSynchroPointsDlg::IDC_AUTO_SHARP, K::PushButton, {7, 126, 190, 14}},
        {CSynchroPointsDlg::IDC_ADD, K::RadioButton, {7, 148, 190, 10}},
        {CSynchroPointsDlg::IDC_DELETE, K::RadioButton, {7, 160, 190, 10}},
        {CSynchroPointsDlg::IDC_MEASURE, K::RadioButton, {7, 172, 190, 10}},
        {CSynchroPointsDlg::IDC_SHOW_BOTH, K::CheckBox, {7, 190, 190, 10}},
        {CSynchroPointsDlg::IDC_SHOW_LINES, K::CheckBox, {7, 202, 190, 10}},
        {CSynchroPointsDlg::IDC_SHOW_VERTICES, K::CheckBox, {7, 214, 190, 10}},
        {CSynchroPointsDlg::IDC_SHOW_LABELS, K::CheckBox, {7, 226, 190, 10}},
        {CSynchroPointsDlg::IDC_SHOW_ARROWS, K::CheckBox, {7, 238, 190, 10}},
        {CSynchroPointsDlg::IDC_PREVIEW_3D, K::PushButton, {7, 256, 90, 14}},
        {CSynchroPointsDlg::IDC_PLACEHOLDER, K::Label, {205, 7, 288, 288}},
        {IDOK, K::DefPushButton, {333, 302, 50, 14}},
        {IDCANCEL, K::PushButton, {388, 302, 50, 14}},
        {IDHELP, K::PushButton, {443, 302, 50, 14}},
    }};

// The order must match the flags array in DoDataExchange, which pairs the two by index. Reordering
// only one of them would tie check boxes to the wrong options.
constexpr int kChecks[] = {CSynchroPointsDlg::IDC_SHOW_VERTICES, CSynchroPointsDlg::IDC_SHOW_BOTH,
                           CSynchroPointsDlg::IDC_SHOW_LABELS, CSynchroPointsDlg::IDC_SHOW_LINES,
                           CSynchroPointsDlg::IDC_SHOW_ARROWS};

} // namespace

CSynchroPointsDlg::CSynchroPointsDlg(QWidget* parent)
    : CResizableDialog(IDD, parent), m_pDrawing(std::make_unique<CCadDrawing>())
{
    CreateDialogControls(this, kSynchroPointsDlgTemplate);
    // The placeholder is never shown. It only reserves the rectangle that PlaceViewer copies to
    // the viewer.
    GetDlgItem(this, IDC_PLACEHOLDER)->setVisible(false);
    // Starts at y 270, directly under the 3D preview button, which occupies 256 to 270.
    m_status =
        CreateControl<CFontStatic>(this, IDC_STATUS, CDialogUnits(this).MapDialogRect({7, 270, 190, 16}));
    m_viewer = new CChildCadViewer4(this);
    SetCtrlId(m_viewer, IDC_VIEWER);
    m_viewer->m_bShowHelpLine = 0;
    m_viewer->HideTip();
    m_viewer->m_bShowCoordinates = 1;
    m_viewer->m_nClickMode = 1;
    connect(m_viewer, &CChildCadViewer4::clicked, this, &CSynchroPointsDlg::OnViewerClick);

    // Button ids follow list order from 0, so they equal the values kept in m_nActive and
    // m_nMouseAction: rear is 1, measure is 2. Separate groups also keep the two sets independent;
    // sibling radio buttons without a group would exclude one another.
    const auto group = [this](std::initializer_list<int> ids) {
        auto* g = new QButtonGroup(this);
        int value = 0;
        for (int id : ids)
            g->addButton(qobject_cast<QRadioButton*>(GetDlgItem(this, id)), value++);
        return g;
    };
    m_activeGroup = group({IDC_FRONT_ACTIVE, IDC_REAR_ACTIVE});
    m_actionGroup = group({IDC_ADD, IDC_DELETE, IDC_MEASURE});
    connect(m_activeGroup, &QButtonGroup::idClicked, this, [this] { Changed(); });
    // UpdateData must run first because the click mode is chosen from m_nMouseAction. Changing the
    // action also drops a measurement in progress.
    connect(m_actionGroup, &QButtonGroup::idClicked, this, [this] {
        UpdateData(true);
        m_viewer->m_nClickMode = m_nMouseAction == 2 ? 0 : 1;
        m_viewer->CancelMeasurement();
    });
    for (int id : kChecks)
        connect(qobject_cast<QCheckBox*>(GetDlgItem(this, id)), &QCheckBox::clicked, this,
                [this] { Changed(); });
    const auto button = [this](int id) { return qobject_cast<QPushButton*>(GetDlgItem(this, id)); };
    connect(button(IDC_CLEAR_FRONT), &QPushButton::clicked, this, [this] { OnClear(true); });
    connect(button(IDC_CLEAR_REAR), &QPushButton::clicked, this, [this] { OnClear(false); });
    connect(button(IDC_AUTO_SHARP), &QPushButton::clicked, this, &CSynchroPointsDlg::OnAutoCreate);
    connect(button(IDC_PREVIEW_3D), &QPushButton::clicked, this, [this] {
        if (m_pProgetto)
            m_pProgetto->Preview3DExternalShape(1, -1, m_nBlock);
    });
    connect(button(IDC_STANDARD), &QPushButton::clicked, this, &CSynchroPointsDlg::OnStandard);
}

// Defined here, where CCadDrawing is a complete type, because the unique_ptr member has to delete
// it and the header only declares the class.
CSynchroPointsDlg::~CSynchroPointsDlg() = default;

bool CSynchroPointsDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    AddAnchor(GetDlgItem(this, IDC_PLACEHOLDER), AnchorTopLeft, AnchorBottomRight);
    for (int id : {int(IDOK), int(IDCANCEL), int(IDHELP)})
        AddAnchor(GetDlgItem(this, id), AnchorBottomRight);
    // The drawing is attached and handed to the viewer before RebuildDrawing fills it.
    m_pDrawing->Attach(std::string(), nullptr);
    m_viewer->SetDrawing(m_pDrawing.get());
    m_viewer->m_bShowVertices = m_bShowVertices;
    m_viewer->m_bShowLabels = m_bShowLabels;
    m_viewer->m_bShowArrows = m_bShowArrows;
    // Leaves a 10 pixel margin on each side, so an available area of 1920 by 1040 gives 1900 by
    // 1020. With no primary screen the size stays as it was.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setGeometry(area.left() + 10, area.top() + 10, area.width() - 20, area.height() - 20);
    }
    m_strStatusFace = font().family();
    // pixelSize() is -1 for a font set in points, so QFontInfo then supplies the height actually
    // used.
    m_nStatusHeight = font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
    RebuildDrawing();
    UpdateStatus();
    PlaceViewer();
    return true;
}

// Moves values between controls and members, from the controls when saveAndValidate is true.
// Setting the controls from code does not trigger Changed, since Qt emits clicked and idClicked
// only for user clicks.
void CSynchroPointsDlg::DoDataExchange(bool saveAndValidate)
{
    int* flags[] = {&m_bShowVertices, &m_bShowBoth, &m_bShowLabels, &m_bShowLines, &m_bShowArrows};
    for (size_t i = 0; i < std::size(kChecks); ++i) {
        auto* box = qobject_cast<QCheckBox*>(GetDlgItem(this, kChecks[i]));
        if (saveAndValidate)
            *flags[i] = box->isChecked() ? 1 : 0;
        else
            box->setChecked(*flags[i] != 0);
    }
    if (saveAndValidate) {
        // checkedId() is -1 when nothing is checked; max turns that into 0, meaning front, or add
        // for the action below.
        m_nActive = std::max(0, m_activeGroup->checkedId());
        m_nMouseAction = std::max(0, m_actionGroup->checkedId());
        return;
    }
    // button() returns null for a value outside the group, which leaves the current selection
    // alone.
    if (QAbstractButton* b = m_activeGroup->button(m_nActive))
        b->setChecked(true);
    if (QAbstractButton* b = m_actionGroup->button(m_nMouseAction))
        b->setChecked(true);
}

void CSynchroPointsDlg::PlaceViewer()
{
    if (!m_viewer)
        return;
    m_viewer->setGeometry(GetDlgItem(this, IDC_PLACEHOLDER)->geometry());
    m_viewer->FitToWindow();
}

void CSynchroPointsDlg::resizeEvent(QResizeEvent* event)
{
    CResizableDialog::resizeEvent(event);
    // Resize events can arrive before initialization is done; OnInitDialog places the viewer
    // itself at the end.
    if (IsDialogInitialized())
        PlaceViewer();
}

void CSynchroPointsDlg::wheelEvent(QWheelEvent* event)
{
    // The viewer gets the wheel first, and only a turn it does not use goes on to the base class.
    if (m_viewer->ZoomOnMouseWheel(event->angleDelta().y(), event->globalPosition().toPoint()))
        return;
    CResizableDialog::wheelEvent(event);
}

// Regenerates the curve list from both elements and passes the viewer's snap points along to be
// refilled. It does not repaint, so handlers call Redraw afterwards.
void CSynchroPointsDlg::RebuildDrawing()
{
    CDDKCurves* list = m_pDrawing->GetCurves();
    if (!list)
        return;
    CSynchroDrawingOptions options;
    options.rearActive = m_nActive != 0;
    options.showBoth = m_bShowBoth != 0;
    options.showJoiningLines = m_bShowLines != 0;
    options.tolerance = ProgramContext().GeometricTolerance;
    BuildSynchroPointsDrawing(*list, m_front, m_rear, options, &m_viewer->m_SnapPoints);
}

void CSynchroPointsDlg::UpdateStatus()
{
    const bool match = SynchroCountsMatch(m_front, m_rear);
    m_status->setText(LoadQString(match ? kAllOk : kUnmatching));
    // The text is 1.3 times the dialog font height, truncated: 14 gives 18. Blue means the counts
    // match, red that they differ.
    m_status->SetTextStyle(m_strStatusFace, int(m_nStatusHeight * 1.3),
                           match ? RGB(0, 0, 255) : RGB(255, 0, 0), CFontStatic::Bold);
    m_status->repaint();
    GetDlgItem(this, IDC_PREVIEW_3D)->setEnabled(match);
}

// Handles changes of the active curve and display options. Three flags go to the viewer, while the
// other two and the active side reach the drawing through RebuildDrawing. The points stay
// untouched, so the status needs no update.
void CSynchroPointsDlg::Changed()
{
    UpdateData(true);
    m_viewer->m_bShowVertices = m_bShowVertices;
    m_viewer->m_bShowLabels = m_bShowLabels;
    m_viewer->m_bShowArrows = m_bShowArrows;
    RebuildDrawing();
    m_viewer->Redraw();
}

void CSynchroPointsDlg::OnViewerClick()
{
    // Refreshes m_nActive and m_nMouseAction, which select the curve and the operation below.
    UpdateData(true);
    CElement& active = m_nActive ? m_rear : m_front;
    const CPointListPoint& p = m_viewer->GetClickedPoint();
    const double tolerance = m_viewer->SnapTolerance();
    bool done = false;
    if (m_nMouseAction == 0)
        done = active.AddParameterNear(p.x, p.y, tolerance, true);
    else if (m_nMouseAction == 1)
        done = DeleteSynchroPointNear(active, p.x, p.y, tolerance);
    // Nothing was added or deleted, so the drawing and status are still valid and a beep is the
    // only response.
    if (!done) {
        QApplication::beep();
        return;
    }
    RebuildDrawing();
    UpdateStatus();
    m_viewer->Redraw();
}

void CSynchroPointsDlg::OnAutoCreate()
{
    // Only a negative result is reported as a failure; zero passes silently.
    if (AutoCreateMatchingSynchroPoints(m_front, m_rear) < 0)
        AfxMessageBox(kCannotCreate, MB_ICONINFORMATION);
    RebuildDrawing();
    m_viewer->Redraw();
    UpdateStatus();
}

void CSynchroPointsDlg::OnStandard()
{
    // A missing project short-circuits into the same message as a failed build. Both parameter
    // lists are passed for editing in place, and the display is refreshed whatever the outcome.
    if (!m_pProgetto || !m_pProgetto->BuildBlockSections(m_nBlock, &m_front.EditDrawingParameters(),
                                                         &m_rear.EditDrawingParameters()))
        AfxMessageBox(kStandardFailed, MB_ICONINFORMATION);
    RebuildDrawing();
    m_viewer->Redraw();
    UpdateStatus();
}

void CSynchroPointsDlg::OnClear(bool front)
{
    (front ? m_front : m_rear).ClearParameters();
    RebuildDrawing();
    UpdateStatus();
    m_viewer->Redraw();
}

void CSynchroPointsDlg::OnOK()
{
    UpdateData(true);
    // Unequal counts keep the dialog open, so the opener gets IDOK from here only with matching
    // curves.
    if (!SynchroCountsMatch(m_front, m_rear)) {
        AfxMessageBox(kUnmatching, MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}

void CSynchroPointsDlg::keyPressEvent(QKeyEvent* event)
{
    // Esc ends a measure; it never closes the dialog.
    if (event->key() == Qt::Key_Escape) {
        m_viewer->CancelMeasurement();
        event->accept();
        return;
    }
    CResizableDialog::keyPressEvent(event);
}
