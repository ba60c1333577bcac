/*
 * Builds a dialog from a table of controls, puts a render window where the table has its frame,
 * and passes the user's actions on to that window and to the scene. The constructor makes and
 * connects the controls; OnInitDialog needs the scene pointer already set and creates the render
 * window. A check box handler first reads the boxes into the int members, then hands the new value
 * on and redraws. Before OnInitDialog has run with a scene there is no render window, so the
 * handlers test m_preview before they use it.
 */
#include "preview3d/gui/PreviewDlg.h"

#include "core/SettingsFile.h"
#include "preview3d/ObjectTree.h"
#include "preview3d/Scene3D.h"
#include "preview3d/ScenePreview.h"
#include "preview3d/gui/ObjectTreeCtrl.h"
#include "preview3d/gui/PreviewWnd.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

namespace {

// The ids are also the keys for DialogText and GetDlgItem, so an id cannot be changed here alone.
enum : int {
    IDC_TRANSPARENCY = 1008,
    IDC_PREVIEW_FRAME = 1010,
    IDC_TRANSPARENCY_LABEL = 1011,
    IDC_FULLSIZE = 1286,
    IDC_WIREFRAME = 1305,
    IDC_VIEW_TOP = 1307,
    IDC_VIEW_LEFT = 1308,
    IDC_VIEW_FRONT = 1309,
    IDC_FREE_VIEW = 1310,
    IDC_VIEW_BOTTOM = 1311,
    IDC_VIEW_RIGHT = 1312,
    IDC_VIEW_REAR = 1313,
    IDC_TRANSPARENT_PLANS = 1314,
    IDC_HORIZONTAL_VIEW = 1315,
    IDC_ORTHOGONAL = 1318,
    IDC_LOCK_ROTATION = 1319,
    IDC_BACKGROUND = 1402,
    IDC_OBJECT_TREE = 2160,
};

// Selects the widget class the constructor makes for a row; a new kind needs its own case in that
// switch, or its rows get no widget.
enum class Kind { Button, Check, Label, Slider, Tree, Frame };

struct ControlTemplate {
    int id;
    Kind kind;
    QRect rect;
};

// The template in pixels at the designed size; the dialog then opens almost
// full screen and the anchors place everything.
const ControlTemplate kPreviewDlgControls[] = {
    {IDC_OBJECT_TREE, Kind::Tree, {6, 6, 228, 250}},
    {IDC_VIEW_TOP, Kind::Button, {6, 262, 110, 24}},
    {IDC_VIEW_BOTTOM, Kind::Button, {124, 262, 110, 24}},
    {IDC_VIEW_LEFT, Kind::Button, {6, 290, 110, 24}},
    {IDC_VIEW_RIGHT, Kind::Button, {124, 290, 110, 24}},
    {IDC_VIEW_FRONT, Kind::Button, {6, 318, 110, 24}},
    {IDC_VIEW_REAR, Kind::Button, {124, 318, 110, 24}},
    {IDC_FREE_VIEW, Kind::Button, {6, 346, 228, 24}},
    {IDC_FULLSIZE, Kind::Button, {6, 374, 228, 24}},
    {IDC_LOCK_ROTATION, Kind::Check, {6, 404, 228, 20}},
    {IDC_HORIZONTAL_VIEW, Kind::Check, {6, 424, 228, 20}},
    {IDC_ORTHOGONAL, Kind::Check, {6, 444, 228, 20}},
    {IDC_WIREFRAME, Kind::Check, {6, 464, 228, 20}},
    {IDC_TRANSPARENT_PLANS, Kind::Check, {6, 484, 228, 20}},
    {IDC_TRANSPARENCY_LABEL, Kind::Label, {6, 508, 228, 18}},
    {IDC_TRANSPARENCY, Kind::Slider, {6, 526, 228, 26}},
    {IDC_BACKGROUND, Kind::Button, {6, 558, 228, 24}},
    {IDCANCEL, Kind::Button, {6, 590, 110, 24}},
    {IDHELP, Kind::Button, {124, 590, 110, 24}},
    {IDC_PREVIEW_FRAME, Kind::Frame, {240, 6, 754, 608}},
};
// Has to fit the table: the frame ends at 240 + 754 = 994 and 6 + 608 = 614, which leaves a margin
// of 6. OnInitDialog also takes it as the smallest opening size.
constexpr QSize kDesignedSize(1000, 620);

// 0x00RRGGBB and the colour dialog's colours.
QColor toColor(unsigned rgb)
{
    // 0x00FF8000 gives red 255, green 128 and blue 0; the top byte is ignored.
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

unsigned fromColor(const QColor& c)
{
    // The reverse of toColor; the alpha of c is dropped, so the top byte stays 0.
    return unsigned(c.red()) << 16 | unsigned(c.green()) << 8 | unsigned(c.blue());
}

const char* kSettingsSection = "3DStl";
const char* kBackgroundKey = "BGColor";

} // namespace

// The render window is not made here, because it needs the scene, which is set after construction.
C3DPreviewDlg::C3DPreviewDlg(QWidget* parent) : CResizableDialog(IDD, parent)
{
    setWindowTitle(DialogText(IDD, 0));
    for (const ControlTemplate& c : kPreviewDlgControls) {
        QWidget* w = nullptr; // the control just made
        switch (c.kind) {
        case Kind::Button: {
            auto* b = CreateControl<QPushButton>(this, c.id, c.rect);
            b->setText(DialogText(IDD, unsigned(c.id)));
            // In a QDialog push buttons are auto-default unless told otherwise, and Enter would
            // then click one.
            b->setAutoDefault(false);
            w = b;
            break;
        }
        case Kind::Check:
            w = CreateControl<QCheckBox>(this, c.id, c.rect);
            static_cast<QCheckBox*>(w)->setText(DialogText(IDD, unsigned(c.id)));
            break;
        case Kind::Label:
            w = CreateControl<QLabel>(this, c.id, c.rect);
            static_cast<QLabel*>(w)->setText(DialogText(IDD, unsigned(c.id)));
            break;
        case Kind::Slider:
            // Slider, tree and frame are kept in members for later use; the connections below need
            // m_slider and m_tree, so the table must hold a row for each.
            m_slider = CreateControl<QSlider>(this, c.id, c.rect);
            m_slider->setOrientation(Qt::Horizontal);
            w = m_slider;
            break;
        case Kind::Tree:
            m_tree = CreateControl<CObjectTreeCtrl>(this, c.id, c.rect);
            w = m_tree;
            break;
        case Kind::Frame:
            m_frame = CreateControl<QFrame>(this, c.id, c.rect);
            static_cast<QFrame*>(m_frame)->setFrameShape(QFrame::Box);
            w = m_frame;
            break;
        }
    }
    resize(kDesignedSize);

    // QAbstractButton covers push buttons and check boxes alike; an id without such a control is
    // passed over. The clicked signal does not fire on setChecked, so writing the boxes in
    // DoDataExchange starts no handler.
    auto onClick = [this](int id, void (C3DPreviewDlg::*handler)()) {
        if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(this, id)))
            connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    onClick(IDC_VIEW_TOP, &C3DPreviewDlg::OnViewTop);
    onClick(IDC_VIEW_LEFT, &C3DPreviewDlg::OnViewLeft);
    onClick(IDC_VIEW_FRONT, &C3DPreviewDlg::OnViewFront);
    onClick(IDC_VIEW_BOTTOM, &C3DPreviewDlg::OnViewBottom);
    onClick(IDC_VIEW_RIGHT, &C3DPreviewDlg::OnViewRight);
    onClick(IDC_VIEW_REAR, &C3DPreviewDlg::OnViewRear);
    onClick(IDC_FREE_VIEW, &C3DPreviewDlg::OnFreeView);
    onClick(IDC_FULLSIZE, &C3DPreviewDlg::OnFullsize);
    onClick(IDC_BACKGROUND, &C3DPreviewDlg::OnBackgroundColor);
    onClick(IDC_LOCK_ROTATION, &C3DPreviewDlg::OnLockRotation);
    onClick(IDC_HORIZONTAL_VIEW, &C3DPreviewDlg::OnHorizontalView);
    onClick(IDC_ORTHOGONAL, &C3DPreviewDlg::OnOrthogonalProjection);
    onClick(IDC_WIREFRAME, &C3DPreviewDlg::OnWireframe);
    onClick(IDC_TRANSPARENT_PLANS, &C3DPreviewDlg::OnTransparentPlans);
    // The signal comes once at the end of a drag, so the steps on the way do not change the scene.
    connect(m_slider, &QSlider::sliderReleased, this, &C3DPreviewDlg::OnTransparencyReleased);
    connect(m_tree, &CObjectTreeCtrl::checksChanged, this, &C3DPreviewDlg::OnApplyTreeChecks);
}

C3DPreviewDlg::~C3DPreviewDlg()
{
    // Goes before the base class cleans up its children; a deleted child leaves its parent's list,
    // so Qt does not delete it twice. Null is fine here.
    delete m_preview;
}

QCheckBox* C3DPreviewDlg::Check(int id) const
{
    return qobject_cast<QCheckBox*>(GetDlgItem(this, id));
}

// Copies the five check box states into the int members as 0 or 1 (true), or back (false). Each
// bound id needs a Check row in the table, as the pointer from Check() is used untested.
void C3DPreviewDlg::DoDataExchange(bool saveAndValidate)
{
    CResizableDialog::DoDataExchange(saveAndValidate);
    struct Binding {
        int id;
        int* member;
    };
    const Binding bindings[] = {{IDC_WIREFRAME, &wireframe},
                                {IDC_TRANSPARENT_PLANS, &transparentPlans},
                                {IDC_HORIZONTAL_VIEW, &horizontalView},
                                {IDC_ORTHOGONAL, &orthogonal},
                                {IDC_LOCK_ROTATION, &lockRotation}};
    for (const Binding& b : bindings) {
        QCheckBox* box = Check(b.id);
        if (saveAndValidate)
            *b.member = box->isChecked() ? 1 : 0;
        else
            box->setChecked(*b.member != 0);
    }
}

// Without a scene it stops early and m_preview stays null. Otherwise the order counts: render
// window, anchors, large size, camera, and the check boxes last, since they show what scene and
// camera report.
bool C3DPreviewDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    if (!scene)
        return false;

    // The window takes over the frame's id and rectangle, and the frame is hidden.
    m_preview = new C3DPreviewWnd(scene, this);
    SetCtrlId(m_preview, IDC_PREVIEW_FRAME);
    m_preview->setGeometry(m_frame->geometry());
    m_frame->hide();

    // Added while the dialog still has its designed size. The picture grows both ways, the tree in
    // height, and the other controls keep their size and follow the lower edge.
    AddAnchor(m_preview, AnchorTopLeft, AnchorBottomRight);
    AddAnchor(m_frame, AnchorTopLeft, AnchorBottomRight);
    AddAnchor(m_tree, AnchorTopLeft, AnchorBottomLeft);
    for (const ControlTemplate& c : kPreviewDlgControls)
        if (c.id != IDC_OBJECT_TREE && c.id != IDC_PREVIEW_FRAME)
            AddAnchor(GetDlgItem(this, c.id), AnchorBottomLeft, AnchorBottomLeft);

    // Leaves 10 pixels on each side: an available area of 1920 x 1040 gives 1900 x 1020. An area
    // of 1000 x 600 still gives the designed 1000 x 620.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        setGeometry(available.x() + 10, available.y() + 10,
                    std::max(available.width() - 20, kDesignedSize.width()),
                    std::max(available.height() - 20, kDesignedSize.height()));
    }

    m_slider->setRange(0, 255);
    m_slider->setValue(0);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(128);

    {
        // The window's present colour is the default, so it stays when the key is absent.
        CSettingsFile settings;
        m_preview->background =
            unsigned(settings.GetInt(kSettingsSection, kBackgroundKey, int(m_preview->background)));
    }
    // The window's constructor did this too, but before it had its rectangle; the repeat sets the
    // camera up for the present size.
    m_preview->InitDeviceObjects();
    m_preview->RestoreDeviceObjects();
    m_preview->SetFreeView();

    m_tree->Fill(BuildObjectTree(*scene));

    // Reads the boxes first, so wireframe takes the state of its box; the other four are then
    // overwritten from scene and camera, and the second call shows them.
    UpdateData(true);
    transparentPlans = scene->transparentPlans;
    horizontalView = m_preview->GetHorizontalView();
    orthogonal = m_preview->GetOrthogonal();
    lockRotation = m_preview->GetLockRotation();
    UpdateData(false);
    return true;
}

void C3DPreviewDlg::keyPressEvent(QKeyEvent* event)
{
    // An Escape that ends the full-size mode is used up here and does not reach the base class.
    if (m_preview && m_preview->LeaveFullsize(event))
        return;
    CResizableDialog::keyPressEvent(event);
}

void C3DPreviewDlg::OnViewTop()
{
    if (m_preview)
        m_preview->SetViewTop(lockRotation);
}

void C3DPreviewDlg::OnViewLeft()
{
    if (m_preview)
        m_preview->SetViewLeft(lockRotation);
}

void C3DPreviewDlg::OnViewFront()
{
    if (m_preview)
        m_preview->SetViewFront(lockRotation);
}

void C3DPreviewDlg::OnViewBottom()
{
    if (m_preview)
        m_preview->SetViewBottom(lockRotation);
}

void C3DPreviewDlg::OnViewRight()
{
    if (m_preview)
        m_preview->SetViewRight(lockRotation);
}

void C3DPreviewDlg::OnViewRear()
{
    if (m_preview)
        m_preview->SetViewRear(lockRotation);
}

void C3DPreviewDlg::OnFreeView()
{
    if (m_preview)
        m_preview->SetFreeView();
}

// Switching the lock on also goes to the top view; switching it off leaves the view as it is.
void C3DPreviewDlg::OnLockRotation()
{
    UpdateData(true);
    if (!m_preview)
        return;
    m_preview->SetLockRotation(lockRotation);
    if (lockRotation)
        m_preview->SetViewTop(1);
}

void C3DPreviewDlg::OnHorizontalView()
{
    UpdateData(true);
    if (!m_preview)
        return;
    // The camera gets the flag first, so the free view chosen next is set with the new value.
    m_preview->SetHorizontalView(horizontalView);
    m_preview->SetFreeView();
}

void C3DPreviewDlg::OnOrthogonalProjection()
{
    UpdateData(true);
    if (!m_preview)
        return;
    m_preview->SetOrthogonal(orthogonal);
    m_preview->RestoreDeviceObjects();
    m_preview->RenderFrame();
}

void C3DPreviewDlg::OnWireframe()
{
    UpdateData(true);
    if (!m_preview)
        return;
    m_preview->wireframe = wireframe;
    m_preview->RenderFrame();
}

void C3DPreviewDlg::OnTransparentPlans()
{
    UpdateData(true);
    if (!scene || !m_preview)
        return;
    // The scene keeps this flag, not the window, which is why OnInitDialog reads it back from
    // there.
    scene->SetTransparentPlans(transparentPlans);
    m_preview->RenderFrame();
}

void C3DPreviewDlg::OnTransparencyReleased()
{
    if (!scene || !m_preview)
        return;
    // The slider counts transparency, the scene opacity: position 0 gives alpha 255, position 55
    // gives 200 and position 255 gives 0.
    scene->SetAlpha(255 - m_slider->value());
    m_preview->RenderFrame();
}

void C3DPreviewDlg::SetBackgroundColor(unsigned rgb)
{
    if (!m_preview)
        return;
    // Cut to 24 bits before use, so that window and settings hold the same value.
    m_preview->background = rgb & 0xFFFFFF;
    m_preview->RenderFrame();
    CSettingsFile settings;
    settings.WriteInt(kSettingsSection, kBackgroundKey, int(m_preview->background));
}

void C3DPreviewDlg::OnBackgroundColor()
{
    if (!m_preview)
        return;
    // A cancelled colour dialog returns an invalid QColor; then nothing is changed or stored.
    const QColor chosen = QColorDialog::getColor(toColor(m_preview->background), this);
    if (chosen.isValid())
        SetBackgroundColor(fromColor(chosen));
}

void C3DPreviewDlg::OnFullsize()
{
    if (m_preview)
        m_preview->EnterFullsize(1, 1);
}

// Takes over the whole tree and not just the ticked item, because one tick can alter many
// descendants.
void C3DPreviewDlg::OnApplyTreeChecks()
{
    if (!scene)
        return;
    ApplyObjectTree(scene, m_tree->GetTree());
    if (m_preview)
        m_preview->RenderFrame();
}

void InstallScenePreviewDialog()
{
    // The dialog lives for one modal run, so the scene has to outlast just this call. The scene is
    // set before DoModal because OnInitDialog reads it.
    SetScenePreviewHandler([](CScene3D* scene) {
        C3DPreviewDlg dialog;
        dialog.scene = scene;
        dialog.DoModal();
    });
}
