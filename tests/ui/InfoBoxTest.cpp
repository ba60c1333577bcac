// The info box drawn over views as a cursor tip.
#include "ui/InfoBox.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Paints the box on plain dark grey, so that any pixel the box leaves alone can be recognised by
// its colour.
QImage Drawn(const CInfoBox& box)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    QPainter painter(&image);
    box.Draw(painter);
    return image;
}

} // namespace

TEST(InfoBox, OneLineMakesABoxWithCurvedCornersAroundItsText)
{
    CInfoBox box;
    box.m_lines << QStringLiteral("12.5000 < 45.00");
    box.m_nLeft = 100;
    box.m_nTop = 50;
    const QImage image = Drawn(box);
    // The font is measured on an image of the same size and format as the drawn one, so both use
    // the same resolution and the widths agree.
    QImage scratch(image.size(), image.format());
    const QFontMetrics metrics(box.m_font, &scratch);
    QPainter measure(&scratch);
    const QRect r = box.GetBoxRect(measure);
    measure.end();
    // The box starts at the given left and top and adds 10 pixels to the text width and 2 to the
    // font height.
    EXPECT_EQ(r, QRect(100, 50, metrics.horizontalAdvance(box.m_lines[0]) + 10, metrics.height() + 2));

    EXPECT_EQ(image.pixelColor(r.center().x(), r.top()), QColor(Qt::black));          // outline
    EXPECT_EQ(image.pixelColor(r.right(), r.center().y()), QColor(Qt::black));        // right edge on the box
    EXPECT_EQ(image.pixelColor(r.right() + 1, r.center().y()), QColor(Qt::darkGray)); // nothing past it
    EXPECT_EQ(image.pixelColor(r.left(), r.top()), QColor(Qt::darkGray));             // a curved corner
    // Two pixels in and one up from the bottom left: just inside the outline, where the background
    // colour must show and no text reaches.
    EXPECT_EQ(image.pixelColor(r.left() + 2, r.bottom() - 1), QColor(255, 255, 225)); // the fill
}

TEST(InfoBox, NothingIsDrawnWithoutLinesOrWhileHidden)
{
    CInfoBox box;
    box.m_nLeft = box.m_nTop = 10;
    // An untouched image serves as the expected result; comparing whole images catches even a
    // single stray pixel.
    QImage empty(300, 200, QImage::Format_RGB32);
    empty.fill(Qt::darkGray);
    EXPECT_EQ(Drawn(box), empty);
    box.m_lines << QStringLiteral("tip");
    // The box now has a line, so only the flag keeps it from being drawn.
    box.m_bVisible = 0;
    EXPECT_EQ(Drawn(box), empty);

    // Two lines: each with its gap above and below.
    box.m_lines << QStringLiteral("second");
    // The size is worked out even while the box is hidden. With a font height of 15, two lines
    // give 2 * (15 + 2) = 34.
    QPainter measure(&empty);
    EXPECT_EQ(box.GetBoxRect(measure).height(), 2 * (QFontMetrics(box.m_font, &empty).height() + 2));
}

TEST(InfoBox, TipsOfTheSecondKindAreCyan)
{
    CInfoBox first, second;
    // The last argument picks the background, 0 for pale yellow and 1 for cyan; the font is set by
    // the same call.
    ChildViewTipSetColor(nullptr, &first, 0);
    ChildViewTipSetColor(nullptr, &second, 1);
    EXPECT_EQ(first.m_crBack, RGB(255, 255, 225));
    EXPECT_EQ(second.m_crBack, RGB(128, 255, 255));
    EXPECT_EQ(first.m_font.pixelSize(), 12);
    EXPECT_EQ(first.m_font.weight(), QFont::Thin);
}
