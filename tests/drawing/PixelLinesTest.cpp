// Lines written straight into an image against the same lines drawn by the
// painter: random segments, polylines and points, on and off the image, at
// whole and fractional coordinates, must give the same pixels exactly.
#include "drawing/render/PixelLines.h"

#include "DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>

#include <functional>
#include <random>

namespace {

// Random coordinates run from -40 to 136 on a 96 pixel side, so shapes start and end on either
// side of each image edge.
constexpr int kSide = 96;

// Coordinates as the drawing code makes them (whole pixels, mostly near the
// image) or as a painter's fractional translation leaves them.
struct Points {
    // Both passes of a comparison build their own generator from the same seed. They see the same
    // shapes only while each pass takes the same numbers in the same order, so draw from it before
    // branching on which side paints.
    std::mt19937 rng;
    bool fractional;
    explicit Points(unsigned seed, bool fraction) : rng(seed), fractional(fraction) {}

    // One call in ten gives the far value and one in ten a half pixel, even when fractional is
    // false. The other eight keep v or floor it. Both numbers are drawn before the switch, so the
    // generator moves on by the same steps whichever case is taken.
    double Coordinate()
    {
        std::uniform_real_distribution<double> wide(-40.0, kSide + 40.0);
        std::uniform_int_distribution<int> kind(0, 9);
        const double v = wide(rng);
        switch (kind(rng)) {
        case 0:
            return -1e7; // far off the image: cut to its edge
        case 1:
            return std::floor(v) + 0.5;
        default:
            return fractional ? v : std::floor(v);
        }
    }
    // Without fractional the sum is floored even when p holds a half coordinate, so a reach of 0
    // turns 10.5 into 10 and leaves 10 as it is.
    QPointF Near(QPointF p, double reach)
    {
        std::uniform_real_distribution<double> d(-reach, reach);
        const QPointF q(p.x() + d(rng), p.y() + d(rng));
        return fractional ? q : QPointF(std::floor(q.x()), std::floor(q.y()));
    }
    QPointF Any() { return QPointF(Coordinate(), Coordinate()); }
};

// One painter setup under which a whole set of shapes is drawn. A pen of width 0 is cosmetic in Qt
// whatever its flag says, so the flag set in SetPen matters for the cases of width 1.
struct Case {
    const char* name;
    QImage::Format format;
    QPointF translation;
    QRect systemClip; // empty: none
    Qt::PenCapStyle cap;
    double width;
};

const Case kCases[] = {
    {"plain", QImage::Format_RGB32, {0, 0}, {}, Qt::SquareCap, 0.0},
    {"premultiplied, flat caps", QImage::Format_ARGB32_Premultiplied, {0, 0}, {}, Qt::FlatCap, 1.0},
    {"translated", QImage::Format_RGB32, {7, -3}, {}, Qt::RoundCap, 0.0},
    {"fractional", QImage::Format_RGB32, {0.5, 0.25}, {}, Qt::SquareCap, 0.0},
    {"system clip", QImage::Format_RGB32, {0, 0}, QRect(10, 20, 60, 50), Qt::SquareCap, 1.0},
};

using Draw = std::function<void(QPainter&, CPixelLines*)>;

// Draws the same shapes once through the painter and once straight into
// the pixels, in alternating colours, and compares the images.
void ExpectSamePixels(const Case& s, const Draw& draw)
{
    // The loop variable doubles as the index: image 0 comes from the painter, image 1 from the
    // direct writes.
    QImage images[2] = {QImage(kSide, kSide, s.format), QImage(kSide, kSide, s.format)};
    for (int direct = 0; direct < 2; ++direct) {
        QImage& image = images[direct];
        // A new QImage has undefined pixels, so without the fill the untouched ones could differ
        // between the two images.
        image.fill(Qt::white);
        // The system clip belongs to the paint engine, not to the painter's own clip, and has to
        // be in place before the painter opens and Attach reads its state.
        if (!s.systemClip.isEmpty())
            image.paintEngine()->setSystemClip(QRegion(s.systemClip));
        QPainter painter(&image);
        painter.translate(s.translation);
        CPixelLines lines;
        // Attach must succeed in the painter's pass too, though its result is used only in the
        // direct one. A failed ASSERT leaves just this helper, and the calling test goes on with
        // its next case.
        ASSERT_TRUE(lines.Attach(painter));
        draw(painter, direct ? &lines : nullptr);
    }
    // Both painters have ended with their loop scope by now. The whole buffers are compared, 96 *
    // 96 * 4 = 36864 bytes each, so the top byte of an RGB32 pixel has to match as well.
    EXPECT_EQ(FirstDifference(std::string(reinterpret_cast<const char*>(images[0].constBits()),
                                          size_t(images[0].sizeInBytes())),
                              std::string(reinterpret_cast<const char*>(images[1].constBits()),
                                          size_t(images[1].sizeInBytes()))),
              "");
}

// Even i make the pen cosmetic and the colour is i % 4, so red and blue go with cosmetic pens, the
// other two colours with the rest.
void SetPen(QPainter& painter, CPixelLines* lines, const Case& s, int i)
{
    static const QColor colors[] = {Qt::red, Qt::darkGreen, Qt::blue, QColor(10, 200, 180)};
    QPen pen(colors[i % 4], s.width);
    pen.setCosmetic(i % 2 == 0);
    pen.setCapStyle(s.cap);
    painter.setPen(pen);
    // The line writer has to take up the painter's state again after each pen change, or it would
    // go on with the previous pen.
    if (lines) {
        ASSERT_TRUE(lines->FollowPainter());
    }
}

TEST(PixelLines, LinesMatchThePainter)
{
    for (const Case& s : kCases) {
        SCOPED_TRACE(s.name);
        ExpectSamePixels(s, [&s](QPainter& painter, CPixelLines* lines) {
            // The kind of coordinates follows the translation: 0.5 differs from its floor 0 and
            // gives fractional points, while 7 and 0 give whole ones.
            Points points(1, s.translation.x() != std::floor(s.translation.x()));
            for (int i = 0; i < 2000; ++i) {
                SetPen(painter, lines, s, i);
                // The ends are drawn before the branch so that both passes use up the same random
                // numbers. Lengths repeat every 3 shapes and pens every 4, so each kind of length
                // meets each colour within 12.
                const QPointF a = points.Any();
                // Long lines, short ones and ones of no length at all.
                const QPointF b = i % 3 == 0 ? points.Any() : points.Near(a, i % 3 == 1 ? 6.0 : 0.0);
                if (lines)
                    lines->Line(a, b);
                else
                    painter.drawLine(a, b);
            }
        });
    }
}

TEST(PixelLines, PolylinesMatchThePainter)
{
    for (const Case& s : kCases) {
        SCOPED_TRACE(s.name);
        ExpectSamePixels(s, [&s](QPainter& painter, CPixelLines* lines) {
            Points points(2, s.translation.x() != std::floor(s.translation.x()));
            std::uniform_int_distribution<int> count(2, 40);
            std::uniform_real_distribution<double> reach(0.3, 12.0);
            for (int i = 0; i < 2000; ++i) {
                SetPen(painter, lines, s, i);
                // Walks of steps from under a pixel to a dozen, some closed,
                // some running off the image and back.
                QPolygonF polygon;
                polygon << points.Any();
                // n counts the starting point, so the loop adds n - 1 more. Jumps to a fresh place
                // come at k = 16 and k = 33, which only walks of at least 17 points reach.
                const int n = count(points.rng);
                const double r = reach(points.rng);
                for (int k = 1; k < n; ++k)
                    polygon << (k % 17 == 16 ? points.Any() : points.Near(polygon.back(), r));
                if (i % 3 == 0)
                    polygon << polygon.front();
                if (lines)
                    lines->Polyline(polygon.constData(), int(polygon.size()));
                else
                    painter.drawPolyline(polygon);
            }
        });
    }
}

TEST(PixelLines, PointsAndPixelFillsMatchThePainter)
{
    for (const Case& s : kCases) {
        SCOPED_TRACE(s.name);
        ExpectSamePixels(s, [&s](QPainter& painter, CPixelLines* lines) {
            // Points are fractional in every case here, also where the translation is whole.
            Points points(3, true);
            for (int i = 0; i < 300; ++i) {
                SetPen(painter, lines, s, i);
                // The reach is 57.6 around the centre at 48, so positions run from -9.6 to 105.6
                // and some miss the image.
                const QPointF p = points.Near(QPointF(kSide / 2.0, kSide / 2.0), kSide * 0.6);
                // The product is formed before the mask. At i = 299 it is 357913800, which still
                // fits an int. The colour is opaque, so its ARGB value is also its premultiplied
                // one.
                const QColor fill = QColor::fromRgb(0x123456 * (i + 1) & 0xFFFFFF);
                if (lines) {
                    ASSERT_TRUE(lines->FollowPainterState());
                    if (i % 2)
                        lines->Point(p);
                    else
                        lines->FillPixel(p, fill.rgba64().toArgb32());
                } else if (i % 2) {
                    painter.drawPoint(p);
                } else {
                    // A rectangle of 1 by 1 at p is the painter's counterpart of FillPixel.
                    painter.fillRect(QRectF(p.x(), p.y(), 1, 1), fill);
                }
            }
        });
    }
}

// What the painter does differently is left to it.
TEST(PixelLines, StatesItDoesNotCoverAreLeftToThePainter)
{
    // The pixels are never read here, only the answers of Attach and FollowPainter, so the image
    // needs no fill.
    QImage image(8, 8, QImage::Format_RGB32);
    QPainter painter(&image);
    CPixelLines lines;
    ASSERT_TRUE(lines.Attach(painter));
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"clip", [&] { painter.setClipRect(QRect(0, 0, 4, 4)); }},
        {"antialiasing", [&] { painter.setRenderHint(QPainter::Antialiasing); }},
        {"opacity", [&] { painter.setOpacity(0.5); }},
        {"xor", [&] { painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination); }},
        {"scale", [&] { painter.scale(2, 2); }},
        {"dashes", [&] { painter.setPen(QPen(Qt::red, 0, Qt::DashLine)); }},
        {"translucent", [&] { painter.setPen(QPen(QColor(255, 0, 0, 128), 0)); }},
        {"wide", [&] { painter.setPen(QPen(Qt::red, 2)); }},
        {"gradient", [&] { painter.setPen(QPen(QBrush(QLinearGradient(0, 0, 8, 8)), 0)); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Save and restore keep the changes apart. If they piled up, a refusal could stem from an
        // earlier entry. The accepted plain pen just before each change shows that the change
        // alone causes the refusal.
        painter.save();
        painter.setPen(QPen(Qt::red, 0));
        EXPECT_TRUE(lines.FollowPainter());
        change();
        EXPECT_FALSE(lines.FollowPainter());
        painter.restore();
    }
    painter.end();

    // Images it cannot write to are not bound.
    QImage rgb16(8, 8, QImage::Format_RGB16), argb(8, 8, QImage::Format_ARGB32);
    for (QImage* other : {&rgb16, &argb}) {
        QPainter p(other);
        EXPECT_FALSE(lines.Attach(p));
    }
    QImage clipped(8, 8, QImage::Format_RGB32);
    // Two separate rectangles make a clip that is no single rectangle. The one-rectangle clip in
    // kCases is accepted.
    clipped.paintEngine()->setSystemClip(QRegion(0, 0, 2, 2) + QRegion(4, 4, 2, 2));
    QPainter p(&clipped);
    EXPECT_FALSE(lines.Attach(p));
}

} // namespace
