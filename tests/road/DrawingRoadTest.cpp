/*
 * Takes one set of part drawings down two output routes. The drawings are first exported to DXF
 * through the fixture's saves object, which is given each path and records what was written, and
 * the files are then audited together. The same drawings in memory are afterwards printed to PDF
 * through their own print layouts. Messages collected on the way fail the test at the end.
 */
#include "SampleRoad.h"

#include "app/LayoutPrintJob.h"
#include "common/RunCommand.h"
#include "drawing/element/DxfSink.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"
#include "dxf/DxfDrawing.h"
#include "fuselage/export/PartsLayout.h"
#include "fuselage/export/SheetingParts.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/project/Progetto.h"

#include <QPrinter>

#include <filesystem>

// The part drawings of every kind of item on A3 sheets: each written by the
// DXF export command and clean for ezdxf's auditor, one printed by
// LibreCAD, and each printed through its print layout to a PDF that
// pdfinfo reads with every sheet.
TEST_F(SampleRoad, PartDrawingsGoToDxfAndPdf)
{
    CProgetto& project = Project();
    CSheetingPartList sheeting;
    sheeting.Build(&project, 1.0);
    sheeting.Rebuild(project);
    ASSERT_FALSE(sheeting.empty());
    for (auto& part : sheeting)
        part->selected = 1;
    CPartsDrawingSettings s;
    s.fullFormers = 1;
    ASSERT_GT(project.m_SidePanels.GetCount(), 0);
    s.sides = 1;
    s.sheeting = 1;
    s.spars = 1;
    s.topSideViews = 1;
    s.sizeMode = 1;
    s.paperName = "A3";
    s.paperWidth = 420;
    s.paperHeight = 297;
    CDrawingArray drawings;
    BuildPartsDrawings(project, &sheeting, s, drawings);
    // More than one drawing is needed, or the loops below would not exercise a set spread over
    // several sheets.
    ASSERT_GT(drawings.size(), 1u);

    DxfInstallDrawingReader();
    std::vector<std::string> files;
    for (size_t i = 0; i < drawings.size(); ++i) {
        CCadDrawing& drawing = *drawings[i];
        ASSERT_GT(drawing.GetCurves()->GetCount(), 0) << i;
        // The path has to be set before each export; the recorded name is read back afterwards, so
        // files keeps the order of the drawings and its front is the first sheet.
        saves.next = Output("drawings/Parts_" + std::to_string(i + 1) + ".dxf");
        CDrawCanvas canvas;
        CDxfSkipCounts skipped;
        ASSERT_TRUE(drawing.ExportDxfFile(&canvas, &skipped)) << i;
        EXPECT_EQ(skipped.Total(), 0) << i;
        files.push_back(saves.written.back());
    }
    EXPECT_EQ(EzdxfAuditProblems(files), "");

    // LibreCAD prints the first sheet on one page.
    const std::filesystem::path first(files.front());
    int status = 0;
    // Running inside the output folder with a bare file name puts the PDF beside its source, so
    // Parts_1.dxf gives Parts_1.pdf there. The offscreen platform lets Qt run without a display.
    const std::string librecad = RunCommand("cd '" + first.parent_path().string() +
                                                "' && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a '" +
                                                first.filename().string() + "' 2>&1",
                                            &status);
    EXPECT_EQ(status, 0) << librecad;
    EXPECT_EQ(PdfPages((first.parent_path() / (first.stem().string() + ".pdf")).string()), 1);

    for (size_t i = 0; i < drawings.size(); ++i) {
        CCadDrawing& drawing = *drawings[i];
        int32_t id = 0;
        drawing.GetCurves()->FindPrintLayouts(&id, &drawing);
        CElement* layout = drawing.GetCurves()->FindById(id);
        // The id starts at 0 and is filled in by the search; the layout is dereferenced below, so
        // a failed lookup ends the test here.
        ASSERT_TRUE(layout) << i;
        const std::string pdf = Output("printed/Parts_" + std::to_string(i + 1) + ".pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        // The drawings are A3 but the paper is A4 with 10 mm margins, so the page count is taken
        // from the job instead of being assumed to be one.
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        CLayoutPrintJob job(drawing, *layout, printer);
        ASSERT_GT(job.GetMaxPage(), 0) << i;
        ASSERT_TRUE(job.PrintAll()) << i;
        EXPECT_EQ(PdfPages(pdf), job.GetMaxPage()) << i;
    }
    for (const auto& m : messages.messages)
        ADD_FAILURE() << m.text;
}
