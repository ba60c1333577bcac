/*
 * Routes busy-cursor calls to an atomically swapped service, with a do-nothing one standing in for
 * null so that callers need no check. A scope looks the service up at both ends, so a swap in
 * between splits the pair.
 */
#include "core/WaitCursor.h"

#include <atomic>

namespace {

class NoWaitCursor : public IWaitCursorService
{
public:
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
};

NoWaitCursor g_noWaitCursor;
std::atomic<IWaitCursorService*> g_service{&g_noWaitCursor};

} // namespace

IWaitCursorService* SetWaitCursorService(IWaitCursorService* service)
{
    return g_service.exchange(service ? service : &g_noWaitCursor);
}

IWaitCursorService* GetWaitCursorService()
{
    return g_service.load();
}

CWaitCursor::CWaitCursor()
{
    GetWaitCursorService()->BeginWaitCursor();
}

CWaitCursor::~CWaitCursor()
{
    GetWaitCursorService()->EndWaitCursor();
}
