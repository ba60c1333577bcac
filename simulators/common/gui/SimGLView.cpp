/*
 * Renders a scene with one shader: initializeGL compiles it, and paintGL clears, runs BuildScene
 * if the scene is marked dirty, sets camera and light, then calls DrawScene. BuildScene fills
 * meshes through Upload; DrawScene shows them through Draw, which sets material and render state
 * for each call. The mouse handlers change only the arcball, whose world matrix the next paint
 * reads, so a drag alone rebuilds nothing. Upload, Release and Draw need a current context, and
 * Draw also needs the bound shader.
 */
#include "common/gui/SimGLView.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>

namespace {

// Light is computed per vertex and interpolated over the triangle. A normal of zero length gives d
// = 0 instead of a division by zero, and the sum is capped at 1. Normals go through the plain
// world matrix, which keeps them perpendicular only under rotation and uniform scaling; dividing
// by the length undoes the scaling.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uWorld;
uniform mat4 uViewProj;
uniform vec4 uDiffuse;
uniform vec4 uAmbient;
uniform vec4 uEmissive;
uniform float uAmbientLevel;
uniform vec3 uToLight;
uniform bool uLighting;
uniform bool uVertexColor;
uniform bool uHasNormal;
out vec4 vColor;
void main()
{
    gl_Position = uViewProj * (uWorld * vec4(aPos, 1.0));
    vec4 diffuse = uVertexColor ? aColor : uDiffuse;
    if (!uLighting) {
        vColor = diffuse;
        return;
    }
    vec3 n = uHasNormal ? mat3(uWorld) * aNormal.xyz : vec3(0.0);
    float len = length(n);
    float d = len > 0.0 ? max(dot(n / len, uToLight), 0.0) : 0.0;
    vec3 rgb = uEmissive.rgb + uAmbientLevel * uAmbient.rgb + d * diffuse.rgb;
    vColor = vec4(min(rgb, vec3(1.0)), diffuse.a);
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main()
{
    fragColor = vColor;
}
)";

} // namespace

CSimGLView::CSimGLView(QWidget* parent) : QOpenGLWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, so mouseMoveEvent needs no
    // button check.
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
}

CSimGLView::~CSimGLView() = default;

void CSimGLView::InvalidateScene()
{
    // Only a mark: BuildScene waits for the next paintGL, where the context is current, so several
    // calls before a paint cost one rebuild.
    m_sceneDirty = true;
    update();
}

QRect CSimGLView::StoredRect() const
{
    QRect r = rect();
    // setTop leaves the bottom edge in place, so the height shrinks too: a view 600 high yields a
    // rectangle 560 high.
    r.setTop(r.top() + 40);
    return r;
}

QImage CSimGLView::CaptureOnWhite()
{
    uint32_t saved = m_rgbBackground;
    m_rgbBackground = 0x00FFFFFF;
    // This runs paintGL at once, so it picks up the temporary white. The framebuffer then holds
    // the white frame, hence the update() below.
    QImage frame = grabFramebuffer();
    m_rgbBackground = saved;
    update();
    return frame;
}

void CSimGLView::initializeGL()
{
    if (!initializeOpenGLFunctions()) {
        std::fprintf(stderr, "OpenGL 3.3 core is not available\n");
        return;
    }
    // Set before the shaders compile: if they fail, paintGL still clears to the background colour
    // and merely skips the scene.
    m_haveFunctions = true;
    if (!m_program.addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
        !m_program.addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) || !m_program.link()) {
        std::fprintf(stderr, "%s\n", m_program.log().toLocal8Bit().constData());
        return;
    }
    m_ready = true;
    // Makes the first paint in this context upload the scene.
    m_sceneDirty = true;
    emit DeviceChanged(QString("OpenGL %1: %2")
                           .arg(reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                                reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
    m_fpsClock.start();
}

void CSimGLView::resizeGL(int w, int h)
{
    m_arcball.SetWindow(w, h, 1.0f);
}

void CSimGLView::paintGL()
{
    // Without OpenGL 3.3 the window stays empty rather than calling missing functions.
    if (!m_haveFunctions)
        return;
    // Channels are scaled to 0..1: 0x00FF8000 gives r = 1.0, g = 128/255 = 0.502 and b = 0.
    float r = ((m_rgbBackground >> 16) & 0xFF) / 255.0f;
    float g = ((m_rgbBackground >> 8) & 0xFF) / 255.0f;
    float b = (m_rgbBackground & 0xFF) / 255.0f;
    glClearColor(r, g, b, 1.0f);
    glClearDepth(1.0);
    // glClear obeys the colour mask, and the previous frame left alpha writes off, so the mask
    // must be opened again first.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!m_ready)
        return;
    // The frame stays opaque: translucent objects blend into it, not into the window behind.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    if (m_sceneDirty) {
        // Cleared before the build, so that an InvalidateScene made during BuildScene still counts
        // for the next frame.
        m_sceneDirty = false;
        BuildScene();
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    m_program.bind();
    float aspect = height() > 0 ? float(width()) / float(height()) : 1.0f;
    // The product applies right to left: the view transform first, then the projection with a 45
    // degree field of view. The camera looks at the origin with y up.
    QMatrix4x4 viewProj = PerspectiveFovLH(float(M_PI / 4), aspect, NearPlane(), FarPlane()) *
                          LookAtLH(Eye(), QVector3D(0, 0, 0), QVector3D(0, 1, 0));
    m_program.setUniformValue("uViewProj", viewProj);
    m_program.setUniformValue("uWorld", m_arcball.World());
    // The shader wants a unit vector towards the light, the reverse of the way it shines: (6, 0,
    // -6) becomes about (-0.707, 0, 0.707).
    m_program.setUniformValue("uToLight", -LightDirection().normalized());
    DrawScene();
    m_program.release();

    ++m_frames;
    if (m_fpsClock.elapsed() > 1000) {
        // restart() returns the elapsed time and resets the clock in one go: 30 frames in 1200 ms
        // give 25.00 fps. Paints happen on demand, so idle time lowers the figure.
        double fps = m_frames * 1000.0 / double(m_fpsClock.restart());
        m_frames = 0;
        emit FrameRateChanged(QString::asprintf("%.02f fps", fps));
    }
}

// The attribute pointers are recorded in the bound vertex array and refer to the bound buffer, so
// both must be bound on entry.
void CSimGLView::Layout(CSimGLMesh& mesh)
{
    switch (mesh.layout) {
    case CSimGLMesh::positions:
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SimVertex), nullptr);
        break;
    case CSimGLMesh::colored:
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SimColorVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(SimColorVertex),
                              reinterpret_cast<void*>(offsetof(SimColorVertex, nx)));
        glEnableVertexAttribArray(2);
        // 0xAARRGGBB lies in memory as blue, green, red, alpha.
        glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SimColorVertex),
                              reinterpret_cast<void*>(offsetof(SimColorVertex, color)));
        break;
    case CSimGLMesh::mesh:
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SimMeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        // Three signed 10-bit components and a 2-bit one share 32 bits and are normalised to
        // -1..1. This packed type requires size 4, though the shader uses only xyz.
        glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, sizeof(SimMeshVertex),
                              reinterpret_cast<void*>(offsetof(SimMeshVertex, normal)));
        break;
    }
}

namespace {

// Creates the objects on first use and replaces the contents on later ones, so a mesh can be
// uploaded repeatedly. Both stay bound on return, as Layout needs. An empty vector leaves count 0,
// which Draw skips.
template <class V>
void uploadVertices(QOpenGLFunctions_3_3_Core*, CSimGLMesh& mesh, const std::vector<V>& v,
                    CSimGLMesh::Layout layout)
{
    mesh.layout = layout;
    mesh.count = int(v.size());
    if (!mesh.vao.isCreated())
        mesh.vao.create();
    if (!mesh.vbo.isCreated())
        mesh.vbo.create();
    mesh.vao.bind();
    mesh.vbo.bind();
    mesh.vbo.allocate(v.data(), int(v.size() * sizeof(V)));
}

} // namespace

void CSimGLView::Upload(CSimGLMesh& mesh, const std::vector<SimVertex>& v)
{
    uploadVertices(this, mesh, v, CSimGLMesh::positions);
    Layout(mesh);
    mesh.vao.release();
}

void CSimGLView::Upload(CSimGLMesh& mesh, const std::vector<SimColorVertex>& v)
{
    uploadVertices(this, mesh, v, CSimGLMesh::colored);
    Layout(mesh);
    mesh.vao.release();
}

void CSimGLView::Upload(CSimGLMesh& mesh, const std::vector<SimMeshVertex>& v)
{
    uploadVertices(this, mesh, v, CSimGLMesh::mesh);
    Layout(mesh);
    mesh.vao.release();
}

void CSimGLView::Release(CSimGLMesh& mesh)
{
    // With count 0 Draw ignores the mesh until another Upload creates its objects anew.
    mesh.count = 0;
    if (mesh.vbo.isCreated())
        mesh.vbo.destroy();
    if (mesh.vao.isCreated())
        mesh.vao.destroy();
}

void CSimGLView::Draw(CSimGLMesh& mesh, GLenum mode, int first, int count, const SimMaterial& material,
                      const DrawState& state)
{
    // A range that runs past the end is dropped whole, not clipped: with 24 vertices, first 20 and
    // count 4 draws, first 22 and count 4 does not.
    if (mesh.count <= 0 || count <= 0 || first < 0 || first + count > mesh.count)
        return;
    m_program.setUniformValue("uDiffuse", QVector4D(material.diffuse[0], material.diffuse[1],
                                                    material.diffuse[2], material.diffuse[3]));
    m_program.setUniformValue("uAmbient", QVector4D(material.ambient[0], material.ambient[1],
                                                    material.ambient[2], material.ambient[3]));
    m_program.setUniformValue("uEmissive", QVector4D(material.emissive[0], material.emissive[1],
                                                     material.emissive[2], material.emissive[3]));
    m_program.setUniformValue("uAmbientLevel", state.ambientLevel);
    m_program.setUniformValue("uLighting", state.lighting);
    // Vertices without a normal are lit by the ambient and emissive terms only.
    m_program.setUniformValue("uHasNormal", mesh.layout != CSimGLMesh::positions);
    // Vertices that carry a colour give the diffuse colour and the alpha.
    m_program.setUniformValue("uVertexColor", mesh.layout == CSimGLMesh::colored);
    if (state.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    if (state.cullClockwise) {
        // Counter-clockwise is front and back faces are culled, so triangles that appear clockwise
        // on screen vanish.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    if (state.behindLines) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // A positive offset moves the fill away in depth, so lines in the same plane pass the
        // depth test.
        glPolygonOffset(1.0f, 1.0f);
    }
    mesh.vao.bind();
    glDrawArrays(mode, first, count);
    mesh.vao.release();
    // Switched off again so that no state leaks into whatever is drawn next.
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void CSimGLView::mousePressEvent(QMouseEvent* e)
{
    QPoint p = e->position().toPoint();
    // Any button other than the left one drags the scene sideways.
    if (e->button() == Qt::LeftButton)
        m_arcball.BeginRotate(p.x(), p.y());
    else
        m_arcball.BeginTranslate(p.x(), p.y());
}

void CSimGLView::mouseMoveEvent(QMouseEvent* e)
{
    QPoint p = e->position().toPoint();
    m_arcball.Move(p.x(), p.y());
    update();
}

void CSimGLView::mouseReleaseEvent(QMouseEvent*)
{
    // Releasing any button ends the drag, even if another is still held.
    m_arcball.End();
}

void CSimGLView::wheelEvent(QWheelEvent* e)
{
    m_arcball.Wheel(e->angleDelta().y());
    update();
}
