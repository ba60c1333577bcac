#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>

// A file of that many zero bytes that takes no room on the disk.
inline void WriteSparseFile(const std::string& path, uint64_t bytes)
{
    std::ofstream{path, std::ios::binary | std::ios::trunc};
    std::filesystem::resize_file(std::filesystem::path(path), bytes);
}

// The most memory the process has held so far, in kilobytes: a reader that
// loads what it refuses shows here.
inline long PeakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
