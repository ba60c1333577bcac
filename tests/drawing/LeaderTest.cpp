/*
 * Checks leader elements from their stored record through derived geometry to drawn pixels.
 * MakeLeader builds an element, after which a test may set text lines or a tolerance straight on
 * its leader data. After such a change RebuildKind23 renews the frame curve, and Generate makes
 * the list of text or tolerance pieces that the layout checks read. Record tests write an element,
 * read it back and compare bytes. One test writes seed files and runs only when an environment
 * variable is set.
 */
#include "DrawingTestSupport.h"

#include "core/BinaryStream.h"
#include "core/ViewTransform.h"
#include "drawing/element/LeaderPayload.h"
#include "drawing/element/TextPayload.h"
#include "drawing/element/ToleranceFrame.h"
#include "drawing/render/DrawCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// Expected positions build on these values: with a gap of 1, text left of x = 20 ends at 19 and
// text right of x = 10 starts at 11. The height 3.5 is repeated for the probe text below, so
// change both together.
CDimStyle LeaderStyle()
{
    CDimStyle style;
    style.textHeight = 3.5f;
    style.textGap = 1.0f;
    style.arrowSize = 3.0f;
    style.leaderArrow = 0;
    style.textStyle.face = "Arial";
    return style;
}

CPointList Points(std::initializer_list<std::pair<double, double>> xy)
{
    CPointList points;
    for (const auto& [x, y] : xy)
        points.AddPoint(x, y, 1);
    return points;
}

// Reads the list that Generate fills, so Generate must run first; i follows the order of the text
// lines.
CElement* Text(CElement& leader, int i)
{
    return leader.GetLeaderData()->generated->GetAt(i);
}

// The canvas has no painter or view, since the pieces are only built here, not drawn. ASSERT_TRUE
// needs a function returning void.
void Generate(CElement& leader)
{
    CDrawCanvas canvas;
    ASSERT_TRUE(leader.BuildKind23Generated(canvas));
}

} // namespace

TEST(Leader, SettingsRecordIsNineteenBytesWithThePadAfterReserved3)
{
    CLeaderSettings s;
    s.reserved0 = 0x0102;
    s.reserved3 = 0x33;
    s.reserved4 = 0x44454647;
    s.attachLeft = 2;
    s.attachRight = 3;
    s.keepLeftAlignment = 1;
    s.frameText = 1;
    s.underlineLast = 1;
    CMioMemFile file;
    s.Write(&file);
    const std::string bytes(file.View());
    ASSERT_EQ(bytes.size(), size_t(CLeaderSettings::kRecordSize));
    // The explicit length 2 keeps the zero pad byte, at which a plain literal would end. reserved4
    // then starts at offset 8, low byte first: 0x44454647 becomes 47 46 45 44.
    EXPECT_EQ(bytes.substr(6, 2), std::string("\x33\0", 2));
    EXPECT_EQ(bytes.substr(8, 4), "\x47\x46\x45\x44");
    CMioMemFile in{std::string_view(bytes)};
    CLeaderSettings back;
    back.Read(&in);
    EXPECT_EQ(back.reserved4, s.reserved4);
    EXPECT_EQ(back.attachRight, 3);
    EXPECT_EQ(back.underlineLast, 1);
}

TEST(Leader, RecordRoundTripsWithAndWithoutTolerance)
{
    CLeaderSettings settings;
    settings.frameText = 1;
    CElement e(5);
    e.MakeLeader(Points({{0, 0}, {10, 10}, {20, 10}}), false, LeaderStyle(), settings);
    e.GetLeaderData()->textLines = {"First", "Second"};
    e.RebuildKind23();
    const std::string plain = RecordBytes(e, 1);
    CToleranceSpec spec;
    spec.tolerance[0][0] = "0.1";
    spec.datum[0][0] = "A";
    e.GetLeaderData()->tolerance = std::make_unique<CToleranceSpec>(spec);
    e.GetLeaderData()->textAngle = 0.25;
    const std::string withFrame = RecordBytes(e, 1);
    EXPECT_GT(withFrame.size(), plain.size());

    for (const std::string* bytes : {&plain, &withFrame}) {
        CMioMemFile file{std::string_view(*bytes)};
        file.m_bDiskImage = 1;
        CElement back;
        ASSERT_EQ(back.ReadRecord(&file, "V0.03", 0), CElement::RecordStatus::Ok);
        ASSERT_NE(back.GetLeaderData(), nullptr);
        EXPECT_EQ(back.GetLeaderData()->textLines.size(), 2u);
        EXPECT_EQ(back.GetLeaderData()->points.size(), 3u);
        // Comparing the rewritten record as a whole also covers fields no expectation names, such
        // as textAngle.
        EXPECT_EQ(RecordBytes(back, 1), *bytes);
    }
    CMioMemFile file{std::string_view(withFrame)};
    file.m_bDiskImage = 1;
    CElement back;
    ASSERT_EQ(back.ReadRecord(&file, "V0.03", 0), CElement::RecordStatus::Ok);
    ASSERT_NE(back.GetLeaderData()->tolerance, nullptr);
    EXPECT_TRUE(back.GetLeaderData()->tolerance->IsEqual(spec));
}

TEST(Leader, DamagedCountsAreRefusedBeforeAllocating)
{
    CElement e;
    e.MakeLeader(Points({{0, 0}, {10, 0}}), false, LeaderStyle(), CLeaderSettings());
    e.GetLeaderData()->textLines = {"x"};
    const std::string bytes = RecordBytes(e, 1);
    // The point count follows the element's frame curve: find it by its value 2
    // followed by the first point (0, 0).
    const std::string pointHead = std::string("\x02\0\0\0", 4) + std::string(16, '\0');
    // The last match is wanted, because the frame curve earlier in the record may hold the same 20
    // bytes.
    const size_t countAt = bytes.rfind(pointHead);
    ASSERT_NE(countAt, std::string::npos);
    // Steps over the count (4), two points of two doubles (32), one byte and the settings record
    // (19) to the text line count. The assertion after it looks for the expected count 1, so a
    // changed layout stops the test rather than damaging some other field.
    const size_t linesAt = countAt + 4 + 32 + 1 + 19;
    ASSERT_EQ(bytes.substr(linesAt, 4), std::string("\x01\0\0\0", 4));
    for (size_t at : {countAt, linesAt}) {
        std::string damaged = bytes;
        // Reads as 2147483647, which at 16 bytes a point would need about 32 GiB. Four bytes
        // replace four, so everything after keeps its offset.
        damaged.replace(at, 4, "\xff\xff\xff\x7f");
        CMioMemFile file{std::string_view(damaged)};
        file.m_bDiskImage = 1;
        CElement back;
        EXPECT_EQ(back.ReadRecord(&file, "V0.03", 0), CElement::RecordStatus::Damaged) << at;
    }
}

TEST(Leader, GeometryOfSinglePointsAndFailedSplines)
{
    CElement single;
    single.MakeLeader(Points({{3, 4}}), false, LeaderStyle(), CLeaderSettings());
    ASSERT_NE(single.GetCurve(1), nullptr);
    EXPECT_EQ(single.GetKind23LastPoint().x, 3.0);

    CElement spline;
    // Two equal points leave a spline no length, yet the element must still yield vertices, all on
    // that point.
    spline.MakeLeader(Points({{1, 2}, {1, 2}}), true, LeaderStyle(), CLeaderSettings());
    CPointList vertices;
    spline.GetVertices(vertices);
    ASSERT_GE(vertices.size(), 1u);
    for (const auto& v : vertices) {
        EXPECT_EQ(v->x, 1.0);
        EXPECT_EQ(v->y, 2.0);
    }

    CElement curved;
    curved.MakeLeader(Points({{0, 0}, {10, 5}, {20, 0}}), true, LeaderStyle(), CLeaderSettings());
    curved.GetVertices(vertices);
    EXPECT_GT(vertices.size(), 3u);
}

TEST(Leader, TextSideAlignmentAndAttachment)
{
    const CDimStyle style = LeaderStyle();
    // Arriving leftwards: right-aligned lines ending one gap before the point.
    CLeaderSettings settings;
    settings.attachLeft = 1;
    CElement left;
    // The last segment runs from x = 30 to x = 20, and its direction puts the text on the left.
    left.MakeLeader(Points({{50, 0}, {30, 10}, {20, 10}}), false, style, settings);
    left.GetLeaderData()->textLines = {"Rib", "Spar"};
    Generate(left);
    ASSERT_EQ(left.GetLeaderData()->generated->GetCount(), 2);
    EXPECT_EQ(Text(left, 0)->GetTextData()->alignment, 12);
    EXPECT_NEAR(Text(left, 0)->GetTextData()->insertion.x, 20 - 1.0, 1e-12);

    settings.keepLeftAlignment = 1;
    CElement kept;
    kept.MakeLeader(Points({{50, 0}, {30, 10}, {20, 10}}), false, style, settings);
    kept.GetLeaderData()->textLines = {"Rib", "Spar"};
    Generate(kept);
    // The shared left edge depends on the widest line, which must end one gap before the point: a
    // widest line of 9 would start at 20 - 9 - 1 = 10.
    const double widest = std::max(Text(kept, 0)->GetTextData()->width, Text(kept, 1)->GetTextData()->width);
    EXPECT_EQ(Text(kept, 0)->GetTextData()->alignment, 10);
    EXPECT_NEAR(Text(kept, 0)->GetTextData()->insertion.x, 20 - widest - 1.0, 1e-9);

    // Attachment 2 with three lines: the first starts 1.5 line heights up.
    CLeaderSettings two;
    two.attachRight = 2;
    CElement right;
    right.MakeLeader(Points({{0, 0}, {10, 10}}), false, style, two);
    right.GetLeaderData()->textLines = {"a", "b", "c"};
    Generate(right);
    // Measures one line height from the same style, because font metrics differ between machines.
    CElement probe;
    CTextDescriptor d;
    d.text = "a";
    d.height = 3.5;
    d.alignment = 2;
    d.style = &style.textStyle;
    probe.MakeText(d);
    CDoubleRect box;
    probe.GetBoundingRect(box);
    EXPECT_EQ(Text(right, 0)->GetTextData()->alignment, 7);
    // Line i starts at 10 + (1.5 - i) line heights, counting from 0, so the third is half a line
    // height below the point.
    EXPECT_NEAR(Text(right, 0)->GetTextData()->insertion.y, 10 + 1.5 * box.Height(), 1e-9);
    EXPECT_NEAR(Text(right, 2)->GetTextData()->insertion.y, 10 - 0.5 * box.Height(), 1e-9);
    EXPECT_NEAR(Text(right, 0)->GetTextData()->insertion.x, 11.0, 1e-12);

    // A code outside 0 to 4 acts as 0.
    CLeaderSettings odd;
    odd.attachRight = 9;
    CElement other;
    other.MakeLeader(Points({{0, 0}, {10, 10}}), false, style, odd);
    other.GetLeaderData()->textLines = {"a"};
    Generate(other);
    EXPECT_EQ(Text(other, 0)->GetTextData()->alignment, 7);
    EXPECT_NEAR(Text(other, 0)->GetTextData()->insertion.y, 10.0, 1e-12);
}

TEST(Leader, UnderlineFrameAndToleranceEndAtTheLastPoint)
{
    CLeaderSettings settings;
    settings.underlineLast = 1;
    settings.frameText = 1;
    CElement e;
    e.MakeLeader(Points({{0, 0}, {10, 10}}), false, LeaderStyle(), settings);
    e.GetLeaderData()->textLines = {"one", "two"};
    e.RebuildKind23();
    // The frame curve is checked after RebuildKind23, the text pieces only after Generate further
    // down.
    ASSERT_NE(e.GetLeaderData()->frameCurve, nullptr);
    GkPoint start, end;
    gk_curve_start_point(e.GetLeaderData()->frameCurve, &start);
    gk_curve_end_point(e.GetLeaderData()->frameCurve, &end);
    EXPECT_EQ(start.x, 10.0);
    EXPECT_EQ(end.y, 10.0);
    Generate(e);
    EXPECT_EQ(Text(e, 1)->GetText(), "%%utwo%%u");
    EXPECT_EQ(Text(e, 0)->GetText(), "one");

    CToleranceSpec spec;
    spec.tolerance[0][0] = "0.2";
    CElement left;
    left.MakeLeader(Points({{30, 0}, {20, 0}}), false, LeaderStyle(), CLeaderSettings());
    left.GetLeaderData()->tolerance = std::make_unique<CToleranceSpec>(spec);
    Generate(left);
    ASSERT_EQ(left.GetLeaderData()->generated->GetCount(), 1);
    CDoubleRect box;
    left.GetLeaderData()->generated->GetAt(0)->GetBoundingRect(box);
    // The frame touches the point at x = 20 without the gap that text lines keep.
    EXPECT_NEAR(box.right, 20.0, 1e-9);
}

TEST(Leader, DrawsItsArrowheadAtTheFirstPoint)
{
    CDimStyle style = LeaderStyle();
    style.arrowSize = 10.0f;
    for (bool single : {false, true}) {
        CElement e;
        e.MakeLeader(single ? Points({{20, 20}}) : Points({{20, 20}, {60, 20}}), false, style,
                     CLeaderSettings());
        QImage image(200, 100, QImage::Format_RGB32);
        // A new QImage has undefined pixels; the white fill lets any other colour count as ink.
        image.fill(Qt::white);
        CViewTransform view;
        // Point (20, 20) lands on pixel (40, 60): 20 * 2 across, (20 - 50) * -2 down. The arrow
        // size of 10 covers 20 pixels, from column 40 towards 60, where the sampling window lies.
        view.scaleX = 2.0;
        view.scaleY = -2.0;
        view.offsetY = 50.0;
        QPainter painter(&image);
        CDrawCanvas canvas;
        canvas.dc = &painter;
        canvas.view = &view;
        canvas.BeginDraw();
        e.GetPayload()->Draw(canvas, e);
        canvas.EndDraw();
        painter.end();
        // The filled arrow covers pixels above and below the line near its tip.
        int ink = 0;
        // Rows 59 to 61 are skipped since the leader line runs along row 60 and would count as ink
        // without any arrowhead.
        for (int y = 54; y < 66; ++y)
            for (int x = 46; x < 60; ++x)
                ink += (y < 59 || y > 61) && image.pixel(x, y) != QColor(Qt::white).rgb();
        // A single point has no segment to aim an arrowhead along, so no ink is expected.
        if (single)
            EXPECT_EQ(ink, 0);
        else
            EXPECT_GT(ink, 4);
    }
}

// Writes entity-list body seeds with a tolerance frame and leaders:
//   TF_FRAME_SEEDS=fuzz/corpus/drawing_body tf_drawing_tests --gtest_filter=*WriteFrameFuzzSeeds
TEST(Leader, WriteFrameFuzzSeeds)
{
    const char* dir = std::getenv("TF_FRAME_SEEDS");
    if (!dir)
        GTEST_SKIP();
    CDDKCurves list;
    CToleranceSpec spec;
    spec.symbol[0] = 'j';
    spec.tolerance[0][0] = "0.05";
    spec.datum[0][0] = "A";
    spec.identifier = "ID";
    const CDimStyle style = LeaderStyle();
    list.AddNew()->MakeKind22({5, 5}, 0.3, &spec, &style);
    CLeaderSettings settings;
    settings.frameText = 1;
    settings.underlineLast = 1;
    CElement* leader = list.AddNew();
    leader->MakeLeader(Points({{0, 0}, {10, 10}, {20, 10}}), false, style, settings);
    leader->GetLeaderData()->textLines = {"Rib 3", "Spar"};
    leader->GetLeaderData()->tolerance = std::make_unique<CToleranceSpec>(spec);
    leader->RebuildKind23();
    list.AddNew()->MakeLeader(Points({{0, 0}, {-10, 5}, {-20, 0}}), true, style, CLeaderSettings());
    for (int form : {0, 1}) {
        const std::string body = BodyBytes(list, form);
        const std::string name = std::string(dir) + "/seed_frames_" + std::to_string(form);
        // fopen creates no folders, so the directory must exist. Binary mode keeps the bytes
        // unchanged on Windows.
        FILE* f = fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The first byte holds the form and the body follows, so a reader of the seeds must split
        // them the same way.
        fputc(form, f);
        fwrite(body.data(), 1, body.size(), f);
        fclose(f);
    }
}

TEST(Leader, BoundingRectHoldsItsTextAndGeneratedPieces)
{
    CLeaderSettings settings;
    settings.frameText = 1;
    CElement leader;
    leader.MakeLeader(Points({{0, 0}, {10, 10}}), false, LeaderStyle(), settings);
    leader.GetLeaderData()->textLines = {"Former F3", "ply 3 mm"};
    leader.RebuildKind23();
    Generate(leader);
    CDoubleRect box;
    leader.GetBoundingRect(box);
    const GkBox& text = leader.GetLeaderData()->frameCurve->box;
    // Together these two demand equality within 1e-9: the frame, not the last point at x = 10,
    // sets the right edge.
    EXPECT_LE(box.right, text.max.x + 1e-9);
    EXPECT_GE(box.right, text.max.x - 1e-9);
    EXPECT_GT(box.right, 20.0);
    const CDoubleRect generated = leader.GetLeaderData()->generated->GetExtents(false);
    EXPECT_GE(box.top, generated.top - 1e-9);
    // y grows upwards, so holding the leader's first point at y = 0 needs a bottom of 0 or lower.
    EXPECT_LE(box.bottom, 0.0);
}
