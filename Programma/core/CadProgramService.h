#pragma once

#include <string>

// The link to the maker's separate CAD program, which receives drawings to
// edit. The application installs its link; tests a recorder; the default
// finds no such program.
class ICadProgramService
{
public:
    virtual ~ICadProgramService() = default;
    // Whether a running program or its installation was found.
    virtual bool IsAvailable() = 0;
    // Hands the file to the program (running, started, or the desktop's
    // opener when neither).
    virtual void OpenFile(const std::string& path) = 0;
};

// Installs a service (null restores the default) and returns the previous one.
ICadProgramService* SetCadProgramService(ICadProgramService* service);
ICadProgramService* GetCadProgramService();
