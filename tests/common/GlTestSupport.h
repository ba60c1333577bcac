#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

// An OpenGL 3.3 core context can be made here (Xvfb with Mesa).
inline bool HaveGL33()
{
    // The display-less platforms of Qt 6.4 have no QOpenGLWidget.
    QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal")
        return false;
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    context.setFormat(format);
    if (!context.create() || !context.makeCurrent(&surface))
        return false;
    QSurfaceFormat got = context.format();
    context.doneCurrent();
    return got.majorVersion() > 3 || (got.majorVersion() == 3 && got.minorVersion() >= 3);
}

// Skips a GL test without a context, unless REQUIRE_GL asks for one (CI).
#define TF_REQUIRE_GL()                                                                                      \
    do {                                                                                                     \
        if (!HaveGL33()) {                                                                                   \
            if (std::getenv("REQUIRE_GL"))                                                                   \
                FAIL() << "no OpenGL 3.3 core context";                                                      \
            GTEST_SKIP() << "no OpenGL 3.3 core context";                                                    \
        }                                                                                                    \
    } while (0)

// Pixels that differ from the background colour.
inline int CountNonBackground(const QImage& image, QRgb background)
{
    int n = 0;
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            n += (line[x] & 0xFFFFFF) != (background & 0xFFFFFF);
    }
    return n;
}

// Saves a picture of the window when TF_SCREENSHOT_DIR names a folder.
inline void SaveScreenshot(QWidget& window, const QString& name)
{
    if (const char* dir = std::getenv("TF_SCREENSHOT_DIR"))
        window.grab().save(QString(dir) + "/" + name + ".png");
}
