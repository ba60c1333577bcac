/*
 * Passes each request for a file name to the service currently installed, held in one atomic
 * pointer. The pointer starts at a default that cancels, and SetFileChoiceService swaps null for
 * that same default, so the free functions can call through it without a test.
 */
#include "core/FileChoiceService.h"

#include "core/ProgramGlobals.h"

#include <atomic>
#include <cstdio>

namespace {

class NoFileChoice : public IFileChoiceService
{
public:
    bool ChooseSaveFile(std::string& path, const std::string&, const std::string&) override
    {
        std::fprintf(stderr, "No file chosen: %s\n", path.c_str());
        return false;
    }
};

NoFileChoice g_noFileChoice;
std::atomic<IFileChoiceService*> g_service{&g_noFileChoice};

} // namespace

bool IFileChoiceService::ChooseOpenFile(std::string& path, const std::string&, const std::string&)
{
    std::fprintf(stderr, "No file chosen to open: %s\n", path.c_str());
    return false;
}

IFileChoiceService* SetFileChoiceService(IFileChoiceService* service)
{
    // One atomic step installs the new service and yields the old, which a caller can hand back
    // later to restore it. Ownership does not pass.
    return g_service.exchange(service ? service : &g_noFileChoice);
}

IFileChoiceService* GetFileChoiceService()
{
    return g_service.load();
}

bool ChooseSaveFile(std::string& path, const std::string& filter, const std::string& defaultExtension)
{
    // Every output starts in the documents folder unless its caller names a folder.
    std::string proposed = path.find('/') == std::string::npos ? g_strDocumentsFolder + path : path;
    // The service works on a copy, so path keeps its bare name on Cancel.
    if (!GetFileChoiceService()->ChooseSaveFile(proposed, filter, defaultExtension))
        return false;
    path = proposed;
    return true;
}

bool ChooseOpenFile(std::string& path, const std::string& filter, const std::string& defaultExtension)
{
    return GetFileChoiceService()->ChooseOpenFile(path, filter, defaultExtension);
}
