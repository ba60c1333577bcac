/*
 * Sends help requests to the installed service, held in an atomic pointer that starts at the
 * stderr default and goes back to it when null is installed.
 */
#include "core/HelpService.h"

#include <atomic>
#include <cstdio>

namespace {

class StderrHelpService : public IHelpService
{
public:
    void ShowHelpTopic(uint32_t resourceId) override
    {
        std::fprintf(stderr, "help: topic of resource %u\n", unsigned(resourceId));
    }
    void ShowHelpContents() override { std::fprintf(stderr, "help: contents\n"); }
};

StderrHelpService g_stderrService;
std::atomic<IHelpService*> g_service{&g_stderrService};

} // namespace

IHelpService* SetHelpService(IHelpService* service)
{
    return g_service.exchange(service ? service : &g_stderrService);
}

IHelpService* GetHelpService()
{
    return g_service.load();
}

void WinHelp(uint32_t data, unsigned command)
{
    // With HELP_CONTEXT, 0x20082 opens the topic of resource 0x82; a number without the base bit
    // opens the contents.
    if (command == HELP_CONTEXT && (data & HID_BASE_RESOURCE))
        GetHelpService()->ShowHelpTopic(data - HID_BASE_RESOURCE);
    else
        GetHelpService()->ShowHelpContents();
}
