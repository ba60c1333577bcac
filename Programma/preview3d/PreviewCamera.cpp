/*
 * Turns mouse input and view choices into the world, view and projection matrices of the scene.
 * Input changes only a rotation quaternion and a translation matrix; FrameMove combines them into
 * the world matrix, and UpdateProjection then reads that matrix to fit the clipping planes, so it
 * has to run after FrameMove. Initialize places the eye from the scene's bounds, which must be
 * computed beforehand. The cursor read-out works with the matrices of the last frame.
 */
#include "preview3d/PreviewCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kFov = 0.7853982f;
constexpr float kDragSpan = 1000.0f; // millimetres for a drag across the window
constexpr float kDollySpan = 500.0f; // millimetres for a middle drag down the window
constexpr float kWheelFactor = 0.5f; // millimetres per wheel unit

struct ProgramState {
    bool orthoHeightSet = false;
    int orthoHeight = 0;
};
// Shared by all cameras, so the remembered orthogonal height outlives any one of them until
// ResetProgramState.
ProgramState g_state;

// Indexed by the View enum, so the rows must keep its order; each row is x, y, z, w.
const float kViewQuaternions[7][4] = {
    {0.5527590f, 0.2944100f, -0.3814150f, 0.6799280f}, // free view
    {0, 0, 0, 1},                                      // XY - Top
    {0.7071068f, 0, 0, 0.7071068f},                    // XZ - Left
    {0.5f, 0.5f, -0.5f, 0.5f},                         // YZ - Front
    {1, 0, 0, 0},                                      // XY - Bottom
    {0, 0.7071068f, -0.7071068f, 0},                   // XZ - Right
    {0.5f, -0.5f, 0.5f, 0.5f},                         // YZ - Rear
};

// Both operands are read into locals before out is written, so out may be the same array as a or
// b.
void quatMultiply(const float a[4], const float b[4], float out[4])
{
    // The rotation of a followed by that of b.
    const float ax = a[0], ay = a[1], az = a[2], aw = a[3];
    const float bx = b[0], by = b[1], bz = b[2], bw = b[3];
    out[0] = bw * ax + bx * aw + by * az - bz * ay;
    out[1] = bw * ay + by * aw + bz * ax - bx * az;
    out[2] = bw * az + bz * aw + bx * ay - by * ax;
    out[3] = bw * aw - bx * ax - by * ay - bz * az;
}

void quatAxisAngle(float x, float y, float z, float angle, float out[4])
{
    float len = std::sqrt(x * x + y * y + z * z);
    // A zero axis has no direction; the identity rotation avoids dividing by zero.
    if (len == 0) {
        out[0] = out[1] = out[2] = 0;
        out[3] = 1;
        return;
    }
    float s = std::sin(angle / 2) / len;
    out[0] = x * s;
    out[1] = y * s;
    out[2] = z * s;
    out[3] = std::cos(angle / 2);
}

} // namespace

void CPreviewCamera::ResetProgramState()
{
    g_state = ProgramState();
}

CPreviewCamera::CPreviewCamera(CScene3D* scene)
    : m_scene(scene), m_world(IdentityMatrix4()), m_view(IdentityMatrix4()), m_projection(IdentityMatrix4()),
      m_translation(IdentityMatrix4())
{
}

void CPreviewCamera::SetSize(int width, int height)
{
    // At least 1, since both sizes are used as divisors for the aspect ratio and the mouse
    // scaling.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

Viewport CPreviewCamera::GetViewport() const
{
    Viewport vp;
    vp.width = float(m_width);
    vp.height = float(m_height);
    return vp;
}

void CPreviewCamera::ResetArcball()
{
    m_quatNow[0] = m_quatNow[1] = m_quatNow[2] = 0;
    m_quatNow[3] = 1;
    std::copy(m_quatNow, m_quatNow + 4, m_quatDown);
    m_translation = IdentityMatrix4();
    m_dragging = false;
    m_lock = 0;
}

void CPreviewCamera::Initialize()
{
    ResetArcball();
    m_world = IdentityMatrix4();
    const auto& b = m_scene->bounds;
    // Extents of 800, 300 and 120 put the eye at (0, 0, 800), looking at the origin.
    m_s = std::max({double(b[1] - b[0]), double(b[3] - b[2]), double(b[5] - b[4])});
    m_eye = {0, 0, float(m_s)};
    m_at = {0, 0, 0};
    m_up = {0, -1, 0};
    m_view = MatrixLookAtLH(m_eye, m_at, m_up);
}

void CPreviewCamera::Restore()
{
    if (m_orthogonal)
        m_projection = MatrixOrthoLH(float(m_width), float(m_height), 2, 10000);
    else
        m_projection = MatrixPerspectiveFovLH(kFov, float(m_width) / float(m_height), 2, 10000);
}

Matrix4 CPreviewCamera::RotationMatrix() const
{
    return MatrixRotationQuaternion(m_quatNow[0], m_quatNow[1], m_quatNow[2], m_quatNow[3]);
}

// Vectors are multiplied from the left, so the factors act in the order written: the scene centre
// goes to the origin, the rotation turns the model about it, the centre goes back, and the user's
// translation comes last, along the screen's axes. After SetView that translation is minus the
// centre, which leaves the model's centre at the origin the eye looks at.
void CPreviewCamera::FrameMove()
{
    const auto& c = m_scene->centre;
    Matrix4 w = MatrixTranslation(m_at.x, m_at.y, m_at.z);
    w = MatrixMultiply(w, MatrixTranslation(-c[0], -c[1], -c[2]));
    w = MatrixMultiply(w, RotationMatrix());
    w = MatrixMultiply(w, MatrixTranslation(c[0], c[1], c[2]));
    w = MatrixMultiply(w, m_translation);
    m_world = w;
    m_scene->world = m_world;
    m_scene->projection = m_projection;
    m_scene->view = m_view;
}

void CPreviewCamera::UpdateProjection()
{
    const float d0 =
        std::sqrt((m_eye.x - m_at.x) * (m_eye.x - m_at.x) + (m_eye.y - m_at.y) * (m_eye.y - m_at.y) +
                  (m_eye.z - m_at.z) * (m_eye.z - m_at.z));
    // Element 14 is the z part of the world translation. With the eye 800 away and z = 200, d is
    // 1000, which puts the perspective planes at 25 and 5000.
    const float z = m_world[14];
    const float d = d0 + std::fabs(z);
    const float aspect = float(m_width) / float(m_height);
    if (m_orthogonal) {
        if (!g_state.orthoHeightSet) {
            const auto& b = m_scene->bounds;
            // The starting height is the mean of the three extents: 800, 300 and 100 give 400. It
            // is used only while h below is not positive.
            g_state.orthoHeight = int(((b[1] - b[0]) + (b[3] - b[2]) + (b[5] - b[4])) / 3);
            g_state.orthoHeightSet = true;
        }
        // An orthogonal picture does not grow as the model comes nearer, so the shown height
        // shrinks instead: 800 - 200 shows 600 units. Once z reaches the eye distance, the last
        // positive height, cut to a whole number, is kept.
        float h = d0 - z;
        if (h > 0)
            g_state.orthoHeight = int(h);
        else
            h = float(g_state.orthoHeight);
        m_orthoHeightNow = h;
        m_projection = MatrixOrthoLH(h * aspect, h, 0.001f * d, 10 * d);
    } else {
        m_projection = MatrixPerspectiveFovLH(kFov, aspect, 0.025f * d, 5 * d);
    }
    m_scene->projection = m_projection;
}

void CPreviewCamera::SetView(int viewCode, int lock)
{
    if (viewCode < 0 || viewCode > Rear)
        viewCode = FreeView;
    // The reset also clears the lock and the translation, so both are set after it. The lock is
    // ignored for the free view.
    ResetArcball();
    std::copy(kViewQuaternions[viewCode], kViewQuaternions[viewCode] + 4, m_quatNow);
    std::copy(m_quatNow, m_quatNow + 4, m_quatDown);
    const auto& c = m_scene->centre;
    m_translation = MatrixTranslation(-c[0], -c[1], -c[2]);
    m_lock = viewCode == FreeView ? 0 : (lock ? 1 : 0);
    m_viewCode = viewCode;
    m_scene->caption.clear();
    m_measuring = 0;
}

Vec3f CPreviewCamera::PointUnderCursor(int x, int y) const
{
    const Viewport vp = GetViewport();
    // The design origin is projected only for its screen depth; unprojecting the cursor at that
    // depth gives a point in model coordinates, because the world matrix is undone too.
    const Vec3f origin = ProjectPoint({0, 0, 0}, vp, m_projection, m_view, m_world);
    return UnprojectPoint({float(x), float(y), origin.z}, vp, m_projection, m_view, m_world);
}

// The free view leaves the caption alone but still tracks the anchor. In the top view, an anchor
// at (10, 20) and a cursor at (13, 24) read as dx 3, dy 4 and distance 5.
void CPreviewCamera::UpdateCaption(Vec3f p)
{
    if (m_viewCode != FreeView) {
        // The two coordinates of the view's plane.
        int first = 0, second = 1;
        const char* names = "xy";
        if (m_viewCode == Left || m_viewCode == Right) {
            second = 2;
            names = "xz";
        } else if (m_viewCode == Front || m_viewCode == Rear) {
            first = 1;
            second = 2;
            names = "yz";
        }
        const double pc[3] = {p.x, p.y, p.z};
        char text[256];
        std::snprintf(text, sizeof text, "%c: %.2lfmm - %c: %.2lfmm", names[0], pc[first], names[1],
                      pc[second]);
        std::string caption = text;
        if (m_measuring) {
            const double d1 = pc[first] - m_anchor[first], d2 = pc[second] - m_anchor[second];
            std::snprintf(text, sizeof text, " - Dist: %.2lfmm d%c: %.2lfmm - d%c: %.2lfmm",
                          std::sqrt(d1 * d1 + d2 * d2), names[0], d1, names[1], d2);
            caption += text;
        }
        m_scene->caption = caption;
    }
    // The anchor follows the cursor until measuring starts, then stays at the last point as the
    // start of the distance.
    if (!m_measuring) {
        m_anchor[0] = p.x;
        m_anchor[1] = p.y;
        m_anchor[2] = p.z;
    }
}

bool CPreviewCamera::MouseMove(int x, int y, int buttons)
{
    UpdateCaption(PointUnderCursor(x, y));
    const float dx = float(x - m_lastX), dy = float(y - m_lastY);
    m_lastX = x;
    m_lastY = y;
    const float w = float(m_width), h = float(m_height);
    // With rotation locked, a left drag falls through to the right and middle button tests.
    if ((buttons & LeftButton) && m_dragging && !m_lock) {
        if (m_horizontal) {
            // Turntable: spin about the model's vertical axis, tilt about the
            // screen's horizontal axis.
            float spin[4], tilt[4], q[4];
            // A drag across the full width is one whole turn and down the full height half a turn:
            // 200 pixels of 800 spin by 90 degrees.
            quatAxisAngle(0, 0, 1, -2 * kPi * dx / w, spin);
            quatAxisAngle(1, 0, 0, kPi * dy / h, tilt);
            // Order decides the axes: the spin acts before the present rotation, so about the
            // model's own z, and the tilt after it, so about the screen's x.
            quatMultiply(spin, m_quatNow, q);
            quatMultiply(q, tilt, m_quatNow);
        } else {
            // Maps a pixel to the unit sphere: the window's centre becomes (0, 0, 1), while points
            // outside the ellipse are pulled to the rim, a corner to 0.707, 0.707, 0.
            auto toSphere = [w, h](float px, float py) {
                Vec3f v{(px - w / 2) / (w / 2), -(py - h / 2) / (h / 2), 0};
                float mag = v.x * v.x + v.y * v.y;
                if (mag > 1) {
                    float s = 1 / std::sqrt(mag);
                    v.x *= s;
                    v.y *= s;
                } else {
                    v.z = std::sqrt(1 - mag);
                }
                return v;
            };
            Vec3f now = toSphere(float(x), float(y));
            const Vec3f& down = m_downPoint;
            // Cross and dot product of two unit vectors form a unit quaternion that turns by twice
            // the angle between them.
            float drag[4] = {down.y * now.z - down.z * now.y, down.z * now.x - down.x * now.z,
                             down.x * now.y - down.y * now.x,
                             down.x * now.x + down.y * now.y + down.z * now.z};
            // Built from the rotation at the press, not the last one, so the result depends only
            // on the two points and errors do not add up over a drag.
            quatMultiply(m_quatDown, drag, m_quatNow);
        }
        return true;
    }
    if (buttons & RightButton) {
        // Scaled to the window: 80 pixels of 800 move the model by 100 mm.
        m_translation =
            MatrixMultiply(m_translation, MatrixTranslation(dx * kDragSpan / w, dy * kDragSpan / h, 0));
        return true;
    }
    if (buttons & MiddleButton) {
        m_translation = MatrixMultiply(m_translation, MatrixTranslation(0, 0, dy * kDollySpan / h));
        return true;
    }
    return true;
}

// Records where a drag starts: the position for the first move's difference, and for the left
// button the rotation and sphere point the arcball works from. The sphere mapping must match the
// one in MouseMove, or the model would jump on the first move.
bool CPreviewCamera::ButtonDown(int x, int y, int button)
{
    m_lastX = x;
    m_lastY = y;
    if (button == LeftButton) {
        m_dragging = true;
        std::copy(m_quatNow, m_quatNow + 4, m_quatDown);
        const float w = float(m_width), h = float(m_height);
        Vec3f v{(float(x) - w / 2) / (w / 2), -(float(y) - h / 2) / (h / 2), 0};
        float mag = v.x * v.x + v.y * v.y;
        if (mag > 1) {
            float s = 1 / std::sqrt(mag);
            v.x *= s;
            v.y *= s;
        } else {
            v.z = std::sqrt(1 - mag);
        }
        m_downPoint = v;
    }
    return true;
}

bool CPreviewCamera::ButtonUp(int, int, int button)
{
    if (button == LeftButton) {
        // Each left release switches measuring on or off, also one that ends a rotation; SetView
        // switches it off.
        m_measuring = 1 - m_measuring;
        m_dragging = false;
        return true;
    }
    return false;
}

bool CPreviewCamera::Wheel(int delta)
{
    // A delta of 120 moves the model 60 mm along z, towards the eye when positive.
    m_translation = MatrixMultiply(m_translation, MatrixTranslation(0, 0, kWheelFactor * float(delta)));
    return true;
}
