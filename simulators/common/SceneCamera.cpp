/*
 * Builds left-handed view and projection matrices and turns mouse input into a world matrix.
 * BeginRotate or BeginTranslate starts a drag, Move updates it and End stops it; World combines
 * the result. Without a Begin call Move does nothing.
 */
#include "common/SceneCamera.h"

#include <cmath>

QMatrix4x4 LookAtLH(const QVector3D& eye, const QVector3D& at, const QVector3D& up)
{
    QVector3D z = (at - eye).normalized();
    QVector3D x = QVector3D::crossProduct(up, z).normalized();
    QVector3D y = QVector3D::crossProduct(z, x);
    return QMatrix4x4(x.x(), x.y(), x.z(), -QVector3D::dotProduct(x, eye), //
                      y.x(), y.y(), y.z(), -QVector3D::dotProduct(y, eye), //
                      z.x(), z.y(), z.z(), -QVector3D::dotProduct(z, eye), //
                      0, 0, 0, 1);
}

QMatrix4x4 PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar)
{
    float yScale = 1.0f / std::tan(fovY / 2);
    float xScale = yScale / aspect;
    // Depth zNear comes out as -1 and zFar as +1 after the division by w, which the last row sets
    // to view z.
    float a = (zFar + zNear) / (zFar - zNear);
    float b = -2 * zFar * zNear / (zFar - zNear);
    return QMatrix4x4(xScale, 0, 0, 0, //
                      0, yScale, 0, 0, //
                      0, 0, a, b,      //
                      0, 0, 1, 0);
}

void CSimArcball::SetWindow(int width, int height, float radius)
{
    // At least 1, because ToSphere and Move divide by these.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    m_radius = radius;
}

void CSimArcball::Reset()
{
    m_mode = idle;
    m_rotation = QQuaternion();
    m_translation = QVector3D();
}

QVector3D CSimArcball::ToSphere(int x, int y) const
{
    // Window y grows downwards, scene y upwards.
    float sx = (x - m_width / 2.0f) / (m_radius * m_width / 2.0f);
    float sy = -(y - m_height / 2.0f) / (m_radius * m_height / 2.0f);
    float d = sx * sx + sy * sy;
    if (d > 1.0f) {
        float scale = 1.0f / std::sqrt(d);
        return QVector3D(sx * scale, sy * scale, 0.0f);
    }
    // Towards the viewer is negative z in this scene.
    return QVector3D(sx, sy, -std::sqrt(1.0f - d));
}

void CSimArcball::BeginRotate(int x, int y)
{
    m_mode = rotating;
    m_dragStart = ToSphere(x, y);
    m_dragStartRotation = m_rotation;
}

void CSimArcball::BeginTranslate(int x, int y)
{
    m_mode = translating;
    m_lastX = x;
    m_lastY = y;
}

void CSimArcball::Move(int x, int y)
{
    if (m_mode == rotating) {
        // Measured from the start of the drag, not the last position, so rounding does not build
        // up and returning to the start restores the old rotation.
        QQuaternion drag = QQuaternion::rotationTo(m_dragStart, ToSphere(x, y));
        m_rotation = (drag * m_dragStartRotation).normalized();
    } else if (m_mode == translating) {
        // A drag across the whole height moves the scene by its span of 4 units.
        float unit = 4.0f / m_height;
        m_translation += QVector3D((x - m_lastX) * unit, -(y - m_lastY) * unit, 0.0f);
        m_lastX = x;
        m_lastY = y;
    }
}

void CSimArcball::End()
{
    m_mode = idle;
}

void CSimArcball::Wheel(int delta)
{
    // One notch of 120 brings the scene 0.25 units nearer.
    m_translation += QVector3D(0.0f, 0.0f, -delta / 120.0f * 0.25f);
}

QMatrix4x4 CSimArcball::World() const
{
    QMatrix4x4 m;
    // Points are rotated first and then translated, so the scene turns about its own origin
    // wherever it was dragged.
    m.translate(m_translation);
    m.rotate(m_rotation);
    return m;
}
