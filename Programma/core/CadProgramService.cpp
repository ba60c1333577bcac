/*
 * Holds one process-wide link pointer in an atomic; null is swapped for a built-in object that
 * reports no program and ignores files, so callers need no null check.
 */
#include "core/CadProgramService.h"

#include <atomic>

namespace {

class NoCadProgram : public ICadProgramService
{
public:
    bool IsAvailable() override { return false; }
    void OpenFile(const std::string&) override {}
};

NoCadProgram g_noCadProgram;
std::atomic<ICadProgramService*> g_service{&g_noCadProgram};

} // namespace

ICadProgramService* SetCadProgramService(ICadProgramService* service)
{
    return g_service.exchange(service ? service : &g_noCadProgram);
}

ICadProgramService* GetCadProgramService()
{
    return g_service.load();
}
