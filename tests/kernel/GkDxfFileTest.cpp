/*
 * Checks the DXF file layer beneath the entities: opening, telling ASCII from binary, reading
 * codes and values, seeking sections, and writing. The reading tests put exact bytes in a
 * temporary file and then alternate between reading a code and reading its value, so one misread
 * length shows up as a wrong next code. The seeking tests compare positions as well as results,
 * since a failed search must leave the reader where it was. The writing tests compare the finished
 * file with the expected bytes, because closing supplies whatever sections the caller did not
 * write.
 */
#include "kernel/dxf/GkDxf.h"

#include "GkDxfTestFiles.h"
#include "common/CommaLocale.h"
#include "common/FileSizeLimit.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sys/stat.h>

namespace {

using FilePtr = std::unique_ptr<GkDxfFile, DxfFileCloser>;

// Writes the bytes and opens them for reading. A test that keeps two files open must give them
// different names, or the second write would replace the file under the first reader.
FilePtr OpenBytes(const TempDir& dir, const std::string& bytes, const char* name = "in.dxf")
{
    WriteAll(dir.file(name), bytes);
    return FilePtr(gk_dxf_open(dir.file(name).c_str(), GK_DXF_READ));
}

// A failed read is recorded without stopping the test, so the caller's comparison still runs and
// shows how far out of step the reader is.
std::string NextString(GkDxfFile* file)
{
    std::string text;
    EXPECT_TRUE(gk_dxf_read_string(file, &text));
    return text;
}

} // namespace

TEST(GkDxfFile, OpenRejectsBadFlagsAndMissingFiles)
{
    TempDir dir;
    EXPECT_EQ(gk_dxf_open(dir.file("none.dxf").c_str(), GK_DXF_READ), nullptr);
    // Writing needs an encoding and an encoding alone is no mode, so both calls are refused.
    EXPECT_EQ(gk_dxf_open(dir.file("out.dxf").c_str(), GK_DXF_WRITE), nullptr);
    EXPECT_EQ(gk_dxf_open(dir.file("out.dxf").c_str(), GK_DXF_ASCII), nullptr);
    EXPECT_EQ(gk_dxf_open(nullptr, GK_DXF_READ), nullptr);
    // Only regular files: a FIFO would block the open until a writer came.
    const std::string fifo = dir.file("pipe.dxf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(gk_dxf_open(fifo.c_str(), GK_DXF_READ), nullptr);
    EXPECT_EQ(gk_dxf_open(dir.folder().c_str(), GK_DXF_READ), nullptr);
    // Null is accepted here: closing it succeeds, and its version is 11, the same as for a file
    // that states none.
    EXPECT_TRUE(gk_dxf_close(nullptr));
    EXPECT_EQ(gk_dxf_version(nullptr), 11);
}

TEST(GkDxfFile, TellsBinaryFromAsciiByTheWholeSentinel)
{
    TempDir dir;
    const std::string sentinel = BinarySentinel();
    std::string altered = sentinel;
    // Index 21 is the last of the sentinel's 22 bytes. Changing it, or cutting it off as the
    // second case does, must make the file ASCII, which shows that the comparison covers the full
    // length.
    altered[21] = '\x01';
    struct Case {
        std::string head;
        uint32_t encoding;
    };
    const Case cases[] = {
        {sentinel, GK_DXF_BINARY}, {sentinel.substr(0, 21), GK_DXF_ASCII}, // cut short
        {altered, GK_DXF_ASCII},   {"  0\nEOF\n", GK_DXF_ASCII},           {"", GK_DXF_ASCII},
    };
    for (const Case& c : cases) {
        FilePtr file = OpenBytes(dir, c.head);
        ASSERT_TRUE(file);
        // The caller passes only the read flag. The encoding found in the bytes is added to the
        // stored mode.
        EXPECT_EQ(file->mode, GK_DXF_READ | c.encoding);
        // ASCII is read from the first byte, binary from after the sentinel.
        EXPECT_EQ(gk_dxf_tell(file.get()), c.encoding == GK_DXF_BINARY ? 22 : 0);
        EXPECT_EQ(gk_dxf_version(file.get()), 11);
    }
}

TEST(GkDxfFile, ReadsAsciiGroupsWithBlanksAndEitherLineEnd)
{
    TempDir dir;
    // Mixes CRLF with LF, pads codes and values with blanks, and leaves out the digit before a
    // decimal point. The last code has twelve digits, far beyond the int32 maximum of 2147483647.
    FilePtr file =
        OpenBytes(dir, "  0\r\nLINE\r\n 10\n1.5e2\n 62\n  -7  \n1040\n+.25\n 70\nabc\n100000000000\nX\n");
    ASSERT_TRUE(file);
    EXPECT_EQ(gk_dxf_read_code(file.get()), 0);
    EXPECT_EQ(NextString(file.get()), "LINE");
    EXPECT_EQ(gk_dxf_read_code(file.get()), 10);
    double real = 0;
    ASSERT_TRUE(gk_dxf_read_real(file.get(), &real));
    EXPECT_EQ(real, 150.0);
    EXPECT_EQ(gk_dxf_read_code(file.get()), 62);
    int32_t integer = 0;
    ASSERT_TRUE(gk_dxf_read_int(file.get(), &integer));
    EXPECT_EQ(integer, -7);
    EXPECT_EQ(gk_dxf_read_code(file.get()), 1040);
    ASSERT_TRUE(gk_dxf_read_real(file.get(), &real));
    EXPECT_EQ(real, 0.25);
    // A number that is not one reads as 0; a code beyond 32 bits saturates.
    EXPECT_EQ(gk_dxf_read_code(file.get()), 70);
    ASSERT_TRUE(gk_dxf_read_int(file.get(), &integer));
    EXPECT_EQ(integer, 0);
    EXPECT_EQ(gk_dxf_read_code(file.get()), 2147483647);
    // The value is skipped under the saturated code. In ASCII a value is one line whatever its
    // code, so the line "X" is consumed and the next read meets the end of the file.
    EXPECT_TRUE(gk_dxf_skip_value(file.get(), 2147483647));
    EXPECT_EQ(gk_dxf_read_code(file.get()), GK_DXF_EOF);
    EXPECT_FALSE(gk_dxf_read_string(file.get(), nullptr));
}

TEST(GkDxfFile, ReadsRealTextAsTheRuntimeDoes)
{
    TempDir dir;
    const double max = std::numeric_limits<double>::max();
    // Text after the number is ignored, so "7abc" gives 7. Overflow is held at the largest finite
    // double with its sign kept, not turned into infinity, and underflow gives 0.
    const std::pair<const char*, double> cases[] = {
        {"  3.5", 3.5}, {"+2", 2},        {"7abc", 7},   {"abc", 0},         {".5", 0.5},
        {"1e400", max}, {"-1e400", -max}, {"1e-400", 0}, {"0.0000e-999", 0}, {"-0.25 ", -0.25},
    };
    std::string text;
    for (const auto& [value, expected] : cases)
        text += std::string(" 40\n") + value + "\n";
    // All the cases share one file, so each read must also consume exactly its own line, or the
    // next code would not be 40.
    FilePtr file = OpenBytes(dir, text);
    ASSERT_TRUE(file);
    for (const auto& [value, expected] : cases) {
        // Starts at -1 so that an expected 0 proves the reader stored a value, even for text that
        // is no number.
        double real = -1;
        ASSERT_EQ(gk_dxf_read_code(file.get()), 40);
        ASSERT_TRUE(gk_dxf_read_real(file.get(), &real));
        EXPECT_EQ(real, expected) << value;
    }
}

TEST(GkDxfFile, ReadsRealsWithAPointUnderACommaLocale)
{
    TempDir dir;
    // The C library's number parsing follows the locale. With a decimal comma it would stop at the
    // point and read 2.75 as 2, while DXF uses a point everywhere.
    CommaLocale comma;
    REQUIRE_COMMA_LOCALE(comma);
    FilePtr file = OpenBytes(dir, " 40\n2.75\n 41\n-1.5e-3\n");
    ASSERT_TRUE(file);
    double real = 0;
    EXPECT_EQ(gk_dxf_read_code(file.get()), 40);
    EXPECT_TRUE(gk_dxf_read_real(file.get(), &real));
    EXPECT_EQ(real, 2.75);
    EXPECT_EQ(gk_dxf_read_code(file.get()), 41);
    EXPECT_TRUE(gk_dxf_read_real(file.get(), &real));
    EXPECT_EQ(real, -1.5e-3);
}

TEST(GkDxfFile, OverlongLinesAreReadWholeAndKeepTheGroupsInStep)
{
    TempDir dir;
    const std::string longText(5000, 'x');
    FilePtr file = OpenBytes(dir, AsciiDxf({{1, longText}, {8, "after"}}));
    ASSERT_TRUE(file);
    EXPECT_EQ(gk_dxf_read_code(file.get()), 1);
    // Of the 5000 characters only GK_DXF_MAX_STRING are returned, yet the whole line is consumed.
    // Were the rest left behind, it would be taken for the next group code instead of 8.
    EXPECT_EQ(NextString(file.get()), std::string(GK_DXF_MAX_STRING, 'x'));
    EXPECT_EQ(gk_dxf_read_code(file.get()), 8);
    EXPECT_EQ(NextString(file.get()), "after");

    // The same in a binary file, where a string runs to its NUL.
    FilePtr binary = OpenBytes(dir, BinaryDxf({{1, longText}, {8, "after"}}), "bin.dxf");
    ASSERT_TRUE(binary);
    EXPECT_EQ(gk_dxf_read_code(binary.get()), 1);
    EXPECT_EQ(NextString(binary.get()).size(), GK_DXF_MAX_STRING);
    EXPECT_EQ(gk_dxf_read_code(binary.get()), 8);
    EXPECT_EQ(NextString(binary.get()), "after");
}

// A line (or a binary string) that runs on past the longest a file holds
// ends the read there, as the end of the file would, and is noted; the
// longest line itself reads. A limit set on the stream ends it too.
TEST(GkDxfFile, ALineWithoutEndStopsAtTheLongestLine)
{
    TempDir dir;
    // The two lengths lie on either side of the limit: a line of exactly GK_DXF_LONGEST_LINE must
    // read, and one character more must fail.
    const std::string longest(GK_DXF_LONGEST_LINE, 'x'), longer(GK_DXF_LONGEST_LINE + 1, 'x');
    const struct {
        const char* name;
        std::string bytes;
        bool crEnds;
        bool read;
    } cases[] = {
        {"longest", AsciiDxf({{1, longest}, {8, "after"}}), false, true},
        {"longest, CR alone ends", AsciiDxf({{1, longest}, {8, "after"}}), true, true},
        {"longer", AsciiDxf({{1, longer}, {8, "after"}}), false, false},
        {"longer, CR alone ends", AsciiDxf({{1, longer}, {8, "after"}}), true, false},
        {"longer binary", BinaryDxf({{1, longer}, {8, "after"}}), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FilePtr file = OpenBytes(dir, c.bytes);
        ASSERT_TRUE(file);
        // Set after opening and before the first read, so each length is tried both with and
        // without a lone CR ending a line.
        file->cr_ends_line = c.crEnds;
        EXPECT_EQ(gk_dxf_read_code(file.get()), 1);
        std::string value;
        EXPECT_EQ(gk_dxf_read_string(file.get(), &value), c.read);
        // The flag tells a line that ran too long from an ordinary end of file. To the next code
        // read both look alike, as GK_DXF_EOF.
        EXPECT_EQ(file->input.overlong(), !c.read);
        EXPECT_EQ(gk_dxf_read_code(file.get()), c.read ? 8 : GK_DXF_EOF);
    }
    FilePtr limited = OpenBytes(dir, AsciiDxf({{0, "SECTION"}, {2, "ENTITIES"}}));
    ASSERT_TRUE(limited);
    // A limit of 12 lets the first code and its value through but not the second code. This counts
    // as the end of the input, so the overlong flag stays clear.
    limited->input.setLimit(12);
    EXPECT_EQ(gk_dxf_read_code(limited.get()), 0);
    EXPECT_EQ(NextString(limited.get()), "SECTION");
    EXPECT_EQ(gk_dxf_read_code(limited.get()), GK_DXF_EOF);
    EXPECT_FALSE(limited->input.overlong());
}

TEST(GkDxfFile, ReadsBinaryGroupsOfEveryKind)
{
    TempDir dir;
    // In binary the code decides how the value is stored, so the list mixes strings, integers and
    // reals. The -100000 under 1071 does not fit in 16 bits and so proves a wider integer there,
    // and 105 is read as text.
    FilePtr file = OpenBytes(dir, BinaryDxf({{62, "-7"},
                                             {10, "-2.5"},
                                             {8, "LAYER"},
                                             {1001, "APP"},
                                             {1071, "-100000"},
                                             {1070, "3"},
                                             {140, "0.5"},
                                             {170, "4"},
                                             {105, "2B"}}));
    ASSERT_TRUE(file);
    GkDxfValue value;
    const std::pair<int32_t, std::string> expected[] = {{62, "-7"},    {10, "-2.5"},      {8, "LAYER"},
                                                        {1001, "APP"}, {1071, "-100000"}, {1070, "3"},
                                                        {140, "0.5"},  {170, "4"},        {105, "2B"}};
    for (const auto& [code, text] : expected) {
        ASSERT_EQ(gk_dxf_read_code(file.get()), code);
        ASSERT_TRUE(gk_dxf_read_value(file.get(), code, &value));
        // The kind of the code tells which member of the value was filled, so only that one is
        // compared.
        switch (gk_dxf_value_kind(code)) {
        case GK_DXF_KIND_REAL:
            EXPECT_EQ(value.real, std::stod(text)) << code;
            break;
        case GK_DXF_KIND_INTEGER:
            EXPECT_EQ(value.integer, std::stol(text)) << code;
            break;
        default:
            EXPECT_EQ(value.text, text) << code;
        }
    }
    EXPECT_EQ(gk_dxf_read_code(file.get()), GK_DXF_EOF);
}

TEST(GkDxfFile, BinaryFileCutInAValueFails)
{
    TempDir dir;
    const std::string whole = BinaryDxf({{0, "SECTION"}, {2, "ENTITIES"}, {10, "1.0"}});
    // Starts at 22 because a shorter file would lack the full sentinel and be read as ASCII. The
    // whole file is left out, since there the search would succeed.
    for (size_t cut = 22; cut < whole.size(); ++cut) {
        FilePtr file = OpenBytes(dir, whole.substr(0, cut));
        ASSERT_TRUE(file);
        // Whether the seek or the group search fails depends on the cut. Even when code 10 itself
        // is complete, a partly missing real must make the search fail.
        EXPECT_FALSE(gk_dxf_seek(file.get(), nullptr, GK_DXF_SEEK_ENTITIES) &&
                     gk_dxf_find_group(file.get(), 10, nullptr, nullptr))
            << cut;
    }
}

TEST(GkDxfFile, UnknownCodesAreSkippedInAsciiButStopABinaryScan)
{
    TempDir dir;
    const DxfGroups groups = {{0, "SECTION"}, {2, "HEADER"},  {9, "$X"},       {90, "5"},
                              {0, "ENDSEC"},  {0, "SECTION"}, {2, "ENTITIES"}, {0, "EOF"}};
    // In ASCII each value is one line, so the unknown code 90 can be skipped without knowing its
    // type, and the search reaches ENTITIES.
    FilePtr ascii = OpenBytes(dir, AsciiDxf(groups));
    EXPECT_TRUE(gk_dxf_seek(ascii.get(), nullptr, GK_DXF_SEEK_ENTITIES));

    std::string binary = BinaryDxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$X"}});
    // The length is passed explicitly because the value contains NUL bytes, at which a plain C
    // string would end. 0x5a is 90, followed by 5 in little-endian order.
    binary += std::string("\x5a\x05\x00\x00\x00", 5); // code 90 with a 32-bit value
    // Drops the 22-byte sentinel of the second piece, which belongs only at the start of a file.
    binary += BinaryDxf({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "EOF"}}).substr(22);
    FilePtr file = OpenBytes(dir, binary, "bin.dxf");
    // The size of a value under an unknown code cannot be told in binary, so the scan gives up
    // rather than guess. The position returns to 22, just after the sentinel.
    EXPECT_FALSE(gk_dxf_seek(file.get(), nullptr, GK_DXF_SEEK_ENTITIES));
    EXPECT_EQ(gk_dxf_tell(file.get()), 22);
}

TEST(GkDxfFile, FindsSectionsByTheirOwnRules)
{
    TempDir dir;
    // HEADER through any (2, HEADER); ENTITIES only right after (0, SECTION).
    FilePtr file = OpenBytes(dir, AsciiDxf({{0, "SECTION"},
                                            {2, "TABLES"},
                                            {0, "TABLE"},
                                            {2, "ENTITIES"},
                                            {5, "x"},
                                            {2, "HEADER"},
                                            {0, "ENDSEC"},
                                            {0, "SECTION"},
                                            {2, "ENTITIES"},
                                            {0, "LINE"},
                                            {0, "ENDSEC"},
                                            {0, "EOF"}}));
    ASSERT_TRUE(file);
    // The first (2, ENTITIES) follows (0, TABLE) and must be ignored. The LINE read next shows
    // that the seek stopped at the real section.
    ASSERT_TRUE(gk_dxf_seek(file.get(), nullptr, GK_DXF_SEEK_ENTITIES));
    const int64_t entities = gk_dxf_tell(file.get());
    EXPECT_EQ(gk_dxf_read_code(file.get()), 0);
    EXPECT_EQ(NextString(file.get()), "LINE");

    // HEADER lies before the current position: found by the second search.
    ASSERT_TRUE(gk_dxf_seek(file.get(), nullptr, GK_DXF_SEEK_HEADER));
    EXPECT_EQ(gk_dxf_read_code(file.get()), 0);
    EXPECT_EQ(NextString(file.get()), "ENDSEC");
    // Seeking in a file open for reading sets the same state bit that the writer uses for a begun
    // header.
    EXPECT_TRUE(file->state & GK_DXF_HEADER_BEGUN);

    // Cached: the second seek lands on the saved position.
    ASSERT_TRUE(gk_dxf_seek(file.get(), nullptr, GK_DXF_SEEK_ENTITIES));
    EXPECT_EQ(gk_dxf_tell(file.get()), entities);

    // A missing section fails and leaves the position where it was.
    ASSERT_TRUE(gk_dxf_read_code(file.get()) == 0);
    const int64_t here = gk_dxf_tell(file.get());
    EXPECT_FALSE(gk_dxf_seek(file.get(), nullptr, GK_DXF_SEEK_BLOCKS));
    EXPECT_EQ(gk_dxf_tell(file.get()), here);
    EXPECT_FALSE(gk_dxf_seek(file.get(), nullptr, 7));
    EXPECT_EQ(gk_dxf_tell(file.get()), here);
}

// Groups after (0, EOF) do not count, even when they form a proper section. Both the seek and the
// pair search must stop there and put the position back.
TEST(GkDxfFile, ScansStopAtEof)
{
    TempDir dir;
    FilePtr file = OpenBytes(dir, AsciiDxf({{0, "SECTION"},
                                            {2, "HEADER"},
                                            {0, "ENDSEC"},
                                            {0, "EOF"},
                                            {0, "SECTION"},
                                            {2, "ENTITIES"},
                                            {0, "ENDSEC"}}));
    ASSERT_TRUE(file);
    ASSERT_TRUE(gk_dxf_seek(file.get(), nullptr, GK_DXF_SEEK_HEADER));
    const int64_t here = gk_dxf_tell(file.get());
    EXPECT_FALSE(gk_dxf_seek(file.get(), nullptr, GK_DXF_SEEK_ENTITIES));
    EXPECT_EQ(gk_dxf_tell(file.get()), here);
    EXPECT_FALSE(gk_dxf_find_pair(file.get(), 0, "SECTION", 2, nullptr, nullptr));
    EXPECT_EQ(gk_dxf_tell(file.get()), here);
}

TEST(GkDxfFile, SeeksTablesBlocksAndPositions)
{
    TempDir dir;
    FilePtr file =
        OpenBytes(dir, AsciiDxf({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"},  {2, "LAYER"},  {70, "2"},
                                 {0, "LAYER"},   {2, "0"},      {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"},
                                 {2, "BLOCKS"},  {0, "BLOCK"},  {8, "0"},      {2, "FIRST"},  {0, "LINE"},
                                 {0, "ENDBLK"},  {0, "BLOCK"},  {2, "SECOND"}, {70, "0"},     {0, "CIRCLE"},
                                 {0, "ENDBLK"},  {0, "ENDSEC"}, {0, "EOF"}}));
    ASSERT_TRUE(file);
    ASSERT_TRUE(gk_dxf_seek(file.get(), "LAYER", GK_DXF_SEEK_TABLE));
    // The seek passes over the table's own head, including its 70 group, and stops before the
    // first entry.
    EXPECT_EQ(gk_dxf_read_code(file.get()), 0);
    EXPECT_EQ(NextString(file.get()), "LAYER");
    EXPECT_FALSE(gk_dxf_seek(file.get(), "LTYPE", GK_DXF_SEEK_TABLE));

    // Given a name, the ENTITIES seek looks for a block's contents. It also fills the block index,
    // in file order, so FIRST is at 0 although SECOND was asked for.
    ASSERT_TRUE(gk_dxf_seek(file.get(), "SECOND", GK_DXF_SEEK_ENTITIES));
    ASSERT_TRUE(file->blocks_indexed);
    ASSERT_EQ(file->blocks.size(), 2u);
    ASSERT_TRUE(gk_dxf_find_group(file.get(), 0, nullptr, nullptr));
    EXPECT_EQ(NextString(file.get()), "CIRCLE");
    // The second seek is served by the index; names compare exactly.
    ASSERT_TRUE(gk_dxf_seek(file.get(), "FIRST", GK_DXF_SEEK_ENTITIES));
    EXPECT_EQ(gk_dxf_tell(file.get()), file->blocks[0].position);
    EXPECT_FALSE(gk_dxf_seek(file.get(), "first", GK_DXF_SEEK_ENTITIES));
    // A failed lookup by name leaves the position at the block found before.
    EXPECT_EQ(gk_dxf_tell(file.get()), file->blocks[0].position);

    // The fourth argument is an absolute offset. Negative offsets and those past the file's length
    // are refused without moving the reader.
    EXPECT_TRUE(gk_dxf_seek(file.get(), nullptr, GK_DXF_SEEK_POSITION, 4));
    EXPECT_EQ(gk_dxf_tell(file.get()), 4);
    EXPECT_FALSE(gk_dxf_seek(file.get(), nullptr, GK_DXF_SEEK_POSITION, -1));
    EXPECT_FALSE(gk_dxf_seek(file.get(), nullptr, GK_DXF_SEEK_POSITION, file->file_length + 1));
    EXPECT_EQ(gk_dxf_tell(file.get()), 4);
}

namespace {

// The groups of a file the writer completes: the four sections in order,
// with the given groups in ENTITIES.
DxfGroups WrittenFile(const DxfGroups& entities)
{
    DxfGroups groups;
    for (const char* section : {"HEADER", "TABLES", "BLOCKS", "ENTITIES"}) {
        groups.push_back({0, "SECTION"});
        groups.push_back({2, section});
        // Only ENTITIES takes the caller's groups; the other three sections stay empty, as the
        // writer leaves them when nothing is put in.
        if (std::string(section) == "ENTITIES")
            groups.insert(groups.end(), entities.begin(), entities.end());
        groups.push_back({0, "ENDSEC"});
    }
    groups.push_back({0, "EOF"});
    return groups;
}

} // namespace

TEST(GkDxfFile, CloseCompletesAWrittenFile)
{
    TempDir dir;
    const std::string path = dir.file("out.dxf");
    // With both encodings given, ASCII wins, as the comparison below shows. Nothing is written
    // before the close, which has to produce all four empty sections and the EOF group itself.
    GkDxfFile* file = gk_dxf_open(path.c_str(), GK_DXF_WRITE | GK_DXF_ASCII | GK_DXF_BINARY);
    ASSERT_TRUE(file);
    EXPECT_TRUE(gk_dxf_close(file));
    EXPECT_EQ(ReadAll(path), AsciiDxf(WrittenFile({}), "\r\n"));

    file = gk_dxf_open(path.c_str(), GK_DXF_WRITE | GK_DXF_BINARY);
    ASSERT_TRUE(file);
    ASSERT_TRUE(gk_dxf_begin_entities(file));
    // The SEQEND takes its layer from this field, so it must be set before the call. It appears as
    // (8, MARKS) in the expected file.
    file->layer = "MARKS";
    ASSERT_TRUE(gk_dxf_write_seqend(file));
    EXPECT_FALSE(gk_dxf_write_group(file, 10, "1.0")); // a string does not fit a real
    EXPECT_TRUE(gk_dxf_write_group(file, 1000, "x"));
    // A null string is accepted but writes no group. The expected bytes show this, and also that
    // the refused write of code 10 left nothing behind, not even its code.
    EXPECT_TRUE(gk_dxf_write_group(file, 8, nullptr));
    EXPECT_TRUE(gk_dxf_close(file));
    EXPECT_EQ(ReadAll(path), BinaryDxf(WrittenFile({{0, "SEQEND"}, {8, "MARKS"}, {1000, "x"}})));
}

TEST(GkDxfFile, WriterKeepsTheSectionOrder)
{
    TempDir dir;
    GkDxfFile* file = gk_dxf_open(dir.file("out.dxf").c_str(), GK_DXF_WRITE | GK_DXF_ASCII);
    ASSERT_TRUE(file);
    // Beginning TABLES on a new file first writes an empty HEADER and closes it, which is why
    // three state bits are set after a single call.
    ASSERT_TRUE(gk_dxf_begin_tables(file));
    EXPECT_EQ(file->state, GK_DXF_HEADER_BEGUN | GK_DXF_HEADER_ENDED | GK_DXF_TABLES_BEGUN);
    EXPECT_FALSE(gk_dxf_begin_header(file));
    EXPECT_FALSE(gk_dxf_end_header(file));
    EXPECT_FALSE(gk_dxf_end_table(file)); // no table is open
    ASSERT_TRUE(gk_dxf_begin_entities(file));
    // Beginning ENTITIES has already closed TABLES and written an empty BLOCKS, so blocks can be
    // neither begun nor ended any more.
    EXPECT_FALSE(gk_dxf_begin_blocks(file));
    EXPECT_FALSE(gk_dxf_end_blocks(file));
    ASSERT_TRUE(gk_dxf_end_entities(file));
    EXPECT_FALSE(gk_dxf_end_entities(file));
    EXPECT_TRUE(gk_dxf_close(file));
    // The file matches one with four empty sections, so the refused calls wrote nothing, and
    // closing did not end ENTITIES a second time.
    EXPECT_EQ(ReadAll(dir.file("out.dxf")), AsciiDxf(WrittenFile({}), "\r\n"));
}

TEST(GkDxfFile, AFailedSaveKeepsThePreviousFile)
{
    TempDir dir;
    const std::string path = dir.file("out.dxf");
    WriteAll(path, "previous");
    GkDxfFile* file = gk_dxf_open(path.c_str(), GK_DXF_WRITE | GK_DXF_ASCII);
    ASSERT_TRUE(file);
    {
        // The limit is lower than the smallest complete file: the words SECTION and ENDSEC, four
        // times each, already make 52 characters. It lasts only for this scope, so the close fails
        // and the checks after it run without it.
        FileSizeLimit full(40);
        EXPECT_FALSE(gk_dxf_close(file));
    }
    EXPECT_EQ(ReadAll(path), "previous");
    // The directory must hold one entry, the old file, so a failed save leaves no partial file
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    file = gk_dxf_open(path.c_str(), GK_DXF_WRITE | GK_DXF_ASCII);
    ASSERT_TRUE(file);
    // Giving up a file skips the completion that a close performs: the old content stays and
    // nothing is added to the directory.
    gk_dxf_abandon(file);
    EXPECT_EQ(ReadAll(path), "previous");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}
