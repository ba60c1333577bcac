#include "core/SimulatorService.h"

#include "core/MioMemFile.h"

#include <atomic>
#include <cstdio>

namespace {

class NoSimulator : public ISimulatorService
{
public:
    int Run3DViewer(CMioMemFile& job, const std::string& key, const std::string& program) override
    {
        // Takes the job's bytes out as the interface asks, keeping only their count.
        const size_t length = job.FreeBuffer().size();
        std::fprintf(stderr, "No simulator to start: %s (%s, %zu bytes)\n", program.c_str(), key.c_str(),
                     length);
        return 0;
    }
};

NoSimulator g_noSimulator;
std::atomic<ISimulatorService*> g_service{&g_noSimulator};

} // namespace

ISimulatorService* SetSimulatorService(ISimulatorService* service)
{
    return g_service.exchange(service ? service : &g_noSimulator);
}

ISimulatorService* GetSimulatorService()
{
    return g_service.load();
}

int Run3DViewer(CMioMemFile& job, const std::string& key, const std::string& program)
{
    return GetSimulatorService()->Run3DViewer(job, key, program);
}
