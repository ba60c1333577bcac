/*
 * Keeps the log lines in a ring of heap-allocated strings whose head slot and count share one
 * atomic word. A line is added by filling a free slot and then storing the new word, and removed
 * in the opposite order. GetLines and WriteSignalSafe load that word once and walk the range it
 * describes.
 */
#include "core/CrashLog.h"

#include "core/WriteFully.h"

#include <cerrno>
#include <unistd.h>

CCrashLog::CCrashLog()
{
    for (auto& slot : m_slots)
        slot.store(nullptr, std::memory_order_relaxed);
}

CCrashLog::~CCrashLog()
{
    RemoveAll();
}

void CCrashLog::AddTail(const std::string& line)
{
    if (GetCount() == kCapacity)
        RemoveHead();
    std::uint32_t state = m_state.load(std::memory_order_relaxed);
    std::uint32_t head = HeadOf(state);
    std::uint32_t count = CountOf(state);
    // The slot is filled before the count grows; the other way round, a signal between the two
    // stores would find a null slot inside the range.
    m_slots[(head + count) % kCapacity].store(new std::string(line), std::memory_order_release);
    m_state.store(Pack(head, count + 1), std::memory_order_release);
}

void CCrashLog::AddHead(const std::string& line)
{
    std::uint32_t state = m_state.load(std::memory_order_relaxed);
    std::uint32_t count = CountOf(state);
    if (count == kCapacity)
        return;
    // Steps back one slot with wrapping: head 0 becomes (0 + 1024 - 1) % 1024 = 1023.
    std::uint32_t head = (HeadOf(state) + kCapacity - 1) % kCapacity;
    m_slots[head].store(new std::string(line), std::memory_order_release);
    m_state.store(Pack(head, count + 1), std::memory_order_release);
}

void CCrashLog::RemoveHead()
{
    std::uint32_t state = m_state.load(std::memory_order_relaxed);
    std::uint32_t count = CountOf(state);
    if (count == 0)
        return;
    std::uint32_t head = HeadOf(state);
    m_state.store(Pack((head + 1) % kCapacity, count - 1), std::memory_order_release);
    delete m_slots[head].exchange(nullptr, std::memory_order_acq_rel);
}

void CCrashLog::RemoveAll()
{
    while (GetCount() > 0)
        RemoveHead();
}

int CCrashLog::GetCount() const
{
    return static_cast<int>(CountOf(m_state.load(std::memory_order_relaxed)));
}

std::vector<std::string> CCrashLog::GetLines() const
{
    std::uint32_t state = m_state.load(std::memory_order_acquire);
    std::vector<std::string> lines;
    lines.reserve(CountOf(state));
    for (std::uint32_t i = 0; i < CountOf(state); ++i)
        lines.push_back(*m_slots[(HeadOf(state) + i) % kCapacity].load(std::memory_order_acquire));
    return lines;
}

bool CCrashLog::WriteSignalSafe(int fd) const
{
    std::uint32_t state = m_state.load(std::memory_order_acquire);
    bool ok = true;
    for (std::uint32_t i = 0; i < CountOf(state); ++i) {
        const std::string* line = m_slots[(HeadOf(state) + i) % kCapacity].load(std::memory_order_acquire);
        if (!line)
            continue;
        // The writes stand before ok in the chain, so a failed line does not keep the later ones
        // from being tried.
        ok = WriteFully(fd, line->data(), line->size()) && WriteFully(fd, "\r\n", 2) && ok;
    }
    return ok;
}
