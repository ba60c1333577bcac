/*
 * Checks strings stored as a four-byte length, lowest byte first, followed by that many bytes, as
 * written to and read from a CMemFile.
 */
#include "core/LengthPrefixedString.h"
#include "core/MemFile.h"

#include <gtest/gtest.h>

TEST(LengthPrefixedString, Layout)
{
    CMemFile file;
    WriteLengthPrefixedString(&file, "");
    WriteLengthPrefixedString(&file, "abc");
    // The size is given because the literal holds zeros: 4 bytes for the empty string, then 4 + 3
    // for "abc".
    EXPECT_EQ(file.View(), std::string_view("\0\0\0\0\3\0\0\0abc", 11));
    file.SeekToBegin();
    EXPECT_EQ(ReadLengthPrefixedString(&file), "");
    EXPECT_EQ(ReadLengthPrefixedString(&file), "abc");
}

TEST(LengthPrefixedString, ZeroInsideEndsTheTextButConsumesAllBytes)
{
    CMemFile file(std::string_view("\3\0\0\0a\0bZ", 8));
    EXPECT_EQ(ReadLengthPrefixedString(&file), "a");
    // 4 length bytes and 3 of text, so the next read starts at Z.
    EXPECT_EQ(file.GetPosition(), 7u);
}

TEST(LengthPrefixedString, LengthBeyondTheStreamFailsWithoutAllocating)
{
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut after one text byte", std::string("\3\0\0\0a", 5)},
        {"all ones", std::string("\xFF\xFF\xFF\xFF", 4)},
        {"two gigabytes", std::string("\0\0\0\x80xyz", 7)},
        {"cut inside the length", std::string("\0\0", 2)},
    };
    // The third length is 0x80000000, or 2147483648, with three bytes behind it; as a signed
    // 32-bit number it would be negative.
    for (const auto& c : cases) {
        CMemFile file(c.bytes);
        try {
            ReadLengthPrefixedString(&file);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::endOfFile) << c.name;
        }
    }
}
