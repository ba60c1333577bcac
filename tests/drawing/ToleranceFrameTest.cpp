/*
 * Tolerance frames are made from a specification, a base point, an angle and a dimension style,
 * then checked through their cell sizes, texts, outline, border lines, record and pixels.
 * FrameStyle and FullSpec supply the inputs, and PieceWidth measures single pieces, so that the
 * expected cell widths are sums worked out here. MakeKind22 has to come first, since the layout,
 * the vertices and the lines are all asked of the element it has filled. Calling it again on the
 * same element starts the frame afresh.
 */
#include "DrawingTestSupport.h"

#include "core/ViewTransform.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/TextPayload.h"
#include "drawing/element/ToleranceFrame.h"
#include "drawing/render/DashPath.h"
#include "drawing/render/DrawCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// PieceWidth takes its text style from here too, so the frames and the widths expected of them
// share one face. Texts come out at scale times height: 2.0 and 3.5 give texts 7 high.
CDimStyle FrameStyle(float scale = 1.0f, float textHeight = 3.5f)
{
    CDimStyle style;
    style.overallScale = scale;
    style.textHeight = textHeight;
    style.textStyle.face = "Arial";
    return style;
}

// Width of a piece measured as the frame measures it.
double PieceWidth(const std::string& text, bool symbol, double h)
{
    CTextStyle style = FrameStyle().textStyle;
    style.height = float(h);
    if (symbol)
        style.face = kToleranceSymbolFace;
    // The extent is taken at height 100 and scaled by a hundredth of the wanted height: an extent
    // of 150 at height 3.5 gives 150 * 0.035 = 5.25.
    return MeasureTextExtent(style, text, 100).cx * std::fabs(double(style.height) * 0.01);
}

// Every entry has a value of its own, so one that is read back into another's place makes the
// comparison fail. Both rows, the third row and the identifier are filled, but some cells stay
// empty, which mixes used and unused places.
CToleranceSpec FullSpec()
{
    CToleranceSpec spec;
    spec.symbol[0] = 'j';
    spec.prefix[0][0] = 'n';
    spec.tolerance[0][0] = "0.05";
    spec.toleranceModifier[0][0] = 'm';
    spec.datum[0][0] = "A";
    spec.datumModifier[0][0] = 'l';
    spec.datum[0][1] = "B";
    spec.tolerance[1][1] = "0.1";
    spec.toleranceModifier[1][1] = 'p';
    spec.datum[1][2] = "C";
    spec.datumModifier[1][2] = 's';
    spec.thirdRowValue = "12";
    spec.thirdRowSymbol = 't';
    spec.identifier = "ID1";
    return spec;
}

} // namespace

TEST(ToleranceFrame, EmptySpecificationHasNoTextsAndAPointOutline)
{
    CElement e;
    CToleranceSpec spec;
    CDimStyle style = FrameStyle();
    // The base point lies away from the origin, so an outline left at zero would not pass for one
    // that has shrunk to this point.
    e.MakeKind22({4, 5}, 0.0, &spec, &style);
    ASSERT_EQ(e.GetKind(), 22);
    EXPECT_TRUE(e.GetToleranceData()->texts->empty());
    ToleranceLayout layout;
    e.LayoutToleranceFrame(layout, nullptr);
    for (double w : layout.widths)
        EXPECT_EQ(w, 0.0);
    CPointList points;
    e.GetVertices(points);
    // P, (P.x, y) and P again: coinciding vertices are not repeated.
    for (const auto& p : points) {
        EXPECT_EQ(p->x, 4.0);
        EXPECT_EQ(p->y, 5.0);
    }
}

TEST(ToleranceFrame, CellsAreMarginPiecesMargin)
{
    CToleranceSpec spec;
    // A modifier with no value beside it still makes a full cell, with a margin on both sides.
    spec.toleranceModifier[0][0] = 'm';
    CDimStyle style = FrameStyle();
    CElement e;
    e.MakeKind22({0, 0}, 0.0, &spec, &style);
    ToleranceLayout layout;
    e.LayoutToleranceFrame(layout, nullptr);
    // The margin is half the text height, here 1.75, so the cell is 3.5 wider than its pieces
    // together.
    const double h = 3.5, margin = h * 0.5;
    EXPECT_NEAR(layout.widths[4 * 2 + 0], margin + PieceWidth("m", true, h) + margin, 1e-9);
    EXPECT_NEAR(layout.widths[0], layout.widths[8], 1e-12);

    spec.prefix[0][0] = 'n';
    spec.tolerance[0][0] = "0.05";
    // The element already holds the frame with the single modifier. Making it again must replace
    // that text, which is why three texts are expected below and not four.
    e.MakeKind22({0, 0}, 0.0, &spec, &style);
    e.LayoutToleranceFrame(layout, nullptr);
    EXPECT_NEAR(layout.widths[8],
                margin + PieceWidth("n", true, h) + PieceWidth("0.05", false, h) + PieceWidth("m", true, h) +
                    margin,
                1e-9);
    ASSERT_EQ(e.GetToleranceData()->texts->GetCount(), 3);
    // Pieces follow each other with no gap, each a middle-left text.
    CElement* value = e.GetToleranceData()->texts->GetAt(1);
    EXPECT_EQ(value->GetText(), "0.05");
    // The base point is at x = 0 and a middle-left text is inserted at its left edge, so the value
    // starts after the margin of 1.75 and the width of the prefix.
    EXPECT_NEAR(value->GetTextData()->insertion.x, margin + PieceWidth("n", true, h), 1e-9);
    EXPECT_EQ(value->GetTextData()->alignment, 10);
}

TEST(ToleranceFrame, ScaledRowsAndEmptyRowsTakeNoRoom)
{
    CDimStyle style = FrameStyle(2.0f, 3.5f);
    CToleranceSpec secondOnly;
    secondOnly.tolerance[1][0] = "0.2";
    CElement e;
    e.MakeKind22({0, 0}, 0.0, &secondOnly, &style);
    ToleranceLayout layout;
    e.LayoutToleranceFrame(layout, nullptr);
    // The texts are 2.0 * 3.5 = 7 high and a row is 1.7 times that, 11.9. The heights pass through
    // floats, hence the wider tolerance of 1e-6.
    EXPECT_NEAR(layout.heights[1], 11.9, 1e-6);
    EXPECT_EQ(layout.heights[0], 0.0);
    CElement* text = e.GetToleranceData()->texts->GetAt(0);
    EXPECT_NEAR(text->GetTextStyle()->height, 7.0, 1e-6);
    EXPECT_NEAR(text->GetTextData()->insertion.y, 0.0, 1e-12); // on the base point's line

    CToleranceSpec firstAndId;
    firstAndId.datum[0][0] = "A";
    firstAndId.identifier = "X";
    e.MakeKind22({0, 0}, 0.0, &firstAndId, &style);
    const auto& texts = *e.GetToleranceData()->texts;
    ASSERT_EQ(texts.GetCount(), 2);
    // The second row is empty and takes no height, so the identifier follows one row below the
    // first, at -11.9, and not two.
    EXPECT_NEAR(texts.GetAt(1)->GetTextData()->insertion.y, -11.9, 1e-6);
    // The outline steps at the narrower identifier row.
    CDoubleRect box;
    e.GetBoundingRect(box);
    // The base point is at mid-height of the first row: the top is at 5.95, and the bottom at
    // -5.95 - 11.9 = -17.85.
    EXPECT_NEAR(box.top, 11.9 / 2, 1e-6);
    EXPECT_NEAR(box.bottom, -11.9 * 1.5, 1e-6);
}

TEST(ToleranceFrame, RecordRoundTripsEveryField)
{
    CDimStyle style = FrameStyle();
    style.name = "Frames";
    const CToleranceSpec spec = FullSpec();
    CElement e(7);
    e.MakeKind22({1, 2}, 0.4, &spec, &style);
    const std::string bytes = RecordBytes(e, 1);
    // The braces matter: with parentheses this line would declare a function taking a string_view
    // named bytes.
    CMioMemFile file{std::string_view(bytes)};
    file.m_bDiskImage = 1;
    CElement back;
    ASSERT_EQ(back.ReadRecord(&file, "V0.03", 0), CElement::RecordStatus::Ok);
    ASSERT_NE(back.GetToleranceData(), nullptr);
    EXPECT_TRUE(back.GetToleranceData()->spec.IsEqual(spec));
    EXPECT_EQ(back.GetToleranceData()->style.name, "Frames");
    EXPECT_EQ(back.GetKind22Angle(), 0.4);
    EXPECT_EQ(back.GetToleranceData()->texts->GetCount(), e.GetToleranceData()->texts->GetCount());
    // Writing the element that was read must give the same bytes again, which also covers fields
    // that the checks above do not name.
    EXPECT_EQ(RecordBytes(back, 1), bytes);

    // A copy is deep: its texts are its own.
    CElement copy;
    copy.Copy(e);
    ASSERT_NE(copy.GetToleranceData(), nullptr);
    EXPECT_NE(copy.GetToleranceData()->texts->GetAt(0), e.GetToleranceData()->texts->GetAt(0));
    EXPECT_EQ(copy.GetToleranceData()->texts->GetCount(), e.GetToleranceData()->texts->GetCount());

    // The last 30 bytes are cut off, so the record ends too early and reading has to report damage
    // instead of returning a partly filled element as good.
    CMioMemFile shortFile{std::string_view(bytes).substr(0, bytes.size() - 30)};
    shortFile.m_bDiskImage = 1;
    CElement partial;
    EXPECT_EQ(partial.ReadRecord(&shortFile, "V0.03", 0), CElement::RecordStatus::Damaged);
}

TEST(ToleranceFrame, RotationTurnsTextsOutlineAndBordersAboutTheBasePoint)
{
    CDimStyle style = FrameStyle();
    const CToleranceSpec spec = FullSpec();
    CElement flat, turned;
    flat.MakeKind22({10, 20}, 0.0, &spec, &style);
    const double a = 0.7;
    turned.MakeKind22({10, 20}, a, &spec, &style);
    // Turns a point about the base point (10, 20), the way the frame is expected to do it. For
    // instance (11.75, 20) goes to about (11.338, 21.127) at an angle of 0.7.
    auto rotate = [a](double x, double y) {
        return std::pair<double, double>{10 + (x - 10) * std::cos(a) - (y - 20) * std::sin(a),
                                         20 + (x - 10) * std::sin(a) + (y - 20) * std::cos(a)};
    };
    CPointList p0, p1;
    flat.GetVertices(p0);
    turned.GetVertices(p1);
    // Vertices are compared pair by pair, so both outlines need the same number of points before
    // the loop may index them.
    ASSERT_EQ(p0.size(), p1.size());
    for (size_t i = 0; i < p0.size(); ++i) {
        const auto [x, y] = rotate(p0[i]->x, p0[i]->y);
        EXPECT_NEAR(p1[i]->x, x, 1e-9);
        EXPECT_NEAR(p1[i]->y, y, 1e-9);
    }
    const auto& t0 = *flat.GetToleranceData()->texts;
    const auto& t1 = *turned.GetToleranceData()->texts;
    for (int i = 0; i < t0.GetCount(); ++i) {
        const auto [x, y] =
            rotate(t0.GetAt(i)->GetTextData()->insertion.x, t0.GetAt(i)->GetTextData()->insertion.y);
        EXPECT_NEAR(t1.GetAt(i)->GetTextData()->insertion.x, x, 1e-9);
        EXPECT_NEAR(t1.GetAt(i)->GetTextData()->insertion.y, y, 1e-9);
        // A text has to turn itself as well as move; a right insertion point alone would leave it
        // lying flat.
        EXPECT_NEAR(t1.GetAt(i)->GetTextData()->angle, a, 1e-12);
    }
    EXPECT_EQ(turned.GetKind22BasePoint().x, 10.0);

    // Borders: the cell separators of rows 1 and 2 and the rows' bottom edges.
    CDrawCanvas canvas;
    // The lines are built without a painter or a view being given to the canvas.
    ASSERT_TRUE(turned.BuildToleranceFrameLines(canvas));
    ASSERT_TRUE(flat.BuildToleranceFrameLines(canvas));
    const auto& l0 = flat.GetToleranceData()->frameLines->pieces;
    const auto& l1 = turned.GetToleranceData()->frameLines->pieces;
    // Turning the frame must not change how many pieces its borders are made of.
    ASSERT_EQ(l0.size(), l1.size());
    EXPECT_GT(l0.size(), 10u);
}

TEST(ToleranceFrame, DrawsBordersAndTexts)
{
    CDimStyle style = FrameStyle(2.0f, 3.5f);
    const CToleranceSpec spec = FullSpec();
    CElement e;
    e.MakeKind22({5, 50}, 0.0, &spec, &style);
    QImage image(300, 300, QImage::Format_RGB32);
    // A new QImage has undefined contents, and the count below takes any pixel that is not white
    // as ink.
    image.fill(Qt::white);
    CViewTransform view;
    view.scaleX = 2.0;
    // The negative scale makes y run upwards in the drawing, so y = 55 is above y = 45 in the
    // image and the loop below counts downwards through the rows.
    view.scaleY = -2.0;
    view.offsetY = 150.0;
    QPainter painter(&image);
    CDrawCanvas canvas;
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.BeginDraw();
    EXPECT_TRUE(e.GetPayload() != nullptr);
    e.GetPayload()->Draw(canvas, e);
    canvas.EndDraw();
    painter.end();
    // The left border runs down from the top of the first row.
    const int x = view.ToDeviceX(5);
    int inked = 0;
    // Ten units at scale 2 are about 20 pixel rows. The first row reaches 5.95 to either side of
    // the base point, so the range of 5 stays on its left border, and more than 15 inked pixels
    // mean an unbroken line with some room for rounding.
    for (int y = view.ToDeviceY(50 + 5); y < view.ToDeviceY(50 - 5); ++y)
        inked += image.pixel(x, y) != QColor(Qt::white).rgb();
    EXPECT_GT(inked, 15);
}

TEST(ToleranceFrame, AppliedTextStyleKeepsTheHeightAndRebuildsTheTexts)
{
    CDimStyle style = FrameStyle();
    // Three heights are in play: 3.5 for the frame's texts, 2.0 in its text style and 9.0 in the
    // applied style. The 2.0 expected at the end can therefore only be the one the frame's style
    // had before.
    style.textStyle.height = 2.0f;
    const CToleranceSpec spec = FullSpec();
    CElement e;
    e.MakeKind22({0, 0}, 0.0, &spec, &style);
    // The width is kept as a number, not as a pointer to the text, because applying a style
    // rebuilds the texts.
    const double before = e.GetToleranceData()->texts->GetAt(1)->GetTextData()->width;
    CTextStyle bold = style.textStyle;
    bold.name = "Bold";
    bold.styleByte = 1;
    bold.height = 9.0f;
    bold.widthFactor = 2.0f;
    e.ApplyTextStyle(&bold);
    EXPECT_TRUE(e.HasTextStyle());
    EXPECT_EQ(e.GetTextStyleName(), "Bold");
    EXPECT_FLOAT_EQ(e.GetTextStyle()->height, 2.0f);
    // The width factor goes from the default to 2.0 and the face turns bold, so the limit of 1.5
    // leaves room for the exact widths of the font.
    EXPECT_GT(e.GetToleranceData()->texts->GetAt(1)->GetTextData()->width, 1.5 * before);
}
