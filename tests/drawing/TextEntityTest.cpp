/*
 * Checks text elements from descriptor to pixels. The tests build an element from a descriptor,
 * then read back its fitted height, box corners, draw origin or record bytes, or paint it on a
 * small white picture and count the inked pixels. Expected widths are mostly measured with
 * MeasureTextExtent in the same style instead of written down, so they follow the font in use.
 * Plain texts come first, then attributes, drawing and texts set along a path. Descriptors hold
 * the style and the path by address, so both have to outlive the call that makes the text.
 */
#include "DrawingTestSupport.h"

#include "core/ProgramContext.h"
#include "core/ViewTransform.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/TextPayload.h"
#include "drawing/render/DashPath.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/TextStyle.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// The style's default height of 5 differs from the 10 that Descriptor gives, so a result shows
// which of the two was used.
CTextStyle ArialStyle(float height = 5.0f)
{
    CTextStyle style;
    style.name = "Standard";
    style.face = "Arial";
    style.height = height;
    return style;
}

// Every text goes to (100, 50) unless a test moves it. A width of 0 means that no width is given
// for the text to span.
CTextDescriptor Descriptor(const std::string& text, int code, const CTextStyle& style, double height = 10.0,
                           double width = 0.0)
{
    CTextDescriptor d;
    d.text = text;
    d.insertion = {100.0, 50.0};
    d.width = width;
    d.height = height;
    d.alignment = code;
    d.style = &style;
    return d;
}

// The attribute of a rib's part number, placed as Descriptor places a text.
CAttributeDescriptor RibAttribute(const CTextStyle& style, double angle = 0.0)
{
    CAttributeDescriptor d;
    // The tag and the value differ, so a test can tell which of them the element shows.
    d.tag = "PART";
    d.value = "Rib 4";
    d.firstPoint = {100.0, 50.0};
    d.angle = angle;
    d.textHeight = 10.0;
    d.alignment = 2;
    d.style = &style;
    return d;
}

// The four box corners of a text element.
std::vector<CPointListPoint> Corners(CElement& e)
{
    CPointList points;
    e.GetVertices(points);
    std::vector<CPointListPoint> out;
    // The corners come in the order bottom left, bottom right, top right, top left for an
    // unturned, unmirrored text. An element with fewer vertices gives a shorter list.
    for (size_t i = 0; i < points.size() && i < 4; ++i)
        out.push_back(*points[i]);
    return out;
}

} // namespace

// Codes are matched in either case and without regard to word boundaries, so %%DIAMETER loses its
// D to the degree sign. The underline switch stays in the text, turned to lower case.
TEST(TextCodes, ReplacedWhereverTheyOccur)
{
    // The last case fixes the order of replacement. Taking %%% from the left first would turn
    // %%%%d into %%d, so the degree code has to be replaced before the triple percent.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"%%DIAMETER", "\u00B0IAMETER"},
        {"40%%d", "40\u00B0"},
        {"%%p0.1", "\u00B10.1"},
        {"%%C12", "\u00F812"},
        {"100%%%", "100%"},
        {"%%Uab%%U", "%%uab%%u"},
        {"plain", "plain"},
        {"%%%%d", "%%\u00B0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeTextCodes(c.in), c.out) << c.in;
}

// The style's height of 7 is expected in neither case: a descriptor height of 2.5 wins over it,
// and a descriptor height of 0 takes the program's default, not the style's.
TEST(TextEntity, HeightComesFromTheDescriptorOrTheDefault)
{
    const CTextStyle style = ArialStyle(7.0f);
    CElement e;
    e.MakeText(Descriptor("A", 2, style, 2.5));
    // Checked before the style is dereferenced, since an element that is not a text returns a null
    // style.
    ASSERT_EQ(e.GetKind(), ELEM_TEXT);
    EXPECT_FLOAT_EQ(e.GetTextStyle()->height, 2.5f);
    EXPECT_TRUE(e.IsChanged());
    // Making a text on an element that already holds one has to replace the earlier height.
    e.MakeText(Descriptor("A", 2, style, 0.0));
    EXPECT_FLOAT_EQ(e.GetTextStyle()->height, float(ProgramContext().DefaultTextHeight));
    EXPECT_EQ(e.GetTextStyleName(), "Standard");
}

// Codes 0, 1 and 6 are left out here because they fit the text to a width;
// FitRuleAdaptsHeightWidthFactorOrNothing covers them.
TEST(TextEntity, AlignmentCodesPlaceBoxAndDrawOrigin)
{
    CTextStyle style = ArialStyle();
    // Measured at height 100 and divided by 100, the extents become shares of the text height,
    // which h then scales.
    const TextExtent m = MeasureTextExtent(style, "Hello", 100);
    const double a = m.ascent / 100, d = m.descent / 100, h = 10.0;
    const double W = m.cx / 100 * h;
    // Code, left edge in widths, depth below the reference in (d, a) terms,
    // draw origin y in units of a x h.
    const struct {
        int code;
        double left;
        double belowD, belowA;
        double originY;
    } cases[] = {
        {2, 0, 1, 0, 0},          {3, -0.5, 1, 0, 0},     {4, -0.5, 1, 0.4, -0.4}, {5, -1, 1, 0, 0},
        {7, 0, 1, 1, 0},          {8, -0.5, 1, 1, 0},     {9, -1, 1, 1, 0},        {10, 0, 1, 0.5, -0.5},
        {11, -0.5, 1, 0.5, -0.5}, {12, -1, 1, 0.5, -0.5}, {13, 0, 0, 0, 0},        {14, -0.5, 0, 0, 0},
        {15, -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        CElement e;
        e.MakeText(Descriptor("Hello", c.code, style, h));
        const auto k = Corners(e);
        ASSERT_EQ(k.size(), 4u);
        EXPECT_NEAR(e.GetTextData()->width, W, 1e-9);
        EXPECT_NEAR(k[0].x, 100 + c.left * W, 1e-9);
        // With an ascent of 0.9 and a descent of 0.2, code 10 puts the bottom edge at 50 - (0.2 +
        // 0.45) * 10 = 43.5 and the draw origin at 50 - 0.45 * 10 = 45.5. The baseline then lies
        // half an ascent below the reference point.
        EXPECT_NEAR(k[0].y, 50 - (c.belowD * d + c.belowA * a) * h, 1e-9);
        EXPECT_NEAR(k[1].x - k[0].x, W, 1e-9);
        // The box reaches a full text height above the baseline, not just the ascent, and the
        // descent below it. For a top aligned code the upper edge therefore stands (1 - a) * h
        // above the reference point.
        EXPECT_NEAR(k[2].y - k[1].y, (1 + d) * h, 1e-9);
        // The origin keeps the reference x even for centred and right aligned codes, because the
        // horizontal alignment used in drawing makes the shift.
        EXPECT_NEAR(e.GetTextData()->drawOrigin.x, 100, 1e-9);
        EXPECT_NEAR(e.GetTextData()->drawOrigin.y, 50 + c.originY * a * h, 1e-9);
    }
}

// Draw origin and horizontal alignment have to change together. An origin at the left edge drawn
// with centre alignment would put the text half its width too far left.
TEST(TextEntity, UnderlineSwitchesMoveTheDrawOriginToTheLeftEdge)
{
    const CTextStyle style = ArialStyle();
    CElement plain, underlined;
    plain.MakeText(Descriptor("Part", 3, style));
    underlined.MakeText(Descriptor("%%uPart%%u", 3, style));
    EXPECT_NEAR(plain.GetTextData()->drawOrigin.x, 100, 1e-9);
    EXPECT_EQ(TextAlignForCode(3, false).h, TextHAlign::Centre);
    // Switches are not measured: both boxes are equally wide.
    EXPECT_NEAR(underlined.GetTextData()->width, plain.GetTextData()->width, 1e-9);
    EXPECT_NEAR(underlined.GetTextData()->drawOrigin.x, 100 - plain.GetTextData()->width / 2, 1e-9);
    EXPECT_EQ(TextAlignForCode(3, true).h, TextHAlign::Left);
}

// Given twice its natural width, code 0 doubles the height from 10 to 20, code 1 doubles the width
// factor from 1 to 2, and code 6 changes neither.
TEST(TextEntity, FitRuleAdaptsHeightWidthFactorOrNothing)
{
    const CTextStyle style = ArialStyle();
    const double natural = MeasureTextExtent(style, "Fit me", 100).cx / 100 * 10.0;
    CElement aligned, fit, spread;
    aligned.MakeText(Descriptor("Fit me", 0, style, 10.0, 2 * natural));
    fit.MakeText(Descriptor("Fit me", 1, style, 10.0, 2 * natural));
    spread.MakeText(Descriptor("Fit me", 6, style, 10.0, 2 * natural));
    // The tolerance is wider than for the unfitted heights, because this height is computed from a
    // measured width and then held in a float.
    EXPECT_NEAR(aligned.GetTextStyle()->height, 20.0, 1e-4);
    EXPECT_NEAR(aligned.GetTextStyle()->widthFactor, 1.0, 1e-7);
    EXPECT_NEAR(fit.GetTextStyle()->height, 10.0, 1e-7);
    EXPECT_NEAR(fit.GetTextStyle()->widthFactor, 2.0, 1e-6);
    EXPECT_NEAR(spread.GetTextStyle()->height, 10.0, 1e-7);
    EXPECT_NEAR(spread.GetTextStyle()->widthFactor, 1.0, 1e-7);
    for (CElement* e : {&aligned, &fit, &spread})
        EXPECT_NEAR(e->GetTextData()->width, 2 * natural, 1e-9);

    // Without a width to span, the three keep their height and width factor
    // and their box is the written text's, not a point; the width stays not given.
    for (const int code : {0, 1, 6}) {
        CElement text;
        text.MakeText(Descriptor("Fit me", code, style, 10.0, 0.0));
        EXPECT_NEAR(text.GetTextStyle()->height, 10.0, 1e-7) << code;
        EXPECT_NEAR(text.GetTextStyle()->widthFactor, 1.0, 1e-7) << code;
        EXPECT_EQ(text.GetTextData()->width, 0.0) << code;
        const std::vector<CPointListPoint> box = Corners(text);
        ASSERT_EQ(box.size(), 4u);
        EXPECT_NEAR(box[1].x - box[0].x, natural, 1e-9) << code;
        // The box is taller than the text height of 10 because the descent is added below the
        // baseline.
        EXPECT_GT(box[2].y - box[1].y, 10.0) << code;
    }
}

TEST(TextEntity, AFitOfAnAlignedTextGivesTheSameHeightAgain)
{
    // Every reading and transform fits again: a negative width turned the
    // height over each time, a width too long for a float's height made it
    // infinite and then not a number.
    const CTextStyle style = ArialStyle();
    const double natural = MeasureTextExtent(style, "Fit me", 100).cx / 100 * 10.0;
    // A width of minus twice the natural one fits by its size, so the height becomes +20. A width
    // of 1e300 would need a height far above the largest float, about 3.4e38, so the height stays
    // at 10.
    const struct {
        double width;
        double height; // after the first fit
    } cases[] = {{-2 * natural, 20.0}, {1e300, 10.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        CElement e;
        e.MakeText(Descriptor("Fit me", 0, style, 10.0, c.width));
        EXPECT_NEAR(e.GetTextStyle()->height, c.height, 1e-4);
        // The second fit starts from the height the first one left. At height 20 the text already
        // spans twice its natural width, so the ratio is 1 and nothing may change.
        e.RecalcTextBox();
        EXPECT_NEAR(e.GetTextStyle()->height, c.height, 1e-4);
    }
}

// One style is altered between the three texts, and backwards is cleared before upsideDown is set,
// so each mirroring is seen alone.
TEST(TextEntity, MirroringFlipsTheBoxAcrossTheReferencePoint)
{
    CTextStyle style = ArialStyle();
    CElement normal;
    normal.MakeText(Descriptor("Mirror", 2, style));
    style.backwards = 1;
    CElement backwards;
    backwards.MakeText(Descriptor("Mirror", 2, style));
    style.backwards = 0;
    style.upsideDown = 1;
    CElement upsideDown;
    upsideDown.MakeText(Descriptor("Mirror", 2, style));
    const auto n = Corners(normal), b = Corners(backwards), u = Corners(upsideDown);
    for (int i = 0; i < 4; ++i) {
        // Corners are compared index by index, so a corner keeps its place in the order when
        // mirrored. One at x 130 goes to x 70 with its y unchanged, which means the corners of a
        // mirrored box run round the other way.
        EXPECT_NEAR(b[i].x - 100, -(n[i].x - 100), 1e-9);
        EXPECT_NEAR(b[i].y, n[i].y, 1e-9);
        EXPECT_NEAR(u[i].x, n[i].x, 1e-9);
        EXPECT_NEAR(u[i].y - 50, -(n[i].y - 50), 1e-9);
    }
}

TEST(TextEntity, RotatedBoxTurnsAboutTheInsertionPoint)
{
    const CTextStyle style = ArialStyle();
    CElement flat, turned;
    flat.MakeText(Descriptor("Turn", 5, style));
    CTextDescriptor d = Descriptor("Turn", 5, style);
    // A quarter turn in radians, anticlockwise. An offset (dx, dy) from the insertion point
    // becomes (-dy, dx), so exact partners can be checked without a sine or cosine.
    d.angle = 1.570796326794897;
    turned.MakeText(d);
    const auto f = Corners(flat), t = Corners(turned);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(t[i].x - 100, -(f[i].y - 50), 1e-9);
        EXPECT_NEAR(t[i].y - 50, f[i].x - 100, 1e-9);
    }
}

// A style height of 0 means the style sets none, so the element's 4 stays while the name changes.
// A style with height 6 then replaces it.
TEST(TextEntity, ApplyingAStyleKeepsTheHeightWhenTheStyleHasNone)
{
    CElement e;
    // The temporary style lives until the end of this statement, which covers the MakeText call
    // that reads it through the descriptor.
    e.MakeText(Descriptor("Style", 2, ArialStyle(), 4.0));
    CTextStyle other = ArialStyle(0.0f);
    other.name = "Narrow";
    other.widthFactor = 0.5f;
    e.ApplyTextStyle(&other);
    EXPECT_FLOAT_EQ(e.GetTextStyle()->height, 4.0f);
    EXPECT_EQ(e.GetTextStyleName(), "Narrow");
    CTextStyle tall = ArialStyle(6.0f);
    e.ApplyTextStyle(&tall);
    EXPECT_FLOAT_EQ(e.GetTextStyle()->height, 6.0f);
    // The descent is measured on a single S although the text is "Style", so it has to be the
    // font's descent and not that of the letters written.
    EXPECT_NEAR(Corners(e)[2].y - Corners(e)[1].y,
                6.0 * (1 + MeasureTextExtent(tall, "S", 100).descent / 100), 1e-6);

    // The text accessors can be called on an element of another kind and answer with false, null
    // or an empty string.
    CElement line;
    line.SetLine(0, 0, 1, 0);
    EXPECT_FALSE(line.HasTextStyle());
    EXPECT_EQ(line.GetTextStyle(), nullptr);
    EXPECT_EQ(line.GetText(), "");
}

// Style bits, slant, angle, switches and a degree code are all set away from their defaults, so a
// field lost in the record shows up as a difference in text, bytes or length.
TEST(TextEntity, RecordRoundTripsAndRebuildsTheBox)
{
    CTextStyle style = ArialStyle();
    style.styleByte = 1;
    style.slant = 0.2f;
    CTextDescriptor d = Descriptor("%%uR%%u 12%%d", 11, style, 3.5);
    d.angle = 0.3;
    CElement e(42);
    e.MakeText(d);
    const std::string bytes = RecordBytes(e, 1);
    CMioMemFile file{std::string_view(bytes)};
    file.m_bDiskImage = 1;
    CElement back;
    ASSERT_EQ(back.ReadRecord(&file, "V0.03", 0), CElement::RecordStatus::Ok);
    ASSERT_EQ(back.GetKind(), ELEM_TEXT);
    EXPECT_EQ(back.GetText(), "%%uR%%u 12\u00B0");
    // Writing the element again and comparing bytes covers the fields that have no check of their
    // own here. FirstDifference tells where a failure starts.
    EXPECT_EQ(RecordBytes(back, 1), bytes) << FirstDifference(RecordBytes(back, 1), bytes);
    EXPECT_NEAR(back.GetLength(), e.GetTextData()->width, 1e-12);

    // A truncated record is damaged, not read past its end.
    for (size_t cut : {bytes.size() - 1, bytes.size() / 2}) {
        CMioMemFile shortFile{std::string_view(bytes).substr(0, cut)};
        shortFile.m_bDiskImage = 1;
        CElement partial;
        EXPECT_NE(partial.ReadRecord(&shortFile, "V0.03", 0), CElement::RecordStatus::Ok) << cut;
    }
}

TEST(TextEntity, AttributeTextBlockIsBoxedLikeAText)
{
    CTextStyle style = ArialStyle();
    CElement attribute;
    attribute.SetAttribute(RibAttribute(style));
    CElement text;
    // Same place, height, alignment and style as the attribute, and the same word, so the two
    // boxes have to coincide corner by corner.
    text.MakeText(Descriptor("PART", 2, style));
    // The element's text is the attribute's tag, not its value "Rib 4".
    EXPECT_EQ(attribute.GetText(), "PART");
    const auto a = Corners(attribute), t = Corners(text);
    ASSERT_EQ(a.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(a[i].x, t[i].x, 1e-9);
        EXPECT_NEAR(a[i].y, t[i].y, 1e-9);
    }
    EXPECT_TRUE(attribute.HasTextStyle());
}

// An attribute's record holding a place, width or height no text can be
// drawn with is dropped by the reader, as a text's is; one near reads back
// byte for byte.
TEST(TextEntity, AttributeRecordsBeyondTheCoordinateLimitAreDropped)
{
    CTextStyle style = ArialStyle();
    CAttributeDescriptor d = RibAttribute(style, 0.5);
    // Reads one record from bytes into an element and returns the status, so intact and damaged
    // records take the same way in.
    auto read = [](const std::string& bytes, CElement& back) {
        CMioMemFile file{std::string_view(bytes)};
        file.m_bDiskImage = 1;
        return back.ReadRecord(&file, "V0.03", 0);
    };
    CElement attribute;
    attribute.SetAttribute(d);
    const std::string bytes = RecordBytes(attribute, 1);
    CElement back;
    ASSERT_EQ(read(bytes, back), CElement::RecordStatus::Ok);
    EXPECT_EQ(RecordBytes(back, 1), bytes) << FirstDifference(RecordBytes(back, 1), bytes);

    // The cases pair values just past the limit with extreme ones. The height 3e38 is still a
    // finite float, so testing for infinity or not-a-number alone would let it through.
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each one spoils
        // a single field.
        void (*damage)(CAttributeData&);
    } cases[] = {
        {"place far out", [](CAttributeData& a) { a.firstPoint.x = 1e308; }},
        {"place just past", [](CAttributeData& a) { a.firstPoint.y = -1.000001e12; }},
        {"draw origin far out", [](CAttributeData& a) { a.origin.y = 1e300; }},
        {"width far out", [](CAttributeData& a) { a.length = 1e300; }},
        {"angle no number", [](CAttributeData& a) { a.angle = NAN; }},
        {"height endless", [](CAttributeData& a) { a.style.height = INFINITY; }},
        {"height huge", [](CAttributeData& a) { a.style.height = 3e38f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CElement damagedSource;
        damagedSource.SetAttribute(d);
        // The damage is done after SetAttribute, directly in the element's data, so the bad value
        // reaches the record as it stands.
        c.damage(*damagedSource.GetAttributeData());
        CElement damaged;
        EXPECT_EQ(read(RecordBytes(damagedSource, 1), damaged), CElement::RecordStatus::Dropped);
    }
}

namespace {

// A 400 x 200 white picture, two pixels per drawing unit, drawing origin at
// the bottom left.
struct TextPicture {
    QImage image{400, 200, QImage::Format_RGB32};
    CViewTransform view;
    CDrawCanvas canvas;

    TextPicture()
    {
        image.fill(Qt::white);
        view.scaleX = 2.0;
        view.scaleY = -2.0;
        // With this offset drawing y 100 falls on row 0 and y 0 on row 200, so the usual insertion
        // point (100, 50) lands in the middle, at pixel (200, 100).
        view.offsetY = 100.0;
    }
    // Canvas settings such as drawTexts, and changes to the view, have to be made before this
    // call. Repeated calls add to the same picture, as the image is filled white only in the
    // constructor.
    void Draw(CElement& e)
    {
        QPainter painter(&image);
        canvas.dc = &painter;
        canvas.view = &view;
        canvas.BeginDraw();
        e.GetPayload()->Draw(canvas, e);
        canvas.EndDraw();
        // The painter ends with this call while the canvas lives on, so its pointer is cleared.
        canvas.dc = nullptr;
    }
    // Inked pixels in device rows [top, bottom) and columns [left, right).
    int Ink(int left, int top, int right, int bottom) const
    {
        int n = 0;
        // The range is clamped to the picture, so callers may pass a box grown past its edges. A
        // range that ends up empty counts 0.
        for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y)
            for (int x = std::max(0, left); x < std::min(image.width(), right); ++x)
                n += image.pixel(x, y) != QColor(Qt::white).rgb();
        return n;
    }
};

} // namespace

TEST(TextEntity, DrawnTextStaysInsideItsBox)
{
    // Codes 0, 1 and 6 made without a width to span, as written.
    for (int code : {0, 1, 2, 4, 6, 8, 15}) {
        SCOPED_TRACE(code);
        CTextStyle style = ArialStyle();
        CElement e;
        CTextDescriptor d = Descriptor("Wing rib", code, style, 10.0);
        d.insertion = {100, 50};
        e.MakeText(d);
        TextPicture picture;
        picture.Draw(e);
        CDoubleRect box;
        e.GetBoundingRect(box);
        const int left = picture.view.ToDeviceX(box.left), right = picture.view.ToDeviceX(box.right);
        const int top = picture.view.ToDeviceY(box.top), bottom = picture.view.ToDeviceY(box.bottom);
        // The box is grown by one pixel on each side to allow for rounding; right and bottom are
        // exclusive, hence the 2.
        const int inside = picture.Ink(left - 1, top - 1, right + 2, bottom + 2);
        // Without this, a text that was not drawn at all would pass the check for ink outside,
        // which allows up to a fiftieth of the ink inside.
        EXPECT_GT(inside, 100);
        // Tall glyphs may touch a pixel row beyond the box's top.
        EXPECT_LE(picture.Ink(0, 0, 400, 200) - inside, inside / 50);
    }
}

TEST(TextEntity, UnderlineRunsOnlyUnderTheSwitchedPart)
{
    const CTextStyle style = ArialStyle();
    CElement plain, underlined;
    // The letters a and b have no descenders, so the plain text leaves the rows under the baseline
    // empty and any ink there comes from the underline.
    plain.MakeText(Descriptor("aaaa bbbb", 2, style, 10.0));
    underlined.MakeText(Descriptor("aaaa %%ubbbb%%u", 2, style, 10.0));
    TextPicture a, b;
    a.Draw(plain);
    b.Draw(underlined);
    const int baselineRow = a.view.ToDeviceY(50);
    // Four letters and a narrow space come before the switched part, so it starts just past the
    // middle of the width. The split is taken near that point, and the check to its left stops 4
    // pixels short.
    const int splitColumn = a.view.ToDeviceX(100 + plain.GetTextData()->width * 0.55);
    const int endColumn = a.view.ToDeviceX(100 + plain.GetTextData()->width);
    // Below the baseline, clear of the letters: only the underline inks.
    EXPECT_EQ(a.Ink(0, baselineRow + 1, 400, baselineRow + 5), 0);
    EXPECT_EQ(b.Ink(0, baselineRow + 1, splitColumn - 4, baselineRow + 5), 0);
    // An underline one pixel thick inks one pixel in each column, so the count has to reach the
    // width of the part, less 4 pixels for its ends.
    EXPECT_GT(b.Ink(splitColumn, baselineRow + 1, endColumn, baselineRow + 5), endColumn - splitColumn - 4);
}

// At two pixels a unit the text of height 1 is 2 pixels high and is left out for its size.
TEST(TextEntity, TooSmallOrSwitchedOffTextsAreNotDrawn)
{
    CElement e;
    e.MakeText(Descriptor("tiny", 2, ArialStyle(), 1.0));
    TextPicture small;
    small.Draw(e);
    EXPECT_EQ(small.Ink(0, 0, 400, 200), 0);
    // At height 10 the text is large enough to be drawn, so an empty picture can be due only to
    // the switch.
    e.MakeText(Descriptor("off", 2, ArialStyle(), 10.0));
    TextPicture off;
    off.canvas.drawTexts = 0;
    off.Draw(e);
    EXPECT_EQ(off.Ink(0, 0, 400, 200), 0);
}

TEST(TextEntity, PixelHitTestFindsInkNotEmptyBox)
{
    CElement e;
    e.MakeText(Descriptor("l     l", 2, ArialStyle(), 10.0));
    // The width gives positions inside the text whatever the font. Both probes lie at y 55, 5
    // units above the baseline and so halfway up letters of height 10.
    const double w = e.GetTextData()->width;
    // The stem of the first l, and the empty middle of the box.
    EXPECT_TRUE(e.HitTestTextPixels(100 + w * 0.04, 55, 0.3));
    EXPECT_FALSE(e.HitTestTextPixels(100 + w * 0.5, 55, 0.3));
    CElement line;
    // The probe lies exactly on this line, so false shows that the test looks for text pixels
    // alone.
    line.SetLine(0, 0, 10, 0);
    EXPECT_FALSE(line.HitTestTextPixels(5, 0, 1));
}

namespace {

// "ABC" of the given height set along a 200 mm line from its start.
void MakeAbcAlongLine(CElement& path, const CTextStyle& style, double height, CElement& text)
{
    path.SetLine(0, 0, 200, 0);
    path.SetCurve(path.DetachCurve(), false, ELEM_LINE);
    CPathTextDescriptor d;
    d.text = "ABC";
    d.height = height;
    d.alignment = 2;
    d.style = &style;
    d.path = &path;
    text.MakeTextFrom(d);
}

} // namespace

TEST(PathText, CharactersFollowAnOpenPathFromItsStart)
{
    CElement path;
    const CTextStyle style = ArialStyle();
    CElement text;
    MakeAbcAlongLine(path, style, 10.0, text);
    ASSERT_EQ(text.GetKind(), ELEM_TEXT2);
    // Called without a canvas, this is expected to succeed and leave the placed characters in
    // glyphPath, where the checks below read them.
    ASSERT_TRUE(text.DrawKind14Text(nullptr));
    const CDashPath* glyphs = text.GetTextData()->glyphPath;
    ASSERT_NE(glyphs, nullptr);
    ASSERT_EQ(glyphs->pieces.size(), 3u);
    // Glyph pieces are placed from their left end, relative to the first one.
    const double wA = MeasureTextExtent(style, "A", 40).cx / 4;
    // Measured at height 40 and divided by 4, which gives the width at the text height of 10.
    const double wB = MeasureTextExtent(style, "B", 40).cx / 4;
    const double wC = MeasureTextExtent(style, "C", 40).cx / 4;
    const double W = text.GetTextData()->width;
    // The spare width is shared out as three gaps for three characters, so one follows the last as
    // well. Letters 7 wide in a width of 24 leave gaps of 1, which puts B at 8 and C at 16.
    const double gap = (W - wA - wB - wC) / 3;
    EXPECT_NEAR(glyphs->originX, 0.0, 1e-6);
    EXPECT_NEAR(glyphs->pieces[1].value1, wA + gap, 1e-4);
    EXPECT_NEAR(glyphs->pieces[2].value1, wA + wB + 2 * gap, 1e-4);
    EXPECT_EQ(glyphs->pieces[0].type, 'A');
    EXPECT_NEAR(glyphs->pieces[0].value2, 0.0, 1e-9);
}

TEST(PathText, SmallTextsDrawOnlyTheirPath)
{
    CElement path;
    path.SetLine(10, 40, 190, 40);
    path.SetCurve(path.DetachCurve(), false, ELEM_LINE);
    const CTextStyle style = ArialStyle();
    CPathTextDescriptor d;
    d.text = "WING";
    d.height = 10.0;
    d.alignment = 3;
    d.style = &style;
    d.path = &path;
    CElement text;
    text.MakeTextFrom(d);
    // The text height of 10 is 20 pixels at the first scale and 5 at the second, which lies below
    // the size at which characters are drawn.
    for (double scale : {2.0, 0.5}) {
        SCOPED_TRACE(scale);
        TextPicture picture;
        picture.view.scaleX = scale;
        picture.view.scaleY = -scale;
        // Dividing by the scale keeps drawing y 0 on row 100 at both scales, so the path at y 40
        // runs on row 20 and then on row 80.
        picture.view.offsetY = 100.0 / scale;
        picture.Draw(text);
        const int row = picture.view.ToDeviceY(40);
        const int off = picture.Ink(0, 0, 400, row - 2) + picture.Ink(0, row + 3, 400, 200);
        const int on = picture.Ink(0, row - 1, 400, row + 2);
        if (scale > 1) {
            EXPECT_GT(off, 100); // characters, and no path line drawn
            // A drawn path line would ink about 360 pixels here, 180 units at two pixels each. The
            // characters' feet alone stay well below 150.
            EXPECT_LT(on, 150);
        } else {
            EXPECT_EQ(off, 0);
            // At half a pixel a unit the path is 90 pixels long, so more than 80 means it is drawn
            // nearly whole.
            EXPECT_GT(on, 80); // the path, 180 units long
        }
    }
}

TEST(PathText, BoundingRectStandsTheTextHeightAroundThePath)
{
    CElement path;
    const CTextStyle style = ArialStyle(8.0f);
    CElement text;
    MakeAbcAlongLine(path, style, 8.0, text);
    ASSERT_EQ(text.GetKind(), ELEM_TEXT2);
    CDoubleRect curve;
    path.GetBoundingRect(curve);
    CDoubleRect box;
    text.GetBoundingRect(box);
    const double h = double(text.GetTextData()->style->height);
    EXPECT_GT(h, 0.0);
    // The curve's box is grown by the text height on each side checked, whichever side the
    // characters stand on. A curve box starting at x 0 with its top at y 0 gives a top of 8 and a
    // left of -8.
    EXPECT_NEAR(box.top, text.GetCurve(0)->box.max.y + h, 1e-9);
    EXPECT_NEAR(box.left, text.GetCurve(0)->box.min.x - h, 1e-9);
}

// A text fitted to its path keeps its height's sign: a negative width factor
// (a damaged record) turned it over at every fit, so at every read. With a
// width factor near zero it would need a height no float holds: it keeps
// its height. Either way its record reads back to the same bytes. A stored
// size that is not a number is damage.
TEST(PathText, AFitKeepsTheHeightsSignOrAHeightNoFloatHoldsAndTheRecordReadsBackAlike)
{
    CElement path;
    path.SetLine(0, 0, 200, 0);
    path.SetCurve(path.DetachCurve(), false, ELEM_LINE);
    // The path is captured by reference and declared before the texts, so it outlives them. A
    // failing assertion in here leaves only the lambda, not the test.
    auto make = [&path](float widthFactor, CElement& text) {
        CTextStyle style = ArialStyle();
        style.widthFactor = widthFactor;
        CPathTextDescriptor d;
        d.text = "ABC";
        d.height = 10.0;
        d.alignment = 0;
        d.style = &style;
        d.path = &path;
        text.MakeTextFrom(d);
        ASSERT_EQ(text.GetKind(), ELEM_TEXT2);
    };
    auto read = [](const std::string& bytes, CElement& back) {
        CMioMemFile file{std::string_view(bytes)};
        file.m_bDiskImage = 1;
        return back.ReadRecord(&file, "V0.03", 0);
    };
    CElement upright(8);
    make(0.5f, upright);
    // At width factor 0.5 "ABC" is shorter than the 200 unit path, so the fit raises the height
    // above 10. The result is the reference for the factor -0.5, which has to give the same
    // positive height.
    const float fittedHeight = upright.GetTextData()->style->height;
    EXPECT_GT(fittedHeight, 10.0f);
    const struct {
        float widthFactor;
        // With a factor of 1e-40 a text about 21 wide at height 10 would need a height near 1e42
        // to span 200 units, beyond what a float holds, so 10 is kept.
        float height;
    } cases[] = {{1e-40f, 10.0f}, {-0.5f, fittedHeight}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widthFactor);
        CElement text(7);
        make(c.widthFactor, text);
        EXPECT_FLOAT_EQ(text.GetTextData()->style->height, c.height);
        const std::string bytes = RecordBytes(text, 1);
        CElement back;
        ASSERT_EQ(read(bytes, back), CElement::RecordStatus::Ok);
        EXPECT_FLOAT_EQ(back.GetTextData()->style->height, c.height);
        EXPECT_EQ(RecordBytes(back, 1), bytes) << FirstDifference(RecordBytes(back, 1), bytes);
    }

    CElement text(7);
    make(1e-40f, text);
    for (float height : {INFINITY, NAN}) {
        SCOPED_TRACE(height);
        // Set after the fit, so the record carries the bad height itself and the reader has to
        // refuse it.
        text.GetTextData()->style.Edit().height = height;
        CElement damaged;
        EXPECT_EQ(read(RecordBytes(text, 1), damaged), CElement::RecordStatus::Dropped);
    }
}

TEST(TextEntity, StretchedOrShearedTextsAreFilledInTheirShapeOrNotDrawn)
{
    // Squeezed one way and long the other, a glyph is more than the font
    // engine rasterises whole: it is filled from its outline, and not drawn
    // at all past ten thousand pixels. Heights are at two pixels a unit.
    const struct {
        const char* text;
        double height;
        float widthFactor;
        double shear; // tan of the slant
        bool drawn;
    } cases[] = {
        {"Wing rib", 10.0, 1.0f, 0.0, true}, // whole glyphs
        {"Wi", 10.0, 4.0f, 0.0, true},       // 80 pixels wide
        {"Wi", 10.0, 1.0f, 8.0, true},       // slanted 83 degrees
        {"Wi", 2.0, 1.0f, 1000.0, true},     // 4 pixels high, sheared over 4,000
        {"Wi", 2.0, 5000.0f, 0.0, false},    // 20,000 pixels wide
        {"Wi", 15.0, 1.0f, 700.0, false},    // 30 pixels high, sheared over 21,000
        {"Wi", 10.0, 1.0f, 1e30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.widthFactor << " " << c.shear);
        CTextStyle style = ArialStyle();
        style.widthFactor = c.widthFactor;
        // The style stores an angle, so the tangent is turned back into one. For 1e30 the angle
        // rounds to the float nearest a quarter turn, the steepest slant tried.
        style.slant = float(std::atan(c.shear));
        CElement e;
        // Code 0 without a width leaves height and width factor as given, so the pixel sizes in
        // the table hold.
        e.MakeText(Descriptor(c.text, 0, style, c.height));
        TextPicture picture;
        picture.Draw(e);
        const int all = picture.Ink(0, 0, 400, 200);
        if (!c.drawn) {
            EXPECT_EQ(all, 0);
            continue;
        }
        EXPECT_GT(all, 0);
        // The upright box, leant over from the baseline: a pixel's row may
        // be a row off, which moves it by a row's lean.
        CDoubleRect box;
        e.GetBoundingRect(box);
        const int left = picture.view.ToDeviceX(box.left), right = picture.view.ToDeviceX(box.right);
        const int top = picture.view.ToDeviceY(box.top), bottom = picture.view.ToDeviceY(box.bottom);
        const int baseline = picture.view.ToDeviceY(50.0);
        const double slack = 2.0 + c.shear;
        int outside = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
                if (picture.image.pixel(x, y) != QColor(Qt::white).rgb()) {
                    // Takes the lean back out of a pixel's column. With shear 8, a pixel 10 rows
                    // above the baseline is moved 80 columns left before it is compared with the
                    // upright box.
                    const double upright = x - (baseline - y) * c.shear;
                    outside +=
                        y < top - 1 || y > bottom + 1 || upright < left - slack || upright > right + slack;
                }
        EXPECT_EQ(outside, 0);
    }
}

TEST(PathText, CharactersShearedPastAnyDrawableSizeAreNotDrawn)
{
    CElement path, text;
    CTextStyle style = ArialStyle();
    // A text 20 pixels high leans over 200,000 pixels at this slant, so the characters are skipped
    // along a path just as they are in a plain text.
    style.slant = float(std::atan(1e4));
    MakeAbcAlongLine(path, style, 10.0, text);
    ASSERT_EQ(text.GetKind(), ELEM_TEXT2);
    TextPicture picture;
    picture.Draw(text);
    EXPECT_EQ(picture.Ink(0, 0, 400, 200), 0);
}

TEST(TextEntity, ALongLineEndsWhereItsBoxEndsAtEveryZoom)
{
    // Fonts come in whole pixels; the line is drawn at its own height, so a
    // drawing fitted to its texts' boxes holds their lines.
    for (double height : {2.25, 2.7, 3.2, 3.75, 4.8}) {
        // The heights come to 4.5, 5.4, 6.4, 7.5 and 9.6 pixels, none of them whole. A font
        // rounded from 4.5 up to 5 pixels would make the line about 11 percent too long, which
        // shows most at the end of a long line.
        SCOPED_TRACE(height);
        const CTextStyle style = ArialStyle();
        CElement e;
        CTextDescriptor d = Descriptor("The quick brown fox jumps over the lazy dog", 0, style, height);
        // Starting at x 10 leaves the line most of the picture's 200 units, so its end can be
        // seen.
        d.insertion = {10.0, 50.0};
        e.MakeText(d);
        TextPicture picture;
        picture.Draw(e);
        CDoubleRect box;
        e.GetBoundingRect(box);
        const int right = picture.view.ToDeviceX(box.right);
        // Stays at -1 when nothing is inked, which then fails the lower bound below.
        int inkRight = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
                if (picture.image.pixel(x, y) != QColor(Qt::white).rgb())
                    inkRight = std::max(inkRight, x);
        EXPECT_LE(inkRight, right + 1);
        // The last letter may end a little short of its advance width, so up to 3 pixels are
        // allowed inside the box but just 1 beyond it.
        EXPECT_GE(inkRight, right - 3);
    }
}
