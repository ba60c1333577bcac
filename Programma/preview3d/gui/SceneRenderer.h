#pragma once

#include "preview3d/PreviewCamera.h"
#include "preview3d/SceneDrawList.h"

#include <QOpenGLFunctions_3_3_Core>

#include <map>
#include <memory>

class QOpenGLShaderProgram;
class QOpenGLTexture;

// Draws a scene with OpenGL 3.3 core: one shader reproducing the preview's
// per-vertex lighting (one directional light from the viewer's upper left,
// global ambient, emissive and specular materials), the draw order of
// BuildDrawList and the coordinate axes. Buffers and textures are kept per
// object and uploaded again when its render data change. Needs a current
// context for every call.
class CSceneRenderer : protected QOpenGLFunctions_3_3_Core
{
public:
    CSceneRenderer();
    ~CSceneRenderer();

    // False when the context is no usable OpenGL 3.3.
    bool Initialize();
    void Render(CScene3D* scene, const CPreviewCamera& camera, unsigned background, bool wireframe);
    // Frees every buffer and texture (the context must be current).
    void Release();

private:
    struct Buffer {
        GLuint vao = 0, vbo = 0;
        int count = 0;
        unsigned version = ~0u;
    };
    struct RasterTextures {
        std::vector<std::unique_ptr<QOpenGLTexture>> textures;
        std::vector<Buffer> quads;
        unsigned version = ~0u;
    };

    void PrepareObjects(CScene3D* scene);
    void DrawItem(const CDrawItem& item, const Matrix4& world);
    void DrawAxes(CScene3D* scene, const Matrix4& world);
    void UploadFaces(Buffer& b, const void* data, int count, int stride);
    void UploadLines(Buffer& b, const std::vector<CLineVertexPair>& lines);
    void UploadTile(Buffer& b, const std::vector<CTileVertex>& vertices);
    void FreeBuffer(Buffer& b);
    void SetMaterial(const float diffuse[4], const float ambient[3], const float specular[3],
                     const float emissive[3], float power, bool specularOn);

    std::unique_ptr<QOpenGLShaderProgram> m_program;
    std::map<const void*, Buffer> m_faces;
    std::map<const void*, Buffer> m_lines;
    std::map<const void*, RasterTextures> m_rasters;
    Buffer m_axes;
    float m_axisSize = 0;
    bool m_ready = false;
    bool m_largeTextures = true;
};
