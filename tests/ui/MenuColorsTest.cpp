/*
 * Checks the colour arithmetic of the menus against exact channel values, then what is built on
 * it: the selection colour, gradient fills and the brushes of the menu bar. Expected values are
 * either written out or computed with the same mixing functions from the current system colours,
 * so the first two tests support the rest. Display depth, high contrast and theme are set through
 * the shared platform settings, and tests that change these hold a guard object.
 */
#include "MenuTestSupport.h"

#include <QBrush>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

TEST(MenuColors, MulDivRoundsHalfAwayFromZero)
{
    struct Case {
        int a, b, c, result;
    };
    // 5 * 1 / 2 = 2.5 gives 3 and -2.5 gives -3, whichever factor or divisor carries the sign. 100
    // * 205 / 255 = 80.4 gives 80, 7 * 255 / 10 = 178.5 gives 179, and a zero divisor gives -1.
    const Case cases[] = {
        {5, 1, 2, 3},        {-5, 1, 2, -3},    {7, 1, 2, 4},  {5, -1, 2, -3},
        {5, 1, -2, -3},      {1, 1, 3, 0},      {2, 1, 3, 1},  {255, 205, 255, 205},
        {100, 205, 255, 80}, {7, 255, 10, 179}, {1, 1, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

TEST(MenuColors, ArithmeticGivesExactChannels)
{
    struct Case {
        const char* name;
        COLORREF result;
        COLORREF expected;
    };
    // Darkening by 50 scales by 205 / 255: 200 becomes 160.8, so 161. Lightening by 115 adds that
    // share of the distance to white: 200 + 55 * 115 / 255 = 225. Mixing weighs the first colour
    // with 86 or 70 percent: 10 * 0.7 + 255 * 0.3 = 83.5, so 84. Blending is not neutral: equal
    // channels of 100 must give 99.
    const Case cases[] = {
        {"darken 50", DarkenColor(50, RGB(200, 100, 10)), RGB(161, 80, 8)},
        {"darken 128 white", DarkenColor(128, RGB(255, 255, 255)), RGB(127, 127, 127)},
        {"lighten 115", LightenColor(115, RGB(200, 100, 0)), RGB(225, 170, 115)},
        {"lighten 60 black", LightenColor(60, RGB(0, 0, 0)), RGB(60, 60, 60)},
        {"mix86 white white", MixColor86(RGB(255, 255, 255), RGB(255, 255, 255)), RGB(255, 255, 255)},
        {"mix86", MixColor86(RGB(100, 0, 255), RGB(0, 200, 50)), RGB(86, 28, 226)},
        {"mix70 white black", MixColor70(RGB(255, 255, 255), RGB(0, 0, 0)), RGB(179, 179, 179)},
        {"mix70", MixColor70(RGB(10, 20, 30), RGB(255, 255, 255)), RGB(84, 91, 98)},
        {"blend 128", BlendColor(RGB(255, 0, 100), RGB(0, 255, 100), 128), RGB(126, 127, 99)},
        {"blend 220", BlendColor(RGB(212, 208, 200), RGB(255, 255, 255), 220), RGB(248, 247, 246)},
        {"shadow", ShadowColor(RGB(100, 50, 200)), RGB(70, 35, 179)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
    // CLR_NONE stands for "no colour" and is passed through, not blended as if it were channel
    // values.
    EXPECT_EQ(BlendColor(RGB(1, 2, 3), CLR_NONE, 100), CLR_NONE);
    // The two colours differ by one step in blue and so pin the limit between light and dark.
    EXPECT_TRUE(IsLightColor(RGB(128, 128, 129)));
    EXPECT_FALSE(IsLightColor(RGB(128, 128, 128)));
}

TEST(MenuColors, SelectionColourFollowsDisplayAndTheme)
{
    MenuPlatformGuard guard;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(GetSelectionColor(), MixColor70(window, highlight));
    // With 256 colours the mix is replaced by the plain window colour. High contrast is then added
    // without resetting the count, which shows that it takes precedence.
    GetMenuPlatform().screenColorCount = 256;
    EXPECT_EQ(GetSelectionColor(), window);
    GetMenuPlatform().highContrast = true;
    EXPECT_EQ(GetSelectionColor(), highlight);
}

TEST(MenuColors, GradientOnAPaletteDisplayFillsTwoPixelBands)
{
    MenuPlatformGuard guard;
    GetMenuPlatform().screenColorCount = 256;
    QImage image(6, 3, QImage::Format_RGB32);
    QPainter painter(&image);
    // At column 3 the band starting at 2 applies: 200 * 2 / 4 = 100. The band at 4 has the full
    // share, 4 / 4, so the end colour is reached.
    FillGradient(&painter, QRect(0, 0, 6, 3), RGB(0, 0, 0), RGB(200, 100, 40), true, true);
    painter.end();
    // n = 4: bands at 0, 2 and 4 take start + (end - start) * i / n.
    EXPECT_EQ(FromQColor(image.pixelColor(0, 1)), RGB(0, 0, 0));
    EXPECT_EQ(FromQColor(image.pixelColor(3, 1)), RGB(100, 50, 20));
    EXPECT_EQ(FromQColor(image.pixelColor(5, 1)), RGB(200, 100, 40));

    QImage thin(1, 4, QImage::Format_RGB32);
    // Magenta is neither end of the gradient, so a pixel left unpainted would be noticed.
    thin.fill(Qt::magenta);
    QPainter p2(&thin);
    FillGradient(&p2, QRect(0, 0, 1, 4), RGB(0, 0, 0), RGB(10, 20, 30), true, true);
    p2.end();
    // One pixel along the axis: only the end colour.
    EXPECT_EQ(FromQColor(thin.pixelColor(0, 0)), RGB(10, 20, 30));
}

TEST(MenuColors, BarBrushesByModeAreCached)
{
    MenuPlatformGuard guard;
    // Mode 0 has no brush of its own and answers null, so callers must check the pointer.
    SetMenuDrawMode(0);
    EXPECT_EQ(GetMenuBarBrush(), nullptr);
    SetMenuDrawMode(2);
    const QBrush* solid = GetMenuBarBrush();
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(FromQColor(solid->color()), GetSysColor(COLOR_BTNFACE));
    const int count = GetMenuBarBrushCount();
    // The same pointer and an unchanged count show that the second call reused the brush and did
    // not make another.
    EXPECT_EQ(GetMenuBarBrush(), solid);
    EXPECT_EQ(GetMenuBarBrushCount(), count);

    SetMenuDrawMode(10);
    const QBrush* gradient = GetMenuBarBrush();
    ASSERT_NE(gradient, nullptr);
    ASSERT_EQ(gradient->style(), Qt::TexturePattern);
    // The gradient brush is a texture of 20 rows whose width is a multiple of 8. It runs from the
    // base colour at the left towards the light one.
    const QImage texture = gradient->textureImage();
    EXPECT_EQ(texture.width() % 8, 0);
    EXPECT_EQ(texture.height(), 20);
    COLORREF base = 0;
    COLORREF light = 0;
    Get2003Colors(&base, &light, true);
    EXPECT_EQ(FromQColor(texture.pixelColor(0, 5)), base);
    // The right edge is compared only for a wide texture, because its width is not fixed here and
    // a narrow one need not end on the light colour.
    if (texture.width() > 700) {
        EXPECT_EQ(FromQColor(texture.pixelColor(texture.width() - 1, 5)), light);
    }
    EXPECT_EQ(GetMenuBarBrushCount(), count + 1);

    // Few colours or high contrast: a solid brush of the base colour.
    GetMenuPlatform().highContrast = true;
    const QBrush* plain = GetMenuBarBrush();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->style(), Qt::SolidPattern);
}

TEST(MenuColors, Fixed2003ColoursSnapKnownCaptionMixes)
{
    MenuPlatformGuard guard;
    SetMenuDrawMode(10);
    COLORREF base = 0;
    COLORREF light = 0;
    Get2003Colors(&base, &light, false);
    const COLORREF mixed =
        MixColor70(DarkenColor(10, GetSysColor(COLOR_WINDOW)), GetSysColor(COLOR_ACTIVECAPTION));
    // Three particular mixes are replaced by fixed colours, so base equals the mix only when the
    // system colours give none of them. The light colour is derived from base and is checked in
    // either case.
    if (mixed != RGB(172, 197, 240) && mixed != RGB(230, 230, 230) && mixed != RGB(214, 220, 204)) {
        EXPECT_EQ(base, mixed);
    }
    EXPECT_EQ(light, LightenColor(110, base));
    SetMenuDrawMode(8);
    // Without an active theme the pair falls back to system colours: the button face, and that
    // face blended with the window colour.
    GetMenuPlatform().themeActive = false;
    Get2003Colors(&base, &light, true);
    EXPECT_EQ(base, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(light, BlendColor(base, GetSysColor(COLOR_WINDOW), 220));
}

TEST(MenuColors, GradientStartsExactlyAtTheStartColour)
{
    QImage image(4, 2, QImage::Format_RGB32);
    QPainter painter(&image);
    FillGradient(&painter, QRect(0, 0, 4, 2), RGB(0, 100, 200), RGB(200, 100, 0), true, true);
    painter.end();
    EXPECT_EQ(FromQColor(image.pixelColor(0, 0)), RGB(0, 100, 200));
    // Each of the 4 columns takes start + (end - start) * x / 4. Column 2 gives 200 * 2 / 4 = 100
    // and column 3 gives 150, so unlike the banded fill this one stops short of the end colour.
    EXPECT_EQ(FromQColor(image.pixelColor(2, 1)), RGB(100, 100, 100));
    EXPECT_EQ(FromQColor(image.pixelColor(3, 0)), RGB(150, 100, 50));
}
