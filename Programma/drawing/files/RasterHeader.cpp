/*
 * Finds the horizontal resolution of a picture, in dots per inch, from the leading bytes of a
 * TIFF, PNG, BMP or JPEG file. RasterHeaderDpi picks the format by its signature and hands over to
 * that format's reader, with 0.0 meaning that no usable resolution was found. The U16 and U32
 * readers do not check bounds themselves, so a Has test or the minimum length of 8 must come
 * first.
 */
#include "drawing/files/RasterHeader.h"

#include <cstdint>
#include <cstring>

namespace {

struct Bytes {
    const unsigned char* p;
    size_t n;
    // Subtracting instead of adding keeps huge offsets from wrapping round: with n 10, at 8 and
    // count 4, only 2 bytes are left and the test fails.
    bool Has(size_t at, size_t count) const { return at <= n && count <= n - at; }
    uint32_t U16(size_t at, bool le) const
    {
        return le ? uint32_t(p[at] | p[at + 1] << 8) : uint32_t(p[at] << 8 | p[at + 1]);
    }
    uint32_t U32(size_t at, bool le) const
    {
        return le ? uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 |
                        uint32_t(p[at + 3]) << 24
                  : uint32_t(p[at]) << 24 | uint32_t(p[at + 1]) << 16 | uint32_t(p[at + 2]) << 8 |
                        uint32_t(p[at + 3]);
    }
};

double TiffDpi(const Bytes& b)
{
    const bool le = b.p[0] == 'I';
    uint32_t ifd = b.U32(4, le);
    if (!b.Has(ifd, 2))
        return 0.0;
    uint32_t count = b.U16(ifd, le);
    double resolution = 0.0;
    uint32_t unit = 2; // inches unless the file says otherwise
    for (uint32_t i = 0; i < count; ++i) {
        // The directory is a 2-byte count followed by 12-byte entries: in one at offset 8, entry 3
        // starts at 8 + 2 + 36 = 46.
        size_t entry = size_t(ifd) + 2 + size_t(i) * 12;
        if (!b.Has(entry, 12))
            break;
        uint32_t tag = b.U16(entry, le);
        uint32_t type = b.U16(entry + 2, le);
        if (tag == 282 && type == 5) {
            // A rational does not fit in the entry, which holds the offset of its numerator and
            // denominator; the short unit below sits in the entry itself.
            uint32_t at = b.U32(entry + 8, le);
            if (b.Has(at, 8) && b.U32(at + 4, le) != 0)
                resolution = double(b.U32(at, le)) / double(b.U32(at + 4, le));
        } else if (tag == 296 && type == 3) {
            unit = b.U16(entry + 8, le);
        }
    }
    // Converted only after the loop, when both tags have been seen: 118 dots per centimetre give
    // 299.72.
    if (unit == 3)
        return resolution * 2.54;
    return unit == 2 ? resolution : 0.0;
}

double PngDpi(const Bytes& b)
{
    size_t at = 8;
    while (b.Has(at, 8)) {
        uint32_t length = b.U32(at, false);
        if (std::memcmp(b.p + at + 4, "pHYs", 4) == 0) {
            // The unit byte follows the 8-byte chunk head and two 4-byte densities; 1 means per
            // metre, so 11811 gives about 300.
            if (!b.Has(at + 8, 9) || b.p[at + 16] != 1)
                return 0.0;
            return b.U32(at + 8, false) * 0.0254;
        }
        // pHYs must come before the image data, so the search can end at IDAT.
        if (std::memcmp(b.p + at + 4, "IDAT", 4) == 0 || length > b.n)
            return 0.0;
        // Length, type and checksum take 12 bytes: a 13-byte IHDR at 8 leads to 33.
        at += 12 + size_t(length);
    }
    return 0.0;
}

double JpegDpi(const Bytes& b)
{
    // JFIF APP0: units at 13, x density at 14.
    if (!b.Has(2, 16) || b.p[2] != 0xFF || b.p[3] != 0xE0 || std::memcmp(b.p + 6, "JFIF", 4) != 0)
        return 0.0;
    uint32_t density = b.U16(14, false);
    if (b.p[13] == 1)
        return density;
    if (b.p[13] == 2)
        return density * 2.54;
    // Other units give only an aspect ratio, not a size.
    return 0.0;
}

} // namespace

double RasterHeaderDpi(const char* data, size_t length)
{
    Bytes b{reinterpret_cast<const unsigned char*>(data), length};
    if (!data || length < 8)
        return 0.0;
    if ((b.p[0] == 'I' && b.p[1] == 'I' && b.p[2] == 42) || (b.p[0] == 'M' && b.p[1] == 'M' && b.p[3] == 42))
        return TiffDpi(b);
    if (std::memcmp(b.p, "\x89PNG", 4) == 0)
        return PngDpi(b);
    // BMP stores dots per metre, low byte first: 3780 gives about 96.
    if (b.p[0] == 'B' && b.p[1] == 'M' && b.Has(38, 4))
        return b.U32(38, true) * 0.0254;
    if (b.p[0] == 0xFF && b.p[1] == 0xD8)
        return JpegDpi(b);
    return 0.0;
}
