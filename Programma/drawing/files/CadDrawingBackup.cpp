// The crash-recovery backup: the drawing is serialised on the calling thread
// while no command is using it, and a worker writes "<name>.bck1.temp" and
// renames it over "<name>.bck1".
#include "drawing/files/CadDrawing.h"

#include "core/MioMemFile.h"
#include "core/ProgramGlobals.h"
#include "drawing/list/DDKCurves.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>

namespace {

// The whole file written and closed without error.
bool WriteWholeFile(const std::string& path, std::string_view bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

// The old backup is replaced only by a complete new one.
bool WriteBackupFile(const std::string& target, std::string_view bytes)
{
    const std::string temp = target + ".temp";
    if (WriteWholeFile(temp, bytes) && std::rename(temp.c_str(), target.c_str()) == 0)
        return true;
    std::remove(temp.c_str());
    return false;
}

} // namespace

std::string CCadDrawing::GetBackupPath() const
{
    std::string base = m_strPathName.empty() ? g_strUserDataFolder + "unnamed.mk1" : m_strPathName;
    size_t dot = base.find_last_of('.');
    size_t slash = base.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return base.substr(0, dot) + ".bck1";
}

void CCadDrawing::WaitBackup()
{
    if (m_backupWorker.joinable())
        m_backupWorker.join();
}

void CCadDrawing::WriteBackup()
{
    const int32_t now = int32_t(std::time(nullptr));
    int32_t idle = 0;
    if (m_nChangesSinceBackup.load() == 0 || !m_pCurves ||
        !m_bBackupRunning.compare_exchange_strong(idle, 1)) {
        m_tLastBackup = now;
        return;
    }
    WaitBackup();
    std::shared_ptr<CMioMemFile> memory;
    int32_t counted = 0;
    {
        // No command is in while the drawing is serialised.
        std::unique_lock<std::mutex> lock(m_useLock);
        m_useDone.wait(lock, [this] { return m_nUsers == 0; });
        m_bBusy = true;
        // Changes made after this point are not in the copy: they stay counted.
        counted = m_nChangesSinceBackup.load();
        lock.unlock();
        memory = std::make_shared<CMioMemFile>(uint32_t(m_pCurves->GetCount()) * 200u + 100000u);
        memory->m_bDiskImage = 1;
        try {
            WriteStream(memory.get(), false);
        } catch (const CFileException&) {
            memory.reset();
        }
        lock.lock();
        m_bBusy = false;
    }
    m_useDone.notify_all();
    const std::string target = GetBackupPath();
    if (!memory || target.empty()) {
        m_tLastBackup = now;
        m_bBackupRunning = 0;
        return;
    }
    m_backupWorker = std::thread([this, memory, target, counted] {
        // The new backup replaces the old one only once it is complete.
        if (WriteBackupFile(target, memory->View()))
            m_nChangesSinceBackup.fetch_sub(counted);
        m_tLastBackup = int32_t(std::time(nullptr));
        m_bBackupRunning = 0;
    });
}
