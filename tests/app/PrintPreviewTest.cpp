/*
 * Checks the cell arithmetic and zoom ratios on a bare CPreviewGrid, then the whole preview view.
 * ThreePages plays the document: it gives the view a page count, a page size and a resolution, and
 * its drawn counter shows how many pages were painted. The source is declared before the view that
 * draws from it, so it lives longer.
 */
#include "app/MultiPagePreviewView.h"
#include "app/PrintPageSource.h"
#include "ui/ControlId.h"

#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(PrintPreviewGrid, CellsOfOneAndTwoRowsAndOpenEndedDocuments)
{
    CPreviewGrid grid;
    grid.columns = 2;
    grid.rows = 2;
    // The height splits into (608 - 8) / 2 = 300, and the gap of 8 makes a step of 308. The width
    // first loses 16 for the scroll bar, then 792 gives two cells of 384 that lie 392 apart.
    grid.CalcCellSize(QSize(808, 608), 0, 1, 3, 16);
    EXPECT_EQ(grid.rowStep, 300 + 8);
    EXPECT_EQ(grid.columnStep, (808 - 16 - 8) / 2);
    EXPECT_EQ(grid.cellSize, QSize((792 - 16 - 8) / 2, 300 - 16));
    // The second row starts 8 pixels below the first cell.
    const QSize page(200, 280);
    const CPreviewRatio fit = grid.FitRatio(page);
    EXPECT_EQ(grid.PositionPage(2, page, fit, 0).top() - grid.PositionPage(0, page, fit, 0).top(), 308);

    // No scroll bar for a document without a known last page: the whole width.
    grid.columns = grid.rows = 1;
    grid.CalcCellSize(QSize(808, 608), 0, 1, 65535, 16);
    // The 16 taken off here is not the scroll bar but a margin of 8 on either side, as in the
    // height below.
    EXPECT_EQ(grid.cellSize.width(), 808 - 16);
    EXPECT_EQ(grid.rowStep, 0);
    EXPECT_EQ(grid.cellSize.height(), 608 - 16);
}

TEST(PrintPreviewGrid, ZoomStatesFromTheFitRatio)
{
    struct Case {
        CPreviewRatio fit;
        int state;
        int num;
        int den;
    };
    // Each case holds a fit ratio, a zoom state and the expected ratio. Numerator and denominator
    // are compared separately, so 4/2 must not come back reduced.
    const Case cases[] = {
        {{1, 2}, 0, 1, 2}, {{1, 2}, 1, 1, 2},   {{3, 4}, 1, 3, 4},   {{1, 2}, 2, 1, 1}, {{3, 2}, 1, 3, 2},
        {{3, 2}, 2, 4, 2}, {{1, 2}, 3, 15, 10}, {{1, 2}, 4, 25, 10}, {{1, 2}, 5, 4, 1}, {{1, 2}, 8, 32, 1},
    };
    for (const Case& c : cases) {
        const CPreviewRatio ratio = CPreviewGrid::ZoomRatio(c.fit, c.state);
        EXPECT_EQ(ratio.num, c.num) << c.state;
        EXPECT_EQ(ratio.den, c.den) << c.state;
    }
    CPreviewGrid grid;
    const QRect zoomed = grid.PositionPage(0, QSize(100, 50), {1, 2}, 5);
    // State 5 is 4:1, so 100 x 50 becomes 400 x 200. The second corner of a QRect is inclusive,
    // which makes this rectangle 403 x 203.
    EXPECT_EQ(zoomed, QRect(QPoint(8, 8), QPoint(400 + 10, 200 + 10)));
}

namespace {

class ThreePages : public IPrintPageSource
{
public:
    int maxPage = 3;
    int drawn = 0;
    int GetMaxPage() const override { return maxPage; }
    QSize PageSizeDots() const override { return QSize(2480, 3508); }
    int PrinterDpi() const override { return 300; }
    void DrawPage(int page, QPainter& painter) override
    {
        ++drawn;
        painter.drawText(QPoint(100, 200), QString::number(page));
    }
};

} // namespace

TEST(MultiPagePreview, PageChoicesZoomAndNavigation)
{
    ThreePages source;
    CMultiPagePreviewView view(source);
    view.resize(1000, 800);
    view.ChoosePages(32777); // 16 pages
    EXPECT_EQ(view.GetGrid().columns, 4);
    EXPECT_EQ(view.GetGrid().rows, 4);
    // The grid has 16 cells, but the pages shown stop at the document's last page.
    EXPECT_EQ(view.GetPagesShown(), 3);
    view.grab();
    EXPECT_EQ(source.drawn, 3);

    // Clicking a page zooms; in the last state a click goes back to the grid.
    view.ClickAt(view.PageRect(1).center() + QPoint(0, 40));
    EXPECT_EQ(view.GetZoomState(), 1);
    EXPECT_EQ(view.GetPagesShown(), 1);
    EXPECT_EQ(view.GetCurrentPage(), 2);
    // Seven steps lead from state 1 to state 8, the last one.
    for (int i = 0; i < 7; ++i)
        view.ZoomIn();
    EXPECT_EQ(view.GetZoomState(), 8);
    EXPECT_FALSE(GetDlgItem(&view, 58117)->isEnabled());
    view.ClickAt(view.rect().center());
    EXPECT_EQ(view.GetZoomState(), 0);
    EXPECT_EQ(view.GetPagesShown(), 3);
    EXPECT_EQ(view.GetCurrentPage(), 1);

    view.ChoosePages(32771); // one page
    EXPECT_FALSE(GetDlgItem(&view, 58121)->isEnabled());
    EXPECT_TRUE(GetDlgItem(&view, 58120)->isEnabled());
    view.LastPage();
    EXPECT_EQ(view.GetCurrentPage(), 3);
    EXPECT_FALSE(GetDlgItem(&view, 58114)->isEnabled());
    view.FirstPage();
    EXPECT_EQ(view.GetCurrentPage(), 1);
    view.NextPage();
    EXPECT_EQ(view.GetCurrentPage(), 2);
}
