#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The job bytes of a hand-over segment: a 32-bit count N of the segment's
// bytes including the count itself, then the job. None unless
// 4 <= N <= size, so a damaged count never reads past the segment.
std::optional<std::string> JobBytesFromSegment(const char* data, size_t size);

// The segment size for a job of n bytes, and the segment's bytes written at
// data (which holds that many): the count, then the job.
size_t HandOverSegmentSize(size_t jobLength);
void WriteHandOverSegment(char* data, const char* job, size_t jobLength);

// Attaches to the named segment a design program created, copies the job out
// and detaches. None when there is no such segment or it holds no job.
std::optional<std::string> ReadHandOver(const std::string& key);
