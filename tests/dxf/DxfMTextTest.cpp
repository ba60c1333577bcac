// An MTEXT comes in as a text a paragraph, each where ezdxf lays its line:
// group 50 in degrees, the direction vector winning over it, every
// attachment point, empty paragraphs spaced but not made, inline codes read, and the same under
// a turned and a stretched insert. Exported, ezdxf reads the same lines.
#include "DxfExportTestSupport.h"
#include "DxfTestSupport.h"

#include "common/RunCommand.h"
#include "common/TempDir.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/DDKCurves.h"
#include "dxf/DxfDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

namespace {

struct Line {
    double x = 0.0, y = 0.0, angle = 0.0, height = 0.0;
};

// "text x y angle height" lines by text; a text met twice gets "#2".
std::map<std::string, Line> ParseLines(const std::string& printed)
{
    std::map<std::string, Line> lines;
    std::istringstream in(printed);
    std::string text;
    Line l;
    while (in >> text >> l.x >> l.y >> l.angle >> l.height) {
        std::string key = text;
        for (int n = 2; lines.count(key); ++n)
            key = text + "#" + std::to_string(n);
        lines[key] = l;
    }
    return lines;
}

double AngleGap(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

void ExpectSameLines(const std::map<std::string, Line>& expected, const std::map<std::string, Line>& got,
                     bool heights)
{
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& [text, e] : expected) {
        ASSERT_TRUE(got.count(text)) << text;
        const Line& g = got.at(text);
        EXPECT_NEAR(g.x, e.x, 1e-6) << text;
        EXPECT_NEAR(g.y, e.y, 1e-6) << text;
        EXPECT_LT(AngleGap(g.angle, e.angle), 1e-6) << text << " " << g.angle << " " << e.angle;
        if (heights) {
            EXPECT_NEAR(g.height, e.height, 1e-3 * e.height) << text;
        }
    }
}

} // namespace

TEST(DxfMText, ParagraphsRotationsAndAttachmentsLieWhereEzdxfReadsThem)
{
    TempDir dir;
    const std::string script = std::string(kPython) + " " + TF_DXF_TEST_DIR + "/ezdxf_mtext.py ";
    const std::string path = dir.file("mtext.dxf");
    const std::map<std::string, Line> expected = ParseLines(RunCommand(script + "make " + path + " 2>&1"));
    ASSERT_EQ(expected.size(), 50u);

    CDDKCurves list;
    ASSERT_TRUE(DxfReadIntoList(path, list, {}));
    // The modelspace's lines, as the import places them.
    std::map<std::string, Line> modelspace;
    size_t texts = 0;
    for (CElement* e : list)
        if (const CTextData* t = e->GetTextData()) {
            ++texts;
            ASSERT_FALSE(t->text.empty());
            modelspace[t->text] = {t->insertion.x, t->insertion.y, t->angle * 180.0 / M_PI, 0.0};
        }
    EXPECT_EQ(texts, modelspace.size());
    std::map<std::string, Line> expectedModelspace;
    for (const auto& [text, line] : expected)
        if (text.rfind("BLK", 0) != 0 && text.rfind("UP", 0) != 0)
            expectedModelspace[text] = line;
    ExpectSameLines(expectedModelspace, modelspace, false);

    // Written and read back by ezdxf: the same lines, in blocks too.
    const std::string out = dir.file("out.dxf");
    ASSERT_EQ(ExportList(list, out), 1);
    ExpectSameLines(expected, ParseLines(RunCommand(script + "texts " + out + " 2>&1")), true);
}
