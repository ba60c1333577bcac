// Zoom steps of the CAD view on plain values: page mode and world-window
// mode, the limits, the point kept in place, percent steps and window fits.
#include "cad/ZoomSteps.h"
#include "cad/ViewLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class RecordingHost : public IZoomHost
{
public:
    explicit RecordingHost(const CZoomState& zoom) : m_zoom(zoom) {}
    const CDoubleRect* GetZoomLimits() const override { return limitsOn ? &limits : nullptr; }
    void SyncScrollBars() override { ++syncs; }
    void RedrawNow() override { redraws.push_back(m_zoom.zoomInProgress); }
    void RefreshView() override { ++refreshes; }
    void ZoomExtents() override { ++extents; }

    bool limitsOn = false;
    CDoubleRect limits;
    int syncs = 0;
    std::vector<int> redraws; // the zoom-in-progress flag at each redraw
    int refreshes = 0;
    int extents = 0;

private:
    const CZoomState& m_zoom;
};

class ZoomSteps : public ::testing::Test
{
protected:
    ZoomSteps()
    {
        view.mainClientWidth = 1000;
        view.mainClientHeight = 700;
        view.clientWidth = 800;
        view.clientHeight = 600;
        view.world = CDoubleRect(0, 210, 297, 0);
        FitWorldToPage(view.world, 800, 600);
        SetPage(800, 600, 0, 0);
    }

    void SetPage(int w, int h, int sx, int sy)
    {
        view.SetPageSize(w, h);
        view.UpdateWorldSize();
        view.UpdateScrollSteps();
        view.UpdateViewTransform();
        view.SetScrollPosition(sx, sy);
    }

    // The world point under a client pixel.
    CPointListPoint WorldAt(int x, int y) const
    {
        CPointListPoint p;
        view.ClientToWorld(x, y, &p.x, &p.y);
        return p;
    }

    // Where a world point shows now, in client pixels.
    void ExpectShownAt(const CPointListPoint& world, int x, int y, int tolerance) const
    {
        int cx = 0, cy = 0;
        view.WorldToClient(world.x, world.y, &cx, &cy);
        EXPECT_NEAR(cx, x, tolerance);
        EXPECT_NEAR(cy, y, tolerance);
    }

    CView2DState view;
    CZoomState zoom;
    RecordingHost host{zoom};
    CZoomSteps steps{view, zoom, host};
};

} // namespace

TEST_F(ZoomSteps, PageModeKeepsThePointUnderTheCursor)
{
    const struct {
        int pageW, pageH, sx, sy;
        double f;
        int px, py;
    } cases[] = {
        {800, 600, 0, 0, 1.5, 200, 150},        // wheel forward
        {800, 600, 0, 0, 1.1, 799, 599},        // Shift+Up at the far corner
        {4000, 3000, 1500, 1200, 0.7, 50, 500}, // wheel back on a large page
        {4000, 3000, 1500, 1200, 0.91, 400, 300}, {100000, 75000, 60000, 40000, 1.5, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f);
        SetPage(c.pageW, c.pageH, c.sx, c.sy);
        const CPointListPoint under = WorldAt(c.px, c.py);
        host.redraws.clear();
        host.refreshes = 0;
        zoom.overallFactor = 1.0;
        zoom.extentsFitted = 1;
        steps.ZoomByFactor(c.f, c.px, c.py);
        EXPECT_EQ(view.pageWidth, int(c.pageW * c.f));
        EXPECT_EQ(view.pageHeight, int(c.pageH * c.f));
        // The page margin of 5 pixels scales too: a few pixels at most.
        ExpectShownAt(under, c.px, c.py, int(std::ceil(5 * std::fabs(c.f - 1))) + 1);
        EXPECT_DOUBLE_EQ(zoom.overallFactor, c.f);
        EXPECT_EQ(zoom.extentsFitted, c.f > 1 ? 0 : 1);
        // Quick zoom: one redraw with the zoom in progress, then the refresh.
        EXPECT_EQ(host.redraws, std::vector<int>{1});
        EXPECT_EQ(host.refreshes, 1);
        EXPECT_EQ(zoom.zoomInProgress, 0);
    }
}

TEST_F(ZoomSteps, FactorOneIsAZoomOutThatChangesNothingVisible)
{
    SetPage(1600, 1200, 300, 200);
    const CDoubleRect before = view.GetClientWorldRect();
    steps.ZoomByFactor(1.0, 400, 300);
    EXPECT_EQ(view.pageWidth, 1600);
    EXPECT_EQ(view.scrollX, 300);
    EXPECT_EQ(view.scrollY, 200);
    EXPECT_DOUBLE_EQ(view.GetClientWorldRect().left, before.left);
    EXPECT_EQ(zoom.worldWindowMode, 0);
}

TEST_F(ZoomSteps, ZoomingOutPastTheWindowGrowsTheWorldInstead)
{
    const CDoubleRect world = view.world;
    const CPointListPoint centre = WorldAt(400, 300);
    steps.ZoomByFactor(0.7, 100, 100);
    // The page stays; the world grew by int(1 / 0.7 x 100 - 100) = 42 percent a side.
    EXPECT_EQ(view.pageWidth, 800);
    EXPECT_NEAR(view.world.Width(), world.Width() * 1.84, 1e-9);
    EXPECT_NEAR(view.world.Height(), world.Height() * 1.84, 1e-9);
    EXPECT_DOUBLE_EQ(zoom.overallFactor, 0.7 * 0.8);
    ExpectShownAt(centre, 400, 300, 1);
    // The percent step refreshes, and the zoom refreshes once more after it.
    EXPECT_EQ(host.refreshes, 2);
}

TEST_F(ZoomSteps, LimitsRefuseGrowingPastThemAndWindowsOutsideThem)
{
    host.limitsOn = true;
    host.limits = view.world;
    zoom.overallFactor = 0.3;
    EXPECT_FALSE(steps.ZoomByPercent(10));
    EXPECT_EQ(host.extents, 1);
    EXPECT_DOUBLE_EQ(zoom.overallFactor, 1.0);

    // A window reaching past the right edge of the limits does nothing at all.
    const int syncs = host.syncs;
    CDoubleRect window = host.limits;
    window.left += 10;
    window.right += 1;
    steps.ZoomToWindow(window, true);
    EXPECT_EQ(view.pageWidth, 800);
    EXPECT_EQ(host.syncs, syncs);
    EXPECT_EQ(host.refreshes, 0);

    // Growing by less than the limits allow is a normal step.
    host.limits.InflatePercent(50);
    EXPECT_TRUE(steps.ZoomByPercent(10));
}

TEST_F(ZoomSteps, ZoomToWindowFitsTheWindowAboutItsCentre)
{
    const struct {
        CDoubleRect window;
        bool fitsWidth;
    } cases[] = {
        {CDoubleRect(100, 120, 140, 100), true},  // wider than the client's proportions
        {CDoubleRect(140, 200, 150, 100), false}, // taller
        {CDoubleRect(50, 150, 250, 50), true},    // most of the view: a small step
    };
    for (const auto& c : cases) {
        SetPage(800, 600, 0, 0);
        zoom.extentsFitted = 1;
        steps.ZoomToWindow(c.window, true);
        const CDoubleRect shown = view.GetClientWorldRect();
        const CPointListPoint want = c.window.CenterPoint(), got = shown.CenterPoint();
        // The page's margins of 5 pixels do not scale with it: the window
        // fits to within a percent or two.
        const double size = std::max(c.window.Width(), c.window.Height());
        EXPECT_NEAR(got.x, want.x, 0.01 * size);
        EXPECT_NEAR(got.y, want.y, 0.01 * size);
        if (c.fitsWidth)
            EXPECT_NEAR(shown.Width(), c.window.Width(), 0.02 * c.window.Width());
        else
            EXPECT_NEAR(shown.Height(), c.window.Height(), 0.02 * c.window.Height());
        EXPECT_GE(shown.Width(), 0.98 * c.window.Width());
        EXPECT_GE(shown.Height(), 0.98 * c.window.Height());
        EXPECT_EQ(zoom.extentsFitted, 0);
        EXPECT_EQ(host.refreshes, 1);
        host.refreshes = 0;
    }
    // A window without size shows nothing new.
    SetPage(800, 600, 0, 0);
    steps.ZoomToWindow(CDoubleRect(5, 5, 5, 5), true);
    EXPECT_EQ(view.pageWidth, 800);
}

TEST_F(ZoomSteps, PastThePageLimitTheWorldWindowShrinksAndComesBack)
{
    zoom.maxPageSize = 4000;
    const CDoubleRect world = view.world;
    std::vector<double> visibleWidths{view.GetClientWorldRect().Width()};
    std::vector<int> modes;
    for (int i = 0; i < 6; ++i) {
        steps.ZoomByFactor(1.5, 400, 300);
        visibleWidths.push_back(view.GetClientWorldRect().Width());
        modes.push_back(zoom.worldWindowMode);
        EXPECT_LE(view.pageWidth, zoom.maxPageSize);
    }
    // 800, 1200, 1800, 2700 pixels; then 4050 would pass the limit.
    EXPECT_EQ(modes, (std::vector<int>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(view.pageWidth, 2700);
    for (size_t i = 1; i < visibleWidths.size(); ++i)
        EXPECT_NEAR(visibleWidths[i - 1] / visibleWidths[i], 1.5, 0.02) << i;
    EXPECT_NEAR(zoom.worldWindowFactor, 1.5 * 1.5 * 1.5, 1e-9);

    // Zooming out: while the page with the world factor would pass the
    // limit the world grows back; then the saved world returns.
    for (int i = 0; i < 3; ++i)
        steps.ZoomByFactor(1 / 1.5, 400, 300);
    EXPECT_EQ(zoom.worldWindowMode, 0);
    EXPECT_DOUBLE_EQ(zoom.worldWindowFactor, 1.0);
    EXPECT_DOUBLE_EQ(view.world.left, world.left);
    EXPECT_DOUBLE_EQ(view.world.top, world.top);
    EXPECT_NEAR(view.GetClientWorldRect().Width(), visibleWidths[3], visibleWidths[3] * 0.02);
}

TEST_F(ZoomSteps, WithoutQuickZoomThereIsNoRedrawBeforeTheRefresh)
{
    zoom.quickZoom = 0;
    steps.ZoomByFactor(1.5, 10, 10);
    EXPECT_TRUE(host.redraws.empty());
    EXPECT_EQ(host.refreshes, 1);
    // The percent step alone leaves the refresh to its caller.
    EXPECT_TRUE(steps.ZoomByPercent(20));
    EXPECT_EQ(host.refreshes, 1);
}

TEST_F(ZoomSteps, FactorsThatAreNotPositiveNumbersDoNothing)
{
    for (double f : {0.0, -2.0, double(NAN), double(INFINITY)}) {
        steps.ZoomByFactor(f, 10, 10);
        steps.ZoomWindowByFactor(f);
    }
    EXPECT_EQ(view.pageWidth, 800);
    EXPECT_DOUBLE_EQ(zoom.overallFactor, 1.0);
    EXPECT_EQ(host.refreshes, 0);
}
