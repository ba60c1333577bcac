/*
 * Draws a scene with OpenGL 3.3 from vertex buffers and textures that are cached per scene object.
 * Initialize must succeed with the context current before anything but the background appears.
 * Render then clears, lets PrepareObjects bring the caches up to date with the objects' version
 * numbers, and draws the list of items in its order, followed by the axes. DrawItem only looks
 * things up in the caches, so an object without an entry is skipped. Release frees everything and
 * also needs the current context.
 */
#include "preview3d/gui/SceneRenderer.h"

#include "core/MessageService.h"
#include "core/StringTable.h"
#include "preview3d/PreviewTexts.h"

#include <QImage>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>

#include <cstddef>
#include <set>

namespace {

// Direct light from (-3, 3, -3), global ambient 0xFF0A0A0A.
constexpr float kLightDirection[3] = {-0.57735027f, 0.57735027f, -0.57735027f};
// 0x0A is 10, so the ambient part adds about 0.04 per channel.
constexpr float kAmbient = 10.0f / 255.0f;
// The specular exponent; a higher value makes a smaller highlight.
constexpr float kFacePower = 25.0f;

// Must equal the layout locations in the vertex shader, as the upload methods address the
// attributes by these numbers.
enum Attribute { aPosition = 0, aNormal = 1, aColour = 2, aTexCoord = 3 };

// Light is computed per vertex in eye space. A zero normal stays zero, so such a vertex shows just
// emissive and ambient light; lines and picture tiles rely on this. With uVertexColour the alpha
// comes from uAlpha and the alpha byte of the vertex is ignored. The depth step turns z = 0 with w
// = 2 into -2 and z = 2 into 2. The specular part travels apart from the colour, so that a texture
// does not darken it.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;   // B, G, R, A bytes of the packed colour
layout(location = 3) in vec2 aTexCoord;
uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uProjection;
uniform bool uVertexColour;
uniform vec4 uMaterialDiffuse;
uniform vec3 uMaterialAmbient;
uniform vec3 uMaterialSpecular;
uniform vec3 uMaterialEmissive;
uniform float uPower;
uniform bool uSpecularOn;
uniform float uAlpha;
uniform vec3 uGlobalAmbient;
uniform vec3 uLightDirection;
out vec4 vColour;
out vec3 vSpecular;
out vec2 vTexCoord;
void main()
{
    mat4 worldView = uView * uWorld;
    vec4 eyePosition = worldView * vec4(aPosition, 1.0);
    vec4 clip = uProjection * eyePosition;
    // Clip depth 0..w of the left-handed projection to OpenGL's -w..w.
    gl_Position = vec4(clip.xy, 2.0 * clip.z - clip.w, clip.w);
    vec3 n = mat3(transpose(inverse(worldView))) * aNormal;
    float len = length(n);
    n = len > 0.0 ? n / len : vec3(0.0);
    vec3 toLight = -normalize(mat3(uView) * uLightDirection);
    vec4 diffuse = uVertexColour ? aColour.zyxw : uMaterialDiffuse;
    float nl = dot(n, toLight);
    vec3 colour = uMaterialEmissive + uGlobalAmbient * uMaterialAmbient + diffuse.rgb * max(nl, 0.0);
    vColour = vec4(clamp(colour, 0.0, 1.0), uVertexColour ? uAlpha : diffuse.a);
    vSpecular = vec3(0.0);
    if (uSpecularOn && nl > 0.0) {
        vec3 h = normalize(normalize(-eyePosition.xyz) + toLight);
        vSpecular = uMaterialSpecular * pow(max(dot(n, h), 0.0), uPower);
    }
    vTexCoord = aTexCoord;
}
)";

// The picture's first row is uploaded at coordinate 0, so v is reversed: v = 1 samples the top row
// of the image. The highlight is added after the texture, and the sum is clamped to 1.
const char* kFragmentShader = R"(#version 330 core
in vec4 vColour;
in vec3 vSpecular;
in vec2 vTexCoord;
uniform bool uTextured;
uniform sampler2D uTexture;
out vec4 fragColour;
void main()
{
    vec4 c = vColour;
    if (uTextured)
        c.rgb *= texture(uTexture, vec2(vTexCoord.x, 1.0 - vTexCoord.y)).rgb;
    fragColour = vec4(clamp(c.rgb + vSpecular, 0.0, 1.0), c.a);
}
)";

const float kZero3[3] = {0, 0, 0};

} // namespace

CSceneRenderer::CSceneRenderer() = default;

// Defined here, where the shader program and texture classes are complete, as deleting them
// requires. Buffers are freed in Release, which has to run while the context is still current.
CSceneRenderer::~CSceneRenderer() = default;

// Needs the context current. If a shader does not compile or link, the program is dropped and the
// result is false. Too small a texture limit is no failure: the scene is drawn without its
// pictures.
bool CSceneRenderer::Initialize()
{
    if (!initializeOpenGLFunctions())
        return false;
    m_program = std::make_unique<QOpenGLShaderProgram>();
    if (!m_program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
        !m_program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) || !m_program->link()) {
        m_program.reset();
        return false;
    }
    m_ready = true;
    // Every picture tile is a 1024 x 1024 texture.
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // When false, PrepareObjects makes no raster entries and DrawItem then finds none to draw.
    m_largeTextures = maxTexture >= 1024;
    static bool reported = false; // once per program run
    if (!m_largeTextures && !reported) {
        reported = true;
        AfxMessageBox(LoadString(kSmallTexturesText), MB_ICONINFORMATION);
    }
    return true;
}

void CSceneRenderer::FreeBuffer(Buffer& b)
{
    if (b.vbo)
        glDeleteBuffers(1, &b.vbo);
    if (b.vao)
        glDeleteVertexArrays(1, &b.vao);
    // Back to the empty state: a vao of 0 makes the next upload create new names.
    b = Buffer();
}

// Needs the context current, for the buffers as well as for the textures and the program. A second
// call returns at once, because m_ready is false by then.
void CSceneRenderer::Release()
{
    if (!m_ready)
        return;
    for (auto& [key, b] : m_faces)
        FreeBuffer(b);
    for (auto& [key, b] : m_lines)
        FreeBuffer(b);
    for (auto& [key, r] : m_rasters) {
        for (auto& b : r.quads)
            FreeBuffer(b);
        r.textures.clear();
    }
    m_faces.clear();
    m_lines.clear();
    m_rasters.clear();
    FreeBuffer(m_axes);
    m_program.reset();
    m_ready = false;
}

// Fills one vertex array for lit faces. Both vertex types passed in must begin alike: position at
// byte 0, normal at 12, packed colour at 24; the stride skips whatever follows.
void CSceneRenderer::UploadFaces(Buffer& b, const void* data, int count, int stride)
{
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
    }
    // The vertex array remembers the attribute setup and its buffer, so drawing later needs just
    // this one bind.
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count) * stride, data, GL_STATIC_DRAW);
    glEnableVertexAttribArray(aPosition);
    glVertexAttribPointer(aPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(aNormal);
    glVertexAttribPointer(aNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(aColour);
    // GL_TRUE scales the bytes to 0..1, so 255 arrives in the shader as 1.0.
    glVertexAttribPointer(aColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(24));
    glDisableVertexAttribArray(aTexCoord);
    glBindVertexArray(0);
    b.count = count;
}

void CSceneRenderer::UploadLines(Buffer& b, const std::vector<CLineVertexPair>& lines)
{
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
    }
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lines.size() * sizeof(CLineVertexPair)), lines.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(aPosition);
    // A stride of 12 means bare points of three floats, so a pair has to be two such points
    // without padding, 24 bytes in all.
    glVertexAttribPointer(aPosition, 3, GL_FLOAT, GL_FALSE, 12, reinterpret_cast<void*>(0));
    // With the array off, the shader reads the attribute's constant value, initially (0, 0, 0) for
    // the normal, and the lines stay unlit.
    glDisableVertexAttribArray(aNormal);
    glDisableVertexAttribArray(aColour);
    glDisableVertexAttribArray(aTexCoord);
    glBindVertexArray(0);
    // Counted in vertices, not lines: 10 pairs give 20.
    b.count = int(lines.size() * 2);
}

// Like UploadFaces, but for textured tiles: the colour follows the position at byte 12 and the
// texture coordinates start at 16. There is no normal, so tiles are not shaded by the light.
void CSceneRenderer::UploadTile(Buffer& b, const std::vector<CTileVertex>& vertices)
{
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
    }
    const int stride = int(sizeof(CTileVertex));
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(CTileVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(aPosition);
    glVertexAttribPointer(aPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glDisableVertexAttribArray(aNormal);
    glEnableVertexAttribArray(aColour);
    glVertexAttribPointer(aColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(aTexCoord);
    glVertexAttribPointer(aTexCoord, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
    glBindVertexArray(0);
    b.count = int(vertices.size());
}

// Brings the caches in line with the scene. An object is uploaded when its renderVersion differs
// from the cached one, so an unchanged scene costs no transfer. The caches are keyed by object
// address, and the alive set collects the addresses still in use, so that the rest can be dropped
// at the end.
void CSceneRenderer::PrepareObjects(CScene3D* scene)
{
    std::set<const void*> alive;
    for (const auto& g : scene->groups) {
        for (const auto& m : g->meshes) {
            alive.insert(m.get());
            // Three vertices belong to each triangle, so 100 triangles need 300; another count
            // means the vertex data has not been built for these triangles.
            if (m->vertices.size() != m->triangles.size() * 3)
                m->BuildVertexData(scene->alpha);
            Buffer& b = m_faces[m.get()];
            if (b.version != m->renderVersion) {
                UploadFaces(b, m->vertices.data(), int(m->vertices.size()), sizeof(CFaceVertex));
                b.version = m->renderVersion;
            }
        }
        for (const auto& s : g->surfaces) {
            alive.insert(s.get());
            if (s->vertices.size() != s->ValidateSource()->size() * 3)
                s->BuildVertexData(scene->alpha);
            Buffer& b = m_faces[s.get()];
            if (b.version != s->renderVersion) {
                UploadFaces(b, s->vertices.data(), int(s->vertices.size()), sizeof(CSurfaceVertex));
                UploadLines(m_lines[s.get()], s->lines);
                // The one version in the face buffer stands for faces and lines together, as both
                // are uploaded in the same step.
                b.version = s->renderVersion;
            }
        }
        for (const auto& p : g->primitives) {
            alive.insert(p.get());
            // Primitives have one vertex per point, not three per triangle.
            if (p->vertices.size() != p->points.size())
                p->BuildVertexData(scene->alpha);
            Buffer& b = m_faces[p.get()];
            if (b.version != p->renderVersion) {
                UploadFaces(b, p->vertices.data(), int(p->vertices.size()), sizeof(CFaceVertex));
                UploadLines(m_lines[p.get()], p->lines);
                b.version = p->renderVersion;
            }
        }
        for (const auto& r : g->rasters) {
            // Marked alive even when textures are too small to be used, before the loop moves on.
            alive.insert(r.get());
            if (!m_largeTextures)
                continue;
            RasterTextures& rt = m_rasters[r.get()];
            if (rt.version == r->renderVersion)
                continue;
            // A changed raster is rebuilt completely; its old quads and textures go first.
            for (auto& b : rt.quads)
                FreeBuffer(b);
            rt.quads.clear();
            rt.textures.clear();
            for (const auto& tile : r->tiles) {
                QImage image;
                if (!tile->texturePath.empty())
                    image.load(QString::fromStdString(tile->texturePath));
                // A tile without a readable image or without vertices is left out. Because the
                // version is stored all the same, loading is not tried again until renderVersion
                // changes.
                if (image.isNull() || tile->vertexCount == 0)
                    continue;
                auto texture =
                    std::make_unique<QOpenGLTexture>(image.convertToFormat(QImage::Format_RGBA8888));
                texture->setMinificationFilter(QOpenGLTexture::Linear);
                texture->setMagnificationFilter(QOpenGLTexture::Linear);
                texture->setWrapMode(QOpenGLTexture::ClampToEdge);
                // Texture and quad are added together, so equal indexes belong together; DrawItem
                // depends on that.
                rt.textures.push_back(std::move(texture));
                rt.quads.emplace_back();
                UploadTile(rt.quads.back(), tile->BuildVertices(255));
            }
            rt.version = r->renderVersion;
        }
    }
    // Objects deleted from the scene give their buffers back.
    for (auto it = m_faces.begin(); it != m_faces.end();)
        if (!alive.count(it->first)) {
            // The key is compared but never dereferenced, as its object may already be gone.
            FreeBuffer(it->second);
            // erase returns the next entry, which is why the loop head has no increment.
            it = m_faces.erase(it);
        } else {
            ++it;
        }
    for (auto it = m_lines.begin(); it != m_lines.end();)
        if (!alive.count(it->first)) {
            FreeBuffer(it->second);
            it = m_lines.erase(it);
        } else {
            ++it;
        }
    for (auto it = m_rasters.begin(); it != m_rasters.end();)
        if (!alive.count(it->first)) {
            // The quads have to be freed by hand, while the textures are destroyed with the erased
            // entry.
            for (auto& b : it->second.quads)
                FreeBuffer(b);
            it = m_rasters.erase(it);
        } else {
            ++it;
        }
}

// Sets uniforms of the bound program, so Render has to bind it first. The diffuse colour counts
// just while uVertexColour is false; otherwise the vertex colours take its place.
void CSceneRenderer::SetMaterial(const float diffuse[4], const float ambient[3], const float specular[3],
                                 const float emissive[3], float power, bool specularOn)
{
    m_program->setUniformValue("uMaterialDiffuse", diffuse[0], diffuse[1], diffuse[2], diffuse[3]);
    m_program->setUniformValue("uMaterialAmbient", ambient[0], ambient[1], ambient[2]);
    m_program->setUniformValue("uMaterialSpecular", specular[0], specular[1], specular[2]);
    m_program->setUniformValue("uMaterialEmissive", emissive[0], emissive[1], emissive[2]);
    m_program->setUniformValue("uPower", power);
    m_program->setUniformValue("uSpecularOn", specularOn);
}

// Draws one entry of the draw list. Blending, culling and depth offset are set or cleared for each
// item, because OpenGL keeps the state of the item before.
void CSceneRenderer::DrawItem(const CDrawItem& item, const Matrix4& world)
{
    const Matrix4 placed = MatrixMultiply(item.model, world);
    // GL_FALSE hands over the 16 floats as stored, without transposing; the view and projection
    // matrices go the same way, so all three must share one layout.
    glUniformMatrix4fv(m_program->uniformLocation("uWorld"), 1, GL_FALSE, placed.data());
    m_program->setUniformValue("uAlpha", float(item.alpha) / 255.0f);
    m_program->setUniformValue("uTextured", false);

    if (item.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBlendEquation(GL_FUNC_ADD);
    } else {
        glDisable(GL_BLEND);
    }
    switch (item.cull) {
    case CullMode::None:
        glDisable(GL_CULL_FACE);
        break;
    // The mode names the faces that are removed. Render declares clockwise faces as front, so the
    // counter-clockwise ones are the back faces.
    case CullMode::CounterClockwise:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    case CullMode::Clockwise:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
    }
    if (item.depthBias) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes filled faces away from the viewer in proportion to their slope, so that edges
        // lying on them are not hidden. Lines drawn as GL_LINES are not moved.
        glPolygonOffset(1.0f, 0.0f);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    if (item.kind == DrawKind::Raster) {
        auto it = m_rasters.find(item.object);
        if (it == m_rasters.end())
            return;
        // The emissive white already brings the vertex colour to 1, so the picture appears in its
        // own colours, whatever the light. The alpha comes from the item.
        const float white[4] = {1, 1, 1, 1}, grey[3] = {0.7f, 0.7f, 0.7f}, one[3] = {1, 1, 1};
        SetMaterial(white, one, grey, one, kFacePower, false);
        m_program->setUniformValue("uVertexColour", true);
        m_program->setUniformValue("uTextured", true);
        m_program->setUniformValue("uTexture", 0);
        for (size_t i = 0; i < it->second.quads.size(); ++i) {
            it->second.textures[i]->bind(0);
            glBindVertexArray(it->second.quads[i].vao);
            glDrawArrays(GL_TRIANGLES, 0, it->second.quads[i].count);
            it->second.textures[i]->release(0);
        }
        glBindVertexArray(0);
        return;
    }

    if (item.kind == DrawKind::Edges) {
        auto it = m_lines.find(item.object);
        if (it == m_lines.end() || it->second.count == 0)
            return;
        // With no emissive, ambient or specular part the edges come out black under any light.
        const float black[4] = {0, 0, 0, 0};
        SetMaterial(black, kZero3, kZero3, kZero3, 0, false);
        m_program->setUniformValue("uVertexColour", false);
        glBindVertexArray(it->second.vao);
        glDrawArrays(GL_LINES, 0, it->second.count);
        glBindVertexArray(0);
        return;
    }

    auto it = m_faces.find(item.object);
    if (it == m_faces.end() || it->second.count == 0)
        return;
    // The kind decides which class the object pointer is cast to, so the two must agree in the
    // draw list.
    const CSceneObject* object = nullptr;
    GLenum mode = GL_TRIANGLES;
    int count = it->second.count;
    switch (item.kind) {
    case DrawKind::Mesh:
        object = static_cast<const CMeshObject*>(item.object);
        // An incomplete last triangle is cut off: 10 vertices draw as 9.
        count -= count % 3;
        break;
    case DrawKind::SurfaceFaces:
        object = static_cast<const CSurfaceObject*>(item.object);
        count -= count % 3;
        break;
    default: {
        const auto* p = static_cast<const CPolyline3D*>(item.object);
        object = p;
        // Kind 0 is a list of separate triangles, 1 and 3 are strips and 2 is a fan; other values
        // draw no faces. Strips and fans use all their vertices, so the count is not rounded
        // there.
        if (p->kind == 0) {
            count -= count % 3;
        } else if (p->kind == 1 || p->kind == 3) {
            mode = GL_TRIANGLE_STRIP;
        } else if (p->kind == 2) {
            mode = GL_TRIANGLE_FAN;
        } else {
            return;
        }
        break;
    }
    }
    const COLORREF colour = object->colour;
    // The low byte is red here, the opposite of the background's byte order. An object colour of
    // 0x000000FF gives an emissive light of (0.3, 0, 0), so faces turned away from the light still
    // show 30 percent of their colour.
    const float emissive[3] = {float(colour & 0xFF) * 0.3f / 255.0f,
                               float((colour >> 8) & 0xFF) * 0.3f / 255.0f,
                               float((colour >> 16) & 0xFF) * 0.3f / 255.0f};
    const float diffuse[4] = {0, 1, 1, 1}, ambient[3] = {0, 1, 1}, specular[3] = {0.7f, 0.7f, 0.7f};
    SetMaterial(diffuse, ambient, specular, emissive, kFacePower, item.specular);
    m_program->setUniformValue("uVertexColour", true);
    glBindVertexArray(it->second.vao);
    glDrawArrays(mode, 0, count);
    glBindVertexArray(0);
}

// Draws the three axes over everything else. Their buffer is rebuilt when the size differs from
// the one it was made for.
void CSceneRenderer::DrawAxes(CScene3D* scene, const Matrix4& world)
{
    const float size = scene->GetAxisSize();
    if (!m_axes.vao || size != m_axisSize) {
        UploadLines(m_axes, BuildAxisLines(size));
        m_axisSize = size;
    }
    glUniformMatrix4fv(m_program->uniformLocation("uWorld"), 1, GL_FALSE, world.data());
    // The lines have no normals, so just emissive and ambient count: about (1, 1, 0.04), a yellow
    // that does not depend on the light.
    const float diffuse[4] = {0, 1, 1, 1}, ambient[3] = {0, 1, 1}, specular[3] = {1, 1, 0},
                emissive[3] = {1, 1, 0};
    SetMaterial(diffuse, ambient, specular, emissive, 0, false);
    m_program->setUniformValue("uVertexColour", false);
    m_program->setUniformValue("uTextured", false);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Without the depth test the axes also show through the model; it is turned on again
    // afterwards.
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(m_axes.vao);
    glDrawArrays(GL_LINES, 0, m_axes.count);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

// Must be called with the context current. If the renderer is not ready or there is no scene, the
// result is a plain background.
void CSceneRenderer::Render(CScene3D* scene, const CPreviewCamera& camera, unsigned background,
                            bool wireframe)
{
    // Clearing obeys the colour mask, so alpha has to be writable here for the background to
    // become opaque.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Red is the high byte: 0x00336699 gives (0.2, 0.4, 0.6).
    glClearColor(float((background >> 16) & 0xFF) / 255.0f, float((background >> 8) & 0xFF) / 255.0f,
                 float(background & 0xFF) / 255.0f, 1.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!m_ready || !scene)
        return;
    // Has to come before the drawing, since DrawItem only finds what is uploaded by then.
    PrepareObjects(scene);

    // The picture stays opaque where it is shown: blending mixes colours only.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes too, so an item lying exactly on an earlier one is still drawn.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW); // the front faces of a left-handed view run clockwise on screen
    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
    m_program->bind();
    glUniformMatrix4fv(m_program->uniformLocation("uView"), 1, GL_FALSE, camera.GetView().data());
    glUniformMatrix4fv(m_program->uniformLocation("uProjection"), 1, GL_FALSE, camera.GetProjection().data());
    m_program->setUniformValue("uGlobalAmbient", kAmbient, kAmbient, kAmbient);
    m_program->setUniformValue("uLightDirection", kLightDirection[0], kLightDirection[1], kLightDirection[2]);

    std::vector<CDrawItem> items;
    BuildDrawList(*scene, &items);
    const Matrix4& world = camera.GetWorld();
    // The order of the list is kept, which matters for blended items, as they mix with what is
    // already in the frame.
    for (const CDrawItem& item : items)
        DrawItem(item, world);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Filling is restored after the wireframe mode, so the setting does not carry over into later
    // drawing.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    DrawAxes(scene, world);
    m_program->release();
    // Leave the state QPainter expects for the labels.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
}
