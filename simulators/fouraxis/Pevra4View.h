#pragma once

#include "common/FourAxisScene.h"
#include "common/gui/SimGLView.h"

class CSimAnimation;
class CSimJob4;

// Display toggles of TavroSim4's View menu and toolbar.
enum Pevra4Toggle {
    ID_VIEW_BLOCK = 32798,
    ID_VIEW_CUTTING_PATHS = 32807,
    ID_VIEW_CUTTING_SURFACE = 32814,
    ID_VIEW_AXIS4 = 32799,
    ID_VIEW_AREAS = 32818,
    ID_BLOCK_REPORT = 32816,
};

// TavroSim4's drawing: the axes at both carriages, the carriage paths and
// the wire's tracks on the block's faces up to the step, the wire, the
// surface swept so far, the translucent foam block and the carriages' areas.
class CPevra4View : public CSimGLView
{
    Q_OBJECT
public:
    CPevra4View(const CSimJob4& job, const CSimAnimation& animation, QWidget* parent = nullptr);

    bool m_bBlock = true;
    bool m_bSurface = true;
    bool m_bAxis = true;
    bool m_bAreas = true;

protected:
    QVector3D Eye() const override;
    float NearPlane() const override { return 0.5f; }
    float FarPlane() const override { return 10000.0f; }
    QVector3D LightDirection() const override { return QVector3D(6, 0, -6); }
    void BuildScene() override;
    void DrawScene() override;

private:
    const CSimJob4& m_job;
    const CSimAnimation& m_animation;
    FourAxisMapping m_map;
    bool m_pathsBuilt = false;
    CSimGLMesh m_axes, m_block, m_left, m_right, m_leftFace, m_rightFace, m_front, m_back, m_areas, m_wire;
};
