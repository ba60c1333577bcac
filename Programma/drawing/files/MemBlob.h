#pragma once

#include "core/MioMemFile.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One serialised copy (an undo state's image, a drawing being saved), held
// as a plain memory file or, once a worker thread has packed it, as an
// in-memory zip archive with one entry "a.dat".
class CMemBlob
{
public:
    enum State { stateEmpty = 0, stateWritten = 1, stateOpened = 2, statePacked = 3 };

    CMemBlob() = default;
    // Waits for a pending packing, then frees everything.
    virtual ~CMemBlob();
    CMemBlob(const CMemBlob&) = delete;
    CMemBlob& operator=(const CMemBlob&) = delete;

    // The owner's lock, held by the worker while it packs (an owner gives all
    // its blobs one lock so their packings run one after another).
    void SetLock(std::mutex* lock) { m_pLock = lock; }
    std::mutex* GetLock() const { return m_pLock; }

    // Clears, then returns a new memory file for the caller to write into.
    CMioMemFile* CreateFile(uint32_t growBytes);
    CMioMemFile* GetFile() const { return m_pFile.get(); }
    bool HasData() const;
    bool IsPacked() const { return m_bPacked && m_nRawLength > 0; }
    bool IsBusy() const { return m_bBusy.load(); }
    int GetState() const { return m_nState; }

    // Packs on a worker thread; content of 1000 bytes or less stays plain.
    void StartCompression();
    // Waits for a running packing, then returns the content positioned at 0,
    // or null when there is none or the archive cannot be read.
    CMioMemFile* OpenForRead();
    // Writes the content as a zip archive file at path; the blob keeps its
    // content. False when the file could not be written (the old file stays).
    bool SaveZipFile(const std::string& path, bool showProgress);
    // Waits for a pending packing, then frees everything. Do not call it
    // while holding the blob's lock: the pending worker needs it.
    void Clear();

    // The archive bytes of a packed blob.
    const std::vector<char>& GetZipData() const { return m_zip; }
    uint32_t GetRawLength() const { return m_nRawLength; }

private:
    void Compress();
    void WaitIdle();

    std::unique_ptr<CMioMemFile> m_pFile;
    int32_t m_nState = stateEmpty;
    std::atomic<uint8_t> m_bBusy{0};
    uint8_t m_bPacked = 0;
    uint8_t m_bUnpacked = 0;
    std::vector<char> m_zip;
    uint32_t m_nRawLength = 0;
    std::mutex* m_pLock = nullptr;

    std::thread m_worker;
    std::mutex m_busyLock;
    std::condition_variable m_busyDone;
};
