/*
 * Checks how an RTF string becomes a text document and how a rich text frame sizes itself, stores
 * its bytes and paints them. The reader tests call ReadRtf and LoadRichTextDocument directly. The
 * frame tests build an element with MakeRichTextFrame, then either pass it through record bytes
 * and back or paint it onto a white image through Draw and count coloured pixels. The sample
 * document kRtf runs through both halves, so its red second paragraph serves as a format check and
 * as the proof that text was painted.
 */
#include "DrawingTestSupport.h"

#include "core/ProgramContext.h"
#include "core/ViewTransform.h"
#include "drawing/annotation/RtfReader.h"
#include "drawing/element/RichTextFrame.h"
#include "drawing/render/DrawCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Font sizes here are in half points, so \fs48 means 24 points. The colour table opens with an
// empty entry 0, which makes \cf1 the red one.
const char kRtf[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier New;}}"
                    "{\\colortbl ;\\red255\\green0\\blue0;}"
                    "\\pard\\qc\\f0\\fs48 {\\b Bold} plain\\par"
                    "\\pard\\cf1\\f1\\fs36 Red caf\\'e9\\tab end\\par}";

// Counts pixels that are mostly red.
int RedPixels(const QImage& image)
{
    // White fails on green and blue and black fails on red, so plain text and background add
    // nothing; the loose limits still admit the blended edge pixels of red glyphs.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 160 && c.green() < 100 && c.blue() < 100;
        }
    return n;
}

// Counts every pixel that is not exactly white, faint blended edges included, so it relies on the
// image having been filled with white first.
int InkedPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != QColor(Qt::white).rgb();
    return n;
}

// Paints the element's payload on a 400 x 400 image with the world origin at its centre and y
// pointing up. At scale 4 the offsets are -50 and 50, so the image spans 100 units each way.
QImage Draw(CElement& e, double scale = 4.0)
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    CViewTransform view;
    view.scaleX = scale;
    view.scaleY = -scale;
    view.offsetX = -200 / scale;
    view.offsetY = 200 / scale;
    QPainter painter(&image);
    CDrawCanvas canvas;
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.BeginDraw();
    e.GetPayload()->Draw(canvas, e);
    canvas.EndDraw();
    // Painting ends before the image is handed back, so no painter is still active on it.
    painter.end();
    return image;
}

} // namespace

TEST(RtfReader, ReadsFormattingParagraphsAndTables)
{
    QTextDocument document;
    ASSERT_TRUE(ReadRtf(kRtf, document));
    EXPECT_EQ(document.blockCount(), 3); // two paragraphs and the empty one after the last \par
    const QTextBlock first = document.begin();
    EXPECT_EQ(first.text().toStdString(), "Bold plain");
    // The mask strips the vertical alignment bits, leaving only the horizontal part to compare.
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    auto fragment = first.begin().fragment();
    EXPECT_EQ(fragment.text().toStdString(), "Bold");
    EXPECT_EQ(fragment.charFormat().fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(fragment.charFormat().fontPointSize(), 24.0);
    const QTextBlock second = first.next();
    // The escape \'e9 is a single byte in the ANSI code page and must arrive as the one character
    // U+00E9, while \tab becomes a real tab.
    EXPECT_EQ(second.text(), QString::fromUtf8("Red caf\u00e9\tend"));
    // The second \pard resets the paragraph, so the centring of the first must not carry over.
    EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    const QTextCharFormat red = second.begin().fragment().charFormat();
    EXPECT_EQ(red.foreground().color(), QColor(255, 0, 0));
    // The font table names Courier New for \f1, but the reader is expected to put Liberation Mono
    // in its place.
    EXPECT_EQ(red.fontFamilies().toStringList().value(0).toStdString(), "Liberation Mono");
}

// Whether ReadRtf accepts each input is left open. What is fixed is that both calls return and
// that a refused input appears as its own raw bytes.
TEST(RtfReader, DamagedDocumentsShowAsPlainText)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not rtf", "Just some text"},
        {"unclosed", "{\\rtf1 {\\b open"},
        {"extra close", "{\\rtf1 a}}"},
        {"bad hex", "{\\rtf1 a\\'zz}"},
        {"cut in a word", "{\\rtf1 \\b"},
        {"deep", "{\\rtf1 " + std::string(5000, '{')},
        {"huge numbers", "{\\rtf1 \\fs99999999999999\\cf99999999999 \\u-99999999999? x}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        const bool read = ReadRtf(c.bytes, document);
        // The same document goes in again after ReadRtf, so anything a refused reading left behind
        // must be gone for the comparison below to hold.
        LoadRichTextDocument(c.bytes, document);
        if (!read) {
            EXPECT_EQ(document.toPlainText(), QString::fromStdString(c.bytes));
        }
    }
}

TEST(RichTextFrame, NewFrameDefaultsAndZeroSizes)
{
    CRichTextData data;
    EXPECT_EQ(data.width, 100.0);
    EXPECT_EQ(data.height, 100.0);
    EXPECT_EQ(data.textScale, 1.0);
    EXPECT_EQ(data.margin, 1.0);
    EXPECT_EQ(data.opaque, 1);
    EXPECT_TRUE(data.transform.IsIdentity());

    CElement e;
    e.MakeRichTextFrame(kRtf, {5, 6}, 0.0, 20.0, 0.0, 1.0, 1.0, 1);
    ASSERT_EQ(e.GetKind(), ELEM_METAFILE);
    // A width of zero is replaced by ten pick tolerances, while the given height of 20 stays.
    EXPECT_DOUBLE_EQ(e.GetRichTextData()->width, 10 * ProgramContext().PickTolerance);
    CDoubleRect box;
    e.GetBoundingRect(box);
    // The insertion point is the centre of the frame: left lies half the width from x = 5, and top
    // and bottom are 6 + 10 and 6 - 10.
    EXPECT_NEAR(box.left, 5 - 5 * ProgramContext().PickTolerance, 1e-9);
    EXPECT_NEAR(box.top, 16, 1e-9);
    EXPECT_NEAR(box.bottom, -4, 1e-9);
}

TEST(RichTextFrame, BytesSurviveSaveAndReloadUnchanged)
{
    CElement e(3);
    std::string document = kRtf;
    // The length is given explicitly because the first byte is a zero, which would otherwise end
    // the string at once.
    document += std::string("\0\xff tail", 7); // bytes after the group are kept too
    e.MakeRichTextFrame(document, {1.5, -2}, 40, 30, 0.5, 2.0, 3.0, 0);
    const std::string bytes = RecordBytes(e, 1);
    CMioMemFile file{std::string_view(bytes)};
    // Must match the form the bytes were written in, which is the 1 passed to RecordBytes.
    file.m_bDiskImage = 1;
    CElement back;
    ASSERT_EQ(back.ReadRecord(&file, "V0.03", 0), CElement::RecordStatus::Ok);
    ASSERT_NE(back.GetRichTextData(), nullptr);
    EXPECT_EQ(back.GetRichTextData()->document, document);
    EXPECT_EQ(back.GetRichTextData()->opaque, 0);
    EXPECT_EQ(RecordBytes(back, 1), bytes);

    // A document size beyond the record is refused before anything is allocated.
    const size_t sizeAt = bytes.find(std::string("{\\rtf")) - 4;
    std::string damaged = bytes;
    // The size sits in the four bytes before the document, lowest byte first. Setting the top one
    // to 0x7f makes it at least 2,130,706,432, still positive as a signed number but far beyond
    // the record.
    damaged[sizeAt + 3] = char(0x7f);
    CMioMemFile bad{std::string_view(damaged)};
    bad.m_bDiskImage = 1;
    CElement none;
    EXPECT_EQ(none.ReadRecord(&bad, "V0.03", 0), CElement::RecordStatus::Damaged);
}

TEST(RichTextFrame, RendersTheDocumentInsideTheFrame)
{
    CElement e;
    e.MakeRichTextFrame(kRtf, {0, 0}, 80, 60, 0.0, 1.0, 1.0, 1);
    const QImage image = Draw(e);
    EXPECT_GT(RedPixels(image), 20);
    // Nothing outside the frame (320 x 240 pixels about the centre).
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
            // At scale 4 the 80 x 60 frame covers x 40 to 360 and y 80 to 320; two pixels more on
            // each side allow for the outline's thickness and blending.
            if (x < 38 || x > 362 || y < 78 || y > 322) {
                ASSERT_EQ(image.pixel(x, y), QColor(Qt::white).rgb()) << x << "," << y;
            }
        }
    }

    // Zooming replays the picture; a new width renders again.
    const QPicture* cached = &e.GetRichTextData()->picture;
    const int widthMm = e.GetRichTextData()->cachedWidth;
    Draw(e, 2.0);
    EXPECT_EQ(e.GetRichTextData()->cachedWidth, widthMm);
    EXPECT_EQ(&e.GetRichTextData()->picture, cached);
    // The width is changed directly in the data, with no call to announce it, so the next draw has
    // to notice that cachedWidth no longer matches.
    e.GetRichTextData()->width = 50;
    Draw(e);
    EXPECT_EQ(e.GetRichTextData()->cachedWidth, 50);

    // A turned frame still shows its text.
    CElement turned;
    // 0.5236 radians is 30 degrees.
    turned.MakeRichTextFrame(kRtf, {0, 0}, 80, 60, 0.5236, 1.0, 1.0, 1);
    EXPECT_GT(RedPixels(Draw(turned)), 20);
}

TEST(RichTextFrame, DamagedOrTinyFramesDrawWithoutText)
{
    CElement damaged;
    // The bold group and the outer one are both left open, yet the frame must still put ink on the
    // image.
    damaged.MakeRichTextFrame("{\\rtf1 {\\b never closed", {0, 0}, 80, 60, 0.0, 1.0, 1.0, 1);
    EXPECT_GT(InkedPixels(Draw(damaged)), 20);

    CElement tiny;
    tiny.MakeRichTextFrame(kRtf, {0, 0}, 1, 1, 0.0, 1.0, 1.0, 1);
    Draw(tiny);
    EXPECT_FALSE(tiny.GetRichTextData()->hasPicture);
    // Only the outline: at most the 4 x 4 pixel square's edges.
    EXPECT_LE(InkedPixels(Draw(tiny)), 25);
    // The lower bound matters as much as the upper one: a frame too small for text must not vanish
    // from the drawing.
    EXPECT_GT(InkedPixels(Draw(tiny)), 0);
}
