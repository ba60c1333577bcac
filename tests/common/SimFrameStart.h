#pragma once

#include "common/gui/SimFrame.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// The frame shown as the program shows it at start: maximised as asked, and
// usable whatever the window manager does with that (Xvfb has none): its
// normal size and the 3D view take at least half the screen's height, and
// the normal size is centred on the screen.
inline void ExpectUsableFrameAtStart(CSimFrame& frame, const QWidget& view)
{
    frame.ShowAtStart();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const QRect available = frame.screen()->availableGeometry();
    const QRect normal = frame.normalGeometry();
    EXPECT_TRUE(frame.windowState() & Qt::WindowMaximized);
    EXPECT_GE(normal.height(), available.height() / 2);
    EXPECT_GE(normal.width(), available.width() / 2);
    EXPECT_LE((normal.center() - available.center()).manhattanLength(), 2);
    EXPECT_GE(view.height(), available.height() / 2) << view.width() << " x " << view.height();
}
