/*
 * Renders the test scene in a real window and judges the frame by rough pixel counts, so that it
 * holds for different drivers. The folders are set before the picture is added, because its tiles
 * are written there. Without OpenGL the test is skipped.
 */
#include "SceneFixture.h"

#include "core/ProgramGlobals.h"
#include "preview3d/gui/PreviewDlg.h"
#include "preview3d/gui/PreviewWnd.h"

#include "common/TempDir.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

// Skips without OpenGL unless the run demands it (CI sets REQUIRE_GL).
bool openGLOrSkip(C3DPreviewWnd* wnd)
{
    if (wnd->HasOpenGL())
        return true;
    if (std::getenv("REQUIRE_GL"))
        ADD_FAILURE() << "no OpenGL 3.3 context";
    return false;
}

} // namespace

TEST(PreviewRender, DialogDrawsTheSceneOverTheBackground)
{
    TempDir dir;
    g_strRasterFolder = dir.folder();
    g_strUserDataFolder = dir.folder();
    CScene3D scene;
    FillTestScene(&scene);
    ASSERT_TRUE(AddTestPicture(&scene, dir.file("side.png")));
    C3DPreviewDlg dialog;
    dialog.scene = &scene;
    // On black, any pixel that is not zero has been drawn.
    dialog.SetBackgroundColor(0x000000);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(100);
    C3DPreviewWnd* wnd = dialog.GetPreviewWnd();
    if (!openGLOrSkip(wnd))
        GTEST_SKIP() << "no OpenGL";

    wnd->SetViewFront(0);
    QImage frame = wnd->GrabFrame();
    ASSERT_FALSE(frame.isNull());
    int lit = 0, yellow = 0;
    std::set<QRgb> colours;
    for (int y = 0; y < frame.height(); y += 2)
        for (int x = 0; x < frame.width(); x += 2) {
            // Drops the alpha byte, without which opaque black would not be 0.
            QRgb c = frame.pixel(x, y) & 0xFFFFFF;
            colours.insert(c);
            if (c != 0)
                ++lit;
            if (qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 60)
                ++yellow;
        }
    // Every second pixel both ways is a quarter of the frame, and a fiftieth of those must be lit:
    // more than 2400 of 120000 samples at 800 x 600.
    EXPECT_GT(lit, frame.width() * frame.height() / 4 / 50) << "almost nothing drawn";
    EXPECT_GT(colours.size(), 20u) << "no shading";
    EXPECT_GT(yellow, 0) << "no axes";

    // Optional: names a file that receives a picture of the whole dialog for viewing.
    if (const char* shot = std::getenv("TF_PREVIEW_SCREENSHOT")) {
        wnd->SetFreeView();
        QTest::qWait(50);
        dialog.grab().save(shot);
    }
}
