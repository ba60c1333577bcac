#include "cad/ClipboardFile.h"
#include "common/LargeFiles.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Four lines, three of them selected.
void FourLines(CDDKCurves& list)
{
    for (int i = 0; i < 4; ++i) {
        CElement* e = list.AddNew();
        e->SetLine(10.0 * i, 0, 10.0 * i + 5, 20);
        e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
        e->SetSelected(i < 3, 0);
    }
}

} // namespace

TEST(ClipboardFile, SelectedElementsRoundTripWithTheirBase)
{
    TempDir dir;
    const std::string path = dir.file("CMKV3");
    CDDKCurves list;
    FourLines(list);
    ASSERT_TRUE(WriteClipboardFile(path, list, CPointListPoint(3.5, -2.0, 1), 1));
    const std::string bytes = ReadAll(path);
    uint32_t length = 0;
    std::memcpy(&length, bytes.data(), 4);
    EXPECT_EQ(length, path.size());

    CDDKCurves paste;
    CPointListPoint base;
    int32_t attachments = 0;
    ASSERT_TRUE(ReadClipboardFile(path, paste, &base, &attachments));
    EXPECT_EQ(paste.size(), 3u);
    EXPECT_EQ(base.x, 3.5);
    EXPECT_EQ(base.y, -2.0);
    EXPECT_EQ(attachments, 1);

    // Written under a path of another length: refused.
    const std::string moved = dir.file("other-CMKV3");
    WriteAll(moved, bytes);
    EXPECT_FALSE(ReadClipboardFile(moved, paste, &base, &attachments));
    EXPECT_TRUE(paste.empty());
    EXPECT_FALSE(ReadClipboardFile(dir.file("none"), paste, &base, &attachments));
}

// Every shortened copy of a valid file is refused without a crash.
TEST(ClipboardFile, DamagedFilesAreRefused)
{
    TempDir dir;
    const std::string path = dir.file("CMKV3");
    CDDKCurves list;
    FourLines(list);
    ASSERT_TRUE(WriteClipboardFile(path, list, CPointListPoint(0, 0, 1), 0));
    const std::string bytes = ReadAll(path);
    // Paste is offered for a file of this path only.
    EXPECT_TRUE(ClipboardFileHasData(path));
    EXPECT_FALSE(ClipboardFileHasData(dir.file("none")));
    WriteAll(dir.file("CMKV3x"), bytes);
    EXPECT_FALSE(ClipboardFileHasData(dir.file("CMKV3x")));
    CDDKCurves paste;
    CPointListPoint base;
    int32_t attachments = 0;
    MessageRecorder messages;
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        WriteAll(path, bytes.substr(0, cut));
        EXPECT_FALSE(ReadClipboardFile(path, paste, &base, &attachments)) << cut;
    }
    // A message about the damage names the file.
    ASSERT_FALSE(messages.messages.empty());
    for (const MessageRecorder::Message& m : messages.messages)
        EXPECT_NE(m.text.find(path), std::string::npos) << m.text;
}

// Whatever stands in the file's place (a FIFO, a folder, a link to an
// endless device, a file larger than any drawing) is refused at once: no
// blocking menu update, no exception, no endless read.
TEST(ClipboardFile, OnlyARegularFileOfADrawingsSizeIsRead)
{
    TempDir dir;
    const std::string fifo = dir.file("fifo"), folder = dir.file("folder"), zero = dir.file("zero"),
                      large = dir.file("large");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    std::filesystem::create_symlink("/dev/zero", zero);
    WriteAll(large, "");
    WriteSparseFile(large, CCadDrawing::kMaxFileBytes + 1);
    for (const std::string& path : {fifo, folder, zero, large}) {
        SCOPED_TRACE(path);
        // Run aside, so that a read that blocks fails the test instead of
        // hanging it: a writer opening the FIFO then lets the reader go.
        auto answers = std::async(std::launch::async, [&path] {
            CDDKCurves paste;
            CPointListPoint base;
            int32_t attachments = 0;
            return std::pair{ClipboardFileHasData(path), ReadClipboardFile(path, paste, &base, &attachments)};
        });
        EXPECT_EQ(answers.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        for (int i = 0;
             i < 100 && answers.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready; ++i)
            ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        const auto [hasData, read] = answers.get();
        EXPECT_FALSE(hasData);
        EXPECT_FALSE(read);
    }
}

// Millimetres into an inch drawing: scaled by 1/25.4 about the base; the
// same units: untouched.
TEST(ClipboardFile, PastesTakeTheDrawingsUnits)
{
    CDDKCurves paste;
    CElement* e = paste.AddNew();
    e->SetLine(10, 10, 35.4, 10);
    e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
    paste.unitFactor = 1.0;
    FitPasteToDrawing(paste, 1.0, CPointListPoint(10, 10, 1), 0);
    paste.RecalcExtents(false);
    EXPECT_NEAR(paste.GetExtents(false).Width(), 25.4, 1e-9);
    FitPasteToDrawing(paste, 25.4, CPointListPoint(10, 10, 1), 0);
    paste.RecalcExtents(false);
    const CDoubleRect extents = paste.GetExtents(false);
    EXPECT_NEAR(extents.Width(), 1.0, 1e-9);
    EXPECT_NEAR(extents.left, 10.0, 1e-9);
}
