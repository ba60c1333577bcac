#include "DxfExportTestSupport.h"
#include "DxfTestSupport.h"

#include "core/ViewTransform.h"
#include "drawing/annotation/DimensionData.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/DimStyle.h"
#include "drawing/styles/LineTypeTable.h"
#include "dxf/DxfDrawing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <sstream>
#include <utility>
#include <vector>

namespace {

// A 40-unit linear dimension as ezdxf writes and renders it (R2010): its
// style is the file's "Standard" (trailing zeros suppressed), its text "<>",
// the measurement; its block reads "40".
const std::string kLinearDimension = std::string(TF_DXF_TEST_DIR) + "/data/linear_dimension.dxf";

CElement* Dimension(CDDKCurves& list)
{
    for (CElement* e : list)
        if (e->GetKind() == 17)
            return e;
    return nullptr;
}

// The text the dimension shows: its text pieces one after the other.
std::string ShownText(CElement& dimension)
{
    dimension.BuildKind17Pieces(nullptr);
    std::string text;
    for (const CElement* piece : *dynamic_cast<CDimensionData&>(*dimension.GetPayload()).texts)
        text += piece->GetText();
    return text;
}

// The list drawn at 10 pixels a unit, (-5, 20) at the top left corner.
struct Drawn {
    QImage image{500, 300, QImage::Format_RGB32};

    explicit Drawn(CDDKCurves& list)
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        CViewTransform view;
        view.scaleX = 10.0;
        view.scaleY = -10.0;
        view.offsetX = -5.0;
        view.offsetY = 20.0;
        CColorTable palette;
        CDrawCanvas canvas;
        canvas.dc = &painter;
        canvas.view = &view;
        canvas.colorTable = &palette;
        canvas.layers = list.GetLayerTable();
        canvas.lineTypes = list.GetLineTypeTable();
        canvas.BeginDraw();
        list.Draw(canvas);
        canvas.EndDraw();
    }
    // Inked pixels in the drawing's rectangle.
    int Ink(double x0, double y0, double x1, double y1) const
    {
        int n = 0;
        for (int py = int((20 - y1) * 10); py <= int((20 - y0) * 10); ++py)
            for (int px = int((x0 + 5) * 10); px <= int((x1 + 5) * 10); ++px)
                n += image.valid(px, py) && image.pixel(px, py) != qRgb(255, 255, 255);
        return n;
    }
};

} // namespace

// The dimension takes the file's style (the program's own "Standard" does
// not shadow it) and shows the measurement with both arrows.
TEST(DxfDimensionImport, ALinearDimensionShowsItsMeasurementAndArrows)
{
    CDDKCurves list;
    ASSERT_TRUE(DxfReadIntoList(kLinearDimension, list, {}));
    CElement* dimension = Dimension(list);
    ASSERT_TRUE(dimension);
    const CDimStyle& style = *dimension->GetDimStyle();
    EXPECT_FLOAT_EQ(style.textHeight, 2.5f);
    EXPECT_FLOAT_EQ(style.arrowSize, 2.5f);
    EXPECT_EQ(style.verticalTextPlacement, 1) << "above the line";
    EXPECT_EQ(style.dimLineColor, -2) << "BYBLOCK";
    EXPECT_EQ(ShownText(*dimension), "40");

    int type1 = -1, type2 = -1;
    double size1 = 0, size2 = 0, angle1 = 0, angle2 = 0;
    CPointListPoint at1, at2;
    dimension->GetDimArrows(&type1, &size1, &at1, &angle1, &type2, &size2, &at2, &angle2);
    EXPECT_EQ(type1, 0) << "closed filled";
    EXPECT_EQ(type2, 0);
    EXPECT_DOUBLE_EQ(size1, 2.5);
    EXPECT_NEAR(at1.x, 0.0, 0.01);
    EXPECT_NEAR(at2.x, 40.0, 0.01);
    EXPECT_NEAR(at1.y, 10.0, 0.01);

    // Drawn: the filled arrows just inside the ends, the text above the
    // middle of the line and nothing above the text.
    const Drawn drawn(list);
    EXPECT_GT(drawn.Ink(0.5, 9.8, 1.5, 10.2), 10);
    EXPECT_GT(drawn.Ink(38.5, 9.8, 39.5, 10.2), 10);
    EXPECT_GT(drawn.Ink(16, 10.5, 24, 13.5), 60);
    EXPECT_EQ(drawn.Ink(10, 14.5, 30, 19), 0);

    // Written, ezdxf reads the style's codes as DXF's (BYBLOCK 0, decimal
    // alternate units 2), and so do we.
    TempDir dir;
    const std::string again = dir.file("again.dxf");
    ASSERT_EQ(ExportList(list, again), 1);
    const std::string read = std::string(kPython) +
                             " -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                             "o=d.modelspace().query('DIMENSION')[0].override(); "
                             "print(o.get('dimclrd'), d.dimstyles.get('Standard').dxf.dimaltu)\" " +
                             again + " 2>&1";
    EXPECT_EQ(RunCommand(read), "0 2\n");
    CDDKCurves back;
    ASSERT_TRUE(DxfReadIntoList(again, back, {}));
    ASSERT_TRUE(Dimension(back));
    EXPECT_EQ(ShownText(*Dimension(back)), "40");
}

// "<>" stands for the measurement wherever the text has it; a text without
// it replaces the measurement.
TEST(DxfDimensionImport, TheTextsMeasurementSign)
{
    const std::string text = ReadAll(kLinearDimension);
    const std::string sign = "\n  1\n<>\n";
    const size_t at = text.find(sign);
    ASSERT_NE(at, std::string::npos);
    const std::pair<const char*, const char*> cases[] = {
        {"<>", "40"}, {"", "40"}, {"2x <> TYP", "2x 40 TYP"}, {"Fixed", "Fixed"}};
    TempDir dir;
    for (const auto& [written, shown] : cases) {
        std::string changed = text;
        changed.replace(at, sign.size(), std::string("\n  1\n") + written + "\n");
        WriteAll(dir.file("text.dxf"), changed);
        CDDKCurves list;
        ASSERT_TRUE(DxfReadIntoList(dir.file("text.dxf"), list, {}));
        ASSERT_TRUE(Dimension(list)) << written;
        EXPECT_EQ(ShownText(*Dimension(list)), shown) << written;
    }
}

// ezdxf's own "EZDXF" style: the text at the text point, not on the first
// extension line where the dimension line's point lies, and architectural
// ticks at both ends, whether the block is named (R12) or pointed at
// through its block record (R2010, "_ARCHTICK").
TEST(DxfDimensionImport, TheEzdxfStyleKeepsItsTextPointAndTicks)
{
    for (const char* version : {"r2010", "r12"}) {
        SCOPED_TRACE(version);
        CDDKCurves list;
        ASSERT_TRUE(DxfReadIntoList(
            std::string(TF_DXF_TEST_DIR) + "/data/ezdxf_style_dimension_" + version + ".dxf", list, {}));
        CElement* dimension = Dimension(list);
        ASSERT_TRUE(dimension);
        dimension->BuildKind17Pieces(nullptr);
        const auto& data = dynamic_cast<CDimensionData&>(*dimension->GetPayload());
        EXPECT_NEAR(data.textPosition.x, 2.0, 0.01);
        EXPECT_GT(data.textPosition.y, 1.0);
        EXPECT_LT(data.textPosition.y, 1.5);

        int type1 = -1, type2 = -1;
        double size1 = 0, size2 = 0, angle1 = 0, angle2 = 0;
        CPointListPoint at1, at2;
        dimension->GetDimArrows(&type1, &size1, &at1, &angle1, &type2, &size2, &at2, &angle2);
        EXPECT_EQ(type1, 4) << "ARCHTICK";
        EXPECT_EQ(type2, 4);
        // 4 units at the style's scale of 100, trailing zeros dropped: the
        // text of the dimension's block.
        EXPECT_EQ(ShownText(*dimension), "400");
    }
}

// Each linear scale factor, zero suppression and number of decimals of a
// table, given by the dimension's style and by its own overrides: the
// dimension shows the text ezdxf rendered into its block, and shows it again
// once written by us and read back.
TEST(DxfDimensionImport, ScaleAndZeroSuppressionShowWhatEzdxfRenders)
{
    TempDir dir;
    const std::string path = dir.file("cases.dxf");
    const std::string rendered = RunCommand(std::string(kPython) + " " + TF_DXF_TEST_DIR +
                                            "/ezdxf_dimension_texts.py " + path + " 2>&1");
    std::vector<std::pair<std::string, std::string>> expected; // case, text
    std::istringstream lines(rendered);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << rendered;
        expected.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    ASSERT_EQ(expected.size(), 72u) << rendered;

    // Read, and read again after our own export: the styles and the
    // overrides go out with the scale and the suppression they came in with.
    CDDKCurves list;
    ASSERT_TRUE(DxfReadIntoList(path, list, {}));
    const std::string again = dir.file("again.dxf");
    ASSERT_EQ(ExportList(list, again), 1);
    CDDKCurves back;
    ASSERT_TRUE(DxfReadIntoList(again, back, {}));
    for (CDDKCurves* read : {&list, &back}) {
        SCOPED_TRACE(read == &list ? "read" : "read again");
        size_t n = 0;
        for (CElement* e : *read) {
            if (e->GetKind() != 17)
                continue;
            ASSERT_LT(n, expected.size());
            EXPECT_EQ(ShownText(*e), expected[n].second) << expected[n].first;
            ++n;
        }
        EXPECT_EQ(n, expected.size());
    }
}
