#include "drawing/files/ZipMemory.h"

#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstring>

namespace {

// A growable memory stream that minizip reads and writes through its
// file-function table.
struct MemStream {
    std::vector<char>* bytes;
    uint64_t position = 0;
};

voidpf ZCALLBACK MemOpen(voidpf opaque, const void*, int)
{
    return opaque;
}

uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* s = static_cast<MemStream*>(stream);
    if (s->position >= s->bytes->size())
        return 0;
    uLong n = uLong(std::min<uint64_t>(size, s->bytes->size() - s->position));
    std::memcpy(buf, s->bytes->data() + s->position, n);
    s->position += n;
    return n;
}

uLong ZCALLBACK MemWrite(voidpf, voidpf stream, const void* buf, uLong size)
{
    auto* s = static_cast<MemStream*>(stream);
    if (s->position + size > s->bytes->size())
        s->bytes->resize(size_t(s->position + size));
    std::memcpy(s->bytes->data() + s->position, buf, size);
    s->position += size;
    return size;
}

ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream)
{
    return static_cast<MemStream*>(stream)->position;
}

long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* s = static_cast<MemStream*>(stream);
    uint64_t base = origin == ZLIB_FILEFUNC_SEEK_SET   ? 0
                    : origin == ZLIB_FILEFUNC_SEEK_CUR ? s->position
                                                       : s->bytes->size();
    uint64_t target = base + offset;
    if (target > s->bytes->size())
        return -1;
    s->position = target;
    return 0;
}

int ZCALLBACK MemClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK MemError(voidpf, voidpf)
{
    return 0;
}

zlib_filefunc64_def MemFunctions(MemStream* stream)
{
    zlib_filefunc64_def def{};
    def.zopen64_file = MemOpen;
    def.zread_file = MemRead;
    def.zwrite_file = MemWrite;
    def.ztell64_file = MemTell;
    def.zseek64_file = MemSeek;
    def.zclose_file = MemClose;
    def.zerror_file = MemError;
    def.opaque = stream;
    return def;
}

} // namespace

bool ZipOneEntry(const char* data, size_t length, const std::string& entryName, std::vector<char>& archive,
                 const std::function<void(size_t)>& progress)
{
    archive.clear();
    archive.reserve(length / 2 + 1000);
    MemStream stream{&archive};
    zlib_filefunc64_def functions = MemFunctions(&stream);
    zipFile zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
        return false;
    zip_fileinfo info{};
    bool ok = zipOpenNewFileInZip64(zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION, length >= 0xFFFFFFFFu) == ZIP_OK;
    const size_t piece = std::max<size_t>(length / 30 + 1, 65536);
    for (size_t done = 0; ok && done < length;) {
        size_t n = std::min(piece, length - done);
        ok = zipWriteInFileInZip(zip, data + done, unsigned(n)) == ZIP_OK;
        done += n;
        if (ok && progress)
            progress(done);
    }
    if (ok)
        ok = zipCloseFileInZip(zip) == ZIP_OK;
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok)
        archive.clear();
    return ok;
}

bool UnzipFirstEntry(const std::vector<char>& archive, uint64_t expectedLength, std::vector<char>& out)
{
    out.clear();
    std::vector<char> copy = archive; // minizip reads through a non-const stream
    MemStream stream{&copy};
    zlib_filefunc64_def functions = MemFunctions(&stream);
    unzFile zip = unzOpen2_64("memory", &functions);
    if (!zip)
        return false;
    bool ok = unzGoToFirstFile(zip) == UNZ_OK;
    unz_file_info64 info{};
    if (ok)
        ok = unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
             info.uncompressed_size == expectedLength;
    if (ok)
        ok = unzOpenCurrentFile(zip) == UNZ_OK;
    if (ok) {
        out.resize(size_t(expectedLength));
        uint64_t done = 0;
        while (ok && done < expectedLength) {
            unsigned n = unsigned(std::min<uint64_t>(expectedLength - done, 1u << 30));
            int got = unzReadCurrentFile(zip, out.data() + done, n);
            ok = got > 0;
            done += uint64_t(std::max(got, 0));
        }
        ok = unzCloseCurrentFile(zip) == UNZ_OK && ok;
    }
    unzClose(zip);
    if (!ok)
        out.clear();
    return ok;
}

bool UnzipFirstEntryUpTo(const std::vector<char>& archive, uint64_t maxLength, std::vector<char>& out,
                         std::string_view prefix)
{
    out.clear();
    std::vector<char> copy = archive;
    MemStream stream{&copy};
    zlib_filefunc64_def functions = MemFunctions(&stream);
    unzFile zip = unzOpen2_64("memory", &functions);
    if (!zip)
        return false;
    bool ok = unzGoToFirstFile(zip) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK;
    bool complete = true;
    if (ok && !prefix.empty()) {
        // The first bytes decide whether the rest is worth inflating.
        out.resize(prefix.size());
        const int got = unzReadCurrentFile(zip, out.data(), unsigned(out.size()));
        ok = got >= 0;
        out.resize(size_t(std::max(got, 0)));
        complete = ok && std::string_view(out.data(), out.size()) == prefix;
    }
    if (ok && complete) {
        // The stored size is not trusted: the entry grows as it is read. It
        // only spares an honest entry the copies of a growing buffer.
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK)
            out.reserve(size_t(std::min<uint64_t>(info.uncompressed_size, maxLength)));
        constexpr size_t kChunk = 1 << 20;
        for (;;) {
            size_t done = out.size();
            if (done >= maxLength) {
                char probe;
                ok = unzReadCurrentFile(zip, &probe, 1) == 0;
                break;
            }
            size_t n = size_t(std::min<uint64_t>(kChunk, maxLength - done));
            out.resize(done + n);
            int got = unzReadCurrentFile(zip, out.data() + done, unsigned(n));
            if (got < 0) {
                ok = false;
                break;
            }
            out.resize(done + size_t(got));
            if (got == 0)
                break;
        }
    }
    // A damaged entry fails its CRC check here, once it was read to its end.
    const bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
    if (complete)
        ok = closed && ok;
    unzClose(zip);
    if (!ok)
        out.clear();
    return ok;
}
