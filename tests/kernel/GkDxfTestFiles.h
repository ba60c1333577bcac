#pragma once

// Small DXF files written by the tests: groups as (code, value text) pairs,
// turned into ASCII lines or binary groups.

#include "kernel/dxf/GkDxf.h"

#include "common/TempDir.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using DxfGroups = std::vector<std::pair<int, std::string>>;

inline std::string AsciiDxf(const DxfGroups& groups, const char* lineEnd = "\n")
{
    std::string text;
    for (const auto& [code, value] : groups) {
        std::string number = std::to_string(code);
        if (number.size() < 3)
            number.insert(0, 3 - number.size(), ' ');
        text += number + lineEnd + value + lineEnd;
    }
    return text;
}

inline const std::string& BinarySentinel()
{
    static const std::string sentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);
    return sentinel;
}

// Values by the code's kind: strings NUL-terminated, reals as 8-byte doubles,
// integers as 16 bits (32 for 1071); codes from 255 up after an escape byte.
inline std::string BinaryDxf(const DxfGroups& groups)
{
    std::string bytes = BinarySentinel();
    auto little = [&bytes](uint64_t value, int width) {
        for (int i = 0; i < width; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    for (const auto& [code, value] : groups) {
        if (code < 255) {
            little(static_cast<uint64_t>(code), 1);
        } else {
            bytes.push_back('\xff');
            little(static_cast<uint64_t>(code), 2);
        }
        switch (gk_dxf_value_kind(code)) {
        case GK_DXF_KIND_REAL: {
            const double real = std::stod(value);
            uint64_t bits;
            std::memcpy(&bits, &real, sizeof bits);
            little(bits, 8);
            break;
        }
        case GK_DXF_KIND_INTEGER:
            little(static_cast<uint64_t>(static_cast<int64_t>(std::stol(value))), code == 1071 ? 4 : 2);
            break;
        default:
            bytes += value;
            bytes.push_back('\0');
            break;
        }
    }
    return bytes;
}

// The groups of an ENTITIES section holding `body`, then EOF.
inline DxfGroups EntitiesSection(const DxfGroups& body)
{
    DxfGroups groups = {{0, "SECTION"}, {2, "ENTITIES"}};
    groups.insert(groups.end(), body.begin(), body.end());
    groups.insert(groups.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    return groups;
}

// Closes a DXF file when the test ends.
struct DxfFileCloser {
    void operator()(GkDxfFile* file) const { gk_dxf_close(file); }
};

struct DxfEntityFree {
    void operator()(GkDxfEntity* entity) const { gk_dxf_entity_free(entity); }
};
