/*
 * Passes a job between programs through shared memory, with a little-endian byte count in front.
 * The count is needed because a segment may be larger than was asked for. ReadHandOver attaches
 * and leaves the checking to JobBytesFromSegment.
 */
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
    // A three-byte job has n = 7. With n = 4 the result is an empty string, not nullopt.
    if (n < 4 || n > size)
        return std::nullopt;
    return std::string(data + 4, n - 4);
}

size_t HandOverSegmentSize(size_t jobLength)
{
    return jobLength + 4;
}

void WriteHandOverSegment(char* data, const char* job, size_t jobLength)
{
    const auto n = uint32_t(HandOverSegmentSize(jobLength));
    auto* b = reinterpret_cast<unsigned char*>(data);
    b[0] = uint8_t(n);
    b[1] = uint8_t(n >> 8);
    b[2] = uint8_t(n >> 16);
    b[3] = uint8_t(n >> 24);
    if (jobLength > 0)
        std::memcpy(data + 4, job, jobLength);
}

std::optional<std::string> ReadHandOver(const std::string& key)
{
    QSharedMemory segment(QString::fromStdString(key));
    if (!segment.attach(QSharedMemory::ReadOnly))
        return std::nullopt;
    // The job is copied before detaching, which ends the life of constData().
    segment.lock();
    std::optional<std::string> bytes =
        JobBytesFromSegment(static_cast<const char*>(segment.constData()), size_t(segment.size()));
    segment.unlock();
    segment.detach();
    return bytes;
}
