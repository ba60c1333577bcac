#pragma once

#include "preview3d/PreviewCamera.h"
#include "preview3d/gui/SceneRenderer.h"

#include <QOpenGLWidget>
#include <QRect>

class QKeyEvent;
class C3DPreviewWnd;

// The texts over the picture (the read-out and the axis names), painted by
// the window system over the OpenGL surface.
class CPreviewLabels : public QWidget
{
public:
    struct Texts {
        QString caption;
        QPoint axisLabels[3]; // top-left corners of "X", "Y", "Z"
    };
    explicit CPreviewLabels(QWidget* parent);
    void SetTexts(const Texts& texts);
    const Texts& GetTexts() const { return m_texts; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Texts m_texts;
    bool m_valid = false;
};

// The OpenGL surface inside the render window; the window draws on it and
// gets its mouse input.
class CPreviewGLView : public QOpenGLWidget
{
    Q_OBJECT
public:
    explicit CPreviewGLView(C3DPreviewWnd* owner);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    C3DPreviewWnd* m_owner;
};

// The window of the 3D Preview dialog that shows the scene: OpenGL 3.3 in
// place of the dialog's frame 1010, the camera with the seven standard views,
// the mouse (left drag turns, right drag moves, middle drag and wheel bring
// the model nearer), the measuring read-out in the views 1 to 6 and the
// full-size mode. Without usable OpenGL it says so once and stays empty.
class C3DPreviewWnd : public QWidget
{
    Q_OBJECT
public:
    explicit C3DPreviewWnd(CScene3D* scene, QWidget* parent = nullptr);
    ~C3DPreviewWnd() override;

    void SetViewTop(int lock) { SetView(CPreviewCamera::Top, lock); }
    void SetViewLeft(int lock) { SetView(CPreviewCamera::Left, lock); }
    void SetViewFront(int lock) { SetView(CPreviewCamera::Front, lock); }
    void SetViewBottom(int lock) { SetView(CPreviewCamera::Bottom, lock); }
    void SetViewRight(int lock) { SetView(CPreviewCamera::Right, lock); }
    void SetViewRear(int lock) { SetView(CPreviewCamera::Rear, lock); }
    void SetFreeView() { SetView(CPreviewCamera::FreeView, 0); }
    void SetHorizontalView(int on) { m_camera.SetHorizontalView(on); }
    int GetHorizontalView() const { return m_camera.GetHorizontalView(); }
    void SetOrthogonal(int on) { m_camera.SetOrthogonal(on); }
    int GetOrthogonal() const { return m_camera.GetOrthogonal(); }
    void SetLockRotation(int on) { m_camera.SetLockRotation(on); }
    int GetLockRotation() const { return m_camera.GetLockRotation(); }

    // Initialise and restore: camera from the scene's bounds, projection.
    void InitDeviceObjects();
    void RestoreDeviceObjects();
    // Draws one frame (on the next paint).
    void RenderFrame();

    // 0x00RRGGBB
    unsigned background = 0;
    int wireframe = 0;

    // The dialog fills the screen with only this window showing; Esc leaves.
    void EnterFullsize(int removeCaption, int removeFrame);
    bool LeaveFullsize(QKeyEvent* event);
    bool IsFullsize() const { return m_fullsize; }

    bool HasOpenGL() const { return m_glReady; }
    // The frame last drawn; null without OpenGL.
    QImage GrabFrame();
    // The missing-OpenGL message is shown once per program run.
    static void ResetProgramState();
    CPreviewCamera& GetCamera() { return m_camera; }
    CScene3D* GetScene() const { return m_scene; }
    const CPreviewLabels* GetLabels() const { return m_labels; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class CPreviewGLView;
    void InitializeGL();
    void ResizeGL(int w, int h);
    void PaintGL();
    // A context of OpenGL 3.3 core can be made on this platform.
    static bool OpenGLAvailable();
    void SetView(int viewCode, int lock);
    void ReportMissingOpenGL();
    void PaintLabels();
    void ReleaseGL();

    CScene3D* m_scene;
    CPreviewCamera m_camera;
    CSceneRenderer m_renderer;
    CPreviewGLView* m_view = nullptr;
    CPreviewLabels* m_labels = nullptr;
    bool m_glReady = false;
    bool m_glChecked = false;
    bool m_fullsize = false;
    int m_removedCaption = 0, m_removedFrame = 0;
    QRect m_savedDialogRect, m_savedWindowRect;
    Qt::WindowFlags m_savedFlags;
};
