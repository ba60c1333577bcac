// An MTEXT comes in as a text a paragraph, each where ezdxf lays its line:
// group 50 in degrees, the direction vector winning over it, every
// attachment point, empty paragraphs spaced but not made, inline codes read,
// seen from below (its lines hung the other way, its glyphs upside down),
// and the same under turned, stretched and mirrored inserts, whose pieces
// show them as ezdxf shows the inserts' MTEXTs. Exported, ezdxf reads the
// same lines.
#include "DxfExportTestSupport.h"
#include "DxfTestSupport.h"

#include "common/RunCommand.h"
#include "common/TempDir.h"
#include "drawing/annotation/TextLayout.h"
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

// Where a line stands, the directions its glyphs advance and stand in
// (degrees), and its height.
struct Line {
    double x = 0.0, y = 0.0, along = 0.0, up = 0.0, height = 0.0;
};

// "text x y along up height" lines by text; a text met twice gets "#2".
std::map<std::string, Line> ParseLines(const std::string& printed)
{
    std::map<std::string, Line> lines;
    std::istringstream in(printed);
    std::string text;
    Line l;
    while (in >> text >> l.x >> l.y >> l.along >> l.up >> l.height) {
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
        EXPECT_LT(AngleGap(g.along, e.along), 1e-6) << text << " " << g.along << " " << e.along;
        EXPECT_LT(AngleGap(g.up, e.up), 1e-6) << text << " " << g.up << " " << e.up;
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
    ASSERT_EQ(expected.size(), 88u);

    CDDKCurves list;
    ASSERT_TRUE(DxfReadIntoList(path, list, {}));
    // The lines as the drawing shows them: its texts and its inserts' pieces.
    std::map<std::string, Line> shown;
    const auto take = [&shown](const CDDKCurves& texts) {
        for (CElement* e : texts)
            if (const CTextData* t = e->GetTextData()) {
                ASSERT_FALSE(t->text.empty());
                const double along = t->angle * 180.0 / M_PI + (t->style->backwards ? 180.0 : 0.0);
                const double up = t->angle * 180.0 / M_PI + (t->style->upsideDown ? -90.0 : 90.0);
                std::string key = t->text;
                for (int n = 2; shown.count(key); ++n)
                    key = t->text + "#" + std::to_string(n);
                shown[key] = {t->insertion.x, t->insertion.y, along, up,
                              t->style->height * TextCapHeightRatio(t->style->face)};
            }
    };
    take(list);
    for (CElement* e : list)
        if (e->GetBlockInsertData()) {
            CDDKCurves pieces(&list);
            e->BuildBlockInsert(&pieces, 0, -1, -1, -1, nullptr);
            take(pieces);
        }
    ExpectSameLines(expected, shown, true);

    // Written and read back by ezdxf: the same lines, in blocks too, but
    // for those seen from below: a TEXT is written without its own
    // generation flags, so that their glyphs come back upright.
    const std::string out = dir.file("out.dxf");
    ASSERT_EQ(ExportList(list, out), 1);
    const auto upright = [](std::map<std::string, Line> lines) {
        std::erase_if(lines, [](const auto& l) { return l.first.find("NEG") != std::string::npos; });
        return lines;
    };
    ExpectSameLines(upright(expected), upright(ParseLines(RunCommand(script + "texts " + out + " 2>&1"))),
                    true);
}
