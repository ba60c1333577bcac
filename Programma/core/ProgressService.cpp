/*
 * Routes progress calls to one service pointer that starts at a silent implementation and never
 * becomes null. Each scope call fetches the pointer anew, so a service installed while a scope is
 * open gets that scope's later Step and End without its Begin.
 */
#include "core/ProgressService.h"

#include <atomic>

namespace {

class SilentProgressService : public IProgressService
{
public:
    void Begin(int, int64_t, bool) override {}
    void Step(int64_t, int64_t) override {}
    void End() override {}
    bool IsCancelled() override { return false; }
};

SilentProgressService g_silentService;
std::atomic<IProgressService*> g_service{&g_silentService};

} // namespace

// The exchange is atomic, so the caller gets exactly the pointer it replaced and can install it
// again later.
IProgressService* SetProgressService(IProgressService* service)
{
    return g_service.exchange(service ? service : &g_silentService);
}

IProgressService* GetProgressService()
{
    return g_service.load();
}

CProgressScope::CProgressScope(bool active, int textId, int64_t total, bool canCancel) : m_active(active)
{
    if (m_active)
        GetProgressService()->Begin(textId, total, canCancel);
}

CProgressScope::~CProgressScope()
{
    if (m_active)
        GetProgressService()->End();
}

void CProgressScope::Step(int64_t done, int64_t total)
{
    if (m_active)
        GetProgressService()->Step(done, total);
}

bool CProgressScope::IsCancelled() const
{
    return m_active && GetProgressService()->IsCancelled();
}
