#pragma once

#include "core/ShellOpenService.h"

#include <string>
#include <vector>

// Records the files handed to the desktop to show, while it lives.
class ShellOpenRecorder : public IShellOpenService
{
public:
    ShellOpenRecorder() : m_previous(SetShellOpenService(this)) {}
    ~ShellOpenRecorder() override { SetShellOpenService(m_previous); }
    bool OpenFile(const std::string& path) override
    {
        opened.push_back(path);
        return true;
    }
    std::vector<std::string> opened;

private:
    IShellOpenService* m_previous;
};
