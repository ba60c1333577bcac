// DXF gives a text the height of its capitals; the drawing gives it the
// height of "Pp", capital and descender together. A text keeps its height
// through our export and import, a text read from a peer's file shows its
// capitals as high as the file says, and the peers (ezdxf, LibreCAD) show
// our export's capitals as high as we draw them.
#include "DxfExportTestSupport.h"
#include "DxfTestSupport.h"

#include "common/ImageCanvas.h"
#include "common/TempDir.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/TextStyle.h"
#include "drawing/styles/TextStyleTable.h"
#include "dxf/DxfDrawing.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <string>
#include <vector>

namespace {

CTextStyle Style(const std::string& name, const std::string& face)
{
    CTextStyle style;
    style.name = name;
    style.face = face;
    return style;
}

CElement* AddText(CDDKCurves& list, const std::string& text, double x, double y, double height,
                  const CTextStyle& style)
{
    CTextDescriptor d;
    d.text = text;
    d.insertion = {x, y, 1};
    d.height = height;
    d.alignment = 2;
    d.style = &style;
    CElement* e = list.AddNew();
    e->MakeText(d);
    return e;
}

std::vector<const CTextData*> Texts(const CDDKCurves& list)
{
    std::vector<const CTextData*> out;
    for (CElement* e : list)
        if (const CTextData* t = e->GetTextData())
            out.push_back(t);
    return out;
}

// The inked rows of a picture that have ink right of column `from`: their
// count from the first to the last.
int InkedRows(const QImage& image, int from = 0)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = from; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// How high we draw the capitals of the text, in drawing units: "HHH" at
// 20 pixels a unit.
double DrawnCapitals(CElement& text)
{
    CDoubleRect box;
    text.GetBoundingRect(box);
    const double margin = 2;
    const double side = std::max(box.Width(), box.Height()) + 2 * margin;
    const CDoubleRect area(box.left - margin, box.bottom - margin + side, box.left - margin + side,
                           box.bottom - margin);
    const int pixels = int(side * 20);
    CColorTable palette;
    ImageCanvas picture(pixels, area);
    picture.canvas.colorTable = &palette;
    picture.Paint([&text](CDrawCanvas& c) { text.Draw(c); });
    picture.painter.end();
    return InkedRows(picture.image) / 20.0;
}

} // namespace

// Exported and imported again, twice, a text keeps its height to the bit,
// in every face and at every size.
TEST(DxfTextHeight, ATextKeepsItsHeightThroughExportAndImport)
{
    TempDir dir;
    const std::vector<CTextStyle> styles{Style("Standard", "Arial"), Style("Plain", "DejaVu Sans"),
                                         Style("Shapes", "txt")};
    const double heights[] = {10.0, 2.5, 0.35, 123.456};
    CDDKCurves drawing;
    for (const CTextStyle& style : styles)
        drawing.GetTextStyleTable()->Add(&style);
    double y = 0;
    for (const CTextStyle& style : styles)
        for (double h : heights)
            AddText(drawing, "Rib " + style.face, 0, y += 150, h, style);
    std::vector<float> expected;
    for (const CTextData* t : Texts(drawing))
        expected.push_back(t->style->height);

    CDDKCurves* list = &drawing;
    CDDKCurves lists[2];
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::string path = dir.file("round" + std::to_string(round) + ".dxf");
        ASSERT_EQ(ExportList(*list, path), 1);
        ASSERT_TRUE(DxfReadIntoList(path, lists[round], {}));
        list = &lists[round];
        std::vector<float> read;
        for (const CTextData* t : Texts(*list))
            read.push_back(t->style->height);
        EXPECT_EQ(read, expected);
    }
    // The styles' own heights come back too.
    const CTextStyle* plain = lists[1].GetTextStyleTable()->Find("Plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->height, drawing.GetTextStyleTable()->Find("Plain")->height);
}

// A peer's TEXT and MTEXT of height 10 show capitals 10 high; ours, written,
// show in ezdxf and in LibreCAD capitals as high as we draw them.
TEST(DxfTextHeight, CapitalsShowAsHighAsTheFileSaysInEveryProgram)
{
    TempDir dir;
    const std::string peer = dir.file("peer.dxf");
    std::string out = RunCommand(std::string(kPython) +
                                 " -c \"import ezdxf,sys; d=ezdxf.new('R2000'); m=d.modelspace(); "
                                 "m.add_text('HHH', dxfattribs={'height': 10}); "
                                 "m.add_mtext('HHH', dxfattribs={'char_height': 10, 'insert': (0, 50)}); "
                                 "d.saveas(sys.argv[1])\" " +
                                 peer + " 2>&1");
    ASSERT_EQ(out, "");
    CDDKCurves read;
    ASSERT_TRUE(DxfReadIntoList(peer, read, {}));
    int texts = 0;
    for (CElement* e : read)
        if (e->GetTextData()) {
            EXPECT_NEAR(DrawnCapitals(*e), 10.0, 0.3);
            ++texts;
        }
    EXPECT_EQ(texts, 2);

    // Ours: "HHH" 10 high beside a line 100 long, whose pixels give the
    // scale LibreCAD prints at.
    CDDKCurves drawing;
    const CTextStyle arial = Style("Standard", "Arial");
    drawing.GetTextStyleTable()->Add(&arial);
    CElement* text = AddText(drawing, "HHH", 20, 40, 10.0, arial);
    CElement* line = drawing.AddNew();
    line->SetLine(0, 0, 0, 100);
    line->SetCurve(line->DetachCurve(), false, ELEM_LINE);
    const double ours = DrawnCapitals(*text);
    EXPECT_GT(ours, 6.0);
    EXPECT_LT(ours, 9.0);
    const std::string path = dir.file("ours.dxf");
    ASSERT_EQ(ExportList(drawing, path), 1);

    const std::string script =
        std::string(kPython) +
        " -c \"import ezdxf,sys\n"
        "from ezdxf.addons.drawing.frontend import Frontend\n"
        "from ezdxf.addons.drawing.properties import RenderContext\n"
        "from ezdxf.addons.drawing.debug_backend import BasicBackend\n"
        "class Caps(BasicBackend):\n"
        "    def draw_text(self, text, transform, properties, cap_height): print(text, cap_height)\n"
        "d=ezdxf.readfile(sys.argv[1]); Frontend(RenderContext(d), Caps()).draw_layout(d.modelspace())\" " +
        path + " 2>&1";
    const std::string shown = RunCommand(script);
    ASSERT_EQ(shown.rfind("HHH ", 0), 0u) << shown;
    EXPECT_NEAR(std::stod(shown.substr(4)), ours, 0.3) << shown;

    int status = 0;
    const std::string env = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + dir.path().string() + " ";
    RunCommand("cd " + dir.path().string() + " && " + env + "librecad dxf2pdf -a ours.dxf 2>&1", &status);
    ASSERT_EQ(status, 0);
    RunCommand("pdftoppm -r 150 -gray " + dir.file("ours.pdf") + " " + dir.file("page"), &status);
    ASSERT_EQ(status, 0);
    QImage page(QString::fromStdString(dir.file("page-1.pgm")));
    ASSERT_FALSE(page.isNull());
    // The line is the leftmost ink: its rows are 100 units.
    int lineColumn = -1;
    for (int x = 0; x < page.width() && lineColumn < 0; ++x)
        for (int y = 0; y < page.height(); ++y)
            if (qGray(page.pixel(x, y)) < 128) {
                lineColumn = x;
                break;
            }
    ASSERT_GE(lineColumn, 0);
    const QImage column = page.copy(lineColumn, 0, 1, page.height());
    const double perUnit = InkedRows(column) / 100.0;
    ASSERT_GT(perUnit, 5.0);
    EXPECT_NEAR(InkedRows(page, lineColumn + 5) / perUnit, ours, 0.3);
}
