/*
 * Checks the RTF reader and writer, which convert between RTF text and a CRtfDocument of
 * paragraphs and formatted runs. The central test writes a document, reads it back and writes it
 * again, expecting the same document and the same bytes. Others feed the reader foreign, damaged
 * and plain text, and the last two store RTF in a CMemFile as a block with its size in front.
 */
#include "core/RtfText.h"
#include "core/FileException.h"
#include "core/MemFile.h"

#include <gtest/gtest.h>

namespace {

// The font is set explicitly so that a run compares equal to one read back, where the font is
// filled in too.
CRtfRun Run(const std::string& text, void (*change)(CRtfCharFormat&) = nullptr)
{
    CRtfRun run;
    run.text = text;
    run.format.font = kRtfDefaultFont;
    if (change)
        change(run.format);
    return run;
}

// One paragraph per format the program keeps, and text that needs escapes.
CRtfDocument EveryFormat()
{
    CRtfDocument doc;
    // Whatever paragraphs a new document starts with are dropped, so the list holds exactly the
    // five added below.
    doc.paragraphs.clear();
    CRtfParagraph& first = doc.paragraphs.emplace_back();
    first.runs.push_back(Run("plain "));
    first.runs.push_back(Run("bold", [](CRtfCharFormat& f) { f.bold = true; }));
    first.runs.push_back(Run(" italic", [](CRtfCharFormat& f) { f.italic = true; }));
    first.runs.push_back(Run(" under", [](CRtfCharFormat& f) { f.underline = true; }));
    CRtfParagraph& second = doc.paragraphs.emplace_back();
    second.alignment = RtfAlignment::centre;
    second.runs.push_back(Run("Courier 14", [](CRtfCharFormat& f) {
        f.font = "Courier New";
        // Sizes count half points, so 28 is 14 points.
        f.halfPoints = 28;
    }));
    // Red sits in the low byte of the colour, so 0x0000FF is pure red.
    second.runs.push_back(Run(" red", [](CRtfCharFormat& f) { f.color = 0x0000FF; }));
    CRtfParagraph& third = doc.paragraphs.emplace_back();
    third.alignment = RtfAlignment::right;
    third.tabStops = {720, 2880};
    third.runs.push_back(Run("a\tb {c} \\d \xC3\xA8 \xE2\x82\xAC \xF0\x9F\x98\x80"));
    // A paragraph without runs must survive with its alignment.
    doc.paragraphs.emplace_back().alignment = RtfAlignment::justify;
    doc.paragraphs.emplace_back().runs.push_back(Run("after an empty one"));
    return doc;
}

} // namespace

TEST(RtfText, EveryFormatSurvivesWriteReadWrite)
{
    const CRtfDocument doc = EveryFormat();
    const std::string once = WriteRtf(doc);
    const CRtfDocument read = ReadRtf(once);
    EXPECT_EQ(read, doc);
    EXPECT_EQ(WriteRtf(read), once);
}

TEST(RtfText, ReadsTheSubsetOfOtherWriters)
{
    const std::string rtf =
        "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss{\\*\\panose 0}Verdana;}}"
        "{\\colortbl;\\red0\\green128\\blue0;}{\\*\\generator Writer;}{\\info{\\title T}}"
        "\\pard\\qj\\tx1440\\tqr\\tx2000 \\fs20 A\\b B\\b0\\'e8\\cf1 G{\\i I}\\unknownword12 "
        "\\ul U\\ulnone\\par\\uc2\\u8364??x}";
    const CRtfDocument doc = ReadRtf(rtf);
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    const CRtfParagraph& p = doc.paragraphs[0];
    EXPECT_EQ(p.alignment, RtfAlignment::justify);
    EXPECT_EQ(p.tabStops, (std::vector<int>{1440, 2000}));
    ASSERT_EQ(p.runs.size(), 6u);
    EXPECT_EQ(p.runs[0].text, "A");
    EXPECT_EQ(p.runs[0].format.font, "Verdana");
    EXPECT_EQ(p.runs[0].format.halfPoints, 20);
    EXPECT_TRUE(p.runs[1].format.bold);
    EXPECT_EQ(p.runs[2].text, "\xC3\xA8");
    EXPECT_EQ(p.runs[3].format.color, 0x008000u);
    EXPECT_TRUE(p.runs[4].format.italic);
    EXPECT_TRUE(p.runs[5].format.underline);
    EXPECT_EQ(doc.paragraphs[1].runs.at(0).text, "\xE2\x82\xAC"
                                                 "x");
}

TEST(RtfText, MalformedInputGivesWhatWasRead)
{
    // The explicit length of 10 keeps the zero byte in the string and cuts off the closing brace.
    // The 5000 open groups show that deep nesting is survived.
    for (const std::string& bad : std::vector<std::string>{
             "{\\rtf1 abc", "{\\rtf1 a}}}}b", "{\\rtf1\\u", "{\\rtf1\\'4", "{\\rtf1 \\u-99999999999999999 x}",
             "{\\rtf1 \\ud800 y}", "{\\rtf1\\fs-5 z\\cf999 w}", std::string("{\\rtf1 a\0b}", 10),
             std::string("{\\rtf1 ") + std::string(5000, '{') + "deep"}) {
        const CRtfDocument doc = ReadRtf(bad);
        ASSERT_FALSE(doc.paragraphs.empty()) << bad;
        // There is no right answer for most of these inputs, so the test asks that the result is
        // stable: writing, reading and writing again changes nothing.
        EXPECT_EQ(WriteRtf(ReadRtf(WriteRtf(doc))), WriteRtf(doc)) << bad;
    }
    EXPECT_EQ(ReadRtf("{\\rtf1 abc").PlainText(), "abc");
    EXPECT_EQ(ReadRtf(std::string("{\\rtf1 ") + std::string(5000, '{') + "deep").PlainText(), "deep");
}

TEST(RtfText, PlainTextIsOneParagraphPerLine)
{
    // The final line end closes the last paragraph and does not open an empty third one.
    EXPECT_EQ(ReadRtf("one\r\ntwo\r\n").paragraphs.size(), 2u);
    EXPECT_EQ(ReadRtf("one\r\ntwo\r\n").PlainText(), "one\ntwo");
    EXPECT_EQ(ReadRtf("\r").PlainText(), "");
}

TEST(RtfText, BlockIsWrittenInPieces)
{
    const std::string text(40000, 'x');
    CMemFile file;
    WriteRtfBlock(&file, text);
    // Four bytes of size precede the text. 40000 is 0x9C40, stored low byte first as 40 9C 00 00.
    ASSERT_EQ(file.GetLength(), 40004u);
    EXPECT_EQ(file.View().substr(0, 4), std::string_view("\x40\x9C\x00\x00", 4));
    // Writing left the position at the end of the file, so the reader has to start over from the
    // front.
    file.Seek(0, CFile::begin);
    EXPECT_EQ(ReadRtfBlock(&file), text);
}

// A size beyond the bytes left fails before anything is allocated.
TEST(RtfText, DamagedBlockSizeIsRefused)
{
    for (const std::string_view stored :
         {std::string_view("\xFF\xFF\xFF\xFFrtf", 7), std::string_view("\x10\x00\x00\x00short", 9)}) {
        CMemFile file(stored);
        try {
            ReadRtfBlock(&file);
            // Without this line a reader that accepts the bad size would pass the test unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::endOfFile);
        }
    }
}
