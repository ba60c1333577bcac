/*
 * Drives painted buttons and labels as live Qt widgets: a test builds a control, changes its state
 * through setters or synthetic events, then reads back a getter or a pixel of a grabbed image. The
 * controls are never shown; grab() renders them on demand. Bitmap buttons get strips with one
 * solid colour per slot, so a single pixel tells which slot was painted. State carries over
 * between the steps of a test, so their order matters.
 */
#include "ui/controls/OwnerButtons.h"
#include "ui/controls/Labels.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A strip of n pictures, picture i filled with colors[i].
QImage Strip(int width, int height, const std::vector<QColor>& colors)
{
    // Picture i starts at column i * width: three colours at width 32 give a strip 96 wide, with
    // the third picture at column 64. The new image is uninitialised until the loops have filled
    // it.
    QImage strip(width * int(colors.size()), height, QImage::Format_RGB32);
    for (size_t i = 0; i < colors.size(); ++i)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                strip.setPixelColor(int(i) * width + x, y, colors[i]);
    return strip;
}

TEST(GradientButtonTest, ToggleChangesOnReleaseInsideBeforeTheClick)
{
    CGradientButton button;
    button.resize(80, 24);
    button.SetButtonType(CGradientButton::BS_AUTOCHECKBOX);
    // Starts false, so it can become true only if the check had already changed when clicked was
    // emitted.
    bool stateAtClick = false;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { stateAtClick = button.GetCheck(); });
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(button.GetCheck());
    EXPECT_TRUE(stateAtClick);
    // Pressed inside, released outside: no change.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    // x 200 lies outside the 80 pixel width. The check is still set from the first click, so a
    // wrong toggle would show up as false.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_TRUE(button.GetCheck());
    button.SetButtonType(CGradientButton::BS_PUSHBUTTON);
    EXPECT_FALSE(button.GetCheck());
    button.SetCheck(true);
    EXPECT_FALSE(button.GetCheck());
}

TEST(GradientButtonTest, DrawStylesAndTextPlace)
{
    CGradientButton button;
    button.resize(100, 24);
    EXPECT_EQ(button.GetDrawStyle(), 2u);
    // An unsupported style is refused and the current one stays, here 2.
    button.SetDrawStyle(7);
    EXPECT_EQ(button.GetDrawStyle(), 2u);
    button.SetDrawStyle(1);
    EXPECT_EQ(button.TextLeft(), 5); // no picture: 5 pixels from the edge
    button.SetImage(QImage(16, 16, QImage::Format_RGB32));
    // With a 16 pixel picture, style 1 puts the text at 5 + 16 + 5 = 26, while style 2 drops the
    // second gap and gives 21.
    EXPECT_EQ(button.TextLeft(), 5 + 16 + 5);
    button.SetDrawStyle(2);
    EXPECT_EQ(button.TextLeft(), 5 + 16);
}

TEST(GradientButtonTest, TransparentColourIsKeyedOut)
{
    CGradientButton button;
    button.resize(40, 30);
    button.SetDrawStyle(0);
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    picture.setPixelColor(5, 5, QColor(0, 0, 200));
    button.SetImage(picture);
    const QImage shot = button.grab().toImage();
    // The picture is centred, so it starts at (15, 10). Its blue pixel lands at (20, 15), and the
    // magenta sample is taken at (16, 11).
    const int x0 = (40 - 10) / 2, y0 = (30 - 10) / 2;
    EXPECT_EQ(shot.pixelColor(x0 + 5, y0 + 5), QColor(0, 0, 200));
    EXPECT_NE(shot.pixelColor(x0 + 1, y0 + 1), QColor(255, 0, 255));
}

TEST(HoverButtonTest, StripSlicesIntoNormalPressedAndHot)
{
    CHoverButton button;
    ASSERT_TRUE(button.LoadBitmap(Strip(32, 24, {Qt::red, Qt::green, Qt::blue})));
    EXPECT_EQ(button.size(), QSize(32, 24));
    EXPECT_EQ(button.grab().toImage().pixelColor(3, 3), QColor(Qt::red));
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.IsHot());
    EXPECT_EQ(button.grab().toImage().pixelColor(3, 3), QColor(Qt::blue));
    // The button is still hot from the enter event, so green shows that pressed wins over hot.
    button.setDown(true);
    EXPECT_EQ(button.grab().toImage().pixelColor(3, 3), QColor(Qt::green));
    button.setDown(false);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.IsHot());
    button.setEnabled(false);
    EXPECT_EQ(button.CurrentPicture(), 0); // no disabled picture in the strip
}

TEST(MappedBitmapButtonTest, FocusWinsOverDisabled)
{
    QWidget window;
    auto* button = new CMappedBitmapButton(&window);
    ASSERT_TRUE(button->LoadBitmaps(Strip(10, 12, {Qt::red, Qt::green, Qt::blue, Qt::gray})));
    button->SizeToContent();
    EXPECT_EQ(button->size(), QSize(10, 12));
    EXPECT_EQ(button->CurrentPicture(), 0);
    button->setEnabled(false);
    EXPECT_EQ(button->CurrentPicture(), 3);
    EXPECT_EQ(button->grab().toImage().pixelColor(2, 2), QColor(Qt::gray));
    // The button is still disabled here; being down takes precedence and selects slot 1 instead of
    // 3.
    button->setDown(true);
    EXPECT_EQ(button->CurrentPicture(), 1);
}

TEST(FontStaticTest, StyleFlagsAndAlignment)
{
    CFontStatic label;
    EXPECT_EQ(label.TextAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(label.MakeFont().pixelSize(), 8);
    EXPECT_EQ(label.MakeFont().family(), QFont("MS Sans Serif").family());
    label.SetTextStyle("Serif", 14, RGB(255, 0, 0), 0xA1);
    EXPECT_EQ(label.TextAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter); // 0x20 wins over 0x80
    EXPECT_EQ(label.MakeFont().weight(), QFont::Black);
    EXPECT_EQ(label.MakeFont().pixelSize(), 14);
    // 0x82 lacks the 0x01 bit of the previous 0xA1, yet the weight stays Black because a call does
    // not clear what an earlier one set.
    label.SetTextStyle("Serif", 14, 0, 0x80 | 0x2);
    EXPECT_EQ(label.TextAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_TRUE(label.MakeFont().italic());
    EXPECT_EQ(label.MakeFont().weight(), QFont::Black); // flags only switch on

    // An ampersand is drawn, not taken as a mnemonic: "&&" needs more ink than "&".
    label.resize(120, 30);
    // Counts the pixels that differ from the button background. As a mnemonic, "&&" would shrink
    // to one ampersand and lose its lead over "&".
    auto ink = [&label](const QString& text) {
        label.setText(text);
        const QImage shot = label.grab().toImage();
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += shot.pixelColor(x, y) == label.palette().color(QPalette::Button) ? 0 : 1;
        return n;
    };
    EXPECT_GT(ink("&&"), ink("&"));
    EXPECT_GT(ink("&"), 0);
}

TEST(HyperlinkStaticTest, ChainedSettersAndClicks)
{
    CHyperlinkStatic link;
    link.setText("www.example.org");
    link.resize(120, 20);
    QSignalSpy clicks(&link, &CHyperlinkStatic::clicked);
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 0); // no notify style until asked
    // The setters return the link itself, which is what makes the chain possible.
    EXPECT_EQ(link.SetTextColor(RGB(0, 0, 255))->SetNotify(true)->SetCursor(Qt::PointingHandCursor), &link);
    EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    link.SetNotify(false);
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace
