#pragma once

#include "common/ThreeAxisScene.h"
#include "common/gui/SimGLView.h"

class CSimAnimation;
class CSimJob;

// Display toggles of Pevra's View menu and toolbar.
enum PevraToggle {
    ID_VIEW_MOLDED = 32798,
    ID_VIEW_WIREFRAME = 32806,
    ID_VIEW_PATHS = 32807,
    ID_VIEW_AXIS = 32799,
};

// Pevra's drawing: the work origin's axes, the tool path up to the current
// step, the stock as a translucent box with cross-sections while the
// animation runs, and the machined surface of the height grid at the last step.
class CPevraView : public CSimGLView
{
    Q_OBJECT
public:
    CPevraView(const CSimJob& job, const CSimAnimation& animation, QWidget* parent = nullptr);

    bool m_bMolded = true;
    bool m_bWireframe = false;
    bool m_bAxis = true;

    // The surface as last built (tests look at its decimation).
    const MachinedSurface& Surface() const { return m_surface; }

protected:
    QVector3D Eye() const override;
    float NearPlane() const override { return 0.001f; }
    float FarPlane() const override { return 100.0f; }
    QVector3D LightDirection() const override { return QVector3D(-6, 6, 6); }
    void BuildScene() override;
    void DrawScene() override;

private:
    void DrawStrips(CSimGLMesh& mesh, const std::vector<uint32_t>& ends, const SimMaterial& material);

    const CSimJob& m_job;
    const CSimAnimation& m_animation;
    ThreeAxisMapping m_map;
    CSimGLMesh m_axes, m_toolPath, m_box, m_stockWire, m_machinedWire, m_surfaceMesh;
    std::vector<uint32_t> m_stockWireEnds, m_machinedWireEnds;
    MachinedSurface m_surface;
};
