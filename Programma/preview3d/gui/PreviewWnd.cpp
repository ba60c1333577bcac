/*
 * Shows a scene in an OpenGL child widget with a transparent label widget on top, and turns mouse
 * input into camera moves. The child widget forwards its three OpenGL callbacks to the window,
 * which lets the camera compute the matrices, the renderer draw, and the labels take their new
 * positions. Input handlers do not draw: they ask for a repaint through RenderFrame, and Qt later
 * calls PaintGL with the context current. Without usable OpenGL neither child widget exists, so
 * code that uses them outside the OpenGL callbacks tests the pointers first. OpenGL objects are
 * given back in ReleaseGL, before the context goes.
 */
#include "preview3d/gui/PreviewWnd.h"

#include "core/MessageService.h"
#include "core/StringTable.h"
#include "preview3d/PreviewTexts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kLabelHeight = 15;
// Opaque red, in Qt's order alpha, red, green, blue.
constexpr QRgb kLabelColour = 0xFFFF0000;

// For press and release, where one button changed; a button the camera has no code for becomes 0.
int buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return CPreviewCamera::LeftButton;
    case Qt::RightButton:
        return CPreviewCamera::RightButton;
    case Qt::MiddleButton:
        return CPreviewCamera::MiddleButton;
    default:
        return 0;
    }
}

// For moves, where several buttons can be held: left and right together give both codes joined by
// OR.
int buttonsOf(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? CPreviewCamera::LeftButton : 0) |
           (b & Qt::RightButton ? CPreviewCamera::RightButton : 0) |
           (b & Qt::MiddleButton ? CPreviewCamera::MiddleButton : 0);
}

} // namespace

// Shared by the view and the probe in OpenGLAvailable, so the probe tests what the view will ask
// for. Version 3.3 core is what the renderer's shaders, written for GLSL 330 core, need.
static QSurfaceFormat previewFormat()
{
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    return format;
}

CPreviewGLView::CPreviewGLView(C3DPreviewWnd* owner) : QOpenGLWidget(owner), m_owner(owner)
{
    // Has to be set before the widget is first shown, as the context is made from it then.
    setFormat(previewFormat());
    // The render window takes the mouse.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CPreviewGLView::initializeGL()
{
    m_owner->InitializeGL();
}

void CPreviewGLView::resizeGL(int w, int h)
{
    m_owner->ResizeGL(w, h);
}

void CPreviewGLView::paintGL()
{
    m_owner->PaintGL();
}

bool C3DPreviewWnd::OpenGLAvailable()
{
    // The display-less platforms cannot host an OpenGL widget even where
    // they can make a context.
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal" || platform == "minimalegl")
        return false;
    QOpenGLContext probe;
    // Asking for 3.3 does not guarantee it: create() may succeed with a lower version, so the
    // version really obtained is compared below. Pairs compare major first, so 4.1 passes and 3.1
    // does not.
    probe.setFormat(previewFormat());
    if (!probe.create())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(probe.format());
    surface.create();
    if (!surface.isValid() || !probe.makeCurrent(&surface))
        return false;
    const bool ok = probe.format().version() >= qMakePair(3, 3);
    probe.doneCurrent();
    return ok;
}

C3DPreviewWnd::C3DPreviewWnd(CScene3D* scene, QWidget* parent)
    : QWidget(parent), m_scene(scene), m_camera(scene)
{
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a pressed button reach the camera too.
    setMouseTracking(true);
    setAutoFillBackground(true);
    // Both widgets are children, so Qt deletes them with this window; the labels are raised to lie
    // above the picture.
    if (OpenGLAvailable()) {
        m_view = new CPreviewGLView(this);
        m_view->setGeometry(rect());
        m_labels = new CPreviewLabels(this);
        m_labels->setGeometry(rect());
        m_labels->raise();
    }
    InitDeviceObjects();
    RestoreDeviceObjects();
}

QImage C3DPreviewWnd::GrabFrame()
{
    // Null as well while the view has not yet been initialised.
    return m_view && m_glReady ? m_view->grabFramebuffer() : QImage();
}

void C3DPreviewWnd::resizeEvent(QResizeEvent* event)
{
    // There is no layout, so both children are fitted to the window by hand.
    QWidget::resizeEvent(event);
    if (m_view)
        m_view->setGeometry(rect());
    if (m_labels)
        m_labels->setGeometry(rect());
}

C3DPreviewWnd::~C3DPreviewWnd()
{
    // Has to happen here: the view is deleted later, by the QWidget destructor, and the renderer
    // needs its context to free anything.
    ReleaseGL();
    if (m_scene)
        m_scene->ResetDeviceState();
}

// Called from the destructor and when the context is about to be destroyed. Clearing m_glReady
// makes a second call do nothing and stops PaintGL from drawing.
void C3DPreviewWnd::ReleaseGL()
{
    if (m_glReady && m_view && m_view->context()) {
        m_view->makeCurrent();
        m_renderer.Release();
        m_view->doneCurrent();
    }
    m_glReady = false;
}

void C3DPreviewWnd::InitDeviceObjects()
{
    // A window without width or height counts as 1 pixel, so the camera never gets a size of 0
    // here.
    m_camera.SetSize(std::max(width(), 1), std::max(height(), 1));
    m_camera.Initialize();
}

void C3DPreviewWnd::RestoreDeviceObjects()
{
    m_camera.Restore();
}

void C3DPreviewWnd::InitializeGL()
{
    m_glChecked = true;
    QOpenGLContext* ctx = m_view->context();
    const bool version33 = ctx && ctx->isValid() && ctx->format().version() >= qMakePair(3, 3);
    m_glReady = version33 && m_renderer.Initialize();
    // The message waits for the event loop, since a modal box inside the OpenGL callback would
    // process events in the middle of initialisation.
    if (!m_glReady)
        QTimer::singleShot(0, this, [this] { ReportMissingOpenGL(); });
    else
        connect(ctx, &QOpenGLContext::aboutToBeDestroyed, this, [this] { ReleaseGL(); });
}

void C3DPreviewWnd::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Without a view InitializeGL is never called, so the report starts from here.
    if (!m_view)
        QTimer::singleShot(0, this, [this] { ReportMissingOpenGL(); });
}

namespace {
bool g_missingOpenGLReported = false;
} // namespace

void C3DPreviewWnd::ResetProgramState()
{
    g_missingOpenGLReported = false;
}

void C3DPreviewWnd::ReportMissingOpenGL()
{
    m_glChecked = true;
    if (g_missingOpenGLReported)
        return;
    // Set before the box opens, because the box runs its own event loop and a second report could
    // arrive meanwhile.
    g_missingOpenGLReported = true;
    AfxMessageBox(LoadString(kNoOpenGLText), MB_OK);
}

void C3DPreviewWnd::ResizeGL(int w, int h)
{
    // The camera (rotation, translation) survives a new size.
    m_camera.SetSize(w, h);
    m_camera.Restore();
}

void C3DPreviewWnd::PaintGL()
{
    if (!m_glReady || !m_scene)
        return;
    const double ratio = m_view->devicePixelRatioF();
    // The camera works in physical pixels: a view of 800 x 600 at a ratio of 1.5 gives 1200 x 900.
    // The mouse handlers scale their positions in the same way.
    m_camera.SetSize(int(m_view->width() * ratio), int(m_view->height() * ratio));
    m_camera.FrameMove();
    m_camera.UpdateProjection();
    m_renderer.Render(m_scene, m_camera, background, wireframe != 0);
    // Comes last, as the labels are projected with the matrices of this frame.
    PaintLabels();
}

void C3DPreviewWnd::PaintLabels()
{
    // Where the frame puts its texts; the overlay draws them.
    CPreviewLabels::Texts texts;
    texts.caption = QString::fromStdString(m_scene->caption);
    // The names stand a little past the axis ends: for an axis of 100 they are placed at 110.
    const float s = 1.1f * m_scene->GetAxisSize();
    const Vec3f ends[3] = {{s, 0, 0}, {0, s, 0}, {0, 0, s}};
    // Physical pixels of the frame buffer to the widget's coordinates.
    const double scale = m_view->devicePixelRatioF();
    for (int i = 0; i < 3; ++i) {
        Vec3f p =
            ProjectPoint(ends[i], m_camera.GetViewport(), m_scene->projection, m_scene->view, m_scene->world);
        // At a scale of 2 the point (300.7, 205.2) becomes (150, 100): 5 pixels up, fractions cut,
        // then halved.
        texts.axisLabels[i] = QPoint(int(int(p.x) / scale), int(int(p.y - 5) / scale));
    }
    m_labels->SetTexts(texts);
}

CPreviewLabels::CPreviewLabels(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No background is painted, so the picture below shows through.
    setAttribute(Qt::WA_NoSystemBackground);
}

void CPreviewLabels::SetTexts(const Texts& texts)
{
    m_texts = texts;
    m_valid = true;
    update();
}

void CPreviewLabels::paintEvent(QPaintEvent*)
{
    // Nothing is drawn before the first frame has supplied positions.
    if (!m_valid)
        return;
    QPainter painter(this);
    QFont font("Verdana");
    font.setPixelSize(kLabelHeight);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(kLabelColour));
    // drawText wants the baseline, while the stored positions are top-left corners, so the ascent
    // is added.
    const int ascent = QFontMetrics(font).ascent();
    if (!m_texts.caption.isEmpty())
        painter.drawText(10, 10 + ascent, m_texts.caption);
    const char* names[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i)
        painter.drawText(m_texts.axisLabels[i].x(), m_texts.axisLabels[i].y() + ascent, names[i]);
}

void C3DPreviewWnd::SetView(int viewCode, int lock)
{
    m_camera.SetView(viewCode, lock);
    RenderFrame();
}

void C3DPreviewWnd::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // Take the keyboard unless someone is typing.
    if (!qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        setFocus();
}

void C3DPreviewWnd::mousePressEvent(QMouseEvent* event)
{
    if (!qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        setFocus();
    const QPointF p = event->position() * devicePixelRatioF();
    // The camera's answer tells whether the picture changed; a frame is requested just then.
    if (m_camera.ButtonDown(int(p.x()), int(p.y()), buttonOf(event->button())))
        RenderFrame();
}

void C3DPreviewWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position() * devicePixelRatioF();
    if (m_camera.MouseMove(int(p.x()), int(p.y()), buttonsOf(event->buttons())))
        RenderFrame();
}

void C3DPreviewWnd::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF p = event->position() * devicePixelRatioF();
    if (m_camera.ButtonUp(int(p.x()), int(p.y()), buttonOf(event->button())))
        RenderFrame();
}

void C3DPreviewWnd::wheelEvent(QWheelEvent* event)
{
    if (m_camera.Wheel(event->angleDelta().y()))
        RenderFrame();
}

void C3DPreviewWnd::EnterFullsize(int removeCaption, int removeFrame)
{
    QWidget* dialog = window();
    m_removedCaption = removeCaption;
    m_removedFrame = removeFrame;
    // Rectangles and flags are saved before anything changes, as LeaveFullsize restores them.
    m_savedDialogRect = dialog->geometry();
    m_savedWindowRect = geometry();
    m_savedFlags = dialog->windowFlags();
    if (removeCaption || removeFrame) {
        dialog->setWindowFlag(Qt::FramelessWindowHint, true);
        // Changing window flags hides a window, so it has to be shown again.
        dialog->show();
    }
    const QRect screen = dialog->screen() ? dialog->screen()->geometry() : QRect(0, 0, 1024, 768);
    dialog->setGeometry(0, 0, screen.width(), screen.height());
    for (QWidget* sibling : parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (sibling != this)
            sibling->hide();
    setGeometry(0, 0, screen.width(), screen.height());
    raise();
    m_fullsize = true;
    RenderFrame();
}

bool C3DPreviewWnd::LeaveFullsize(QKeyEvent* event)
{
    // False tells the dialog that the key was not used here and may go on to its base class.
    if (!m_fullsize || !event || event->key() != Qt::Key_Escape)
        return false;
    QWidget* dialog = window();
    if (m_removedCaption || m_removedFrame) {
        dialog->setWindowFlags(m_savedFlags);
        dialog->show();
    }
    dialog->setGeometry(m_savedDialogRect);
    setGeometry(m_savedWindowRect);
    for (QWidget* sibling : parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (sibling != this)
            sibling->show();
    m_fullsize = false;
    RenderFrame();
    return true;
}

void C3DPreviewWnd::RenderFrame()
{
    // update() only schedules a paint, so several requests before the next one give a single
    // frame.
    if (m_view)
        m_view->update();
}
