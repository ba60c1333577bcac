#include "common/HandOver.h"

#include <QSharedMemory>

#include <cstdint>
#include <cstring>

std::optional<std::string> JobBytesFromSegment(const char* data, size_t size)
{
    if (!data || size < 4)
        return std::nullopt;
    const auto* b = reinterpret_cast<const unsigned char*>(data);
    uint32_t n = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    if (n < 4 || n > size)
        return std::nullopt;
    return std::string(data + 4, n - 4);
}

std::optional<std::string> ReadHandOver(const std::string& key)
{
    QSharedMemory segment(QString::fromStdString(key));
    if (!segment.attach(QSharedMemory::ReadOnly))
        return std::nullopt;
    segment.lock();
    std::optional<std::string> bytes =
        JobBytesFromSegment(static_cast<const char*>(segment.constData()), size_t(segment.size()));
    segment.unlock();
    segment.detach();
    return bytes;
}
