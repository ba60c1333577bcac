// Feeds arbitrary bytes to the rich-text reader and the stored-block reader.
// Besides crashes and sanitizer reports, a text that reads back differently
// from what was written (write, read, write not byte for byte) is a fault.

#include "core/FileException.h"
#include "core/MemFile.h"
#include "core/RtfText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string once = WriteRtf(ReadRtf(bytes));
    if (WriteRtf(ReadRtf(once)) != once)
        std::abort();

    CMemFile file(bytes);
    try {
        const std::string block = ReadRtfBlock(&file);
        if (block.size() > size)
            std::abort();
    } catch (const CFileException&) {
    }
    return 0;
}
