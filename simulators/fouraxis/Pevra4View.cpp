/*
 * Draws the four-axis cut up to the current step. BuildScene uploads the geometry of the whole
 * job, and DrawScene selects from the step how much to show, so advancing the animation needs no
 * rebuild.
 */
#include "fouraxis/Pevra4View.h"

#include "common/SimAnimation.h"
#include "common/SimJob4.h"

CPevra4View::CPevra4View(const CSimJob4& job, const CSimAnimation& animation, QWidget* parent)
    : CSimGLView(parent), m_job(job), m_animation(animation)
{
}

QVector3D CPevra4View::Eye() const
{
    SimVertex eye = EyeFourAxis(m_job, m_map);
    return QVector3D(eye.x, eye.y, eye.z);
}

void CPevra4View::BuildScene()
{
    // Set first, because the builders below, Eye and WireAt all work from this mapping.
    m_map = MakeFourAxisMapping(m_job);
    Upload(m_axes, BuildAxes4(m_job, m_map));
    Upload(m_block, BuildBlock4(m_job, m_map, m_rgbBlock));
    FourAxisPaths paths = BuildPaths4(m_job, m_map);
    m_pathsBuilt = paths.built;
    Upload(m_left, paths.left);
    Upload(m_right, paths.right);
    Upload(m_leftFace, paths.leftFace);
    Upload(m_rightFace, paths.rightFace);
    Upload(m_front, paths.surfaceFront);
    Upload(m_back, paths.surfaceBack);
    Upload(m_areas, paths.areas);
}

void CPevra4View::DrawScene()
{
    if (!m_map.valid())
        return;
    int step = m_animation.m_nStep;
    if (m_bAxis)
        Draw(m_axes, GL_LINES, 0, m_axes.count, kMaterialAxes4, DrawState{});
    if (m_animation.m_bPaths && m_pathsBuilt) {
        // Each run's first and count index all four path meshes, so their vertices must correspond
        // one to one.
        for (const SimPathRun& run : PathRuns4(m_job, step)) {
            const SimMaterial& material = run.rapid ? kMaterialRapid4 : kMaterialCut4;
            for (CSimGLMesh* path : {&m_left, &m_right, &m_leftFace, &m_rightFace})
                Draw(*path, GL_LINE_STRIP, run.first, run.count, material, DrawState{});
        }
        // The wire moves every frame without a rebuild.
        if (auto wire = WireAt(m_job, m_map, step)) {
            Upload(m_wire, std::vector<SimVertex>{wire->first, wire->second});
            Draw(m_wire, GL_LINES, 0, 2, kMaterialWire4, DrawState{});
        }
    }
    if (m_bSurface && m_pathsBuilt && step >= 0 && step <= m_job.GetLastStep()) {
        DrawState cull;
        cull.cullClockwise = true;
        // Each step adds two triangles of three vertices: step 5 draws 30 vertices, and step 0
        // draws none.
        Draw(m_front, GL_TRIANGLES, 0, 2 * step * 3, kMaterialSurfaceFront, cull);
        Draw(m_back, GL_TRIANGLES, 0, 2 * step * 3, kMaterialSurfaceBack, cull);
    }
    // Translucent parts come last, so they blend over the opaque ones already in the frame.
    DrawState translucent;
    translucent.blend = true;
    if (m_bBlock) {
        // Each face is its own strip of four vertices, so face 5 starts at vertex 20; one long
        // strip would join the faces.
        for (int face = 0; face < 6; ++face)
            Draw(m_block, GL_TRIANGLE_STRIP, face * 4, 4, BlockMaterial4(m_rgbBlock), translucent);
    }
    if (m_bAreas && m_pathsBuilt) {
        for (int strip = 0; strip < 2; ++strip)
            Draw(m_areas, GL_TRIANGLE_STRIP, strip * 4, 4, kMaterialAreas, translucent);
    }
}
