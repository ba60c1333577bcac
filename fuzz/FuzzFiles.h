#pragma once

#include "core/MessageService.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// The files a fuzz target reads its input from and writes its records to,
// in a folder of its own made once.

inline std::string MakeFuzzFolder(const char* prefix)
{
    std::string name = std::string("/tmp/") + prefix + "_XXXXXX";
    if (!mkdtemp(name.data()))
        std::abort();
    return name + "/";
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

// Every message answered with its default, unseen.
class SilentFuzzMessages : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};
