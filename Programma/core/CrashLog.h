#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// The crash log's lines, oldest first. Changed on the user-interface thread
// only; the fatal-signal handler reads it while the program may be in the
// middle of a change, so every change publishes a complete state with one
// atomic store and a line is freed only after it has left the published range.
class CCrashLog
{
public:
    // More than the breadcrumbs keep (200) plus the system lines.
    static constexpr int kCapacity = 1024;

    CCrashLog();
    ~CCrashLog();
    CCrashLog(const CCrashLog&) = delete;
    CCrashLog& operator=(const CCrashLog&) = delete;

    // A full log drops its oldest line first.
    void AddTail(const std::string& line);
    // A full log ignores the line.
    void AddHead(const std::string& line);
    void RemoveHead();
    void RemoveAll();

    int GetCount() const;
    std::vector<std::string> GetLines() const;

    // Writes every line followed by CR LF, oldest first, with write(2) only,
    // so that a signal handler may call it. False when a write failed.
    bool WriteSignalSafe(int fd) const;

private:
    static std::uint32_t Pack(std::uint32_t head, std::uint32_t count) { return head << 16 | count; }
    static std::uint32_t HeadOf(std::uint32_t state) { return state >> 16; }
    static std::uint32_t CountOf(std::uint32_t state) { return state & 0xFFFF; }

    std::atomic<const std::string*> m_slots[kCapacity];
    static_assert(std::atomic<const std::string*>::is_always_lock_free &&
                      std::atomic<std::uint32_t>::is_always_lock_free,
                  "the signal handler reads the log through lock-free atomics only");
    // The first line's slot in the high 16 bits, the number of lines in the low 16.
    std::atomic<std::uint32_t> m_state{0};
};
