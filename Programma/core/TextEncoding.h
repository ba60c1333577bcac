#pragma once

#include <string>
#include <string_view>

// Text is UTF-8 in memory and on disk; older files may hold Windows-1252.
bool IsValidUtf8(std::string_view bytes);
// Valid UTF-8 sequences are kept; every byte that does not start one is
// decoded as Windows-1252.
std::string DecodeLegacyText(std::string_view bytes);
// For peers that only take Windows-1252: characters outside it become '?'.
std::string Utf8ToCp1252(std::string_view utf8);
