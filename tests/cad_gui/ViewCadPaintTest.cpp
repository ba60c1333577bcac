// Painting the CAD view: the back buffer, the quick previews of slow
// drawings, the overlay over the drawing.
#include "CadGuiFixture.h"

#include "drawing/render/DrawCanvas.h"
#include "ui/InfoBox.h"

#include <QImage>
#include <QPainter>

namespace {

class Paint : public CadGui
{
protected:
    void SetUp() override
    {
        CadGui::SetUp();
        child = Open(SavedDrawing("fixture.mk1", 12));
        ASSERT_NE(child, nullptr);
        view = child->GetView();
        drawing = view->GetDrawing();
        // A circle and a thick red diagonal across the sheet.
        CElement* circle = drawing->GetCurves()->AddNew();
        circle->SetCircle(60, 10, 8);
        circle->SetColor(5);
        CElement* diagonal = AddLine(*drawing, 0, 0, 120, 20);
        diagonal->SetColor(1);
        drawing->GetCurves()->RecalcExtents(false);
        view->m_clockMs = [this] { return now += step; };
        view->RefreshView(false);
    }

    QImage Painted()
    {
        QImage window(view->viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&window);
        view->PaintWindow(painter);
        return window;
    }

    // The drawing as the drawing painter alone draws it with the view's mapping.
    QImage DrawnAlone()
    {
        QImage image(view->viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CViewTransform shown = view->m_state.view;
        shown.offsetX += view->m_state.scrollX / shown.scaleX;
        shown.offsetY += view->m_state.scrollY / shown.scaleY;
        CDrawCanvas canvas;
        canvas.dc = &painter;
        canvas.view = &shown;
        drawing->Draw(canvas);
        return image;
    }

    CChildFrameCad* child = nullptr;
    CViewCad* view = nullptr;
    CCadDrawing* drawing = nullptr;
    int64_t now = 0;
    int64_t step = 10; // each clock reading 10 ms later: renders are fast
};

// Pixels of a whose colour b has nowhere within one pixel: the two agree up
// to the rounding of a line's position.
int Differences(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = b.valid(x + dx, y + dy) && b.pixel(x + dx, y + dy) == a.pixel(x, y);
            n += !found;
        }
    return n;
}

// The colour shows at the point or next to it.
bool ShowsNear(const QImage& image, QPoint at, QColor color)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(at.x() + dx, at.y() + dy) &&
                QColor(image.pixel(at.x() + dx, at.y() + dy)) == color)
                return true;
    return false;
}

} // namespace

TEST_F(Paint, TheViewShowsWhatTheDrawingPainterDraws)
{
    ASSERT_GT(view->viewport()->width(), 400);
    for (int zoom = 0; zoom < 3; ++zoom) {
        const QImage shown = Painted();
        const QImage alone = DrawnAlone();
        EXPECT_EQ(Differences(shown, alone), 0) << zoom;
        EXPECT_EQ(Differences(alone, shown), 0) << zoom;
        // And the drawing is there: the red diagonal, the blue circle, the
        // white sheet between them.
        const struct {
            double x, y;
            QColor color;
        } points[] = {{90, 15, QColor(255, 0, 0)}, {52, 10, QColor(0, 0, 255)}, {95, -10, QColor(Qt::white)}};
        for (const auto& p : points) {
            const QPoint at = view->WorldToClient(p.x, p.y);
            if (QRect(QPoint(), shown.size()).contains(at)) {
                EXPECT_TRUE(ShowsNear(shown, at, p.color)) << zoom << " " << p.x;
            }
        }
        view->ZoomByFactor(1.5, false);
        view->ScrollCommand(Qt::Horizontal, SB_PAGERIGHT);
    }
}

TEST_F(Paint, TheBackBufferIsReusedUntilTheViewIsRefreshed)
{
    // A page larger than the window: scrolling moves within it.
    view->ZoomByFactor(1.5, false);
    Painted();
    const QPoint at = view->WorldToClient(30, 15);
    CElement* added = AddLine(*drawing, 20, 15, 40, 15);
    added->SetColor(3);
    drawing->GetCurves()->RecalcExtents(false);
    EXPECT_EQ(QColor(Painted().pixel(at)), QColor(Qt::white));
    // Scrolling within the buffer copies it again.
    view->ScrollCommand(Qt::Vertical, SB_LINERIGHT);
    EXPECT_EQ(QColor(Painted().pixel(view->WorldToClient(30, 15))), QColor(Qt::white));
    view->RefreshView(false);
    EXPECT_EQ(QColor(Painted().pixel(view->WorldToClient(30, 15))), QColor(0, 255, 0));
}

TEST_F(Paint, QuickPreviewsOnlyFollowSlowRenders)
{
    for (const int64_t renderTime : {10, 150}) {
        SCOPED_TRACE(renderTime);
        step = renderTime;
        view->RefreshView(false);
        Painted();
        ASSERT_EQ(view->m_nLastRenderMs, renderTime);
        // Shift+Up: a zoom step with Shift held.
        view->m_keyState = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
        view->ZoomByFactor(1.1, true);
        Painted();
        EXPECT_EQ(view->m_bPreviewShown, renderTime > 100 ? 1 : 0);
        // Shift let go: the next tick renders in full.
        view->m_keyState = [] { return Qt::KeyboardModifiers(); };
        view->OnTimer(1);
        Painted();
        EXPECT_EQ(view->m_bPreviewShown, 0);
        EXPECT_DOUBLE_EQ(view->m_zoom.overallFactor, 1.0);

        // A refresh while scrolling: a third of the window shows the strips
        // only on slow drawings; more than 0.6 of it renders in full.
        view->ZoomByFactor(3, false);
        for (const double part : {0.33, 0.7}) {
            view->SetScrollPosition(0, 0, false);
            view->RefreshView(false);
            Painted();
            view->m_bBufferValid = 0;
            view->m_bScrollPending = 1;
            view->SetScrollPosition(int(view->m_state.clientWidth * part), 0, false);
            ASSERT_GT(view->m_state.scrollX, 0);
            Painted();
            EXPECT_EQ(view->m_bBufferValid, renderTime > 100 && part < 0.6 ? 0 : 1) << part;
            view->m_bScrollPending = 0;
        }
        view->ZoomByFactor(1 / 3.0, false);
    }
}

TEST_F(Paint, TheOverlayLiesOverTheDrawingInItsOrder)
{
    // A rubber band through the point where a tip is shown: the tip covers it.
    const QPoint tipAt = view->WorldToClient(60, 15);
    CElement* band = view->m_rubberBands[0]->AddNew();
    band->SetLine(0, 15, 120, 15);
    band->SetCurve(band->DetachCurve(), false, ELEM_LINE);
    band->SetColor(5);
    auto tip = std::make_unique<CInfoBox>();
    tip->m_lines << QStringLiteral("tip");
    tip->m_nLeft = tipAt.x() - 10;
    tip->m_nTop = tipAt.y() - 8;
    view->m_tips.push_back(std::move(tip));
    // Tips show beside a pointer over the drawing.
    view->m_ptCursor = tipAt;
    const QImage shown = Painted();
    EXPECT_EQ(QColor(shown.pixel(tipAt.x() - 6, tipAt.y())), QColor(255, 255, 225));
    EXPECT_EQ(QColor(shown.pixel(view->WorldToClient(10, 15))), QColor(0, 0, 255));
    // While a dialog has the overlay off, no tips.
    g_nOverlaySwitch = 0;
    EXPECT_EQ(QColor(Painted().pixel(tipAt.x() - 6, tipAt.y())), QColor(0, 0, 255));
    g_nOverlaySwitch = 1;
}

TEST_F(Paint, TheCrossHairShowsFromTheSecondPaintOfTheActiveView)
{
    view->m_nPaintCounter = 0;
    view->m_bActiveView = 1;
    const QPoint cursor(200, 150);
    view->SimulateMouseMove(&cursor);
    const QPoint onArm(cursor.x() + 50, cursor.y());
    EXPECT_EQ(QColor(Painted().pixel(onArm)), QColor(Qt::white));
    Painted();
    // Exclusive or with white: black on the white sheet, white on black lines.
    EXPECT_EQ(QColor(Painted().pixel(onArm)), QColor(Qt::black));
    view->m_bActiveView = 0;
    EXPECT_EQ(QColor(Painted().pixel(onArm)), QColor(Qt::white));
}

TEST_F(Paint, TheGridShowsOnlyWithMoreThanTenPixelsBetweenItsLines)
{
    view->m_bGridDisplay = 1;
    g_Opzioni.GridSizeX = g_Opzioni.GridSizeY = 10.0;
    view->RefreshView(false);
    const double pixels = 10.0 * view->m_state.page.scaleX;
    const QImage shown = Painted();
    const QPoint line = view->WorldToClient(30, -10);
    const QPoint between = view->WorldToClient(35, -10);
    ASSERT_GT(pixels, 10);
    EXPECT_EQ(QColor(shown.pixel(line)), QColor(Qt::black));
    EXPECT_EQ(QColor(shown.pixel(between)), QColor(Qt::white));
    // So far out that the lines would be 10 pixels apart or closer: none.
    g_Opzioni.GridSizeX = g_Opzioni.GridSizeY = 9.9 / view->m_state.page.scaleX;
    view->RefreshView(false);
    EXPECT_EQ(QColor(Painted().pixel(line)), QColor(Qt::white));
}
