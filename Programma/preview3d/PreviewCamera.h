#pragma once

#include "preview3d/Matrix4.h"

#include <string>

// The camera of the 3D render window: the standard views, the arcball with
// its lock and turntable options, perspective or orthogonal projection, the
// world transform of every frame and the measuring read-out. Window code
// feeds it the mouse; the renderer takes its matrices.
class CPreviewCamera
{
public:
    enum View { FreeView, Top, Left, Front, Bottom, Right, Rear };
    enum Button { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

    explicit CPreviewCamera(CScene3D* scene);

    // Back-buffer size in pixels.
    void SetSize(int width, int height);
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Arcball reset, the world identity and the view from (0, 0, s) with up
    // (0, -1, 0), s the scene's largest extent.
    void Initialize();
    // The projection of the restore step (replaced at every frame).
    void Restore();
    // The world transform of a frame, copied into the scene with view and projection.
    void FrameMove();
    // The projection of a frame.
    void UpdateProjection();

    void SetView(int viewCode, int lock);
    void SetFreeView() { SetView(FreeView, 0); }
    int GetViewCode() const { return m_viewCode; }

    void SetHorizontalView(int on) { m_horizontal = on ? 1 : 0; }
    int GetHorizontalView() const { return m_horizontal; }
    void SetOrthogonal(int on) { m_orthogonal = on ? 1 : 0; }
    int GetOrthogonal() const { return m_orthogonal; }
    void SetLockRotation(int on) { m_lock = on ? 1 : 0; }
    int GetLockRotation() const { return m_lock; }
    int IsMeasuring() const { return m_measuring; }

    // Mouse input in window pixels; true when the arcball handled it.
    bool MouseMove(int x, int y, int buttons);
    bool ButtonDown(int x, int y, int button);
    bool ButtonUp(int x, int y, int button);
    bool Wheel(int delta);
    // The model point under the cursor in the plane through the design
    // origin parallel to the screen.
    Vec3f PointUnderCursor(int x, int y) const;

    const Matrix4& GetWorld() const { return m_world; }
    const Matrix4& GetView() const { return m_view; }
    const Matrix4& GetProjection() const { return m_projection; }
    Viewport GetViewport() const;
    double GetSize() const { return m_s; }
    // The height the orthogonal projection shows, in scene units.
    float GetOrthoHeight() const { return m_orthoHeightNow; }

    // Forgets the remembered orthogonal view height (once per program run).
    static void ResetProgramState();

private:
    void ResetArcball();
    void UpdateCaption(Vec3f p);
    Matrix4 RotationMatrix() const;

    CScene3D* m_scene;
    int m_width = 1, m_height = 1;
    Matrix4 m_world, m_view, m_projection;
    Vec3f m_eye, m_at, m_up{0, -1, 0};
    double m_s = 1000;
    int m_viewCode = FreeView;
    int m_measuring = 0;
    double m_anchor[3] = {0, 0, 0};
    int m_horizontal = 1;
    int m_orthogonal = 0;
    int m_lock = 0;
    float m_orthoHeightNow = 0;

    // Arcball: rotation as a quaternion (x, y, z, w) and the translation.
    float m_quatNow[4] = {0, 0, 0, 1};
    float m_quatDown[4] = {0, 0, 0, 1};
    Matrix4 m_translation;
    bool m_dragging = false;
    int m_lastX = 0, m_lastY = 0;
    Vec3f m_downPoint;
};
