#pragma once

#include <string>

// Where model code asks the desktop to open a file with the program that
// shows its type (a report page in the browser). The application installs
// the desktop's opener; tests install a recorder; the default opens nothing,
// says so on stderr and answers false.
class IShellOpenService
{
public:
    virtual ~IShellOpenService() = default;
    // True when the desktop accepted the file.
    virtual bool OpenFile(const std::string& path) = 0;
};

// Installs a service (null restores the default) and returns the previous one.
IShellOpenService* SetShellOpenService(IShellOpenService* service);
IShellOpenService* GetShellOpenService();

bool ShellOpenFile(const std::string& path);
