#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// A file of that many zero bytes that takes no room on the disk.
inline void WriteSparseFile(const std::string& path, uint64_t bytes)
{
    std::ofstream{path, std::ios::binary | std::ios::trunc};
    std::filesystem::resize_file(std::filesystem::path(path), bytes);
}

// The bytes this process has read so far through read calls (rchar of
// /proc/self/io): a reader that runs on to the end of a large file shows
// here, however fast it runs.
inline uint64_t BytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string name;
    uint64_t value = 0;
    while (io >> name >> value)
        if (name == "rchar:")
            return value;
    return 0;
}

// The most memory the process has held so far, in kilobytes: a reader that
// loads what it refuses shows here.
inline long PeakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs body in a child process and gives how far the child's peak memory
// rose above what it held when it began, in megabytes (255 at most; -1 when
// it died): a peak this process reached earlier cannot hide a rise.
inline int PeakGrowthMbInChild(const std::function<void()>& body)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const long before = PeakResidentKb();
        body();
        std::fflush(nullptr);
        _exit(int(std::min<long>((PeakResidentKb() - before) >> 10, 255)));
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
