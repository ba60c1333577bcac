/*
 * Checks picture elements through their record bytes, their frame geometry, their stored
 * resolution and the pixels they paint. Tests build a picture with MakePicture, usually give it
 * encoded bytes made from TwoColours and Encode, and call RebuildImageFrame before they save,
 * transform or draw the element. Record tests then pass the bytes of RecordBytes to ReadBack and
 * inspect a second element, so that nothing left in the first can hide a loss. Pixel tests share
 * the PictureCanvas fixture, whose Draw paints one element on a white image that At reads in
 * drawing coordinates.
 */
#include "DrawingTestSupport.h"
#include "common/TempDir.h"

#include "core/ProgramContext.h"
#include "core/ViewTransform.h"
#include "drawing/element/ElementTransform.h"
#include "drawing/element/RasterPayload.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>

namespace {

// A 40 x 20 picture: red left half, blue right half.
QImage TwoColours()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    QPainter p(&image);
    p.fillRect(20, 0, 20, 20, QColor(0, 0, 255));
    return image;
}

// Saves into memory, so the tests need no picture file on disk. The check inside is EXPECT because
// gtest's ASSERT macros can't be used in a function that returns a value.
std::vector<char> Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return std::vector<char>(bytes.begin(), bytes.end());
}

// A picture element of the given size centred at (x, y).
CImageData& MakePicture(CElement& e, double x, double y, double width, double height)
{
    // The element starts with no curve; its frame comes from RebuildImageFrame, which callers run
    // once they have set size, angle and content. The returned reference points into the element's
    // payload, so it is good only while the element keeps that payload.
    e.SetCurve(nullptr, false, ELEM_IMAGE);
    e.SetPayload(std::make_unique<CImageData>());
    CImageData& data = *e.GetImageData();
    data.position = {x, y};
    data.width = width;
    data.height = height;
    return data;
}

// Reads the record in place through a view of the string, which therefore has to outlive the call.
// The status goes back to the caller because some tests expect Ok and one expects Damaged.
CElement::RecordStatus ReadBack(const std::string& bytes, CElement& into)
{
    CMioMemFile file{std::string_view(bytes)};
    file.m_bDiskImage = 1;
    return into.ReadRecord(&file, CDDKCurves::kBodyVersion, 0);
}

// Copies the vertices out, so a test can hold them while the element changes. The cast is not
// checked: the curve must be a polyline.
std::vector<GkVertex> Vertices(const GkCurve* curve)
{
    std::vector<GkVertex> out;
    auto* data = static_cast<const GkPolylineData*>(curve->data);
    for (int32_t i = 0; i < gk_polyline_vertex_count(curve); ++i)
        out.push_back(data->vertices[i]);
    return out;
}

} // namespace

TEST(RasterImage, EmbeddedPicturesKeepTheirEncodedBytes)
{
    for (const char* format : {"png", "jpg", "bmp"}) {
        CElement e;
        CImageData& data = MakePicture(e, 10, 5, 40, 20);
        data.fileName = std::string("/pictures/plan.") + format;
        data.embedded = 1;
        // An arbitrary non-zero value, so that a field dropped or reset on the way shows up as a
        // difference after reading.
        data.reserved = 7;
        const std::vector<char> original = Encode(TwoColours(), format);
        ASSERT_TRUE(data.SetEncoded(original)) << format;
        ASSERT_TRUE(e.RebuildImageFrame());
        const std::string bytes = RecordBytes(e, 1);
        CElement back;
        ASSERT_EQ(ReadBack(bytes, back), CElement::RecordStatus::Ok) << format;
        const CImageData* read = back.GetImageData();
        ASSERT_NE(read, nullptr);
        // Compares the encoded bytes, not the pixels: decoding and encoding a jpg again could give
        // a similar picture with other bytes.
        EXPECT_EQ(read->encoded, original) << format;
        EXPECT_TRUE(read->IsValid()) << format;
        EXPECT_EQ(read->image.size(), QSize(40, 20));
        EXPECT_DOUBLE_EQ(read->aspect, 2.0);
        EXPECT_EQ(read->reserved, 7);
        // Writing the element that was read must give the same record again, which also covers
        // fields that have no check of their own here.
        EXPECT_EQ(FirstDifference(RecordBytes(back, 1), bytes), "") << format;
    }
}

TEST(RasterImage, AnEmbeddedLengthBeyondTheRecordFailsBeforeAllocating)
{
    CElement e;
    CImageData& data = MakePicture(e, 0, 0, 10, 10);
    data.fileName = "a.png";
    data.embedded = 1;
    ASSERT_TRUE(data.SetEncoded(Encode(TwoColours(), "png")));
    e.RebuildImageFrame();
    std::string bytes = RecordBytes(e, 1);
    // The length follows the name and the two ints: 20 + 1 + frame + 40 + 4 + 5 + 8.
    const size_t frame = 16 + 4 + 5 * 24 + 32;
    // With frame = 16 + 4 + 120 + 32 = 172 this gives offset 250. The 5 is the length of "a.png",
    // so another file name moves the offset.
    const size_t at = 20 + 1 + frame + 40 + 4 + 5 + 8;
    // Guards the offset: the picture is tiny, so the high byte of its little-endian length must be
    // zero.
    ASSERT_EQ(uint8_t(bytes[at + 3]), 0u);
    // Stores 0x7ffffff0, close to 2 GB and still positive as a signed 32-bit number, so a test for
    // negative lengths alone would not catch it.
    bytes.replace(at, 4, std::string("\xf0\xff\xff\x7f", 4));
    CElement back;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadBack(bytes, back), CElement::RecordStatus::Damaged);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST(RasterImage, FrameRunsRoundTheCentreAndZeroSizesGetATenfoldTolerance)
{
    CElement e;
    CImageData& data = MakePicture(e, 10, 5, 4, 2);
    ASSERT_TRUE(e.RebuildImageFrame());
    const std::vector<GkVertex> v = Vertices(e.GetCurve(1));
    // Half of 4 x 2 on each side of (10, 5) gives x from 8 to 12 and y from 4 to 6. The ring
    // starts at the top left and repeats that corner to close.
    const double expected[5][2] = {{8, 6}, {12, 6}, {12, 4}, {8, 4}, {8, 6}};
    ASSERT_EQ(v.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(v[size_t(i)].x, expected[i][0], 1e-12);
        EXPECT_NEAR(v[size_t(i)].y, expected[i][1], 1e-12);
    }
    data.width = 0;
    e.RebuildImageFrame();
    // The rebuild writes the substitute width back into the payload, not just into the frame.
    EXPECT_NEAR(data.width, 10 * ProgramContext().GeometricTolerance, 1e-15);

    // A transform moves the centre and turns the picture with it.
    data.width = 4;
    CTransform2D move;
    move.RotateAboutOrigin(std::acos(-1.0) / 2);
    // The frame is not rebuilt by hand after the width changed, so the turned vertices below also
    // show that the transform renewed it. The centre (10, 5) turns to (-5, 10).
    ASSERT_TRUE(TransformElement(e, move, nullptr));
    EXPECT_NEAR(data.position.x, -5, 1e-12);
    EXPECT_NEAR(data.position.y, 10, 1e-12);
    const std::vector<GkVertex> turned = Vertices(e.GetCurve(1));
    EXPECT_NEAR(turned[0].x, -6, 1e-12); // (8, 6) turned a quarter
    EXPECT_NEAR(turned[0].y, 8, 1e-12);
}

TEST(RasterImage, StoredResolutionIsAbsentUnlessTheFileHasOne)
{
    CImageData data;
    data.fileName = "x.png";
    QImage dense = TwoColours();
    dense.setDotsPerMeterX(10000); // 254 dpi
    dense.setDotsPerMeterY(10000);
    ASSERT_TRUE(data.SetEncoded(Encode(dense, "png")));
    // 10000 dots per metre times 0.0254 metres per inch is 254.
    EXPECT_NEAR(data.StoredDpi(), 254.0, 0.01);
    // A BMP header with zeros stores no resolution: absent, not 96 dpi.
    data.fileName = "x.bmp";
    std::vector<char> bmp = Encode(TwoColours(), "bmp");
    // Bytes 38 to 45 of a BMP file are the horizontal and vertical pixels per metre, four bytes
    // each.
    for (size_t i = 38; i < 46; ++i)
        bmp[i] = 0;
    ASSERT_TRUE(data.SetEncoded(bmp));
    EXPECT_EQ(data.StoredDpi(), 0.0);
}

namespace {

struct PictureCanvas : ::testing::Test {
    QImage image{120, 120, QImage::Format_RGB32};
    QPainter painter;
    CViewTransform view;
    CColorTable palette;
    CDrawCanvas canvas;

    void Draw(CElement& e)
    {
        image.fill(Qt::white);
        // Together with the offset this maps drawing y to image row 120 - y, the same formula At
        // uses; change both together.
        view.scaleY = -1.0;
        view.offsetY = 120.0;
        painter.begin(&image);
        canvas.dc = &painter;
        canvas.view = &view;
        canvas.colorTable = &palette;
        palette.SetColor(2, RGB(0, 200, 0));
        // Green appears nowhere in TwoColours, so a green pixel can only come from the frame.
        e.SetColor(2);
        ASSERT_TRUE(canvas.BeginDraw());
        e.GetPayload()->Draw(canvas, e);
        canvas.EndDraw();
        painter.end();
    }
    QColor At(int x, int y) const { return image.pixelColor(x, 120 - y); }
};

} // namespace

TEST_F(PictureCanvas, PictureFillsItsRectangleWithoutAFrame)
{
    CElement e;
    CImageData& data = MakePicture(e, 60, 60, 40, 20);
    data.fileName = "p.png";
    ASSERT_TRUE(data.SetEncoded(Encode(TwoColours(), "png")));
    e.RebuildImageFrame();
    Draw(e);
    // The picture covers x 40 to 80 and y 50 to 70, with the colours meeting at x = 60.
    EXPECT_EQ(At(45, 60), QColor(255, 0, 0));
    EXPECT_EQ(At(75, 60), QColor(0, 0, 255));
    EXPECT_EQ(At(60, 75), QColor(Qt::white));
    EXPECT_EQ(At(45, 70), QColor(255, 0, 0)); // the top edge is picture, not frame
}

TEST_F(PictureCanvas, RotatedPictureIsDrawnThroughTheCanvasTransform)
{
    CElement e;
    CImageData& data = MakePicture(e, 60, 60, 40, 20);
    data.fileName = "p.png";
    data.angle = std::acos(-1.0) / 2;
    ASSERT_TRUE(data.SetEncoded(Encode(TwoColours(), "png")));
    e.RebuildImageFrame();
    Draw(e);
    // Turned a quarter counter-clockwise: the red half is now below.
    EXPECT_EQ(At(60, 45), QColor(255, 0, 0));
    EXPECT_EQ(At(60, 75), QColor(0, 0, 255));
    // This point lies inside the unturned rectangle but outside the turned one, which spans x 50
    // to 70.
    EXPECT_EQ(At(75, 60), QColor(Qt::white));
}

TEST_F(PictureCanvas, AMissingFileReadsAndDrawsItsFrameOnly)
{
    CElement e;
    CImageData& data = MakePicture(e, 60, 60, 40, 20);
    data.fileName = "/nonexistent/folder/plan.png";
    e.RebuildImageFrame();
    const std::string bytes = RecordBytes(e, 1);
    CElement back;
    // A picture that can't be loaded does not make the record damaged: the element is read and
    // keeps its payload, but IsValid is false.
    ASSERT_EQ(ReadBack(bytes, back), CElement::RecordStatus::Ok);
    ASSERT_NE(back.GetImageData(), nullptr);
    EXPECT_FALSE(back.GetImageData()->IsValid());
    Draw(back);
    EXPECT_EQ(At(60, 70), QColor(0, 200, 0)); // the frame's top edge
    EXPECT_EQ(At(40, 60), QColor(0, 200, 0)); // its left edge
    EXPECT_EQ(At(60, 60), QColor(Qt::white));
}

TEST(RasterImage, ARecordNamingADeviceDoesNotReadIt)
{
    CElement e;
    CImageData& data = MakePicture(e, 0, 0, 10, 10);
    // On Unix this device delivers zeros without end, so loading it like a file would never
    // finish; hence the time limit below.
    data.fileName = "/dev/zero";
    e.RebuildImageFrame();
    const std::string bytes = RecordBytes(e, 1);
    CElement back;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(ReadBack(bytes, back), CElement::RecordStatus::Ok);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(back.GetImageData()->IsValid());
    EXPECT_EQ(back.GetImageData()->fileName, "/dev/zero");
}

TEST(RasterImage, PicturesSurviveADrawingFileWithTheirBytes)
{
    TempDir dir;
    CCadDrawing drawing;
    drawing.Attach(dir.file("pictures.mk1"), new CDDKCurves());
    std::vector<std::vector<char>> originals;
    for (const char* format : {"png", "jpg", "bmp"}) {
        CElement* e = drawing.GetCurves()->AddNew();
        CImageData& data = MakePicture(*e, 10, 5, 40, 20);
        // No such file is created here, so the bytes found after reopening must come from the
        // drawing itself.
        data.fileName = std::string("scan.") + format;
        data.embedded = 1;
        originals.push_back(Encode(TwoColours(), format));
        ASSERT_TRUE(data.SetEncoded(originals.back()));
        e->RebuildImageFrame();
    }
    ASSERT_TRUE(drawing.SaveFile(dir.file("pictures.mk1"), false));
    // Opening into a second drawing makes sure the pictures come from disk and not from the
    // objects that were saved.
    CCadDrawing reopened;
    ASSERT_TRUE(reopened.OpenFile(dir.file("pictures.mk1"), true, 0));
    ASSERT_EQ(reopened.GetCurves()->GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const CImageData* data = reopened.GetCurves()->GetAt(i)->GetImageData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->encoded, originals[size_t(i)]) << data->fileName;
        EXPECT_EQ(data->image.size(), QSize(40, 20));
    }
}
