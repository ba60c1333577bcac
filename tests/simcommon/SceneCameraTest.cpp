#include "common/SceneCamera.h"
#include "common/PrintPlacement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

QVector3D Project(const QMatrix4x4& m, const QVector3D& p)
{
    QVector4D c = m * QVector4D(p, 1.0f);
    return QVector3D(c.x() / c.w(), c.y() / c.w(), c.z() / c.w());
}

// The left-handed camera of the scenes: eye on the negative z side looking
// at the origin, x to the right, y up, depth growing away from the eye.
TEST(SceneCamera, LeftHandedViewAndProjection)
{
    QMatrix4x4 view = LookAtLH(QVector3D(0, 0, -5), QVector3D(0, 0, 0), QVector3D(0, 1, 0));
    QMatrix4x4 proj = PerspectiveFovLH(float(M_PI / 4), 2.0f, 0.5f, 100.0f);
    QMatrix4x4 m = proj * view;
    QVector3D centre = Project(m, QVector3D(0, 0, 0));
    EXPECT_NEAR(centre.x(), 0, 1e-6);
    EXPECT_NEAR(centre.y(), 0, 1e-6);
    EXPECT_GT(Project(m, QVector3D(1, 0, 0)).x(), 0);              // scene x to the right
    EXPECT_GT(Project(m, QVector3D(0, 1, 0)).y(), 0);              // scene y up
    EXPECT_NEAR(Project(m, QVector3D(0, 0, -4.5f)).z(), -1, 1e-5); // the near plane
    EXPECT_NEAR(Project(m, QVector3D(0, 0, 95)).z(), 1, 1e-5);     // the far plane
    // A point at the top edge of the view: tan(fov/2) * distance.
    float top = float(std::tan(M_PI / 8) * 5);
    EXPECT_NEAR(Project(m, QVector3D(0, top, 0)).y(), 1, 1e-5);
    EXPECT_NEAR(Project(m, QVector3D(2 * top, 0, 0)).x(), 1, 1e-5); // aspect 2
}

TEST(SceneCamera, ArcballRotatesAndTranslates)
{
    CSimArcball ball;
    ball.SetWindow(800, 600);
    ball.BeginRotate(400, 300);
    ball.Move(500, 300);
    ball.End();
    // A drag to the right turns the scene about the vertical axis.
    QVector3D axis;
    float angle;
    ball.Rotation().getAxisAndAngle(&axis, &angle);
    EXPECT_GT(angle, 1.0f);
    EXPECT_NEAR(std::fabs(axis.y()), 1.0f, 1e-4);
    QMatrix4x4 before = ball.World();
    ball.BeginTranslate(100, 100);
    ball.Move(160, 100);
    ball.End();
    EXPECT_NEAR(ball.Translation().x(), 60 * 4.0f / 600, 1e-5);
    EXPECT_NE(ball.World(), before);
    ball.Wheel(120);
    EXPECT_LT(ball.Translation().z(), 0);
    ball.Reset();
    EXPECT_EQ(ball.World(), QMatrix4x4());
}

TEST(PrintPlacement, FillsThePageInOneDirectionCentred)
{
    // A view of 800 x 640 keeps 800 x 600 below its top band.
    EXPECT_EQ(PlaceOnPage(4800, 6000, 800, 600), QRect(0, 1200, 4800, 3600));
    EXPECT_EQ(PlaceOnPage(6000, 4800, 800, 600), QRect(0, 150, 6000, 4500));
    EXPECT_EQ(PlaceOnPage(6000, 3000, 800, 600), QRect(1000, 0, 4000, 3000));
    EXPECT_EQ(PlaceOnPage(100, 100, 0, 600), QRect());
}

} // namespace
