#pragma once

#include <QMatrix4x4>
#include <QQuaternion>
#include <QVector3D>

// Left-handed view and projection (x right, y up, z away from the eye) as
// column-vector matrices; the projection maps the near plane to depth -1
// and the far plane to +1, as OpenGL clips.
QMatrix4x4 LookAtLH(const QVector3D& eye, const QVector3D& at, const QVector3D& up);
QMatrix4x4 PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);

// Turns mouse drags into the scene's rotation and translation: a left drag
// rotates on a ball of the given radius, right and middle drags move across
// the view and the wheel moves along it.
class CSimArcball
{
public:
    void SetWindow(int width, int height, float radius = 1.0f);
    void Reset();

    void BeginRotate(int x, int y);
    void BeginTranslate(int x, int y);
    void Move(int x, int y);
    void End();
    void Wheel(int delta);

    // Rotation followed by translation.
    QMatrix4x4 World() const;
    const QQuaternion& Rotation() const { return m_rotation; }
    const QVector3D& Translation() const { return m_translation; }

private:
    QVector3D ToSphere(int x, int y) const;

    int m_width = 1;
    int m_height = 1;
    float m_radius = 1.0f;
    enum { idle, rotating, translating } m_mode = idle;
    QQuaternion m_rotation;
    QQuaternion m_dragStartRotation;
    QVector3D m_dragStart;
    QVector3D m_translation;
    int m_lastX = 0;
    int m_lastY = 0;
};
