#pragma once

#include <string>

class CMioMemFile;

// Where model code hands a job to a simulator. The application installs its
// hand-over (a shared segment under the key, then the program started from
// the programs' folder); tests install a recorder; the default starts
// nothing, says so on stderr and answers 0.
class ISimulatorService
{
public:
    virtual ~ISimulatorService() = default;
    // Takes the job's bytes out of the memory file; non-zero when the
    // simulator was started. Failures are reported by the service.
    virtual int Run3DViewer(CMioMemFile& job, const std::string& key, const std::string& program) = 0;
};

// Installs a service (null restores the default) and returns the previous one.
ISimulatorService* SetSimulatorService(ISimulatorService* service);
ISimulatorService* GetSimulatorService();

int Run3DViewer(CMioMemFile& job, const std::string& key, const std::string& program);
