/*
 * Holds one block of bytes that a caller writes into a memory file, packs it on a worker thread
 * and unpacks it again on demand. The usual path is CreateFile, writing, StartCompression, then
 * OpenForRead or SaveZipFile. The worker replaces the same members that the other methods use, so
 * these call WaitIdle before they touch the content. The blob owns the memory files it hands out,
 * and packing or clearing destroys them.
 */
#include "drawing/files/MemBlob.h"

#include "core/AtomicFile.h"
#include "core/ProgressService.h"
#include "drawing/files/ZipMemory.h"

namespace {
const char* const kEntryName = "a.dat";
constexpr uint64_t kPackThreshold = 1000;
} // namespace

CMemBlob::~CMemBlob()
{
    Clear();
}

bool CMemBlob::HasData() const
{
    // A file just made by CreateFile counts as data even while it is still empty.
    return !m_zip.empty() || m_nRawLength > 0 || m_pFile != nullptr;
}

CMioMemFile* CMemBlob::CreateFile(uint32_t growBytes)
{
    Clear();
    m_nState = stateWritten;
    m_pFile = std::make_unique<CMioMemFile>(growBytes);
    return m_pFile.get();
}

void CMemBlob::WaitIdle()
{
    std::unique_lock<std::mutex> lock(m_busyLock);
    m_busyDone.wait(lock, [this] { return m_bBusy.load() == 0; });
    lock.unlock();
    // The worker clears the busy flag shortly before it ends, so the join is still needed:
    // assigning a new thread to a joinable m_worker would terminate the program.
    if (m_worker.joinable())
        m_worker.join();
}

void CMemBlob::StartCompression()
{
    WaitIdle();
    if (!HasData() || IsPacked())
        return;
    {
        std::lock_guard<std::mutex> lock(m_busyLock);
        // Set before the thread starts, so a WaitIdle right after this call already waits for the
        // packing.
        m_bBusy.store(1);
    }
    m_worker = std::thread([this] {
        // The owner's mutex must outlive the packing, as the worker reads the pointer and locks it
        // at its own time.
        if (m_pLock) {
            std::lock_guard<std::mutex> owner(*m_pLock);
            Compress();
        } else {
            Compress();
        }
        {
            std::lock_guard<std::mutex> lock(m_busyLock);
            m_bBusy.store(0);
        }
        m_busyDone.notify_all();
    });
}

void CMemBlob::Compress()
{
    // Exactly 1000 bytes stay plain, 1001 are packed.
    if (m_bPacked || !m_pFile || m_pFile->GetLength() <= kPackThreshold)
        return;
    const std::vector<char>& bytes = m_pFile->Data();
    std::vector<char> archive;
    if (!ZipOneEntry(bytes.data(), bytes.size(), kEntryName, archive))
        return; // a failed packing keeps the plain content
    // The length is taken before the reset, because bytes refers to data inside m_pFile.
    m_nRawLength = uint32_t(bytes.size());
    m_pFile.reset();
    m_zip = std::move(archive);
    m_nState = statePacked;
    m_bUnpacked = 0;
    m_bPacked = 1;
}

CMioMemFile* CMemBlob::OpenForRead()
{
    WaitIdle();
    if (!m_bPacked) {
        if (!m_pFile)
            return nullptr;
        m_nState = stateOpened;
        m_pFile->SeekToBegin();
        return m_pFile.get();
    }
    // An earlier open left its unpacked copy in m_pFile beside the archive, so it only needs
    // rewinding.
    if (m_bUnpacked && m_pFile) {
        m_nState = stateOpened;
        m_pFile->SeekToBegin();
        return m_pFile.get();
    }
    std::vector<char> content;
    if (m_zip.empty() || !UnzipFirstEntry(m_zip, m_nRawLength, content))
        return nullptr;
    m_pFile = std::make_unique<CMioMemFile>(std::string_view(content.data(), content.size()));
    m_bUnpacked = 1;
    m_nState = stateOpened;
    return m_pFile.get();
}

bool CMemBlob::SaveZipFile(const std::string& path, bool showProgress)
{
    WaitIdle();
    CMioMemFile* content = OpenForRead();
    if (!content || content->GetLength() == 0)
        return false;
    m_bBusy.store(1);
    const std::vector<char>& bytes = content->Data();
    CProgressScope progress(showProgress && bytes.size() > 200000, 63226, int64_t(bytes.size()), false);
    std::vector<char> archive;
    bool ok = ZipOneEntry(bytes.data(), bytes.size(), kEntryName, archive,
                          [&](size_t done) { progress.Step(int64_t(done), int64_t(bytes.size())); });
    // A packed blob already has its length from Compress.
    if (!m_bPacked)
        m_nRawLength = uint32_t(bytes.size());
    // The archive is complete in memory before the path is touched, so a failed packing leaves an
    // existing file alone.
    if (ok)
        ok = SaveFileAtomic(path, std::string_view(archive.data(), archive.size()));
    {
        std::lock_guard<std::mutex> lock(m_busyLock);
        m_bBusy.store(0);
    }
    m_busyDone.notify_all();
    return ok;
}

void CMemBlob::Clear()
{
    WaitIdle();
    m_pFile.reset();
    m_zip.clear();
    // clear() alone keeps the vector's capacity; this asks for the memory back.
    m_zip.shrink_to_fit();
    m_nRawLength = 0;
    m_nState = stateEmpty;
    m_bPacked = 0;
    m_bUnpacked = 0;
}
