#include "MoveTestSupport.h"
#include "cam/draw/ToolpathDisplay.h"
#include "core/ViewTransform.h"
#include "drawing/list/LayerTable.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// Toolpaths along a 50 x 30 rectangle at (10, 10), drawn two pixels per
// millimetre into a white image.
class ToolpathDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rect = AddMachinedPolyline(list, {{10, 10}, {60, 10}, {60, 40}, {10, 40}}, true);
        for (int i = 0; i < 2; ++i) {
            paths.emplace_back(std::make_unique<CToolpath>(
                MakeMoveToolpath(TOOLPATH_ALONG_VECTOR, {uint32_t(rect->GetId())})));
            paths.back()->m_nId = i + 1;
            paths.back()->m_dHomeX = 0;
            paths.back()->m_dHomeY = 0;
            paths.back()->ComputeStage1(&list, true);
        }
        display.rapidsDotted = 0;
    }

    void Draw()
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        CViewTransform view;
        view.scaleX = 2.0;
        view.scaleY = -2.0;
        view.offsetY = 70.0;
        CDrawCanvas canvas;
        canvas.dc = &painter;
        canvas.view = &view;
        canvas.colorTable = &palette;
        canvas.layers = &layers;
        ASSERT_TRUE(canvas.BeginDraw());
        paths.DrawAll(canvas, display, &list);
        canvas.EndDraw();
        painter.end();
        device = [view](double x, double y) {
            return QPoint(int(view.ToDeviceX(x)), int(view.ToDeviceY(y)));
        };
    }

    // The pixel at a drawing point, moved by (dx, dy) pixels, as a COLORREF.
    COLORREF At(double x, double y, int dx = 0, int dy = 0) const
    {
        const QPoint p = device(x, y) + QPoint(dx, dy);
        const QRgb c = image.pixel(p);
        return COLORREF(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16));
    }

    CDDKCurves list;
    CElement* rect = nullptr;
    CToolpathList paths;
    CToolpathDisplay display;
    QImage image{160, 160, QImage::Format_RGB32};
    CColorTable palette;
    CLayerTable layers;
    std::function<QPoint(double, double)> device;
};

constexpr COLORREF kWhite = 0xFFFFFF;

TEST_F(ToolpathDraw, SelectedIsWideWithRapidsOthersThin)
{
    // The default options: the selected toolpath 12 pixels wide (6 mm) with
    // a white centre line and its rapid from home; the other a thin line.
    paths[1]->m_bEnabled = 0;
    display.selected = 0;
    Draw();
    const COLORREF red = display.colours[CToolpathDisplay::selectedWorking];
    EXPECT_EQ(At(35, 10, 0, 4), red);
    EXPECT_EQ(At(35, 10, 0, -4), red);
    EXPECT_EQ(At(35, 10), kWhite); // the centre line
    EXPECT_EQ(At(5, 5), display.colours[CToolpathDisplay::selectedRapid]);

    display.selected = -1;
    Draw();
    EXPECT_EQ(At(35, 10), display.colours[CToolpathDisplay::working]);
    EXPECT_EQ(At(35, 10, 0, 4), kWhite);
    EXPECT_EQ(At(5, 5), kWhite); // no rapids but for the selected toolpath
}

TEST_F(ToolpathDraw, DisabledDrawsNothingAndSelectedLiesOnTop)
{
    for (auto& path : paths)
        path->m_bEnabled = 0;
    display.selected = 0;
    Draw();
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), [] {
        QImage white(160, 160, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }());

    // Both over the same rectangle: the selected first one is drawn last.
    for (auto& path : paths)
        path->m_bEnabled = 1;
    display.applyWidth = 0;
    Draw();
    EXPECT_EQ(At(35, 10), display.colours[CToolpathDisplay::selectedWorking]);
}

TEST_F(ToolpathDraw, NarrowPathsHaveNoCentreLine)
{
    paths[1]->m_bEnabled = 0;
    paths[0]->m_tool.m_dDiameter = 1; // 2 pixels
    display.selected = 0;
    Draw();
    EXPECT_EQ(At(35, 10), display.colours[CToolpathDisplay::selectedWorking]);
}

TEST_F(ToolpathDraw, PlungesAndLabels)
{
    paths[1]->m_bEnabled = 0;
    display.selected = 0;
    display.showWorking = 0;
    display.showRapids = 0;
    display.showLabels = 1;
    display.markerSize = 1;
    Draw();
    // A plunge circle of radius 3 pixels (a quarter of the width) at the start.
    EXPECT_EQ(At(10, 10, 3, 0), display.colours[CToolpathDisplay::selectedPlunge]);
    int black = 0;
    for (int y = device(10, 10).y() - 20; y < device(10, 10).y(); ++y)
        for (int x = device(10, 10).x(); x < 160; ++x)
            black += image.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_GT(black, 20);

    display.showMain = display.showPreDrill = 0;
    display.showLabels = 0;
    Draw();
    EXPECT_EQ(At(10, 10, 3, 0), kWhite);
}

} // namespace
