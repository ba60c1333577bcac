/*
 * Lets minizip work on a byte vector instead of a disk file, by way of a table of callbacks that
 * share one MemStream. ZipOneEntry and UnzipFirstEntry convert a whole buffer in one call and
 * leave the output empty on failure. CZipEntryFile instead inflates step by step into m_bytes as
 * Read asks for more, and serves reads and backward seeks from there. OpenEntry has to succeed
 * before anything can be read, and CheckRest comes last, since it uses up the rest of the entry.
 */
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
    // The stream that MemFunctions stored as opaque becomes the file handle, so the name "memory"
    // given on opening is not looked at.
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
    // Writes inside the data overwrite it, which minizip needs when it goes back to fill in an
    // entry's header. Only the part past the end grows the vector: with 10 bytes held, 4 bytes
    // written at position 8 make it 12.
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
    // The offset is unsigned, so a step back arrives as a huge number and the sum wraps round to
    // the right place. A target equal to the size is allowed, because appending starts there.
    uint64_t target = base + offset;
    if (target > s->bytes->size())
        return -1;
    s->position = target;
    return 0;
}

int ZCALLBACK MemClose(voidpf, voidpf)
{
    // Nothing to free: the stream and its vector belong to whoever made the function table.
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
    // The last argument asks for zip64 fields, as the ordinary size fields have 32 bits and cannot
    // state a length from 0xFFFFFFFF up.
    bool ok = zipOpenNewFileInZip64(zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION, length >= 0xFFFFFFFFu) == ZIP_OK;
    // For 6,000,000 bytes a piece is 200,001 and progress is called 30 times. The floor of 65536
    // keeps small input from being cut finer: 100,000 bytes go in two pieces. Empty input skips
    // the loop and still gives an archive with an empty entry.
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
    // zipClose stands left of the && so that it runs after a failure too and the handle is
    // released.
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
    // The stated size is compared before the output is allocated, so a wrong size costs no memory.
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
            // An end of data (0) before expectedLength is a failure just as an error code is;
            // without this the loop would not end.
            ok = got > 0;
            done += uint64_t(std::max(got, 0));
        }
        // Closing the entry is what reports a CRC mismatch, so its result counts even when all the
        // bytes arrived.
        ok = unzCloseCurrentFile(zip) == UNZ_OK && ok;
    }
    unzClose(zip);
    if (!ok)
        out.clear();
    return ok;
}

struct CZipEntryFile::Archive {
    std::vector<char> bytes;
    // Points into this same object, so an Archive must stay where it was built; the unique_ptr
    // sees to that, and the constructor moves the caller's data into bytes without changing the
    // vector's address.
    MemStream stream{&bytes};
    unzFile zip = nullptr;
    bool open = false; // the entry is open for inflating
};

CZipEntryFile::CZipEntryFile(std::vector<char> archive, const std::string& path)
    : m_archive(std::make_unique<Archive>())
{
    m_archive->bytes = std::move(archive);
    m_path = path;
}

CZipEntryFile::~CZipEntryFile()
{
    Abort();
}

bool CZipEntryFile::OpenEntry()
{
    Abort();
    zlib_filefunc64_def functions = MemFunctions(&m_archive->stream);
    m_archive->zip = unzOpen2_64("memory", &functions);
    if (!m_archive->zip)
        return false;
    unz_file_info64 info{};
    if (unzGoToFirstFile(m_archive->zip) != UNZ_OK ||
        unzGetCurrentFileInfo64(m_archive->zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile(m_archive->zip) != UNZ_OK) {
        // The open flag is still false here, so Abort closes the archive handle but no entry.
        Abort();
        return false;
    }
    m_archive->open = true;
    m_length = info.uncompressed_size;
    m_packed = info.compressed_size;
    m_bytes.clear();
    m_position = 0;
    m_ended = false;
    return true;
}

void CZipEntryFile::InflateTo(uint64_t wanted)
{
    wanted = std::min(wanted, m_length);
    // Tested before the open flag, so bytes already held can still be read after Close; only a
    // need for more throws.
    if (m_ended || wanted <= m_bytes.size())
        return;
    if (!m_archive->open)
        throw CFileException(CFileException::invalidFile, m_path);
    // Steps of a few hundred kilobytes at least: the records' small reads
    // then rarely reach the inflater.
    constexpr uint64_t kStep = 256 << 10;
    // With nothing held and 10 bytes wanted from an entry of 1,000,000, the target is 262,144; the
    // first read past that raises it to 524,288.
    const uint64_t target = std::min(m_length, std::max(wanted, uint64_t(m_bytes.size()) + kStep));
    while (m_bytes.size() < target) {
        const size_t done = m_bytes.size();
        // The buffer grows with what the inflater gives, not with what the
        // reader asks for.
        const unsigned n = unsigned(std::min<uint64_t>(target - done, 16u << 20));
        m_bytes.resize(done + n);
        const int got = unzReadCurrentFile(m_archive->zip, m_bytes.data() + done, n);
        // Trimmed before the error test, so m_bytes holds inflated data only, even when the throw
        // follows.
        m_bytes.resize(done + size_t(std::max(got, 0)));
        if (got < 0)
            throw CFileException(CFileException::invalidFile, m_path);
        if (got == 0) {
            // Shorter than stated: the length is what there is.
            m_ended = true;
            m_length = m_bytes.size();
            return;
        }
    }
}

bool CZipEntryFile::CheckRest()
{
    if (!m_archive->open)
        return false;
    std::vector<char> scratch(64 << 10);
    int got;
    do
        got = unzReadCurrentFile(m_archive->zip, scratch.data(), unsigned(scratch.size()));
    while (got > 0);
    // Cleared so that Abort does not close the entry a second time. Later reads get only what
    // m_bytes holds, and a second CheckRest returns false.
    m_archive->open = false;
    // The CRC is checked here, once the entry was read to its end.
    return unzCloseCurrentFile(m_archive->zip) == UNZ_OK && got == 0;
}

bool CZipEntryFile::Open(const std::string&, unsigned, CFileException* error)
{
    // Opened from its archive only.
    if (error)
        error->Set(CFileException::genericException, m_path);
    return false;
}

uint32_t CZipEntryFile::Read(void* buffer, uint32_t count)
{
    InflateTo(m_position + count);
    // Seek may have put the position past the end; such a read gives 0 bytes.
    if (m_position >= m_bytes.size())
        return 0;
    const uint64_t n = std::min<uint64_t>(count, m_bytes.size() - m_position);
    std::memcpy(buffer, m_bytes.data() + m_position, size_t(n));
    m_position += n;
    return uint32_t(n);
}

void CZipEntryFile::Write(const void*, uint32_t)
{
    throw CFileException(CFileException::accessDenied, m_path);
}

uint64_t CZipEntryFile::Seek(int64_t offset, SeekPosition from)
{
    const int64_t base = from == begin ? 0 : from == current ? int64_t(m_position) : int64_t(m_length);
    int64_t target;
    // Only a negative or overflowing target is refused. Seeking inflates nothing, and from the end
    // it counts from the stated length until InflateTo finds the entry shorter.
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        throw CFileException(CFileException::badSeek, m_path);
    m_position = uint64_t(target);
    return m_position;
}

void CZipEntryFile::SetLength(uint64_t)
{
    throw CFileException(CFileException::accessDenied, m_path);
}

void CZipEntryFile::Close()
{
    Abort();
}

void CZipEntryFile::Abort()
{
    // Does nothing when no archive is open, so Close, the destructor and OpenEntry can each call
    // it at any time. The entry has to be closed before the archive that contains it.
    if (!m_archive || !m_archive->zip)
        return;
    if (m_archive->open)
        unzCloseCurrentFile(m_archive->zip);
    unzClose(m_archive->zip);
    m_archive->zip = nullptr;
    m_archive->open = false;
}
