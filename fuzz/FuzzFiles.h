#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

// The files a fuzz target reads its input from and writes its records to,
// in a folder of its own made once.

// Removes the folders made when the process ends normally: the fuzzer's time
// limit and the corpus replay both end with exit(). A crash leaves them for
// the report.
class FuzzFolders
{
public:
    ~FuzzFolders()
    {
        for (const std::string& folder : m_folders) {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    }
    static void Add(const std::string& folder)
    {
        static FuzzFolders folders;
        folders.m_folders.push_back(folder);
    }

private:
    std::vector<std::string> m_folders;
};

// In memory where the system offers it: most targets write files for every
// input.
inline std::string MakeFuzzFolder(const char* prefix)
{
    for (const char* parent : {"/dev/shm/", "/tmp/"}) {
        std::string name = parent + std::string(prefix) + "_XXXXXX";
        if (mkdtemp(name.data())) {
            FuzzFolders::Add(name);
            return name + "/";
        }
    }
    std::abort();
}

inline void WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

inline std::string ReadFuzzFile(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}
