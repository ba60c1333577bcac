// A text exported to DXF keeps what it is: ezdxf reads each TEXT of a table
// of texts (turned, aligned every way, stretched, slanted, mirrored either
// way or both, in styles of the table that differ from the text, in a style
// the table lacks, with the signs of the file's code page) as the drawing
// holds it, and our import reads it back the same, its styles too.
#include "DxfExportTestSupport.h"
#include "DxfTestSupport.h"

#include "common/TempDir.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/TextStyle.h"
#include "drawing/styles/TextStyleTable.h"
#include "dxf/DxfDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Radians in one degree: multiplying turns degrees into the drawing's radians, dividing turns them
// back for comparison with ezdxf.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Height is not set here; a text gets its height from the descriptor it is made with.
CTextStyle Style(const std::string& name, const std::string& face = "Arial", float slant = 0.0f,
                 uint8_t backwards = 0, uint8_t upsideDown = 0, float widthFactor = 1.0f)
{
    CTextStyle style;
    style.name = name;
    style.face = face;
    style.slant = slant;
    style.backwards = backwards;
    style.upsideDown = upsideDown;
    style.widthFactor = widthFactor;
    return style;
}

// Empty fields between separators are kept, but a separator at the very end adds none: "a\nb\n"
// gives two lines, so the script's last newline does not upset the line count.
std::vector<std::string> Split(const std::string& line, char separator)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, separator);)
        out.push_back(field);
    return out;
}

// Holds both what the text is made from and what ezdxf should report for it. The default alignment
// 2 goes with DXF's 0 and 0.
struct TextCase {
    const char* name;
    std::string text;
    CTextStyle style; // the text's own
    int alignment = 2;
    double angle = 0.0;
    // DXF's horizontal and vertical alignment.
    int halign = 0;
    int valign = 0;
};

} // namespace

// The cases are made into one drawing, exported once, then read twice, by the ezdxf script and by
// the import. Everything is matched by position, so the texts must keep their order throughout.
TEST(DxfTextExport, ATextComesBackAsItIsInEzdxfAndOurImport)
{
    // The table: Standard as most texts have it, Mirror backwards and
    // slanted 20 degrees, Narrow of width 0.5.
    CDDKCurves drawing;
    const CTextStyle table[] = {Style("Standard"), Style("Mirror", "Arial", float(20 * kDegree), 1),
                                Style("Narrow", "DejaVu Sans", 0.0f, 0, 0, 0.5f)};
    for (const CTextStyle& style : table)
        drawing.GetTextStyleTable()->Add(&style);
    const float slant = float(15 * kDegree);
    // The style's name picks an entry of the table, while its other fields are the text's own. Rib
    // 8 names Mirror, which is backwards and slanted, yet is neither itself, so the export must
    // write the text's values and not the table's. In the last case the literal is split before
    // "0.1", because a hex escape would otherwise take in the digits that follow.
    std::vector<TextCase> cases{
        {"plain", "Rib 1", Style("Standard")},
        {"turned", "Rib 2", Style("Standard"), 2, 30 * kDegree},
        {"stretched", "Rib 3", Style("Standard", "Arial", 0.0f, 0, 0, 0.7f)},
        {"slanted", "Rib 4", Style("Standard", "Arial", slant)},
        {"backwards", "Rib 5", Style("Standard", "Arial", 0.0f, 1, 0)},
        {"upside down", "Rib 6", Style("Standard", "Arial", 0.0f, 0, 1)},
        {"both, slanted back", "Rib 7", Style("Standard", "Arial", -slant, 1, 1), 2, -45 * kDegree},
        {"mirrored back in a mirrored style", "Rib 8", Style("Mirror")},
        {"as its mirrored style", "Rib 9", Style("Mirror", "Arial", float(20 * kDegree), 1)},
        {"narrow", "Rib 10", Style("Narrow", "DejaVu Sans", 0.0f, 0, 0, 0.5f)},
        {"in a style the table lacks", "Rib 11", Style("Spare", "Liberation Serif")},
        {"signs of the code page",
         "\xC3\x98 12 \xC2\xB1"
         "0.1\xC2\xB0",
         Style("Standard")},
    };
    // Every alignment the drawing gives a text.
    const int alignments[][3] = {{3, 1, 0},  {4, 4, 0},  {5, 2, 0},  {7, 0, 3},  {8, 1, 3},  {9, 2, 3},
                                 {10, 0, 2}, {11, 1, 2}, {12, 2, 2}, {13, 0, 1}, {14, 1, 1}, {15, 2, 1}};
    // Each row is the drawing's alignment, then DXF's horizontal and vertical values: {7, 0, 3}
    // expects 0 and 3 for alignment 7. The twelve rows bring the list to 24 cases.
    for (const auto& a : alignments)
        cases.push_back(
            {"aligned", "Rib " + std::to_string(a[0]), Style("Standard"), a[0], 10 * kDegree, a[1], a[2]});
    double y = 0.0;
    for (const TextCase& c : cases) {
        CTextDescriptor d;
        d.text = c.text;
        // y grows before it is used, so the texts stand 20 apart, from 20 up to 480.
        d.insertion = {12.5, y += 20.0, 1};
        d.angle = c.angle;
        d.height = 4.0;
        d.alignment = c.alignment;
        // The pointer leads into `cases`, which must not grow from here on, or the styles would
        // move.
        d.style = &c.style;
        drawing.AddNew()->MakeText(d);
    }

    TempDir dir;
    const std::string path = dir.file("texts.dxf");
    ASSERT_EQ(ExportList(drawing, path), 1);
    EXPECT_EQ(EzdxfAudit(path), "errors 0 fixes 0\n");
    // The script's errors are sent to the same output, so a failure shows up as a wrong line count
    // and is printed with it.
    const std::string read =
        RunCommand(std::string(kPython) + " " + TF_DXF_TEST_DIR + "/ezdxf_texts.py " + path + " 2>&1");
    const std::vector<std::string> lines = Split(read, '\n');
    // The loop below indexes lines, cases and imported elements alike, so a wrong count has to
    // stop the test here.
    ASSERT_EQ(lines.size(), cases.size()) << read;
    CDDKCurves back;
    ASSERT_TRUE(DxfReadIntoList(path, back, {}));
    ASSERT_EQ(back.GetCount(), int(cases.size()));
    for (size_t k = 0; k < cases.size(); ++k) {
        const TextCase& c = cases[k];
        SCOPED_TRACE(std::string(c.name) + ": " + lines[k]);
        // Position and height are compared with the element as the drawing holds it, the other
        // values with the case.
        const CTextData& made = *drawing.GetAt(int(k))->GetTextData();
        const std::vector<std::string> f = Split(lines[k], '\t');
        ASSERT_EQ(f.size(), 12u);
        EXPECT_EQ(f[0], c.text);
        std::istringstream at(f[1]);
        double atX = 0, atY = 0;
        at >> atX >> atY;
        EXPECT_NEAR(atX, made.insertion.x, 1e-9);
        EXPECT_NEAR(atY, made.insertion.y, 1e-9);
        // DXF stores the height of the capitals, so the drawing's height is scaled by the ratio of
        // the face: a height of 4 with a ratio of 0.7 would give 2.8.
        EXPECT_NEAR(std::stod(f[3]), made.style->height * TextCapHeightRatio(c.style.face), 1e-5);
        // Back in degrees with the sign kept: the text turned by -45 must read -45, not 315.
        EXPECT_NEAR(std::stod(f[4]), c.angle / kDegree, 1e-6);
        EXPECT_NEAR(std::stod(f[5]), c.style.widthFactor, 1e-6);
        EXPECT_NEAR(std::stod(f[6]), c.style.slant / kDegree, 1e-4);
        // Backwards is 2 and upside down is 4, so the text mirrored both ways reads 6.
        EXPECT_EQ(std::stoi(f[7]), (c.style.backwards ? 2 : 0) | (c.style.upsideDown ? 4 : 0));
        EXPECT_EQ(std::stoi(f[8]), c.halign);
        EXPECT_EQ(std::stoi(f[9]), c.valign);
        EXPECT_EQ(f[10], c.style.name);
        EXPECT_EQ(f[11], c.style.face);

        // Our import reads it back as it was.
        const CTextData* again = back.GetAt(int(k))->GetTextData();
        // Stops the test before the pointer is used if the element did not come back as a text.
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->text, made.text);
        EXPECT_EQ(again->alignment, made.alignment);
        EXPECT_NEAR(again->angle, made.angle, 1e-9);
        EXPECT_EQ(again->style->name, c.style.name);
        EXPECT_EQ(again->style->face, c.style.face);
        // The tolerance is relative, one part in ten thousand: a height of 4 may be off by 0.0004.
        EXPECT_NEAR(again->style->height, made.style->height, 1e-4 * made.style->height);
        EXPECT_NEAR(again->style->widthFactor, c.style.widthFactor, 1e-6);
        EXPECT_NEAR(again->style->slant, c.style.slant, 1e-6);
        EXPECT_EQ(again->style->backwards, c.style.backwards);
        EXPECT_EQ(again->style->upsideDown, c.style.upsideDown);
    }
    // The table's styles come back as they were, the one brought along too.
    for (const CTextStyle& style : {table[0], table[1], table[2], Style("Spare", "Liberation Serif")}) {
        SCOPED_TRACE(style.name);
        // The table must keep its own values: Mirror has to come back backwards and slanted by 20
        // degrees, although Rib 8 uses that name without either.
        const CTextStyle* again = back.GetTextStyleTable()->Find(style.name);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->face, style.face);
        EXPECT_NEAR(again->widthFactor, style.widthFactor, 1e-6);
        EXPECT_NEAR(again->slant, style.slant, 1e-6);
        EXPECT_EQ(again->backwards, style.backwards);
        EXPECT_EQ(again->upsideDown, style.upsideDown);
    }
}
