/*
 * Tests how a memory blob packs its content on a worker thread and hands it back for reading. Fill
 * writes repetitive text, StartCompression sets the worker going, and OpenForRead waits for it
 * before giving a view, so IsPacked is settled only after that call. The mutex passed to SetLock
 * outlives the blob in these tests, because the worker takes it.
 */
#include "common/TempDir.h"

#include "drawing/files/MemBlob.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// The letters a to g repeat, so the content shrinks well when packed and the byte at i can be
// recomputed as 'a' + i % 7.
void Fill(CMemBlob& blob, size_t bytes)
{
    CMioMemFile* file = blob.CreateFile(1024);
    std::string content(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i)
        content[i] = char('a' + i % 7);
    file->Write(content.data(), uint32_t(content.size()));
}

TEST(MemBlob, PacksOnlyContentOverAThousandBytes)
{
    std::mutex lock;
    for (size_t bytes : {size_t(1000), size_t(1001)}) {
        CMemBlob blob;
        blob.SetLock(&lock);
        Fill(blob, bytes);
        blob.StartCompression();
        CMioMemFile* view = blob.OpenForRead();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(blob.IsPacked(), bytes > 1000) << bytes;
        EXPECT_EQ(view->GetLength(), bytes);
        // Last byte: 999 % 7 = 5 gives 'f', 1000 % 7 = 6 gives 'g'.
        EXPECT_EQ(view->View()[bytes - 1], char('a' + (bytes - 1) % 7));
    }
}

TEST(MemBlob, OpensAPackedBlobOnceAndRewinds)
{
    CMemBlob blob;
    Fill(blob, 50000);
    blob.StartCompression();
    CMioMemFile* first = blob.OpenForRead();
    ASSERT_NE(first, nullptr);
    EXPECT_LT(blob.GetZipData().size(), 5000u);
    first->Seek(100, CFile::begin);
    CMioMemFile* second = blob.OpenForRead();
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->GetPosition(), 0u);
}

TEST(MemBlob, NothingToPackLeavesItIdle)
{
    CMemBlob empty;
    empty.StartCompression();
    EXPECT_FALSE(empty.IsBusy());
    EXPECT_EQ(empty.OpenForRead(), nullptr);

    CMemBlob packed;
    Fill(packed, 5000);
    packed.StartCompression();
    packed.OpenForRead();
    // The content is packed already, so a second start finds no work.
    packed.StartCompression();
    EXPECT_FALSE(packed.IsBusy());
    EXPECT_TRUE(packed.IsPacked());
}

TEST(MemBlob, PackingWaitsForTheOwnersLock)
{
    std::mutex lock;
    CMemBlob blob;
    blob.SetLock(&lock);
    Fill(blob, 20000);
    // Holding the lock keeps the worker from finishing, which makes the two checks below certain;
    // it must be released before OpenForRead, which waits for the worker.
    lock.lock();
    blob.StartCompression();
    EXPECT_TRUE(blob.IsBusy());
    EXPECT_FALSE(blob.IsPacked());
    lock.unlock();
    ASSERT_NE(blob.OpenForRead(), nullptr);
    EXPECT_TRUE(blob.IsPacked());
}

TEST(MemBlob, FreedWhilePackingIsPending)
{
    std::mutex lock;
    for (int i = 0; i < 20; ++i) {
        auto blob = std::make_unique<CMemBlob>();
        blob->SetLock(&lock);
        Fill(*blob, 30000);
        blob->StartCompression();
        blob.reset(); // joins the worker before the memory goes
    }
    SUCCEED();
}

TEST(MemBlob, ZipFileIsAcceptedByUnzip)
{
    TempDir dir;
    CMemBlob blob;
    Fill(blob, 300000);
    const std::string path = dir.file("drawing.zip");
    ASSERT_TRUE(blob.SaveZipFile(path, true));
    // The blob keeps its content.
    ASSERT_NE(blob.OpenForRead(), nullptr);
    EXPECT_EQ(blob.OpenForRead()->GetLength(), 300000u);
    // GTEST_SKIP leaves the test, so the rest runs only where unzip is installed.
    if (std::system("command -v unzip > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "unzip is not installed";
    EXPECT_EQ(std::system(("unzip -tq '" + path + "' > /dev/null").c_str()), 0);
    EXPECT_EQ(std::system(("unzip -l '" + path + "' | grep -q ' a.dat$'").c_str()), 0);
    // A folder that does not exist: failure is reported, not success.
    EXPECT_FALSE(blob.SaveZipFile(dir.file("missing/drawing.zip"), false));
}

} // namespace
