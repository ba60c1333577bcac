#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A zip archive of one entry, built and read in memory with minizip.

// Packs bytes into a new archive with one entry. progress (may be empty) is
// told how many bytes have been compressed, about thirty times.
bool ZipOneEntry(const char* data, size_t length, const std::string& entryName, std::vector<char>& archive,
                 const std::function<void(size_t done)>& progress = {});

// Unpacks the first entry, which must hold exactly expectedLength bytes
// (the length recorded when it was packed).
bool UnzipFirstEntry(const std::vector<char>& archive, uint64_t expectedLength, std::vector<char>& out);

// Unpacks the first entry whatever its recorded size, refusing one that
// unpacks to more than maxLength bytes. With a prefix, inflating stops as
// soon as the entry's first bytes differ from it: out then holds those bytes
// and the result is true, so the caller's own check of them speaks.
bool UnzipFirstEntryUpTo(const std::vector<char>& archive, uint64_t maxLength, std::vector<char>& out,
                         std::string_view prefix = {});
