/*
 * Saves drawings, opens them again and paints them into images, then looks for ink at places
 * worked out from the geometry. The first test fits a small sample to a window and checks its
 * scale, layer colour and dash pattern. The second does the same journey with a large grid of
 * block inserts, as a drawing and as a CAM drawing. In both, the drawing that was saved is
 * destroyed before the file is opened, so what is painted comes from the file.
 */
#include "common/ImageCanvas.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/render/DrawingPainter.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineTypeTable.h"

#include "DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A 200 x 100 frame with a dashed diagonal, a circle and an arc inside.
void FillSample(CDDKCurves& list)
{
    list.GetLayerTable()->GetAt(0)->color = 5; // blue
    CElement* frame = list.AddNew();
    frame->AddVertex(0, 0);
    frame->AddVertex(200, 0);
    frame->AddVertex(200, 100);
    frame->AddVertex(0, 100);
    frame->AddVertex(0, 0);
    // Hands the finished chain of vertices back to the same element as a polyline, so the vertices
    // have to be added first.
    frame->SetCurve(frame->DetachCurve(), false, ELEM_POLYLINE);
    CLineType dashed("Dashed");
    dashed.solid = 0;
    dashed.steps.AddPoint(10, 0, 1);
    dashed.steps.AddPoint(5, 0, 0);
    // Brings the pattern length up to date with the steps just added: a dash of 10 and a gap of 5
    // repeat every 15 units.
    dashed.UpdatePatternLength();
    CElement* diagonal = AppendLine(list, 10, 10, 190, 90);
    diagonal->SetLineType(int16_t(list.GetLineTypeTable()->Add(dashed)));
    diagonal->SetColor(1);
    list.AddNew()->SetCircle(50, 50, 30);
    list.AddNew()->SetArcCenter(150, 50, 30, 0, 3.0, 1);
    // The extents decide the scale and position of the fitted picture, so they are taken after the
    // last element is in.
    list.RecalcExtents(false);
}

} // namespace

TEST(DrawingPaint, ASavedDrawingOpensAndPaintsFittedToTheWindow)
{
    TempDir dir;
    {
        CCadDrawing drawing;
        drawing.Attach(dir.file("sample.mk1"), new CDDKCurves());
        FillSample(*drawing.GetCurves());
        ASSERT_TRUE(drawing.SaveFile(dir.file("sample.mk1"), false));
    }
    CCadDrawing drawing;
    ASSERT_TRUE(drawing.OpenFile(dir.file("sample.mk1"), true, 0));
    QImage image(416, 216, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        PaintDrawingFitted(&drawing, painter, image.rect());
    }
    // Extents 200 x 100 into 400 x 200 inside an 8-pixel margin: 2 pixels a
    // unit, the frame's corners at (8, 8) and (408, 208).
    const QRgb blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
    EXPECT_EQ(image.pixel(0, 0), white);
    EXPECT_EQ(image.pixel(208, 8), blue);
    EXPECT_EQ(image.pixel(8, 108), blue);
    EXPECT_EQ(image.pixel(8 + 2 * 80, 208 - 2 * 50), blue); // circle at angle 0
    // The centre stays white because the circle is an outline, and the diagonal passes well away
    // from it, at y 27.8 where x is 50.
    EXPECT_EQ(image.pixel(8 + 2 * 50, 208 - 2 * 50), white);
    // The diagonal dashed in red: ink and gaps along it.
    int red = 0, gaps = 0;
    for (int i = 0; i <= 180; ++i) {
        const double x = 10 + i, y = 10 + i * 80.0 / 180;
        // Within a pixel of the exact line.
        int hits = 0;
        for (int dy = -1; dy <= 1; ++dy)
            hits += image.pixel(int(8 + 2 * x + 0.5), int(208 - 2 * y + 0.5) + dy) == qRgb(255, 0, 0);
        red += hits > 0;
        gaps += hits == 0;
    }
    // About two thirds of the 181 samples should be ink, some 120 against 60 gaps; the limits
    // leave room for samples that touch the end of a dash.
    EXPECT_GT(red, 90);
    EXPECT_GT(gaps, 30);

    // No drawing: the background only.
    QImage empty(50, 50, QImage::Format_RGB32);
    empty.fill(Qt::black);
    {
        QPainter painter(&empty);
        PaintDrawingFitted(nullptr, painter, empty.rect());
    }
    EXPECT_EQ(empty.pixel(25, 25), white);
}

// 50,000 plain inserts of a block of a line and a circle, 250 by 200, saved
// as a drawing and as a CAM drawing and opened: every insert is built as
// the drawing opens, with nothing to say, and painted; inserts far apart
// each show ink where their line crosses their circle.
TEST(DrawingPaint, FiftyThousandPlainInsertsOpenWholeAndEachIsPainted)
{
    constexpr int kColumns = 250, kRows = 200;
    const struct {
        const char* file;
        // A factory for each class lets the same steps save and reopen both kinds of drawing.
        std::function<std::unique_ptr<CCadDrawing>()> make;
    } cases[] = {{"inserts.mk1", [] { return std::make_unique<CCadDrawing>(); }},
                 {"inserts.mk2", [] { return std::make_unique<CCamDrawing>(); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        {
            std::unique_ptr<CCadDrawing> drawing = c.make();
            drawing->Attach(dir.file(c.file), new CDDKCurves());
            CDDKCurves& list = *drawing->GetCurves();
            CBlockDefinition* block = list.GetNamedItems()->AddSorted(&list, "B");
            block->name = "B";
            // The line runs through the circle's centre at (3, 3), the point sampled in every
            // chosen insert later on.
            AppendLine(*block->content, 0, 0, 6, 6);
            block->content->AddNew()->SetCircle(3, 3, 2);
            for (int i = 0; i < kColumns * kRows; ++i)
                list.AddNew()->MakeBlockInsert(block, &list, {10.0 * (i % kColumns), 10.0 * (i / kColumns)},
                                               0, 0, 1, 1, 0, false);
            ASSERT_TRUE(drawing->SaveFile(dir.file(c.file), false));
        }
        // Created after saving, so the messages it collects come from opening the file.
        MessageRecorder messages;
        std::unique_ptr<CCadDrawing> drawing = c.make();
        ASSERT_TRUE(drawing->OpenFile(dir.file(c.file), true, 0));
        EXPECT_TRUE(messages.messages.empty());
        CDDKCurves& list = *drawing->GetCurves();
        int whole = 0;
        // An insert is whole when its instance list exists and holds both block elements; the null
        // test comes first because a missing list cannot be asked for its count.
        for (const CElement* e : list)
            whole += e->GetBlockInstanceList() && e->GetBlockInstanceList()->GetCount() == 2;
        EXPECT_EQ(whole, kColumns * kRows);

        // The inserts reach from 0 to 2496 across and to 1996 up, so this rectangle leaves a few
        // units free around them.
        ImageCanvas picture(1000, CDoubleRect(-5, 2005, 2505, -5));
        picture.Paint([&list](CDrawCanvas& canvas) { list.Draw(canvas); });
        std::vector<int> samples;
        // A step of 997 moves three columns back each time (997 % 250 is 247), which spreads the
        // samples over columns as well as rows. Insert 997 is in column 247, row 3, and is sampled
        // at (2473, 33).
        for (int i = 0; i < kColumns * kRows; i += 997)
            samples.push_back(i);
        samples.push_back(kColumns * kRows - 1);
        int unpainted = 0;
        for (int i : samples) {
            const double x = 10.0 * (i % kColumns) + 3, y = 10.0 * (i / kColumns) + 3;
            const int px = int(picture.view.ToDeviceX(x)), py = int(picture.view.ToDeviceY(y));
            bool ink = false;
            // Looks at the neighbouring pixels too, since cutting the device position to whole
            // pixels can miss a thin line by one.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    ink = ink || picture.image.pixel(px + dx, py + dy) != qRgb(255, 255, 255);
            unpainted += !ink;
        }
        EXPECT_EQ(unpainted, 0);
    }
}
