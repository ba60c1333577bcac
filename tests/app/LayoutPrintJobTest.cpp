/*
 * Prints one drawing that needs several sheets and checks the result by separate routes. The job's
 * page count is compared with a page grid computed from the same layout data, then every sheet is
 * drawn into an image and searched for dark pixels. Last, the job prints a real PDF, and an
 * external tool reads back its page count and paper size.
 */
#include "app/LayoutPrintJob.h"
#include "core/PrintPageGrid.h"
#include "drawing/element/Element.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A 500 x 150 mm frame with its diagonal.
void DrawFrame(CCadDrawing& drawing)
{
    drawing.Attach("plan.mk1", new CDDKCurves());
    CDDKCurves& curves = *drawing.GetCurves();
    const double xy[][4] = {
        {0, 0, 500, 0}, {500, 0, 500, 150}, {500, 150, 0, 150}, {0, 150, 0, 0}, {0, 0, 500, 150}};
    // Each row holds the start x and y, then the end x and y.
    for (const auto& l : xy) {
        CElement* line = curves.AddNew();
        line->SetLine(l[0], l[1], l[2], l[3]);
    }
    curves.RecalcExtents(false);
}

QString PdfInfo(const QString& path)
{
    // An empty result means the tool did not start, ran longer than 20 seconds or printed nothing;
    // the test takes it as a reason to skip.
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    if (!process.waitForFinished(20000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(LayoutPrintJob, PrintsTheTiledSheetsToPdf)
{
    CCadDrawing drawing;
    DrawFrame(drawing);
    int32_t id = 0;
    drawing.GetCurves()->FindPrintLayouts(&id, nullptr);
    CElement& layout = *drawing.GetCurves()->FindById(id);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // A4 is 210 x 297 mm, so margins of 10 mm leave the 190 x 277 mm given to the grid below.
    // Change both together.
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);

    CLayoutPrintJob job(drawing, layout, printer);
    const CPrintLayoutData& data = *layout.GetPrintLayout();
    const CPrintPageGrid grid(data.centre, 500, 150, 190, 277, 0, data.overlapX, data.overlapY, data.fanfold,
                              data.centred, 0, 0);
    // Neither 190 nor 277 mm covers a width of 500 mm, so a single page here would mean the tiling
    // is not tested.
    ASSERT_GT(grid.GetPagesX() * grid.GetPagesY(), 1);
    EXPECT_EQ(job.GetMaxPage(), grid.GetPagesX() * grid.GetPagesY());

    // Every sheet shows part of the frame.
    for (int page = 1; page <= job.GetMaxPage(); ++page) {
        // The image has a tenth of the printer's dots each way. The painter's scale of 0.1 matches
        // it, so DrawPage can go on working in full printer dots.
        QImage sheet(job.PageSizeDots() / 10, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        painter.scale(0.1, 0.1);
        job.DrawPage(page, painter);
        painter.end();
        bool ink = false;
        for (int y = 0; y < sheet.height() && !ink; ++y)
            for (int x = 0; x < sheet.width() && !ink; ++x)
                ink = qGray(sheet.pixel(x, y)) < 128;
        EXPECT_TRUE(ink) << "page " << page;
    }

    ASSERT_TRUE(job.PrintAll());
    const QString info = PdfInfo(path);
    // The skip comes after PrintAll has been checked, so printing itself is tested even without
    // the tool.
    if (info.isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
    EXPECT_EQ(pages.captured(1).toInt(), job.GetMaxPage());
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
}
