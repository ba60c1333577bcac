#pragma once

#include "common/SceneCamera.h"
#include "common/SceneTypes.h"

#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QOpenGLWidget>

#include <memory>
#include <vector>

// One vertex array uploaded to the graphics card.
class CSimGLMesh
{
public:
    enum Layout { positions, colored, mesh };
    QOpenGLVertexArrayObject vao;
    QOpenGLBuffer vbo{QOpenGLBuffer::VertexBuffer};
    Layout layout = positions;
    int count = 0;
};

// The drawing window of a simulator: one shader reproducing the fixed
// lighting of the scenes (one directional light, a low ambient level,
// emissive, ambient and diffuse material terms, diffuse and alpha from the
// vertex colour where vertices carry one), a left-handed camera, and the
// arcball on the mouse. Subclasses build their scene once the GL context
// exists and draw it every frame.
class CSimGLView : public QOpenGLWidget, protected QOpenGLFunctions_3_3_Core
{
    Q_OBJECT
public:
    explicit CSimGLView(QWidget* parent = nullptr);
    ~CSimGLView() override;

    uint32_t m_rgbBackground = 0; // 0x00RRGGBB
    uint32_t m_rgbBlock = 0x00FFFF00;

    // The scene is rebuilt before the next frame.
    void InvalidateScene();
    // Renders one frame on a white background and returns it; the
    // background colour is restored.
    QImage CaptureOnWhite();
    // The client rectangle with its top moved 40 pixels down.
    QRect StoredRect() const;
    CSimArcball& Arcball() { return m_arcball; }

signals:
    void FrameRateChanged(const QString& text);
    // The renderer in use, once the context exists.
    void DeviceChanged(const QString& text);

protected:
    // The scene's camera.
    virtual QVector3D Eye() const = 0;
    virtual float NearPlane() const = 0;
    virtual float FarPlane() const = 0;
    virtual QVector3D LightDirection() const = 0;
    // Uploads the scene (the context is current).
    virtual void BuildScene() = 0;
    // Draws one frame's objects after the clear.
    virtual void DrawScene() = 0;

    void Upload(CSimGLMesh& mesh, const std::vector<SimVertex>& v);
    void Upload(CSimGLMesh& mesh, const std::vector<SimColorVertex>& v);
    void Upload(CSimGLMesh& mesh, const std::vector<SimMeshVertex>& v);
    void Release(CSimGLMesh& mesh);

    struct DrawState {
        bool lighting = true;
        bool blend = false;
        bool cullClockwise = false;
        // Pushed back in depth, so that lines lying on the surface show whole.
        bool behindLines = false;
        float ambientLevel = 10.0f / 255;
    };
    void Draw(CSimGLMesh& mesh, GLenum mode, int first, int count, const SimMaterial& material,
              const DrawState& state);

    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void Layout(CSimGLMesh& mesh);

    QOpenGLShaderProgram m_program;
    CSimArcball m_arcball;
    bool m_sceneDirty = true;
    bool m_haveFunctions = false;
    bool m_ready = false;
    int m_frames = 0;
    QElapsedTimer m_fpsClock;
};
