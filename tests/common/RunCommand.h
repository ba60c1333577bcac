#pragma once

#include <string>

// Runs a shell command and returns its standard output; *status gets its
// exit status as pclose gives it (-1 when it could not be started).
std::string RunCommand(const std::string& command, int* status = nullptr);
