#include "DxfExportTestSupport.h"
#include "DxfTestSupport.h"

#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/DimStyle.h"
#include "dxf/DxfDrawing.h"
#include "dxf/import/DxfImport.h"

#include <gtest/gtest.h>

#include <vector>

// ezdxf's line weights (lines of every code, a layer's, a dimension style's)
// come in as the drawing's, hundredths of a millimetre as they were, and go
// out as they came in: ezdxf reads back what it wrote.
TEST(DxfLineWeights, ComeInAndGoOutAsTheyWere)
{
    CDDKCurves list;
    ASSERT_TRUE(DxfReadIntoList(std::string(TF_DXF_TEST_DIR) + "/data/line_weights.dxf", list, {}));
    std::vector<int> lines;
    const CElement* dimension = nullptr;
    for (const CElement* e : list) {
        if (e->GetKind() == ELEM_LINE)
            lines.push_back(e->GetLineWeight());
        else if (e->GetKind() == 17)
            dimension = e;
    }
    EXPECT_EQ(lines, (std::vector<int>{-1, 0, 9, 13, 25, 53, 211, -2, -3}));
    EXPECT_EQ(list.GetLayerTable()->FindLayer("Thick")->lineWeight, 35);
    ASSERT_TRUE(dimension);
    EXPECT_EQ(dimension->GetDimStyle()->dimLineWeight, 50);
    EXPECT_EQ(dimension->GetDimStyle()->extLineWeight, 18);

    TempDir dir;
    const std::string out = dir.file("out.dxf");
    ASSERT_EQ(ExportList(list, out), 1);
    EXPECT_EQ(EzdxfAudit(out), "errors 0 fixes 0\n");
    const std::string read =
        std::string(kPython) +
        " -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); m=d.modelspace(); "
        "print(*[e.dxf.lineweight for e in m.query('LINE')]); "
        "print(d.layers.get('Thick').dxf.lineweight); "
        "o=m.query('DIMENSION')[0].override(); print(o.get('dimlwd'), o.get('dimlwe'))\" " +
        out + " 2>&1";
    EXPECT_EQ(RunCommand(read), "-1 0 9 13 25 53 211 -2 -3\n35\n50 18\n");
}

// A width DXF does not know goes out as the nearest one it knows; the
// drawing's by line type and by colour have no DXF code and go out as 0.
TEST(DxfLineWeights, WidthsDxfLacksGoOutAsTheNearest)
{
    const std::pair<int, int> cases[] = {{37, 35}, {7, 9}, {11, 13}, {300, 211}, {-3, -3}, {-4, 0}, {-5, 0}};
    for (const auto& [drawing, dxf] : cases)
        EXPECT_EQ(dxf_line_weight_from_drawing(drawing), dxf) << drawing;
}
