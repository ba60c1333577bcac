/*
 * Drains a shell command's pipe to its end before closing it.
 */
#include "common/RunCommand.h"

#include <cstdio>

std::string RunCommand(const std::string& command, int* status)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        if (status)
            *status = -1;
        return output;
    }
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    // A wait status, not the bare exit code: exit 3 gives 768 on Linux.
    const int code = ::pclose(pipe);
    if (status)
        *status = code;
    return output;
}
