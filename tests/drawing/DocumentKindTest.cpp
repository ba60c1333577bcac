// A document file is told by what it holds, not by its name.
#include "common/LargeFiles.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/files/DocumentKind.h"
#include "drawing/files/ZipMemory.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Kind = EDocumentKind;

template <class Drawing> void SaveLine(const std::string& path, bool zipped)
{
    Drawing drawing;
    drawing.Attach({}, new CDDKCurves());
    drawing.GetCurves()->AddNew()->SetLine(0, 0, 100, 50);
    ASSERT_TRUE(drawing.SaveFile(path, zipped));
}

std::string Zipped(const std::string& bytes)
{
    std::vector<char> archive;
    EXPECT_TRUE(ZipOneEntry(bytes.data(), bytes.size(), "a.dat", archive));
    return {archive.begin(), archive.end()};
}

} // namespace

TEST(DocumentKind, DrawingsAndCamDrawingsAreToldByTheirBytesWhateverTheirName)
{
    MessageRecorder messages;
    TempDir dir;
    const struct {
        const char* name;
        bool cam;
        bool zipped;
    } cases[] = {
        {"plan.dxf", false, false}, {"plan zipped.mk2", false, true}, {"plan", false, false},
        {"mill.dxf", true, false},  {"mill zipped.MK1", true, true},  {"mill.txt", true, false},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        if (c.cam)
            SaveLine<CCamDrawing>(path, c.zipped);
        else
            SaveLine<CCadDrawing>(path, c.zipped);
        const Kind kind = c.cam ? Kind::camDrawing : Kind::drawing;
        EXPECT_EQ(SniffDocumentKind(path), kind) << c.name;
        EXPECT_EQ(DocumentKindToOpen(path), kind) << c.name;
    }
    EXPECT_TRUE(messages.messages.empty());
}

// Every drawing the readers open is told as what it is, plain or zipped:
// the seeds of their fuzzers, made by the program and by the fuzzer.
TEST(DocumentKind, EveryDrawingTheReadersOpenIsToldAsOne)
{
    MessageRecorder messages;
    TempDir dir;
    int opened = 0;
    for (const auto& [seeds, kind] :
         {std::pair{TF_MK1_SEEDS, Kind::drawing}, {TF_MK2_SEEDS, Kind::camDrawing}})
        for (const auto& seed : std::filesystem::directory_iterator(seeds)) {
            // A seed's first byte picks how its fuzzer reads it.
            const std::string bytes = ReadAll(seed.path().string()).substr(1);
            for (const std::string& file : {bytes, Zipped(bytes)}) {
                const std::string path = dir.file("seed.dxf");
                WriteAll(path, file);
                std::unique_ptr<CCadDrawing> drawing;
                if (kind == Kind::camDrawing)
                    drawing = std::make_unique<CCamDrawing>();
                else
                    drawing = std::make_unique<CCadDrawing>();
                if (!drawing->OpenFile(path, true, 0))
                    continue;
                ++opened;
                EXPECT_EQ(SniffDocumentKind(path), kind) << seed.path();
            }
        }
    EXPECT_GT(opened, 20);
}

// DXF files as other programs write them (ASCII and binary, codes padded or
// not, CR LF or CR line ends, comments first) are DXF under any name.
TEST(DocumentKind, DxfFilesAreToldByTheirFirstSection)
{
    TempDir dir;
    int written = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(TF_TEST_DATA_DIR))
        if (file.path().extension() == ".dxf") {
            const std::string path = dir.file("drawing.mk1");
            std::filesystem::copy_file(file.path(), path, std::filesystem::copy_options::overwrite_existing);
            EXPECT_EQ(SniffDocumentKind(path), Kind::dxf) << file.path();
            ++written;
        }
    EXPECT_GT(written, 3);
    const std::string comments = [] {
        std::string text;
        for (int i = 0; i < 1000; ++i)
            text += "999\r\nwritten by hand\r\n";
        return text;
    }();
    const struct {
        const char* name;
        std::string bytes;
        Kind kind;
    } cases[] = {
        {"LF", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", Kind::dxf},
        {"padded CR LF", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n", Kind::dxf},
        {"CR alone", "0\rSECTION\r2\rENTITIES\r", Kind::dxf},
        {"comments first", "999\r\nmade by a script\r\n999\r\n\r\n  0\r\nSECTION\r\n", Kind::dxf},
        {"a thousand comments", comments + "0\r\nSECTION\r\n", Kind::dxf},
        {"more comments than a file opens with", comments + "999\r\nx\r\n0\r\nSECTION\r\n", Kind::unknown},
        {"another first group", "0\nSECTIONS\n", Kind::unknown},
        {"a value first", "2\nSECTION\n", Kind::unknown},
        {"only a code", "0\n", Kind::unknown},
        {"text", "a note\nnothing more\n", Kind::unknown},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("case.mk2");
        WriteAll(path, c.bytes);
        EXPECT_EQ(SniffDocumentKind(path), c.kind) << c.name;
    }
}

// A sniff reads no further than where a DXF file's first section may
// start, however long the line it is in (a file of 3 GiB of zeros, with a
// comment first or none); and while an open lives, a file is sniffed once,
// under any of its names.
TEST(DocumentKind, TheSniffReadsItsBoundOnceAnOpen)
{
    TempDir dir;
    constexpr uint64_t kHuge = uint64_t(3) << 30;
    constexpr uint64_t kBound = uint64_t(2) << 20;
    for (const char* head : {"", "999\r\nmade by hand\r\n0\r\n"}) {
        SCOPED_TRACE(head);
        const std::string path = dir.file("huge.dxf");
        WriteSparseFile(path, kHuge);
        {
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            file << head;
        }
        const uint64_t before = BytesReadSoFar();
        EXPECT_EQ(SniffDocumentKind(path), Kind::unknown);
        EXPECT_LT(BytesReadSoFar() - before, kBound);
    }
    const std::string path = dir.file("huge.dxf"), link = dir.file("again.dxf");
    std::filesystem::create_symlink(path, link);
    CSniffOnce once;
    EXPECT_EQ(DocumentKindToOpen(path), Kind::dxf);
    const uint64_t sniffed = BytesReadSoFar();
    EXPECT_EQ(DocumentKindToOpen(link), Kind::dxf);
    // No more than the count itself takes to read.
    EXPECT_LT(BytesReadSoFar() - sniffed, 1024u);
}

// A file that shows no kind (empty, damaged, another program's, missing)
// opens by its extension, so the reader of that kind says what is wrong.
TEST(DocumentKind, AFileThatShowsNoKindIsTakenByItsExtension)
{
    TempDir dir;
    const struct {
        const char* name;
        const char* bytes; // null: no such file
        Kind toOpen;
    } cases[] = {
        {"empty.mk1", "", Kind::drawing},
        {"short.MK1", "mk1", Kind::drawing},
        {"junk.dxf", "\x01\x02 not a drawing exchange file", Kind::dxf},
        {"zip of junk.mk2", "PK\x03\x04 not an archive", Kind::camDrawing},
        {"missing.mk2", nullptr, Kind::camDrawing},
        {"notes.txt", "some text", Kind::unknown},
        {"mk1", "no extension", Kind::unknown},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        if (c.bytes)
            WriteAll(path, c.bytes);
        EXPECT_EQ(SniffDocumentKind(path), Kind::unknown) << c.name;
        EXPECT_EQ(DocumentKindToOpen(path), c.toOpen) << c.name;
    }
    // A zip whose entry is not a drawing is no drawing.
    WriteAll(dir.file("zipped text.mk1"), Zipped("mk3V0.01 some other file"));
    EXPECT_EQ(SniffDocumentKind(dir.file("zipped text.mk1")), Kind::unknown);
    // A folder named as a drawing is no file to open.
    std::filesystem::create_directory(dir.file("folder.mk1"));
    EXPECT_EQ(SniffDocumentKind(dir.file("folder.mk1")), Kind::unknown);
}

TEST(DocumentKind, ANameOfAnotherKindOfDocumentGainsTheDocumentsExtension)
{
    const struct {
        const char* chosen;
        const char* extension;
        const char* saved;
    } cases[] = {
        {"/d/x.dxf", "mk1", "/d/x.dxf.mk1"},
        {"/d/x.DXF", "mk1", "/d/x.DXF.mk1"},
        {"/d/x.mk2", "mk1", "/d/x.mk2.mk1"},
        {"/d/x.mk1", "mk1", "/d/x.mk1"},
        {"/d/x.MK1", "mk1", "/d/x.MK1"},
        {"/d/x.v2", "mk1", "/d/x.v2"},
        {"/d/x", "mk1", "/d/x"},
        {"/d.dxf/x", "mk1", "/d.dxf/x"},
        {"/d/x.mk1", "mk2", "/d/x.mk1.mk2"},
        {"/d/x.dxf", "mk2", "/d/x.dxf.mk2"},
        {"/d/.dxf", "mk1", "/d/.dxf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SavePathWithExtension(c.chosen, c.extension), c.saved) << c.chosen;
}
