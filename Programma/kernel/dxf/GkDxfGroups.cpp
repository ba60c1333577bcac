// Single groups: a code and its value, in ASCII or binary DXF, and the forward
// scanners built on them.

#include "kernel/dxf/GkDxfFile.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

bool IsBinary(const GkDxfFile* file)
{
    return file->mode & GK_DXF_BINARY;
}

bool IsReading(const GkDxfFile* file)
{
    return file && (file->mode & GK_DXF_READ);
}

const char* SkipBlanks(const char* p, const char* end)
{
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    return p;
}

} // namespace

// Accumulates in 64 bits and clamps after each digit, so a digit string of any length cannot
// overflow. The clamp sits one above the 32-bit maximum to leave room for the most negative value:
// "-2147483648" reaches 2147483648 and is negated exactly, while the same digits without the sign
// come down to 2147483647 at the end. Trailing text is ignored, so "70abc" gives 70.
int32_t gk_dxf_parse_int(std::string_view text)
{
    const char* p = SkipBlanks(text.data(), text.data() + text.size());
    const char* end = text.data() + text.size();
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    int64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1)
            value = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max())
        value = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// Leading blanks and a '+' allowed, reading stops where the number ends; no
// number gives 0.
double gk_dxf_parse_real(std::string_view text)
{
    const char* end = text.data() + text.size();
    const char* p = SkipBlanks(text.data(), end);
    // std::from_chars does not accept a leading '+', so it is stepped over here. The test for '-'
    // keeps "+-5" from being read as -5; it stays unparsable and gives 0.
    if (p < end && *p == '+' && p + 1 < end && p[1] != '-')
        ++p;
    double value = 0.0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond a double: the exponent's sign (or, without one, a zero integer
        // part) tells underflow from overflow.
        const std::string_view digits(p, static_cast<size_t>(result.ptr - p));
        const size_t exponent = digits.find_first_of("eE");
        bool tiny;
        // With an exponent, "1e-400" becomes 0 and "1e400" the largest double. Without one, the
        // first nonzero digit is compared with the place of the point: in "0.000...1" it comes
        // later, so the value is tiny. In a 400-digit integer there is no point, find gives npos,
        // and the value counts as too large.
        if (exponent != std::string_view::npos)
            tiny = exponent + 1 < digits.size() && digits[exponent + 1] == '-';
        else
            tiny = digits.find_first_of("123456789") > digits.find('.');
        const bool negative = !digits.empty() && digits[0] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::max();
        value = negative ? -value : value;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return value;
}

namespace {

// Reads a value line by the file's own text rules; code lines have a separate limit, code_keep,
// and do not pass through here.
bool ReadLine(GkDxfFile* file, std::string& line)
{
    return file->input.readLine(line, file->value_keep, file->cr_ends_line, file->line_limit);
}

// One buffer per thread, reused to spare an allocation for each group. The next read that uses it
// overwrites the text, so a caller must finish with the line before reading on.
std::string& Scratch()
{
    thread_local std::string scratch;
    return scratch;
}

// Binary integers are 16 bits, except the 32-bit extended-data long 1071.
bool ReadBinaryInt(GkDxfFile* file, int32_t code, int32_t* out)
{
    unsigned char bytes[4];
    const size_t width = code == 1071 ? 4 : 2;
    if (!file->input.read(bytes, width))
        return false;
    int32_t value;
    // Bytes are stored low one first. The step through int16_t carries the sign over: FF FF gives
    // -1, and 46 00 gives 70.
    if (width == 2)
        value = static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
    else
        value = static_cast<int32_t>(
            static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
            (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
    // Without a target the bytes are still consumed, which is how gk_dxf_skip_value steps over a
    // number.
    if (out)
        *out = value;
    return true;
}

bool ReadBinaryReal(GkDxfFile* file, double* out)
{
    unsigned char bytes[8];
    if (!file->input.read(bytes, sizeof bytes))
        return false;
    // The bits are gathered from the last byte down, so the result does not depend on the host's
    // byte order. Six zero bytes followed by F0 3F give 0x3FF0000000000000, which is 1.0.
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | bytes[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (out)
        *out = value;
    return true;
}

// Binary extended data 1004 is a chunk of bytes with a length byte; it is kept
// as the hexadecimal text an ASCII file holds.
bool ReadBinaryChunk(GkDxfFile* file, std::string* out)
{
    const int length = file->input.get();
    if (length < 0)
        return false;
    // The length is a single byte, so 255 is the most that can follow. The text made from it has
    // at most 510 characters, which stays within GK_DXF_MAX_STRING.
    unsigned char bytes[255];
    if (!file->input.read(bytes, static_cast<size_t>(length)))
        return false;
    if (out) {
        static const char digits[] = "0123456789ABCDEF";
        out->clear();
        // The high half of each byte comes first: 1F A0 becomes "1FA0".
        for (int i = 0; i < length; ++i) {
            out->push_back(digits[bytes[i] >> 4]);
            out->push_back(digits[bytes[i] & 15]);
        }
    }
    return true;
}

// In a binary file 1004 has a length byte where the other string codes have a closing zero, so
// string values whose code is known must be read through here to stay in step.
bool ReadStringOfCode(GkDxfFile* file, int32_t code, std::string* out)
{
    if (IsBinary(file) && code == 1004)
        return ReadBinaryChunk(file, out);
    return gk_dxf_read_string(file, out);
}

// Passes the code on because the width of a binary integer depends on it; gk_dxf_read_int is not
// told the code and reads 16 bits.
bool ReadIntOfCode(GkDxfFile* file, int32_t code, int32_t* out)
{
    if (IsBinary(file))
        return ReadBinaryInt(file, code, out);
    return gk_dxf_read_int(file, out);
}

// The outcome of reading one group for a scanner.
enum class Scan { Failed, Numeric, String };

// Reads a string value into text but only skips any other value, leaving text as it was. Numeric
// therefore also covers a code of unknown kind in an ASCII file; in a binary file such a code
// gives Failed, as its value cannot be skipped.
Scan ScanGroup(GkDxfFile* file, int32_t* code, std::string& text)
{
    *code = gk_dxf_read_code(file);
    if (*code == GK_DXF_EOF)
        return Scan::Failed;
    if (gk_dxf_value_kind(*code) == GK_DXF_KIND_STRING)
        return ReadStringOfCode(file, *code, &text) ? Scan::String : Scan::Failed;
    return gk_dxf_skip_value(file, *code) ? Scan::Numeric : Scan::Failed;
}

bool IsEndOfFileGroup(int32_t code, const std::string& text)
{
    return (code == 0 || code == 9) && text == "EOF";
}

} // namespace

// Fixes how a value is stored, and so where the next group of a binary file begins: a code placed
// in the wrong range would put all later reads out of step. For example, 8 is a string, 10 a real,
// 62 an integer, and 90 is unknown.
GkDxfValueKind gk_dxf_value_kind(int32_t code)
{
    if ((code >= 0 && code <= 9) || code == 105 || (code >= 999 && code <= 1009))
        return GK_DXF_KIND_STRING;
    if ((code >= 10 && code <= 59) || (code >= 140 && code <= 147) || (code >= 210 && code <= 239) ||
        (code >= 1010 && code <= 1059))
        return GK_DXF_KIND_REAL;
    if ((code >= 60 && code <= 79) || (code >= 170 && code <= 178) || (code >= 1060 && code <= 1079))
        return GK_DXF_KIND_INTEGER;
    return GK_DXF_KIND_UNKNOWN;
}

int64_t gk_dxf_tell(const GkDxfFile* file)
{
    return file ? file->input.tell() : 0;
}

// Refused for null and for a file opened for writing.
bool gk_dxf_goto(GkDxfFile* file, int64_t position)
{
    return IsReading(file) && file->input.seek(position);
}

int32_t gk_dxf_read_code(GkDxfFile* file)
{
    if (!IsReading(file))
        return GK_DXF_EOF;
    if (IsBinary(file)) {
        const int code = file->input.get();
        if (code < 0)
            return GK_DXF_EOF;
        // Codes up to 254 take one byte. A larger one follows the escape low byte first: FF E9 03
        // gives 0xE9 + 0x300 = 1001.
        if (code != 255)
            return code;
        // Extended-data codes follow an escape byte as 16 bits.
        unsigned char bytes[2];
        if (!file->input.read(bytes, 2))
            return GK_DXF_EOF;
        return bytes[0] | (bytes[1] << 8);
    }
    std::string& line = Scratch();
    if (!file->input.readLine(line, file->code_keep, file->cr_ends_line, file->line_limit))
        return GK_DXF_EOF;
    // A line without digits, an empty one included, gives code 0.
    return gk_dxf_parse_int(line);
}

bool gk_dxf_read_string(GkDxfFile* file, std::string* out)
{
    if (!IsReading(file))
        return false;
    // With no target the string goes to the scratch buffer, so the file still moves past it.
    std::string& target = out ? *out : Scratch();
    if (IsBinary(file))
        return file->input.readCString(target, GK_DXF_MAX_STRING, file->line_limit);
    return ReadLine(file, target);
}

bool gk_dxf_read_int(GkDxfFile* file, int32_t* out)
{
    if (!IsReading(file))
        return false;
    // The 0 stands for any code but 1071, so two bytes are read. The value of a 1071 group has to
    // go through ReadIntOfCode.
    if (IsBinary(file))
        return ReadBinaryInt(file, 0, out);
    std::string& line = Scratch();
    if (!ReadLine(file, line))
        return false;
    if (out)
        *out = gk_dxf_parse_int(line);
    return true;
}

bool gk_dxf_read_real(GkDxfFile* file, double* out)
{
    if (!IsReading(file))
        return false;
    if (IsBinary(file))
        return ReadBinaryReal(file, out);
    std::string& line = Scratch();
    if (!ReadLine(file, line))
        return false;
    if (out)
        *out = gk_dxf_parse_real(line);
    return true;
}

// Runs the normal reader for the code's kind with a null target, so skipping and reading consume
// exactly the same bytes.
bool gk_dxf_skip_value(GkDxfFile* file, int32_t code)
{
    if (!IsReading(file))
        return false;
    switch (gk_dxf_value_kind(code)) {
    case GK_DXF_KIND_STRING:
        return ReadStringOfCode(file, code, nullptr);
    case GK_DXF_KIND_REAL:
        return gk_dxf_read_real(file, nullptr);
    case GK_DXF_KIND_INTEGER:
        return ReadIntOfCode(file, code, nullptr);
    case GK_DXF_KIND_UNKNOWN:
        break;
    }
    // An unknown value is a text line; in a binary file its length is unknown.
    return !IsBinary(file) && ReadLine(file, Scratch());
}

bool gk_dxf_read_value(GkDxfFile* file, int32_t code, GkDxfValue* target)
{
    if (!target)
        return gk_dxf_skip_value(file, code);
    switch (gk_dxf_value_kind(code)) {
    case GK_DXF_KIND_STRING:
        return ReadStringOfCode(file, code, &target->text);
    case GK_DXF_KIND_REAL:
        return gk_dxf_read_real(file, &target->real);
    case GK_DXF_KIND_INTEGER:
        return ReadIntOfCode(file, code, &target->integer);
    case GK_DXF_KIND_UNKNOWN:
        break;
    }
    // Reached for an unknown code only. In an ASCII file the line is dropped and the call succeeds
    // with the target unchanged; in a binary file it fails.
    return gk_dxf_skip_value(file, code);
}

// Scans forward from the current position. A string group matches on code and value, or on the
// code alone when value is null; a group of another kind matches on the code alone, and the file
// then stands after its value. On failure the file goes back to where the scan began.
bool gk_dxf_find_group(GkDxfFile* file, int32_t code, const char* value, int64_t* position_out)
{
    if (!IsReading(file))
        return false;
    const int64_t start = gk_dxf_tell(file);
    std::string text;
    for (;;) {
        // Taken before each code is read, so on success it holds the start of the matching group
        // and gk_dxf_goto can return to it. After a failure it is just the last place tried.
        if (position_out)
            *position_out = gk_dxf_tell(file);
        int32_t read = gk_dxf_read_code(file);
        if (read == GK_DXF_EOF)
            break;
        if (gk_dxf_value_kind(read) != GK_DXF_KIND_STRING) {
            if (!gk_dxf_skip_value(file, read))
                break;
            if (read == code)
                return true;
            continue;
        }
        if (!value && read == code)
            return true; // the caller reads the value
        if (!ReadStringOfCode(file, read, &text))
            break;
        // Tested before the end marker, so a search for (0, "EOF") can itself succeed.
        if (read == code && value && text == value)
            return true;
        if (IsEndOfFileGroup(read, text))
            break;
    }
    gk_dxf_goto(file, start);
    return false;
}

// Finds two groups that follow each other directly, such as (0, "SECTION") and (2, "ENTITIES"). A
// null value accepts any value, and a non-string group can match only that way. On success the
// file stands after the second group and position_out holds the start of that second group, not of
// the first; on failure the file returns to where it was.
bool gk_dxf_find_pair(GkDxfFile* file, int32_t code1, const char* value1, int32_t code2, const char* value2,
                      int64_t* position_out)
{
    if (!IsReading(file))
        return false;
    const int64_t start = gk_dxf_tell(file);
    std::string text;
    bool previousMatched = false;
    for (;;) {
        if (position_out)
            *position_out = gk_dxf_tell(file);
        int32_t read;
        const Scan scan = ScanGroup(file, &read, text);
        if (scan == Scan::Failed)
            break;
        if (scan == Scan::Numeric) {
            if (previousMatched && read == code2 && !value2)
                return true;
            previousMatched = read == code1 && !value1;
            continue;
        }
        if (previousMatched && read == code2 && (!value2 || text == value2))
            return true;
        if (IsEndOfFileGroup(read, text))
            break;
        // Worked out anew for each group, so a group in between breaks the pair, and one that
        // failed as the second half can still serve as the first half of the next pair.
        previousMatched = read == code1 && (!value1 || text == value1);
    }
    gk_dxf_goto(file, start);
    return false;
}

bool gk_dxf_write_group(GkDxfFile* file, int32_t code, const char* string)
{
    if (!file || !(file->mode & GK_DXF_WRITE) || !file->output)
        return false;
    // An absent string is no error: nothing is written, neither code nor value.
    if (!string)
        return true;
    std::FILE* out = file->output;
    if (!IsBinary(file)) {
        // Pads the code to three columns: 0 is written as "  0", 62 as " 62" and 1001 as it is.
        const char* format = code < 10 ? "  %d\r\n%s\r\n" : code < 100 ? " %d\r\n%s\r\n" : "%d\r\n%s\r\n";
        return std::fprintf(out, format, code, string) > 0;
    }
    // Binary values are written as strings; a string only fits a string code.
    if (gk_dxf_value_kind(code) != GK_DXF_KIND_STRING)
        return false;
    unsigned char head[3];
    size_t headLength = 0;
    // Mirrors gk_dxf_read_code: 255 itself is the escape byte, so it too needs the long form. 8 is
    // written as 08, and 1001 as FF E9 03.
    if (code < 255) {
        head[headLength++] = static_cast<unsigned char>(code);
    } else {
        head[headLength++] = 255;
        head[headLength++] = static_cast<unsigned char>(code & 0xFF);
        head[headLength++] = static_cast<unsigned char>((code >> 8) & 0xFF);
    }
    // A longer string is cut to the length the reader keeps, and the closing zero is added after
    // it.
    const size_t length = std::min(std::strlen(string), GK_DXF_MAX_STRING);
    return std::fwrite(head, 1, headLength, out) == headLength &&
           std::fwrite(string, 1, length, out) == length && std::fputc(0, out) != EOF;
}
