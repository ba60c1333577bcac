/*
 * Sends requests to open a file to one replaceable service, held in an atomic pointer that is
 * never null because installing null puts the built-in refusing service back.
 */
#include "core/ShellOpenService.h"

#include <atomic>
#include <cstdio>

namespace {

class NoShellOpen : public IShellOpenService
{
public:
    bool OpenFile(const std::string& path) override
    {
        std::fprintf(stderr, "Not opened: %s\n", path.c_str());
        return false;
    }
};

NoShellOpen g_noShellOpen;
std::atomic<IShellOpenService*> g_service{&g_noShellOpen};

} // namespace

IShellOpenService* SetShellOpenService(IShellOpenService* service)
{
    // Exchange hands back the former service, so a caller can reinstall it later.
    return g_service.exchange(service ? service : &g_noShellOpen);
}

IShellOpenService* GetShellOpenService()
{
    return g_service.load();
}

bool ShellOpenFile(const std::string& path)
{
    return GetShellOpenService()->OpenFile(path);
}
