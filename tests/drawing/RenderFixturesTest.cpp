// Fixture drawings rendered into images: the pixels they had before the
// drawing loop was made fast stay exactly as they were, and lines written
// straight to an image's pixels match the painter's own pixel for pixel.
#include "core/ViewTransform.h"
#include "drawing/annotation/DimensionData.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/LineweightTable.h"

#include "../../bench/fixtures/MixedDrawing.h"
#include "DrawingTestSupport.h"
#include "RegionTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <random>

namespace {

// World size shared by the drawings and the views. At 640 by 400 pixels both directions come to
// 1.6 pixels per unit.
constexpr double kWidth = 400.0, kHeight = 250.0;

// A "Dashed" line type of one dash and one gap, as its index in the table.
int16_t AddDashed(CDDKCurves& list, double dash, double gap)
{
    CLineType dashed("Dashed");
    dashed.solid = 0;
    dashed.steps.AddPoint(dash, 0, 1);
    dashed.steps.AddPoint(gap, 0, 0);
    // The pattern length depends on the steps, so it is brought up to date after the last one is
    // added and before the type goes into the table.
    dashed.UpdatePatternLength();
    return int16_t(list.GetLineTypeTable()->Add(dashed));
}

// A mixed drawing of every curve kind the loop draws itself: lines, arcs,
// circles, polylines with arc segments, ellipses and their arcs, splines and
// points, in colours by index, by layer and by block, one in nine dashed,
// some thick, some selected, one layer switched off.
std::unique_ptr<CDDKCurves> MixedDrawing()
{
    auto list = std::make_unique<CDDKCurves>();
    const int16_t dashedIndex = AddDashed(*list, 4, 2);
    CLayerTable* layers = list->GetLayerTable();
    layers->GetAt(0)->color = 5;
    // The fixed seed makes each run draw the same shapes. Every draw from rng shifts all later
    // ones, so an extra or missing call, even in one case, changes the pictures behind the stored
    // hashes. The distributions' results also depend on the standard library in use.
    std::mt19937 rng(11);
    // Positions reach 20 units past the drawing on each side, so that shapes also cross the edges
    // of the fitted view.
    std::uniform_real_distribution<double> x(-20.0, kWidth + 20.0), y(-20.0, kHeight + 20.0);
    std::uniform_real_distribution<double> size(0.2, 30.0), unit(0.0, 1.0);
    for (int i = 0; i < 3000; ++i) {
        CElement* e = list->AddNew();
        // Sizes run up to 30, and every thirteenth shape is four times larger, up to 120.
        const double px = x(rng), py = y(rng), s = size(rng) * (i % 13 == 0 ? 4.0 : 1.0);
        switch (i % 9) {
        case 0:
            e->SetLine(px, py, px + s * (unit(rng) - 0.5), py + s * (unit(rng) - 0.5));
            e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
            break;
        case 1:
            e->SetArcFromPoints(px + s, py, px + s * unit(rng), py + s * unit(rng), px, py + s, nullptr,
                                nullptr, nullptr);
            break;
        case 2:
            e->SetCircle(px, py, s * 0.5);
            break;
        case 3: {
            // Gives 2 to 21 vertices, as unit stays below 1.
            const int n = 2 + int(unit(rng) * 20);
            for (int v = 0; v < n; ++v)
                e->AddVertex(px + v * s / n, py + std::sin(v * 0.9 + px) * s * 0.3);
            if (unit(rng) < 0.5)
                e->AppendArc3(px + s, py, px + s * 1.2, py + s * 0.2, px + s, py + s * 0.4);
            // This is the first vertex again: v = 0 above gives px and py + sin(px) * s * 0.3.
            // About three in ten polylines are therefore closed.
            if (unit(rng) < 0.3)
                e->AddVertex(px, py + std::sin(px) * s * 0.3);
            e->SetCurve(e->DetachCurve(), false, ELEM_POLYLINE);
            break;
        }
        case 4:
            e->SetEllipse(px, py, s * 0.6, s * 0.3, unit(rng) * 3);
            break;
        case 5:
            // The sweep is at most 5 radians, less than a full turn, so the arc stays open.
            e->SetEllipticalArc(px, py, s * 0.5, s * 0.2, unit(rng) * 3, 0.4, 0.4 + unit(rng) * 5, true,
                                true);
            break;
        case 6: {
            CPointList points;
            for (int v = 0; v < 5; ++v)
                points.AddPoint(px + v * s / 4, py + (v % 2 ? s * 0.3 : 0.0), 0);
            e->SetSplineThroughPoints(&points);
            break;
        }
        case 7:
            e->SetPoint(px, py, 0, 0, 5.0, "", 0);
            break;
        default: // a tiny line: a pixel or a sliver at most views
            e->SetLine(px, py, px + 0.3 * unit(rng), py + 0.02);
            e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
            break;
        }
        // The tests go in order, so 187, a multiple of both 11 and 17, gets -1. The rest cycle
        // through the colours 1 to 8.
        e->SetColor(int16_t(i % 11 == 0 ? -1 : i % 17 == 0 ? -2 : 1 + i % 8));
        // The same remainder as the ellipse case, so the full ellipses are the shapes that get the
        // dashed type.
        if (i % 9 == 4)
            e->SetLineType(dashedIndex);
        if (i % 23 == 0)
            e->SetLineWeight(int16_t(100 + i % 300));
        if (i % 31 == 0)
            e->SetSelected(true, 1);
    }
    const int hidden = layers->Add(CLayer("Hidden"), false);
    layers->GetAt(hidden)->On = 0;
    // Takes shapes of every kind, because 37 and 9 share no factor. They stay in the list and only
    // their layer keeps them out of the picture, so a drawing loop that skips the layer test
    // changes the hashes.
    for (int i = 0; i < 3000; i += 37)
        list->GetAt(i)->SetLayer(int16_t(hidden));
    list->RecalcExtents(false);
    return list;
}

// The sample of every kind the model builds, texts and construction lines included.
std::unique_ptr<CDDKCurves> SampleDrawing()
{
    auto list = std::make_unique<CDDKCurves>();
    FillSampleElements(*list);
    list->RecalcExtents(false);
    return list;
}

// The annotation and block kinds beside the curves: texts from legible to a
// pixel high, solid, see-through and hatched regions, linear and radial
// dimensions, inserts of a block holding curves and a text, some selected,
// at four sizes from a full cell down to a sixteenth of one.
std::unique_ptr<CDDKCurves> EveryKindDrawing(CHatchStyleLibrary& hatches, CTextStyle& textStyle,
                                             CDimStyle& dimStyle)
{
    // The styles and the hatch library belong to the caller, because elements are given the styles
    // by address and regions name their hatch by index. The library has to reach Render as well. A
    // refused region or insert gives a null list.
    auto list = std::make_unique<CDDKCurves>();
    textStyle.name = "Standard";
    textStyle.face = "Arial";
    dimStyle.textHeight = 5.0f;
    dimStyle.arrowSize = 2.0f;
    dimStyle.textGap = 2.0f;
    dimStyle.extBeyondDimLine = 2.0f;
    dimStyle.extOffsetFromOrigin = 1.0f;
    dimStyle.linearDecimals = 2;
    dimStyle.textStyle.face = "Arial";
    dimStyle.dimLineColor = 1;
    dimStyle.extLineColor = 3;
    CHatchStyle hatch;
    hatch.name = "Lines";
    CHatchLine& family = hatch.lines.AddNew();
    family.spacing = 3.0;
    family.angle = 0.7;
    family.color = 4;
    hatches.Add(hatch);
    const int16_t dashedIndex = AddDashed(*list, 3, 1.5);

    // The block gets its whole content and its extents before the loop below places the first
    // insert of it.
    CBlockDefinition* block = list->GetNamedItems()->AddSorted(list.get(), "Mark");
    block->name = "Mark";
    AppendLine(*block->content, -10, -10, 10, 10)->SetColor(2);
    block->content->AddNew()->SetCircle(0, 0, 8);
    CTextDescriptor label;
    label.text = "M";
    label.insertion = {-3.0, -12.0};
    label.height = 4.0;
    label.alignment = 2;
    label.style = &textStyle;
    block->content->AddNew()->MakeText(label);
    block->content->RecalcExtents(false);

    int n = 0;
    for (const double scale : {1.0, 0.5, 0.25, 0.0625}) {
        for (int cell = 0; cell < 10; ++cell, ++n) {
            // The four rows start at y = 200, 100, 50 and 12.5, with cells of side 30, 15, 7.5 and
            // 1.875. Columns are 40 apart, so the last one ends at 5 + 360 + 30 = 395, inside the
            // width of 400.
            const double x = 5 + 40 * cell, y = 200 - 250 * (1 - scale) * 0.8, s = 30 * scale;
            // Maps cell coordinates from 0 to 1 to the world, so each shape shrinks with its row.
            // At scale 0.5, at(1, 0) in the first column is (20, 100).
            const auto at = [&](double u, double v) { return CPointListPoint(x + u * s, y + v * s); };
            CElement* e = list->AddNew();
            switch (cell) {
            case 0: {
                CTextDescriptor d;
                d.text = "Fuselage 12";
                d.insertion = at(0, 0.2);
                d.height = 6 * scale;
                d.angle = n % 2 ? 0.3 : 0.0;
                d.alignment = 2;
                d.style = &textStyle;
                e->MakeText(d);
                break;
            }
            case 1:
            case 2:
            case 3: {
                CElement outline;
                MakeClosedPolyline(outline, {{x, y}, {x + s, y}, {x + s, y + s}, {x + s * 0.3, y + s * 0.7}});
                if (!e->MakeRegion(&outline, true, false, nullptr))
                    return nullptr;
                e->SetRegionFillColor(uint16_t(2 + cell));
                if (cell == 2)
                    e->SetRegionTransparency(40);
                // Index 0 is the single style added to the library above.
                if (cell == 3)
                    e->SetRegionHatch(0);
                break;
            }
            case 4:
                e->MakeLinearDimension(at(0, 0), at(1, 0), at(0.5, 0.6), 0.0, 1, 0.0, 0, "", &dimStyle,
                                       nullptr);
                break;
            case 5:
                e->MakeRadialDimension(at(0.5, 0.5), at(1, 0.5), at(0.9, 0.9), 0.0, 0, "", &dimStyle, 0);
                break;
            case 6:
                if (!e->MakeBlockInsert(block, list.get(), at(0.5, 0.5), 0, 0, scale, scale, 0.4 * n))
                    return nullptr;
                break;
            case 7:
                e->MakePolyline(x, y);
                e->AddVertex(x + s, y);
                e->AppendArc3(x + s, y, x + s * 1.3, y + s * 0.5, x + s, y + s);
                e->AddVertex(x, y + s);
                e->SetCurve(e->DetachCurve(), false, ELEM_POLYLINE);
                e->SetLineType(dashedIndex);
                break;
            case 8:
                e->SetArcCenter(x + s / 2, y + s / 2, s / 2, 0.2, 4.0, 1);
                e->SetLineWeight(int16_t(50));
                break;
            default:
                e->SetCircle(x + s / 2, y + s / 2, s / 2);
                break;
            }
            e->SetColor(int16_t(1 + n % 7));
            // Ten cells a row move the remainder on by one each row, so every kind is selected in
            // at least one row and unselected in another. The text cell has n = 0, 10, 20 and 30,
            // of which only 10 leaves 1.
            if (n % 3 == 1)
                e->SetSelected(true, 1);
        }
    }
    list->RecalcExtents(false);
    return list;
}

enum class Painter { Plain, Translated, HalfPixel, Clipped };

struct View {
    const char* name;
    CDoubleRect world;
    Painter painter;
    QImage::Format format;
};

// The stored hashes are matched to these views by position, so a view added, removed or moved
// needs the same change in both lists of seven. Between them the views cover large and tiny
// scales, whole and fractional painter offsets, a clip, and both pixel formats.
const View kViews[] = {
    {"fitted", CDoubleRect(0, kHeight, kWidth, 0), Painter::Plain, QImage::Format_RGB32},
    {"zoomed", CDoubleRect(150, 130, 190, 105), Painter::Plain, QImage::Format_RGB32},
    {"far", CDoubleRect(-4000, 4000, 4000, -4000), Painter::Plain, QImage::Format_RGB32},
    {"translated", CDoubleRect(0, kHeight, kWidth, 0), Painter::Translated,
     QImage::Format_ARGB32_Premultiplied},
    {"half pixel", CDoubleRect(40, 200, 240, 60), Painter::HalfPixel, QImage::Format_RGB32},
    {"clipped", CDoubleRect(0, kHeight, kWidth, 0), Painter::Clipped, QImage::Format_RGB32},
    {"origin", CDoubleRect(-6, 12, 14, -4), Painter::Plain, QImage::Format_RGB32},
};

QImage Render(CDDKCurves& list, const View& v, bool direct, QSize size = QSize(640, 400),
              CHatchStyleLibrary* hatches = nullptr)
{
    QImage image(size, v.format);
    // A new QImage holds undefined pixels. Filling it sets all four bytes of each pixel, including
    // the one RGB32 doesn't show, which the hash and the byte comparison read too.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Offset and clip are set before BeginDraw, so that drawing starts with the painter's final
    // state. Pixels written directly must respect them just as the painter does.
    if (v.painter == Painter::Translated)
        painter.translate(13, -7);
    else if (v.painter == Painter::HalfPixel)
        painter.translate(0.5, 0.25);
    else if (v.painter == Painter::Clipped)
        painter.setClipRect(QRect(60, 40, 500, 300));
    CViewTransform view;
    const RECT device{0, 0, size.width(), size.height()};
    view.FitRect(device, v.world, true, 0);
    // Worked back from the device and not taken from v.world, since the two may differ in shape:
    // 200 by 140 units don't have the proportions of 640 by 400 pixels, and the strip left over is
    // drawn as well.
    const CDoubleRect visible = view.DeviceRectToWorld(device);
    CColorTable palette;
    CLineweightTable weights;
    CDrawCanvas canvas;
    // The canvas only points at these locals and at the caller's list and hatches, so all of them
    // have to live until EndDraw.
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.visibleRect = &visible;
    canvas.colorTable = &palette;
    canvas.lineTypes = list.GetLineTypeTable();
    canvas.lineWeights = &weights;
    canvas.hatchStyles = hatches;
    canvas.directPixels = direct;
    canvas.BeginDraw();
    list.Draw(canvas);
    canvas.EndDraw();
    // A QPainter must be finished with its image before the image is handed on.
    painter.end();
    return image;
}

// FNV-1a over the image's pixel rows.
uint64_t PixelHash(const QImage& image)
{
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        // Four bytes a pixel holds for both formats used in the views; another depth would need a
        // different count. Going row by row leaves out any padding at the end of a scan line.
        for (qsizetype i = 0; i < qsizetype(image.width()) * 4; ++i)
            h = (h ^ row[i]) * 1099511628211ull;
    }
    return h;
}

// Both images compared have the same size and format, so equal pixels lie at equal offsets.
std::string Bytes(const QImage& image)
{
    return std::string(reinterpret_cast<const char*>(image.constBits()), size_t(image.sizeInBytes()));
}

TEST(RenderFixtures, DirectPixelsMatchThePainter)
{
    for (auto* make : {&MixedDrawing, &SampleDrawing}) {
        std::unique_ptr<CDDKCurves> list = make();
        for (const View& v : kViews) {
            SCOPED_TRACE(v.name);
            // Both pictures come from one list, so a difference can only come from the way the
            // pixels are written or from drawing having changed the list.
            const QImage painted = Render(*list, v, false);
            const QImage direct = Render(*list, v, true);
            EXPECT_EQ(FirstDifference(Bytes(painted), Bytes(direct)), "");
        }
    }
}

// Pixel hashes of the mixed drawing taken before the loop was made fast.
TEST(RenderFixtures, MixedDrawingKeepsItsPixels)
{
    const uint64_t expected[] = {0x60eb8b336c049e21, 0x746288ee8ed90e9e, 0x991afa55c40022f1,
                                 0xf2f48e0def050f56, 0xe5e40fd2b231c10a, 0x2fe6a99698041a55,
                                 0x7337da061b148484};
    std::unique_ptr<CDDKCurves> list = MixedDrawing();
    for (size_t i = 0; i < std::size(kViews); ++i) {
        const uint64_t h = PixelHash(Render(*list, kViews[i], true));
        // A mismatch prints the view and the new hash in hex, in the form the table uses.
        EXPECT_EQ(h, expected[i]) << kViews[i].name << std::hex << " 0x" << h;
    }
}

} // namespace

// Pixel hashes of the drawing of every kind taken before the drawing loop
// was last made faster, at each view.
TEST(RenderFixtures, EveryKindKeepsItsPixels)
{
    const uint64_t expected[] = {0x71003fd8dbf58d94, 0xb26878b3d95aebe3, 0x931da54b12583bec,
                                 0x29d83a790b18ac2c, 0x9648029ed9e240a1, 0x9e6f65c961ced0da,
                                 0x8be6a23c6a672383};
    CHatchStyleLibrary hatches;
    CTextStyle textStyle;
    CDimStyle dimStyle;
    std::unique_ptr<CDDKCurves> list = EveryKindDrawing(hatches, textStyle, dimStyle);
    // Stops here if a region or insert was refused, before the null list is dereferenced below.
    ASSERT_NE(list, nullptr);
    for (size_t i = 0; i < std::size(kViews); ++i) {
        const uint64_t h = PixelHash(Render(*list, kViews[i], true, QSize(640, 400), &hatches));
        EXPECT_EQ(h, expected[i]) << kViews[i].name << std::hex << " 0x" << h;
    }
}

// The render benchmark's drawing at its size, whole and zoomed on a
// hundredth of it, as hashed before the loop was last made faster.
TEST(RenderFixtures, BenchmarkDrawingKeepsItsPixels)
{
    CDDKCurves list;
    FillMixedDrawing(list, 100000, 4000.0, 2250.0);
    const View views[] = {
        {"whole", CDoubleRect(0, 2250, 4000, 0), Painter::Plain, QImage::Format_RGB32},
        {"hundredth", CDoubleRect(1800, 1125 + 112.5, 2200, 1125 - 112.5), Painter::Plain,
         QImage::Format_RGB32},
    };
    const uint64_t expected[] = {0x761eeffeae9fe15c, 0x6e1a7778eb33c7a9};
    for (size_t i = 0; i < std::size(views); ++i) {
        const uint64_t h = PixelHash(Render(list, views[i], true, QSize(1920, 1080)));
        EXPECT_EQ(h, expected[i]) << views[i].name << std::hex << " 0x" << h;
    }
}
