#pragma once

#include <cstdint>

// Where model code reports the progress of long work. The application
// installs its window implementation, tests a recorder; the default shows
// nothing and never cancels, so model code runs the same with no window.
class IProgressService
{
public:
    virtual ~IProgressService() = default;
    // textId names the caption in the string table; total is the number of
    // steps the caller expects (0: unknown). With canCancel the window offers
    // a stop button.
    virtual void Begin(int textId, int64_t total, bool canCancel) = 0;
    virtual void Step(int64_t done, int64_t total) = 0;
    virtual void End() = 0;
    // True once the user asked to stop the running work.
    virtual bool IsCancelled() = 0;
};

// Installs a service (null restores the default) and returns the previous one.
IProgressService* SetProgressService(IProgressService* service);
IProgressService* GetProgressService();

// Begins on construction and ends on destruction, so an exception between
// the two never leaves a progress window open. Inactive (no calls at all)
// when constructed with active false.
class CProgressScope
{
public:
    CProgressScope(bool active, int textId, int64_t total, bool canCancel);
    ~CProgressScope();
    CProgressScope(const CProgressScope&) = delete;
    CProgressScope& operator=(const CProgressScope&) = delete;

    bool IsActive() const { return m_active; }
    void Step(int64_t done, int64_t total);
    bool IsCancelled() const;

private:
    bool m_active;
};
