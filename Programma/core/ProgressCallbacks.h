#pragma once

#include <functional>

// What long model work is handed by its caller: where to report progress
// (0 first, 100 last, only growing; a progress window of the caller) and a
// probe it asks between steps whether to stop (the caller's Esc key or stop
// button). Either may be empty.
struct CProgressCallbacks {
    std::function<void(int percent)> progress;
    std::function<bool()> cancel;

    bool IsCancelled() const { return cancel && cancel(); }
};

// Sends a percentage only when it is above the last one sent.
class CPercentReporter
{
public:
    explicit CPercentReporter(const CProgressCallbacks& callbacks) : m_callbacks(callbacks) {}

    void Start()
    {
        m_last = 0;
        if (m_callbacks.progress)
            m_callbacks.progress(0);
    }
    void Report(int percent)
    {
        if (percent > 100)
            percent = 100;
        if (percent <= m_last)
            return;
        m_last = percent;
        if (m_callbacks.progress)
            m_callbacks.progress(percent);
    }
    void Finish() { Report(100); }
    bool IsCancelled() const { return m_callbacks.IsCancelled(); }

private:
    const CProgressCallbacks& m_callbacks;
    int m_last = 0;
};
