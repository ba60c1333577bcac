/*
 * Tests the preview camera by projecting known design points to window pixels and by sending it
 * mouse input. Frame holds a scene with one long box and a camera on an 800 by 600 window. A case
 * changes the view or sends input, calls draw to bring the matrices up to date, and then reads
 * matrices, projected points or the scene caption. The camera writes its measuring text into that
 * caption, so scene and camera are checked together.
 */
#include "MeshFixtures.h"

#include "preview3d/PreviewCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A scene 1000 long along x, centred on the origin in y and z.
void fillScene(CScene3D* scene)
{
    // The object gets copies of the triangles, so the local box may go out of scope. The bounds
    // are computed last because they depend on this geometry.
    CMeshObject* m = scene->groups.FindOrAdd("g")->meshes.AddNew();
    CStlMesh box;
    AddBox(&box, -500, -100, -100, 500, 100, 100);
    m->triangles.AppendCopies(box.triangles);
    scene->ComputeBounds();
}

struct Frame {
    CScene3D scene;
    // The camera keeps working on the scene by pointer, so the scene is declared first: it is
    // built before the camera and destroyed after it.
    CPreviewCamera camera{&scene};

    explicit Frame(bool orthogonal = false)
    {
        // A static call, made before the camera is set up, so that each Frame begins from the same
        // program state.
        CPreviewCamera::ResetProgramState();
        fillScene(&scene);
        camera.SetSize(800, 600);
        camera.SetOrthogonal(orthogonal);
        camera.Initialize();
        camera.Restore();
    }
    // Needed after a change of view, a wheel turn or a drag, before the matrices are read.
    void draw()
    {
        camera.FrameMove();
        camera.UpdateProjection();
    }
    Vec3f project(float x, float y, float z)
    {
        return ProjectPoint({x, y, z}, camera.GetViewport(), camera.GetProjection(), camera.GetView(),
                            camera.GetWorld());
    }
};

} // namespace

TEST(PreviewCamera, TopViewShowsXRightAndYDown)
{
    Frame f;
    f.camera.SetView(CPreviewCamera::Top, 0);
    f.draw();
    Vec3f o = f.project(0, 0, 0), x = f.project(100, 0, 0), y = f.project(0, 100, 0);
    Vec3f above = f.project(0, 0, 50);
    EXPECT_GT(x.x, o.x + 1);
    EXPECT_NEAR(x.y, o.y, 1e-3);
    EXPECT_GT(y.y, o.y + 1); // down the screen
    EXPECT_NEAR(y.x, o.x, 1e-3);
    EXPECT_LT(above.z, o.z); // nearer: the viewer looks down from +z
    // The box is centred on the origin, so the origin lands in the middle of the window: 800 / 2
    // and 600 / 2.
    EXPECT_NEAR(o.x, 400, 1e-3);
    EXPECT_NEAR(o.y, 300, 1e-3);
}

TEST(PreviewCamera, StandardViewsTurnTheModel)
{
    struct Case {
        int view;
        Vec3f towardsViewer; // the axis pointing out of the screen
    };
    const Case cases[] = {{CPreviewCamera::Top, {0, 0, 1}},    {CPreviewCamera::Bottom, {0, 0, -1}},
                          {CPreviewCamera::Left, {0, 1, 0}},   {CPreviewCamera::Right, {0, -1, 0}},
                          {CPreviewCamera::Front, {-1, 0, 0}}, {CPreviewCamera::Rear, {1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        Frame f;
        f.camera.SetView(c.view, 1);
        // The second argument of SetView is the rotation lock, which the camera reports back here.
        EXPECT_EQ(f.camera.GetLockRotation(), 1);
        f.draw();
        Vec3f o = f.project(0, 0, 0);
        // A point moved 50 along the viewing axis must stay on the same pixel and only change
        // depth; a smaller z is nearer.
        Vec3f n = f.project(c.towardsViewer.x * 50, c.towardsViewer.y * 50, c.towardsViewer.z * 50);
        EXPECT_LT(n.z, o.z);
        EXPECT_NEAR(n.x, o.x, 1e-2);
        EXPECT_NEAR(n.y, o.y, 1e-2);
    }
}

TEST(PreviewCamera, MeasuringReadOut)
{
    Frame f;
    f.camera.SetView(CPreviewCamera::Left, 0);
    f.draw();
    // Screen position of a design point, then the read-out there.
    auto pixel = [&f](float x, float z) {
        // The left view looks along y, so y can be fixed at 0 while x and z choose the pixel.
        // Mouse positions are whole pixels, hence the rounding.
        Vec3f p = f.project(x, 0, z);
        return std::make_pair(int(std::lround(p.x)), int(std::lround(p.y)));
    };
    auto [x0, y0] = pixel(0, 0);
    f.camera.MouseMove(x0, y0, 0);
    EXPECT_EQ(f.scene.caption.rfind("x: ", 0), 0u) << f.scene.caption;
    EXPECT_NE(f.scene.caption.find("mm - z: "), std::string::npos);
    // A click fixes the anchor; moving 30 mm along x reads 30 mm.
    f.camera.ButtonDown(x0, y0, CPreviewCamera::LeftButton);
    f.camera.ButtonUp(x0, y0, CPreviewCamera::LeftButton);
    EXPECT_EQ(f.camera.IsMeasuring(), 1);
    // The pixel was rounded, so the point under it is not exactly the one projected. The expected
    // text is built from the points the camera finds, not from the nominal 30 mm.
    const Vec3f before = f.camera.PointUnderCursor(x0, y0);
    auto [x1, y1] = pixel(before.x + 30, before.z);
    const Vec3f after = f.camera.PointUnderCursor(x1, y1);
    f.camera.MouseMove(x1, y1, 0);
    const double dx = after.x - before.x, dz = after.z - before.z;
    char expected[128];
    std::snprintf(expected, sizeof expected, " - Dist: %.2lfmm dx: %.2lfmm - dz: %.2lfmm", std::hypot(dx, dz),
                  dx, dz);
    EXPECT_NE(f.scene.caption.find(expected), std::string::npos) << f.scene.caption;
    EXPECT_NEAR(dx, 30, 1.5); // a pixel is about a millimetre here
    EXPECT_NEAR(dz, 0, 1.5);

    // The free view shows no read-out.
    f.camera.SetFreeView();
    // Switching to the free view clears the caption at once, and the later mouse move must not
    // bring it back.
    EXPECT_TRUE(f.scene.caption.empty());
    f.draw();
    f.camera.MouseMove(10, 10, 0);
    EXPECT_TRUE(f.scene.caption.empty());
}

TEST(PreviewCamera, OrthogonalHeightFollowsTheDistance)
{
    Frame f(true);
    f.camera.SetView(CPreviewCamera::Top, 0);
    f.draw();
    EXPECT_FLOAT_EQ(f.camera.GetOrthoHeight(), 1000);
    f.camera.Wheel(240); // 120 mm towards the viewer
    f.draw();
    EXPECT_FLOAT_EQ(f.camera.GetOrthoHeight(), 880);
    // A wheel value counts half a millimetre per unit, so 2400 means 1200 mm: 880 - 1200 = -320 is
    // not a usable height.
    f.camera.Wheel(2400); // beyond the eye: the last positive height stays
    f.draw();
    EXPECT_FLOAT_EQ(f.camera.GetOrthoHeight(), 880);
}

TEST(PreviewCamera, LockedRotationAndDragging)
{
    Frame f;
    f.camera.SetView(CPreviewCamera::Top, 1);
    f.draw();
    const Matrix4 before = f.camera.GetWorld();
    f.camera.ButtonDown(100, 100, CPreviewCamera::LeftButton);
    f.camera.MouseMove(200, 150, CPreviewCamera::LeftButton);
    f.draw();
    // With the lock on, the drag must leave the world matrix exactly as it was.
    EXPECT_EQ(f.camera.GetWorld(), before);
    // Unlocked, the same drag turns the model; a right drag moves it 1000 mm per window width.
    f.camera.SetView(CPreviewCamera::Top, 0);
    f.camera.ButtonDown(100, 100, CPreviewCamera::LeftButton);
    f.camera.MouseMove(200, 150, CPreviewCamera::LeftButton);
    f.draw();
    EXPECT_NE(f.camera.GetWorld(), before);
    f.camera.SetView(CPreviewCamera::Top, 0);
    f.draw();
    // Element 12 of the matrix is the translation along x.
    const float x0 = f.camera.GetWorld()[12];
    f.camera.ButtonDown(0, 0, CPreviewCamera::RightButton);
    // 400 of 800 pixels is half the window width, so the model moves by half of 1000 mm.
    f.camera.MouseMove(400, 0, CPreviewCamera::RightButton);
    f.draw();
    EXPECT_NEAR(f.camera.GetWorld()[12] - x0, 500, 1e-3);
}
