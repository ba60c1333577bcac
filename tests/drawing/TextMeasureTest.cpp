// Texts measured from what their pairs of characters add give the widths,
// and so the boxes, of the same texts shaped whole.

#include "common/TempDir.h"

#include "drawing/annotation/TextLayout.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/TextPayload.h"
#include "drawing/render/DashPath.h"
#include "drawing/styles/FontSizeTable.h"
#include "drawing/styles/ProgramStyles.h"
#include "drawing/styles/TextStyle.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Faces by the names drawings give them: Liberation and DejaVu faces
// through their aliases, and one no machine has (its stand-in).
const char* const kFaces[] = {"Arial",   "Times New Roman", "Courier New", "Verdana",
                              "Georgia", "Consolas",        "txt",         "DejaVu Math TeX Gyre"};

CTextStyle Style(const char* face, int styleByte = 0)
{
    CTextStyle style;
    style.face = face;
    style.styleByte = uint8_t(styleByte);
    return style;
}

// Texts as drawings have them, pairs the faces kern, characters shaping
// joins or moves (ligatures, marks), others no face here has, codes and
// underline switches.
const char* const kTexts[] = {"",
                              "x",
                              "Part 42",
                              "AVAVA Wave To",
                              "Rib 12345/67",
                              "Ø 12,5 ±0.05 45°",
                              "  spaced  ",
                              "1111 7.7 -1-",
                              "office fi ffl",
                              "Cut 12 of 2",
                              "Ref f. fff",
                              "«Über» Çà ÿ",
                              "e\u0301 combining",
                              "soft\u00ADhyphen no\u00A0break",
                              "tab\tand\nnew line",
                              "Ωμέγα Жук 中文",
                              "%%uunder%%ulined",
                              "0123456789012345678901234567890123456789"};

// Random texts, mostly of printable Latin-1, now and then another character.
std::vector<std::string> RandomTexts(int count)
{
    std::mt19937 random(20251214);
    std::vector<std::string> texts;
    const char32_t others[] = {U'f', U'\u00AD', U'\u00A0', U'\u0301', U'\n', U'α', U'Ж', U'中', U'ﬁ'};
    for (int i = 0; i < count; ++i) {
        QString text;
        const int length = int(random() % 30);
        for (int k = 0; k < length; ++k) {
            const unsigned pick = random() % 200;
            if (pick < 4)
                text += QString::fromUcs4(&others[random() % std::size(others)], 1);
            else if (pick < 150)
                text += QChar(char16_t(0x20 + random() % 95));
            else
                text += QChar(char16_t(0xA1 + random() % 95));
        }
        texts.push_back(text.toStdString());
    }
    return texts;
}

// Random texts of letters that faces join into ligatures (fi, fl, ff, ffi)
// and of their neighbours.
std::vector<std::string> RandomLigatureTexts(int count)
{
    std::mt19937 random(20260117);
    const std::string letters = "ffffiilltoO 2.,-";
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string text;
        const int length = int(random() % 12);
        for (int k = 0; k < length; ++k)
            text += letters[random() % letters.size()];
        texts.push_back(text);
    }
    return texts;
}

bool SameExtent(const TextExtent& a, const TextExtent& b)
{
    return a.cx == b.cx && a.cy == b.cy && a.ascent == b.ascent && a.descent == b.descent;
}

TEST(TextMeasure, EveryTextIsAsWideAsShapedWhole)
{
    std::vector<std::string> texts(std::begin(kTexts), std::end(kTexts));
    for (const std::string& text : RandomTexts(250))
        texts.push_back(text);
    for (const std::string& text : RandomLigatureTexts(150))
        texts.push_back(text);
    for (const char* face : kFaces) {
        for (int styleByte : {0, 1}) {
            for (int height : {100, 37}) {
                const CTextStyle style = Style(face, styleByte);
                for (const std::string& text : texts) {
                    const TextExtent measured = MeasureTextExtent(style, text, height);
                    TextExtent shaped;
                    {
                        const CPlainTextMeasures plain;
                        shaped = MeasureTextExtent(style, text, height);
                    }
                    ASSERT_TRUE(SameExtent(measured, shaped))
                        << face << " " << styleByte << " " << height << " \"" << text << "\" " << measured.cx
                        << " " << shaped.cx;
                    // Measured again from what was kept.
                    ASSERT_TRUE(SameExtent(MeasureTextExtent(style, text, height), shaped)) << text;
                }
            }
        }
    }
}

// A thread keeps a few measuring fonts and knows the last styles' fonts
// without looking them up: styles taken in turn with many sizes, so that
// fonts are let go of and made again (at the same addresses, often), still
// measure as shaped whole.
TEST(TextMeasure, StylesInTurnMeasureRightWhileFontsComeAndGo)
{
    const std::string text = "AVAVA Wave To 12";
    std::mt19937 random(20261217);
    for (int i = 0; i < 400; ++i) {
        const CTextStyle style = Style(kFaces[random() % 4], int(random() % 2));
        const int height = i % 3 ? 100 : 20 + int(random() % 40);
        const TextExtent measured = MeasureTextExtent(style, text, height);
        TextExtent shaped;
        {
            const CPlainTextMeasures plain;
            shaped = MeasureTextExtent(style, text, height);
        }
        ASSERT_TRUE(SameExtent(measured, shaped)) << i << " " << style.face << " " << height;
        TextExtent font = MeasureFontExtent(style, height);
        font.cx = shaped.cx;
        ASSERT_TRUE(SameExtent(font, shaped)) << i;
    }
}

// The size factors loaded again (another table, another factor for a face)
// are the ones texts are measured with from then on.
TEST(TextMeasure, AFontSizeTableLoadedAgainIsMeasuredWith)
{
    CFontSizeTable& sizes = GetProgramStyles().fontSizes;
    const std::map<std::string, std::string> before = sizes;
    TempDir dir;
    const CTextStyle style = Style("Verdana");
    TextExtent first, second;
    for (const char* factor : {"1.000000", "2.000000"}) {
        WriteAll(dir.file("FontsSizeK.txt"), std::string("\"Verdana\",\"") + factor + "\"\r\n");
        sizes.Load(dir.file("FontsSizeK.txt"));
        first = second;
        second = MeasureFontExtent(style, 100);
        second.cx = MeasureTextExtent(style, "Part 42", 100).cx;
    }
    // Back to the table as it was, loaded as tables are.
    std::string records;
    for (const auto& [face, factor] : before)
        records += "\"" + face + "\",\"" + factor + "\"\r\n";
    WriteAll(dir.file("FontsSizeK.txt"), records);
    sizes.clear();
    sizes.Load(dir.file("FontsSizeK.txt"));
    sizes.path.clear();
    EXPECT_NEAR(second.ascent, 2 * first.ascent, 0.05 * first.ascent);
    EXPECT_NEAR(second.cx, 2 * first.cx, 0.05 * first.cx);
}

// What a text box is made of: the box's corners, the point the text is
// written at, and the width, height and width factor a fit may change.
struct Boxed {
    std::vector<double> numbers;
    bool operator==(const Boxed&) const = default;
};

Boxed BoxOf(CElement& e)
{
    Boxed boxed;
    CPointList points;
    e.GetVertices(points);
    for (size_t i = 0; i < points.size(); ++i)
        boxed.numbers.insert(boxed.numbers.end(), {points[i]->x, points[i]->y});
    if (const CTextData* data = e.GetTextData()) {
        boxed.numbers.insert(boxed.numbers.end(),
                             {data->drawOrigin.x, data->drawOrigin.y, data->width,
                              double(data->style->height), double(data->style->widthFactor)});
        if (data->glyphPath)
            for (const auto& piece : data->glyphPath->pieces)
                boxed.numbers.insert(boxed.numbers.end(), {piece.value1, piece.value2});
    }
    if (const CAttributeData* data = e.GetAttributeData())
        boxed.numbers.insert(boxed.numbers.end(),
                             {data->origin.x, data->origin.y, data->length, double(data->style.height),
                              double(data->style.widthFactor)});
    return boxed;
}

TEST(TextMeasure, BoxesAreThoseOfTextsShapedWhole)
{
    // Each case makes one element: texts of every alignment (fitted, aligned
    // and spread ones with a width to span), turned, slanted, stretched and
    // mirrored, in several faces; texts along a path; an attribute.
    std::vector<std::function<void(CElement&)>> makers;
    const char* const words[] = {"Part 42", "AVAVA Wave",  "",        "Ø 12,5 ±0.05", "two\nlines",
                                 "Жук 7",   "%%uRib%%u 4", "office 7"};
    int n = 0;
    for (const char* face : {"Arial", "Verdana", "Courier New", "txt"}) {
        for (int alignment = 0; alignment <= 15; ++alignment) {
            const char* word = words[n++ % std::size(words)];
            makers.push_back([=](CElement& e) {
                CTextStyle style = Style(face, alignment % 4 == 1);
                style.widthFactor = alignment % 3 == 0 ? 0.8f : 1.25f;
                style.slant = alignment % 5 == 0 ? 0.2f : 0.0f;
                style.backwards = alignment % 7 == 0;
                style.upsideDown = alignment % 6 == 0;
                CTextDescriptor d;
                d.text = word;
                d.insertion = {12.5 * alignment, -3.0};
                d.angle = 0.1 * alignment;
                d.width = alignment == 0 || alignment == 1 || alignment == 6 ? 40.0 : 0.0;
                d.height = 2.5 + alignment;
                d.alignment = alignment;
                d.style = &style;
                e.MakeText(d);
            });
        }
    }
    for (int alignment : {0, 1, 2, 3}) {
        makers.push_back([=](CElement& e) {
            CElement path;
            path.SetLine(0, 0, 150, 30);
            path.SetCurve(path.DetachCurve(), false, ELEM_LINE);
            const CTextStyle style = Style("Arial");
            CPathTextDescriptor d;
            d.text = "Along the path 7";
            d.height = 6.0;
            d.alignment = alignment;
            d.style = &style;
            d.path = &path;
            e.MakeTextFrom(d);
            e.DrawKind14Text(nullptr);
        });
    }
    makers.push_back([](CElement& e) {
        const CTextStyle style = Style("Times New Roman");
        CAttributeDescriptor d;
        d.tag = "PART";
        d.value = "Former 12";
        d.firstPoint = {3, 4, 1};
        d.angle = 0.25;
        d.textHeight = 2.5;
        d.alignment = 4;
        d.style = &style;
        e.SetAttribute(d);
        e.GetAttributeData()->confirmed = 1;
        e.RecalcTextBox();
    });

    for (size_t i = 0; i < makers.size(); ++i) {
        CElement measured;
        makers[i](measured);
        CElement shaped;
        {
            const CPlainTextMeasures plain;
            makers[i](shaped);
        }
        EXPECT_EQ(BoxOf(measured), BoxOf(shaped)) << "case " << i;
        EXPECT_GE(BoxOf(measured).numbers.size(), 8u) << "case " << i;
    }
}

} // namespace
